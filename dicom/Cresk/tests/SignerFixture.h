// Fixture of the signature tests: a started toolkit, certificates and keys made by the
// openssl command once per program, data sets made by dump2dcm, and dcmsign.
#pragma once

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Cresk/DcmSigner.h"
#include "Gesmor/JqLogger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace signtest {

// Keys and certificates: "signer" (RSA), "dsa", "odd" (a DER certificate of odd length)
// issued by the trusted CA, "stranger" by another CA, and "locked", the signer's key
// encrypted with the password "secret".
struct Keys {
    std::string folder;
    std::string caCert;
    bool ok = false;
    std::string cert(const std::string& name) const { return folder + "/" + name + ".pem"; }
    std::string key(const std::string& name) const { return folder + "/" + name + ".key"; }
};
const Keys& TestKeys();

CString Wide(const std::string& text);
std::string Narrow(const CString& text);
std::string ReadText(const std::string& path);

class SignerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A Part 10 file made by dump2dcm from the dump text (converted with `convert`, a
    // DCMTK program such as "dcmcrle", when given); returns its path.
    std::string MakeFile(const std::string& name, const std::string& dump, const std::string& convert = "");
    // The standard image of the tests as a dump: patient, study, a referenced-image
    // sequence, an overlay and native pixel data.
    static std::string ImageDump();
    bool Read(CDcmObject& object, const std::string& path);
    bool Write(CDcmObject& object, const std::string& path);
    // A signer with the "signer" certificate and key and the trusted CA.
    std::unique_ptr<CDcmSigner> MakeSigner(const std::string& name = "signer");
    // dcmsign with the arguments; its exit code, and its output in `output`.
    int Dcmsign(const std::string& arguments, std::string* output = nullptr);
    // dcmsign --verify requiring a signature and the trusted CA: true when it passes.
    bool DcmsignVerifies(const std::string& path, const std::string& extra = "");
    std::string Log() const { return ReadText(m_folder + "/sign.log"); }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    std::string m_folder;
    CDcmApp m_app;
    std::unique_ptr<CJqLogger> m_logger;
};

} // namespace signtest
