// Signing and verifying against DCMTK's dcmsign, in both directions, and the signer's
// edge cases.
#include "SignerFixture.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "testkit/Pattern.h"
#include "testkit/TestKit.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

using namespace signtest;
using testkit::Quote;

namespace {

constexpr unsigned long kSopInstanceUID = 0x00080018;
constexpr unsigned long kReferringPhysician = 0x00080090;
constexpr unsigned long kReferencedImages = 0x00081140;
constexpr unsigned long kPatientName = 0x00100010;
constexpr unsigned long kPatientID = 0x00100020;
constexpr unsigned long kPixelData = 0x7FE00010;
// From here on the values equal those of cresk::tag in SignTools.h and must stay so, or the tests
// would look for signatures where the signer puts none.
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
    // LastSignature passes the count minus one, which is -1 when the sequence is absent or empty.
    if (index < 0)
        return false;
    // GetValue attaches the first item and each GetNextValue the following one, so index 2 takes
    // one GetValue and two GetNextValue calls. Running past the end makes a call fail, which stops
    // the loop and gives false.
    DCMRESULT r = object.GetValue(sequence, &item);
    for (int i = 0; i < index && r == DCM_SUCCESS; ++i)
        r = object.GetNextValue(sequence, &item);
    return r == DCM_SUCCESS;
}

std::vector<unsigned long> SignedTags(CDcmObjectCommon& object, int index)
{
    // Stays empty both when there is no such MAC item and when the item lists no tags; callers
    // compare with a list that is not empty.
    std::vector<unsigned long> tags;
    CDcmItem item(1);
    if (!ItemAt(object, kMacParameters, index, item))
        return tags;
    unsigned long tag = 0;
    // The tags are values of one attribute, read by a first GetValue and then GetNextValue until a
    // call no longer succeeds.
    for (DCMRESULT r = item.GetValue(kElementsSigned, &tag); r == DCM_SUCCESS;
         r = item.GetNextValue(kElementsSigned, &tag))
        tags.push_back(tag);
    return tags;
}

int ItemCount(CDcmObjectCommon& object, unsigned long sequence)
{
    int count = 0;
    // A sequence that cannot be counted, for instance an absent one, counts as 0.
    return object.GetValueCount(sequence, &count) == DCM_SUCCESS ? count : 0;
}

CString Text(CDcmObjectCommon& object, unsigned long tag)
{
    CString value;
    // The result is not looked at, so a failed read shows only in the caller's comparison of the
    // text.
    object.GetValue(tag, value);
    return value;
}

