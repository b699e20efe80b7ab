// Instances fetched by WADO from a small web server started by the test (plain and TLS with a
// test authority), checked with dcmdump, dcmdjpeg, dciodvfy and pydicom; the client's chunks
// and its refusal of bodies that do not match their announced length.
#include "view2d/tests/TestHost.h"

#include "Ambrel/DcmApp.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/ObjectIds.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "view2d/LHttpClient.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace wadofetchtest {

namespace fs = std::filesystem;

constexpr const char* kServer = R"PY(
import http.server, os, ssl, sys, urllib.parse
root = sys.argv[1]
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *args):
        pass
    def setup(self):
        super().setup()
        # One line per connection, and whether its TLS session was one resumed.
        with open(os.path.join(root, "connections.log"), "a") as log:
            log.write("%d %s\n" % (self.client_address[1], "resumed" if getattr(self.connection, "session_reused", False) else "new"))
    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        with open(os.path.join(root, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        if url.path.startswith("/go/") or url.path == "/moved/folder":
            return self.redirect(url)
        if url.path == "/auth/wado":
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="archive"')
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        uid = query.get("objectUID", [""])[0]
        name = os.path.join(root, "store", uid)
        if url.path not in ("/wado", "/moved/wado") or query.get("requestType") != ["WADO"] or "/" in uid or not os.path.isfile(name):
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = open(name, "rb").read()
        mode = open(name + ".mode").read() if os.path.exists(name + ".mode") else ""
        self.send_response(200)
        announced = {"short": len(body) - 10, "long": len(body) + 100, "huge": 2 ** 31}.get(mode, len(body))
        if mode == "none":
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(announced))
        self.end_headers()
        self.wfile.write(body)
        if mode in ("long", "huge"):
            self.close_connection = True
    def redirect(self, url):
        kind = url.path.rsplit("/", 1)[1]
        here = "%s://127.0.0.1:%d" % ("https" if len(sys.argv) > 2 else "http", self.server.server_address[1])
        query = "?" + url.query if url.query else ""
        location = {"path": "/wado" + query, "full": here + "/wado" + query, "relative": "../moved/wado" + query,
                    "folder": "wado" + query, "host": here.replace("127.0.0.1", "localhost") + "/wado" + query,
                    "scheme": here.replace("http", "https", 1) + "/wado" + query, "loop": "/go/loop" + query,
                    "missing": "/wado?objectUID=9.9", "login": "http://user:secret@127.0.0.1/wado"}.get(kind)
        self.send_response({"full": 301, "folder": 303, "relative": 307}.get(kind, 302))
        if location is not None:
            self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) > 2:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
print(server.server_address[1], flush=True)
server.serve_forever()
)PY";

constexpr const char* kFixtures = R"PY(
import sys, numpy, pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian
out = sys.argv[1]
meta = FileMetaDataset()
meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
meta.MediaStorageSOPInstanceUID = "1.2.3.4.1"
meta.TransferSyntaxUID = ExplicitVRLittleEndian
ds = Dataset()
ds.file_meta = meta
ds.SOPClassUID = meta.MediaStorageSOPClassUID
ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
ds.StudyInstanceUID = "1.2.3"
ds.SeriesInstanceUID = "1.2.3.4"
ds.Modality = "CT"
ds.PatientName = "Wado^Probe"
ds.PatientID = "W1"
ds.Rows = 64
ds.Columns = 64
ds.SamplesPerPixel = 1
ds.PhotometricInterpretation = "MONOCHROME2"
ds.BitsAllocated = 16
ds.BitsStored = 12
ds.HighBit = 11
ds.PixelRepresentation = 0
ds.PixelData = (numpy.arange(64 * 64, dtype=numpy.uint16) % 4096).tobytes()
ds.is_little_endian = True
ds.is_implicit_VR = False
ds.save_as(out + "/1.2.3.4.1", write_like_original=False)
# The instance to compress carries a UID of its own, as the archive keys instances by it.
ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID = "1.2.3.4.2"
ds.save_as(out + "/raw-1.2.3.4.2", write_like_original=False)
open(out + "/1.2.3.4.32768", "wb").write(bytes(i % 251 for i in range(32768)))
open(out + "/1.2.3.4.40000", "wb").write(bytes(i % 253 for i in range(40000)))
)PY";

