// The form client against a stand-in web server started by the test: the bodies it posts
// (checked by Python's email parser and against curl -F), the replies it reads, the files
// and lists it downloads, TLS, and the echo probe.
#include "UlvantTestServer.h"

#include "httpform/HtmlForm.h"
#include "httpform/HtmlFormParam.h"
#include "httpform/IcmpPing.h"
#include "httpform/Ulvant.h"

#include "base/CodePage.h"
#include "inet/HttpRequest.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ulvanttest::FormServer;
using ulvanttest::Wide;

// Records every callback as "Op phase index ok" and answers what `answer` says.
class RecordingAgent : public CUlvant {
public:
    std::vector<std::string> calls;
    std::function<bool(const std::string&)> answer = [](const std::string&) { return true; };

protected:
    BOOL Note(const char* op, WAPHASE phase, unsigned index, BOOL ok)
    {
        calls.push_back(std::string(op) + " " + std::to_string(phase) + " " + std::to_string(index) + " " +
                        std::to_string(ok));
        return answer(calls.back()) ? TRUE : FALSE;
    }
    BOOL OnDcmStore(WAPHASE phase, unsigned index, BOOL ok, void*) override { return Note("DcmStore", phase, index, ok); }
    BOOL OnDocScan(WAPHASE phase, unsigned index, BOOL ok, void*) override { return Note("DocScan", phase, index, ok); }
    BOOL OnFileUp(WAPHASE phase, unsigned index, BOOL ok, void*) override { return Note("FileUp", phase, index, ok); }
    BOOL OnPixQuery(WAPHASE phase, CString pid, CString issuer, CString text, void*) override
    {
        calls.push_back("PixQuery " + std::to_string(phase) + " " + base::ToNarrow(pid.GetString(), CP_UTF8) + " " +
                        base::ToNarrow(issuer.GetString(), CP_UTF8) + " " + base::ToNarrow(text.GetString(), CP_UTF8));
        return TRUE;
    }
};

// A file of n pseudo-random bytes (with CR LF and zero bytes among them).
fs::path MakeFile(const fs::path& file, size_t n, unsigned seed)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    if (n > 10)
        bytes.replace(3, 4, "\r\n--");
    ulvanttest::WriteBytes(file, bytes);
    return file;
}

std::string FilePart(const std::string& name, const fs::path& file, const std::string& type)
{
    return "{\"name\": \"" + name + "\", \"file\": \"" + file.string() + "\", \"type\": \"" + type + "\"}";
}

std::string TextPart(const std::string& name, const std::string& valueJson)
{
    return "{\"name\": \"" + name + "\", \"value\": \"" + valueJson + "\"}";
}

const char kStoreReply[] = "<?xml version='1.0'?><DcmStore><response id='7' status='success'/>"
                           "<response id='8' status='Success'/></DcmStore>";

TEST(UlvantForm, DcmStoreSendsEveryPartAsCurlWould)
{
    FormServer server("store");
    const fs::path dir = server.dir;
    const fs::path a = MakeFile(dir / "a.dcm", 70000, 1), b = MakeFile(dir / "b.dcm", 0, 2),
                   c = MakeFile(dir / "c.dcm", 1234, 3);
    DcmStoreInfo info;
    info.m_strPatientID = L"PID&1";
    info.m_strPatientName = L"M\u00fcller^J\u00fcrgen";
    info.m_strStudyInstanceUID = L"1.2.3";
    info.m_strModality = L"CT";
    info.m_nFileType = 1;
    for (const fs::path& f : {a, b, c})
        info.m_listFiles.AddTail(Wide(f.string()));
    server.Reply(200, "text/xml", kStoreReply);
    RecordingAgent agent;
    EXPECT_EQ(agent.DcmStore(L"127.0.0.1", server.port, FALSE, L"/DcmStore", info, nullptr), WA_OK);
    EXPECT_EQ(agent.calls, (std::vector<std::string>{"DcmStore 0 0 1", "DcmStore 1 1 1", "DcmStore 1 2 1",
                                                     "DcmStore 1 3 1", "DcmStore 2 7 1", "DcmStore 2 8 0",
                                                     "DcmStore 3 0 1"}));
    ASSERT_EQ(server.Requests(), 1);
    EXPECT_NE(server.Head(1).find("POST /DcmStore HTTP/1.1"), std::string::npos);
    EXPECT_EQ(server.CheckForm(1,
                               "[" + TextPart("patient_id", "PID&1") + "," + TextPart("patient_name", "M\\u00fcller^J\\u00fcrgen") +
                                   "," + TextPart("study_instance_uid", "1.2.3") + "," + TextPart("modality", "CT") + "," +
                                   FilePart("dicom00", a, "application/dicom") + "," +
                                   FilePart("dicom01", b, "application/dicom") + "," +
                                   FilePart("dicom02", c, "application/dicom") + "]",
                               true),
              "ok");
}

