// The hand-over file for the hospital information system: its content as text nodes, its
// name, the folder it needs, and the log-in's authentication asked of a TLS web service that
// the test's own authority vouches for.
#include "Shell/XEpicEvent.h"

#include "testkit/TestKit.h"

#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Checks the hand-over file by reading it back through xmllint, and the authentication request by
// running it against a local HTTPS server in Python. The second test builds its world in a fixed
// order: an authority, a server certificate signed by it, the server process, then the port file
// that tells the client where to connect. The server's request log is the evidence at the end,
// showing both the exact address asked for and that the refused calls never reached the handler.
std::string XPath(const fs::path& file, const std::string& xpath)
{
    std::string out;
    testkit::RunTool("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file.string()), &out);
    // xmllint ends its output with a newline, which would spoil the comparisons. A newline at the
    // end of the value itself is lost as well.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST(EpicEvent, HandOverFilesHoldTheValuesAsText)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "epic";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const CString out((folder.string()).c_str());
    // The values hold characters that would break the XML if written raw: "<" and "&" in the user,
    // and "]]>", which would close a CDATA section, in the accession number. The event "open"
    // appears in capitals in the file name but unchanged in the content.
    EXPECT_EQ(epic_event::WriteHandOver(out, L"open", L"u1<&", L"A1\"]]>", L""), 1);
    const fs::path file = folder / "OPEN_epic_out.xml";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(XPath(file, "string(/EpicStudyData/Event)"), "open");
    EXPECT_EQ(XPath(file, "string(/EpicStudyData/UserID)"), "u1<&");
    EXPECT_EQ(XPath(file, "string(/EpicStudyData/AccessionNumbers/AccessionNumber)"), "A1\"]]>");
    // The element is present once even though the last argument was empty.
    EXPECT_EQ(XPath(file, "count(/EpicStudyData/AuthenticationData)"), "1");
    // A read-only file is written again and stays read-only.
    fs::permissions(file, fs::perms::owner_read);
    // "Open" leads to the same OPEN_epic_out.xml as "open", so this call meets the file just made
    // read-only.
    EXPECT_EQ(epic_event::WriteHandOver(out, L"Open", L"u2", L"A2", L""), 1);
    EXPECT_EQ(XPath(file, "string(/EpicStudyData/UserID)"), "u2");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
    fs::permissions(file, fs::perms::owner_all);
    // No folder, or an event that is no plain word: no file, and 0.
    for (const wchar_t* event : {L"../../escape", L"a/b", L"", L"log in"})
        EXPECT_EQ(epic_event::WriteHandOver(out, event, L"u", L"a", L""), 0) << shelltest::Narrow(event);
    EXPECT_EQ(epic_event::WriteHandOver(CString(), L"open", L"u", L"a", L""), 0);
    EXPECT_FALSE(fs::exists(folder.parent_path() / "ESCAPE_epic_out.xml"));
    // A folder that cannot be written to.
    EXPECT_EQ(epic_event::WriteHandOver(out + L"/missing/deeper", L"open", L"u", L"a", L""), 0);

    EXPECT_EQ(shelltest::Narrow(epic_event::AuthenticationInput(L"u1", L"SITE", true, L"20240102030405")), "tessarin/u1/SITE/20240102030405");
    // Without the site its field stays empty between two slashes, so the time keeps its position
    // as the fourth field.
    EXPECT_EQ(shelltest::Narrow(epic_event::AuthenticationInput(L"u1", L"SITE", false, L"20240102030405")), "tessarin/u1//20240102030405");
}

// Port 0 lets the system pick a free port, which the script reports through the port file. That
// file is written under a temporary name and then renamed, so a reader that sees it finds the
// whole number. Each request is logged, and the log closed, before the answer goes out, so the
// client can read the log as soon as its call returns. The body carries an escaped ampersand to
// show that the answer is decoded as XML.
const char* const kServer = R"PY(
import http.server, ssl, sys
logfile, portfile, cert = sys.argv[1], sys.argv[2], sys.argv[3]
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        with open(logfile, 'a') as log:
            log.write(self.path + '\n')
        body = b'<?xml version="1.0"?><string>KEY&amp;1</string>'
        self.send_response(200); self.send_header('Content-Length', str(len(body))); self.end_headers()
        self.wfile.write(body)
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert + '.crt', cert + '.key')
server.socket = context.wrap_socket(server.socket, server_side=True)
import os
with open(portfile + '.tmp', 'w') as f:
    f.write(str(server.server_address[1]))
