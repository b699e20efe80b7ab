// Verification: every signature of a data set and of the items of its sequences.
#include "Cresk/DcmSigner.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Cresk/Algorithm.h"
#include "Cresk/Certificate.h"
#include "Cresk/MacAlgorithm.h"
#include "Cresk/SignTools.h"
#include "Cresk/TrustStore.h"
#include "Gesmor/JqLogger.h"

using namespace cresk;

namespace {

// Verifies the signatures of a data set and, by recursion, of the items in its sequences. Each
// signature item is paired with the MAC parameters item of the same number at the same level; the
// MAC is then recomputed from what that item records, checked with the key of the embedded
// certificate, and the certificate is put to the trust store. One tally runs through all levels,
// so the caller learns how many pairs were checked and how many used MD5.
bool MacId(CDcmItem& item, unsigned short& number)
{
    return item.GetValue(tag::MACIDNumber, &number) == DCM_SUCCESS;
}

std::vector<unsigned long> SignedTags(CDcmItem& macItem)
{
    std::vector<unsigned long> tags;
    unsigned long tag = 0;
    // GetValue starts at the first value and GetNextValue moves on until it fails, so the stored
    // order is kept; a missing attribute gives an empty list.
    for (DCMRESULT r = macItem.GetValue(tag::DataElementsSigned, &tag); r == DCM_SUCCESS;
         r = macItem.GetNextValue(tag::DataElementsSigned, &tag))
        tags.push_back(tag);
    return tags;
}

} // namespace

DCMRESULT CDcmSigner::Verify(CDcmObjectCommon* object, int* weakMacs)
{
    // Cleared before the first return, so the caller's count is defined on every path; a null
    // pointer means it is not wanted.
    if (weakMacs)
        *weakMacs = 0;
    if (!object || object->GetId() == 0)
        return DCM_FAILURE;
    if (m_pTrust->IsEmpty()) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: verify failed: no trusted certificates set", m_nInstance);
        return DCM_FAILURE;
    }
    VerifyTally tally;
    const DCMRESULT result = VerifyObject(object, tally);
    if (weakMacs)
        *weakMacs = tally.weak;
    // VerifyObject also succeeds when it finds nothing to check, so a data set without signatures
    // has to be turned into a failure here.
    if (tally.checked == 0) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: verify failed: no signature", m_nInstance);
        return DCM_FAILURE;
    }
    return result;
}

DCMRESULT CDcmSigner::VerifyObject(CDcmObjectCommon* object, VerifyTally& tally)
{
    DCMRESULT result = DCM_SUCCESS;
    // MAC ID Numbers are unique only within one data set or item, so each level looks in its own
    // sequence.
    const std::vector<int> macIds = ItemIds(*object, tag::MACParametersSequence);
    for (const int signatureId : ItemIds(*object, tag::DigitalSignaturesSequence)) {
        CDcmItem signature(1);
        unsigned short number = 0;
        if (signature.SetId(signatureId, 0) != DCM_SUCCESS || !MacId(signature, number))
            continue;
        for (const int macId : macIds) {
            CDcmItem macItem(1);
            unsigned short macNumber = 0;
            if (macItem.SetId(macId, 0) != DCM_SUCCESS || !MacId(macItem, macNumber) || macNumber != number)
                continue;
            ++tally.checked;
            CString algorithm;
            macItem.GetValue(tag::MACAlgorithm, algorithm);
            // MD5 is only counted; the result still depends on the check below.
            if (algorithm == MacName(MAC_MD5))
                ++tally.weak;
            // A failure is remembered but does not stop the loop, so the remaining signatures are
            // still checked, logged and counted.
            if (VerifyMacSign(object, &macItem, &signature) != DCM_SUCCESS)
                result = DCM_FAILURE;
        }
    }
    for (const unsigned long tag : AttributeTags(*object)) {
        MC_VR vr = UNKNOWN_VR;
        int count = 0;
        if (object->GetAttributeInfo(tag, &vr, &count) != DCM_SUCCESS || vr != SQ)
            continue;
        for (const int id : ItemIds(*object, tag)) {
            CDcmItem item(1);
            if (item.SetId(id, 0) == DCM_SUCCESS && VerifyObject(&item, tally) != DCM_SUCCESS)
                result = DCM_FAILURE;
        }
    }
    return result;
}

DCMRESULT CDcmSigner::VerifyMacSign(CDcmObjectCommon* object, CDcmItem* macItem, CDcmItem* signature)
{
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: verify begins", m_nInstance);
    CString syntaxUID, uid, algorithmName;
    TRANSFER_SYNTAX syntax = INVALID_TRANSFER_SYNTAX;
    mac_t kind = MAC_SHA1;
    macItem->GetValue(tag::MACCalculationTransferSyntaxUID, syntaxUID);
    signature->GetValue(tag::DigitalSignatureUID, uid);
    macItem->GetValue(tag::MACAlgorithm, algorithmName);
    std::unique_ptr<CMacAlgorithm> mac;
    // The order matters: each step needs the one before it. When one fails, mac may be null, and
    // the later uses are skipped because they depend on ok.
    bool ok = CDcmObject::GetSyntaxCode(syntaxUID.Trim(), &syntax) == DCM_SUCCESS
              && MacFromName(algorithmName.Trim(), kind) && (mac = MakeMac(kind)) && mac->Initialize();
    if (ok && kind == MAC_MD5)
        Log(JQLOG_LEVEL_WARNING, L"dcmsign[%d]: verify: MAC algorithm MD5 is weak (uid=%s)", m_nInstance,
            uid.GetString());
    MacContext context{mac.get(), syntax};
    if (ok) {
        // A single listed element that cannot be encoded, for instance one since removed from the
        // data set, fails the signature; the remaining tags are then no longer fed.
        for (const unsigned long tag : SignedTags(*macItem))
            ok = ok && EncodeElement(object, tag, context) == DCM_SUCCESS;
    }
    std::vector<unsigned char> value;
    ok = ok && StreamElements(signature, tag::MACIDNumber, tag::CertificateType, context, false) == DCM_SUCCESS
         && mac->Finalize(value) && CheckSignature(*signature, value, mac->GetTypeId());
    if (!ok) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: verify failed (uid=%s)", m_nInstance, uid.GetString());
        return DCM_FAILURE;
    }
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: verify successful (uid=%s)", m_nInstance, uid.GetString());
    return DCM_SUCCESS;
}

// The certificate comes from the signature item itself, so a matching signature shows only that
// the holder of its key signed this MAC. Whether that signer is accepted is decided by m_pTrust,
// and both checks must pass.
bool CDcmSigner::CheckSignature(CDcmItem& signature, const std::vector<unsigned char>& mac, int typeId)
{
    std::vector<unsigned char> der, bytes;
    CCertificate certificate;
    if (ReadBytes(signature, tag::CertificateOfSigner, der) != DCM_SUCCESS
        || !certificate.LoadDer(der.data(), der.size())
        || ReadBytes(signature, tag::Signature, bytes) != DCM_SUCCESS)
        return false;
    std::unique_ptr<CAlgorithm> algorithm = certificate.MakeAlgorithm();
    if (!algorithm || !algorithm->Verify(typeId, mac, bytes))
        return false;
    CString reason;
    if (!m_pTrust->Trusts(certificate, reason)) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: signer certificate not trusted: %s", m_nInstance, reason.GetString());
        return false;
    }
    return true;
}