std::string RunOutput(const std::string& command)
{
    std::string out;
    testkit::RunTool(command, &out);
    return out;
}

// One server process for the suite's life.
class Server {
public:
    Server(const fs::path& root, const std::string& tls)
    {
        const fs::path port = root / ("port" + std::to_string(++count));
        const std::string command = "/usr/bin/python3 " + testkit::Quote(root / "server.py") + " " +
                                    testkit::Quote(root) + " " + tls + " > " + testkit::Quote(port) +
                                    " 2>/dev/null & echo $!";
        pid = std::atoi(RunOutput(command).c_str());
        testkit::WaitUntil([&] { return !testkit::ReadFileBytes(port).empty(); });
        number = std::atoi(testkit::ReadFileBytes(port).c_str());
    }
    ~Server()
    {
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    int pid = 0;
    int number = 0;
    static inline int count = 0;
};

class WadoFetch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char name[] = "/tmp/wadofetchXXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        fs::create_directories(root / "store");
        std::ofstream(root / "server.py") << kServer;
        std::ofstream(root / "fixtures.py") << kFixtures;
        ASSERT_EQ(testkit::RunPython(testkit::Quote(root / "fixtures.py") + " " + testkit::Quote(root / "store")), 0);
        const fs::path store = root / "store";
        ASSERT_EQ(testkit::RunTool("dcmcjpeg +e1 " + testkit::Quote(store / "raw-1.2.3.4.2") + " " +
                                   testkit::Quote(store / "1.2.3.4.2")),
                  0);
        // 1.2.3.4.91 to .94: the instance announced short, long, as 2 GB and without a length.
        int n = 0;
        for (const char* mode : {"short", "long", "huge", "none"}) {
            const std::string uid = "1.2.3.4.9" + std::to_string(++n);
            fs::copy_file(store / "1.2.3.4.1", store / uid);
            std::ofstream(store / (uid + ".mode")) << mode;
        }
        MakeTestAuthority();
        plain = std::make_unique<Server>(root, "");
        secure = std::make_unique<Server>(root, testkit::Quote(root / "server.pem") + " " +
                                                    testkit::Quote(root / "server.key"));
    }
    static void MakeTestAuthority()
    {
        const std::string at = "cd " + testkit::Quote(root) + " && ";
        std::ofstream(root / "san.cnf") << "subjectAltName=IP:127.0.0.1\n";
        ASSERT_EQ(testkit::RunTool(at + "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
                                        "-subj /CN=WadoTestCA 2>/dev/null"),
                  0);
        ASSERT_EQ(
            testkit::RunTool(at + "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr "
                                  "-subj /CN=127.0.0.1 2>/dev/null && openssl x509 -req -in server.csr -CA ca.pem "
                                  "-CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile san.cnf 2>/dev/null"),
            0);
    }
    static void TearDownTestSuite()
    {
        plain.reset();
        secure.reset();
        std::error_code error;
        fs::remove_all(root, error);
    }
    void SetUp() override
    {
        ASSERT_TRUE(session.Started());
        host.objects[corbant::kGlobalDcmApp] = GetGlobalObjectAPI(corbant::kGlobalDcmApp);
        out = root / ("out" + std::to_string(++outs));
        fs::create_directories(out);
        std::error_code error;
        fs::remove(root / "connections.log", error);
    }
    static CString Wide(const fs::path& path) { return CString(path.wstring().c_str()); }
    CString Url(bool tls = false) const
    {
        CString url;
        url.Format(L"%s://127.0.0.1:%d/ignored/path", tls ? L"https" : L"http", tls ? secure->number : plain->number);
        return url;
    }
    int Fetch(const wchar_t* uid, int decompress, bool tls = false, const CString& ca = CString())
    {
        return CV2DView::GetDICOMFromServer(Url(tls), L"/wado", uid, Wide(out), Wide(out / "download.tmp"), decompress,
                                            ca);
    }
    std::string Dump(const fs::path& file) { return RunOutput("dcmdump -q " + testkit::Quote(file) + " 2>&1"); }
    // Only the output and download names the call was given.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static inline fs::path root;
    static inline std::unique_ptr<Server> plain;
    static inline std::unique_ptr<Server> secure;
    static inline int outs = 0;
    DcmTestSession session{L"WADO_TEST"};
    plimsortest::Host host;
    fs::path out;
};

