// The web agent against a stand-in web server (the form client's own, form_server.py): a DICOM
// file made by pydicom stored with the texts the file holds, the address and share rules, and
// downloads that may not leave their folder.
#include "FormServerProcess.h"
#include "ModuleTestHost.h"

#include "Ambrel/DcmApp.h"
#include "testkit/TestKit.h"
#include "viewer/module/VUlvant.h"
#include "viewer/module/XQuenrrAdarov.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace ulvant_test {

namespace fs = std::filesystem;

using formserverprocess::ReadBytes;
using formserverprocess::Shell;

CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

// The site's web server at the test server's address.
class Site : public module_test::HostServerInfo {
public:
    int GetWebServerURL(CString& text) override
    {
        text = url;
        return text.IsEmpty() ? 0 : 1;
    }
    CString GetStorePath() override { return L"/Quellar/Quellar.dll?DcmStore"; }
    CString url;
};

struct Host {
    CDcmApp app;
    Site site;
    void* Lookup(UINT id)
    {
        if (id == 1000)
            return &app;
        return id == 1014 ? static_cast<IXInfoFromServer*>(&site) : nullptr;
    }
};
Host* g_host = nullptr;
void* Lookup(UINT id) { return g_host != nullptr ? g_host->Lookup(id) : nullptr; }

using formserverprocess::FormServer;

// The module's own lookup of the main program's objects, set for a test.
struct LookupAccess : CXQuenrrAdarov {
    using CXQuenrrAdarov::SetGlobalObjectToAPI;
};

} // namespace ulvant_test

namespace fs = std::filesystem;

TEST(Ulvant, WebAddressesSplitIntoServicePortAndObject)
{
    struct Case {
        const wchar_t* url;
        bool ok;
        const wchar_t* service;
        const wchar_t* server;
        const wchar_t* object;
        unsigned short port;
    };
    const Case cases[] = {{L"http://archive/web", true, L"http", L"archive", L"/web", 80},
                          {L"HTTPS://archive", true, L"https", L"archive", L"/", 443},
                          {L"https://10.0.0.5:8443/a/b?x=1", true, L"https", L"10.0.0.5", L"/a/b?x=1", 8443},
                          {L"ftp://archive/", false, L"", L"", L"", 0},
                          {L"archive/web", false, L"", L"", L"", 0},
                          {L"http://archive:port/", false, L"", L"", L"", 0},
                          {L"http://archive:70000/", false, L"", L"", L"", 0},
                          {L"http://:80/", false, L"", L"", L"", 0},
                          {L"", false, L"", L"", L"", 0}};
    for (const Case& c : cases) {
        CString service, server, object;
        unsigned short port = 0;
        ASSERT_EQ(CVUlvant::SplitUrl(c.url, service, server, object, port), c.ok) << module_test::Narrow(c.url);
        if (!c.ok)
            continue;
        EXPECT_EQ(service, CString(c.service));
        EXPECT_EQ(server, CString(c.server));
        EXPECT_EQ(object, CString(c.object));
        EXPECT_EQ(port, c.port);
    }
}

TEST(Ulvant, ThePortOfAShareFollowsTheProtocolAndClearEmptiesTheSettings)
{
    CVUlvant& agent = CVViewerObjectSet::Get().Ulvant();
    agent.Clear();
    for (const wchar_t* protocol : {L"", L"HTTP", L"http", L"Http"}) {
        agent.SetProtocol(protocol);
        EXPECT_EQ(agent.SharePort(), 80) << module_test::Narrow(protocol);
    }
    for (const wchar_t* protocol : {L"HTTPS", L"smb"}) {
        agent.SetProtocol(protocol);
        EXPECT_EQ(agent.SharePort(), 443) << module_test::Narrow(protocol);
    }
    agent.SetServer(L"srv");
    agent.SetShare(L"vol1");
    EXPECT_EQ(agent.SharePath(), CString(L"\\\\srv\\vol1"));
    agent.SetRemoteFolder(L"1.2.3");
    EXPECT_EQ(agent.SharePath(), CString(L"\\\\srv\\vol1\\1.2.3"));
    // A folder that would leave the share is not taken.
    for (const wchar_t* folder : {L"../x", L"a/b", L"a\\b"}) {
        agent.SetRemoteFolder(folder);
        EXPECT_EQ(agent.SharePath(), CString(L"\\\\srv\\vol1")) << module_test::Narrow(folder);
    }
    agent.SetRemoteFolder(L"1.2.3");
    agent.Clear();
    EXPECT_EQ(agent.SharePath(), CString(L"\\\\\\"));
    EXPECT_EQ(agent.SharePort(), 80);
    // A name from the server that would leave the folder is never written.
    for (const wchar_t* name : {L"", L"../x", L"a/b", L"a\\b"})
        EXPECT_EQ(agent.DownloadFile(name, L"/tmp"), 0) << module_test::Narrow(name);
}

