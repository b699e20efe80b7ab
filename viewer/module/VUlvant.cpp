/*
 * Moves files between this machine and web servers by two routes. StoreFiles posts DICOM files to
 * the server whose address the global site object gives; UploadFile, DownloadFile and
 * GetServerFileList work on the share described by the values set beforehand, which stay in force
 * until Clear. The inherited client does the transfer and keeps what a download brought, so its
 * data or list is read right after FileDown. During a store it reports back through OnDcmStore,
 * whose count of refusals decides the result. The transfer methods answer 1 for success and 0 for
 * failure.
 */
#include "viewer/module/VUlvant.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "base/File.h"
#include "base/FileException.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "xml/XMLDOMNodeList.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace vulvant {

constexpr wchar_t kFileUpPath[] = L"/Quellar/Quellar.dll?FileUp";

// The first file's patient, study and series texts, as the store posts them.
void ReadStoreTexts(const CString& path, DcmStoreInfo& info)
{
    auto* app = static_cast<CDcmApp*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalDcmApp));
    auto object = std::make_unique<CDcmObject>();
    // A file that cannot be read leaves the texts empty; StoreFiles still goes on to post.
    if (app == nullptr || object->Open(path) != DCM_SUCCESS || object->ReadFile(*app) != DCM_SUCCESS)
        return;
    // Each row pairs a tag, group in the upper 16 bits and element in the lower, with the member
    // that receives its text: 0x00100020 is (0010,0020), the patient ID. A further text needs only
    // a further row.
    const struct {
        unsigned long tag;
        CString DcmCommonInfo::*field;
    } fields[] = {{0x00100010, &DcmCommonInfo::m_strPatientName},      {0x00100020, &DcmCommonInfo::m_strPatientID},
                  {0x00100030, &DcmCommonInfo::m_strPatientBirthDate}, {0x00100040, &DcmCommonInfo::m_strPatientSex},
                  {0x0020000D, &DcmCommonInfo::m_strStudyInstanceUID}, {0x00080020, &DcmCommonInfo::m_strStudyDate},
                  {0x00080030, &DcmCommonInfo::m_strStudyTime},        {0x00200010, &DcmCommonInfo::m_strStudyID},
                  {0x00080050, &DcmCommonInfo::m_strAccessionNo},      {0x00081030, &DcmCommonInfo::m_strStudyDesc},
                  {0x0020000E, &DcmCommonInfo::m_strSeriesInstanceUID}, {0x00080060, &DcmCommonInfo::m_strModality},
                  {0x00200011, &DcmCommonInfo::m_strSeriesNo},         {0x00080021, &DcmCommonInfo::m_strSeriesDate},
                  {0x00080031, &DcmCommonInfo::m_strSeriesTime},       {0x0008103E, &DcmCommonInfo::m_strSeriesDesc}};
    for (const auto& field : fields) {
        CString value;
        // A tag the file lacks leaves its member as it was. DICOM pads text values to an even
        // length, hence the trim.
        if (object->GetValue(field.tag, value) == DCM_SUCCESS)
            info.*field.field = value.Trim();
    }
}

// A name the server hands out becomes a file in the given folder only when it names no other.
bool IsPlainFileName(const CString& name)
{
    // The ".." test refuses the two dots anywhere, so "a..b" fails too, while "a.dcm" passes.
    return !name.IsEmpty() && name.Find(L'/') < 0 && name.Find(L'\\') < 0 && name.Find(L"..") < 0;
}

} // namespace vulvant