TEST_F(WadoFetch, FetchedFileIsTheStoredOne)
{
    ASSERT_EQ(Fetch(L"1.2.3.4.1", 0), 2);
    EXPECT_EQ(testkit::ReadFileBytes(out / "1.2.3.4.1.dcm"), testkit::ReadFileBytes(root / "store" / "1.2.3.4.1"));
    EXPECT_EQ(Dump(out / "1.2.3.4.1.dcm"), Dump(root / "store" / "1.2.3.4.1"));
    // The URL's own path plays no part in the request.
    const std::string log = testkit::ReadFileBytes(root / "requests.log");
    EXPECT_NE(log.find("/wado?requestType=WADO&contentType=application/dicom&objectUID=1.2.3.4.1\n"),
              std::string::npos);
    EXPECT_EQ(log.find("ignored"), std::string::npos);
    // The copy overwrites an earlier output.
    std::ofstream(out / "1.2.3.4.32768.dcm") << "old";
    ASSERT_EQ(Fetch(L"1.2.3.4.32768", 0), 2);
    EXPECT_EQ(fs::file_size(out / "1.2.3.4.32768.dcm"), 32768U);
    // Each fetch makes a connection of its own.
    const std::string connections = testkit::ReadFileBytes(root / "connections.log");
    EXPECT_EQ(std::count(connections.begin(), connections.end(), '\n'), 2) << connections;
}

TEST_F(WadoFetch, DecompressedFetchMatchesTheToolkitsDecoder)
{
    ASSERT_EQ(Fetch(L"1.2.3.4.2", 1), 2);
    const fs::path fetched = out / "1.2.3.4.2.dcm";
    EXPECT_EQ(
        RunOutput(
            "/usr/bin/python3 -c 'import pydicom,sys; print(pydicom.dcmread(sys.argv[1]).file_meta.TransferSyntaxUID)' " +
            testkit::Quote(fetched)),
        "1.2.840.10008.1.2.1\n");
    ASSERT_EQ(testkit::RunTool("dcmdjpeg " + testkit::Quote(root / "store" / "1.2.3.4.2") + " " +
                               testkit::Quote(out / "reference.dcm")),
              0);
    const std::string compare = "import pydicom,sys; a=pydicom.dcmread(sys.argv[1]).pixel_array; "
                                "b=pydicom.dcmread(sys.argv[2]).pixel_array; print((a==b).all() and a.shape==(64,64))";
    EXPECT_EQ(RunOutput("/usr/bin/python3 -c '" + compare + "' " + testkit::Quote(fetched) + " " +
                        testkit::Quote(out / "reference.dcm")),
              "True\n");
    // dciodvfy finds no fault the toolkit's own decoding does not have.
    const auto errors = [](const fs::path& file) {
        return RunOutput("dciodvfy " + testkit::Quote(file) + " 2>&1 | grep '^Error'");
    };
    EXPECT_EQ(errors(fetched), errors(out / "reference.dcm"));
}

TEST_F(WadoFetch, RefusedRequestsLeaveNothingBehind)
{
    // Unknown, unsafe or overlong UIDs, bodies that do not match their length, a body that is
    // no DICOM to decompress.
    struct Case {
        const wchar_t* uid;
        int decompress;
    };
    const std::wstring overlong(65, L'1');
    for (const Case& c : {Case{L"1.2.3.4.404", 0}, Case{L"1.2&x=..", 0}, Case{L"../1.2", 0}, Case{overlong.c_str(), 0},
                          Case{L"1.2.3.4.92", 0}, Case{L"1.2.3.4.93", 0}, Case{L"1.2.3.4.32768", 1}, Case{L"", 0}}) {
        EXPECT_EQ(Fetch(c.uid, c.decompress), -1) << plimsortest::Narrow(c.uid);
        // A body that came whole stays as the download file; a refused one leaves nothing.
        EXPECT_EQ(Files(), c.decompress != 0 ? std::vector<std::string>{"download.tmp"} : std::vector<std::string>{})
            << plimsortest::Narrow(c.uid);
        fs::remove(out / "download.tmp");
    }
    EXPECT_EQ(CV2DView::GetDICOMFromServer(L"ftp://127.0.0.1/", L"/wado", L"1.2", Wide(out), Wide(out / "d.tmp"), 0),
              -1);
}

