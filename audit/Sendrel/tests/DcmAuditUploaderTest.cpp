// The uploader against a loopback HTTPS server of the test's own (Python's http.server in
// TLS, with authorities and certificates made by openssl at test time).
#include "SendrelTestSupport.h"

#include "Sendrel/DcmAuditUploader.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using sendreltest::Background;
using sendreltest::ReadText;
using sendreltest::Scratch;
using sendreltest::Wide;
using testkit::Quote;
using testkit::RunTool;

namespace {

const fs::path kServer = fs::path(PELIDOR_TEST_DATA) / "put_server.py";

// Uses EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
// A failed command still fails the running test and shows its output, even where the caller
// ignores the result, as Pki does.
bool Run(const std::string& command)
{
    std::string output;
    const int status = RunTool(command, &output);
    EXPECT_EQ(status, 0) << command << "\n" << output;
    return status == 0;
}

// Two authorities, and server certificates issued by the first for loopback and for another name.
struct Pki {
    fs::path dir;
    Pki() : dir(Scratch("pki"))
    {
        // Both authorities are self-signed and valid for two days. The -nodes option leaves keys
        // unencrypted, so nothing stops to ask for a passphrase. This loop must come before the
        // Issue calls, which sign with ca.key.
        for (const std::string ca : {"ca", "otherca"})
            Run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + ca + " -keyout " + Quote(dir / (ca + ".key"))
                + " -out " + Quote(dir / (ca + ".pem")));
        Issue("server", "subjectAltName=DNS:localhost,IP:127.0.0.1");
        // Signed by the same authority as the server certificate, so with ca.pem only the host
        // name is wrong.
        Issue("wrongname", "subjectAltName=DNS:elsewhere.invalid");
    }
    void Issue(const std::string& name, const std::string& san)
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // openssl reads it. The alternative name goes in through this file because signing a
        // request doesn't copy the request's extensions by default.
        std::ofstream(dir / (name + ".ext")) << san << "\n";
        Run("openssl req -newkey rsa:2048 -nodes -subj /CN=" + name + " -keyout " + Quote(dir / (name + ".key")) + " -out "
            + Quote(dir / (name + ".csr")));
        Run("openssl x509 -req -days 2 -in " + Quote(dir / (name + ".csr")) + " -CA " + Quote(dir / "ca.pem") + " -CAkey "
            + Quote(dir / "ca.key") + " -CAcreateserial -extfile " + Quote(dir / (name + ".ext")) + " -out "
            + Quote(dir / (name + ".pem")));
    }
};

// Built on first use and then shared by the tests in this process, since generating RSA keys is
// slow. A test that needs no keys doesn't pay for them.
const Pki& TheKeys()
{
    static const Pki keys;
    return keys;
}

// The server, its port, its request log and the status it answers with.
struct PutServer {
    fs::path dir;
    int port = 0;
    std::unique_ptr<Background> process;

    PutServer(const std::string& name, const std::string& certificate, bool tls = true) : dir(Scratch(name))
    {
        // The status and log files are created before the process starts, so an answer is already
        // set and Log() can read an empty log when no request has come.
        SetStatus(201);
        // The script gets file paths, not values: it reports its port through the first, logs
        // requests to the second and takes its answer from the third. The certificate and key
        // follow only for TLS; without them it serves plain HTTP.
        std::vector<std::string> argv = {"/usr/bin/python3", kServer.string(), (dir / "port").string(),
                                         (dir / "log").string(), (dir / "status").string()};
        if (tls) {
            argv.push_back((TheKeys().dir / (certificate + ".pem")).string());
            argv.push_back((TheKeys().dir / (certificate + ".key")).string());
        }
        std::ofstream(dir / "log").close();
        process = std::make_unique<Background>(argv);
        testkit::WaitUntil([&] { return fs::exists(dir / "port"); });
        port = std::stoi(ReadText(dir / "port"));
    }
    // Rewriting the file changes the answer of a running server, which lets one server go through
    // several statuses.
    void SetStatus(int status) { std::ofstream(dir / "status") << status; }
    std::string Log() const { return ReadText(dir / "log"); }
    CString Server() const { return Wide("127.0.0.1:" + std::to_string(port)); }
};

// sha256sum prints the digest as 64 hex digits followed by the file name; only the digest is kept.
std::string Sha256(const fs::path& file)
{
    std::string output;
    RunTool("sha256sum " + Quote(file), &output);
    return output.substr(0, 64);
}

// The name is also written into the body, so messages with names of equal length have the same
// size but different digests. For 20240101120000_0.xml and 20240101120000_1.xml, only the digest
// shows which content arrived.
fs::path WriteMessage(const fs::path& folder, const std::string& name)
{
    const fs::path file = folder / name;
    std::ofstream(file) << "<?xml version='1.0' encoding='utf-8'?>\n<AuditMessage>" << name << "</AuditMessage>\n";
    return file;
}

