#include "Cresk/DcmSigner.h"

#include "Ambrel/DcmUIDGenerator.h"
#include "Cresk/Algorithm.h"
#include "Cresk/Certificate.h"
#include "Cresk/MacAlgorithm.h"
#include "Cresk/PrivateKey.h"
#include "Cresk/SignTools.h"
#include "Cresk/TrustStore.h"
#include "Gesmor/JqLogger.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstring>
#include <iterator>

namespace {

std::atomic<int> s_nInstances{0};

// Element lists of the signature profiles; groups 5000 and 6000 of the lists with
// repeating groups stand for all 128 curve and overlay groups.
const unsigned long kCreatorHead[] = {0x00080016, 0x00080018, 0x00080012, 0x00080013, 0x0020000D, 0x0020000E};
const unsigned long kAuthorizationHead[] = {0x00080016, 0x00080018, 0x0020000D, 0x0020000E};
const unsigned long kListA[] = {0x00080070, 0x00080080, 0x00080081, 0x00081010, 0x00081040, 0x00081090,
                                0x00181000, 0x00181020, 0x00181050, 0x00181200, 0x00181201, 0x00280120};
const unsigned long kListB[] = {0x60000010, 0x60000011, 0x60000040, 0x60000050, 0x60000100, 0x60000102, 0x60003000,
                                0x60000022, 0x60000045, 0x60001500, 0x60001301, 0x60001302, 0x60001303};
const unsigned long kListC[] = {0x50000005, 0x00660015, 0x50000020, 0x50000103, 0x50003000, 0x50000022,
                                0x50000030, 0x50000040, 0x50000104, 0x50000105, 0x50000106, 0x50000110,
                                0x50000112, 0x50000114, 0x50002500, 0x50002600};
const unsigned long kListD[] = {0x00700001};
const unsigned long kListE[] = {0x00200013, 0x00200020, 0x00080023, 0x00080033, 0x00080008, 0x00200012, 0x0008002A,
                                0x00081140, 0x00082111, 0x00089215, 0x00082112, 0x0008113A, 0x00201002, 0x00204000,
                                0x00280300, 0x00280301, 0x00282110, 0x00282112, 0x00880200, 0x20500020};
const unsigned long kListF[] = {0x00280002, 0x00280004, 0x00280010, 0x00280011, 0x00280100, 0x00280101, 0x00280102,
                                0x00280103, 0x7FE00010, 0x00280006, 0x00280034, 0x00280106, 0x00280107,
                                0x00281101, 0x00281102, 0x00281103, 0x00281201, 0x00281202, 0x00281203};
const unsigned long kListG[] = {0x00200013, 0x0040A491, 0x0040A492, 0x0040A493, 0x00080023, 0x00080033, 0x0040A073,
                                0x0040A360, 0x0040A525, 0x0040A370, 0x0040A372, 0x0040A375, 0x0040A385};
const unsigned long kListH[] = {0x0040A032, 0x0040A504, 0x0040A730, 0x0040A040, 0x0040A043, 0x0040A050,
                                0x0040A160, 0x0040A120, 0x0040A121, 0x0040A122, 0x0040A123, 0x0040A124};
const unsigned long kListI[] = {0x54000100, 0x0040B020};

} // namespace

struct CDcmSigner::PasswordRequest {
    CDcmSigner* signer;
    void* userData;
};

CDcmSigner::CDcmSigner(CJqLogger* logger)
    : m_nInstance(++s_nInstances), m_pLogger(logger), m_pCertificate(std::make_unique<CCertificate>()),
      m_pPrivateKey(std::make_unique<CPrivateKey>()), m_pTrust(std::make_unique<CTrustStore>()),
      m_strUIDRoot(DefaultSignatureUIDRoot())
{
    CAlgorithm::RegisterLibrary();
}

CDcmSigner::~CDcmSigner() = default;

CString CDcmSigner::DefaultSignatureUIDRoot() { return CDcmUIDGenerator::DefaultRoot() + L".1970"; }

void CDcmSigner::Log(unsigned int level, const wchar_t* format, ...) const
{
    va_list args;
    va_start(args, format);
    JqLogV(m_pLogger, level, level - 1, format, args);
    va_end(args);
}

