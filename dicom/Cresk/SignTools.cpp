/*
 * Helpers for signing: they map MAC kinds to names and digest objects, choose the transfer syntax
 * a MAC is computed in, and list or move the contents of DICOM objects. Byte values pass through
 * the two callbacks at the top, which get the caller's vector as userInfo.
 */
#include "Cresk/SignTools.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Cresk/MacMd5.h"
#include "Cresk/MacRipemd160.h"
#include "Cresk/MacSha1.h"
#include "dicomkit/McTransferSyntax.h"

namespace cresk {

namespace {

// Supplies the whole value as one last block. The buffer is the vector's own memory, so the vector
// must outlive the SetValue call.
MC_STATUS SupplyBytes(int, unsigned long, int, void* userInfo, int* size, void** buffer, int* isLast)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(userInfo);
    *size = static_cast<int>(bytes->size());
    *buffer = bytes->data();
    *isLast = 1;
    return MC_NORMAL_COMPLETION;
}

MC_STATUS ReceiveBytes(int, unsigned long, void* userInfo, int size, void* data, int, int)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(userInfo);
    if (size < 0 || (size > 0 && !data))
        return MC_CANNOT_COMPLY;
    const auto* begin = static_cast<const unsigned char*>(data);
    // Appends, so a value that arrives in several blocks is joined in order.
    bytes->insert(bytes->end(), begin, begin + size);
    return MC_NORMAL_COMPLETION;
}

} // namespace

bool IsSignatureElement(unsigned long tag)
{
    // The MAC parameters lie outside group FFFA, so the group test alone would miss them:
    // 0xFFFAFFFA >> 16 is 0xFFFA.
    return (tag >> 16) == 0xFFFA || tag == tag::MACParametersSequence;
}

std::unique_ptr<CMacAlgorithm> MakeMac(mac_t mac)
{
    switch (mac) {
    case MAC_RIPEMD160: return std::make_unique<CMacRipemd160>();
    case MAC_MD5: return std::make_unique<CMacMd5>();
    case MAC_SHA1: return std::make_unique<CMacSha1>();
    }
    // A value outside the three kinds gives null, which the caller must check for.
    return nullptr;
}

const wchar_t* MacName(mac_t mac)
{
    switch (mac) {
    case MAC_RIPEMD160: return L"RIPEMD160";
    case MAC_MD5: return L"MD5";
    case MAC_SHA1: return L"SHA1";
    }
    return L"";
}

bool MacFromName(const CString& name, mac_t& mac)
{
    // Compares with MacName, so both directions share one spelling; `mac` is left unchanged when
    // no name fits.
    for (const mac_t kind : {MAC_RIPEMD160, MAC_MD5, MAC_SHA1}) {
        if (name == MacName(kind)) {
            mac = kind;
            return true;
        }
    }
    return false;
}

TRANSFER_SYNTAX MacSyntax(CDcmObjectCommon& object)
{
    auto* dataSet = dynamic_cast<CDcmObject*>(&object);
    TRANSFER_SYNTAX own = IMPLICIT_LITTLE_ENDIAN;
    // Items, and objects whose own syntax can't be obtained, fall back to explicit little endian.
    if (object.GetType() == DCMOBJECT_ITEM || !dataSet || dataSet->GetTransferSyntax(&own) != DCM_SUCCESS)
        return EXPLICIT_LITTLE_ENDIAN;
    // A deflated stream and the big-endian implicit form are no encodings of single
    // elements: their MAC is taken in explicit little endian as well.
    switch (static_cast<int>(own)) {
    case IMPLICIT_LITTLE_ENDIAN:
    case EXPLICIT_LITTLE_ENDIAN:
    case EXPLICIT_BIG_ENDIAN:
    case IMPLICIT_BIG_ENDIAN:
    case DEFLATED_EXPLICIT_LITTLE_ENDIAN:
        return EXPLICIT_LITTLE_ENDIAN;
    // Any syntax not listed above is kept as it is.
    default:
        return own;
    }
}

std::vector<int> ItemIds(CDcmObjectCommon& object, unsigned long tag)
{
    std::vector<int> ids;
    CDcmItem item(1);
    // One item object is refilled on each step, so only its id is kept. Any status but success
    // ends the list.
    for (DCMRESULT r = object.GetValue(tag, &item); r == DCM_SUCCESS; r = object.GetNextValue(tag, &item))
        ids.push_back(item.GetId());
    return ids;
}

std::vector<unsigned long> AttributeTags(CDcmObjectCommon& object)
{
    std::vector<unsigned long> tags;
    unsigned long tag = 0;
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    for (DCMRESULT r = object.GetFirstAttribute(&tag, &vr, &count); r == DCM_SUCCESS;
         r = object.GetNextAttribute(&tag, &vr, &count))
        tags.push_back(tag);
    return tags;
}

DCMRESULT ReadBytes(CDcmObjectCommon& object, unsigned long tag, std::vector<unsigned char>& bytes)
{
    // ReceiveBytes only appends, so old content must go first.
    bytes.clear();
    return object.GetValue(tag, &bytes, ReceiveBytes);
}

DCMRESULT WritePaddedBytes(CDcmObjectCommon& object, unsigned long tag, std::vector<unsigned char> bytes)
{
    // DICOM values have even length: 71 bytes become 72. The vector is a copy, so the caller's
    // signature keeps its length.
    if (bytes.size() % 2 != 0)
        bytes.push_back(0);
    return object.SetValue(tag, &bytes, SupplyBytes);
}

} // namespace cresk
