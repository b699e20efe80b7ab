// The medium's integrity check: the disc's writer stored beside the program the SHA-256 digest
// of the image folders' size total and file count; a disc whose images were changed since
// gives another digest. The outcome is kept by the layout manager for the views.
#include "viewer/module/XQuenrrAdarov.h"

#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "base/Library.h"
#include "crypto/Digest.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/VViewerObjectSet.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace quenrr_adarov_medium {

// A stored digest is 64 digits; a longer file can never match, so more of it is not read.
constexpr std::streamsize kMaxHashFileBytes = 65536;

// Every entry of the folder: the callback takes the entry and whether it is a folder. Folders
// reached through links are not entered, so a link back up cannot make the walk endless.
template <typename Visit>
void ForEachEntry(const CString& folder, Visit visit)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(fs::path(folder.str()), error);
    if (error)
        return;
    for (const fs::directory_entry& entry : entries) {
        const fs::file_status own = entry.symlink_status(error);
        if (error)
            continue;
        if (fs::is_directory(own))
            visit(entry, true);
        else if (!fs::is_symlink(own) || !fs::is_directory(entry.status(error)))
            visit(entry, false);
    }
}

CString ImageFolder(const CString& root, LPCWSTR name)
{
    return root + L"/" + name;
}

} // namespace quenrr_adarov_medium

CString CXQuenrrAdarov::UptoHigherLevelDir(const CString& path)
{
    int cut = -1;
    for (int i = path.GetLength() - 1; i > 0 && cut < 0; --i)
        if (path[i] == L'/' || path[i] == L'\\')
            cut = i;
    return cut > 0 ? path.Left(cut) : CString();
}

void CXQuenrrAdarov::GetFolderSize(const CString& folder, BOOL recursive)
{
    quenrr_adarov_medium::ForEachEntry(folder, [&](const std::filesystem::directory_entry& entry, bool isFolder) {
        if (isFolder) {
            if (recursive)
                GetFolderSize(CString(entry.path().wstring().c_str()), recursive);
            return;
        }
        std::error_code error;
        const std::uintmax_t size = entry.file_size(error);
        if (!error)
            m_nFolderSize += static_cast<DWORD>(size & 0xFFFFFFFFu);
    });
}

int CXQuenrrAdarov::GetImageFolderSize(const CString& root)
{
    m_nFolderSize = 0;
    GetFolderSize(quenrr_adarov_medium::ImageFolder(root, L"IHE_PDI"), TRUE);
    const DWORD first = m_nFolderSize;
    m_nFolderSize = 0;
    GetFolderSize(quenrr_adarov_medium::ImageFolder(root, L"IMAGE"), TRUE);
    return static_cast<int>(static_cast<std::int32_t>(first + m_nFolderSize));
}

void CXQuenrrAdarov::FileCount(const CString& folder)
{
    quenrr_adarov_medium::ForEachEntry(folder, [&](const std::filesystem::directory_entry& entry, bool isFolder) {
        if (isFolder)
            FileCount(CString(entry.path().wstring().c_str()));
        else
            ++m_nFileCount;
    });
}

int CXQuenrrAdarov::GetImageFileCount(const CString& root)
{
    m_nFileCount = 0;
    FileCount(quenrr_adarov_medium::ImageFolder(root, L"IHE_PDI"));
    const DWORD first = m_nFileCount;
    m_nFileCount = 0;
    FileCount(quenrr_adarov_medium::ImageFolder(root, L"IMAGE"));
    return static_cast<int>(static_cast<std::int32_t>(first + m_nFileCount));
}

CString CXQuenrrAdarov::GetHashInputString(const CString& root)
{
    const int size = GetImageFolderSize(root);
    const int count = GetImageFileCount(root);
    CString text;
    text.Format(L"%d%d", size, count);
    return text;
}

CString CXQuenrrAdarov::HashProcess_Sha256(const CString& text)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < text.GetLength(); ++i)
        bytes.push_back(static_cast<unsigned char>(text[i] < 0x80 ? text[i] : L'?'));
    crypto::CDigest digest(crypto::DigestKind::Sha256);
    std::vector<unsigned char> result;
    if (!digest.Init() || !digest.Update(bytes.data(), bytes.size()) || !digest.Final(result))
        return CString();
    CString hex;
    for (const unsigned char byte : result)
        hex.AppendFormat(L"%02X", byte);
    ZeltoTraceEx(L"SHA-256 Result: %s", static_cast<LPCWSTR>(hex));
    return hex;
}

CString CXQuenrrAdarov::GetOriginalHashKey(const CString& folder)
{
    std::ifstream file(std::filesystem::path((folder + L"/Hash.dll").str()), std::ios::binary);
    if (!file)
        return CString();
    std::vector<char> bytes(static_cast<size_t>(quenrr_adarov_medium::kMaxHashFileBytes));
    file.read(bytes.data(), quenrr_adarov_medium::kMaxHashFileBytes);
    bytes.resize(static_cast<size_t>(file.gcount()));
    bytes.push_back(0);
    bytes.push_back(0);
    CString key;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) |
                                               (static_cast<unsigned char>(bytes[i + 1]) << 8));
        if (unit == 0)
            break;
        key.AppendChar(unit);
    }
    return key;
}

CString CXQuenrrAdarov::GetHashWarningMessage(const CString& folder)
{
    CString text;
    IXMLDOMDocumentPtr profile = CreateEmptyXMLDocument(FALSE);
    if (profile && LoadXMLFile(profile, folder + L"/SYSTEM_PROFILE.xml") != FALSE) {
        IXMLDOMNodePtr config = SelectSingleNode(IXMLDOMNodePtr(profile), L"//viewer_config");
        IXMLDOMNodePtr alert = config ? SelectSingleNode(config, L"./Alerts_for_tampering") : IXMLDOMNodePtr();
        if (alert)
            text = GetNodeText(alert);
    }
    return text.IsEmpty() ? CString(L"This file has been modified. Please contact your administrator.") : text;
}

// The medium the program was started on stands for both the program's folder and the disc's
// root; without one the program's own folder and its parent are taken.
int CXQuenrrAdarov::CheckMedium()
{
    CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();
    CString programFolder;
    CString root;
    if (auto* info = static_cast<IXSystemInfo*>(GetGlobalObject(corbant::kGlobalSystemInfo)))
        info->GetInfo(corbant::kSystemInfoMediumFolder, &programFolder, nullptr);
    while (programFolder.GetLength() > 1 && (programFolder.Right(1) == L"/" || programFolder.Right(1) == L"\\"))
        programFolder = programFolder.Left(programFolder.GetLength() - 1);
    if (!programFolder.IsEmpty()) {
        root = programFolder;
    } else {
        programFolder = CString(base::ProgramFolder().c_str());
        root = UptoHigherLevelDir(programFolder);
    }
    const CString stored = GetOriginalHashKey(programFolder);
    const CString computed = HashProcess_Sha256(GetHashInputString(root));
    layout.SetTamperFlag(stored.IsEmpty() || stored != computed ? 1 : 0);
    layout.SetWarningText(GetHashWarningMessage(programFolder));
    return 0;
}
