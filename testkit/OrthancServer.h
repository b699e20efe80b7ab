// An Orthanc archive of a test's own on loopback: ports derived from the test's process id, its
// storage and index in the given folder, no authentication, stopped with the object. Not ready
// (and every test using it skips) where Orthanc is not installed.
#pragma once

#include "testkit/TestKit.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orthancserver {

namespace fs = std::filesystem;

class OrthancServer {
public:
    explicit OrthancServer(const fs::path& folder)
        : m_http(testkit::UnusedPorts(2)), m_dicom(m_http + 1)
    {
        if (testkit::RunTool("command -v Orthanc > /dev/null") != 0)
            return;
        fs::create_directories(folder / "db");
        std::ofstream(folder / "orthanc.json")
            << "{\"Name\":\"test\",\"StorageDirectory\":\"" << (folder / "db").string() << "\",\"IndexDirectory\":\""
            << (folder / "db").string() << "\",\"HttpPort\":" << m_http << ",\"DicomPort\":" << m_dicom
            << ",\"RemoteAccessAllowed\":false,\"AuthenticationEnabled\":false,\"DicomAet\":\"ORTHANC\","
               "\"DicomCheckCalledAet\":false,\"Plugins\":[]}";
        std::string pid;
        testkit::RunTool("setsid Orthanc " + testkit::Quote(folder / "orthanc.json") + " > " +
                             testkit::Quote(folder / "orthanc.out") + " 2>&1 & echo $!",
                         &pid);
        m_pid = std::atoi(pid.c_str());
        m_ready = testkit::WaitUntil([&] { return testkit::RunTool("curl -sf " + Address() + "/system > /dev/null") == 0; });
    }
    ~OrthancServer()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
        testkit::WaitUntil([&] { return m_pid <= 0 || kill(m_pid, 0) != 0; });
    }
    OrthancServer(const OrthancServer&) = delete;
    OrthancServer& operator=(const OrthancServer&) = delete;
    bool Ready() const { return m_ready; }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(m_http); }
    int DicomPort() const { return m_dicom; }
    // The storescu command line that sends files to this archive (the file names follow).
    std::string StoreCommand() const { return "storescu -aec ORTHANC 127.0.0.1 " + std::to_string(m_dicom) + " "; }

private:
    int m_http;
    int m_dicom;
    int m_pid = 0;
    bool m_ready = false;
};

} // namespace orthancserver
