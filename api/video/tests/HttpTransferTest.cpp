// The file downloader and the HTTP transfer manager against nginx over https (certificate and
// login made at test time) and a small server of canned answers for the broken ones.
#include "NginxServer.h"
#include "TransferTestHost.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/video/VFileDownloader.h"
#include "api/video/VHTTPTransferManager.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using transfertest::ReadBytes;
using transfertest::Wide;

// Takes the low byte of one generator step per character. The standard fixes the output of
// mt19937, so the same size and seed give the same bytes on each run.
std::string RandomBytes(size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The served file's bytes, drawn once: every case's server gets the same file.
const std::string& BigBytes()
{
    // 12 MiB is 12582912 bytes. The range starts expected of the sliced downloads are worked out
    // from this size, so changing it means changing those tables too.
    static const std::string bytes = RandomBytes(12 * 1024 * 1024, 3);
    return bytes;
}

std::string Sha256(const fs::path& file)
{
    std::string out;
    testkit::RunTool("sha256sum " + testkit::Quote(file), &out);
    // sha256sum prints the digest, a space and then the file name, so cutting at the first space
    // leaves the digest alone.
    return out.substr(0, out.find(' '));
}

// Picks one column out of the server's log lines, counted from 0 and split at white space. The
// cases read column 0 as the requested range, 1 as the connection and 2 as the user. The result
// has one entry per line, in the order of the log.
std::vector<std::string> Field(const std::vector<std::string>& lines, int index)
{
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string word;
        // Reads index + 1 words and keeps the last one. A blank line leaves the word empty but
        // still adds an entry, so positions keep matching the lines.
        for (int i = 0; i <= index && in >> word; ++i) {
        }
        out.push_back(word);
    }
    return out;
}

class HttpTransferTest : public ::testing::Test {
protected:
    // Takes the name of the running test for the host, then puts the files and the volumes in
    // place before the body runs. GoogleTest builds a new fixture for each test, so a change to
    // the profile or the log stays within one case.
    HttpTransferTest()
        : host(::testing::UnitTest::GetInstance()->current_test_info()->name()), server(host.folder / "nginx")
    {
        big = BigBytes();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // on disk before a request can ask for it.
        std::ofstream(server.Root() / "auth" / "big.bin", std::ios::binary) << big;
        std::ofstream(server.Root() / "small.bin", std::ios::binary) << big.substr(0, 3000);
        const CString user = Wide(nginxserver::NginxServer::User());
        const CString password = Wide(nginxserver::NginxServer::Password());
        // The part of a location after the bar names one of these volumes: S is https with the
        // login, P plain http without one, PL plain http with the login, and BAD has an address
        // that is no URL. "big.bin|S" is therefore fetched from /auth/ over https.
        host.profile.volumes[L"S"] = {CString(), Wide(server.HttpsBase("/auth/")), user, password};
        host.profile.volumes[L"P"] = {CString(), Wide(server.HttpBase("/")), CString(), CString()};
        host.profile.volumes[L"PL"] = {CString(), Wide(server.HttpBase("/auth/")), user, password};
        host.profile.volumes[L"BAD"] = {CString(), L"htp:/127.0.0.1/", CString(), CString()};
        store = host.folder / "store.bin";
    }
    // A skip raised in SetUp keeps GoogleTest from running the body, so a machine without a
    // working nginx reports skipped cases instead of failed ones.
    void SetUp() override
    {
        if (!server.Ready())
            GTEST_SKIP() << "nginx could not be started here";
    }
    // Downloads to the one store path, trusting the test's own certificate authority. From and to
    // are both inclusive, and leaving both at 0 asks for the whole file, which the log shows as
    // "bytes=0-". The cases expect 1 for success and 0 for a failure.
    int Download(CVFileDownloader& downloader, const std::wstring& location, ULONGLONG from = 0, ULONGLONG to = 0)
    {
        downloader.SetCAFile(Wide(server.CAFile().string()));
        return downloader.Download(CString(location.c_str()), CString(), Wide(store.string()), from, to, 0);
    }
    // The log once it holds that many requests (nginx writes a line as a request ends).
    std::vector<std::string> LogOf(size_t count)
    {
        // The log is read again after the wait and may hold more than count lines. Callers compare
        // the full list, so an unexpected extra request shows up as a mismatch.
        testkit::WaitUntil([&] { return server.Log().size() >= count; });
        return server.Log();
    }

