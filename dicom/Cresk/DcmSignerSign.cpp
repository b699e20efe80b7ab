// Signing: the MAC over the listed elements, the two items, and their signature.
#include "Cresk/DcmSigner.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "Cresk/Algorithm.h"
#include "Cresk/Certificate.h"
#include "Cresk/MacAlgorithm.h"
#include "Cresk/MacStream.h"
#include "Cresk/PrivateKey.h"
#include "Cresk/SignTools.h"
#include "Gesmor/JqLogger.h"
#include "base/SystemTime.h"

#include <algorithm>
#include <mutex>
#include <set>

using namespace cresk;

namespace {

// Signs a DICOM data set in three steps that must keep their order: fill a MAC parameters item and
// a signature item, hash the chosen elements plus the signature item's own leading fields and sign
// the result, then attach both items to the data set. A shared MAC ID Number ties the two items
// together. Verification feeds its MAC through the same encoding methods, so a change to the bytes
// they produce makes existing signatures fail.
const wchar_t kCertificateType[] = L"X509_1993_SIG";

// Local time with milliseconds and the offset from UTC, as DICOM DT.
CString SignatureDateTime()
{
    SYSTEMTIME local{};
    GetLocalTime(&local);
    // The bias is minutes west of UTC: east of it the offset is positive. UTC itself is
    // "+0000"; "-0000" would claim the offset is unknown.
    const LONG bias = GetLocalTimeBias();
    // The sign is written separately, so only the magnitude is kept: a bias of -330 gives 330,
    // split below into 5 hours and 30 minutes, hence "+0530"; a bias of 300 gives "-0500".
    const unsigned int offset = static_cast<unsigned int>(bias < 0 ? -bias : bias);
    CString text;
    text.Format(L"%04d%02d%02d%02d%02d%02d.%03d000%c%02u%02u", local.wYear, local.wMonth, local.wDay, local.wHour,
                local.wMinute, local.wSecond, local.wMilliseconds, bias <= 0 ? L'+' : L'-', offset / 60, offset % 60);
    return text;
}

// The smallest MAC ID Number that no MAC parameters item of the data set carries.
unsigned short FreeMacId(CDcmObjectCommon& object)
{
    std::set<unsigned int> used;
    for (const int id : ItemIds(object, tag::MACParametersSequence)) {
        CDcmItem item(1);
        unsigned short number = 0;
        if (item.SetId(id, 0) == DCM_SUCCESS && item.GetValue(tag::MACIDNumber, &number) == DCM_SUCCESS)
            used.insert(number);
    }
    // Counts up to the first gap: with 0, 1 and 3 in use the result is 2, and without any MAC
    // parameters item it is 0.
    unsigned int free = 0;
    while (used.count(free))
        ++free;
    return static_cast<unsigned short>(free);
}

// Appends the item to the sequence, which is made when it is not there yet.
DCMRESULT AppendItem(CDcmObjectCommon& object, unsigned long sequence, CDcmItem& item)
{
    int count = 0;
    if (object.GetValueCount(sequence, &count) == DCM_SUCCESS && count > 0)
        return object.SetNextValue(sequence, &item);
    return object.SetValue(sequence, &item);
}

// Takes the last item off the sequence again, and the sequence when it held no other.
void RemoveLastItem(CDcmObjectCommon& object, unsigned long sequence)
{
    // Needed for its cursor as much as for the count: DeleteCurrentValue below acts on the item
    // the cursor stands on.
    const std::vector<int> ids = ItemIds(object, sequence);   // leaves the cursor on the last
    if (ids.size() <= 1)
        object.DeleteAttribute(sequence);
    else
        object.DeleteCurrentValue(sequence);
}

} // namespace

CString CDcmSigner::NewSignatureUID() const
{
    // One generator for the process; its prefix is set before each use, under a lock.
    static std::mutex lock;
    static CDcmUIDGenerator generator{CString(), CString()};
    std::lock_guard<std::mutex> hold(lock);
    // Signers with different roots share the generator, so setting the prefix and generating
    // belong under one lock; otherwise a UID could carry another signer's root.
    generator.SetUIDPrefix(m_strUIDRoot);
    return generator.Generate();
}

