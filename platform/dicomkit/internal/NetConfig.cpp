/*
 * Keeps named syntax lists, services and service lists in three maps under one mutex and turns to
 * the configuration file for names the maps do not hold. Lookups build on each other: a service
 * list resolves its entries through service(), which asks definedService(), which uses the
 * resolver and syntaxList(). The mutex is not recursive, so it is let go before a call to another
 * member that takes it. Remote applications have no map and are read from the configuration at
 * each call.
 */
#include "dicomkit/internal/NetConfig.h"

#include "dicomkit/McFileTypes.h"
#include "dicomkit/McNetworkTypes.h"
#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/ServiceResolver.h"
#include "dicomkit/internal/Services.h"
#include "dicomkit/internal/XferTable.h"

#include <cstdlib>

namespace dicomkit {

namespace {

// Configuration file sections (see docs/dicom-toolkit.md): [Syntax List <name>] SYNTAX_1..n,
// [Service <name>] SOP_CLASS_UID or SOP_CLASS, SYNTAX_LIST, SCU_ROLE, SCP_ROLE,
// [Service List <name>] SERVICE_1..n, [Remote <AE title>] HOST_NAME, PORT, SERVICE_LIST.
constexpr int kMaxEntries = 1000;

// Drops iniValue's found flag, so callers judge by the text alone and treat an empty one as not
// set.
std::string ini(const std::string& section, const std::string& key)
{
    std::string value;
    KitConfig::instance().iniValue(section, key, value);
    return value;
}

// Numbering starts at 1 and must have no gaps: with SERVICE_1, SERVICE_2 and SERVICE_4 configured,
// the loop stops at 3 and returns two values.
std::vector<std::string> numbered(const std::string& section, const std::string& prefix)
{
    std::vector<std::string> values;
    for (int i = 1; i <= kMaxEntries; ++i) {
        std::string value;
        if (!KitConfig::instance().iniValue(section, prefix + std::to_string(i), value))
            break;
        values.push_back(value);
    }
    return values;
}

// Made 0 or 1 through atoi: "2" gives 1, while "0" and a word such as "yes" give 0.
int roleValue(const std::string& text) { return text.empty() ? 0 : (std::atoi(text.c_str()) != 0 ? 1 : 0); }

} // namespace

NetConfig& NetConfig::instance()
{
    static NetConfig config;
    return config;
}

MC_STATUS NetConfig::newSyntaxList(const std::string& name, std::vector<int> syntaxes)
{
    if (name.empty() || syntaxes.empty())
        return MC_INVALID_PARAMETER;
    // The codes are checked before anything is stored, so one unknown code leaves an earlier list
    // of this name as it was.
    for (int code : syntaxes)
        if (xferFromCode(code) == EXS_Unknown)
            return MC_INVALID_TRANSFER_SYNTAX;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_syntaxLists[name] = std::move(syntaxes);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS NetConfig::freeSyntaxList(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removes the run-time list only; a configured list of the same name is found again
    // afterwards. Services made from the list keep their own copy of its codes.
    return m_syntaxLists.erase(name) ? MC_NORMAL_COMPLETION : MC_INVALID_SYNTAX_LIST_NAME;
}

MC_STATUS NetConfig::newService(const std::string& name, const std::string& uid, const std::string& syntaxList,
                                int scuRole, int scpRole)
{
    if (name.empty() || uid.empty())
        return MC_INVALID_PARAMETER;
    ServiceDef def;
    def.name = name;
    def.sopClassUid = uid;
    def.scuRole = scuRole ? 1 : 0;
    def.scpRole = scpRole ? 1 : 0;
    // The codes are copied into the service now, so freeing or redefining the list later does not
    // change it. Without a list name the syntaxes stay empty and service() fills in its default
    // pair.
    if (!syntaxList.empty()) {
        // Must come before the lock below, since syntaxList() takes m_mutex itself.
        const MC_STATUS status = this->syntaxList(syntaxList, def.syntaxes);
        if (status != MC_NORMAL_COMPLETION)
            return status;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_services[name] = std::move(def);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS NetConfig::freeService(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_services.erase(name) ? MC_NORMAL_COMPLETION : MC_INVALID_SERVICE_NAME;
}

MC_STATUS NetConfig::newServiceList(const std::string& name, std::vector<std::string> services)
{
    if (name.empty() || services.empty())
        return MC_INVALID_PARAMETER;
    // Each entry must resolve now, yet only the names are stored. serviceList() resolves them
    // again, so a service freed or redefined in between changes what the list gives.
    for (const std::string& s : services) {
        ServiceDef def;
        const MC_STATUS status = service(s, def);
        if (status != MC_NORMAL_COMPLETION)
            return status;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceLists[name] = std::move(services);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS NetConfig::freeServiceList(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serviceLists.erase(name) ? MC_NORMAL_COMPLETION : MC_INVALID_SERVICE_LIST_NAME;
}

MC_STATUS NetConfig::syntaxList(const std::string& name, std::vector<int>& syntaxes) const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_syntaxLists.find(name);
        // A run-time list hides a configured one of the same name.
        if (it != m_syntaxLists.end()) {
            syntaxes = it->second;
            return MC_NORMAL_COMPLETION;
        }
    }
    // Filled as the entries are read, so after a failure the vector may hold the codes that came
    // before the bad entry; callers go by the status.
    syntaxes.clear();
    for (const std::string& uid : numbered("Syntax List " + name, "SYNTAX_")) {
        const int code = codeFromUid(uid.c_str());
        if (code == 0)
            return MC_INVALID_SYNTAX_LIST_NAME;
        syntaxes.push_back(code);
    }
    // A missing section and one without SYNTAX_1 look the same here, and both count as an unknown
    // list.
    return syntaxes.empty() ? MC_INVALID_SYNTAX_LIST_NAME : MC_NORMAL_COMPLETION;
}

ServiceResolver NetConfig::resolver() const
{
    // The second function locks m_mutex whenever the resolver calls it, so the resolver must not
    // be used while that mutex is held.
    return ServiceResolver(
        [](const std::string& section, const std::string& key, std::string& value) {
            return KitConfig::instance().iniValue(section, key, value);
        },
        [this](const std::string& name) {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto it = m_services.find(name);
            return it != m_services.end() ? it->second.sopClassUid : std::string();
        });
}

MC_STATUS NetConfig::definedService(const std::string& name, ServiceDef& def, bool& found) const
{
    // There are three outcomes: found with normal completion, not found with normal completion
    // (service() then tries the built-in names), and an error for a configured service that cannot
    // be resolved, which ends the lookup.
    found = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_services.find(name);
        if (it != m_services.end()) {
            def = it->second;
            found = true;
            return MC_NORMAL_COMPLETION;
        }
    }
    const ServiceResolver names = resolver();
    if (!names.isConfigured(name))
        return MC_NORMAL_COMPLETION;
    std::string reason;
    const std::string uid = names.uidOf(name, reason);
    if (uid.empty())
        return MC_INVALID_SERVICE_NAME;
    const std::string section = "Service " + name;
    found = true;
    def = ServiceDef();
    def.name = name;
    def.sopClassUid = uid;
    def.scuRole = roleValue(ini(section, "SCU_ROLE"));
    def.scpRole = roleValue(ini(section, "SCP_ROLE"));
    const std::string list = ini(section, "SYNTAX_LIST");
    // found is already true when the syntax list fails, so the status has to be tested before it.
    return list.empty() ? MC_NORMAL_COMPLETION : syntaxList(list, def.syntaxes);
}

MC_STATUS NetConfig::service(const std::string& name, ServiceDef& def) const
{
    bool found = false;
    MC_STATUS status = definedService(name, def, found);
    if (status != MC_NORMAL_COMPLETION)
        return status;
    if (!found) {
        const std::string uid = standardUidOfName(name);
        if (uid.empty())
            return MC_INVALID_SERVICE_NAME;
        def = ServiceDef();
        def.name = name;
        def.sopClassUid = uid;
    }
    // Covers run-time, configured and built-in services alike. The order counts: explicit little
    // endian is preferred to implicit.
    if (def.syntaxes.empty())
        def.syntaxes = {EXPLICIT_LITTLE_ENDIAN, IMPLICIT_LITTLE_ENDIAN};
    return MC_NORMAL_COMPLETION;
}

std::string NetConfig::definedServiceUid(const std::string& name) const
{
    ServiceDef def;
    bool found = false;
    // Asks definedService() and not service(), so a built-in name gives an empty result. So does a
    // configured service whose syntax list is bad.
    if (definedService(name, def, found) != MC_NORMAL_COMPLETION || !found)
        return {};
    return def.sopClassUid;
}

MC_STATUS NetConfig::serviceList(const std::string& name, std::vector<ServiceDef>& services) const
{
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_serviceLists.find(name);
        if (it != m_serviceLists.end())
            names = it->second;
    }
    // newServiceList() refuses empty lists, so no names here means that the map has no such list.
    if (names.empty())
        names = numbered("Service List " + name, "SERVICE_");
    if (names.empty())
        return MC_INVALID_SERVICE_LIST_NAME;
    // On a bad entry the vector keeps the services resolved before it.
    services.clear();
    for (const std::string& serviceName : names) {
        ServiceDef def;
        const MC_STATUS status = service(serviceName, def);
        if (status != MC_NORMAL_COMPLETION)
            return status;
        services.push_back(std::move(def));
    }
    return MC_NORMAL_COMPLETION;
}

bool NetConfig::remoteAE(const std::string& title, RemoteAE& remote) const
{
    const std::string section = "Remote " + title;
    remote.host = ini(section, "HOST_NAME");
    const std::string port = ini(section, "PORT");
    remote.port = port.empty() ? 0 : std::atoi(port.c_str());
    remote.serviceList = ini(section, "SERVICE_LIST");
    // One setting is enough to make the title known: a section with only PORT = 104 returns true
    // with an empty host.
    return !remote.host.empty() || remote.port != 0 || !remote.serviceList.empty();
}

void NetConfig::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_syntaxLists.clear();
    m_services.clear();
    m_serviceLists.clear();
}

} // namespace dicomkit