TEST(Ulvant, StoredFilesCarryTheTextsOfTheFirstFile)
{
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    ulvant_test::Host host;
    ASSERT_EQ(host.app.Register(L"ULVANT_TEST"), DCM_SUCCESS);
    ulvant_test::g_host = &host;
    ulvant_test::LookupAccess::SetGlobalObjectToAPI(&ulvant_test::Lookup);
    const ulvant_test::FormServer server("<DcmStore><response id='1' status='success'/></DcmStore>");
    ASSERT_GT(server.port, 0);
    const std::string file = (server.dir / "gsps.dcm").string();
    ulvant_test::Shell("/usr/bin/python3 -c \"import pydicom; from pydicom.dataset import Dataset, FileMetaDataset; "
                       "from pydicom.uid import ExplicitVRLittleEndian; m = FileMetaDataset(); "
                       "m.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.11.1'; m.MediaStorageSOPInstanceUID = '1.2.3.9'; "
                       "m.TransferSyntaxUID = ExplicitVRLittleEndian; d = Dataset(); d.file_meta = m; "
                       "d.PatientName = 'Doe^Jane'; d.PatientID = 'P7'; d.StudyInstanceUID = '1.2.3'; "
                       "d.SeriesInstanceUID = '1.2.3.4'; d.Modality = 'PR'; d.SeriesNumber = 12; "
                       "d.StudyDate = '20240102'; d.SOPClassUID = m.MediaStorageSOPClassUID; "
                       "d.SOPInstanceUID = '1.2.3.9'; d.is_little_endian = True; d.is_implicit_VR = False; d.save_as('" + file + "', write_like_original=False)\"");
    ASSERT_TRUE(fs::exists(file));
    CVUlvant& agent = CVViewerObjectSet::Get().Ulvant();
    agent.Clear();
    // No web server named: nothing is sent.
    EXPECT_EQ(agent.StoreFiles({ulvant_test::Wide(file)}), 0);
    EXPECT_FALSE(fs::exists(server.dir / "1.head"));

    host.site.url = ulvant_test::Wide("http://127.0.0.1:" + std::to_string(server.port) + "/web");
    EXPECT_EQ(agent.StoreFiles({ulvant_test::Wide(file)}), 1);
    const std::string head = ulvant_test::ReadBytes(server.dir / "1.head");
    const std::string body = ulvant_test::ReadBytes(server.dir / "1.body");
    EXPECT_EQ(head.rfind("POST /Quellar/Quellar.dll?DcmStore", 0), 0u) << head;
    // Each text as its own form field (the file itself holds them too).
    const std::pair<const char*, const char*> fields[] = {{"patient_name", "Doe^Jane"}, {"patient_id", "P7"},
                                                          {"study_date", "20240102"},   {"modality", "PR"},
                                                          {"series_no", "12"}};
    for (const auto& [field, value] : fields) {
        const size_t at = body.find("name=\"" + std::string(field) + "\"");
        ASSERT_NE(at, std::string::npos) << field;
        EXPECT_EQ(body.substr(body.find("\r\n\r\n", at) + 4, std::string(value).size()), value) << field;
    }
    // The posted file is the one given, byte for byte.
    EXPECT_NE(body.find(ulvant_test::ReadBytes(file)), std::string::npos);
    EXPECT_EQ(agent.StoreFiles({}), 0);
    ulvant_test::LookupAccess::SetGlobalObjectToAPI(nullptr);
    ulvant_test::g_host = nullptr;
    host.app.Release();
    CDcmApp::DcmExit();
}

