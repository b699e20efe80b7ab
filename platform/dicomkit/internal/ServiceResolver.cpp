/*
 * Turns a service name into a SOP class UID by asking the run-time services, then the configured
 * section, then the standard names. A section whose SOP_CLASS names another service sends the
 * search round again with that name. The public uidOf starts an empty chain, and the private one
 * adds each configured name before it follows it. An empty result comes with the reason, which a
 * successful one leaves untouched.
 */
#include "dicomkit/internal/ServiceResolver.h"

#include "dicomkit/internal/Services.h"

#include <algorithm>
#include <cctype>

namespace dicomkit {

namespace {

std::string upperName(std::string text)
{
    // The unsigned char parameter matters: std::toupper is undefined for a negative char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The chain is kept as "|A|B|" of upper-case names.
bool inChain(const std::string& chain, const std::string& name)
{
    // The bars on both sides keep "CT" from matching inside "|CTHEAD|".
    return chain.find("|" + upperName(name) + "|") != std::string::npos;
}

} // namespace

bool sameServiceName(const std::string& a, const std::string& b)
{
    return upperName(a) == upperName(b);
}

bool ServiceResolver::isConfigured(const std::string& name) const
{
    std::string value;
    const std::string section = "Service " + name;
    // Presence counts, not content: an empty key still makes the service configured, so uidOf
    // reports it rather than trying the standard names.
    return m_ini(section, "SOP_CLASS_UID", value) || m_ini(section, "SOP_CLASS", value);
}

std::string ServiceResolver::uidOf(const std::string& name, std::string& reason) const
{
    std::string chain = "|";
    return uidOf(name, chain, reason);
}

std::string ServiceResolver::uidOf(const std::string& name, std::string& chain, std::string& reason) const
{
    const std::string runTime = m_runTime ? m_runTime(name) : std::string();
    if (!runTime.empty())
        return runTime;
    if (!isConfigured(name)) {
        const std::string uid = standardUidOfName(name);
        if (uid.empty())
            reason = "\"" + name + "\" is neither a configured service nor a SOP class name";
        return uid;
    }
    if (inChain(chain, name)) {
        reason = "the services' SOP_CLASS names lead back to \"" + name + "\"";
        return {};
    }
    chain += upperName(name) + "|";
    const std::string section = "Service " + name;
    std::string uid;
    if (m_ini(section, "SOP_CLASS_UID", uid)) {
        if (uid.empty())
            reason = "service \"" + name + "\" has an empty SOP_CLASS_UID";
        return uid;
    }
    std::string sopClass;
    m_ini(section, "SOP_CLASS", sopClass);
    if (sopClass.empty()) {
        reason = "service \"" + name + "\" has an empty SOP_CLASS";
        return {};
    }
    // Must come before the recursion, which would find the name in the chain and refuse it as a
    // loop.
    if (sameServiceName(sopClass, name)) {
        uid = standardUidOfName(sopClass);
        if (uid.empty())
            reason = "service \"" + name + "\" names itself, and \"" + sopClass + "\" is no SOP class name";
        return uid;
    }
    return uidOf(sopClass, chain, reason);
}

} // namespace dicomkit
