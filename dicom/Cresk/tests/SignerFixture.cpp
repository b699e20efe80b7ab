/*
 * Prepares what the signature tests run on by calling openssl and DCMTK programs. The first
 * TestKeys call makes two CAs and the keys and certificates under them; later calls return the
 * same set, and SetUp fails when that set is incomplete. SetUp then empties a folder named after
 * the test, starts the toolkit, registers the application and opens the log in that folder.
 * MakeFile, Read, Write and MakeSigner build on this state, so they work only after SetUp.
 * TearDown releases the application before it ends the toolkit.
 */
#include "SignerFixture.h"

#include "Cresk/NativePath.h"
#include "testkit/TestKit.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using testkit::Quote;
using testkit::RunTool;

namespace signtest {

namespace {

// A failing command is recorded with its output but does not stop the caller, so the result has to
// be passed on; the && chains below end at the first false.
bool RunOk(const std::string& command)
{
    std::string output;
    const int rc = RunTool(command, &output);
    if (rc != 0)
        ADD_FAILURE() << command << "\n" << output;
    return rc == 0;
}

// Certificates are dated from long before the tests, as signatures made in the second
// a certificate was issued may count as made before it by dcmsign.
const char kValidity[] = " -startdate 20200101000000Z -enddate 20991231000000Z";

std::string CaConfig(const std::string& caFolder)
{
    const std::string config = caFolder + "/ca.cnf";
    // Opening for append creates the database that `openssl ca` expects, and keeps its entries
    // when the CA has already issued something.
    std::ofstream(caFolder + "/index.txt", std::ios::app);
    // With unique_subject off, a CA may issue the same subject again. The policy asks only for a
    // common name, which the subjects used here all have.
    std::ofstream(config) << "[ca]\ndefault_ca = test\n"
                             "[test]\ndatabase = " << caFolder << "/index.txt\nnew_certs_dir = " << caFolder
                          << "\nserial = " << caFolder << "/serial\ndefault_md = sha256\npolicy = any\nunique_subject = no\n"
                             "[any]\ncommonName = supplied\n"
                             "[authority]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = keyCertSign,cRLSign\n"
                             "subjectKeyIdentifier = hash\n"
                             "[leaf]\nbasicConstraints = CA:FALSE\n";
    return config;
}

// `how` selects the issuer and the extension section: -selfsign for a CA's own certificate, -cert
// with the CA's certificate for a leaf. The CA's key must already be in its folder.
bool Sign(const std::string& caFolder, const std::string& csr, const std::string& out, const std::string& how)
{
    return RunOk("openssl ca -batch -notext -create_serial -config " + Quote(CaConfig(caFolder)) + " -keyfile "
                 + Quote(caFolder + "/ca.key") + " " + how + " -in " + Quote(csr) + " -out " + Quote(out)
                 + kValidity);
}

// A certificate for `name`'s key, issued by the CA in `caFolder`.
bool Issue(const std::string& folder, const std::string& name, const std::string& key, const std::string& subject,
           const std::string& caFolder)
{
    // The key is passed separately from the name, so one key can get several certificates: "odd"
    // is issued for the signer's key.
    const std::string csr = folder + "/" + name + ".csr";
    return RunOk("openssl req -new -key " + Quote(key) + " -subj " + Quote(subject) + " -out " + Quote(csr))
           && Sign(caFolder, csr, folder + "/" + name + ".pem",
                   "-cert " + Quote(caFolder + "/ca.pem") + " -extensions leaf");
}

bool MakeCa(const std::string& folder, const std::string& subject)
{
    // The folder must exist before openssl writes the key into it. The key is left unencrypted, so
    // later signing asks for no password.
    fs::create_directories(folder);
    const std::string csr = folder + "/ca.csr";
    return RunOk("openssl req -new -newkey rsa:2048 -nodes -keyout " + Quote(folder + "/ca.key") + " -out "
                 + Quote(csr) + " -subj " + Quote(subject))
           && Sign(folder, csr, folder + "/ca.pem", "-selfsign -extensions authority");
}

bool DerSizeIsOdd(const std::string& pem)
{
    std::string der;
    // The shell reports the exit code of wc, not of openssl. If openssl writes nothing, the count
    // is 0, which is even, and the answer is false.
    return RunTool("openssl x509 -in " + Quote(pem) + " -outform DER | wc -c", &der) == 0 && std::stoi(der) % 2 == 1;
}

Keys MakeKeys()
{
    Keys keys;
    keys.folder = std::string(PELIDOR_TEST_TMP) + "/keys";
    keys.caCert = keys.folder + "/ca.pem";
    // Leftovers of an earlier run would include the CA database and serial file, so the whole
    // folder goes first.
    fs::remove_all(keys.folder);
    const std::string other = keys.folder + "/other";
    const std::string& f = keys.folder;
    // The order matters: a CA before what it issues, the signer's key before its encrypted copy,
    // the DSA parameters before the DSA key. The stranger's files lie beside the others although
    // the second CA issued its certificate.
    keys.ok = MakeCa(f, "/CN=Pelidor Signature CA") && MakeCa(other, "/CN=Elsewhere CA")
              && RunOk("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out " + Quote(keys.key("signer")))
              && Issue(f, "signer", keys.key("signer"), "/CN=Signer", f)
              && RunOk("openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "
                     + Quote(keys.key("stranger")))
              && Issue(f, "stranger", keys.key("stranger"), "/CN=Stranger", other)
              && RunOk("openssl pkey -in " + Quote(keys.key("signer")) + " -aes256 -passout pass:secret -out "
                     + Quote(keys.key("locked")))
              && RunOk("openssl genpkey -genparam -algorithm DSA -pkeyopt dsa_paramgen_bits:1024 -out "
                     + Quote(f + "/dsa.param"))
              && RunOk("openssl genpkey -paramfile " + Quote(f + "/dsa.param") + " -out " + Quote(keys.key("dsa")))
              && Issue(f, "dsa", keys.key("dsa"), "/CN=DSA Signer", f);
    // The DER length follows the subject's length: find one that makes it odd.
    bool odd = false;
    // Tries subjects of 7 to 15 characters, nine at most. Each round overwrites odd.pem, so the
    // loop must stop at the first hit to leave the matching certificate in place.
    for (std::string subject = "/CN=Odd"; keys.ok && !odd && subject.size() < 16; subject += "d")
        odd = Issue(f, "odd", keys.key("signer"), subject, f) && DerSizeIsOdd(keys.cert("odd"));
    keys.ok = keys.ok && odd;
    return keys;
}

} // namespace

const Keys& TestKeys()
{
    // A local static is initialised on the first call only, so the slow key generation runs once
    // and not at all when no test asks for keys.
    static const Keys keys = MakeKeys();
    return keys;
}

CString Wide(const std::string& text) { return CString(base::ToWide(text, CP_UTF8).c_str()); }

std::string Narrow(const CString& text) { return cresk::NativePath(text); }

std::string ReadText(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, so a missing log shows up as a
    // missing line.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SignerTest::SetUp()
{
    ASSERT_TRUE(TestKeys().ok);
    // The folder carries the test's name without its suite, so names must differ between suites
    // that use this fixture.
    m_folder = std::string(PELIDOR_TEST_TMP) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clearing the folder also removes an old log, which would otherwise satisfy checks for lines
    // this run never wrote.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
    ASSERT_EQ(m_app.Register(L"SIGNTEST"), DCM_SUCCESS);
    m_logger = std::make_unique<CJqLogger>(JQLOG_LEVEL_DEBUG, Wide(m_folder), L"sign");
}

void SignerTest::TearDown()
{
    m_app.Release();
    CDcmApp::DcmExit();
}

std::string SignerTest::ImageDump()
{
    // The image is 4 by 4 with 8 bits, hence 16 pixel bytes. Overlay group 6000 has rows and
    // columns but 6002 only rows; the test of the signed list counts on exactly these three
    // elements.
    return "(0002,0010) UI =LittleEndianExplicit\n"
           "(0008,0016) UI =CTImageStorage\n"
           "(0008,0018) UI [1.2.826.0.1.3680043.10.1437.7.1]\n"
           "(0008,0020) DA [20240101]\n"
           "(0008,0060) CS [CT]\n"
           "(0008,0070) LO [Maker]\n"
           "(0008,1140) SQ (Sequence with undefined length #=1)\n"
           "  (fffe,e000) na (Item with undefined length #=2)\n"
           "    (0008,1150) UI =CTImageStorage\n"
           "    (0008,1155) UI [1.2.826.0.1.3680043.10.1437.7.2]\n"
           "  (fffe,e00d) na (ItemDelimitationItem)\n"
           "(fffe,e0dd) na (SequenceDelimitationItem)\n"
           "(0010,0010) PN [Test^Patient]\n"
           "(0010,0020) LO [PID1]\n"
           "(0020,000d) UI [1.2.826.0.1.3680043.10.1437.7.3]\n"
           "(0020,000e) UI [1.2.826.0.1.3680043.10.1437.7.4]\n"
           "(0020,0013) IS [1]\n"
           "(0028,0002) US 1\n(0028,0004) CS [MONOCHROME2]\n(0028,0010) US 4\n(0028,0011) US 4\n"
           "(0028,0100) US 8\n(0028,0101) US 8\n(0028,0102) US 7\n(0028,0103) US 0\n"
           "(6000,0010) US 4\n(6000,0011) US 4\n(6002,0010) US 4\n"
           "(7fe0,0010) OB 00\\10\\20\\30\\40\\50\\60\\70\\80\\90\\a0\\b0\\c0\\d0\\e0\\f0\n";
}

std::string SignerTest::MakeFile(const std::string& name, const std::string& dump, const std::string& convert)
{
    const std::string text = Path(name + ".dump");
    std::ofstream(text) << dump;
    const std::string file = Path(name + ".dcm");
    // A failed conversion is recorded and the path is returned all the same; callers notice when
    // they read the file.
    EXPECT_TRUE(RunOk("dump2dcm " + Quote(text) + " " + Quote(file)));
    if (convert.empty())
        return file;
    const std::string converted = Path(name + "-converted.dcm");
    EXPECT_TRUE(RunOk(convert + " " + Quote(file) + " " + Quote(converted)));
    return converted;
}

bool SignerTest::Read(CDcmObject& object, const std::string& path)
{
    return object.Open(Wide(path)) == DCM_SUCCESS && object.ReadFile(m_app) == DCM_SUCCESS;
}

bool SignerTest::Write(CDcmObject& object, const std::string& path)
{
    // The object takes the new name before it is written, so a test can save successive states of
    // one data set under different names.
    return object.RenameFile(Wide(path)) == DCM_SUCCESS && object.WriteFile(m_app) == DCM_SUCCESS;
}

std::unique_ptr<CDcmSigner> SignerTest::MakeSigner(const std::string& name)
{
    auto signer = std::make_unique<CDcmSigner>(m_logger.get());
    const Keys& keys = TestKeys();
    EXPECT_EQ(signer->SetCertificate(Wide(keys.cert(name))), DCM_SUCCESS);
    // There is no odd.key: that certificate belongs to the signer's key. The null password suits
    // the unencrypted keys; "locked" has no certificate and cannot be asked for here.
    EXPECT_EQ(signer->SetPrivateKey(Wide(keys.key(name == "odd" ? "signer" : name)), nullptr), DCM_SUCCESS);
    EXPECT_EQ(signer->SetTrustedCertificates(Wide(keys.caCert), L""), DCM_SUCCESS);
    return signer;
}

int SignerTest::Dcmsign(const std::string& arguments, std::string* output)
{
    std::string text;
    const int rc = RunTool("dcmsign " + arguments, &text);
    if (output)
        *output = text;
    return rc;
}

bool SignerTest::DcmsignVerifies(const std::string& path, const std::string& extra)
{
    std::string output;
    const int rc = Dcmsign("--verify +rg +cf " + Quote(TestKeys().caCert) + " " + extra + " " + Quote(path), &output);
    // Both the exit code and the success line count, so a run that ends normally without reporting
    // a verified signature does not pass.
    return rc == 0 && output.find("Verification : OK") != std::string::npos;
}

} // namespace signtest