// Adds nothing to the fixture; it gives the tests the suite name Signer.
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
        // The cases share one test folder, so each gets its own file names: own1, own2 and so on.
        const std::string name = "own" + std::to_string(++n);
        CDcmObject image;
        ASSERT_TRUE(Read(image, MakeFile(name, ImageDump(), c.convert)));
        auto signer = MakeSigner();
        // The profile puts its own elements on the list and the tags below are added to them. For
        // the creator profile some then stand there twice, such as the SOP Instance UID, which
        // Sign has to cope with.
        ASSERT_EQ(signer->SetSignProfile(c.profile), DCM_SUCCESS);
        ASSERT_EQ(signer->SetMacAlgorithm(c.mac), DCM_SUCCESS);
        for (const unsigned long tag : {kSopInstanceUID, kReferencedImages, kPatientName, kPatientID, kPixelData})
            ASSERT_EQ(signer->IncludeElement(tag), DCM_SUCCESS);
        ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
        // Verified first in memory and then by dcmsign from the written file, so a failure tells
        // whether the signature itself or its written form is at fault.
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        const std::string signedFile = Path(name + "-signed.dcm");
        ASSERT_TRUE(Write(image, signedFile));
        EXPECT_TRUE(DcmsignVerifies(signedFile, c.requirement));

        // The image has no referring physician when it is signed, so the signed list cannot name
        // it and the addition touches nothing a MAC covers.
        ASSERT_EQ(image.SetValue(kReferringPhysician, L"Added^Later"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        const std::string added = Path(name + "-added.dcm");
        ASSERT_TRUE(Write(image, added));
        EXPECT_TRUE(DcmsignVerifies(added));

        // This UID is signed in each of the cases, since it is among the tags included above; the
        // last component goes from 1 to 99.
        ASSERT_EQ(image.SetValue(kSopInstanceUID, L"1.2.826.0.1.3680043.10.1437.7.99"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);
        const std::string changed = Path(name + "-changed.dcm");
        ASSERT_TRUE(Write(image, changed));
        // Checked without the profile requirement, so that the failure comes from the changed
        // element and not from a missing profile.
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
        // dcmsign writes the signature to a second file, and only that one is read back; the
        // source stays unsigned.
        ASSERT_EQ(Dcmsign("--sign " + Quote(TestKeys().key("signer")) + " " + Quote(TestKeys().cert("signer")) + " "
                              + c.arguments + " " + Quote(source) + " " + Quote(signedFile),
                          &output),
                  0)
            << output;
        CDcmObject image;
        ASSERT_TRUE(Read(image, signedFile));
        auto signer = MakeSigner();
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        // Again an element missing at signing time, so dcmsign's list of signed elements does not
        // hold it.
        ASSERT_EQ(image.SetValue(kReferringPhysician, L"Added^Later"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
        // The name is covered in each case: the --tag lists contain it, and without --tag dcmsign
        // signs the elements that are present.
        ASSERT_EQ(image.SetValue(kPatientName, L"Changed^Name"), DCM_SUCCESS);
        EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);
    }
}

// The item of a signature made on the data set, read back.
struct MadeSignature {
    CDcmItem macItem{1};
    CDcmItem signature{1};
};

bool LastSignature(CDcmObjectCommon& object, MadeSignature& made)
{
    // Sign appends to both sequences, so right after it their last items belong to the new
    // signature. With no signature the index is -1 and the result false.
    return ItemAt(object, kMacParameters, ItemCount(object, kMacParameters) - 1, made.macItem)
           && ItemAt(object, kSignatures, ItemCount(object, kSignatures) - 1, made.signature);
}

TEST_F(Signer, NewSignatureTakesTheSmallestFreeMacId)
{
    // The MAC parameters present use ids 0 and 2, which leaves 1 as the smallest free one; neither
    // counting the items (2) nor adding one to the highest (3) would give it.
    const std::string dump = ImageDump()
                             + "(4ffe,0001) SQ (Sequence with undefined length)\n"
                               "  (fffe,e000) na (Item with undefined length)\n"
                               "    (0400,0005) US 0\n"
                               "  (fffe,e00d) na (ItemDelimitationItem)\n"
                               "  (fffe,e000) na (Item with undefined length)\n"
                               "    (0400,0005) US 2\n"
                               "  (fffe,e00d) na (ItemDelimitationItem)\n"
                               "(fffe,e0dd) na (SequenceDelimitationItem)\n";
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("macids", dump)));
    auto signer = MakeSigner();
    signer->IncludeElement(kPatientName);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    // Two items from the dump and the new one.
    EXPECT_EQ(ItemCount(image, kMacParameters), 3);
    MadeSignature made;
    ASSERT_TRUE(LastSignature(image, made));
    // 99 is no id in this data set, so a read that stores nothing cannot look like a match.
    unsigned short macId = 99, signatureId = 99;
    EXPECT_EQ(made.macItem.GetValue(kMacID, &macId), DCM_SUCCESS);
    EXPECT_EQ(made.signature.GetValue(kMacID, &signatureId), DCM_SUCCESS);
    EXPECT_EQ(macId, 1);
    // The id links the signature item to its MAC parameters, so both must hold the same number.
    EXPECT_EQ(signatureId, 1);
    // MAC parameters without a signature are not checked; ours is.
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
    const std::string file = Path("macids-signed.dcm");
    ASSERT_TRUE(Write(image, file));
    EXPECT_TRUE(DcmsignVerifies(file));
}

