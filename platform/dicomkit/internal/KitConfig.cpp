/*
 * Holds the kit's settings, fills them from a configuration file and writes the log. Each kind of
 * setting has a table of names and defaults whose row number is also the index into the value
 * array. initialize and reset call readFile, which starts from the defaults, lays the file's
 * values over them and drops them all again if one is wrong. One mutex covers the settings, the
 * file's contents and the log's prefix and function; it is not recursive, so readFile expects it
 * to be held and log must be called without it.
 */
#include "dicomkit/internal/KitConfig.h"

#include "dicomkit/internal/ConfigCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace dicomkit {

namespace {

template <typename T>
struct ParmInfo {
    const char* name;
    T defaultValue;
};

// Rows must stand in the order of the enumeration, since the same index picks the name, the
// default and the stored value. A forgotten row still compiles but leaves a null name, which find
// cannot take.
constexpr ParmInfo<int> kBoolParms[BOOL_PARM_COUNT] = {
    {"ACCEPT_ANY_APPLICATION_TITLE", 0},
    {"ACCEPT_ANY_HOSTNAME", 1},
    {"EXPORT_UNDEFINED_LENGTH_SQ", 0},
    {"TCPIP_NODELAY", 1},
};

// The values a number may take in the file, and what it counts.
struct NumberRange {
    long lowest;
    long highest;
    const char* unit;
};

// A day at most: a longer wait is no time-out a user would wait for.
constexpr NumberRange kSeconds = {1, 86400, "seconds"};
// 0 is the port of a process that only requests: it takes no associations.
constexpr NumberRange kListenPort = {0, 65535, "a port number, 0 for none"};
constexpr NumberRange kBytes = {1, INT32_MAX, "bytes"};

constexpr ParmInfo<int> kIntParms[INT_PARM_COUNT] = {
    {"ARTIM_TIMEOUT", 30},   {"ASSOC_REPLY_TIMEOUT", 15},     {"RELEASE_TIMEOUT", 15},
    {"WRITE_TIMEOUT", 15},   {"INACTIVITY_TIMEOUT", 15},      {"TCPIP_LISTEN_PORT", 104},
    {"CONNECT_TIMEOUT", 15}, {"MAX_PENDING_CONNECTIONS", 32}, {"PDU_MAXIMUM_LENGTH", kDefaultPduLength},
};

// In the order of kIntParms. The PDU bounds are the network layer's smallest and largest PDU,
// which it would otherwise change the value to without a word.
constexpr NumberRange kIntRanges[INT_PARM_COUNT] = {
    kSeconds,
    kSeconds,
    kSeconds,
    kSeconds,
    kSeconds,
    kListenPort,
    kSeconds,
    {1, 65535, "connections"},
    {4096, 131072, "bytes"},
};

constexpr ParmInfo<long> kLongParms[LONG_PARM_COUNT] = {
    {"WORK_BUFFER_SIZE", 28672},
    {"LARGE_DATA_SIZE", 204800},
};

constexpr NumberRange kLogRange = {0, MC_LOG_FILE | MC_LOG_SCREEN | MC_LOG_MEMORY, "a sum of log destinations"};

constexpr ParmInfo<const char*> kStringParms[STRING_PARM_COUNT] = {
    {"LOG_FILE", "dicomkit.log"},
    {"IMPLEMENTATION_CLASS_UID", "1.2.826.0.1.3680043.10.1437.1"},
    {"IMPLEMENTATION_VERSION", "PELIDOR_KIT_1"},
};

constexpr ParmInfo<int> kLogParms[LOG_PARM_COUNT] = {
    {"ERROR_LOG_DESTINATION", MC_LOG_MEMORY},
    {"WARNING_LOG_DESTINATION", MC_LOG_MEMORY},
    {"INFO_LOG_DESTINATION", MC_LOG_NONE},
    {"TRACE_LOG_DESTINATION", MC_LOG_NONE},
};

constexpr const char* kParameterSection = "PARAMETERS";

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Also strips the carriage return that Windows line ends leave on each line, as load opens the
// file in binary mode. Text of white space alone becomes empty.
std::string trim(const std::string& text)
{
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// Accepts a decimal number with nothing behind it: "15" passes, "15s" and a number too large for a
// long do not. value is left alone on failure.
bool parseLong(const std::string& text, long& value)
{
    // strtol would take an empty text as 0 with nothing left over.
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = parsed;
    return true;
}

// A number of the file within its range; else false, with the line and why in `problems`.
bool parseInRange(const IniData& ini, const char* key, const std::string& text, const NumberRange& range, long& value,
                  std::string& problems)
{
    long parsed = 0;
    if (parseLong(text, parsed) && parsed >= range.lowest && parsed <= range.highest) {
        value = parsed;
        return true;
    }
    problems += "line " + std::to_string(ini.line(kParameterSection, key)) + ": " + key + " \"" + text +
                "\" is no number from " + std::to_string(range.lowest) + " to " + std::to_string(range.highest) + " (" +
                range.unit + "); ";
    return false;
}

// value is written only for a known word, so a bad one leaves the default in place.
bool parseBool(const std::string& text, int& value)
{
    const std::string u = upper(text);
    if (u == "YES" || u == "TRUE" || u == "1" || u == "ON") {
        value = 1;
        return true;
    }
    if (u == "NO" || u == "FALSE" || u == "0" || u == "OFF") {
        value = 0;
        return true;
    }
    return false;
}

} // namespace

std::string IniData::upperName(const std::string& name)
{
    return upper(trim(name));
}

// False means only that the file could not be opened. Malformed lines are added to error and
// skipped while the result stays true, so the caller has to look at both.
bool IniData::load(const std::string& path, std::string& error)
{
    m_sections.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    std::string section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A UTF-8 byte order mark would otherwise become part of the first line's section or key.
        if (number == 1 && line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        const std::string text = trim(line);
        // Only a mark at the start of a line makes a comment; behind a value it belongs to the
        // value.
        if (text.empty() || text[0] == ';' || text[0] == '#')
            continue;
        if (text.front() == '[') {
            if (text.back() != ']') {
                error += "line " + std::to_string(number) + ": unclosed section name; ";
                continue;
            }
            section = upper(trim(text.substr(1, text.size() - 2)));
            m_sections[section];
            // The section's own line is filed under an empty key; emplace keeps the first one when
            // the section is opened again.
            m_lines[section].emplace(std::string(), number);
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string::npos) {
            error += "line " + std::to_string(number) + ": no '='; ";
            continue;
        }
        const std::string key = upper(trim(text.substr(0, equals)));
        // The split is at the first '=', so a value may contain more of them. For a repeated key
        // the last value wins, and its line number with it.
        m_sections[section][key] = trim(text.substr(equals + 1));
        m_lines[section][key] = number;
    }
    return true;
}

// Lines count from 1, so 0 can mean not found. An empty key asks for the line of the section
// itself.
int IniData::line(const std::string& section, const std::string& key) const
{
    const auto s = m_lines.find(upper(section));
    if (s == m_lines.end())
        return 0;
    const auto k = s->second.find(upper(key));
    return k == s->second.end() ? 0 : k->second;
}

// Names match in any case. The pointer leads into the stored map and holds only until the contents
// are loaded anew or cleared, which is why iniValue copies the text while locked.
const std::string* IniData::find(const std::string& section, const std::string& key) const
{
    const auto s = m_sections.find(upper(section));
    if (s == m_sections.end())
        return nullptr;
    const auto k = s->second.find(upper(key));
    return k == s->second.end() ? nullptr : &k->second;
}

KitConfig& KitConfig::instance()
{
    // Never destroyed: objects of other libraries may still free their ids while the
    // process ends, after function-local statics are gone.
    static KitConfig* config = new KitConfig;
    return *config;
}

KitConfig::KitConfig()
{
    setDefaults();
}

// Touches the values only: the file path, the log prefix, the memory function and the initialized
// flag stay as they are.
void KitConfig::setDefaults()
{
    for (int i = 0; i < BOOL_PARM_COUNT; ++i)
        m_bool[i] = kBoolParms[i].defaultValue;
    for (int i = 0; i < INT_PARM_COUNT; ++i) {
        m_int[i] = kIntParms[i].defaultValue;
        m_intSet[i] = false;
    }
    for (int i = 0; i < LONG_PARM_COUNT; ++i)
        m_long[i] = kLongParms[i].defaultValue;
    for (int i = 0; i < STRING_PARM_COUNT; ++i)
        m_string[i] = kStringParms[i].defaultValue;
    for (int i = 0; i < LOG_PARM_COUNT; ++i)
        m_logDestination[i] = kLogParms[i].defaultValue;
}

void KitConfig::setIniPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iniPath = path;
}

