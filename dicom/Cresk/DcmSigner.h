// Digital signatures of DICOM data sets (PS3.15 Annex C): a MAC over chosen elements,
// signed with the signer's private key and kept in MAC Parameters (4FFE,0001) and
// Digital Signatures (FFFA,FFFA) items; verification recomputes and checks each one.
// A signature counts only when its certificate chains to a trusted certificate.
#pragma once

#include "Ambrel/DcmTypes.h"
#include "Cresk/CreskExport.h"
#include "Cresk/PasswordProc.h"
#include "base/CString.h"

#include <memory>
#include <vector>

class CDcmObjectCommon;
class CDcmItem;
class CJqLogger;
class CCertificate;
class CPrivateKey;
class CMacAlgorithm;
class CTrustStore;

enum signprof_t : int {
    SIGNPROF_BASE_RSA = 0,
    SIGNPROF_CREATOR_RSA = 1,
    SIGNPROF_AUTHORIZATION_RSA = 2,
};

enum mac_t : int {
    MAC_RIPEMD160 = 0,
    MAC_MD5 = 1,   // weak: still read, reported by Verify
    MAC_SHA1 = 2,
};

class CRESK_EXPORT CDcmSigner {
public:
    explicit CDcmSigner(CJqLogger* logger);
    virtual ~CDcmSigner();
    CDcmSigner(const CDcmSigner&) = delete;
    CDcmSigner& operator=(const CDcmSigner&) = delete;

    // Adds the profile's elements to the list (which is not emptied first).
    DCMRESULT SetSignProfile(signprof_t profile);
    DCMRESULT GetSignProfile(signprof_t* profile) const;
    DCMRESULT SetMacAlgorithm(mac_t mac);
    DCMRESULT GetMacAlgorithm(mac_t* mac) const;
    DCMRESULT SetCertificate(const CString& path);
    // Without a callback `userData` is the password itself (a narrow text, or null),
    // handed over by OnSetPrivateKeyPassword. Nothing of it is kept.
    DCMRESULT SetPrivateKey(const CString& path, void* userData, DCM_PASSWORD_PROC password = nullptr);
    // The certificates that signers' certificates must chain to: a PEM file and, when not
    // empty, a hashed folder. Verify fails for every signature until they are set.
    DCMRESULT SetTrustedCertificates(const CString& file, const CString& folder);
    // The root of new Digital Signature UIDs; by default the organisation's root and 1970.
    void SetSignatureUIDRoot(const CString& root) { m_strUIDRoot = root; }
    CString GetSignatureUIDRoot() const { return m_strUIDRoot; }
    static CString DefaultSignatureUIDRoot();

    DCMRESULT IsSignable(unsigned long tag) const;
    DCMRESULT IncludeElement(unsigned long tag);
    DCMRESULT ExcludeElement(unsigned long tag);
    DCMRESULT ExcludeAllElements();
    const std::vector<unsigned long>& GetElements() const { return m_elements; }

    // Adds one signature over the listed elements; the data set is unchanged on failure.
    DCMRESULT Sign(CDcmObjectCommon* object);
    // Checks every signature of the data set and of the items of its sequences. Fails
    // when there is none. `weakMacs`, when given, receives how many of the signatures
    // checked use the weak MD5 MAC.
    DCMRESULT Verify(CDcmObjectCommon* object, int* weakMacs = nullptr);

protected:
    // The default password callback hands over what this returns: the password text in
    // `userData` copied into the buffer (at most `size` bytes, no terminator), its length,
    // or -1 without one. A subclass may ask the user instead.
    virtual int OnSetPrivateKeyPassword(char* buffer, int size, int writing, void* userData);

    // What a MAC is computed with: the digest and the transfer syntax of the encoding.
    struct MacContext {
        CMacAlgorithm* pMac;
        TRANSFER_SYNTAX nSyntax;
    };
    // Feeds one element of the data set into the MAC.
    DCMRESULT EncodeElement(CDcmObjectCommon* object, unsigned long tag, MacContext& context);
    // Checks one signature: `signature` made over `macItem`'s parameters.
    DCMRESULT VerifyMacSign(CDcmObjectCommon* object, CDcmItem* macItem, CDcmItem* signature);

private:
    struct VerifyTally {
        int checked = 0;
        int weak = 0;
    };
    struct PasswordRequest;
    static int DefaultPassword(char* buffer, int size, int writing, void* request);

    DCMRESULT VerifyObject(CDcmObjectCommon* object, VerifyTally& tally);
    DCMRESULT EncodeSequence(CDcmObjectCommon* object, unsigned long tag, MacContext& context);
    DCMRESULT StreamElements(CDcmObjectCommon* object, unsigned long first, unsigned long last,
                             MacContext& context, bool encapsulated);
    DCMRESULT BuildItems(CDcmObjectCommon* object, CDcmItem& macItem, CDcmItem& signature);
    DCMRESULT SignItems(CDcmObjectCommon* object, CDcmItem& macItem, CDcmItem& signature);
    DCMRESULT AppendItems(CDcmObjectCommon* object, CDcmItem& macItem, CDcmItem& signature);
    bool CheckSignature(CDcmItem& signature, const std::vector<unsigned char>& mac, int typeId);
    void AddListWithRepeatingGroups(const unsigned long* tags, size_t count);
    void AddList(const unsigned long* tags, size_t count);
    CString NewSignatureUID() const;
    void Log(unsigned int level, const wchar_t* format, ...) const;

    int m_nInstance;
    CJqLogger* m_pLogger;
    signprof_t m_nProfile = SIGNPROF_BASE_RSA;
    std::vector<unsigned long> m_elements;
    mac_t m_nMac = MAC_SHA1;
    std::unique_ptr<CCertificate> m_pCertificate;
    std::unique_ptr<CPrivateKey> m_pPrivateKey;
    std::unique_ptr<CTrustStore> m_pTrust;
    CString m_strUIDRoot;
};
