/*
 * Downloads archive files with GET and sends them with PUT, turning the outcome into one of the
 * kTransfer codes. A transfer first goes through ConnectByAddress (address form) or ConnectByHost
 * (host form), which keep the open session or have OpenConnection make a new one and record its
 * server; RequestUrl then builds the URL from that record. Fetch does the download for both forms,
 * but only the host form is cut into slices. Both forms share one session, one login and one CA
 * file. The connect methods compare their arguments with the stored members, so the setters
 * connect first and store afterwards.
 */
#include "api/video/VHTTPTransferManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/Profile.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/video/VDownloadFile.h"
#include "base/FileStatus.h"
#include "inet/HttpPut.h"
#include "inet/HttpSession.h"
#include "inet/HttpUrl.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace httptransfer {

constexpr ULONGLONG kMebibyte = 1024 * 1024;
using corbant::kSystemInfoCommonFolder;

// The first and last byte of a Content-Range "bytes first-last/total"; false when malformed.
bool ParseContentRange(const CString& range, ULONGLONG& first, ULONGLONG& last, long long& total)
{
    const CString text = range;
    if (text.Left(6).CompareNoCase(L"bytes ") != 0)
        return false;
    unsigned long long a = 0;
    unsigned long long b = 0;
    wchar_t totalText[32] = {};
    if (std::swscanf(text.GetString() + 6, L"%llu-%llu/%31ls", &a, &b, totalText) != 3 || b < a)
        return false;
    // The outputs are written only once the whole text has passed, so the caller's initial values
    // survive a malformed header. A total given as "*" becomes -1, length unknown.
    first = a;
    last = b;
    total = totalText[0] == L'*' ? -1 : std::wcstoll(totalText, nullptr, 10);
    return true;
}

// Whether the answer is the part asked for: a 206 must start at the first byte asked (and end
// at the last one when one was given); a 200 is the whole file, of use only from byte 0.
bool AnswerFitsRange(const HttpGetResult& answer, ULONGLONG from, long long to)
{
    // A resumed slice starts above 0, so a server that ignores the range and answers 200 is
    // refused: its body would put the file's first bytes in the middle of the local copy.
    if (answer.status == 200)
        return from == 0;
    if (answer.status != 206)
        return false;
    ULONGLONG first = 0;
    ULONGLONG last = 0;
    long long total = -1;
    if (!ParseContentRange(answer.contentRange, first, last, total) || first != from)
        return false;
    return to < 0 || last == static_cast<ULONGLONG>(to);
}

// The whole file's length the answer announces; -1 when it does not.
long long AnnouncedTotal(const HttpGetResult& answer)
{
    if (answer.status == 200)
        return answer.contentLength;
    ULONGLONG first = 0;
    ULONGLONG last = 0;
    long long total = -1;
    return ParseContentRange(answer.contentRange, first, last, total) ? total : -1;
}

CString SettingFilePath()
{
    CString folder;
    if (auto* info = GetGlobalObject<IXSystemInfo>(corbant::kGlobalSystemInfo))
        info->GetInfo(kSystemInfoCommonFolder, &folder, nullptr);
    // Also protects the index below, which needs at least one character. The empty result makes
    // GetReconnectionDownSize fall back to 5.
    if (folder.IsEmpty())
        return CString();
    if (folder[folder.GetLength() - 1] != L'/' && folder[folder.GetLength() - 1] != L'\\')
        folder += L"/";
    return folder + L"FileDownloader.ini";
}

} // namespace httptransfer

CVHTTPTransferManager::CVHTTPTransferManager(CString serverAddress, CString user, CString password,
                                             DWORD timeoutSeconds)
    : m_dwTimeoutMs(timeoutSeconds * 1000)
{
    m_bConnected = ConnectByAddress(serverAddress, user, password) == 1;
    m_strServerURL = serverAddress;
    m_strUserName = user;
    m_strPassword = password;
    // Read once per manager, so a change in the setting file reaches only managers made after it.
    m_nReconnectionDownSize = GetReconnectionDownSize();
}

