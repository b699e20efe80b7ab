/*
 * Fetches one file, or a byte range of it, into a local store path, trying the places it may be
 * kept in turn until one delivers. Download first parses the location into members, then runs one
 * of two forms: the current one names volumes whose address and login the host supplies, the older
 * one carries server, shares and logins itself. Either goes over a Windows share or HTTP as the
 * host's settings choose, except that an older location can also name a local file to copy. The
 * transfer managers are created on first use and kept between downloads, so each attempt sets its
 * server and login before asking for the file.
 */
#include "api/video/VFileDownloader.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VShareLogin.h"
#include "api/instance/VolumePath.h"
#include "api/video/VDownloadFile.h"
#include "api/video/VHTTPTransferManager.h"
#include "api/video/VNFSTransferManager.h"
#include "base/File.h"
#include "base/FileSystem.h"
#include "inet/HttpUrl.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace filedownloader {

// End of the range DownloadHeader asks for, counted from 0, so that the parser gets the start of
// the file without the rest being fetched.
constexpr ULONGLONG kHeaderLastByte = 20480;
// A login text is cut first into pairs at this character, then each pair into user name and
// password at the next one.
constexpr wchar_t kPairSeparator = L'\x0202';
constexpr wchar_t kLoginSeparator = L'\x0101';

// Keeps empty parts, so positions stay meaningful: "a||b" gives "a", "" and "b". The result has at
// least one part, even for an empty text, which is why callers may read parts[0] or front()
// unchecked.
std::vector<CString> Split(const CString& text, wchar_t separator)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int at = text.Find(separator, start);
        parts.push_back(at < 0 ? text.Mid(start) : text.Mid(start, at - start));
        if (at < 0)
            return parts;
        start = at + 1;
    }
}

// base + separator + path, with one separator between them however the base ends.
CString JoinBase(CString base, const CString& path, wchar_t separator)
{
    // Strips trailing slashes of both kinds: "vol//" and "a/b" joined with '/' give "vol/a/b".
    while (!base.IsEmpty() && (base[base.GetLength() - 1] == L'/' || base[base.GetLength() - 1] == L'\\'))
        base = base.Left(base.GetLength() - 1);
    return base + separator + path;
}

// A text shorter than the prefix does not match; one equal to it does.
bool StartsWithNoCase(const CString& text, const wchar_t* prefix)
{
    const int length = static_cast<int>(wcslen(prefix));
    return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

// The volume's base (share path or web address) and login; false when the host knows no such
// volume.
bool FindVolume(IXInfoFromServer& host, const CString& id, const CString& filter, CString& base, CString& user,
                CString& password)
{
    // The login strings are emptied before the host is asked, so a volume without a login does not
    // inherit what the caller's strings held. The result depends on the base alone, not on whether
    // a login was found.
    base = host.GetVolumeRootPath(id, filter);
    user.Empty();
    password.Empty();
    host.GetVolumeLogin(id, user, password, filter);
    return !base.IsEmpty();
}

// Both settings must be non-zero for the share route; otherwise the download goes over HTTP.
bool IsShareTransfer(IXInfoFromServer& host)
{
    return host.IsShareAccessEnabled() != 0 && host.IsShareAccessAllowed() != 0;
}

} // namespace filedownloader

CVFileDownloader::CVFileDownloader() = default;

CVFileDownloader::~CVFileDownloader()
{
    // The older form's passwords stay in the object between downloads, so they are wiped here as
    // well as when a new login replaces them.
    for (CString& password : m_passwords)
        CVShareLogin::Wipe(password);
}

DWORD CVFileDownloader::TimeoutSeconds() const
{
    // Rounds up to whole seconds and gives at least 1: 1500 ms becomes 2499 / 1000 = 2, and 0 ms
    // becomes 1.
    return static_cast<DWORD>(std::max(1, (m_nTimeoutMs + 999) / 1000));
}

int CVFileDownloader::Download(CString location, CString login, CString storePath, ULONGLONG from, ULONGLONG to,
                               int olderForm)
{
    // Must come first: the forms below take no location or path, but read the members this sets.
    SetFullInfo(location, login, storePath, olderForm);
    if (m_strStorePath.IsEmpty())
        return 0;
    const int done = olderForm != 0 ? DownloadOlderForm(from, to) : DownloadCurrentForm(from, to);
    // What an earlier download left at the store path is no copy of this file.
    if (done != 1)
        DeleteFile(m_strStorePath);
    return done == 1 ? 1 : 0;
}