// Reads the file named by MC_Set_MergeINI (or the MERGE_INI environment variable).
// No file named means built-in defaults; a named file that cannot be read, or a
// parameter value of the wrong form, fails the start so that a bad setting is seen.
MC_STATUS KitConfig::readFile(std::string& errorText)
{
    // Starting from the defaults means that a reset also drops what the setters changed.
    setDefaults();
    m_ini.clear();
    std::string path = m_iniPath;
    // A path set by the program goes before the environment variable; an empty variable counts as
    // none.
    if (path.empty()) {
        const char* env = std::getenv("MERGE_INI");
        if (env)
            path = env;
    }
    if (path.empty())
        return MC_NORMAL_COMPLETION;

    std::string syntax;
    if (!m_ini.load(path, syntax)) {
        errorText = "Configuration file " + path + " cannot be read";
        return MC_CONFIG_INFO_ERROR;
    }
    // Each value of the wrong form or out of its range is named with its line.
    std::string bad;
    for (int i = 0; i < BOOL_PARM_COUNT; ++i)
        if (const std::string* v = m_ini.find(kParameterSection, kBoolParms[i].name))
            if (!parseBool(*v, m_bool[i]))
                bad += "line " + std::to_string(m_ini.line(kParameterSection, kBoolParms[i].name)) + ": " +
                       kBoolParms[i].name + " \"" + *v + "\" is neither YES nor NO; ";
    for (int i = 0; i < INT_PARM_COUNT; ++i)
        if (const std::string* v = m_ini.find(kParameterSection, kIntParms[i].name)) {
            long value = 0;
            // m_intSet is set only for a value taken from the file, so isIntSet stays false for a
            // default.
            if (parseInRange(m_ini, kIntParms[i].name, *v, kIntRanges[i], value, bad)) {
                m_int[i] = static_cast<int>(value);
                m_intSet[i] = true;
            }
        }
    for (int i = 0; i < LONG_PARM_COUNT; ++i)
        if (const std::string* v = m_ini.find(kParameterSection, kLongParms[i].name))
            parseInRange(m_ini, kLongParms[i].name, *v, kBytes, m_long[i], bad);
    // Strings have no wrong form here: whatever follows the '=' is taken, an empty text included.
    for (int i = 0; i < STRING_PARM_COUNT; ++i)
        if (const std::string* v = m_ini.find(kParameterSection, kStringParms[i].name))
            m_string[i] = *v;
    for (int i = 0; i < LOG_PARM_COUNT; ++i)
        if (const std::string* v = m_ini.find(kParameterSection, kLogParms[i].name)) {
            long value = 0;
            if (parseInRange(m_ini, kLogParms[i].name, *v, kLogRange, value, bad))
                m_logDestination[i] = static_cast<int>(value);
        }
    // The services, lists and syntaxes are checked here, so that a file the network calls could
    // not use is refused at start with its line rather than found out by the first send.
    const std::string services = syntax.empty() ? checkNetworkSections(m_ini) : std::string();
    // One problem discards the whole file, so the good values of a faulty file are not kept
    // either.
    if (!syntax.empty() || !bad.empty() || !services.empty()) {
        errorText = "Configuration file " + path + " is not valid: " + syntax + bad + services;
        m_ini.clear();
        setDefaults();
        return MC_CONFIG_INFO_ERROR;
    }
    return MC_NORMAL_COMPLETION;
}