os.rename(portfile + '.tmp', portfile)
server.serve_forever()
)PY";

TEST(EpicEvent, AuthenticationComesOnlyFromAVerifiedPeer)
{
    const fs::path folder = fs::path(PELIDOR_TEST_TMP) / "epic-server";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path ca = folder / "ca", cert = folder / "cert";
    ASSERT_EQ(testkit::RunTool("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=TestAuthority -keyout " +
                               testkit::Quote(ca.string() + ".key") + " -out " + testkit::Quote(ca.string() + ".crt") +
                               " 2>/dev/null"), 0);
    ASSERT_EQ(testkit::RunTool("openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout " +
                               testkit::Quote(cert.string() + ".key") + " -out " + testkit::Quote(cert.string() + ".csr") +
                               " 2>/dev/null && printf 'subjectAltName=IP:127.0.0.1' > " +
                               testkit::Quote((folder / "ext").string()) + " && openssl x509 -req -days 1 -in " +
                               testkit::Quote(cert.string() + ".csr") + " -CA " + testkit::Quote(ca.string() + ".crt") +
                               " -CAkey " + testkit::Quote(ca.string() + ".key") + " -CAcreateserial -extfile " +
                               testkit::Quote((folder / "ext").string()) + " -out " + testkit::Quote(cert.string() + ".crt") +
                               " 2>/dev/null"), 0);
    std::ofstream(folder / "server.py") << kServer;
    std::string pid;
    // The shell puts the server in the background and prints its process id. The server's own
    // output is redirected so that only the id is captured.
    testkit::RunTool("/usr/bin/python3 " + testkit::Quote((folder / "server.py").string()) + " " +
                         testkit::Quote((folder / "log").string()) + " " + testkit::Quote((folder / "port").string()) + " " +
                         testkit::Quote(cert.string()) + " > /dev/null 2>&1 & echo $!",
                     &pid);
    // The destructor stops the server on every way out of the test, including an ASSERT that
    // returns early.
    struct Stop {
        int pid;
        ~Stop() { kill(pid, SIGTERM); }
    } stop{std::atoi(pid.c_str())};
    ASSERT_TRUE(testkit::WaitUntil([&] { return fs::exists(folder / "port"); }));
    int port = 0;
    std::ifstream(folder / "port") >> port;
    const CString https(("https://127.0.0.1:" + std::to_string(port)).c_str());
    const CString caFile((ca.string() + ".crt").c_str());

    // The address ends in a slash here and has none in the next call. The log below shows a single
    // slash before "webservices".
    EXPECT_EQ(shelltest::Narrow(epic_event::RequestAuthentication(https + L"/", L"tessarin/u 1//20240102030405", caFile)), "KEY&1");
    std::ifstream log(folder / "log");
    std::string path;
    std::getline(log, path);
    // The input is percent-encoded as one query value: "/" becomes %2F and the space %20, so the
    // empty site shows as %2F%2F.
    EXPECT_EQ(path, "/webservices/WebGetEpicManager.asmx/getEpicAES128Encrypt?strInput=tessarin%2Fu%201%2F%2F20240102030405");
    // A peer the authorities do not vouch for, a plain address, no service: nothing.
    EXPECT_EQ(shelltest::Narrow(epic_event::RequestAuthentication(https, L"x", CString((cert.string() + ".crt.none").c_str()), 3000)), "");
    EXPECT_EQ(shelltest::Narrow(epic_event::RequestAuthentication(L"http://127.0.0.1:" + CString(std::to_string(port).c_str()), L"x",
                                                       caFile, 3000)),
              "");
    EXPECT_EQ(shelltest::Narrow(epic_event::RequestAuthentication(CString(), L"x", caFile, 3000)), "");
    std::ifstream again(folder / "log");
    int requests = 0;
    for (std::string line; std::getline(again, line);)
        ++requests;
    // Only the verified call is logged. A failed TLS handshake ends before do_GET runs.
    EXPECT_EQ(requests, 1);
}

} // namespace
