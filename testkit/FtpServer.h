// An FTP server on loopback for the FTP tests and benchmarks: explicit TLS with a certificate
// of a test authority made at start (openssl), or plain FTP only; one login (clinic, "secret"),
// the port the system gave it, stopped by its process id. Its output names every command it
// got (a password only as "***" where TLS hides it). With `TlsHostile` its listings also name
// "../x" and "a/b", which lie outside the folder listed.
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

namespace ftpserver {

namespace fs = std::filesystem;

// The script offers TLS in Tls and TlsHostile but does not demand it: a client that never sends
// AUTH can still log in. In PlainOnly there is no TLS context, so AUTH gets a 502 and PROT P
// leaves the data connections plain.
enum class Mode { Tls, PlainOnly, TlsHostile };

// Two processes share the work. This class writes kScript to disk, starts it and learns its port
// through a file; the script gives each control connection a thread with its own login, current
// folder and protection state. Each transfer opens a data connection of its own: EPSV or PASV
// makes a listener that accepts once and is then closed, while EPRT or PORT stores the address the
// server connects to. AUTH covers the control connection only; data is encrypted once PROT P has
// been sent.
class FtpServer {
public:
    // Blocks until the server listens or has ended. When openssl fails or the server ends early,
    // the object is still built but Ready() is false, so a test must ask Ready() before it uses
    // the port. The folder must not hold a "port" file from an earlier server, because its mere
    // existence ends the wait. Nothing here removes the folder afterwards.
    FtpServer(const fs::path& folder, Mode mode) : m_folder(folder)
    {
        // The served tree is a subfolder, so the keys, the script and the log beside it do not
        // show up in a client's listings.
        m_root = folder / "root";
        fs::create_directories(m_root);
        // Both streams are temporaries that close at the end of their statement, so the files are
        // complete before the commands below read them.
        std::ofstream(folder / "server.py") << kScript;
        // A client that checks the name of a server it reached by IP address looks for an IP entry
        // among the alternative names; the common name alone is not enough for it.
        std::ofstream(folder / "names.ext") << "subjectAltName=IP:127.0.0.1\n";
        const std::string f = testkit::Quote(folder);
        // With -nodes the keys are stored without a passphrase, so neither the signing step nor
        // the script's load_cert_chain stops to ask for one.
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        std::string made;
        // The steps run in order and stop at the first failure: the authority must exist before it
        // can sign the server's request, and -extfile is what puts the alternative name into the
        // signed certificate. The last step makes a second authority that signs nothing, for tests
        // in which the client trusts the wrong one.
        if (testkit::RunTool("cd " + f + " && openssl req -x509" + ec + "-keyout ca.key -out ca.pem -subj /CN=TestAuthority -days 2" +
                             " && openssl req" + ec + "-keyout server.key -out server.csr -subj /CN=127.0.0.1" +
                             " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial" +
                             " -out server.pem -days 2 -extfile names.ext" +
                             " && openssl req -x509" + ec + "-keyout other.key -out other.pem -subj /CN=OtherAuthority -days 2",
                             &made) != 0)
            return;
        // The script compares this word with 'plain' and 'hostile' only, and any other word acts
        // like "tls". A word changed here must change in kScript too, or the mode is lost without
        // an error.
        const char* modeName = mode == Mode::Tls ? "tls" : mode == Mode::PlainOnly ? "plain" : "hostile";
        std::string pid;
        // The server's output goes to server.out, so the only text captured is the process id from
        // echo. That id is also the server's own: a background job of a non-interactive shell
        // leads no process group, so setsid runs python3 in the same process instead of forking.
        testkit::RunTool("setsid /usr/bin/python3 " + testkit::Quote(folder / "server.py") + " " + testkit::Quote(m_root) +
                             " " + testkit::Quote(folder / "port") + " " + modeName + " " +
                             testkit::Quote(folder / "server.pem") + " " + testkit::Quote(folder / "server.key") + " > " +
                             testkit::Quote(folder / "server.out") + " 2>&1 & echo $!",
                         &pid);
        // Without a number in the output atoi gives 0, which Running() reports as ended and Stop()
        // ignores.
        m_pid = std::atoi(pid.c_str());
        // The wait also ends when the server dies, for example on a certificate it cannot load, so
        // that a failed start does not use up the whole time limit. The second look at the file
        // tells the two outcomes apart. The script writes the number to "port.part" and renames
        // it, so a file named "port" always holds the whole number.
        m_ready = testkit::WaitUntil([&] { return fs::exists(folder / "port") || !Running(m_pid); }) && fs::exists(folder / "port");
        if (m_ready) {
            std::ifstream in(folder / "port");
            in >> m_port;
        }
    }
    // Stop() does nothing the second time, so a test may stop the server itself before the object
    // goes.
    ~FtpServer() { Stop(); }
    // A copy would hold the same process id, and the first of the two to be destroyed would stop
    // the server under the other.
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Ends the server and waits until it is gone, so that a later connection is refused rather
    // than answered by a dying process. The port and the ready flag keep their values, so
    // Address() still names the stopped server.
    void Stop()
    {
        // This guard matters beyond saving work: kill with process id 0 would signal the test's
        // own process group, and with -1 every process it may signal.
        if (m_pid <= 0)
            return;
        // The script installs no handler, so SIGTERM ends it at once together with its session
        // threads; a transfer under way is cut off.
        kill(m_pid, SIGTERM);
        // At most 500 waits of 20 ms, 10 seconds in all. The state is polled because waitpid works
        // only for children, and the server was started by a shell that has since ended.
        for (int i = 0; i < 500 && Running(m_pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_pid = 0;
    }
    bool Ready() const { return m_ready; }
    // 0 until the server was ready.
    int Port() const { return m_port; }
    // The client's "/" is this folder, so a test can place files here directly and look at what
    // arrived. An upload is written and closed before the server answers 226, so the file is
    // complete once the client has that answer.
    fs::path Root() const { return m_root; }
    // The authority that signed the server's certificate; a client that trusts it can verify the
    // connection.
    fs::path Authority() const { return m_folder / "ca.pem"; }
    // A valid authority that did not sign the server's certificate, so a client trusting only this
    // one must refuse the connection.
    fs::path OtherAuthority() const { return m_folder / "other.pem"; }
    // The scheme is plain ftp in every mode, since explicit TLS starts on an ordinary connection
    // and is asked for with AUTH. The closing slash lets a test append a path.
    std::string Address() const { return "ftp://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    // Whether the process exists and is not a zombie. An ended server stays in /proc until its new
    // parent collects it, and kill(pid, 0) would still succeed for it, so the state letter is read
    // instead. A missing file leaves text empty, which gives false.
    static bool Running(int pid)
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text;
        std::getline(stat, text);
        // The program name stands in parentheses and may itself hold spaces or ')', so the last
        // ')' is the one to count from. In "4242 (python3) S 1" it is at 13 and the state letter
        // at 15.
        const size_t close = text.rfind(')');
        return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
    }

    // A small threaded FTP server of the standard library: explicit TLS (AUTH TLS, PROT P)
    // on the control and data connections, passive and active data connections, MLSD listings.
    static constexpr const char* kScript = R"PY(import os, posixpath, socket, ssl, sys, threading, time
root, portfile, mode, cert, key = sys.argv[1:6]
root = os.path.realpath(root)
context = None
if mode != 'plain':
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
log_lock = threading.Lock()
def log(text):
    with log_lock:
        print(text, flush=True)
class Session(threading.Thread):
    def __init__(self, sock):
        super().__init__(daemon=True)
        self.sock, self.buffer, self.cwd = sock, b'', '/'
        self.user, self.logged, self.prot = None, False, False
        self.passive, self.active, self.rename = None, None, None
    def reply(self, text):
        self.sock.sendall((text + '\r\n').encode('utf8'))
    def line(self):
        while b'\n' not in self.buffer:
            data = self.sock.recv(65536)
            if not data:
                return None
            self.buffer += data
        line, self.buffer = self.buffer.split(b'\n', 1)
        return line.rstrip(b'\r').decode('utf8', 'replace')
    def real(self, path):
        virtual = posixpath.normpath(posixpath.join(self.cwd, path or '.'))
        if not virtual.startswith('/'):
            virtual = '/' + virtual
        return virtual, os.path.join(root, virtual.lstrip('/'))
    def data(self):
        if self.passive is not None:
            self.passive.settimeout(10)
            conn, _ = self.passive.accept()
            self.passive.close()
            self.passive = None
        else:
            conn = socket.create_connection(self.active, timeout=10)
        if self.prot:
            conn = context.wrap_socket(conn, server_side=True)
        return conn
    def close_data(self, conn):
        try:
            if isinstance(conn, ssl.SSLSocket):
                conn = conn.unwrap()
        except Exception:
            pass
        conn.close()
    def listing(self, real):
        lines = []
        names = sorted(os.listdir(real))
        for name in names:
            st = os.stat(os.path.join(real, name))
            kind = 'dir' if os.path.isdir(os.path.join(real, name)) else 'file'
            lines.append('type=%s;size=%d;modify=%s; %s' % (kind, st.st_size, time.strftime('%Y%m%d%H%M%S', time.gmtime(st.st_mtime)), name))
        if mode == 'hostile':
            lines += ['type=file;size=5;modify=20200101000000; ../x', 'type=file;size=5;modify=20200101000000; a/b']
        return ''.join(l + '\r\n' for l in lines).encode('utf8')
    def run(self):
        try:
            self.reply('220 test server ready')
            while True:
                line = self.line()
                if line is None:
                    return
                verb, _, arg = line.partition(' ')
                verb = verb.upper()
                log(('PASS ***' if verb == 'PASS' else line) if mode != 'plain' else line)
                if not self.command(verb, arg):
                    return
        except Exception as error:
            log('session ended: %r' % error)
        finally:
            self.sock.close()
    def command(self, verb, arg):
        if verb == 'AUTH':
            if context is None:
                self.reply('502 No TLS here')
                return True
            self.reply('234 AUTH TLS ok')
            self.sock = context.wrap_socket(self.sock, server_side=True)
            return True
        if verb == 'PBSZ':
            self.reply('200 PBSZ=0')
        elif verb == 'PROT':
            self.prot = arg.upper() == 'P' and context is not None
            self.reply('200 PROT ok')
        elif verb == 'USER':
            self.user = arg
            self.reply('331 password please')
        elif verb == 'PASS':
            self.logged = self.user == 'clinic' and arg == 'secret'
            self.reply('230 logged in' if self.logged else '530 login incorrect')
        elif verb == 'QUIT':
            self.reply('221 bye')
            return False
        elif not self.logged:
            self.reply('530 not logged in')
        elif verb in ('SYST',):
            self.reply('215 UNIX Type: L8')
        elif verb in ('TYPE', 'OPTS', 'MODE', 'STRU'):
            self.reply('200 ok')
        elif verb == 'PWD':
            self.reply('257 "%s" is the current folder' % self.cwd.replace('"', '""'))
        elif verb in ('CWD', 'XCWD'):
            virtual, real = self.real(arg)
            if os.path.isdir(real):
                self.cwd = virtual
                self.reply('250 ok')
            else:
                self.reply('550 no such folder')
        elif verb == 'CDUP':
            self.cwd = posixpath.dirname(self.cwd) or '/'
            self.reply('250 ok')
        elif verb == 'EPSV' or verb == 'PASV':
            self.passive = socket.socket()
            self.passive.bind(('127.0.0.1', 0))
            self.passive.listen(1)
            port = self.passive.getsockname()[1]
            self.active = None
            if verb == 'EPSV':
                self.reply('229 Entering Extended Passive Mode (|||%d|)' % port)
            else:
                self.reply('227 Entering Passive Mode (127,0,0,1,%d,%d)' % (port >> 8, port & 255))
        elif verb == 'EPRT':
            parts = arg.split(arg[0])
            self.active, self.passive = (parts[2], int(parts[3])), None
            self.reply('200 ok')
        elif verb == 'PORT':
            n = arg.split(',')
            self.active, self.passive = ('.'.join(n[:4]), int(n[4]) * 256 + int(n[5])), None
            self.reply('200 ok')
        elif verb == 'REST':
            self.reply('350 restarting at ' + arg) if arg == '0' else self.reply('504 only 0')
        elif verb == 'SIZE':
            _, real = self.real(arg)
            self.reply('213 %d' % os.path.getsize(real)) if os.path.isfile(real) else self.reply('550 no such file')
        elif verb == 'MDTM':
            _, real = self.real(arg)
            if os.path.isfile(real):
                self.reply('213 ' + time.strftime('%Y%m%d%H%M%S', time.gmtime(os.path.getmtime(real))))
            else:
                self.reply('550 no such file')
        elif verb in ('MLSD', 'LIST', 'NLST'):
            _, real = self.real(arg)
            if not os.path.isdir(real):
                self.reply('550 no such folder')
                return True
            self.reply('150 listing')
            conn = self.data()
            conn.sendall(self.listing(real))
            self.close_data(conn)
            self.reply('226 done')
        elif verb == 'RETR':
            _, real = self.real(arg)
            if not os.path.isfile(real):
                self.reply('550 no such file')
                return True
            self.reply('150 sending')
            conn = self.data()
            with open(real, 'rb') as f:
                while True:
                    block = f.read(262144)
                    if not block:
                        break
                    conn.sendall(block)
            self.close_data(conn)
            self.reply('226 done')
        elif verb in ('STOR', 'APPE'):
            _, real = self.real(arg)
            if not os.path.isdir(os.path.dirname(real)):
                self.reply('553 no such folder')
                return True
            self.reply('150 receiving')
            conn = self.data()
            with open(real, 'ab' if verb == 'APPE' else 'wb') as f:
                while True:
                    try:
                        block = conn.recv(262144)
                    except (ssl.SSLError, OSError):
                        break
                    if not block:
                        break
                    f.write(block)
            self.close_data(conn)
            self.reply('226 done')
        elif verb == 'DELE':
            _, real = self.real(arg)
            if os.path.isfile(real):
                os.remove(real)
                self.reply('250 deleted')
            else:
                self.reply('550 no such file')
        elif verb in ('MKD', 'XMKD'):
            virtual, real = self.real(arg)
            try:
                os.mkdir(real)
                self.reply('257 "%s" made' % virtual)
            except OSError:
                self.reply('550 cannot make it')
        elif verb in ('RMD', 'XRMD'):
            _, real = self.real(arg)
            try:
                os.rmdir(real)
                self.reply('250 removed')
            except OSError:
                self.reply('550 cannot remove it')
        elif verb == 'RNFR':
            _, real = self.real(arg)
            if os.path.exists(real):
                self.rename = real
                self.reply('350 ready')
            else:
                self.reply('550 no such item')
        elif verb == 'RNTO':
            _, real = self.real(arg)
            if self.rename:
                os.rename(self.rename, real)
                self.rename = None
                self.reply('250 renamed')
            else:
                self.reply('503 RNFR first')
        else:
            self.reply('502 not implemented')
        return True
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(('127.0.0.1', 0))
listener.listen(16)
with open(portfile + '.part', 'w') as out:
    out.write(str(listener.getsockname()[1]))
os.rename(portfile + '.part', portfile)
while True:
    sock, _ = listener.accept()
    Session(sock).start()
)PY";

    // Also holds server.out, the log. Each command is written and flushed there before it is
    // carried out, so its line can be read as soon as the client has the reply.
    fs::path m_folder;
    fs::path m_root;
    // 0 while there is no process to stop: before the start, after a failed one and after Stop().
    int m_pid = 0;
    int m_port = 0;
    bool m_ready = false;
};

} // namespace ftpserver
