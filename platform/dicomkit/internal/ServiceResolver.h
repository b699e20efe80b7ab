// Resolves a configured service to its SOP class UID. A [Service <name>] section names its
// class by SOP_CLASS_UID or by SOP_CLASS, which is a standard class name or the name of another
// service; the section's own name in SOP_CLASS means the standard class of that name, so a site
// may write [Service CTImageStorage] with SOP_CLASS = CTImageStorage. Chains are followed with
// the names seen so far: a chain that comes back to a service is refused, never followed again.
#pragma once

#include <functional>
#include <string>

namespace dicomkit {

class ServiceResolver {
public:
    // A value of the configuration file: false when the key is not there.
    using IniReader = std::function<bool(const std::string& section, const std::string& key, std::string& value)>;
    // The SOP class UID of a service defined at run time: empty when there is none.
    using RunTimeUid = std::function<std::string(const std::string& name)>;

    ServiceResolver(IniReader ini, RunTimeUid runTime) : m_ini(std::move(ini)), m_runTime(std::move(runTime)) {}

    // Whether the configuration has a [Service <name>] section naming a class.
    bool isConfigured(const std::string& name) const;
    // The UID of a service name: run-time services, configured sections, then the standard
    // class names. Empty with `reason` set when it cannot be resolved.
    std::string uidOf(const std::string& name, std::string& reason) const;

private:
    std::string uidOf(const std::string& name, std::string& chain, std::string& reason) const;

    IniReader m_ini;
    RunTimeUid m_runTime;
};

// Whether two service names are the same (the configuration ignores case).
bool sameServiceName(const std::string& a, const std::string& b);

} // namespace dicomkit