    // Must stay declared before server: members are built in this order, and the server's folder
    // lies inside host.folder. Destruction runs the other way round, so the server goes first.
    transfertest::TransferTestHost host;
    nginxserver::NginxServer server;
    std::string big;
    fs::path store;
};

// Large files come in slices of the setting's size (1 to 50 MiB, 5 when it is missing or 0),
// each on a connection of its own resuming where the last stopped.
TEST_F(HttpTransferTest, LargeFilesComeInSlicesOnFreshConnections)
{
    struct Case {
        int size; // -1: no setting file
        std::vector<std::string> ranges;
    };
    // With 5 MiB slices the 12582912 bytes start at 0, 5242880 and 10485760, the last slice
    // holding 2097152 bytes. With 4 MiB the third slice ends exactly at the end of the file, and
    // no fourth request may follow. 80 is above the upper bound, yet 50 MiB still covers the file
    // in one request, as 12 does exactly.
    const Case cases[] = {
        {-1, {"bytes=0-", "bytes=5242880-", "bytes=10485760-"}},
        {0, {"bytes=0-", "bytes=5242880-", "bytes=10485760-"}},
        {80, {"bytes=0-"}},
        {4, {"bytes=0-", "bytes=4194304-", "bytes=8388608-"}},
        {12, {"bytes=0-"}},
    };
    const std::string source = Sha256(server.Root() / "auth" / "big.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // The case of size -1 has to run without the file, and a size set by one case must not
        // reach the next. Removing a file that does not exist is no error.
        fs::remove(host.folder / "Common" / "FileDownloader.ini");
        if (c.size >= 0)
            host.SetSliceSize(c.size);
        server.ClearLog();
        CVFileDownloader downloader;
        ASSERT_EQ(Download(downloader, L"big.bin|S"), 1);
        EXPECT_EQ(Sha256(store), source);
        const std::vector<std::string> log = LogOf(c.ranges.size());
        EXPECT_EQ(Field(log, 0), c.ranges);
        const std::vector<std::string> connections = Field(log, 1);
        // The set drops repeated connection numbers, so its size equals the count of requests only
        // when no two requests shared a connection.
        EXPECT_EQ(std::set<std::string>(connections.begin(), connections.end()).size(), c.ranges.size());
        // The user is expected on each line, because a fresh connection has to present the login
        // again.
        EXPECT_EQ(Field(log, 2), std::vector<std::string>(c.ranges.size(), nginxserver::NginxServer::User()));
        // This reports the setting as it stands, before the bounds are applied: it gives 0 and 80
        // for those cases although the slices were cut as if it were 5 and at most 50. Only the
        // missing file is reported as 5.
        EXPECT_EQ(CVHTTPTransferManager::GetReconnectionDownSize(), c.size < 0 ? 5 : c.size);
    }
}

// A byte range is what curl fetches of it; the same server and login again keeps the
// connection.
TEST_F(HttpTransferTest, RangeIsWhatCurlFetches)
{
    std::string curl;
    // Both ends of curl's range are inclusive, so 100-199 is 100 bytes. They serve as the
    // independent answer to compare with.
    ASSERT_EQ(testkit::RunTool("curl -s --cacert " + testkit::Quote(server.CAFile()) + " -u test:secret -r 100-199 " +
                                   server.HttpsBase("/auth/big.bin") + " -o " + testkit::Quote(host.folder / "curl.bin")),
              0);
    // nginx writes curl's line after its answer: clear the log once that line is there.
    LogOf(1);
    server.ClearLog();
    CVFileDownloader downloader;
    ASSERT_EQ(Download(downloader, L"big.bin|S", 100, 199), 1);
    EXPECT_EQ(ReadBytes(store), ReadBytes(host.folder / "curl.bin"));
    EXPECT_EQ(ReadBytes(store).size(), 100u);
    // Equal ends mean a single byte, here the one at offset 5. Only the pair 0 and 0 stands for
    // the whole file.
    ASSERT_EQ(Download(downloader, L"big.bin|S", 5, 5), 1);
    EXPECT_EQ(ReadBytes(store), big.substr(5, 1));
    const std::vector<std::string> log = LogOf(2);
    EXPECT_EQ(Field(log, 0), (std::vector<std::string>{"bytes=100-199", "bytes=5-5"}));
    // Both downloads went through the same downloader, so equal connection numbers show that the
    // second reused the open connection.
    EXPECT_EQ(Field(log, 1)[0], Field(log, 1)[1]);
    // A range that ends before it starts asks for nothing.
    EXPECT_EQ(Download(downloader, L"big.bin|S", 200, 100), 0);
    // The one-byte download before this left a file at the path, so its absence shows that a
    // refused range also clears an older result.
    EXPECT_FALSE(fs::exists(store));
    EXPECT_EQ(server.Log().size(), 2u);
}

