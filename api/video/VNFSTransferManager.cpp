/*
 * Copies a file, or a byte range of it, from a share to a local path over a session kept between
 * calls. The constructor with a login, both setters and GetFile go through Connect, which keeps
 * the session while share, user and password stay the same and replaces it otherwise. GetFile
 * writes to a CVDownloadFile and commits it only after the copy has passed its checks, so an early
 * return leaves it uncommitted.
 */
#include "api/video/VNFSTransferManager.h"

#include "api/framework/ZeltoTrace.h"
#include "api/video/VDownloadFile.h"
#include "share/ShareFile.h"
#include "share/ShareSession.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

namespace nfstransfer {

constexpr size_t kChunk = 1024 * 1024;

// A path that climbs out of the share through a ".." segment.
bool ClimbsOut(const CString& path)
{
    // Both kinds of slash end a segment, so "a/../b" is split just like "a\..\b".
    CString rest = path;
    rest.Replace(L"/", L"\\");
    int start = 0;
    for (;;) {
        const int slash = rest.Find(L'\\', start);
        const CString segment = slash < 0 ? rest.Mid(start) : rest.Mid(start, slash - start);
        // The whole segment must equal "..", so a name such as "a..b" passes.
        if (segment == L"..")
            return true;
        // The last segment has no slash after it and is compared before the loop ends, which
        // catches "a\..". An empty path is one empty segment and gives false.
        if (slash < 0)
            return false;
        start = slash + 1;
    }
}

} // namespace nfstransfer

// A failed connection is not reported here; a later GetFile tries again and answers 2 if that
// fails too. The port is set before the body because Connect reads it.
CVNFSTransferManager::CVNFSTransferManager(CString share, CString user, CString password, int port) : m_nPort(port)
{
    Connect(share, user, password);
}

// Defined here because the unique_ptr needs the full CShareSession type to delete it, and the
// header only declares that type.
CVNFSTransferManager::~CVNFSTransferManager() = default;

// The copy takes the login but no session; its first DoConnection or GetFile opens one of its own.
CVNFSTransferManager::CVNFSTransferManager(const CVNFSTransferManager& other)
    : m_strShareName(other.m_strShareName), m_strUserName(other.m_strUserName), m_strPassword(other.m_strPassword),
      m_nPort(other.m_nPort)
{
}

CVNFSTransferManager& CVNFSTransferManager::operator=(const CVNFSTransferManager& other)
{
    if (this != &other) {
        // The old session must go: Connect does not compare ports, so with equal strings it would
        // go on using a session opened on the old port.
        m_pSession.reset();
        m_strShareName = other.m_strShareName;
        m_strUserName = other.m_strUserName;
        m_strPassword = other.m_strPassword;
        m_nPort = other.m_nPort;
    }
    return *this;
}

int CVNFSTransferManager::ValidateHostName(const CString& name)
{
    return name.GetLength() >= 2 && name[0] == L'\\' && name[1] == L'\\' ? 1 : 0;
}

// A name that ValidateHostName refuses changes nothing: the former share and its session stay in
// use.
int CVNFSTransferManager::SetServerURL(CString share) { return Connect(share, m_strUserName, m_strPassword); }

int CVNFSTransferManager::SetLoginInfo(CString user, CString password)
{
    // Needs a share set before: with an empty share name Connect returns before it stores the
    // login.
    return Connect(m_strShareName, user, password);
}

int CVNFSTransferManager::DoConnection() { return Connect(m_strShareName, m_strUserName, m_strPassword); }

int CVNFSTransferManager::Connect(const CString& share, const CString& user, const CString& password)
{
    if (!ValidateHostName(share))
        return 0;
    if (m_pSession && share == m_strShareName && user == m_strUserName && password == m_strPassword)
        return 1;
    m_pSession.reset();
    // Kept even when refused: a new share and then a new login (the downloader's order) must
    // reach the new share with the new login.
    m_strShareName = share;
    // DoConnection passes these very members as the arguments, so they must not be cleared before
    // this point.
    m_strUserName = user;
    m_strPassword = password;
    auto session = std::make_unique<CShareSession>(ShareLogin{user, password, CString()}, m_nPort);
    int error = 0;
    // A session that did not start never gets to Connect and leaves error at 0, hence the ENETDOWN
    // that is traced in its place.
    if (!session->IsStarted() || !session->Connect(share, &error)) {
        TraceConnectionError(session->IsStarted() ? error : ENETDOWN);
        return 0;
    }
    ZeltoTraceEx(L"[ CVNFSTransferManager ] NFS Connection : Success. [%s]\n", share.GetString());
    m_pSession = std::move(session);
    return 1;
}

void CVNFSTransferManager::TraceConnectionError(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        ZeltoTraceEx(L"[ CVNFSTransferManager ] NFS Connection : Access to the network resource was denied.\n");
        return;
    case ENOENT:
        ZeltoTraceEx(L"[ CVNFSTransferManager ] NFS Connection : The value specified by the lpRemoteName member is not "
                     L"acceptable to any network resource provider, either because the resource name is invalid, or "
                     L"because the named resource cannot be located. \n");
        return;
    case ECONNREFUSED:
    case EHOSTUNREACH:
        ZeltoTraceEx(L"[ CVNFSTransferManager ] NFS Connection : The network is unavailable. \n");
        return;
    default:
        ZeltoTraceEx(L"[ CVNFSTransferManager ] NFS Connection : Unknown Error. (%d)\n", error);
    }
}

int CVNFSTransferManager::GetFile(CString remotePath, CString localPath, ULONGLONG from, ULONGLONG to)
{
    // Comes first because the code below dereferences m_pSession, which is set whenever this gives
    // 1.
    if (DoConnection() != 1)
        return 2;
    const bool whole = from == 0 && to == 0;
    if ((!whole && to < from) || nfstransfer::ClimbsOut(remotePath))
        return 0;
    CShareFile file;
    int error = 0;
    if (!file.Open(*m_pSession, remotePath, &error) || !file.Seek(static_cast<LONGLONG>(from))) {
        ZeltoTraceEx(L"[ CVNFSTransferManager ] GetNFSFile Error (%d)\n", error);
        return 0;
    }
    const LONGLONG length = file.GetLength();
    // The end is inclusive: from 100 to 199 is 100 bytes. A whole copy has no limit of its own and
    // stops at the read that gives 0.
    ULONGLONG left = whole ? std::numeric_limits<ULONGLONG>::max() : to - from + 1;
    CVDownloadFile out(localPath);
    if (!out.Open())
        return 0;
    std::vector<BYTE> chunk(std::min<ULONGLONG>(nfstransfer::kChunk, std::max<ULONGLONG>(left, 1)));
    while (left > 0) {
        // The last request is cut to what is left: a range of 1,500,000 bytes asks for 1,048,576
        // and, if that came in full, then for 451,424.
        const LONGLONG read = file.Read(chunk.data(), static_cast<size_t>(std::min<ULONGLONG>(chunk.size(), left)));
        if (read < 0) {
            ZeltoTraceEx(L"[ CVNFSTransferManager ] GetNFSFile Error (%d)\n", EIO);
            return 0;
        }
        // A range past the file's end gives what the file holds.
        if (read == 0)
            break;
        if (!out.Write(chunk.data(), static_cast<size_t>(read)))
            return 0;
        left -= static_cast<ULONGLONG>(read);
    }
    // A whole copy that ended before the file's length lost its end.
    if (whole && length >= 0 && out.GetWritten() != static_cast<ULONGLONG>(length))
        return 0;
    return out.Commit() ? 1 : 0;
}
