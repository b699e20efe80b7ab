/*
 * Runs a Python web server as a background process and talks to it through files in one scratch
 * directory. The reply to give goes into reply.json, the chosen port comes back in a file named
 * port, and request n is read from n.head and n.body. The constructor writes a first reply, starts
 * the process and waits for the port file, and the destructor kills the process. A secure server
 * also needs the test certificate, which is made on first use and then shared.
 */
#include "UlvantTestServer.h"

#include "base/CodePage.h"
#include "testkit/TestKit.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace ulvanttest {

namespace fs = std::filesystem;

const fs::path kScripts(PELIDOR_TEST_DATA);

fs::path Scratch(const std::string& name)
{
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / name;
    // Clears what an earlier run left, so that an old port file or request is not taken for a new
    // one. Two live users of one name would wipe each other's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

CString Wide(const std::string& utf8)
{
    return CString(base::ToWide(utf8, CP_UTF8).c_str());
}

std::string Shell(const std::string& command, int* status)
{
    std::string output;
    const int result = testkit::RunTool(command, &output);
    if (status != nullptr)
        *status = result;
    return output;
}

TestPki::TestPki() : dir(Scratch("pki"))
{
    const std::string d = testkit::Quote(dir);
    // The braces let one redirection silence the whole chain, and && stops it at the first command
    // that fails.
    Shell("{ cd " + d + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=testca -keyout ca.key -out ca.pem"
          " && printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\\n' > server.ext"
          " && openssl req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout server.key -out server.csr"
          " && openssl x509 -req -days 2 -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -extfile server.ext"
          " -out server.pem; } > /dev/null 2>&1");
}

const TestPki& ThePki()
{
    static const TestPki pki;
    return pki;
}

FormServer::FormServer(const std::string& name, bool secure) : dir(Scratch(name)), tls(secure)
{
    Reply(200, "text/xml", "<DcmStore/>");
    std::string command = "setsid /usr/bin/python3 " + testkit::Quote(kScripts / "form_server.py") + " " +
                          testkit::Quote(dir);
    if (tls)
        command += " " + testkit::Quote(ThePki().dir / "server.pem") + " " + testkit::Quote(ThePki().dir / "server.key");
    // The shell prints only the background process id, as the server's own output is discarded.
    // The leading "0" turns empty output into 0, which the destructor takes as no process, and
    // leaves "4321" as 4321.
    m_pid = std::stol("0" + Shell(command + " > /dev/null 2>&1 & echo $!"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(dir / "port") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    port = static_cast<unsigned short>(std::stoi("0" + ReadBytes(dir / "port")));
}

FormServer::~FormServer()
{
    // A pid of 0 must not reach kill, which would then signal the test's own process group.
    if (m_pid > 0)
        kill(static_cast<pid_t>(m_pid), SIGKILL);
}

void FormServer::Reply(int status, const std::string& type, const std::string& body, const std::string& extra) const
{
    std::string escaped;
    for (char c : body) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    // An empty type is written as a bare null. The extra text goes in as it stands, so it has to
    // bring its own leading comma, as in , "key": 1.
    WriteBytes(dir / "reply.json", "{\"status\": " + std::to_string(status) + ", \"type\": " +
                                       (type.empty() ? std::string("null") : "\"" + type + "\"") + ", \"body\": \"" +
                                       escaped + "\"" + extra + "}");
}

int FormServer::Requests() const
{
    // Counts up to the first gap: with 1.head and 2.head there and 3.head not, the answer is 2.
    int n = 0;
    while (fs::exists(dir / (std::to_string(n + 1) + ".head")))
        ++n;
    return n;
}

std::string FormServer::CheckForm(int n, const std::string& expectedJson, bool withCurl) const
{
    const fs::path expected = dir / ("expected" + std::to_string(n) + ".json");
    WriteBytes(expected, expectedJson);
    std::string command = "/usr/bin/python3 " + testkit::Quote(kScripts / "check_form.py") + " " +
                          testkit::Quote(dir / (std::to_string(n) + ".head")) + " " +
                          testkit::Quote(dir / (std::to_string(n) + ".body")) + " " + testkit::Quote(expected);
    if (withCurl)
        command += " http://127.0.0.1:" + std::to_string(port) + "/curl";
    std::string verdict = Shell(command);
    while (!verdict.empty() && verdict.back() == '\n')
        verdict.pop_back();
    return verdict;
}

std::string FormServer::QueryValues(int n) const
{
    // The script sits in single quotes for the shell, so it may use double quotes only. Writing
    // encoded bytes to the output buffer keeps the result UTF-8 whatever the locale.
    return Shell("/usr/bin/python3 -c 'import sys, urllib.parse\n"
                 "line = open(sys.argv[1], encoding=\"latin-1\").readline().split()[1]\n"
                 "query = urllib.parse.urlsplit(line).query\n"
                 "for k, v in urllib.parse.parse_qsl(query, keep_blank_values=True):\n"
                 "    sys.stdout.buffer.write((k + \"=\" + v + \"\\n\").encode())' " +
                 testkit::Quote(dir / (std::to_string(n) + ".head")));
}

} // namespace ulvanttest