// The head of a DICOM file (bytes 0 to 20480) parses to the values dcmdump shows of the file.
TEST_F(HttpTransferTest, HeaderParsesAsDcmdumpShows)
{
    const fs::path source = server.Root() / "auth" / "image.dcm";
    // A CT image of 256 x 128 16-bit samples: its pixels reach well beyond the head fetched.
    std::ofstream(host.folder / "make.py") << R"(import sys, numpy
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, CTImageStorage
meta = FileMetaDataset()
meta.MediaStorageSOPClassUID = CTImageStorage
meta.MediaStorageSOPInstanceUID = '1.2.3.4.5'
meta.TransferSyntaxUID = ExplicitVRLittleEndian
d = Dataset()
d.file_meta = meta
d.SOPClassUID = CTImageStorage
d.SOPInstanceUID = '1.2.3.4.5'
d.Modality = 'CT'
d.PatientName = 'Doe^Jane'
d.PatientID = 'P-1234'
d.SamplesPerPixel = 1
d.PhotometricInterpretation = 'MONOCHROME2'
d.Rows = 128
d.Columns = 256
d.BitsAllocated = 16
d.BitsStored = 12
d.HighBit = 11
d.PixelRepresentation = 0
d.PixelData = (numpy.arange(128 * 256, dtype=numpy.uint16) % 4096).tobytes()
d.is_little_endian = True
d.is_implicit_VR = False
d.save_as(sys.argv[1], write_like_original=False)
)";
    // The pixels take 128 x 256 x 2 = 65536 bytes, so the 20481 bytes fetched below end inside the
    // pixel data and the parser has to cope with a stream that is cut off.
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(host.folder / "make.py") + " " + testkit::Quote(source)), 0);
    CDcmApp app;
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    ASSERT_EQ(app.Register(L"HEADER_TEST"), DCM_SUCCESS);
    // The downloader finds the DICOM application through this global, so it is set before the
    // header is asked for. It points at a local object and has to be cleared again before that
    // object goes away.
    host.lookups.SetGlobal(corbant::kGlobalDcmApp, &app);
    server.ClearLog();
    {
        // The inner block destroys the header and the downloader before the application is
        // released and DcmExit runs below.
        CVFileDownloader downloader;
        downloader.SetCAFile(Wide(server.CAFile().string()));
        // The caller owns the returned object, hence the unique_ptr.
        std::unique_ptr<CDcmObject> header(downloader.DownloadHeader(L"image.dcm|S", CString(), Wide(store.string())));
        ASSERT_NE(header, nullptr);
        // The range 0 to 20480 includes both ends, which makes 20481 bytes.
        EXPECT_EQ(fs::file_size(store), 20481u);
        CString name;
        CString id;
        unsigned short rows = 0;
        unsigned short columns = 0;
        // A tag is the group in the high 16 bits and the element in the low 16: 0x00100010 is what
        // dcmdump calls 0010,0010.
        EXPECT_EQ(header->GetValue(0x00100010, name), DCM_SUCCESS);
        EXPECT_EQ(header->GetValue(0x00100020, id), DCM_SUCCESS);
        EXPECT_EQ(header->GetValue(0x00280010, &rows), DCM_SUCCESS);
        EXPECT_EQ(header->GetValue(0x00280011, &columns), DCM_SUCCESS);
        EXPECT_EQ(name, Wide(testkit::DcmdumpValue(source, "0010,0010")));
        EXPECT_EQ(id, Wide(testkit::DcmdumpValue(source, "0010,0020")));
        // dcmdump gives text, so the number is turned into text for the comparison, 128 becoming
        // "128".
        EXPECT_EQ(std::to_string(rows), testkit::DcmdumpAnyValue(source, "0028,0010"));
        EXPECT_EQ(std::to_string(columns), testkit::DcmdumpAnyValue(source, "0028,0011"));
        EXPECT_EQ(Field(LogOf(1), 0), std::vector<std::string>{"bytes=0-20480"});
        // Bytes that are no DICOM stream give no object.
        EXPECT_EQ(downloader.DownloadHeader(L"big.bin|S", CString(), Wide(store.string())), nullptr);
    }
    // Undone in the reverse order of the setup: the global first, so that nothing can look up an
    // application already released.
    host.lookups.SetGlobal(corbant::kGlobalDcmApp, nullptr);
    app.Release();
    CDcmApp::DcmExit();
}