TEST_F(Signer, ElementListRefusesUnsignableTagsAndProfilesAddTheirLists)
{
    CDcmSigner signer(m_logger.get());
    // One tag of each refused sort: file meta information, Length to End, a group length, trailing
    // padding and an item delimiter.
    for (const unsigned long tag : {0x00020010ul, 0x00080001ul, 0x00100000ul, 0xFFFCFFFCul, 0xFFFEE00Dul})
        EXPECT_EQ(signer.IncludeElement(tag), DCM_FAILURE) << std::hex << tag;
    EXPECT_TRUE(signer.GetElements().empty());
    // IsSignable only answers: the list checked below holds just the three tags included after it.
    EXPECT_EQ(signer.IsSignable(kPatientName), DCM_SUCCESS);
    EXPECT_EQ(signer.IsSignable(0x00070010), DCM_FAILURE);
    for (const unsigned long tag : {kPatientID, kPatientName, kPatientID})
        EXPECT_EQ(signer.IncludeElement(tag), DCM_SUCCESS);
    // The list keeps the order of the calls and the repeated tag; duplicates are dropped only when
    // a signature is made.
    EXPECT_EQ(signer.GetElements(), (std::vector<unsigned long>{kPatientID, kPatientName, kPatientID}));
    // One call removes both entries of the tag, not just the first.
    signer.ExcludeElement(kPatientID);
    EXPECT_EQ(signer.GetElements(), (std::vector<unsigned long>{kPatientName}));
    signer.ExcludeAllElements();
    EXPECT_TRUE(signer.GetElements().empty());

    // Starts with a value other than the expected default, so the getter must really write to it.
    // The MAC algorithm is checked in the same way further down.
    signprof_t profile = SIGNPROF_CREATOR_RSA;
    EXPECT_EQ(signer.GetSignProfile(&profile), DCM_SUCCESS);
    EXPECT_EQ(profile, SIGNPROF_BASE_RSA);
    EXPECT_EQ(signer.SetSignProfile(static_cast<signprof_t>(3)), DCM_FAILURE);
    EXPECT_EQ(signer.SetSignProfile(SIGNPROF_BASE_RSA), DCM_SUCCESS);
    // The base profile brings no elements of its own, so the caller has to name what is to be
    // signed.
    EXPECT_TRUE(signer.GetElements().empty());
    ASSERT_EQ(signer.SetSignProfile(SIGNPROF_CREATOR_RSA), DCM_SUCCESS);
    const std::vector<unsigned long>& list = signer.GetElements();
    // Only the first seven entries are compared. They are in the profile's order, not sorted:
    // 0008,0018 comes before 0008,0012.
    EXPECT_EQ(std::vector<unsigned long>(list.begin(), list.begin() + 7),
              (std::vector<unsigned long>{0x00080016, 0x00080018, 0x00080012, 0x00080013, 0x0020000D, 0x0020000E,
                                          0x00080070}));
    int overlayRows = 0, curveDimensions = 0;
    // Even groups from 6000 to 60FE are 0xFE / 2 + 1 = 128. Shifting the group gives the full tag,
    // so group 0x6002 becomes 0x60020010.
    for (unsigned long group = 0x6000; group <= 0x60FE; group += 2)
        overlayRows += static_cast<int>(std::count(list.begin(), list.end(), (group << 16) | 0x0010));
    for (unsigned long group = 0x5000; group <= 0x50FE; group += 2)
        curveDimensions += static_cast<int>(std::count(list.begin(), list.end(), (group << 16) | 0x0005));
    EXPECT_EQ(overlayRows, 128);
    EXPECT_EQ(curveDimensions, 128);
    // Odd groups are private and no part of the repeating overlay groups.
    EXPECT_EQ(std::count(list.begin(), list.end(), 0x60010010ul), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), 0x00660015ul), 1);
    EXPECT_EQ(signer.GetSignProfile(&profile), DCM_SUCCESS);
    EXPECT_EQ(profile, SIGNPROF_CREATOR_RSA);
    // The list is not emptied by a second profile: its own elements follow.
    const size_t creator = list.size();
    ASSERT_EQ(signer.SetSignProfile(SIGNPROF_AUTHORIZATION_RSA), DCM_SUCCESS);
    EXPECT_GT(signer.GetElements().size(), creator);

    mac_t mac = MAC_MD5;
    EXPECT_EQ(signer.GetMacAlgorithm(&mac), DCM_SUCCESS);
    EXPECT_EQ(mac, MAC_SHA1);
    // A refused value must leave the algorithm set before in place, as the next reads confirm.
    EXPECT_EQ(signer.SetMacAlgorithm(static_cast<mac_t>(7)), DCM_FAILURE);
    EXPECT_EQ(signer.GetMacAlgorithm(&mac), DCM_SUCCESS);
    EXPECT_EQ(mac, MAC_SHA1);
    const std::string log = Log();
    EXPECT_TRUE(Has(log, "profile: Base RSA")) << log;
    EXPECT_TRUE(Has(log, "profile: Creator RSA"));
    EXPECT_TRUE(Has(log, "profile: Authorization RSA"));
}

TEST_F(Signer, SignedListHoldsOnlyPresentElementsAndOverlayGroups)
{
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("absent", ImageDump())));
    // The tag stays on the signer's list below, twice even, while the data set no longer has it.
    ASSERT_EQ(image.DeleteAttribute(kPatientID), DCM_SUCCESS);
    auto signer = MakeSigner();
    for (const unsigned long tag : {kPatientID, kPatientName, kPatientID})
        signer->IncludeElement(tag);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    // Of the three entries only the name is left: the absent ID is dropped, not signed as empty.
    EXPECT_EQ(SignedTags(image, 0), (std::vector<unsigned long>{kPatientName}));

    signer->ExcludeAllElements();
    signer->SetSignProfile(SIGNPROF_CREATOR_RSA);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    // Index 1, as the signature made above still holds the first MAC item.
    const std::vector<unsigned long> tags = SignedTags(image, 1);
    // The profile lists 128 overlay groups, but only the elements that the image has in 6000 and
    // 6002 may appear, each once.
    for (const unsigned long overlay : {0x60000010ul, 0x60000011ul, 0x60020010ul})
        EXPECT_EQ(std::count(tags.begin(), tags.end(), overlay), 1) << std::hex << overlay;
    // The signed list is in tag order although the profile's list is not.
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
    // Covers both signatures, the one over the name alone and the one by profile.
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
}