// The outputs are filled step by step, so after a false answer some may already be written and
// none should be used.
bool CVUlvant::SplitUrl(const CString& url, CString& service, CString& server, CString& object, unsigned short& port)
{
    const int scheme = url.Find(L"://");
    // Find gives -1 without a separator and 0 when nothing stands before it; neither names a
    // service.
    if (scheme <= 0)
        return false;
    service = url.Left(scheme);
    service.MakeLower();
    if (service != L"http" && service != L"https")
        return false;
    CString rest = url.Mid(scheme + 3);
    const int slash = rest.Find(L'/');
    CString authority = slash >= 0 ? rest.Left(slash) : rest;
    object = slash >= 0 ? rest.Mid(slash) : CString(L"/");
    port = service == L"https" ? 443 : 80;
    // For "srv:8443" the colon is at 3, which gives the server "srv" and the port 8443.
    const int colon = authority.ReverseFind(L':');
    if (colon >= 0) {
        // The digits live as long as the end pointer into them is read.
        const CString digits = authority.Mid(colon + 1);
        wchar_t* end = nullptr;
        const long number = std::wcstol(digits.GetString(), &end, 10);
        // Text after the digits, as in "80a", leaves end short of the terminator. No digits at all
        // give 0, and a number too large for long is clamped to its limit, so the range test
        // catches both.
        if (end == nullptr || *end != 0 || number <= 0 || number > 65535)
            return false;
        port = static_cast<unsigned short>(number);
        authority = authority.Left(colon);
    }
    server = authority;
    return !server.IsEmpty();
}

CString CVUlvant::SharePath() const
{
    CString path;
    path.Format(L"\\\\%s\\%s", static_cast<LPCWSTR>(m_strServer), static_cast<LPCWSTR>(m_strShare));
    if (!m_strRemoteFolder.IsEmpty())
        path += L"\\" + m_strRemoteFolder;
    return path;
}

void CVUlvant::SetRemoteFolder(const CString& folder)
{
    // Emptied first, so that after a refused name requests go to the share itself and not to the
    // folder set earlier.
    m_strRemoteFolder.Empty();
    if (folder.IsEmpty() || vulvant::IsPlainFileName(folder))
        m_strRemoteFolder = folder;
    else
        ZeltoTraceEx(L"[CVUlvant] remote folder refused: %s\n", static_cast<LPCWSTR>(folder));
}

unsigned short CVUlvant::SharePort() const
{
    // Any text other than "HTTP" leads to 443, and through ShareSecure to TLS.
    return m_strProtocol.IsEmpty() || m_strProtocol.CompareNoCase(L"HTTP") == 0 ? 80 : 443;
}

// DICOM data never goes in clear to the TLS port: there the certificate and host are checked.
BOOL CVUlvant::ShareSecure() const
{
    return SharePort() == 443 ? TRUE : FALSE;
}

int CVUlvant::StoreFiles(const std::vector<CString>& files)
{
    if (files.empty())
        return 0;
    DcmStoreInfo info;
    // Only the first file is read, so all files of one call are posted under its patient, study
    // and series texts.
    vulvant::ReadStoreTexts(files.front(), info);
    info.m_nFileType = 1;
    for (const CString& file : files)
        info.m_listFiles.AddTail(file);
    auto* site = static_cast<IXInfoFromServer*>(CXQuenrrAdarov::GetGlobalObject(corbant::kGlobalInfoFromServer));
    CString url;
    if (site == nullptr)
        return 0;
    site->GetWebServerURL(url);
    CString service;
    CString server;
    CString object;
    unsigned short port = 80;
    if (!SplitUrl(url, service, server, object, port))
        return 0;
    // The post succeeds as a whole even when the server refused some of its files, and a file
    // it refused is not stored.
    m_nRefusedFiles = 0;
    // The post has to stand on the left: OnDcmStore counts while it runs, and the count is read
    // only afterwards. TLS follows the service of the address here, not the port as for the share,
    // so https on port 8443 is still encrypted.
    return DcmStore(server, port, service == L"https" ? TRUE : FALSE, site->GetStorePath(), info, nullptr) == WA_OK &&
                   m_nRefusedFiles == 0
               ? 1
               : 0;
}

int CVUlvant::UploadFiles(const std::vector<CString>& files)
{
    return !files.empty() && StoreFiles(files) != 0 ? 1 : 0;
}