// A missing file answers 3 and leaves nothing, not even what an earlier download left.
TEST_F(HttpTransferTest, MissingFileLeavesNothing)
{
    CVHTTPTransferManager manager(L"127.0.0.1", server.TlsPort(), kInternetFlagSecure, L"test", L"secret", 30);
    manager.SetCAFile(Wide(server.CAFile().string()));
    // Asks the manager directly to see the exact code, since the downloader further down reports
    // the same failure as a plain 0.
    EXPECT_EQ(manager.GetFile2(L"/auth/none.bin", Wide(store.string()), 0, 0), kTransferFileNotFound);
    EXPECT_FALSE(fs::exists(store));
    // Puts an older file in the way, so the check after the failed download proves a removal and
    // not merely that nothing was written.
    std::ofstream(store) << "older";
    CVFileDownloader downloader;
    EXPECT_EQ(Download(downloader, L"none.bin|S"), 0);
    EXPECT_FALSE(fs::exists(store));
    // Nothing of the failed transfers stays beside the store path either.
    for (const auto& entry : fs::directory_iterator(host.folder))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    // Exactly two lines, one from the manager and one from the downloader: a missing file is not
    // asked for a second time.
    EXPECT_EQ(Field(LogOf(2), 0), (std::vector<std::string>{"bytes=0-", "bytes=0-"}));
}

// A login goes only to an https server whose certificate is verified, and no trace holds it.
TEST_F(HttpTransferTest, LoginGoesOnlyToVerifiedHttps)
{
    server.ClearLog();
    ::testing::internal::CaptureStderr();
    {
        CVFileDownloader downloader;
        // Plain http with a login: no request at all.
        EXPECT_EQ(Download(downloader, L"big.bin|PL"), 0);
        CVHTTPTransferManager plain(L"127.0.0.1", std::atoi(server.HttpBase("").substr(17).c_str()), 0, L"test",
                                    L"secret", 30);
        // The refusal already happens at construction, and the transfer that follows then answers
        // with a connection error.
        EXPECT_FALSE(plain.IsConnected());
        EXPECT_EQ(plain.GetFile2(L"/auth/big.bin", Wide(store.string()), 0, 0), kTransferConnectionError);
        // The same refusal by the other route: a manager built from a URL and used through GetFile
        // instead of GetFile2.
        CVHTTPTransferManager address(Wide(server.HttpBase("/")), L"test", L"secret", 30);
        EXPECT_EQ(address.GetFile(L"/auth/big.bin", Wide(store.string()), 0, 0), kTransferConnectionError);
        // Without the authority that signed the certificate the server is refused.
        CVHTTPTransferManager unverified(L"127.0.0.1", server.TlsPort(), kInternetFlagSecure, L"test", L"secret", 30);
        EXPECT_EQ(unverified.GetFile2(L"/auth/big.bin", Wide(store.string()), 0, 99), kTransferConnectionError);
        EXPECT_FALSE(fs::exists(store));
        // A plain server without a login is fine.
        EXPECT_EQ(Download(downloader, L"small.bin|P"), 1);
        EXPECT_EQ(ReadBytes(store), big.substr(0, 3000));
        // The right login over verified https.
        EXPECT_EQ(Download(downloader, L"big.bin|S", 0, 9), 1);
    }
    // Read after the block has ended, so whatever the downloader and the managers trace while
    // being destroyed is searched as well.
    const std::string traces = ::testing::internal::GetCapturedStderr();
    // These two finds prove that tracing was on and covered the login. Without them the absence of
    // the password below would also hold for an empty trace.
    EXPECT_NE(traces.find("DownloadHTTP - Result[1]"), std::string::npos) << traces;
    EXPECT_NE(traces.find("ID[test]"), std::string::npos) << traces;
    EXPECT_EQ(traces.find("secret"), std::string::npos) << traces;
    // Six transfers were tried and two lines are expected: the four refused ones left no request.
    // The user column reads "-" for the plain download without a login.
    const std::vector<std::string> log = LogOf(2);
    EXPECT_EQ(Field(log, 0), (std::vector<std::string>{"bytes=0-", "bytes=0-9"}));
    EXPECT_EQ(Field(log, 2), (std::vector<std::string>{"-", "test"}));
}