TEST_F(Signer, OddLengthCertificateIsPaddedAndStillVerifies)
{
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("odd", ImageDump())));
    auto signer = MakeSigner("odd");
    signer->IncludeElement(kPatientName);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    MadeSignature made;
    ASSERT_TRUE(LastSignature(image, made));
    unsigned long stored = 0;
    ASSERT_EQ(made.signature.GetValueLength(kCertificateOfSigner, 1, &stored), DCM_SUCCESS);
    std::string der;
    ASSERT_EQ(testkit::RunTool("openssl x509 -in " + Quote(TestKeys().cert("odd")) + " -outform DER | wc -c", &der), 0);
    // The single extra byte is the padding: a certificate of 771 bytes, say, would be stored as
    // 772.
    EXPECT_EQ(stored, static_cast<unsigned long>(std::stoi(der)) + 1);
    // Verifying reads the certificate back from the item, so the added zero must not stop it from
    // loading.
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
    const std::string file = Path("odd-signed.dcm");
    ASSERT_TRUE(Write(image, file));
    EXPECT_TRUE(DcmsignVerifies(file));
}

TEST_F(Signer, SignatureWithoutMacParametersIsNotChecked)
{
    // The signature names MAC id 7, but the image has no MAC parameters at all, so nothing tells
    // how its MAC was computed.
    const std::string dump = ImageDump()
                             + "(fffa,fffa) SQ (Sequence with undefined length)\n"
                               "  (fffe,e000) na (Item with undefined length)\n"
                               "    (0400,0005) US 7\n"
                               "    (0400,0120) OB 01\\02\n"
                               "  (fffe,e00d) na (ItemDelimitationItem)\n"
                               "(fffe,e0dd) na (SequenceDelimitationItem)\n";
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("unmatched", dump)));
    auto signer = MakeSigner();
    // Nothing was checked: that is no success.
    EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);
    EXPECT_TRUE(Has(Log(), "verify failed: no signature")) << Log();
    signer->IncludeElement(kPatientName);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    // The unmatched signature is passed over and the new one checks out; one checked signature is
    // enough for success.
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
}

TEST_F(Signer, SigningFailsWithoutAMatchingKeyAndLeavesTheDataSetAlone)
{
    CDcmObject image;
    const std::string source = MakeFile("mismatch", ImageDump());
    ASSERT_TRUE(Read(image, source));
    // Has neither certificate nor key.
    CDcmSigner bare(m_logger.get());
    bare.IncludeElement(kPatientName);
    EXPECT_EQ(bare.Sign(&image), DCM_FAILURE);
    // The certificate and the key each load without complaint; that they do not belong together is
    // found only when signing.
    CDcmSigner mixed(m_logger.get());
    ASSERT_EQ(mixed.SetCertificate(Wide(TestKeys().cert("signer"))), DCM_SUCCESS);
    ASSERT_EQ(mixed.SetPrivateKey(Wide(TestKeys().key("stranger")), nullptr), DCM_SUCCESS);
    mixed.IncludeElement(kPatientName);
    EXPECT_EQ(mixed.Sign(&image), DCM_FAILURE);
    EXPECT_TRUE(Has(Log(), "sign failed: certificate/key mismatch")) << Log();
    MC_VR vr;
    int count = 0;
    // The information call fails for an absent attribute, so these two lines show that not even an
    // empty sequence was left behind.
    EXPECT_EQ(image.GetAttributeInfo(kMacParameters, &vr, &count), DCM_FAILURE);
    EXPECT_EQ(image.GetAttributeInfo(kSignatures, &vr, &count), DCM_FAILURE);
    const std::string file = Path("mismatch-written.dcm");
    ASSERT_TRUE(Write(image, file));
    std::string before, after;
    // The media storage lines of the file meta information are filtered out, so the comparison
    // rests on the other lines of the two dumps.
    testkit::RunTool("dcmdump -q " + Quote(source) + " | grep -v MediaStorage", &before);
    testkit::RunTool("dcmdump -q " + Quote(file) + " | grep -v MediaStorage", &after);
    EXPECT_EQ(after, before);
}