TEST_F(WadoFetch, BodiesWithoutOrWithShortLengthsComeAsSent)
{
    ASSERT_EQ(Fetch(L"1.2.3.4.94", 0), 2);
    EXPECT_EQ(testkit::ReadFileBytes(out / "1.2.3.4.94.dcm"), testkit::ReadFileBytes(root / "store" / "1.2.3.4.1"));
    // A length announced short is what the answer is: the rest is not read.
    ASSERT_EQ(Fetch(L"1.2.3.4.91", 0), 2);
    EXPECT_EQ(fs::file_size(out / "1.2.3.4.91.dcm"), fs::file_size(root / "store" / "1.2.3.4.1") - 10);
}

TEST_F(WadoFetch, UnknownInstanceGivesTheInvalidUrlText)
{
    struct Chunks {
        static int Receive(const BYTE*, DWORD, int, int, void*, DWORD) { return 1; }
    };
    CLHttpClient client(32768, 1);
    ASSERT_EQ(client.Connect(L"127.0.0.1", static_cast<unsigned short>(plain->number), CString(), CString()), 1);
    const CString object = L"/wado?requestType=WADO&contentType=application/dicom&objectUID=9.9";
    EXPECT_EQ(client.Get(object, nullptr, &Chunks::Receive, 0), 0);
    EXPECT_EQ(client.GetLastError(), L"Error: Invalid URL - 127.0.0.1/" + object);
    EXPECT_EQ(client.Get(object, nullptr, nullptr, 0), 0);
    EXPECT_EQ(CLHttpClient(32768, 0).Get(object, nullptr, &Chunks::Receive, 0), 0);
    EXPECT_EQ(client.GetVersionInfo(), CString(L"Workfile: clhttpclient, Revision: 4, Date: 07-11-27 3:55p"));
}

TEST_F(WadoFetch, RedirectsToTheSameServerAreFollowedAndChallengesFail)
{
    struct Counter {
        static int Receive(const BYTE*, DWORD length, int, int, void* context, DWORD)
        {
            *static_cast<size_t*>(context) += length;
            return 1;
        }
    };
    struct Case {
        const char* path;
        const wchar_t* error; // empty: the body arrives
        int requests;
    };
    const CString query = L"?requestType=WADO&objectUID=1.2.3.4.40000";
    for (const Case& c :
         {Case{"/go/path", L"", 2}, Case{"/go/full", L"", 2}, Case{"/moved/folder", L"", 2},
          Case{"/go/relative", L"", 2}, Case{"/go/none", L"Error: Site redirects with no new location", 1},
          Case{"/go/host", L"Error: Site redirects to another server", 1},
          Case{"/go/scheme", L"Error: Site redirects to another server", 1},
          Case{"/go/login", L"Error: Site redirects to an address that cannot be used", 1},
          Case{"/go/missing", L"Error: Got status code 404", 2},
          Case{"/go/loop", L"Error: Got status code 302", CLHttpClient::kMaxRedirects + 1},
          Case{"/auth/wado", L"Access denied: Invalid password", 1}}) {
        fs::remove(root / "requests.log");
        CLHttpClient client(32768, 1);
        ASSERT_EQ(client.Connect(L"127.0.0.1", static_cast<unsigned short>(plain->number), CString(), CString()), 1);
        size_t bytes = 0;
        const int result = client.Get(CString(c.path) + query, &bytes, &Counter::Receive, 0);
        EXPECT_EQ(result, *c.error == 0 ? 1 : 0) << c.path;
        EXPECT_EQ(bytes, *c.error == 0 ? 40000U : 0U) << c.path;
        EXPECT_EQ(client.GetLastError(), CString(c.error)) << c.path;
        const std::string log = testkit::ReadFileBytes(root / "requests.log");
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.requests) << c.path << "\n" << log;
        // No login of a refused address reaches the text.
        EXPECT_EQ(client.GetLastError().Find(L"secret"), -1);
    }
    // Through the view's fetch: a moved service gives the stored file, a challenge nothing.
    ASSERT_EQ(CV2DView::GetDICOMFromServer(Url(), L"/go/path", L"1.2.3.4.1", Wide(out), Wide(out / "download.tmp"), 0),
              2);
    EXPECT_EQ(testkit::ReadFileBytes(out / "1.2.3.4.1.dcm"), testkit::ReadFileBytes(root / "store" / "1.2.3.4.1"));
    fs::remove(out / "1.2.3.4.1.dcm");
    fs::remove(out / "download.tmp");
    EXPECT_EQ(
        CV2DView::GetDICOMFromServer(Url(), L"/auth/wado", L"1.2.3.4.1", Wide(out), Wide(out / "download.tmp"), 0), -1);
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