CDcmObject* CVFileDownloader::DownloadHeader(CString location, CString login, CString storePath)
{
    SetStorePath(storePath);
    if (Download(location, login, storePath, 0, filedownloader::kHeaderLastByte, 0) != 1)
        return nullptr;
    // From here on a failure leaves the downloaded file at the store path, since Download deletes
    // it just when the transfer itself fails.
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, storePath, 0) != DTM_SUCCESS || parser.GetHeader() == nullptr)
        return nullptr;
    // The header is duplicated into an object of its own because the parser ends with this method.
    // Until release, the unique_ptr frees the copy if Duplicate fails.
    auto object = std::make_unique<CDcmObject>();
    if (parser.GetHeader()->Duplicate(object.get(), *app) != DCM_SUCCESS)
        return nullptr;
    return object.release(); // the caller owns the header
}

void CVFileDownloader::SetFullInfo(CString location, CString login, CString storePath, int olderForm)
{
    // In the older form the location has to be set before the login, which is ignored while no
    // location is held. The current form does not use the login argument: the host gives one per
    // volume.
    if (olderForm != 0) {
        SetXMLFileLocation(location);
        SetXMLLoginInfo(login);
    } else {
        ParseLocation(location);
    }
    SetStorePath(storePath);
}

void CVFileDownloader::ParseLocation(const CString& location)
{
    // An empty location keeps the path and volumes of the previous call.
    if (location.IsEmpty())
        return;
    m_volumeIDs.clear();
    const std::vector<CString> parts = filedownloader::Split(location, L'|');
    // No bar: the whole text names a volume and no path.
    m_strRelativePath = parts.size() == 1 ? CString() : parts.front();
    // "dir/f|V1||V2" gives the path "dir/f" and the volumes V1 and V2, tried in that order. A lone
    // "V1" gives the volume V1 and an empty path, which DownloadCurrentForm then refuses.
    for (size_t i = parts.size() == 1 ? 0 : 1; i < parts.size(); ++i)
        if (!parts[i].IsEmpty())
            m_volumeIDs.push_back(parts[i]);
}

void CVFileDownloader::SetXMLFileLocation(CString location)
{
    // Stored even when empty: SetXMLLoginInfo looks at it, and then keeps the old logins just as
    // the old shares are kept here.
    m_strFileLocationXML = location;
    if (location.IsEmpty())
        return;
    m_shareNames.clear();
    m_fileLocations.clear();
    const std::vector<CString> parts = filedownloader::Split(location, L'|');
    // An empty first part keeps the server address of an earlier location.
    if (!parts[0].IsEmpty())
        m_strServerAddress = parts[0];
    if (!filedownloader::StartsWithNoCase(m_strServerAddress, L"\\\\") &&
        (m_strServerAddress.GetLength() < 5 || (!filedownloader::StartsWithNoCase(m_strServerAddress, L"HTTP") &&
                                                !filedownloader::StartsWithNoCase(m_strServerAddress, L"FTP:"))))
        m_strServerAddress = L"HTTP://" + m_strServerAddress;
    // In "srv|a/f|x|S1|S2" the file is "a/f" and the shares are S1 and S2; the third part is not
    // read. The file is stored once per share, so that both lists run on the same index.
    const CString file = parts.size() > 1 ? parts[1] : CString();
    for (size_t i = 3; i < parts.size(); ++i) {
        m_shareNames.push_back(parts[i]);
        m_fileLocations.push_back(file);
    }
}

void CVFileDownloader::SetXMLLoginInfo(CString login)
{
    m_strLoginXML = login;
    if (m_strFileLocationXML.IsEmpty())
        return;
    // Wiping has to come before the clear below, after which the strings can no longer be reached.
    for (CString& password : m_passwords)
        CVShareLogin::Wipe(password);
    m_userNames.clear();
    m_passwords.clear();
    if (login.IsEmpty())
        return;
    // The first pair belongs to the first share, the second to the second. A pair without the
    // inner separator is a user name with an empty password; pushing both keeps the two lists
    // equally long.
    for (const CString& pair : filedownloader::Split(login, filedownloader::kPairSeparator)) {
        const int at = pair.Find(filedownloader::kLoginSeparator);
        m_userNames.push_back(at < 0 ? pair : pair.Left(at));
        m_passwords.push_back(at < 0 ? CString() : pair.Mid(at + 1));
    }
}

int CVFileDownloader::DownloadCurrentForm(ULONGLONG from, ULONGLONG to)
{
    auto* host = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (host == nullptr) {
        ZeltoTraceEx(L"[ CVFileDownloader ] No information from the server: nothing downloaded\n");
        return 0;
    }
    // The server's path stays under its volume: no root, drive or "..".
    if (m_strRelativePath.IsEmpty() || !IsPathUnderVolumeRoot(m_strRelativePath)) {
        ZeltoTraceEx(L"[ CVFileDownloader ] The location names no path under its volume\n");
        return 0;
    }
    // The host's settings are read at each download, so a change takes effect with the next one.
    return filedownloader::IsShareTransfer(*host) ? NewDownloadNFS(*host, from, to) : NewDownloadHTTP(*host, from, to);
}