TEST_F(Signer, OnlyCertificatesOfTrustedIssuersCount)
{
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("trust", ImageDump())));
    auto stranger = MakeSigner("stranger");
    stranger->IncludeElement(kPatientName);
    // Signing does not ask whether the certificate is trusted; only verifying does.
    ASSERT_EQ(stranger->Sign(&image), DCM_SUCCESS) << Log();
    EXPECT_EQ(stranger->Verify(&image), DCM_FAILURE);
    EXPECT_TRUE(Has(Log(), "signer certificate not trusted")) << Log();
    const std::string file = Path("trust-signed.dcm");
    ASSERT_TRUE(Write(image, file));
    EXPECT_FALSE(DcmsignVerifies(file));

    // Trusting the other issuer, through a hashed folder, makes it count.
    const std::string folder = Path("anchors");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(TestKeys().folder + "/other/ca.pem", folder + "/other.pem");
    // OpenSSL looks up a folder's certificates by file names made from the subject's hash, so the
    // copy alone would not be found; rehash adds those names.
    ASSERT_EQ(testkit::RunTool("openssl rehash " + Quote(folder)), 0);
    // This replaces the anchors, so from here on only the second CA counts for this signer.
    ASSERT_EQ(stranger->SetTrustedCertificates(L"", Wide(folder)), DCM_SUCCESS);
    EXPECT_EQ(stranger->Verify(&image), DCM_SUCCESS) << Log();

    CDcmSigner untrusting(m_logger.get());
    // Without anchors no signer could be accepted, so verifying fails and the log gives that as
    // the reason.
    EXPECT_EQ(untrusting.Verify(&image), DCM_FAILURE);
    EXPECT_TRUE(Has(Log(), "verify failed: no trusted certificates set")) << Log();
    EXPECT_EQ(untrusting.SetTrustedCertificates(Wide(Path("missing.pem")), L""), DCM_FAILURE);
    // The failed load before this must not leave the signer with anything to trust.
    EXPECT_EQ(untrusting.Verify(&image), DCM_FAILURE);

    CDcmObject plain;
    ASSERT_TRUE(Read(plain, MakeFile("unsigned", ImageDump())));
    // A data set without signatures does not verify either, even with trusted certificates set.
    EXPECT_EQ(MakeSigner()->Verify(&plain), DCM_FAILURE);
}

TEST_F(Signer, Md5MacsAreCheckedButReportedWeak)
{
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("md5", ImageDump())));
    auto signer = MakeSigner();
    signer->IncludeElement(kPatientName);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS);
    // -1 can be no count, so the 0 expected below must come from Verify.
    int weak = -1;
    EXPECT_EQ(signer->Verify(&image, &weak), DCM_SUCCESS);
    EXPECT_EQ(weak, 0);
    // The algorithm is accepted with a warning in the log; it is not refused.
    ASSERT_EQ(signer->SetMacAlgorithm(MAC_MD5), DCM_SUCCESS);
    EXPECT_TRUE(Has(Log(), "W: [")) ;
    EXPECT_TRUE(Has(Log(), "MAC algorithm: MD5"));
    EXPECT_TRUE(Has(Log(), "MAC algorithm MD5 is weak"));
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    MadeSignature made;
    ASSERT_TRUE(LastSignature(image, made));
    EXPECT_EQ(Text(made.macItem, kMacAlgorithm), CString(L"MD5"));
    EXPECT_EQ(signer->Verify(&image, &weak), DCM_SUCCESS) << Log();
    // The data set now holds an SHA-1 and an MD5 signature, and only the latter is counted.
    EXPECT_EQ(weak, 1);
    // The warning carries the signature's UID, which tells the weak signature from the other one.
    EXPECT_TRUE(Has(Log(), "verify: MAC algorithm MD5 is weak (uid=" + Narrow(Text(made.signature, kSignatureUID))))
        << Log();
    // Still a MAC: a change is found.
    image.SetValue(kPatientName, L"Changed^Name");
    EXPECT_EQ(signer->Verify(&image, &weak), DCM_FAILURE);
}

TEST_F(Signer, DsaSignaturesVerify)
{
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("dsa", ImageDump())));
    auto signer = MakeSigner("dsa");
    for (const unsigned long tag : {kSopInstanceUID, kPatientName, kPixelData})
        signer->IncludeElement(tag);
    // The two numbers in a DSA signature are DER integers, which take an extra zero byte when
    // their top bit is set. Several rounds make it likely that both even and odd lengths occur.
    for (int i = 0; i < 4; ++i)   // DSA signatures vary in length: odd ones are padded
        ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    // Checks the four signatures together, so one badly padded value is enough to fail.
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
    ASSERT_TRUE(Write(image, Path("dsa-signed.dcm")));
    EXPECT_TRUE(DcmsignVerifies(Path("dsa-signed.dcm")));
    image.SetValue(kPatientName, L"Changed^Name");
    EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);
}