// Moves on by one character after a match, so overlapping matches count: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(DcmAuditUploader, ServerAndPathSettings)
{
    struct Server {
        const wchar_t* setting;
        const wchar_t* host;
        int port;
        bool usable;
    };
    // Without a port, 443 is used. A colon with nothing before it isn't a separator, so ":8080"
    // stays whole as the host and also gets 443. An https prefix is dropped, while an http one
    // makes the setting unusable and leaves the host empty.
    const Server servers[] = {{L"archive:8080", L"archive", 8080, true},
                              {L"archive", L"archive", 443, true},
                              {L":8080", L":8080", 443, true},
                              {L"https://archive:8443", L"archive", 8443, true},
                              {L"http://archive", L"", 443, false}};
    for (const Server& s : servers) {
        CString host;
        int port = 0;
        EXPECT_EQ(CDcmAuditUploader::SplitServer(s.setting, host, port), s.usable) << s.setting;
        EXPECT_EQ(host, CString(s.host));
        EXPECT_EQ(port, s.port);
    }
    // The base and the file name are joined with single slashes whether or not the base has its
    // own, and an empty base adds none. Spaces become %20, but slashes inside the base remain
    // separators.
    EXPECT_EQ(CDcmAuditUploader::RequestPath(L"audit", L"20240101120000_3.xml"), CString(L"/audit/20240101120000_3.xml"));
    EXPECT_EQ(CDcmAuditUploader::RequestPath(L"", L"20240101120000_3.xml"), CString(L"/20240101120000_3.xml"));
    EXPECT_EQ(CDcmAuditUploader::RequestPath(L"/a b/c/", L"x y.xml"), CString(L"/a%20b/c/x%20y.xml"));
}

TEST(DcmAuditUploader, EachFileArrivesWholeAndIsDeletedOnlyWhenTaken)
{
    PutServer server("server_ok", "server");
    const fs::path folder = Scratch("upload_ok");
    const fs::path first = WriteMessage(folder, "20240101120000_0.xml");
    const fs::path second = WriteMessage(folder, "20240101120000_1.xml");
    // Digests and sizes are taken before Start, because a delivered file is deleted and can't be
    // measured afterwards.
    const std::string sums[] = {Sha256(first), Sha256(second)};
    const auto sizes = {fs::file_size(first), fs::file_size(second)};
    // Not an .xml file, so it must neither be sent nor deleted.
    std::ofstream(folder / "notes.txt") << "not a message";
    CDcmAuditUploader uploader;
    uploader.SetLogDirectory(Wide(folder));
    uploader.SetLogURL(server.Server(), L"base");
    uploader.SetCAFile(Wide(TheKeys().dir / "ca.pem"));
    ASSERT_EQ(uploader.Start(), 1);
    EXPECT_TRUE(testkit::WaitUntil([&] { return !fs::exists(first) && !fs::exists(second); }));
    EXPECT_EQ(uploader.Stop(), 1);
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    const std::string log = server.Log();
    auto size = sizes.begin();
    // A log entry holds the path, the byte count and the digest of the body, so one match shows
    // that the file arrived whole and under the right name. The iterator advances here and then
    // points at the second size.
    EXPECT_NE(log.find("/base/20240101120000_0.xml " + std::to_string(*size++) + " " + sums[0]), std::string::npos) << log;
    EXPECT_NE(log.find("/base/20240101120000_1.xml " + std::to_string(*size) + " " + sums[1]), std::string::npos) << log;
}

