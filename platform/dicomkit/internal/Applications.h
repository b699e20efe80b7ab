// Registered local applications and their attribute callbacks. Internal to the layer.
#pragma once

#include "dicomkit/McTypes.h"
#include "dicomkit/internal/Registry.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dicomkit {

struct Application {
    int id = 0;
    std::string aeTitle;
    std::vector<AttributeCallback> callbacks;
};

class PLATFORM_DICOMKIT_EXPORT Applications {
public:
    static Applications& instance();

    MC_STATUS registerTitle(const char* aeTitle, int& id);
    MC_STATUS release(int id);
    // Copies of the application, for calls that need its title or callbacks.
    MC_STATUS find(int id, Application& application) const;
    // The application registered under a title (exact comparison); with `anyTitle`,
    // the first registered one when none has the title.
    MC_STATUS findByTitle(const std::string& title, bool anyTitle, Application& application) const;

    MC_STATUS setCallback(int id, const AttributeCallback& callback);
    MC_STATUS releaseCallback(int id, const AttributeCallback& key);

    void clear();

private:
    Applications() = default;
    mutable std::mutex m_mutex;
    int m_nextId = 1;
    std::map<int, Application> m_applications;
};

// True when both name the same attribute.
bool sameAttribute(const AttributeCallback& a, const AttributeCallback& b);

} // namespace dicomkit