// Malformed, long and unknown locations answer 0 without a request; a long volume list is
// walked to its one known volume.
TEST_F(HttpTransferTest, MalformedAndLongLocations)
{
    // Builds "small.bin|V0|V1" and so on up to V9999, none of which is in the profile. The list
    // alone must fail, and with P added at its end it must succeed.
    std::wstring many = L"small.bin";
    for (int i = 0; i < 10000; ++i)
        many += L"|V" + std::to_wstring(i);
    const std::wstring known = many + L"|P";
    struct Case {
        std::wstring location;
        int result;
    };
    // Unknown volumes are passed over, but a known one with an unusable address ends the search:
    // "small.bin|BAD|P" fails although P would have served the file. The other failures lack a
    // file name or a volume, step out of the folder, start with a slash or contain a space.
    const Case cases[] = {
        {known, 1},           {many, 0},           {L"", 0},          {L"|||", 0},
        {L"small.bin", 0},    {L"small.bin|", 0},  {L"|P", 0},        {L"../small.bin|P", 0},
        {L"/small.bin|P", 0}, {L"small.bin|BAD|P", 0}, {L"a b.bin|P", 0}, {L"small.bin|UNKNOWN", 0},
    };
    for (const Case& c : cases) {
        // Only the first 40 characters go into the trace, as the long lists would bury a failure
        // message.
        SCOPED_TRACE(c.location.substr(0, 40));
        server.ClearLog();
        CVFileDownloader downloader;
        EXPECT_EQ(Download(downloader, c.location), c.result);
        // The first case succeeds and leaves its file, so the failing case after it also checks
        // that the older file is removed.
        EXPECT_EQ(fs::exists(store), c.result == 1);
        // nginx logs a request once it has ended: the next case starts after it.
        if (c.result == 0) {
            EXPECT_TRUE(server.Log().empty());
        } else {
            EXPECT_EQ(LogOf(1).size(), 1u);
        }
    }
    // Without the information from the server nothing is fetched.
    host.lookups.SetGlobal(corbant::kGlobalInfoFromServer, nullptr);
    // The list above fetched this file from P, so the 0 expected here comes from the missing
    // global alone.
    CVFileDownloader downloader;
    EXPECT_EQ(Download(downloader, L"small.bin|P"), 0);
}

TEST(HttpTransferCodes, TextsOfTheCodes)
{
    // The index is the code: 1 is a retrieved file and 3 a file not found. The last text also
    // stands for codes outside the table, as the check with -1 shows.
    const char* const texts[] = {"General Error", "No error - File retrieved", "Connection error", "File not found",
                                 "Not enough memory", "Timeout", "File save error", "No error - File sent",
                                 "File send error", "Wrong error code"};
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(CVHTTPTransferManager::GetErrorString(code), Wide(texts[code]));
    EXPECT_EQ(CVHTTPTransferManager::GetErrorString(-1), L"Wrong error code");
}

// The transfers' limit where no timeout is meant: generous, as every wait on a loaded machine.
constexpr DWORD kPatientSeconds = 60;

