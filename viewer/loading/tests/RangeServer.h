// A loopback web server for the retrieval tests: Python's http.server given byte ranges,
// optionally over TLS with a certificate that openssl makes at test time. Paths under
// /norange/ ignore Range, /stall/ stops sending, /auth/ wants the login test:secret; every
// request is logged as "path|range|login-ok" lines, and every accepted connection counted.
#pragma once

#include "testkit/TestKit.h"

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace rangeserver {

namespace fs = std::filesystem;

inline const char* Script()
{
    return R"PY(
import base64, http.server, os, ssl, sys, time
root, logfile, portfile = sys.argv[1], sys.argv[2], sys.argv[3]
cert = sys.argv[4] if len(sys.argv) > 4 else None

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    # Headers and body go out in separate writes: without this a kept-alive client waits on
    # its delayed acknowledgement for the body of every request.
    disable_nagle_algorithm = True
    def log_message(self, *args):
        pass
    # Once per accepted connection, so that tests can see connections being kept.
    def setup(self):
        super().setup()
        with open(logfile + '.connections', 'a') as log:
            log.write('accepted\n')
    def do_GET(self):
        path = self.path
        rng = self.headers.get('Range', '')
        auth = self.headers.get('Authorization', '')
        login = auth == 'Basic ' + base64.b64encode(b'test:secret').decode()
        with open(logfile, 'a') as log:
            log.write('%s|%s|%d\n' % (path, rng, 1 if login else 0))
        if path.startswith('/auth/') and not login:
            self.send_response(401); self.send_header('Content-Length', '0'); self.end_headers(); return
        name = path.split('/')[-1]
        full = os.path.join(root, name)
        if not os.path.isfile(full):
            self.send_response(404); self.send_header('Content-Length', '0'); self.end_headers(); return
        data = open(full, 'rb').read()
        if path.startswith('/stall/'):
            self.send_response(200); self.send_header('Content-Length', str(len(data))); self.end_headers()
            self.wfile.write(data[:10]); self.wfile.flush(); time.sleep(60); return
        if rng.startswith('bytes=') and not path.startswith('/norange/'):
            first, _, last = rng[6:].partition('-')
            first = int(first); last = int(last) if last else len(data) - 1
            last = min(last, len(data) - 1)
            part = data[first:last + 1]
            self.send_response(206)
            self.send_header('Content-Range', 'bytes %d-%d/%d' % (first, last, len(data)))
            self.send_header('Content-Length', str(len(part))); self.end_headers(); self.wfile.write(part); return
        self.send_response(200); self.send_header('Content-Length', str(len(data))); self.end_headers()
        self.wfile.write(data)

server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
if cert:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert + '.crt', cert + '.key')
    server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + '.tmp', portfile)
server.serve_forever()
)PY";
}

class RangeServer {
public:
    // With tls, a certificate for 127.0.0.1 and localhost is made first (cert.crt, cert.key).
    RangeServer(const fs::path& folder, bool tls) : m_folder(folder)
    {
        fs::create_directories(folder / "www");
        std::ofstream(folder / "server.py") << Script();
        std::string command = "/usr/bin/python3 " + testkit::Quote(folder / "server.py") + " " +
                              testkit::Quote(folder / "www") + " " + testkit::Quote(LogPath()) + " " +
                              testkit::Quote(folder / "port");
        if (tls) {
            const fs::path cert = folder / "cert";
            testkit::RunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                             "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout " +
                             testkit::Quote(cert.string() + ".key") + " -out " + testkit::Quote(cert.string() + ".crt") +
                             " 2>/dev/null");
            command += " " + testkit::Quote(cert);
        }
        std::string pid;
        testkit::RunTool(command + " > /dev/null 2>&1 & echo $!", &pid);
        m_pid = std::atoi(pid.c_str());
        testkit::WaitUntil([&] { return fs::exists(folder / "port"); });
        std::ifstream(folder / "port") >> m_port;
    }
    ~RangeServer()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }
    RangeServer(const RangeServer&) = delete;
    RangeServer& operator=(const RangeServer&) = delete;

    bool Running() const { return m_port > 0; }
    fs::path Root() const { return m_folder / "www"; }
    fs::path CAFile() const { return m_folder / "cert.crt"; }
    fs::path LogPath() const { return m_folder / "requests.log"; }
    std::string Url(const std::string& path, bool tls = false) const
    {
        return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        std::ifstream in(LogPath());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    void ClearLog() const
    {
        std::ofstream(LogPath(), std::ios::trunc);
        std::ofstream(LogPath().string() + ".connections", std::ios::trunc);
    }
    // Connections the server has accepted since it started or the log was cleared.
    int Connections() const
    {
        std::ifstream in(LogPath().string() + ".connections");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            ++count;
        return count;
    }

private:
    fs::path m_folder;
    int m_pid = 0;
    int m_port = 0;
};

} // namespace rangeserver