TEST_F(WadoFetch, BodyComesInReadBufferChunks)
{
    struct Chunk {
        DWORD length;
        int first, last;
        DWORD announced;
    };
    struct Recorder {
        static int Receive(const BYTE*, DWORD length, int first, int last, void* context, DWORD announced)
        {
            static_cast<std::vector<Chunk>*>(context)->push_back({length, first, last, announced});
            return 1;
        }
    };
    struct Case {
        const wchar_t* uid;
        std::vector<Chunk> chunks;
    };
    for (const Case& c : {Case{L"1.2.3.4.32768", {{32768, 1, 1, 32768}}},
                          Case{L"1.2.3.4.40000", {{32768, 1, 0, 40000}, {7232, 0, 1, 40000}}}}) {
        CLHttpClient client(32768, 1);
        ASSERT_EQ(client.Connect(L"127.0.0.1", static_cast<unsigned short>(plain->number), CString(), CString()), 1);
        std::vector<Chunk> got;
        const CString object = CString(L"/wado?requestType=WADO&objectUID=") + c.uid;
        ASSERT_EQ(client.Get(object, &got, &Recorder::Receive, 0), 1);
        ASSERT_EQ(got.size(), c.chunks.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].length, c.chunks[i].length);
            EXPECT_EQ(got[i].first, c.chunks[i].first);
            EXPECT_EQ(got[i].last, c.chunks[i].last);
            EXPECT_EQ(got[i].announced, c.chunks[i].announced);
        }
    }
}