// A server that answers wrongly: short, long, ignoring the range, stalling.
class CannedServer {
public:
    // Writes the script, starts it in the background and returns once its port is known. The
    // system picks the port, since the script binds to port 0, so test runs side by side do not
    // collide.
    explicit CannedServer(const fs::path& folder)
    {
        fs::create_directories(folder);
        // Byte n of both bodies is n modulo 256; body has 3072 bytes and big 1572864. A request
        // whose range does not start at 0 counts as a later slice on the /sliced paths. The port
        // is written to a temporary name and then renamed, so a reader cannot see a half-written
        // number.
        std::ofstream(folder / "canned.py") << R"(import socket, sys, threading, time
body = bytes(range(256)) * 12
big = bytes(range(256)) * 6144
answers = {
    '/short': b'HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n' + body[:500],
    '/nolength': b'HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n' + body[:3000],
    '/ignored': b'HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n' + body[:3000],
    '/wrongrange': b'HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-99/3000\r\nContent-Length: 100\r\n\r\n' + body[:100],
    '/oversized': b'HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 100-399/3000\r\nContent-Length: 300\r\n\r\n' + body[100:400],
    '/badrange': b'HTTP/1.1 206 Partial Content\r\nContent-Range: bytes x-y/z\r\nContent-Length: 100\r\n\r\n' + body[:100],
    '/error': b'HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n',
    '/missing': b'HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n\r\nnone\n',
}
def serve(c):
    data = b''
    while b'\r\n\r\n' not in data:
        part = c.recv(4096)
        if not part:
            return
        data += part
    path = data.split(b' ')[1].decode()
    ranged = b'range: bytes=0-' not in data.lower()
    if path.startswith('/sliced') and ranged:
        # A later slice: cut short, or the whole file again as if the range were not there.
        if path == '/slicedshort' or path == '/slicedgood':
            c.sendall(b'HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 1048576-1572863/1572864\r\n'
                      b'Content-Length: 524288\r\n\r\n' + big[1048576:1049576 if path == '/slicedshort' else 1572864])
        else:
            c.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: 1572864\r\n\r\n' + big)
    elif path.startswith('/sliced'):
        c.sendall(b'HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-1572863/1572864\r\n'
                  b'Content-Length: 1572864\r\n\r\n' + big)
    elif path == '/stall':
        c.sendall(b'HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n' + body[:10])
        time.sleep(30)
    else:
        c.sendall(answers.get(path, answers['/missing']))
    c.close()
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', 0))
s.listen(16)
open(sys.argv[1] + '.tmp', 'w').write(str(s.getsockname()[1]))
import os
os.rename(sys.argv[1] + '.tmp', sys.argv[1])
while True:
    c, _ = s.accept()
    threading.Thread(target=serve, args=(c,), daemon=True).start()
)";
        std::string pid;
        // The script's own output is discarded, so the text collected is just the process number
        // echoed by the shell.
        testkit::RunTool("/usr/bin/python3 " + testkit::Quote(folder / "canned.py") + " " +
                             testkit::Quote(folder / "port") + " > /dev/null 2>&1 & echo $!",
                         &pid);
        m_pid = std::atoi(pid.c_str());
        // The script listens before it writes this file, so a connection made right after the wait
        // is accepted.
        testkit::WaitUntil([&] { return fs::exists(folder / "port"); });
        // If the file cannot be opened the port stays 0, which the test checks before it goes on.
        std::ifstream(folder / "port") >> m_port;
    }
    ~CannedServer()
    {
        // The guard matters: kill with 0 signals the caller's whole process group, and with -1
        // every process it may signal.
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
    }
    // A copy would stop the same process a second time when destroyed.
    CannedServer(const CannedServer&) = delete;
    CannedServer& operator=(const CannedServer&) = delete;
    int Port() const { return m_port; }

private:
    int m_pid = 0;
    int m_port = 0;
};