// Asks for the password as a program would ask its user.
class PromptingSigner : public CDcmSigner {
public:
    using CDcmSigner::CDcmSigner;
    int asked = 0;

protected:
    int OnSetPrivateKeyPassword(char* buffer, int size, int writing, void*) override
    {
        ++asked;
        // Hands the password to the base method as the user data, in place of the pointer
        // received, and lets it fill the buffer.
        return CDcmSigner::OnSetPrivateKeyPassword(buffer, size, writing, const_cast<char*>("secret"));
    }
};

int SecretCallback(char* buffer, int size, int, void* userData)
{
    // The user data is the caller's counter here, not a password as it is when no callback is
    // given.
    ++*static_cast<int*>(userData);
    const std::string password = "secret";
    // A password that does not fit is refused with -1 and not cut short, since a truncated one
    // would only fail later as a wrong password.
    if (size < static_cast<int>(password.size()))
        return -1;
    password.copy(buffer, password.size());
    // No terminating zero is written; the returned length, 6, tells how many bytes count.
    return static_cast<int>(password.size());
}

TEST_F(Signer, KeysAndCertificatesLoadFromDerAndPem)
{
    const Keys& keys = TestKeys();
    const std::string cert = Path("signer.der"), key = Path("signer-key.der"), locked = Path("locked-key.der");
    ASSERT_EQ(testkit::RunTool("openssl x509 -in " + Quote(keys.cert("signer")) + " -outform DER -out " + Quote(cert)), 0);
    ASSERT_EQ(testkit::RunTool("openssl pkey -in " + Quote(keys.key("signer")) + " -outform DER -out " + Quote(key)), 0);
    // DER has no header lines to describe an encryption, so the encrypted key is stored as PKCS
    // #8, which carries that information inside.
    ASSERT_EQ(testkit::RunTool("openssl pkcs8 -topk8 -in " + Quote(keys.key("signer"))
                               + " -outform DER -v2 aes256 -passout pass:secret -out " + Quote(locked)),
              0);
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("der", ImageDump())));
    CDcmSigner signer(m_logger.get());
    ASSERT_EQ(signer.SetTrustedCertificates(Wide(keys.caCert), L""), DCM_SUCCESS);
    signer.IncludeElement(kPatientName);
    for (const std::string& which : {key, locked}) {
        SCOPED_TRACE(which);
        // Set anew in each round, because the failing load at the end of the round takes the
        // certificate away.
        ASSERT_EQ(signer.SetCertificate(Wide(cert)), DCM_SUCCESS);
        // The password is passed for the unencrypted key as well, which must load in spite of it.
        ASSERT_EQ(signer.SetPrivateKey(Wide(which), const_cast<char*>("secret")), DCM_SUCCESS) << Log();
        EXPECT_EQ(signer.Sign(&image), DCM_SUCCESS) << Log();
        // A certificate that fails to load leaves none behind.
        EXPECT_EQ(signer.SetCertificate(Wide(key)), DCM_FAILURE);
        EXPECT_EQ(signer.Sign(&image), DCM_FAILURE);
    }
    // The signer has no certificate left at this point. Verifying needs only the anchors, since
    // the signer's certificate is stored with each signature.
    EXPECT_EQ(signer.Verify(&image), DCM_SUCCESS) << Log();
}

TEST_F(Signer, EncryptedKeysOpenWithTheirPassword)
{
    const CString locked = Wide(TestKeys().key("locked"));
    CDcmSigner signer(m_logger.get());
    ASSERT_EQ(signer.SetCertificate(Wide(TestKeys().cert("signer"))), DCM_SUCCESS);
    EXPECT_EQ(signer.SetPrivateKey(locked, const_cast<char*>("wrong")), DCM_FAILURE);
    // With neither password nor callback the load has to fail.
    EXPECT_EQ(signer.SetPrivateKey(locked, nullptr), DCM_FAILURE);
    EXPECT_TRUE(Has(Log(), "E: [")) << Log();
    EXPECT_TRUE(Has(Log(), "set private key failed: " + TestKeys().key("locked")));
    EXPECT_EQ(signer.SetPrivateKey(locked, const_cast<char*>("secret")), DCM_SUCCESS);
    EXPECT_TRUE(Has(Log(), "set private key successful: " + TestKeys().key("locked")));
    int calls = 0;
    // When a callback is given, the second argument is passed on to it as user data and is not
    // read as the password.
    EXPECT_EQ(signer.SetPrivateKey(locked, &calls, SecretCallback), DCM_SUCCESS);
    EXPECT_EQ(calls, 1);
    PromptingSigner prompting(m_logger.get());
    // Without a callback the virtual method is asked, so a derived class can supply the password.
    EXPECT_EQ(prompting.SetPrivateKey(locked, nullptr), DCM_SUCCESS);
    EXPECT_EQ(prompting.asked, 1);
    // A failed load keeps nothing of the key before.
    EXPECT_EQ(signer.SetPrivateKey(Wide(Path("missing.key")), nullptr), DCM_FAILURE);
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("locked", ImageDump())));
    signer.IncludeElement(kPatientName);
    // The certificate is still set, so it is the dropped key that makes this fail.
    EXPECT_EQ(signer.Sign(&image), DCM_FAILURE);
    EXPECT_EQ(signer.SetCertificate(Wide(Path("missing.pem"))), DCM_FAILURE);
    EXPECT_TRUE(Has(Log(), "set certificate failed: " + Path("missing.pem")));
    // Names outside ASCII reach the file system as they are.
    const std::string named = Path("Zertifikat für Prüfung.pem");
    // The name is in UTF-8 here and goes through Wide, so it is converted to wide characters and
    // back before the file is opened.
    std::filesystem::copy_file(TestKeys().cert("signer"), named);
    EXPECT_EQ(signer.SetCertificate(Wide(named)), DCM_SUCCESS);
}

