// One tools-information record of the toolbox data manager: the module whose tool panel it
// describes, its caption and tool id, and the panels that watch it.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"
#include "base/Module.h"

#include <cstdint>
#include <vector>

class IVObserver;

class CORBANT_EXPORT CVToolsInfoData {
public:
    static constexpr std::uint64_t kSelectedTool = 102; // value: HINSTANCE*, extra: command id*

    CVToolsInfoData() = default;
    explicit CVToolsInfoData(HINSTANCE module) : m_module(module) {}
    virtual ~CVToolsInfoData() = default;
    virtual int SetParamInfo(std::uint64_t id, void* value, void* extra)
    {
        (void)id;
        (void)value;
        (void)extra;
        return 0;
    }
    // Tells every watching panel the state now shown (the observers' packed id); 1.
    virtual int RefreshToolsInfo(unsigned int stateId);

    HINSTANCE GetModule() const { return m_module; }
    void SetToolsInfoCaption(const CString& caption) { m_caption = caption; }
    CString GetToolsInfoCaption() const { return m_caption; }
    void SetToolID(unsigned int id) { m_toolId = id; }
    unsigned int GetToolID() const { return m_toolId; }
    // The panel is told until it is removed; it must be removed before it goes.
    void AddObserver(IVObserver* observer);
    void RemoveObserver(IVObserver* observer);
    int GetObserverCount() const { return static_cast<int>(m_observers.size()); }

private:
    HINSTANCE m_module = nullptr;
    CString m_caption;
    unsigned int m_toolId = 0;
    std::vector<IVObserver*> m_observers;
};