TEST(UlvantForm, OneTextPartHasTheDocumentedBody)
{
    CHtmlForm form;
    form.AddParam(L"a", L"b", FALSE);
    EXPECT_FALSE(form.AddParam(L"empty", L"", FALSE));
    EXPECT_TRUE(form.AddParam(L"kept", L"", TRUE));
    EXPECT_FALSE(form.AddFile(L"missing", L"/no/such/file", L"image/jpeg"));
    const std::string boundary = base::ToNarrow(form.GetBoundary().GetString(), CP_UTF8);
    EXPECT_EQ(boundary.substr(0, 41), std::string(30, '-') + "=_NextPart_");
    const std::string expected = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nb\r\n" + "--" +
                                 boundary + "\r\nContent-Disposition: form-data; name=\"kept\"\r\n\r\n\r\n" + "--" +
                                 boundary + "--\r\n";
    EXPECT_EQ(form.Submit(nullptr, nullptr, L""), static_cast<int>(expected.size()));
    FormServer server("shape");
    CHttpRequest request;
    ASSERT_TRUE(request.Open(L"127.0.0.1", server.port, false, L"POST", L"/x", L"*/*", {}));
    EXPECT_EQ(form.Submit(&request, nullptr, L""), static_cast<int>(expected.size()));
    EXPECT_EQ(server.Body(1), expected);
    EXPECT_NE(server.Head(1).find("Content-Type: multipart/form-data; boundary=" + boundary + "\n"), std::string::npos);
}

TEST(UlvantForm, ForgedNamesStayOnePartAndTheBoundaryAvoidsTheFiles)
{
    FormServer server("forged");
    CHtmlForm form;
    const std::string usual = base::ToNarrow(form.GetBoundary().GetString(), CP_UTF8);
    // A file holding the very boundary the form would pick, as a body line would.
    ulvanttest::WriteBytes(server.dir / "trap.bin", "x\r\n--" + usual + "\r\ny");
    const fs::path trap = server.dir / "trap.bin";
    // curl -F cannot name a field with "=", so the forgery comes without one.
    const CString forged = L"evil\"\r\nContent-Type: text/html\r\n\r\nforged";
    form.AddParam(forged, L"1", TRUE);
    ASSERT_TRUE(form.AddFile(L"file\"00", Wide(trap.string()), L"file/xml"));
    EXPECT_NE(base::ToNarrow(form.GetBoundary().GetString(), CP_UTF8), usual);
    CHttpRequest request;
    ASSERT_TRUE(request.Open(L"127.0.0.1", server.port, false, L"POST", L"/x", L"*/*", {}));
    ASSERT_GT(form.Submit(&request, nullptr, L""), 0);
    EXPECT_EQ(server.CheckForm(1,
                               "[" + TextPart("evil\\\"\\r\\nContent-Type: text/html\\r\\n\\r\\nforged", "1") + "," +
                                   FilePart("file\\\"00", trap, "file/xml") + "]",
                               true),
              "ok");
}

// Stops at the second of three parts.
class StoppingForm : public CHtmlForm {
public:
    std::vector<int> phases;
    BOOL OnProgress(int phase, DWORD_PTR, void*, const CString&) override
    {
        phases.push_back(phase);
        return phases.size() < 3 ? TRUE : FALSE;
    }
};

TEST(UlvantForm, ProgressThatSaysStopEndsTheSubmit)
{
    FormServer server("stop");
    StoppingForm form;
    for (const wchar_t* name : {L"one", L"two", L"three"})
        form.AddParam(name, L"v", TRUE);
    CHttpRequest request;
    ASSERT_TRUE(request.Open(L"127.0.0.1", server.port, false, L"POST", L"/x", L"*/*", {}));
    EXPECT_EQ(form.Submit(&request, nullptr, L""), -2);
    EXPECT_EQ(form.phases, (std::vector<int>{0, 1, 1}));
}