int CVUlvant::UploadFile()
{
    FileUpInfo info;
    info.m_strFilePath = SharePath();
    // The name is the path's last part (either separator).
    const int cut = std::max(m_strLocalFile.ReverseFind(L'/'), m_strLocalFile.ReverseFind(L'\\'));
    // In "/tmp/a.dcm" the last separator is at 4 and the name starts at 5. Without a separator cut
    // is -1, and Mid(0) takes the whole text.
    info.m_strFileName = m_strLocalFile.Mid(cut + 1);
    info.m_strStudyInstanceUID = m_strStudyUID;
    info.m_nFileType = 1;
    info.m_listFiles.AddTail(m_strLocalFile);
    return FileUp(m_strServer, SharePort(), ShareSecure(), vulvant::kFileUpPath, info, nullptr) == WA_OK ? 1 : 0;
}

int CVUlvant::DownloadFile(const CString& name, const CString& folder)
{
    // The name is used twice, in the request and in the local path, so it is checked before
    // either.
    if (!vulvant::IsPlainFileName(name))
        return 0;
    FileDownInfo info;
    info.m_strFilePath = SharePath();
    info.m_strFileName = name;
    info.m_strStudyUID = m_strStudyUID;
    info.m_nContentType = 1;
    if (FileDown(m_strServer, SharePort(), ShareSecure(), info) != WA_OK)
        return 0;
    CString target = folder;
    // An empty folder gets no slash, which would turn the name into a path at the root of the file
    // system.
    if (!target.IsEmpty() && target.Right(1) != L"/")
        target += L"/";
    target += name;
    CFile file;
    // Opened only after the download succeeded, because modeCreate empties an existing file; a
    // failed request leaves that file as it was.
    if (!file.Open(target, CFile::modeCreate | CFile::modeWrite))
        return 0;
    try {
        // A download of no bytes still counts as a success and leaves an empty file.
        if (GetDownSize() > 0)
            file.Write(GetDownData(), static_cast<UINT>(GetDownSize()));
    } catch (const CFileException&) {
        return 0;
    }
    return 1;
}

int CVUlvant::GetServerFileList(std::vector<CString>& files, int& count)
{
    // After a failure the list is empty but count keeps the caller's value, so count means
    // something only when the answer is 1.
    files.clear();
    FileDownInfo info;
    info.m_strFilePath = SharePath();
    info.m_strStudyUID = m_strStudyUID;
    info.m_nContentType = 3;
    if (FileDown(m_strServer, SharePort(), ShareSecure(), info) != WA_OK)
        return 0;
    IXMLDOMDocumentPtr list = GetFileList();
    IXMLDOMNodePtr response = list ? SelectSingleNode(list, L"//FileDown/response") : IXMLDOMNodePtr();
    if (!response)
        return 0;
    CString text;
    GetNodeTextByXPath(response, L"./count", text);
    // This is the number the server states; the names are collected separately from the file
    // elements. Text that is no number gives 0.
    count = static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
    IXMLDOMNodeListPtr names = count > 0 ? SelectNodes(response, L"./file") : IXMLDOMNodeListPtr();
    // For a count of 0 no names were selected, and the null test ends the loop at once; the answer
    // is then 1 with an empty list.
    for (long i = 0; names && i < names->Getlength(); ++i)
        files.push_back(names->Getitem(i)->Gettext());
    return 1;
}

// The count of refused files is left alone, as StoreFiles resets it before each post.
void CVUlvant::Clear()
{
    m_strServer.Empty();
    m_strShare.Empty();
    m_strStudyUID.Empty();
    m_strLocalFile.Empty();
    m_strProtocol.Empty();
    m_strRemoteFolder.Empty();
    m_nOption = 0;
}

BOOL CVUlvant::OnDcmStore(WAPHASE phase, unsigned, BOOL ok, void*)
{
    // Only a response that says no is counted; the other phases pass without effect.
    if (phase == WAP_RESPONSE && ok == FALSE)
        ++m_nRefusedFiles;
    return TRUE;
}