CVHTTPTransferManager::CVHTTPTransferManager(CString host, int port, DWORD flags, CString user, CString password,
                                             DWORD timeoutSeconds)
    : m_dwTimeoutMs(timeoutSeconds * 1000)
{
    m_bConnected = ConnectByHost(host, port, flags, user, password, false) == 1;
    m_strServerName = host;
    m_nPort = port;
    m_strUserName = user;
    m_strPassword = password;
    m_dwFlags = flags;
    m_nReconnectionDownSize = GetReconnectionDownSize();
}

CVHTTPTransferManager::~CVHTTPTransferManager() = default;

void CVHTTPTransferManager::SetServerURL(CString address)
{
    // Must run before the new address is stored. In the other order ConnectByAddress would find
    // its argument equal to m_strServerURL and keep the session to the old server.
    ConnectByAddress(address, m_strUserName, m_strPassword);
    m_strServerURL = address;
}

void CVHTTPTransferManager::SetLoginInfo(CString user, CString password)
{
    ConnectByAddress(m_strServerURL, user, password);
    m_strUserName = user;
    m_strPassword = password;
}

void CVHTTPTransferManager::SetNewInfo(CString host, int port, DWORD flags, CString user, CString password)
{
    m_bConnected = ConnectByHost(host, port, flags, user, password, false) == 1;
    m_strServerName = host;
    m_nPort = port;
    m_dwFlags = flags;
    m_strUserName = user;
    m_strPassword = password;
}

int CVHTTPTransferManager::DoConnection()
{
    return ConnectByAddress(m_strServerURL, m_strUserName, m_strPassword);
}

int CVHTTPTransferManager::OpenConnection(bool secure, const CString& server, int port, const CString& user)
{
    // Dropped before the checks, so that a failure leaves no session behind. Fetch relies on this
    // and takes a null pointer after a reopen as the sign that it failed.
    m_pConnection.reset();
    m_bConnectionSecure = secure;
    m_strConnectionServer = server;
    m_nConnectionPort = static_cast<unsigned short>(port);
    HttpUrlParts parts;
    // The port is tested as the int it came in as: the cast above turns 65616 into 80, which would
    // pass. Joining and splitting the URL again tests the server name.
    if (port < 1 || port > 65535 || !SplitHttpUrl(JoinHttpUrl(secure, server, m_nConnectionPort, L"/"), parts)) {
        ZeltoTraceEx(L"[ CVHTTPTransferManager ] DoConnection - Wrong server!\n");
        m_bConnected = FALSE;
        return 0;
    }
    // Plain http would carry the login readable by anyone on the way.
    if (!secure && !user.IsEmpty()) {
        ZeltoTraceEx(L"[ CVHTTPTransferManager ] DoConnection - A login goes only to https servers\n");
        m_bConnected = FALSE;
        return 0;
    }
    // The session is not told the server here, so nothing has been contacted yet. A return of 1
    // means the address and login were acceptable; a server that is down shows up only in the
    // transfer.
    m_pConnection = std::make_unique<CHttpSession>();
    ZeltoTraceEx(L"[ CVHTTPTransferManager ] DoConnection - Done\n");
    return 1;
}

int CVHTTPTransferManager::ConnectByAddress(const CString& address, const CString& user, const CString& password)
{
    // GetFile, SetFile and DoConnection pass the stored members themselves, so for them this holds
    // whenever a session exists, and they open one only when there is none.
    if (m_pConnection && address == m_strServerURL && user == m_strUserName && password == m_strPassword) {
        ZeltoTraceEx(L"[ CVHTTPTransferManager ] DoConnection - Already connected! HostName[%s] ID[%s]\n",
                     address.GetString(), user.GetString());
        m_bConnected = TRUE;
        return 1;
    }
    m_dwFlags = 0;
    HttpUrlParts parts;
    if (!SplitHttpUrl(address, parts)) {
        ZeltoTraceEx(L"[ CVHTTPTransferManager ] DoConnection - Wrong protocol!\n");
        m_pConnection.reset();
        m_bConnected = FALSE;
        return 0;
    }
    if (parts.secure)
        m_dwFlags = kInternetFlagSecure;
    return OpenConnection(parts.secure, parts.server, parts.port, user);
}