struct ReplyCase {
    const char* what;
    int status;
    const char* type;
    std::string body;
    std::string extra;
    WASTAT store, scan;
    std::vector<std::string> storeCalls;
};

TEST(UlvantAgent, RepliesGiveTheirStatus)
{
    FormServer server("replies");
    const fs::path jpeg = MakeFile(server.dir / "page.jpg", 300, 9);
    const std::vector<ReplyCase> cases = {
        {"charset", 200, "text/xml; charset=utf-8", kStoreReply, "", WA_BAD_CONTENT, WA_OK,
         {"DcmStore 0 0 1", "DcmStore 3 0 0"}},
        {"redirect", 302, "text/xml", kStoreReply, ", \"location\": \"/elsewhere\"", WA_HTTP_ERROR, WA_HTTP_ERROR,
         {"DcmStore 0 0 1", "DcmStore 3 0 0"}},
        {"not xml", 200, "text/xml", "<<this is no xml", "", WA_OK, WA_OK, {"DcmStore 0 0 1", "DcmStore 3 0 1"}},
        {"no response", 200, "text/xml", "<DcmStore/>", "", WA_OK, WA_OK, {"DcmStore 0 0 1", "DcmStore 3 0 1"}},
        {"4 GB announced", 200, "text/xml", kStoreReply, ", \"length\": 4294967296", WA_COMM_ERROR, WA_COMM_ERROR,
         {"DcmStore 0 0 1", "DcmStore 3 0 0"}},
        {"shorter than announced", 200, "text/xml", kStoreReply, ", \"length\": 5000", WA_COMM_ERROR, WA_COMM_ERROR,
         {"DcmStore 0 0 1", "DcmStore 3 0 0"}},
        {"never ends", 200, "text/xml", "", ", \"endless\": true, \"length\": null", WA_COMM_ERROR, WA_COMM_ERROR,
         {"DcmStore 0 0 1", "DcmStore 3 0 0"}},
    };
    for (const ReplyCase& c : cases) {
        std::string body = c.body;
        if (c.scan == WA_OK && c.status == 200 && body == kStoreReply)
            body.replace(body.find("DcmStore"), 8, "DocScan").replace(body.rfind("DcmStore"), 8, "DocScan");
        server.Reply(c.status, c.type, body, c.extra);
        RecordingAgent agent;
        DcmStoreInfo store;
        EXPECT_EQ(agent.DcmStore(L"127.0.0.1", server.port, FALSE, L"/DcmStore", store, nullptr), c.store) << c.what;
        EXPECT_EQ(agent.calls, c.storeCalls) << c.what;
        DocStoreInfo scan;
        scan.m_nFileType = 2;
        scan.m_listFiles.AddTail(Wide(jpeg.string()));
        RecordingAgent scanner;
        EXPECT_EQ(scanner.DocScan(L"127.0.0.1", server.port, FALSE, L"/DocScan", scan, nullptr), c.scan) << c.what;
    }
    // An empty record still names the patient: its id and name go as empty fields, nothing else.
    EXPECT_EQ(server.CheckForm(1, "[" + TextPart("patient_id", "") + "," + TextPart("patient_name", "") + "]", false), "ok");
    // The redirect was not followed: every request reached the first address.
    for (int n = 1; n <= server.Requests(); ++n)
        EXPECT_EQ(server.Head(n).find("/elsewhere"), std::string::npos);
}

