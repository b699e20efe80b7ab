// Network peers of the tests: DCMTK's programs started on loopback with free ports,
// small DICOM files made by dump2dcm, and waits with bounds.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace netpeers {

// A TCP port on 127.0.0.1 that nobody listens on right now.
int freePort();
// True once something accepts connections on the port (within the seconds given).
bool waitForPort(int port, int seconds = 60);

// A program started with an argument vector; ended (SIGTERM, then SIGKILL) when destroyed.
class Process {
public:
    explicit Process(const std::vector<std::string>& argv, const std::string& logPath = "");
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    bool started() const { return m_pid > 0; }
    // The exit code, waiting up to `seconds`; -1 when it had to be killed or failed.
    int wait(int seconds = 60);

private:
    pid_t m_pid = -1;
};

// Runs a program to its end and returns its exit code (output to the log path).
int runProgram(const std::vector<std::string>& argv, const std::string& logPath = "", int seconds = 60);
// Its standard output.
std::string programOutput(const std::vector<std::string>& argv);

// What a small test CT image holds besides its pixels.
struct CtImage {
    std::string sopInstanceUid;
    std::string patientName = "Test^Patient";
    std::string patientId = "PID1";
    std::string studyUid = "1.2.826.0.1.3680043.10.1437.9.1";
    std::string seriesUid = "1.2.826.0.1.3680043.10.1437.9.2";
    std::string extraDump; // further lines in dump2dcm's form, e.g. "(0020,4000) LT [text]\n"
};
// A small CT image (8x8, 16 bit) made by dump2dcm; the path, empty when that failed.
std::string makeCtFile(const std::string& folder, const std::string& name, const CtImage& image);
std::string makeCtFile(const std::string& folder, const std::string& name, const std::string& sopInstanceUid,
                       const std::string& patientName = "Test^Patient");

// A folder below the test scratch folder, emptied.
std::string scratch(const std::string& name);
std::string writeText(const std::string& path, const std::string& text);

// Certificates made by the openssl command: a CA, and keys with certificates signed by
// it for the given subject alternative name (e.g. "IP:127.0.0.1,DNS:localhost").
struct Pki {
    std::string folder;
    std::string caCert;
    bool make(const std::string& folder);
    // Writes <name>.key and <name>.pem signed by this CA (or by `otherCa` when given).
    bool issue(const std::string& name, const std::string& san, const std::string& otherCaFolder = "");
    std::string key(const std::string& name) const { return folder + "/" + name + ".key"; }
    std::string cert(const std::string& name) const { return folder + "/" + name + ".pem"; }
};

} // namespace netpeers