TEST_F(Signer, SignatureOfASequenceItemIsFoundThroughTheDataSet)
{
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("item", ImageDump())));
    CDcmItem reference(1);
    // `reference` is attached to the item inside the image, so signing or changing it changes the
    // image as well.
    ASSERT_EQ(image.GetValue(kReferencedImages, &reference), DCM_SUCCESS);
    auto signer = MakeSigner();
    signer->IncludeElement(0x00081150);
    signer->IncludeElement(0x00081155);
    // The signature sequences go into the item itself and not to the top level of the data set.
    ASSERT_EQ(signer->Sign(&reference), DCM_SUCCESS) << Log();
    // Verifying the data set has to walk down into sequence items, as this signature has no
    // counterpart at the top.
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
    const std::string file = Path("item-signed.dcm");
    ASSERT_TRUE(Write(image, file));
    EXPECT_TRUE(DcmsignVerifies(file));
    // A signature over the data set covers the item but not the item's own signature.
    signer->ExcludeAllElements();
    signer->IncludeElement(kReferencedImages);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS) << Log();
    const std::string both = Path("item-and-set-signed.dcm");
    ASSERT_TRUE(Write(image, both));
    EXPECT_TRUE(DcmsignVerifies(both));
    // Adds a second signature to an item that the data set's signature covers. That one must still
    // hold, since signature elements are left out of a MAC at any depth.
    ASSERT_EQ(signer->Sign(&reference), DCM_SUCCESS) << Log();
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS) << Log();
    // This UID is covered by the item's signatures and, through the sequence, by the data set's.
    ASSERT_EQ(reference.SetValue(0x00081155, L"1.2.826.0.1.3680043.10.1437.7.98"), DCM_SUCCESS);
    EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);
}