// A failed start leaves the kit uninitialized, so that it can be tried again with another file.
MC_STATUS KitConfig::initialize()
{
    std::string errorText;
    MC_STATUS status;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_initialized)
            return MC_LIBRARY_ALREADY_INITIALIZED;
        status = readFile(errorText);
        // Keeps the reason for configurationProblem; a good start clears it.
        m_problem = status == MC_NORMAL_COMPLETION ? std::string() : errorText;
        if (status == MC_NORMAL_COMPLETION)
            m_initialized = true;
    }
    // Outside the block above, because log takes the same mutex and would wait for itself.
    if (!errorText.empty())
        log(MC_LOG_ERROR, errorText);
    return status;
}

std::string KitConfig::configurationProblem() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_problem;
}

// The path is kept, so a later initialize without a new setIniPath reads the same file.
MC_STATUS KitConfig::release()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_initialized)
        return MC_LIBRARY_NOT_INITIALIZED;
    m_initialized = false;
    m_ini.clear();
    setDefaults();
    return MC_NORMAL_COMPLETION;
}

// Reads the file anew and with it discards values set by the program. If that fails, the kit stays
// initialized and runs on the defaults.
MC_STATUS KitConfig::reset()
{
    std::string errorText;
    MC_STATUS status;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_initialized)
            return MC_LIBRARY_NOT_INITIALIZED;
        status = readFile(errorText);
        m_problem = status == MC_NORMAL_COMPLETION ? std::string() : errorText;
    }
    if (!errorText.empty())
        log(MC_LOG_ERROR, errorText);
    return status;
}

// A macro because it has to return from the calling method. The mutex must already be held, as
// m_initialized is read here. The order fixes which status wins: not initialized, then a parameter
// out of range, then what the method checks itself, such as a null pointer.
#define KIT_CHECK(parm, count)                                                                                         \
    if (!m_initialized)                                                                                                \
        return MC_LIBRARY_NOT_INITIALIZED;                                                                             \
    if (static_cast<int>(parm) < 0 || static_cast<int>(parm) >= (count))                                               \
        return MC_INVALID_PARAMETER;