// With force a new session is opened even though nothing changed, which Fetch needs between
// slices. The host and flags are stored here, while m_nPort and the login are left to the callers.
int CVHTTPTransferManager::ConnectByHost(const CString& host, int port, DWORD flags, const CString& user,
                                         const CString& password, bool force)
{
    // Another port or scheme is another server, even under the same host name.
    if (!force && m_pConnection && host == m_strServerName && port == m_nConnectionPort &&
        ((flags & kInternetFlagSecure) != 0) == m_bConnectionSecure && user == m_strUserName &&
        password == m_strPassword) {
        m_bConnected = TRUE;
        return 1;
    }
    m_strServerName = host;
    m_dwFlags = flags;
    return OpenConnection((flags & kInternetFlagSecure) != 0, host, port, user);
}

CString CVHTTPTransferManager::RequestUrl(const CString& objectPath) const
{
    return JoinHttpUrl(m_bConnectionSecure, m_strConnectionServer, m_nConnectionPort, objectPath);
}

// The order of the tests decides the code. The status comes before the body's error, so a 404
// whose body was cut off is still kTransferFileNotFound. Any 4xx gives that code, a 503 gives
// kTransferGeneralError.
int CVHTTPTransferManager::AnswerOf(const HttpGetResult& answer) const
{
    if (answer.refusedLogin)
        return kTransferConnectionError;
    if (!answer.answered)
        return answer.timedOut ? kTransferTimeout : kTransferConnectionError;
    if (answer.status >= 400 && answer.status < 500)
        return kTransferFileNotFound;
    if (answer.status < 200 || answer.status >= 300)
        return kTransferGeneralError;
    // A body that ended before its announced length, or stalled, is no file.
    if (!answer.error.IsEmpty())
        return answer.timedOut ? kTransferTimeout : kTransferGeneralError;
    return kTransferFileRetrieved;
}

int CVHTTPTransferManager::GetFile(CString objectPath, CString localPath, ULONGLONG from, ULONGLONG to)
{
    if (ConnectByAddress(m_strServerURL, m_strUserName, m_strPassword) != 1)
        return kTransferConnectionError;
    return Fetch(objectPath, localPath, from, to, false);
}

int CVHTTPTransferManager::GetFile2(CString objectPath, CString localPath, ULONGLONG from, ULONGLONG to)
{
    if (ConnectByHost(m_strServerName, m_nPort, m_dwFlags, m_strUserName, m_strPassword, false) != 1)
        return kTransferConnectionError;
    return Fetch(objectPath, localPath, from, to, true);
}