TEST(Ulvant, AnUploadSucceedsOnlyWhenEveryFileWasStored)
{
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    ulvant_test::Host host;
    ASSERT_EQ(host.app.Register(L"ULVANT_TEST"), DCM_SUCCESS);
    ulvant_test::g_host = &host;
    ulvant_test::LookupAccess::SetGlobalObjectToAPI(&ulvant_test::Lookup);
    const ulvant_test::FormServer server(
        "<DcmStore><response id='1' status='success'/><response id='2' status='success'/></DcmStore>");
    ASSERT_GT(server.port, 0);
    std::vector<CString> files;
    for (const char* uid : {"1.2.3.21", "1.2.3.22"}) {
        const std::string file = (server.dir / (std::string(uid) + ".dcm")).string();
        ulvant_test::Shell("/usr/bin/python3 -c \"import pydicom; from pydicom.dataset import Dataset, FileMetaDataset; "
                           "from pydicom.uid import ExplicitVRLittleEndian; m = FileMetaDataset(); "
                           "m.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.7'; m.MediaStorageSOPInstanceUID = '" +
                           std::string(uid) + "'; m.TransferSyntaxUID = ExplicitVRLittleEndian; d = Dataset(); "
                           "d.file_meta = m; d.PatientID = 'P7'; d.StudyInstanceUID = '1.2.3'; d.Modality = 'OT'; "
                           "d.SOPClassUID = m.MediaStorageSOPClassUID; d.SOPInstanceUID = '" + std::string(uid) +
                           "'; d.is_little_endian = True; d.is_implicit_VR = False; d.save_as('" + file + "', write_like_original=False)\"");
        ASSERT_TRUE(fs::exists(file)) << file;
        files.push_back(ulvant_test::Wide(file));
    }
    CVUlvant& agent = CVViewerObjectSet::Get().Ulvant();
    agent.Clear();
    host.site.url = ulvant_test::Wide("http://127.0.0.1:" + std::to_string(server.port) + "/web");
    IVUlvant& web = agent;
    EXPECT_EQ(web.UploadFiles(files), 1);
    const std::string body = ulvant_test::ReadBytes(server.dir / "1.body");
    for (const CString& file : files) {
        const std::string path(CStringA(file).GetString());
        EXPECT_NE(body.find(ulvant_test::ReadBytes(path)), std::string::npos) << path;
    }
    // A file that is gone refuses the whole post; so does a file the server did not store.
    std::vector<CString> withMissing = files;
    withMissing.push_back(ulvant_test::Wide((server.dir / "gone.dcm").string()));
    EXPECT_EQ(web.UploadFiles(withMissing), 0);
    EXPECT_FALSE(fs::exists(server.dir / "2.head"));
    std::ofstream(server.dir / "reply.json", std::ios::trunc)
        << "{\"status\": 200, \"type\": \"text/xml\", \"body\": \"<DcmStore><response id='1' status='success'/>"
           "<response id='2' status='failure'/></DcmStore>\"}";
    EXPECT_EQ(web.UploadFiles(files), 0);
    // The store alone, as the presentation-state save calls it, fails alike; the next post
    // that the server takes whole succeeds again.
    EXPECT_EQ(web.StoreFiles(files), 0);
    std::ofstream(server.dir / "reply.json", std::ios::trunc)
        << "{\"status\": 200, \"type\": \"text/xml\", \"body\": \"<DcmStore><response id='1' status='success'/>"
           "<response id='2' status='success'/></DcmStore>\"}";
    EXPECT_EQ(web.StoreFiles(files), 1);
    EXPECT_EQ(web.UploadFiles({}), 0);
    ulvant_test::LookupAccess::SetGlobalObjectToAPI(nullptr);
    ulvant_test::g_host = nullptr;
    host.app.Release();
    CDcmApp::DcmExit();
}