TEST(HttpTransferBadAnswers, ClearCodesAndNoFile)
{
    transfertest::TransferTestHost host("HttpTransferBadAnswers");
    CannedServer server(host.folder / "canned");
    ASSERT_GT(server.Port(), 0);
    std::string body;
    // Builds the same 3072 bytes as the script's body, so the expected contents can be cut from it
    // by offset.
    for (int i = 0; i < 12; ++i)
        for (int b = 0; b < 256; ++b)
            body += static_cast<char>(b);
    struct Case {
        const wchar_t* path;
        ULONGLONG from;
        ULONGLONG to;
        int code;
        std::string bytes;
    };
    // "/ignored" appears twice: a whole-file answer to 100-199 starts at the wrong byte and fails,
    // while for 0-99 its first 100 bytes are the ones wanted. "/short" promises 1000 bytes and
    // sends 500; "/nolength" promises nothing, so the closed connection marks its end.
    // "/oversized" starts at the right byte but runs to 399 instead of 199.
    const Case cases[] = {
        {L"/short", 0, 0, kTransferGeneralError, {}},
        {L"/nolength", 0, 0, kTransferFileRetrieved, body.substr(0, 3000)},
        {L"/ignored", 100, 199, kTransferGeneralError, {}},
        {L"/ignored", 0, 99, kTransferFileRetrieved, body.substr(0, 100)},
        {L"/wrongrange", 100, 199, kTransferGeneralError, {}},
        {L"/oversized", 100, 199, kTransferGeneralError, {}},
        {L"/badrange", 100, 199, kTransferGeneralError, {}},
        {L"/error", 0, 0, kTransferGeneralError, {}},
        {L"/missing", 0, 0, kTransferFileNotFound, {}},
        {L"/stall", 0, 0, kTransferTimeout, {}},
    };
    const fs::path store = host.folder / "store.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(transfertest::ReadBytes(store).size());
        SCOPED_TRACE(std::wstring(c.path));
        // Only the stalling server is to time out: an answer that merely comes late on a loaded
        // machine must still be judged by what it holds.
        const DWORD seconds = c.code == kTransferTimeout ? 1 : kPatientSeconds;
        CVHTTPTransferManager manager(L"127.0.0.1", server.Port(), 0, CString(), CString(), seconds);
        // Each answer goes through both routes, first GetFile on a manager built from a URL, then
        // GetFile2 on the one built from host and port. Both must give the same code and the same
        // file.
        for (const bool sliced : {false, true}) {
            const int code = sliced ? manager.GetFile2(c.path, Wide(store.string()), c.from, c.to)
                                    : CVHTTPTransferManager(Wide("http://127.0.0.1:" + std::to_string(server.Port())),
                                                            CString(), CString(), seconds)
                                          .GetFile(c.path, Wide(store.string()), c.from, c.to);
            EXPECT_EQ(code, c.code) << sliced;
            EXPECT_EQ(fs::exists(store), c.code == kTransferFileRetrieved);
            if (c.code == kTransferFileRetrieved) {
                EXPECT_EQ(transfertest::ReadBytes(store), c.bytes);
            }
            // Clears a successful result, so the check on the second route cannot be met by the
            // file of the first.
            fs::remove(store);
        }
    }
    // A later slice that comes short, or whole again, makes no file: slices of 1 MiB.
    host.SetSliceSize(1);
    // The first slice, bytes 0 to 1048575, arrives correctly for both paths. The second request,
    // from 1048576, then gets 1000 of the 524288 bytes promised or a 200 with the whole file, so a
    // good beginning must not be left behind as a result.
    for (const wchar_t* path : {L"/slicedshort", L"/slicedignored"}) {
        CVHTTPTransferManager manager(L"127.0.0.1", server.Port(), 0, CString(), CString(), kPatientSeconds);
        EXPECT_EQ(manager.GetFile2(path, Wide(store.string()), 0, 0), kTransferGeneralError) << std::wstring(path);
        EXPECT_FALSE(fs::exists(store));
    }
    CVHTTPTransferManager sliced(L"127.0.0.1", server.Port(), 0, CString(), CString(), kPatientSeconds);
    // The control for the two failures above: 1048576 + 524288 = 1572864 bytes, joined from two
    // slices.
    ASSERT_EQ(sliced.GetFile2(L"/slicedgood", Wide(store.string()), 0, 0), kTransferFileRetrieved);
    std::string big;
    for (int i = 0; i < 6144; ++i)
        big += body.substr(0, 256);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, about 1.5 MB each,
    // on a mismatch.
    EXPECT_TRUE(transfertest::ReadBytes(store) == big);
    // Addresses that are no http or https URL connect to nothing.
    for (const wchar_t* address : {L"ftp://127.0.0.1/", L"http://", L"http://a b/", L"http://host:0/", L"http://host:99999/",
                                   L"http://user@host/", L"127.0.0.1", L""}) {
        // The list covers a foreign scheme, an empty host, a space, ports outside 1 to 65535, a
        // user inside the URL, no scheme at all and empty text. The constructor takes them without
        // failing; the state shows in IsConnected and in the code of the transfer.
        CVHTTPTransferManager manager(address, CString(), CString(), 2);
        EXPECT_FALSE(manager.IsConnected()) << std::wstring(address);
        EXPECT_EQ(manager.GetFile(L"/x", Wide(store.string()), 0, 0), kTransferConnectionError);
    }
}

} // namespace
