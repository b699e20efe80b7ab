/*
 * Checks the network sections of a parsed configuration and returns all problems as one text. The
 * prefix of a section's name picks its check, and the rest of the name identifies the entry in
 * messages. The checks share one collector for what they find, and those for services and service
 * lists also share a resolver that reads the same configuration. A problem does not stop the walk,
 * so one run tells of several.
 */
#include "dicomkit/internal/ConfigCheck.h"

#include "dicomkit/internal/KitConfig.h"
#include "dicomkit/internal/ServiceResolver.h"
#include "dicomkit/internal/XferTable.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace dicomkit {

namespace {

// The trailing space belongs to each prefix: a section called "REMOTES" is not taken for a remote.
constexpr const char* kSyntaxListPrefix = "SYNTAX LIST ";
constexpr const char* kServicePrefix = "SERVICE ";
constexpr const char* kServiceListPrefix = "SERVICE LIST ";
constexpr const char* kRemotePrefix = "REMOTE ";

bool startsWith(const std::string& text, const char* prefix)
{
    // A text shorter than the prefix simply compares unequal.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Problems of one file, each with its line.
class Findings {
public:
    explicit Findings(const IniData& ini) : m_ini(ini) {}

    void add(const std::string& section, const std::string& key, const std::string& reason)
    {
        int line = m_ini.line(section, key);
        if (line == 0)
            line = m_ini.line(section);
        m_text += "line " + std::to_string(line) + ": " + reason + "; ";
    }
    const std::string& text() const { return m_text; }

private:
    // Held by reference, so the configuration must outlive the findings.
    const IniData& m_ini;
    std::string m_text;
};

// The numbered keys PREFIX1.. of a section: the values of the unbroken run from 1, and the
// first key of the form that lies beyond it (empty when none).
std::vector<std::string> numbered(const IniData::Keys& keys, const std::string& prefix, std::string& stray)
{
    std::vector<std::string> values;
    // With SYNTAX_1, SYNTAX_2 and SYNTAX_4 the run ends at the missing 3: two values are returned
    // and SYNTAX_4 becomes the stray.
    for (size_t i = 1;; ++i) {
        const auto it = keys.find(prefix + std::to_string(i));
        if (it == keys.end())
            break;
        values.push_back(it->second);
    }
    stray.clear();
    for (const auto& [key, value] : keys) {
        if (!startsWith(key, prefix.c_str()) || key.size() == prefix.size())
            continue;
        const std::string digits = key.substr(prefix.size());
        // Keys that merely share the prefix are passed over: SERVICE_LIST under "SERVICE_" leaves
        // "LIST", which is no number.
        if (digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const unsigned long n = std::strtoul(digits.c_str(), nullptr, 10);
        // Zero lies before the run and counts as stray too. Digits too long for the type come back
        // as its largest value, so they also land beyond the run.
        if (n == 0 || n > values.size()) {
            stray = key;
            break;
        }
    }
    return values;
}

bool isUid(const std::string& text)
{
    // DICOM limits a UID to 64 characters; an empty component, as in "1..2" or "1.2.", is refused
    // as well.
    if (text.empty() || text.size() > 64 || text.front() == '.' || text.back() == '.')
        return false;
    return text.find_first_not_of("0123456789.") == std::string::npos && text.find("..") == std::string::npos;
}

bool isRole(const std::string& text) { return text == "0" || text == "1"; }

void checkSyntaxList(const IniData::Keys& keys, const std::string& section, const std::string& name,
                     Findings& findings)
{
    std::string stray;
    const std::vector<std::string> syntaxes = numbered(keys, "SYNTAX_", stray);
    // A list that holds just SYNTAX_2 gets both findings, the missing first entry and the gap.
    if (syntaxes.empty())
        findings.add(section, {}, "syntax list \"" + name + "\" has no SYNTAX_1");
    if (!stray.empty())
        findings.add(section, stray, stray + " of syntax list \"" + name + "\" follows a gap in the numbering");
    for (size_t i = 0; i < syntaxes.size(); ++i)
        if (codeFromUid(syntaxes[i].c_str()) == 0)
            findings.add(section, "SYNTAX_" + std::to_string(i + 1),
                         "\"" + syntaxes[i] + "\" is no transfer syntax the toolkit knows");
}

void checkService(const IniData& ini, const IniData::Keys& keys, const std::string& section,
                  const std::string& name, const ServiceResolver& resolver, Findings& findings)
{
    // SOP_CLASS_UID takes precedence: the resolver is asked about the service's name only where
    // that key is absent.
    const auto uid = keys.find("SOP_CLASS_UID");
    if (uid == keys.end() && keys.find("SOP_CLASS") == keys.end()) {
        findings.add(section, {}, "service \"" + name + "\" has neither SOP_CLASS_UID nor SOP_CLASS");
        // Without a class the remaining keys are not looked at, so this is the section's single
        // finding.
        return;
    }
    if (uid != keys.end() && !isUid(uid->second))
        findings.add(section, "SOP_CLASS_UID", "SOP_CLASS_UID \"" + uid->second + "\" is no UID");
    std::string reason;
    if (uid == keys.end() && resolver.uidOf(name, reason).empty())
        findings.add(section, "SOP_CLASS", reason);
    const auto list = keys.find("SYNTAX_LIST");
    if (list != keys.end() && ini.line(kSyntaxListPrefix + list->second) == 0)
        findings.add(section, "SYNTAX_LIST", "SYNTAX_LIST \"" + list->second + "\" names no [Syntax List]");
    // Both roles are optional; a value is judged only where the key is present.
    for (const char* role : {"SCU_ROLE", "SCP_ROLE"}) {
        const auto it = keys.find(role);
        if (it != keys.end() && !isRole(it->second))
            findings.add(section, role, std::string(role) + " must be 0 or 1, not \"" + it->second + "\"");
    }
}

void checkServiceList(const IniData::Keys& keys, const std::string& section, const std::string& name,
                      const ServiceResolver& resolver, Findings& findings)
{
    std::string stray;
    const std::vector<std::string> services = numbered(keys, "SERVICE_", stray);
    if (services.empty())
        findings.add(section, {}, "service list \"" + name + "\" has no SERVICE_1");
    if (!stray.empty())
        findings.add(section, stray, stray + " of service list \"" + name + "\" follows a gap in the numbering");
    for (size_t i = 0; i < services.size(); ++i) {
        // The resolver's explanation for a name it cannot turn into a UID becomes the finding.
        std::string reason;
        // A configured service's own problems are told at its section.
        if (!resolver.isConfigured(services[i]) && resolver.uidOf(services[i], reason).empty())
            findings.add(section, "SERVICE_" + std::to_string(i + 1), reason);
    }
}

// An association holds at most this many presentation contexts (odd ids 1 to 255).
constexpr size_t kMaxContexts = 128;

// A remote's own list is proposed whole when an association is opened by the remote's title
// alone, each service in one context at the least: more services than an association holds
// could never open.
void checkRemoteList(const IniData& ini, const IniData::Keys& keys, const std::string& section, Findings& findings)
{
    const auto list = keys.find("SERVICE_LIST");
    if (list == keys.end())
        return;
    // Section names are looked up in upper case, so the list's name is converted first. The limit
    // is applied just to lists that the configuration defines.
    const auto listed = ini.sections().find(kServiceListPrefix + IniData::upperName(list->second));
    if (listed == ini.sections().end())
        return;
    std::string stray;
    // Counts the unbroken run from SERVICE_1: 128 services pass, 129 are reported. Strays are left
    // to the check of the list's own section.
    const size_t count = numbered(listed->second, "SERVICE_", stray).size();
    if (count > kMaxContexts)
        findings.add(section, "SERVICE_LIST",
                     "SERVICE_LIST \"" + list->second + "\" names " + std::to_string(count) +
                         " services, proposed whole at one context each at the least; an association holds at most " +
                         std::to_string(kMaxContexts));
}

void checkRemote(const IniData& ini, const IniData::Keys& keys, const std::string& section, Findings& findings)
{
    checkRemoteList(ini, keys, section, findings);
    const auto port = keys.find("PORT");
    if (port == keys.end())
        return;
    char* end = nullptr;
    const long value = std::strtol(port->second.c_str(), &end, 10);
    // The number must use up the whole text: "104" passes, while "104x" stops at the x and is
    // refused. A number too large for long is clamped by strtol and so still fails the upper
    // bound.
    if (port->second.empty() || *end != '\0' || value < 1 || value > 65535)
        findings.add(section, "PORT", "PORT \"" + port->second + "\" is no port number from 1 to 65535");
}

} // namespace

std::string checkNetworkSections(const IniData& ini)
{
    // The resolver reads through this callback, which leaves the value untouched and returns false
    // for a missing key. It captures the configuration by reference, which suffices because the
    // resolver ends with this call.
    const ServiceResolver resolver(
        [&ini](const std::string& section, const std::string& key, std::string& value) {
            const std::string* found = ini.find(section, key);
            if (found)
                value = *found;
            return found != nullptr;
        },
        nullptr);
    Findings findings(ini);
    // Sections with none of the four prefixes are passed over. "SERVICE LIST STORE" is checked as
    // the list "STORE"; matched against the shorter prefix first, it would be taken for a service
    // named "LIST STORE".
    for (const auto& [section, keys] : ini.sections()) {
        // "SERVICE LIST " before "SERVICE ": the one prefix holds the other.
        if (startsWith(section, kServiceListPrefix))
            checkServiceList(keys, section, section.substr(std::char_traits<char>::length(kServiceListPrefix)),
                             resolver, findings);
        else if (startsWith(section, kServicePrefix))
            checkService(ini, keys, section, section.substr(std::char_traits<char>::length(kServicePrefix)),
                         resolver, findings);
        else if (startsWith(section, kSyntaxListPrefix))
            checkSyntaxList(keys, section, section.substr(std::char_traits<char>::length(kSyntaxListPrefix)),
                            findings);
        else if (startsWith(section, kRemotePrefix))
            checkRemote(ini, keys, section, findings);
    }
    return findings.text();
}

} // namespace dicomkit