DCMRESULT CDcmSigner::SetSignProfile(signprof_t profile)
{
    switch (profile) {
    case SIGNPROF_BASE_RSA:
        Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: profile: Base RSA", m_nInstance);
        break;
    case SIGNPROF_CREATOR_RSA:
        AddList(kCreatorHead, std::size(kCreatorHead));
        AddList(kListA, std::size(kListA));
        Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: profile: Creator RSA", m_nInstance);
        break;
    case SIGNPROF_AUTHORIZATION_RSA:
        AddList(kAuthorizationHead, std::size(kAuthorizationHead));
        Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: profile: Authorization RSA", m_nInstance);
        break;
    default:
        return DCM_FAILURE;
    }
    if (profile != SIGNPROF_BASE_RSA) {
        AddListWithRepeatingGroups(kListB, std::size(kListB));
        AddListWithRepeatingGroups(kListC, std::size(kListC));
        for (const auto& [tags, count] : {std::pair{kListD, std::size(kListD)}, {kListE, std::size(kListE)},
                                          {kListF, std::size(kListF)}, {kListG, std::size(kListG)},
                                          {kListH, std::size(kListH)}, {kListI, std::size(kListI)}})
            AddList(tags, count);
    }
    m_nProfile = profile;
    return DCM_SUCCESS;
}

void CDcmSigner::AddList(const unsigned long* tags, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        IncludeElement(tags[i]);
}

void CDcmSigner::AddListWithRepeatingGroups(const unsigned long* tags, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const unsigned long group = tags[i] >> 16;
        if (group != 0x5000 && group != 0x6000) {
            IncludeElement(tags[i]);
            continue;
        }
        for (unsigned long repeat = 0; repeat <= 0xFE; repeat += 2)
            IncludeElement(((group + repeat) << 16) | (tags[i] & 0xFFFF));
    }
}

DCMRESULT CDcmSigner::GetSignProfile(signprof_t* profile) const
{
    if (!profile)
        return DCM_FAILURE;
    *profile = m_nProfile;
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::SetMacAlgorithm(mac_t mac)
{
    if (!cresk::MakeMac(mac))
        return DCM_FAILURE;
    m_nMac = mac;
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: MAC algorithm: %s", m_nInstance, cresk::MacName(mac));
    if (mac == MAC_MD5)
        Log(JQLOG_LEVEL_WARNING, L"dcmsign[%d]: MAC algorithm MD5 is weak: signatures made with it prove little",
            m_nInstance);
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::GetMacAlgorithm(mac_t* mac) const
{
    if (!mac)
        return DCM_FAILURE;
    *mac = m_nMac;
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::SetCertificate(const CString& path)
{
    if (!m_pCertificate->Load(path)) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: set certificate failed: %s", m_nInstance, path.GetString());
        return DCM_FAILURE;
    }
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: set certificate successful: %s", m_nInstance, path.GetString());
    return DCM_SUCCESS;
}

int CDcmSigner::DefaultPassword(char* buffer, int size, int writing, void* request)
{
    auto* r = static_cast<PasswordRequest*>(request);
    return r->signer->OnSetPrivateKeyPassword(buffer, size, writing, r->userData);
}

int CDcmSigner::OnSetPrivateKeyPassword(char* buffer, int size, int, void* userData)
{
    const char* password = static_cast<const char*>(userData);
    if (!password || !buffer || size < 0)
        return -1;
    const int length = static_cast<int>(strnlen(password, static_cast<size_t>(size)));
    std::memcpy(buffer, password, static_cast<size_t>(length));
    return length;
}

DCMRESULT CDcmSigner::SetPrivateKey(const CString& path, void* userData, DCM_PASSWORD_PROC password)
{
    PasswordRequest request{this, userData};
    const bool loaded = password ? m_pPrivateKey->Load(path, password, userData)
                                      : m_pPrivateKey->Load(path, DefaultPassword, &request);
    if (!loaded) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: set private key failed: %s", m_nInstance, path.GetString());
        return DCM_FAILURE;
    }
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: set private key successful: %s", m_nInstance, path.GetString());
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::SetTrustedCertificates(const CString& file, const CString& folder)
{
    if (!m_pTrust->Load(file, folder)) {
        Log(JQLOG_LEVEL_ERROR, L"dcmsign[%d]: set trusted certificates failed: %s %s", m_nInstance,
            file.GetString(), folder.GetString());
        return DCM_FAILURE;
    }
    Log(JQLOG_LEVEL_DEBUG, L"dcmsign[%d]: set trusted certificates successful: %s %s", m_nInstance,
        file.GetString(), folder.GetString());
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::IsSignable(unsigned long tag) const
{
    const unsigned long group = tag >> 16;
    if ((tag & 0xFFFF) == 0 || group < 0x0008 || tag == 0x00080001 || tag == 0xFFFCFFFC || tag == 0xFFFEE00D)
        return DCM_FAILURE;
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::IncludeElement(unsigned long tag)
{
    if (IsSignable(tag) != DCM_SUCCESS)
        return DCM_FAILURE;
    m_elements.push_back(tag);
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::ExcludeElement(unsigned long tag)
{
    m_elements.erase(std::remove(m_elements.begin(), m_elements.end(), tag), m_elements.end());
    return DCM_SUCCESS;
}

DCMRESULT CDcmSigner::ExcludeAllElements()
{
    m_elements.clear();
    return DCM_SUCCESS;
}
