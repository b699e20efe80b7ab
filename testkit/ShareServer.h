// A Samba server on loopback for the share tests and benchmarks, with a configuration, a login
// (root, "secret") and a port of its own, counting its logons; stopped by its process id. Not ready where smbd,
// smbpasswd or root are missing.
#pragma once

#include "testkit/TestKit.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace shareserver {

namespace fs = std::filesystem;

class ShareServer {
public:
    explicit ShareServer(const fs::path& folder) : m_port(testkit::UnusedPorts(1))
    {
        for (const char* sub : {"share", "private", "lock", "state", "cache", "log", "run"})
            fs::create_directories(folder / sub);
        m_share = folder / "share";
        const std::string f = folder.string();
        std::ofstream(folder / "smb.conf") << "[global]\n  netbios name = LOADTEST\n  security = user\n"
                                           << "  map to guest = never\n  smb ports = " << m_port << "\n"
                                           << "  interfaces = 127.0.0.1\n  bind interfaces only = yes\n"
                                           << "  private dir = " << f << "/private\n  lock directory = " << f << "/lock\n"
                                           << "  state directory = " << f << "/state\n  cache directory = " << f << "/cache\n"
                                           << "  pid directory = " << f << "/run\n  log file = " << f << "/log/log.%m\n"
                                           << "  passdb backend = tdbsam:" << f << "/private/passdb.tdb\n"
                                           << "  load printers = no\n  disable spoolss = yes\n"
                                           << "  server role = standalone server\n  server min protocol = SMB2\n"
                                           // One line per logon, which the tests count.
                                           << "  log level = 0 auth_audit:3\n"
                                           << "[images]\n  path = " << f << "/share\n  read only = yes\n"
                                           << "  valid users = " << User() << "\n";
        const std::string conf = testkit::Quote(folder / "smb.conf");
        if (testkit::RunTool("command -v smbd > /dev/null && command -v smbpasswd > /dev/null") != 0 || geteuid() != 0)
            return;
        if (testkit::RunTool("printf 'secret\\nsecret\\n' | smbpasswd -c " + conf + " -s -a " + User() + " > /dev/null") != 0)
            return;
        std::string pid;
        testkit::RunTool("setsid smbd --foreground --no-process-group --debug-stdout -s " + conf + " > " + testkit::Quote(folder / "smbd.out") +
                             " 2>&1 & echo $!",
                         &pid);
        m_pid = std::atoi(pid.c_str());
        // A slow start is no reason to skip: the wait is for the port, with the generous bound.
        m_ready = testkit::WaitUntil(
            [&] { return testkit::RunTool("ss -ltn | grep -q ':" + std::to_string(m_port) + " '") == 0; });
    }
    ~ShareServer()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 500 && Running(m_pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ShareServer(const ShareServer&) = delete;
    ShareServer& operator=(const ShareServer&) = delete;

    static std::string User() { return "root"; }
    bool Ready() const { return m_ready; }
    int Port() const { return m_port; }
    fs::path Share() const { return m_share; }
    // Logons the server has granted since it started.
    int Logons() const
    {
        std::ifstream in(m_share.parent_path() / "smbd.out");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Auth: [", 0) == 0 && line.find("status [NT_STATUS_OK]") != std::string::npos)
                ++count;
        return count;
    }

private:
    // Gone, or a zombie that nobody has reaped yet.
    static bool Running(int pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        const size_t close = text.rfind(')');
        return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
    }

    int m_port;
    int m_pid = 0;
    bool m_ready = false;
    fs::path m_share;
};

} // namespace shareserver