TEST(UlvantAgent, RefusalsAndStopsMakeNoRequest)
{
    FormServer server("refusals");
    const fs::path dcm = MakeFile(server.dir / "a.dcm", 100, 4);
    RecordingAgent agent;
    // A file that cannot be read would be lost while the server reports the rest stored.
    DcmStoreInfo store;
    store.m_nFileType = 1;
    store.m_listFiles.AddTail(Wide(dcm.string()));
    store.m_listFiles.AddTail(L"/no/such/file.dcm");
    EXPECT_EQ(agent.DcmStore(L"127.0.0.1", server.port, FALSE, L"/DcmStore", store, nullptr), WA_ABORTED);
    EXPECT_EQ(agent.calls, (std::vector<std::string>{"DcmStore 3 0 0"}));
    agent.calls.clear();
    DocStoreInfo scan;
    scan.m_nFileType = 1;
    EXPECT_EQ(agent.DocScan(L"127.0.0.1", server.port, FALSE, L"/DocScan", scan, nullptr), WA_ABORTED);
    EXPECT_EQ(agent.calls, (std::vector<std::string>{"DocScan 3 0 0"}));
    agent.calls.clear();
    agent.answer = [](const std::string& call) { return call != "DcmStore 0 0 1"; };
    store.m_listFiles.RemoveAll();
    EXPECT_EQ(agent.DcmStore(L"127.0.0.1", server.port, FALSE, L"/DcmStore", store, nullptr), WA_ABORTED);
    EXPECT_EQ(agent.calls, (std::vector<std::string>{"DcmStore 0 0 1", "DcmStore 3 0 0"}));
    EXPECT_EQ(agent.DcmQuery(L"127.0.0.1", server.port, FALSE, L"/q", DcmQueryInfo()), WA_COMM_ERROR);
    EXPECT_EQ(agent.DelFile(L"127.0.0.1", server.port, FALSE, DelFileInfo()), WA_BAD_CONTENT);
    EXPECT_EQ(server.Requests(), 0);
}

TEST(UlvantAgent, FileUpPostsItsFilesAndCallsOnlyItsCallback)
{
    FormServer server("fileup");
    const fs::path x = MakeFile(server.dir / "x.xml", 500, 5), y = MakeFile(server.dir / "y.xml", 20, 6);
    FileUpInfo info;
    info.m_strFilePath = L"C:\\data\\s 1";
    info.m_strFileName = L"x.xml";
    info.m_nFileType = 2;
    info.m_listFiles.AddTail(Wide(x.string()));
    info.m_listFiles.AddTail(Wide(y.string()));
    server.Reply(200, "text/xml", "<FileUp><response id='1' status='success'/></FileUp>");
    RecordingAgent agent;
    EXPECT_EQ(agent.FileUp(L"127.0.0.1", server.port, FALSE, L"/FileUp", info, nullptr), WA_OK);
    EXPECT_EQ(agent.calls, (std::vector<std::string>{"FileUp 0 0 1", "FileUp 1 1 1", "FileUp 1 2 1", "FileUp 2 1 1",
                                                     "FileUp 3 0 1"}));
    EXPECT_EQ(server.CheckForm(1,
                               "[" + TextPart("file_path", "C:\\\\data\\\\s 1") + "," + TextPart("file_name", "x.xml") +
                                   "," + FilePart("xml00", x, "file/xml") + "," + FilePart("xml01", y, "file/xml") + "]",
                               true),
              "ok");
}

TEST(UlvantAgent, FileDownKeepsFilesAndListsByTheirType)
{
    FormServer server("filedown");
    CUlvant agent;
    EXPECT_EQ(agent.GetFileList(), nullptr);
    FileDownInfo info;
    info.m_strFilePath = L"a&b=c d/\u00e9\u4e2d";
    info.m_strFileName = L"x y.ovs";
    info.m_strStudyUID = L"1.2&3";
    info.m_nContentType = 3;
    server.Reply(200, "file/ovs", "OVS-BYTES");
    EXPECT_EQ(agent.FileDown(L"127.0.0.1", server.port, FALSE, info), WA_OK);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(agent.GetDownData()), static_cast<size_t>(agent.GetDownSize())),
              "OVS-BYTES");
    EXPECT_EQ(agent.GetFileList(), nullptr);
    EXPECT_EQ(server.QueryValues(1), "FileDown=\ncontentType=file/list\nfilePath=a&b=c d/\xc3\xa9\xe4\xb8\xad\n"
                                     "fileName=x y.ovs\nstudyUID=1.2&3\n");
    EXPECT_EQ(server.Head(1).find("Accept:"), std::string::npos);
    server.Reply(200, "file/list", "<list><file name='a'/></list>");
    EXPECT_EQ(agent.FileDown(L"127.0.0.1", server.port, FALSE, info), WA_OK);
    ASSERT_NE(agent.GetFileList(), nullptr);
    EXPECT_EQ(agent.GetFileList()->selectNodes(L"/list/file").Getlength(), 1);
    const CUlvant copy(agent);
    server.Reply(200, "text/html", "<html/>");
    EXPECT_EQ(agent.FileDown(L"127.0.0.1", server.port, FALSE, info), WA_BAD_CONTENT);
    EXPECT_EQ(agent.GetDownSize(), 9);
    EXPECT_EQ(copy.GetDownSize(), 9);
    EXPECT_NE(copy.GetDownData(), agent.GetDownData());
    EXPECT_TRUE(copy.GetFileList() == agent.GetFileList());
    info.m_nContentType = 0;
    server.Reply(404, "file/xml", "");
    EXPECT_EQ(agent.FileDown(L"127.0.0.1", server.port, FALSE, info), WA_HTTP_ERROR);
    EXPECT_NE(server.Head(4).find("contentType=&"), std::string::npos);
    server.Reply(200, "file/xml", "short", ", \"length\": 100");
    EXPECT_EQ(agent.FileDown(L"127.0.0.1", server.port, FALSE, info), WA_COMM_ERROR);
    EXPECT_EQ(agent.GetDownSize(), 9);
}