namespace ulvant_test {

// A test CA and a server certificate for one loopback address, made with openssl; a second CA
// that signed nothing the server shows.
struct TestCertificates {
    explicit TestCertificates(const fs::path& folder, const std::string& address) : dir(folder)
    {
        const std::string d = testkit::Quote(dir);
        Shell("cd " + d + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=TestCA -keyout ca.key "
              "-out ca.pem 2>/dev/null && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=OtherCA "
              "-keyout other.key -out other.pem 2>/dev/null && openssl req -newkey rsa:2048 -nodes -subj /CN=" +
              address + " -keyout server.key -out server.csr 2>/dev/null && printf 'subjectAltName=IP:" + address +
              "\\n' > san.ext && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
              "-extfile san.ext -out server.pem 2>/dev/null && openssl req -newkey rsa:2048 -nodes -subj /CN=elsewhere "
              "-keyout elsewhere.key -out elsewhere.csr 2>/dev/null && printf 'subjectAltName=DNS:elsewhere.invalid\\n' "
              "> elsewhere.ext && openssl x509 -req -in elsewhere.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 "
              "-extfile elsewhere.ext -out elsewhere.pem 2>/dev/null");
    }
    bool Made() const { return fs::exists(dir / "server.pem") && fs::exists(dir / "elsewhere.pem"); }
    fs::path dir;
};

// form_server.py on address:443, in clear or with the certificate.
class PortServer {
public:
    PortServer(const fs::path& folder, const std::string& address, const std::string& tlsArguments) : dir(folder)
    {
        fs::create_directories(dir);
        Reply("file/list", "<FileDown><response><count>2</count><file>a.dcm</file><file>b.dcm</file></response>"
                           "</FileDown>");
        const fs::path script = fs::path(__FILE__).parent_path() / "../../../httpform/tests/form_server.py";
        pid = std::stol("0" + Shell("FORM_SERVER_ADDRESS=" + address + ":443 setsid /usr/bin/python3 " +
                                    testkit::Quote(script) + " " + testkit::Quote(dir) + " " + tlsArguments +
                                    " > /dev/null 2>&1 & echo $!"));
        testkit::WaitUntil([&] { return fs::exists(dir / "port"); }, std::chrono::seconds(60));
    }
    ~PortServer()
    {
        if (pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    bool Listening() const { return fs::exists(dir / "port"); }
    void Reply(const std::string& type, const std::string& body) const
    {
        std::ofstream(dir / "reply.json", std::ios::trunc)
            << "{\"status\": 200, \"type\": \"" << type << "\", \"body\": \"" << body << "\"}";
    }
    fs::path dir;
    long pid = 0;
};

} // namespace ulvant_test

TEST(Ulvant, OnPortFourFourThreeEveryShareRequestIsTlsWithTheCertificateAndHostChecked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "port 443 needs root";
    // An address of this run's own, so that parallel runs do not meet on port 443.
    const std::string address = "127.0." + std::to_string(1 + ::getpid() % 250) + "." + std::to_string(2 + ::getpid() / 250 % 250);
    const fs::path root = fs::path(::testing::TempDir()) / ("ulvant_tls_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const ulvant_test::TestCertificates certificates(root, address);
    ASSERT_TRUE(certificates.Made());
    CVUlvant& agent = CVViewerObjectSet::Get().Ulvant();
    agent.Clear();
    agent.SetServer(ulvant_test::Wide(address));
    agent.SetShare(L"vol1");
    agent.SetStudyInstanceUID(L"1.2.3");
    agent.SetProtocol(L"HTTPS");
    const std::string local = (root / "note.txt").string();
    std::ofstream(local) << "key image";
    agent.SetLocalFile(ulvant_test::Wide(local));
    agent.SetCAFile(ulvant_test::Wide((root / "ca.pem").string()));
    std::vector<CString> names;
    int count = -1;
    {
        // A server in clear on 443 never sees a request line: the agent only speaks TLS there.
        const ulvant_test::PortServer clear(root / "clear", address, "");
        ASSERT_TRUE(clear.Listening());
        EXPECT_EQ(agent.GetServerFileList(names, count), 0);
        EXPECT_EQ(agent.UploadFile(), 0);
        EXPECT_EQ(agent.DownloadFile(L"a.dcm", ulvant_test::Wide(root.string())), 0);
        EXPECT_FALSE(fs::exists(clear.dir / "1.head"));
    }
    {
        const ulvant_test::PortServer tls(root / "tls", address,
                                          testkit::Quote(root / "server.pem") + " " + testkit::Quote(root / "server.key"));
        ASSERT_TRUE(tls.Listening());
        EXPECT_EQ(agent.GetServerFileList(names, count), 1);
        EXPECT_EQ(count, 2);
        ASSERT_EQ(names.size(), 2u);
        EXPECT_EQ(names[1], CString(L"b.dcm"));
        tls.Reply("text/xml", "<FileUp><response id='1' status='success'/></FileUp>");
        EXPECT_EQ(agent.UploadFile(), 1);
        tls.Reply("file/ovs", "the stored file");
        EXPECT_EQ(agent.DownloadFile(L"a.dcm", ulvant_test::Wide((root / "tls").string())), 1);
        EXPECT_EQ(ulvant_test::ReadBytes(tls.dir / "a.dcm"), "the stored file");
        tls.Reply("file/list", "<FileDown><response><count>0</count></response></FileDown>");
        EXPECT_EQ(ulvant_test::ReadBytes(tls.dir / "1.head").rfind("GET ", 0), 0u);
        EXPECT_EQ(ulvant_test::ReadBytes(tls.dir / "2.head").rfind("POST /Quellar/Quellar.dll?FileUp", 0), 0u);
        EXPECT_NE(ulvant_test::ReadBytes(tls.dir / "2.body").find("key image"), std::string::npos);
        // A CA that did not sign the server's certificate.
        agent.SetCAFile(ulvant_test::Wide((root / "other.pem").string()));
        EXPECT_EQ(agent.GetServerFileList(names, count), 0);
        EXPECT_FALSE(fs::exists(tls.dir / "4.head"));
    }
    {
        // A certificate of the right CA for another host.
        const ulvant_test::PortServer elsewhere(root / "elsewhere", address,
                                                testkit::Quote(root / "elsewhere.pem") + " " +
                                                    testkit::Quote(root / "elsewhere.key"));
        ASSERT_TRUE(elsewhere.Listening());
        agent.SetCAFile(ulvant_test::Wide((root / "ca.pem").string()));
        EXPECT_EQ(agent.GetServerFileList(names, count), 0);
        EXPECT_FALSE(fs::exists(elsewhere.dir / "1.head"));
    }
    agent.SetCAFile(CString());
    agent.Clear();
    fs::remove_all(root);
}