TEST_F(WadoFetch, HttpsVerifiesThePeer)
{
    ASSERT_EQ(Fetch(L"1.2.3.4.1", 0, true, Wide(root / "ca.pem")), 2);
    EXPECT_EQ(testkit::ReadFileBytes(out / "1.2.3.4.1.dcm"), testkit::ReadFileBytes(root / "store" / "1.2.3.4.1"));
    fs::remove(out / "1.2.3.4.1.dcm");
    fs::remove(out / "download.tmp");
    // The next fetch connects afresh and resumes the first one's TLS session.
    ASSERT_EQ(Fetch(L"1.2.3.4.32768", 0, true, Wide(root / "ca.pem")), 2);
    EXPECT_EQ(testkit::ReadFileBytes(out / "1.2.3.4.32768.dcm"),
              testkit::ReadFileBytes(root / "store" / "1.2.3.4.32768"));
    fs::remove(out / "1.2.3.4.32768.dcm");
    fs::remove(out / "download.tmp");
    const std::string connections = testkit::ReadFileBytes(root / "connections.log");
    ASSERT_EQ(std::count(connections.begin(), connections.end(), '\n'), 2) << connections;
    EXPECT_NE(connections.find(" new\n"), std::string::npos) << connections;
    EXPECT_NE(connections.find(" resumed\n"), std::string::npos) << connections;
    // The system's authorities do not know the test's.
    EXPECT_EQ(Fetch(L"1.2.3.4.1", 0, true), -1);
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// A real archive: Orthanc with its WADO service on loopback, filled by storescu.
class OrthancWado : public WadoFetch {
protected:
    static constexpr const char* kProgram = "/usr/sbin/Orthanc";
    static constexpr const char* kPlugin = "/usr/share/orthanc/plugins/libOrthancDicomWeb.so";

    static int FreePort()
    {
        return std::atoi(RunOutput("/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind((\"127.0.0.1\", 0)); "
                                   "print(s.getsockname()[1])'")
                             .c_str());
    }
    void StartOrthanc()
    {
        const fs::path home = out / "orthanc";
        fs::create_directories(home / "db");
        http = FreePort();
        dicom = FreePort();
        std::ofstream(home / "orthanc.json")
            << "{\"Name\": \"WadoTest\", \"StorageDirectory\": \"" << (home / "db").string()
            << "\", \"IndexDirectory\": \"" << (home / "db").string() << "\", \"HttpPort\": " << http
            << ", \"DicomPort\": " << dicom
            << ", \"RemoteAccessAllowed\": false, \"AuthenticationEnabled\": false, \"DicomAet\": \"WADOTEST\", "
               "\"Plugins\": [\""
            << kPlugin << "\"], \"DicomWeb\": {\"Enable\": true, \"EnableWado\": true, \"WadoRoot\": \"/wado\"}}\n";
        pid = std::atoi(RunOutput(std::string(kProgram) + " " + testkit::Quote(home / "orthanc.json") + " > " +
                                  testkit::Quote(home / "log") + " 2>&1 & echo $!")
                            .c_str());
        ASSERT_TRUE(testkit::WaitUntil([&] {
            return testkit::RunTool("curl -sf -o /dev/null http://127.0.0.1:" + std::to_string(http) + "/system") == 0;
        }));
    }
    void TearDown() override
    {
        if (pid > 0)
            ::kill(pid, SIGTERM);
        std::error_code error;
        fs::remove_all(out / "orthanc", error);
    }
    // The data set as dcmdump prints it, without the meta header the archive writes anew.
    std::string DataSetDump(const fs::path& file)
    {
        return RunOutput("dcmdump -q " + testkit::Quote(file) + " | grep -v '^(0002,'");
    }
    int pid = 0;
    int http = 0;
    int dicom = 0;
};

TEST_F(OrthancWado, FetchedFromTheArchiveAsStored)
{
    if (!fs::exists(kProgram) || !fs::exists(kPlugin))
        GTEST_SKIP() << "Orthanc with its WADO plug-in is not installed";
    StartOrthanc();
    const fs::path store = root / "store";
    // The archive's DICOM port may open after its web server.
    const std::string send = "storescu -aec WADOTEST 127.0.0.1 " + std::to_string(dicom) + " ";
    ASSERT_TRUE(testkit::WaitUntil([&] { return testkit::RunTool(send + testkit::Quote(store / "1.2.3.4.1")) == 0; }));
    ASSERT_EQ(testkit::RunTool(send + "-xs " + testkit::Quote(store / "1.2.3.4.2")), 0);
    CString url;
    url.Format(L"http://127.0.0.1:%d/", http);
    ASSERT_EQ(CV2DView::GetDICOMFromServer(url, L"/wado", L"1.2.3.4.1", Wide(out), Wide(out / "d1.tmp"), 0), 2);
    EXPECT_EQ(DataSetDump(out / "1.2.3.4.1.dcm"), DataSetDump(store / "1.2.3.4.1"));
    ASSERT_EQ(CV2DView::GetDICOMFromServer(url, L"/wado", L"1.2.3.4.2", Wide(out), Wide(out / "d2.tmp"), 1), 2);
    EXPECT_NE(RunOutput("dcmdump -q " + testkit::Quote(out / "1.2.3.4.2.dcm")).find("LittleEndianExplicit"),
              std::string::npos);
    EXPECT_EQ(CV2DView::GetDICOMFromServer(url, L"/wado", L"1.2.3.4.77", Wide(out), Wide(out / "d3.tmp"), 0), -1);
    EXPECT_FALSE(fs::exists(out / "d3.tmp"));
}

} // namespace wadofetchtest