// The data set gains its new items only in AppendItems, so a failure while building or signing
// attaches nothing to it.
DCMRESULT CDcmSigner::Sign(CDcmObjectCommon* object)
{
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: sign begins", m_nInstance);
    if (m_pCertificate->IsEmpty() || m_pPrivateKey->IsEmpty() || !m_pPrivateKey->Matches(*m_pCertificate)) {
        Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: sign failed: certificate/key mismatch", m_nInstance);
        return DCM_FAILURE;
    }
    if (!object || object->GetId() == 0) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: sign failed", m_nInstance);
        return DCM_FAILURE;
    }
    // unique drops only neighbouring duplicates, so the sort comes first: 00100020, 00080018,
    // 00100020 becomes 00080018, 00100020. The member list itself is changed.
    std::sort(m_elements.begin(), m_elements.end());
    m_elements.erase(std::unique(m_elements.begin(), m_elements.end()), m_elements.end());

    CDcmItem macItem;
    CDcmItem signature;
    CString uid;
    if (BuildItems(object, macItem, signature) != DCM_SUCCESS || SignItems(object, macItem, signature) != DCM_SUCCESS
        || AppendItems(object, macItem, signature) != DCM_SUCCESS) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: sign failed", m_nInstance);
        return DCM_FAILURE;
    }
    signature.GetValue(tag::DigitalSignatureUID, uid);
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: sign successful (uid=%s)", m_nInstance, uid.GetString());
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::BuildItems(CDcmObjectCommon* object, CDcmItem& macItem, CDcmItem& signature)
{
    const unsigned short macId = FreeMacId(*object);
    CString syntaxUID;
    const CString uid = NewSignatureUID();
    if (uid.IsEmpty() || CDcmObject::GetTransferSyntaxUID(MacSyntax(*object), syntaxUID) != DCM_SUCCESS)
        return DCM_FAILURE;
    if (macItem.Create(L"") != DCM_SUCCESS || macItem.SetValue(tag::MACIDNumber, macId) != DCM_SUCCESS
        || macItem.SetValue(tag::MACCalculationTransferSyntaxUID, syntaxUID) != DCM_SUCCESS
        || macItem.SetValue(tag::MACAlgorithm, MacName(m_nMac)) != DCM_SUCCESS)
        return DCM_FAILURE;
    // These fields have to be complete before SignItems runs, because it hashes the item from
    // MACIDNumber to CertificateType. The number equals the one in the MAC item, which is how
    // VerifyObject pairs the two again.
    if (signature.Create(L"") != DCM_SUCCESS || signature.SetValue(tag::MACIDNumber, macId) != DCM_SUCCESS
        || signature.SetValue(tag::DigitalSignatureUID, uid) != DCM_SUCCESS
        || signature.SetValue(tag::SignatureDateTime, SignatureDateTime()) != DCM_SUCCESS
        || signature.SetValue(tag::CertificateType, kCertificateType) != DCM_SUCCESS)
        return DCM_FAILURE;
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::SignItems(CDcmObjectCommon* object, CDcmItem& macItem, CDcmItem& signature)
{
    std::unique_ptr<CMacAlgorithm> mac = MakeMac(m_nMac);
    if (!mac || !mac->Initialize())
        return DCM_FAILURE;
    MacContext context{mac.get(), MacSyntax(*object)};
    bool first = true;
    for (const unsigned long tag : m_elements) {
        // An element that is absent, not signable or fails to encode does not end the signing; it
        // is left out of DataElementsSigned. That list has to match what was hashed, since
        // verification replays exactly the tags it names, in the stored order.
        if (IsSignatureElement(tag) || EncodeElement(object, tag, context) != DCM_SUCCESS)
            continue;
        if ((first ? macItem.SetValue(tag::DataElementsSigned, tag)
                   : macItem.SetNextValue(tag::DataElementsSigned, tag)) != DCM_SUCCESS)
            return DCM_FAILURE;
        first = false;
    }
    std::vector<unsigned char> value, der, bytes;
    // The signature item's fields enter the MAC after the data elements, and verification repeats
    // that order. The certificate and the signature are written only afterwards: their tags lie
    // beyond CertificateType, so they are not part of the hashed range.
    if (StreamElements(&signature, tag::MACIDNumber, tag::CertificateType, context, false) != DCM_SUCCESS
        || !mac->Finalize(value))
        return DCM_FAILURE;
    std::unique_ptr<CAlgorithm> algorithm = m_pPrivateKey->MakeAlgorithm();
    if (!m_pCertificate->EncodeDer(der)
        || WritePaddedBytes(signature, tag::CertificateOfSigner, der) != DCM_SUCCESS || !algorithm
        || !algorithm->Sign(mac->GetTypeId(), value, bytes)
        || WritePaddedBytes(signature, tag::Signature, bytes) != DCM_SUCCESS)
        return DCM_FAILURE;
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::AppendItems(CDcmObjectCommon* object, CDcmItem& macItem, CDcmItem& signature)
{
    if (AppendItem(*object, tag::MACParametersSequence, macItem) != DCM_SUCCESS)
        return DCM_FAILURE;
    // Without its signature the MAC item just appended would be an orphan that occupies a MAC ID
    // Number, so it is taken off again.
    if (AppendItem(*object, tag::DigitalSignaturesSequence, signature) != DCM_SUCCESS) {
        RemoveLastItem(*object, tag::MACParametersSequence);
        return DCM_FAILURE;
    }
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::StreamElements(CDcmObjectCommon* object, unsigned long first, unsigned long last,
                                     MacContext& context, bool encapsulated)
{
    CMacStream stream(*context.pMac, encapsulated);
    if (object->WriteStream(first, last, context.nSyntax, &stream, CMacStream::WriteProc) != DCM_SUCCESS
        || !stream.Finish())
        return DCM_FAILURE;
    return DCM_SUCCESS;
}

// Feeds one element to the MAC, for signing and verifying alike, but the callers read a failure
// differently: SignItems leaves the element out, while VerifyMacSign rejects the signature.
// Sequences go to EncodeSequence, which calls back here for the elements of its items, so nesting
// is followed to any depth.
DCMRESULT CDcmSigner::EncodeElement(CDcmObjectCommon* object, unsigned long tag, MacContext& context)
{
    MC_VR vr = UNKNOWN_VR;
    int count = 0;
    if (!object || !context.pMac || object->GetAttributeInfo(tag, &vr, &count) != DCM_SUCCESS || vr == UNKNOWN_VR
        || IsSignable(tag) != DCM_SUCCESS)
        return DCM_FAILURE;
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: processing tag (0x%08X)", m_nInstance, static_cast<unsigned int>(tag));
    if (vr == SQ)
        return EncodeSequence(object, tag, context);
    // An encoding the filter cannot follow is not fed on: the element counts as not encoded.
    return StreamElements(object, tag, tag, context, vr == OB);
}

DCMRESULT CDcmSigner::EncodeSequence(CDcmObjectCommon* object, unsigned long tag, MacContext& context)
{
    static const unsigned char kItemTag[4] = {0xFE, 0xFF, 0x00, 0xE0};
    static const unsigned char kDelimiterTag[4] = {0xFE, 0xFF, 0xDD, 0xE0};
    // Tag in little-endian order, VR and two zero bytes: tag 00081140 gives 08 00 40 11 'S' 'Q' 00
    // 00. No sequence or item length is hashed, so the MAC does not depend on how lengths are
    // written; an empty sequence contributes these 8 bytes and the 4 of the delimiter.
    const unsigned char head[8] = {static_cast<unsigned char>(tag >> 16), static_cast<unsigned char>(tag >> 24),
                                   static_cast<unsigned char>(tag), static_cast<unsigned char>(tag >> 8),
                                   'S', 'Q', 0, 0};
    CMacAlgorithm& mac = *context.pMac;
    mac.Update(head, sizeof head);
    for (const int id : ItemIds(*object, tag)) {
        mac.Update(kItemTag, sizeof kItemTag);
        CDcmItem item(1);
        if (item.SetId(id, 0) != DCM_SUCCESS)
            continue;
        // Signatures inside an item are never part of a MAC, so that signing the item
        // later leaves this signature whole.
        for (const unsigned long inner : AttributeTags(item))
            if (!IsSignatureElement(inner))
                EncodeElement(&item, inner, context);
    }
    mac.Update(kDelimiterTag, sizeof kDelimiterTag);
    return DCM_SUCCESS;
}