TEST_F(Signer, SignatureItemsCarryTheirUidTimeAndLogLines)
{
    CDcmObject image;
    ASSERT_TRUE(Read(image, MakeFile("uid", ImageDump())));
    auto signer = MakeSigner();
    EXPECT_EQ(CDcmSigner::DefaultSignatureUIDRoot(), CDcmUIDGenerator::DefaultRoot() + L".1970");
    EXPECT_EQ(signer->GetSignatureUIDRoot(), CDcmSigner::DefaultSignatureUIDRoot());
    signer->IncludeElement(kPatientName);
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS);
    // Affects only signatures made from now on; the first keeps its UID under the default root.
    signer->SetSignatureUIDRoot(L"1.2.826.0.1.3680043.10.1437");
    ASSERT_EQ(signer->Sign(&image), DCM_SUCCESS);
    MadeSignature first, second;
    ASSERT_TRUE(ItemAt(image, kSignatures, 0, first.signature));
    ASSERT_TRUE(LastSignature(image, second));
    const std::string uid = Narrow(Text(first.signature, kSignatureUID));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix,
    // including the dot after the root.
    EXPECT_EQ(uid.rfind(Narrow(CDcmSigner::DefaultSignatureUIDRoot()) + ".", 0), 0u) << uid;
    // DICOM allows a UID at most 64 characters.
    EXPECT_LE(uid.size(), 64u);
    EXPECT_EQ(Narrow(Text(second.signature, kSignatureUID)).rfind("1.2.826.0.1.3680043.10.1437.", 0), 0u);
    // Date and time, milliseconds filled up to six digits, and the offset from UTC, as in
    // 20240101120000.123000+0100.
    EXPECT_TRUE(testkit::Pattern(R"(\d{14}\.\d{3}000[+-]\d{4})")
                    .Matches(Narrow(Text(first.signature, kSignatureDateTime))))
        << Narrow(Text(first.signature, kSignatureDateTime));
    EXPECT_EQ(Text(first.signature, 0x04000110), CString(L"X509_1993_SIG"));
    EXPECT_EQ(signer->Verify(&image), DCM_SUCCESS);
    // Breaks the signatures on purpose, so that the log also gets the failure line looked for
    // below.
    image.SetValue(kPatientName, L"Changed^Name");
    EXPECT_EQ(signer->Verify(&image), DCM_FAILURE);

    // Made directly after `signer`, so it takes the next instance number; another signer
    // constructed in between would upset the check at the end.
    CDcmSigner later(m_logger.get());
    const std::string log = Log();
    std::vector<std::string> number;
    ASSERT_TRUE(testkit::Pattern(R"(dcmsign\[(\d+)\]: set certificate successful: )").Find(log, &number));
    // The number depends on how many signers the program made earlier, so it is read from the log
    // and not assumed.
    const int instance = std::stoi(number[1]);
    later.SetMacAlgorithm(MAC_RIPEMD160);
    const std::string prefix = "dcmsign[" + std::to_string(instance) + "]: ";
    // Entries that begin with D or E are level marks and are searched as they stand; the others
    // get the instance prefix. A new message starting with one of these capitals would lose its
    // prefix check.
    for (const std::string& line : std::vector<std::string>{"D: [", "set certificate successful: " + TestKeys().cert("signer"), "sign begins",
          "processing tag (0x00100010)", "sign successful (uid=" + uid + ")", "verify begins",
          "verify successful (uid=" + uid + ")", "E: [", "verify failed (uid=" + uid + ")"})
        EXPECT_TRUE(Has(log, line.front() == 'D' || line.front() == 'E' ? line : prefix + line)) << line << "\n" << log;
    EXPECT_TRUE(Has(Log(), "dcmsign[" + std::to_string(instance + 1) + "]: MAC algorithm: RIPEMD160"));
}

// Signers on several threads share the instance counter and the UID generator.
TEST_F(Signer, SignersOnSeveralThreadsMakeDistinctSignatures)
{
    constexpr int kThreads = 4, kRounds = 5;
    std::vector<std::unique_ptr<CDcmObject>> images;
    std::vector<std::unique_ptr<CDcmSigner>> signers;
    // Files, images and signers are made before any thread starts, so the threads only sign and
    // verify, each with its own image and signer.
    for (int i = 0; i < kThreads; ++i) {
        images.push_back(std::make_unique<CDcmObject>());
        ASSERT_TRUE(Read(*images.back(), MakeFile("thread" + std::to_string(i), ImageDump())));
        signers.push_back(MakeSigner());
        signers.back()->IncludeElement(kPatientName);
    }
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so no lock is needed. A vector of bool would not
    // do, as its elements share bytes.
    std::vector<int> failures(kThreads, 0);
    // `i` is captured by value because the loop goes on changing it while the threads run.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            for (int n = 0; n < kRounds; ++n)
                failures[i] += signers[i]->Sign(images[i].get()) != DCM_SUCCESS;
            // One call at the end checks the five signatures the thread has made.
            failures[i] += signers[i]->Verify(images[i].get()) != DCM_SUCCESS;
        });
    // The counts may be read only after the join, which also makes the threads' writes visible
    // here.
    for (std::thread& t : threads)
        t.join();
    std::set<std::string> uids;
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(failures[i], 0) << i;
        EXPECT_EQ(ItemCount(*images[i], kSignatures), kRounds);
        EXPECT_EQ(ItemCount(*images[i], kMacParameters), kRounds);
        for (int n = 0; n < kRounds; ++n) {
            CDcmItem signature(1);
            ASSERT_TRUE(ItemAt(*images[i], kSignatures, n, signature));
            uids.insert(Narrow(Text(signature, kSignatureUID)));
        }
    }
    // The set drops repeated values, so a size of 4 * 5 = 20 means that no UID was given out
    // twice.
    EXPECT_EQ(uids.size(), static_cast<size_t>(kThreads * kRounds));
    std::set<std::string> instances;
    const std::string log = Log();
    const testkit::Pattern made(R"(dcmsign\[(\d+)\]: set certificate successful)");
    for (const std::vector<std::string>& groups : made.FindAll(log))
        instances.insert(groups[1]);
    // One certificate line per signer, under four different numbers; two signers sharing a number
    // would make the set smaller.
    EXPECT_EQ(instances.size(), static_cast<size_t>(kThreads));
}

} // namespace
