// Syntax lists, services, service lists and remote applications: defined at run time
// or read from the configuration file when first named. Internal to the layer.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"
#include "dicomkit/internal/ServiceResolver.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace dicomkit {

struct ServiceDef {
    std::string name;
    std::string sopClassUid;
    std::vector<int> syntaxes; // proposal and preference order
    int scuRole = 0;
    int scpRole = 0;
};

struct RemoteAE {
    std::string host;
    int port = 0;
    std::string serviceList;
};

class PLATFORM_DICOMKIT_EXPORT NetConfig {
public:
    static NetConfig& instance();

    MC_STATUS newSyntaxList(const std::string& name, std::vector<int> syntaxes);
    MC_STATUS freeSyntaxList(const std::string& name);
    MC_STATUS newService(const std::string& name, const std::string& uid, const std::string& syntaxList,
                         int scuRole, int scpRole);
    MC_STATUS freeService(const std::string& name);
    MC_STATUS newServiceList(const std::string& name, std::vector<std::string> services);
    MC_STATUS freeServiceList(const std::string& name);

    // The services of a list, resolved; MC_INVALID_SERVICE_LIST_NAME when the list is
    // unknown, MC_INVALID_SERVICE_NAME or MC_INVALID_SYNTAX_LIST_NAME for a bad entry.
    MC_STATUS serviceList(const std::string& name, std::vector<ServiceDef>& services) const;
    // A service by name: defined ones first, then the built-in SOP class names.
    MC_STATUS service(const std::string& name, ServiceDef& service) const;
    // The SOP class UID of a defined (run-time or configured) service; empty if none.
    std::string definedServiceUid(const std::string& name) const;
    bool remoteAE(const std::string& title, RemoteAE& remote) const;

    // Forgets the run-time definitions (library release).
    void clear();

private:
    NetConfig() = default;
    MC_STATUS syntaxList(const std::string& name, std::vector<int>& syntaxes) const;
    MC_STATUS definedService(const std::string& name, ServiceDef& service, bool& found) const;
    ServiceResolver resolver() const;

    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<int>> m_syntaxLists;
    std::map<std::string, ServiceDef> m_services;
    std::map<std::string, std::vector<std::string>> m_serviceLists;
};

} // namespace dicomkit