TEST(DcmAuditUploader, OnlySuccessStatusesDeleteTheFile)
{
    PutServer server("server_status", "server");
    // A 302 counts as a refusal: the file stays, as with 403 and 500.
    const struct {
        int status;
        bool deleted;
    } cases[] = {{201, true}, {204, true}, {302, false}, {403, false}, {500, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        server.SetStatus(c.status);
        const fs::path folder = Scratch("upload_status_" + std::to_string(c.status));
        // The status is part of the file name because the cases share one server log. Counting
        // "/m_403.xml" can't pick up requests left by an earlier case.
        const fs::path file = WriteMessage(folder, "m_" + std::to_string(c.status) + ".xml");
        CDcmAuditUploader uploader;
        uploader.SetLogDirectory(Wide(folder));
        uploader.SetLogURL(server.Server(), L"");
        uploader.SetCAFile(Wide(TheKeys().dir / "ca.pem"));
        uploader.Start();
        const std::string path = "/m_" + std::to_string(c.status) + ".xml";
        if (c.deleted) {
            EXPECT_TRUE(testkit::WaitUntil([&] { return !fs::exists(file); }));
        } else {
            // Kept, and sent again on the next pass.
            EXPECT_TRUE(testkit::WaitUntil([&] { return Count(server.Log(), path) >= 2; }));
            EXPECT_TRUE(fs::exists(file));
        }
        uploader.Stop();
    }
}

TEST(DcmAuditUploader, AServerThatCannotBeTrustedGetsNothing)
{
    PutServer wrongName("server_wrongname", "wrongname");
    // Has no certificate, so the name is left empty and isn't used.
    PutServer plain("server_plain", "", false);
    struct Case {
        const char* name;
        CString server;
        fs::path ca;
    };
    // The first two cases use one server and differ in the authority file. In the second the
    // issuer is right and the name is not. The last two reach the plain server, first through a
    // TLS attempt and then through an http address, which SplitServer rejects.
    const Case cases[] = {
        {"another authority", wrongName.Server(), TheKeys().dir / "otherca.pem"},
        {"wrong host name", wrongName.Server(), TheKeys().dir / "ca.pem"},
        {"plain HTTP server", plain.Server(), TheKeys().dir / "ca.pem"},
        {"http address", Wide("http://127.0.0.1:" + std::to_string(plain.port)), TheKeys().dir / "ca.pem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = Scratch("upload_refused");
        const fs::path file = WriteMessage(folder, "kept.xml");
        CDcmAuditUploader uploader;
        uploader.SetLogDirectory(Wide(folder));
        uploader.SetLogURL(c.server, L"base");
        uploader.SetCAFile(Wide(c.ca));
        uploader.Start();
        // The first pass runs at once; a refused handshake on loopback takes milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        uploader.Stop();
        EXPECT_TRUE(fs::exists(file));
    }
    // Both servers outlive the loop, so these logs cover the four cases together. The file still
    // being there isn't enough, since a refused answer would also keep it; an empty log shows that
    // no request was made.
    EXPECT_EQ(wrongName.Log(), "");
    EXPECT_EQ(plain.Log(), "");
}

TEST(DcmAuditUploader, UploadersStopAloneRestartAndWaitForWholeFiles)
{
    PutServer server("server_two", "server");
    const fs::path folderA = Scratch("upload_a");
    const fs::path folderB = Scratch("upload_b");
    CDcmAuditUploader a;
    CDcmAuditUploader b;
    for (const auto& [uploader, folder] : {std::pair{&a, folderA}, std::pair{&b, folderB}}) {
        uploader->SetLogDirectory(Wide(folder));
        uploader->SetLogURL(server.Server(), L"");
        uploader->SetCAFile(Wide(TheKeys().dir / "ca.pem"));
        ASSERT_EQ(uploader->Start(), 1);
    }
    // Stopping one uploader must leave the other running, so the late file below has to be
    // delivered by b after a has ended.
    EXPECT_EQ(a.Stop(), 1);
    EXPECT_EQ(a.IsRunning(), 0);
    EXPECT_EQ(b.IsRunning(), 1);
    const fs::path late = WriteMessage(folderB, "late.xml");
    EXPECT_TRUE(testkit::WaitUntil([&] { return !fs::exists(late); }));

    // A restarted uploader runs pass after pass.
    ASSERT_EQ(a.Start(), 1);
    // The pass that runs at once on Start finds an empty folder. Writing the file 1.2 seconds
    // later means that a later pass has to pick it up.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    const fs::path afterRestart = WriteMessage(folderA, "after_restart.xml");
    EXPECT_TRUE(testkit::WaitUntil([&] { return !fs::exists(afterRestart); }));

    // A half-written message waits until it parses.
    const fs::path half = folderB / "half.xml";
    std::ofstream(half) << "<?xml version='1.0'?>\n<AuditMessage><Event";
    // Two messages sent one after the other: the second needs a pass listed after the first
    // was sent, so a whole pass has seen the half one by then.
    for (const char* name : {"marker_one.xml", "marker_two.xml"}) {
        const fs::path marker = WriteMessage(folderB, name);
        EXPECT_TRUE(testkit::WaitUntil([&] { return !fs::exists(marker); }));
    }
    EXPECT_TRUE(fs::exists(half));
    // The file still existing could also mean a failed upload; its absence from the log shows it
    // wasn't sent at all.
    EXPECT_EQ(server.Log().find("/half.xml"), std::string::npos);
    // Opening the stream truncates the file and writes it anew. A pass that reads it midway finds
    // text that doesn't parse and leaves it for a later one.
    std::ofstream(half) << "<?xml version='1.0'?>\n<AuditMessage><Event/></AuditMessage>\n";
    EXPECT_TRUE(testkit::WaitUntil([&] { return !fs::exists(half); }));
    a.Stop();
    b.Stop();
    // Stop without a Start counts as success, in line with CThinThread::StopThread, which returns
    // 1 when there is no worker.
    CDcmAuditUploader never;
    EXPECT_EQ(never.Stop(), 1);
}

} // namespace
