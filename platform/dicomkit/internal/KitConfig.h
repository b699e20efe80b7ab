// Process-wide state of the toolkit layer: start-up, configuration values read from
// the configuration file, and the log. Internal to the layer.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace dicomkit {

// The largest PDU offered and accepted when PDU_MAXIMUM_LENGTH is not configured, in bytes.
constexpr int kDefaultPduLength = 28672;

// A parsed configuration file: sections of key = value lines. Section and key
// names compare without regard to case.
class IniData {
public:
    // Reads the file; false when it cannot be opened. Syntax errors are listed in `error`.
    bool load(const std::string& path, std::string& error);
    using Keys = std::map<std::string, std::string>;
    using Sections = std::map<std::string, Keys>;

    // Value of a key, or nullptr.
    const std::string* find(const std::string& section, const std::string& key) const;
    // The line of a key, or of the section's name with an empty key; 0 when not there.
    int line(const std::string& section, const std::string& key = std::string()) const;
    // Every section by its upper-case name, with its upper-case keys.
    const Sections& sections() const { return m_sections; }
    // A section's or key's name as sections() keeps it.
    static std::string upperName(const std::string& name);
    void clear()
    {
        m_sections.clear();
        m_lines.clear();
    }

private:
    Sections m_sections;
    std::map<std::string, std::map<std::string, int>> m_lines;
};

class PLATFORM_DICOMKIT_EXPORT KitConfig {
public:
    static KitConfig& instance();

    bool isInitialized() const { return m_initialized; }

    void setIniPath(const std::string& path);
    MC_STATUS initialize();
    MC_STATUS release();
    MC_STATUS reset();

    MC_STATUS setBool(BoolParm parm, int value);
    MC_STATUS getBool(BoolParm parm, int* value) const;
    MC_STATUS setInt(IntParm parm, int value);
    MC_STATUS getInt(IntParm parm, int* value) const;
    // Whether the file or a call set the value (not only its default).
    bool isIntSet(IntParm parm) const;
    MC_STATUS setLong(LongParm parm, long value);
    MC_STATUS getLong(LongParm parm, long* value) const;
    MC_STATUS setString(StringParm parm, const char* value);
    MC_STATUS getString(StringParm parm, int bufferSize, char* buffer) const;
    MC_STATUS setLogDestination(LogParm parm, int destination);
    MC_STATUS getLogDestination(LogParm parm, int* destination) const;

    // A value of the configuration file outside the parameter section (services,
    // remote applications and the like, read by later parts of the layer).
    bool iniValue(const std::string& section, const std::string& key, std::string& value) const;

    // Why the last start refused the configuration file (its path, line and reason); empty
    // when it was read.
    std::string configurationProblem() const;

    void setLogPrefix(const char* prefix);
    void setMemoryLog(MC_MEMORY_LOG_FUNCTION function);
    void log(MsgLogType type, const std::string& text);

private:
    KitConfig();
    void setDefaults();
    MC_STATUS readFile(std::string& errorText);

    mutable std::mutex m_mutex;
    std::atomic<bool> m_initialized{false};
    std::string m_iniPath;
    std::string m_problem;
    IniData m_ini;
    int m_bool[BOOL_PARM_COUNT];
    int m_int[INT_PARM_COUNT];
    bool m_intSet[INT_PARM_COUNT] = {};
    long m_long[LONG_PARM_COUNT];
    std::string m_string[STRING_PARM_COUNT];
    int m_logDestination[LOG_PARM_COUNT];
    std::string m_logPrefix;
    MC_MEMORY_LOG_FUNCTION m_memoryLog = nullptr;
};

// Whether the toolkit is initialised: most calls fail before.
inline bool initialized()
{
    return KitConfig::instance().isInitialized();
}

} // namespace dicomkit