CVHTTPTransferManager& CVFileDownloader::HttpManager(const CString& server, int port, DWORD flags,
                                                     const CString& user, const CString& password)
{
    // One manager serves all volumes: created for the first, then pointed at each next server and
    // login. The reference returned stays owned by this object.
    if (!m_pHttpManager)
        m_pHttpManager =
            std::make_unique<CVHTTPTransferManager>(server, port, flags, user, password, TimeoutSeconds());
    else
        m_pHttpManager->SetNewInfo(server, port, flags, user, password);
    // Neither the constructor nor SetNewInfo takes the CA file, so it is set on both ways; the
    // timeout is set again for a reused manager.
    m_pHttpManager->SetCAFile(m_strCAFile);
    m_pHttpManager->SetTimeout(TimeoutSeconds());
    return *m_pHttpManager;
}

CVNFSTransferManager& CVFileDownloader::ShareManager(const CString& share, const CString& user,
                                                     const CString& password)
{
    // The port is given at creation; a reused manager gets a new share and login.
    if (!m_pShareManager) {
        m_pShareManager = std::make_unique<CVNFSTransferManager>(share, user, password, m_nSharePort);
    } else {
        m_pShareManager->SetServerURL(share);
        m_pShareManager->SetLoginInfo(user, password);
    }
    return *m_pShareManager;
}

int CVFileDownloader::NewDownloadHTTP(IXInfoFromServer& host, ULONGLONG from, ULONGLONG to)
{
    for (size_t i = 0; i < m_volumeIDs.size(); ++i) {
        CString base;
        CString user;
        CString password;
        // A volume the host does not know is passed over and the next one tried.
        if (!filedownloader::FindVolume(host, m_volumeIDs[i], m_strHostFilter, base, user, password))
            continue;
        HttpUrlParts parts;
        if (!SplitHttpUrl(filedownloader::JoinBase(base, m_strRelativePath, L'/'), parts)) {
            ZeltoTraceEx(L"[ CVFileDownloader ] NewDownloadHTTP - Wrong protocol!\n");
            CVShareLogin::Wipe(password);
            return 0;
        }
        CVHTTPTransferManager& manager =
            HttpManager(parts.server, parts.port, parts.secure ? kInternetFlagSecure : 0, user, password);
        // Wiped once the manager has been given the login, before the transfer starts; it must not
        // move above the HttpManager call.
        CVShareLogin::Wipe(password);
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadHTTP - strURL[%s] range[%llu-%llu] ID[%s] i[%d]\n",
                     parts.object.GetString(), from, to, user.GetString(), static_cast<int>(i));
        const int result = manager.GetFile2(parts.object, m_strStorePath, from, to);
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadHTTP - Result[%d]\n", result);
        if (result == kTransferFileRetrieved)
            return 1;
    }
    return 0;
}

int CVFileDownloader::NewDownloadNFS(IXInfoFromServer& host, ULONGLONG from, ULONGLONG to)
{
    // Works on a copy, since the member keeps the server's slashes for HTTP: "a/f" becomes "a\f"
    // here.
    CString relative = m_strRelativePath;
    relative.Replace(L"/", L"\\");
    for (size_t i = 0; i < m_volumeIDs.size(); ++i) {
        CString base;
        CString user;
        CString password;
        filedownloader::FindVolume(host, m_volumeIDs[i], m_strHostFilter, base, user, password);
        CVNFSTransferManager& manager = ShareManager(base, user, password);
        CVShareLogin::Wipe(password);
        const CString file = filedownloader::JoinBase(base, relative, L'\\');
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadNFS - strFileName[%s] ID[%s] i[%d]\n", file.GetString(),
                     user.GetString(), static_cast<int>(i));
        const int result = manager.GetFile(file, m_strStorePath, from, to);
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadNFS - Result[%d]\n", result);
        if (result == kTransferFileRetrieved)
            return 1;
    }
    return 0;
}

int CVFileDownloader::DownloadOlderForm(ULONGLONG from, ULONGLONG to)
{
    if (m_shareNames.empty())
        return 0;
    // An empty first share marks a local file, as in "srv|C:\f|x|", where the closing bar yields
    // an empty fourth part. This is settled before the host is looked up, so a local copy works
    // without one.
    if (m_shareNames.front().IsEmpty())
        return CopyLocalFile(from, to);
    auto* host = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (host == nullptr)
        return 0;
    return filedownloader::IsShareTransfer(*host) ? DownloadNFS(from, to) : DownloadHTTP(from, to);
}