TEST(UlvantAgent, TlsServersMustBeTrusted)
{
    FormServer server("tls", true);
    server.Reply(200, "text/xml", "<PixQuery><response pid='P2' issuer='I2'>two</response></PixQuery>");
    PixQueryInfo query;
    query.m_strPatientID = L"P 1&x";
    query.m_strIssuer = L"\u00c5rhus";
    RecordingAgent untrusting;
    EXPECT_EQ(untrusting.PixQuery(L"127.0.0.1", server.port, TRUE, L"/PixQuery", query, nullptr), WA_COMM_ERROR);
    EXPECT_EQ(server.Requests(), 0);
    RecordingAgent agent;
    agent.SetCAFile(Wide((ulvanttest::ThePki().dir / "ca.pem").string()));
    EXPECT_EQ(agent.PixQuery(L"127.0.0.1", server.port, TRUE, L"/PixQuery", query, nullptr), WA_OK);
    EXPECT_EQ(agent.calls, (std::vector<std::string>{"PixQuery 0   ", "PixQuery 1 P 1&x \xc3\x85rhus ",
                                                     "PixQuery 2 P2 I2 two", "PixQuery 3   "}));
    EXPECT_EQ(server.QueryValues(1), "pid=P 1&x\nissuer=\xc3\x85rhus\n");
}

TEST(UlvantAgent, PixQueryOfAServerThatDoesNotAnswerTheProbeSendsNothing)
{
    FormServer server("silent");
    RecordingAgent agent;
    PixQueryInfo query;
    query.m_strPatientID = L"P1";
    query.m_strIssuer = L"I1";
    EXPECT_EQ(agent.PixQuery(L"no-such-host.invalid", server.port, FALSE, L"/PixQuery", query, nullptr), WA_ABORTED);
    EXPECT_EQ(agent.calls, (std::vector<std::string>{"PixQuery 0   ", "PixQuery 1 P1 I1 ", "PixQuery 3   "}));
    EXPECT_EQ(server.Requests(), 0);
}

TEST(UlvantPing, AnswersForLoopbackAndFailsForUnknownNames)
{
    EXPECT_GE(IcmpPing("127.0.0.1", 1000, 10), 0);
    EXPECT_EQ(IcmpPing("no-such-host.invalid", 1000, 10), -1);
    EXPECT_EQ(IcmpPing("", 1000, 10), -1);
}

// Run by the next case inside a network namespace whose loopback ignores echo requests.
TEST(UlvantPing, SilentHostInOwnNamespace)
{
    if (std::getenv("ULVANT_SILENT_NAMESPACE") == nullptr)
        GTEST_SKIP() << "runs inside the namespace only";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IcmpPing("127.0.0.1", 20000, 10), -1000);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    EXPECT_LT(waited, std::chrono::milliseconds(19000));  // capped, not the 20 s asked for
}

TEST(UlvantPing, SilentHostTimesOutAtTheCap)
{
    int status = 0;
    ulvanttest::Shell("unshare -n true", &status);
    if (status != 0)
        GTEST_SKIP() << "no network namespace can be made here";
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string output = ulvanttest::Shell(
        "unshare -n sh -c 'ip link set lo up && sysctl -qw net.ipv4.icmp_echo_ignore_all=1 && "
        "ULVANT_SILENT_NAMESPACE=1 " + testkit::Quote(self) + " --gtest_filter=UlvantPing.SilentHostInOwnNamespace'",
        &status);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

} // namespace
