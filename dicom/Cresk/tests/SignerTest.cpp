// Signing and verifying against DCMTK's dcmsign, in both directions, and the signer's
// edge cases.
#include "SignerFixture.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "testkit/TestKit.h"

#include <regex>

using namespace signtest;
using testkit::Quote;

namespace {

constexpr unsigned long kSopInstanceUID = 0x00080018;
constexpr unsigned long kReferringPhysician = 0x00080090;
constexpr unsigned long kReferencedImages = 0x00081140;
constexpr unsigned long kPatientName = 0x00100010;
constexpr unsigned long kPatientID = 0x00100020;
constexpr unsigned long kPixelData = 0x7FE00010;
constexpr unsigned long kMacParameters = 0x4FFE0001;
constexpr unsigned long kSignatures = 0xFFFAFFFA;
constexpr unsigned long kMacID = 0x04000005;
constexpr unsigned long kMacAlgorithm = 0x04000015;
constexpr unsigned long kElementsSigned = 0x04000020;
constexpr unsigned long kSignatureUID = 0x04000100;
constexpr unsigned long kSignatureDateTime = 0x04000105;
constexpr unsigned long kCertificateOfSigner = 0x04000115;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The item of the sequence at the index, attached to `item`.
bool ItemAt(CDcmObjectCommon& object, unsigned long sequence, int index, CDcmItem& item)
{
    DCMRESULT r = object.GetValue(sequence, &item);
    for (int i = 0; i < index && r == DCM_SUCCESS; ++i)
        r = object.GetNextValue(sequence, &item);
    return r == DCM_SUCCESS;
}

std::vector<unsigned long> SignedTags(CDcmObjectCommon& object, int index)
{
    std::vector<unsigned long> tags;
    CDcmItem item(1);
    if (!ItemAt(object, kMacParameters, index, item))
        return tags;
    unsigned long tag = 0;
    for (DCMRESULT r = item.GetValue(kElementsSigned, &tag); r == DCM_SUCCESS;
         r = item.GetNextValue(kElementsSigned, &tag))
        tags.push_back(tag);
    return tags;
}

int ItemCount(CDcmObjectCommon& object, unsigned long sequence)
{
    int count = 0;
    return object.GetValueCount(sequence, &count) == DCM_SUCCESS ? count : 0;
}

CString Text(CDcmObjectCommon& object, unsigned long tag)
{
    CString value;
    object.GetValue(tag, value);
    return value;
}

class Signer : public SignerTest {};

struct OwnCase {
    const char* what;
    signprof_t profile;
    mac_t mac;
    const char* convert;        // a DCMTK program the image goes through first
    const char* requirement;    // what dcmsign is told to require of the signature
};

// Our signatures verify with dcmsign; a changed signed element breaks them for both,
// an element added afterwards breaks them for neither.
TEST_F(Signer, OwnSignaturesVerifyWithDcmsignAndBreakOnlyWhenSignedElementsChange)
{
    const OwnCase cases[] = {
        {"base, SHA-1", SIGNPROF_BASE_RSA, MAC_SHA1, "", ""},
        {"base, RIPEMD-160", SIGNPROF_BASE_RSA, MAC_RIPEMD160, "", ""},
        {"base, RLE pixel data", SIGNPROF_BASE_RSA, MAC_RIPEMD160, "dcmcrle", ""},
        {"creator, SHA-1", SIGNPROF_CREATOR_RSA, MAC_SHA1, "", "+rc"},
        {"creator, RIPEMD-160", SIGNPROF_CREATOR_RSA, MAC_RIPEMD160, "", "+rc"},
        {"creator, RLE pixel data", SIGNPROF_CREATOR_RSA, MAC_SHA1, "dcmcrle", "+rc"},
        // dcmsign checks a later, longer list for this profile (Manufacturer, for one):
        // its signatures verify, the profile is not asked for.
        {"authorization, SHA-1", SIGNPROF_AUTHORIZATION_RSA, MAC_SHA1, "", ""},
        {"authorization, RIPEMD-160", SIGNPROF_AUTHORIZATION_RSA, MAC_RIPEMD160, "", ""},
    };
    int n = 0;
    for (const OwnCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "own" + std::to_string(++n);
        CDcmObject image;
        ASSERT_TRUE(Read(image, MakeFile(name, ImageDump(), c.convert)));
        auto signer = MakeSigner();
        ASSERT_EQ(signer->SetSignProfile(c.profile), DCM_SUCCESS);
        ASSERT_EQ(signer->SetMacAlgorithm(c.mac), DCM_SUCCESS);
        for (const unsigned long tag : {kSopInstanceUID, kReferencedImages, kPatientName, kPatientID, kPixelData})
            ASSERT_EQ(signer->IncludeElement(tag), DCM_SUCCESS);
        ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        const std::string signedFile = Path(name + "-signed.dcm");
        ASSERT_TRUE(Write(image, signedFile));
        EXPECT_TRUE(DcmsignVerifies(signedFile, c.requirement));

        ASSERT_EQ(image.SetValue(kReferringPhysician, L"Added^Later"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        const std::string added = Path(name + "-added.dcm");
        ASSERT_TRUE(Write(image, added));
        EXPECT_TRUE(DcmsignVerifies(added));

        ASSERT_EQ(image.SetValue(kSopInstanceUID, L"1.2.826.0.1.3680043.10.1437.7.99"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);
        const std::string changed = Path(name + "-changed.dcm");
        ASSERT_TRUE(Write(image, changed));
        EXPECT_FALSE(DcmsignVerifies(changed));
    }
}

// dcmsign's signatures verify with ours, and break the same way.
TEST_F(Signer, DcmsignSignaturesVerifyWithOurs)
{
    const struct {
        const char* arguments;
        const char* convert;
    } cases[] = {
        {"--profile-creator --mac-sha1", ""},
        {"--profile-creator --mac-ripemd160", ""},
        {"--profile-creator --mac-ripemd160", "dcmcrle"},
        {"--profile-auth --mac-sha1", ""},
        {"--profile-auth --mac-ripemd160", ""},
        {"--tag 0010,0010 --tag 0008,1140 --tag 7fe0,0010 --mac-sha1", ""},
        {"--tag 0010,0010 --tag 0008,1140 --tag 7fe0,0010 --mac-ripemd160", "dcmcrle"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arguments) + " " + c.convert);
        const std::string name = "theirs" + std::to_string(++n);
        const std::string source = MakeFile(name, ImageDump(), c.convert);
        const std::string signedFile = Path(name + "-signed.dcm");
        std::string output;
        ASSERT_EQ(Dcmsign("--sign " + Quote(TestKeys().key("signer")) + " " + Quote(TestKeys().cert("signer")) + " "
                              + c.arguments + " " + Quote(source) + " " + Quote(signedFile),
                          &output),
                  0)
            << output;
        CDcmObject image;
        ASSERT_TRUE(Read(image, signedFile));
        auto signer = MakeSigner();
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        ASSERT_EQ(image.SetValue(kReferringPhysician, L"Added^Later"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        ASSERT_EQ(image.SetValue(kPatientName, L"Changed^Name"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);
    }
}
} // namespace