// With 5 MiB slices a whole file of 12 MiB is asked for from bytes 0, 5242880 and 10485760; the
// third answer ends before its slice is full, which ends the loop. The pieces are appended to one
// CVDownloadFile, whose written count is both the resume point and the final check.
int CVHTTPTransferManager::Fetch(const CString& objectPath, const CString& localPath, ULONGLONG from, ULONGLONG to,
                                 bool sliced)
{
    // Both ends are inclusive, so 0 to 0 would be the first byte alone. It stands for the whole
    // file instead, and that single byte cannot be asked for.
    const bool whole = from == 0 && to == 0;
    if (!whole && to < from)
        return kTransferGeneralError;
    // The session takes signed positions and -1 as "no last byte"; a larger value would turn
    // negative in the casts below.
    if (to > static_cast<ULONGLONG>(std::numeric_limits<long long>::max()))
        return kTransferGeneralError;
    // A setting of 0 or less becomes 5 and one of 200 becomes 50. A slice must hold at least one
    // byte, or the loop would never advance.
    int size = m_nReconnectionDownSize;
    if (size < 1)
        size = 5;
    size = std::min(size, 50);
    const ULONGLONG slice =
        sliced ? static_cast<ULONGLONG>(size) * httptransfer::kMebibyte : std::numeric_limits<ULONGLONG>::max();
    const ULONGLONG wanted = whole ? std::numeric_limits<ULONGLONG>::max() : to - from + 1;
    const long long lastAsked = whole ? -1 : static_cast<long long>(to);
    CVDownloadFile out(localPath);
    if (!out.Open())
        return kTransferFileSaveError;
    HttpGetOptions options;
    options.caFile = m_strCAFile;
    options.user = m_strUserName;
    options.password = m_strPassword;
    options.connectTimeoutMs = static_cast<long>(m_dwTimeoutMs);
    options.stallTimeoutMs = static_cast<long>(m_dwTimeoutMs);
    long long total = -1;
    for (bool first = true;; first = false) {
        const ULONGLONG start = from + out.GetWritten();
        ULONGLONG inSlice = 0;
        bool sliceFull = false;
        // Takes what the slice and the range still hold; more than that ends the request.
        const auto sink = [&](const void* bytes, size_t length) {
            // When a block ends exactly at the slice's end it is taken whole and the request goes
            // on. The next block then finds room 0, sets sliceFull and stops the request; if no
            // block follows, the file has ended and no further slice is asked for.
            const ULONGLONG room = std::min(slice - inSlice, wanted - out.GetWritten());
            const size_t take = static_cast<size_t>(std::min<ULONGLONG>(room, length));
            if (take > 0 && !out.Write(bytes, take))
                return false;
            inSlice += take;
            sliceFull = take < length && inSlice == slice;
            return take == length;
        };
        const HttpGetResult answer =
            m_pConnection->Get(RequestUrl(objectPath), static_cast<long long>(start), lastAsked, options, sink);
        const int code = AnswerOf(answer);
        if (code != kTransferFileRetrieved)
            return code;
        if (out.IsFailed())
            return kTransferFileSaveError;
        if (!httptransfer::AnswerFitsRange(answer, start, lastAsked))
            return kTransferGeneralError;
        if (first)
            total = httptransfer::AnnouncedTotal(answer);
        if (!sliceFull)
            break;
        // The next slice on a connection of its own, from where this one stopped.
        ConnectByHost(m_strServerName, m_nPort, m_dwFlags, m_strUserName, m_strPassword, true);
        if (!m_pConnection)
            return kTransferConnectionError;
    }
    // A whole file of unannounced length is accepted as it came. A range may also stop short at
    // the file's end: a 200 with 9000 bytes, asked for 0 to 20480, is complete because 0 + 9000
    // equals the announced total.
    const bool complete =
        whole ? total < 0 || out.GetWritten() == static_cast<ULONGLONG>(total)
              : out.GetWritten() == wanted || (total >= 0 && from + out.GetWritten() == static_cast<ULONGLONG>(total));
    if (!complete)
        return kTransferGeneralError;
    // Reached only with complete content; the earlier returns leave the file uncommitted.
    return out.Commit() ? kTransferFileRetrieved : kTransferFileSaveError;
}

int CVHTTPTransferManager::SetFile(CString localPath, CString objectPath)
{
    // The PUT does not use the session, but RequestUrl needs the server that connecting records.
    // Below, a missing local file gives the same code as a 4xx answer to a GET.
    if (ConnectByAddress(m_strServerURL, m_strUserName, m_strPassword) != 1)
        return kTransferConnectionError;
    if (GetFileAttributesW(localPath) == INVALID_FILE_ATTRIBUTES)
        return kTransferFileNotFound;
    HttpPutOptions options;
    options.caFile = m_strCAFile;
    options.timeoutMs = static_cast<long>(m_dwTimeoutMs);
    const HttpPutResult answer = HttpPutFile(RequestUrl(objectPath), localPath, options);
    ZeltoTraceEx(L"[ CVHTTPTransferManager ] SetFile - Source[%s] Target[%s] Status[%ld]\n", localPath.GetString(),
                 objectPath.GetString(), answer.status);
    return answer.answered && answer.status >= 200 && answer.status < 300 ? kTransferFileSent : kTransferFileSendError;
}

CString CVHTTPTransferManager::GetErrorString(int code)
{
    // Indexed by the kTransfer codes, so the texts must keep the enum's order, and a new code
    // needs both a text here and a higher bound below.
    static const wchar_t* const kTexts[] = {L"General Error",   L"No error - File retrieved", L"Connection error",
                                            L"File not found",  L"Not enough memory",         L"Timeout",
                                            L"File save error", L"No error - File sent",      L"File send error"};
    return code >= 0 && code < 9 ? CString(kTexts[code]) : CString(L"Wrong error code");
}

int CVHTTPTransferManager::GetReconnectionDownSize()
{
    const CString path = httptransfer::SettingFilePath();
    // Returned without limits; Fetch applies them when it works out the slice.
    return path.IsEmpty() ? 5 : CProfile(path).GetInt(L"FILEDOWNLOADER", L"SIZE", 5);
}