int CVFileDownloader::DownloadHTTP(ULONGLONG from, ULONGLONG to)
{
    for (size_t i = 0; i < m_shareNames.size(); ++i) {
        // Shares, logins and files run on one index. The first share without a login of its own
        // ends the attempt, so an empty login downloads nothing here.
        if (i >= m_userNames.size() || i >= m_passwords.size() || i >= m_fileLocations.size())
            return 0;
        if (!m_pHttpManager)
            m_pHttpManager = std::make_unique<CVHTTPTransferManager>(m_strServerAddress, CString(), CString(),
                                                                     TimeoutSeconds());
        else
            m_pHttpManager->SetServerURL(m_strServerAddress);
        m_pHttpManager->SetCAFile(m_strCAFile);
        m_pHttpManager->SetLoginInfo(m_userNames[i], m_passwords[i]);
        const CString object = L"/" + m_shareNames[i] + L"/" + m_fileLocations[i];
        // The path is checked without its leading slash, because the check refuses a path that
        // starts at a root. A refused share is skipped and the next one tried.
        if (!IsPathUnderVolumeRoot(m_shareNames[i] + L"/" + m_fileLocations[i]))
            continue;
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadHTTP - strURL[%s] range[%llu-%llu] ID[%s] i[%d]\n",
                     object.GetString(), from, to, m_userNames[i].GetString(), static_cast<int>(i));
        const int result = m_pHttpManager->GetFile(object, m_strStorePath, from, to);
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadHTTP - Result[%d]\n", result);
        if (result == kTransferFileRetrieved)
            return 1;
    }
    return 0;
}

int CVFileDownloader::DownloadNFS(ULONGLONG from, ULONGLONG to)
{
    CString server;
    if (!filedownloader::StartsWithNoCase(m_strServerAddress, L"\\\\")) {
        HttpUrlParts parts;
        if (SplitHttpUrl(m_strServerAddress, parts))
            server = parts.server;
    }
    const CString root = L"\\\\" + server;
    for (size_t i = 0; i < m_shareNames.size(); ++i) {
        if (i >= m_userNames.size() || i >= m_passwords.size() || i >= m_fileLocations.size())
            return 0;
        CString location = m_fileLocations[i];
        location.Replace(L"/", L"\\");
        const CString share = root + L"\\" + m_shareNames[i];
        CVNFSTransferManager& manager = ShareManager(share, m_userNames[i], m_passwords[i]);
        const CString file = share + L"\\" + location;
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadNFS - strFileName[%s] ID[%s] i[%d]\n", file.GetString(),
                     m_userNames[i].GetString(), static_cast<int>(i));
        const int result = manager.GetFile(file, m_strStorePath, from, to);
        ZeltoTraceEx(L"[ CVFileDownloader ] @ DownloadNFS - Result[%d]\n", result);
        if (result == kTransferFileRetrieved)
            return 1;
    }
    return 0;
}

int CVFileDownloader::CopyLocalFile(ULONGLONG from, ULONGLONG to) const
{
    // A range of 0 to 0 stands for the whole file, so it cannot ask for the first byte alone. In
    // other ranges the end may not lie before the start.
    const bool whole = from == 0 && to == 0;
    if (m_fileLocations.empty() || (!whole && to < from))
        return 0;
    CFile in;
    if (!in.Open(m_fileLocations.front(), CFile::modeRead | CFile::typeBinary)) {
        ZeltoTraceEx(L"File not found!\n");
        return 0;
    }
    CVDownloadFile out(m_strStorePath);
    if (!out.Open()) {
        ZeltoTraceEx(L"File write failure!\n");
        return 0;
    }
    try {
        in.Seek(static_cast<LONGLONG>(from), CFile::begin);
        // Both ends of the range count: 100 to 199 is 199 - 100 + 1 = 100 bytes. For the whole
        // file the count is the largest there is, and the end of the input stops the loop instead.
        ULONGLONG left = whole ? std::numeric_limits<ULONGLONG>::max() : to - from + 1;
        std::vector<BYTE> chunk(1024 * 1024);
        while (left > 0) {
            // The chunk size caps each read at 1 MiB, so the cast to UINT loses nothing.
            const UINT read = in.Read(chunk.data(), static_cast<UINT>(std::min<ULONGLONG>(chunk.size(), left)));
            // An input that ends before the range does is no failure: what was read is committed.
            if (read == 0)
                break;
            if (!out.Write(chunk.data(), read))
                return 0;
            left -= read;
        }
    } catch (...) {
        // Whatever is thrown while seeking, allocating, reading or writing becomes an ordinary
        // failure, and Download then deletes the store path.
        return 0;
    }
    // The copy counts as done once the commit succeeds, not when the last chunk is written.
    return out.Commit() ? 1 : 0;
}
