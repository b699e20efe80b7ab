// nginx on loopback for the transfer tests and benchmarks: its own configuration, an https
// port with a certificate and key that openssl makes at start, a plain http port, a login
// (test, "secret") under /auth/ from openssl passwd, and a log of the Range header, the
// connection's serial number and the user of every request. Stopped by its process id.
#pragma once

#include "testkit/TestKit.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace nginxserver {

namespace fs = std::filesystem;

// A port nobody listens on now: the kernel's pick for a socket bound to port 0.
inline int FreePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

class NginxServer {
public:
    explicit NginxServer(const fs::path& folder) : m_folder(folder)
    {
        fs::create_directories(folder / "www" / "auth");
        fs::create_directories(folder / "temp");
        if (testkit::RunTool("command -v nginx > /dev/null && command -v openssl > /dev/null") != 0)
            return;
        testkit::RunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                         "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
                         testkit::Quote(folder / "cert.key") + " -out " + testkit::Quote(folder / "cert.crt") +
                         " 2>/dev/null");
        std::string hash;
        testkit::RunTool("openssl passwd -apr1 secret", &hash);
        while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r'))
            hash.pop_back();
        std::ofstream(folder / "htpasswd") << User() << ":" << hash << "\n";
        // A port found free can be taken before nginx binds it, by another test's server that
        // found the same one; nginx then gives up, and a listener on the port is someone else's.
        // The ports count only while our own nginx listens on them, else new ones are tried.
        for (int attempt = 0; attempt < 5 && !m_ready; ++attempt)
            m_ready = Start();
    }
    ~NginxServer() { Stop(); }
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    static std::string User() { return "test"; }
    static std::string Password() { return "secret"; }
    bool Ready() const { return m_ready; }
    fs::path Root() const { return m_folder / "www"; }
    fs::path CAFile() const { return m_folder / "cert.crt"; }
    std::string HttpsBase(const std::string& path) const
    {
        return "https://127.0.0.1:" + std::to_string(m_tlsPort) + path;
    }
    std::string HttpBase(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_plainPort) + path;
    }
    int TlsPort() const { return m_tlsPort; }
    // "range connection user" per request since the last ClearLog; nginx writes a missing
    // value as "-". It writes a request's line once the answer is sent.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_folder / "access.log");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return std::vector<std::string>(lines.begin() + std::min(m_logStart, lines.size()), lines.end());
    }
    void ClearLog() { m_logStart += Log().size(); }

private:
    bool Start()
    {
        Stop();
        const std::string f = m_folder.string();
        m_tlsPort = FreePort();
        m_plainPort = FreePort();
        while (m_plainPort == m_tlsPort)
            m_plainPort = FreePort();
        std::ofstream(m_folder / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << f << "/nginx.pid;\n"
            << "error_log " << f << "/error.log;\nevents { worker_connections 64; }\n"
            << "http {\n  log_format ranges '$http_range $connection $remote_user';\n"
            << "  access_log " << f << "/access.log ranges;\n"
            << "  client_body_temp_path " << f << "/temp/body;\n  proxy_temp_path " << f << "/temp/proxy;\n"
            << "  fastcgi_temp_path " << f << "/temp/fastcgi;\n  uwsgi_temp_path " << f << "/temp/uwsgi;\n"
            << "  scgi_temp_path " << f << "/temp/scgi;\n  sendfile on;\n  keepalive_requests 1000;\n"
            << "  server {\n    listen 127.0.0.1:" << m_tlsPort << " ssl;\n"
            << "    ssl_certificate " << f << "/cert.crt;\n    ssl_certificate_key " << f << "/cert.key;\n"
            << "    root " << f << "/www;\n"
            << "    location /auth/ { auth_basic \"images\"; auth_basic_user_file " << f << "/htpasswd; }\n  }\n"
            << "  server {\n    listen 127.0.0.1:" << m_plainPort << ";\n    root " << f << "/www;\n  }\n}\n";
        std::error_code ignored;
        fs::remove(m_folder / "error.log", ignored);
        std::string pid;
        testkit::RunTool("nginx -e " + testkit::Quote(m_folder / "error.log") + " -p " + testkit::Quote(m_folder) + " -c " +
                             testkit::Quote(m_folder / "nginx.conf") + " > " + testkit::Quote(m_folder / "nginx.out") +
                             " 2>&1 & echo $!",
                         &pid);
        m_pid = std::atoi(pid.c_str());
        if (m_pid <= 0)
            return false;
        bool listening = false;
        testkit::WaitUntil([&] {
            listening = Listens(m_tlsPort) && Listens(m_plainPort);
            return listening || GaveUp();
        });
        return listening;
    }
    // Our nginx is the process listening on the port.
    bool Listens(int port) const
    {
        return testkit::RunTool("ss -ltnpH '( sport = :" + std::to_string(port) + " )' | grep -q 'pid=" +
                                std::to_string(m_pid) + ",'") == 0;
    }
    // nginx logs why it stops before it serves (a port it could not bind).
    bool GaveUp() const { return testkit::RunTool("grep -q emerg " + testkit::Quote(m_folder / "error.log")) == 0; }
    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 500 && kill(m_pid, 0) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_pid = 0;
    }

    fs::path m_folder;
    int m_tlsPort = 0;
    int m_plainPort = 0;
    int m_pid = 0;
    bool m_ready = false;
    size_t m_logStart = 0;
};

} // namespace nginxserver