MC_STATUS KitConfig::setBool(BoolParm parm, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, BOOL_PARM_COUNT)
    m_bool[parm] = value ? 1 : 0;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::getBool(BoolParm parm, int* value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, BOOL_PARM_COUNT)
    if (!value)
        return MC_NULL_POINTER_PARM;
    *value = m_bool[parm];
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::setInt(IntParm parm, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, INT_PARM_COUNT)
    m_int[parm] = value;
    // Marks the value as chosen even when it equals the default.
    m_intSet[parm] = true;
    return MC_NORMAL_COMPLETION;
}

// Has no status to return, so a parameter out of range and a kit not yet initialized simply give
// false.
bool KitConfig::isIntSet(IntParm parm) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return parm >= 0 && parm < INT_PARM_COUNT && m_intSet[parm];
}

MC_STATUS KitConfig::getInt(IntParm parm, int* value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, INT_PARM_COUNT)
    if (!value)
        return MC_NULL_POINTER_PARM;
    *value = m_int[parm];
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::setLong(LongParm parm, long value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, LONG_PARM_COUNT)
    m_long[parm] = value;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::getLong(LongParm parm, long* value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, LONG_PARM_COUNT)
    if (!value)
        return MC_NULL_POINTER_PARM;
    *value = m_long[parm];
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::setString(StringParm parm, const char* value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, STRING_PARM_COUNT)
    if (!value)
        return MC_NULL_POINTER_PARM;
    m_string[parm] = value;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::getString(StringParm parm, int bufferSize, char* buffer) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, STRING_PARM_COUNT)
    if (!buffer)
        return MC_NULL_POINTER_PARM;
    const std::string& value = m_string[parm];
    // One byte is needed for the ending null: "dicomkit.log" has 12 characters and needs a
    // bufferSize of 13. A value that does not fit is not cut short: the buffer becomes an empty
    // text, if it has a byte at all.
    if (bufferSize <= 0 || value.size() >= static_cast<size_t>(bufferSize)) {
        if (bufferSize > 0)
            buffer[0] = '\0';
        return MC_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::setLogDestination(LogParm parm, int destination)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, LOG_PARM_COUNT)
    if (destination < 0 || destination > (MC_LOG_FILE | MC_LOG_SCREEN | MC_LOG_MEMORY))
        return MC_INVALID_PARAMETER;
    m_logDestination[parm] = destination;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS KitConfig::getLogDestination(LogParm parm, int* destination) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KIT_CHECK(parm, LOG_PARM_COUNT)
    if (!destination)
        return MC_NULL_POINTER_PARM;
    *destination = m_logDestination[parm];
    return MC_NORMAL_COMPLETION;
}

#undef KIT_CHECK

// value is written only when the key is found. The copy is made under the lock because a reset on
// another thread may clear the contents.
bool KitConfig::iniValue(const std::string& section, const std::string& key, std::string& value) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string* found = m_ini.find(section, key);
    if (!found)
        return false;
    value = *found;
    return true;
}

void KitConfig::setLogPrefix(const char* prefix)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logPrefix = prefix ? prefix : "";
}

// A null function turns the memory log off, whatever the destinations say.
void KitConfig::setMemoryLog(MC_MEMORY_LOG_FUNCTION function)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_memoryLog = function;
}

// Copies all it needs under the lock and writes after letting go, so that the memory function may
// call back into the kit without blocking on the mutex. Messages of two threads may therefore come
// out in either order.
void KitConfig::log(MsgLogType type, const std::string& text)
{
    static constexpr const char* kLevel[] = {"E: ", "W: ", "I: ", "T: "};
    int destination = 0;
    std::string line;
    std::string file;
    MC_MEMORY_LOG_FUNCTION memory = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Keeps an unknown type from indexing outside kLevel and m_logDestination; the memory
        // function below still gets the type as given.
        const int level = std::clamp(static_cast<int>(type), 0, LOG_PARM_COUNT - 1);
        destination = m_logDestination[level];
        line = m_logPrefix + kLevel[level] + text;
        file = m_string[LOG_FILE];
        memory = m_memoryLog;
    }
    // The text lives only until this method returns; a function that wants to keep it has to copy
    // it.
    if ((destination & MC_LOG_MEMORY) && memory)
        memory(type, line.c_str());
    if (destination & MC_LOG_SCREEN)
        std::fprintf(stderr, "%s\n", line.c_str());
    if ((destination & MC_LOG_FILE) && !file.empty()) {
        std::ofstream out(file, std::ios::app);
        if (out)
            out << line << '\n';
    }
}

} // namespace dicomkit
