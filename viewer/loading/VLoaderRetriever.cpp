/*
 * Fetches an image file, or a byte range of it, by one of three routes: a local file, a network
 * share or a web server. Local and share reads hold m_lock from start to end, so they run one at a
 * time; web reads take it just long enough to copy the settings and can run beside them. A cancel
 * is a shared atomic mark, looked at between share chunks and handed to the web request by
 * pointer. Share reads reuse a logged-on session and tune their chunk size to measured speed,
 * while web reads check the answer's status, range and length before reporting success.
 */
#include "viewer/loading/VLoaderRetriever.h"

#include "api/framework/ZeltoTrace.h"
#include "base/DebugOutput.h"
#include "base/File.h"
#include "base/VirtualMemory.h"
#include "inet/HttpConnectionPool.h"
#include "inet/HttpGet.h"
#include "share/ShareFile.h"
#include "share/ShareSession.h"
#include "viewer/loading/VLazySingleton.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <vector>

namespace loaderretriever {

// The retrieval chunk grows and shrinks by this step, and never goes below it.
constexpr DWORD kChunkStepBytes = 4096;

CVLazySingleton<CVLoaderRetriever> g_retriever;

// Null means either a size of 0 or a failed reservation, so a caller for whom 0 is a valid size
// has to tell the two apart itself, as GetNFSFile does for an empty file.
BYTE* Allocate(DWORD size)
{
    if (size == 0)
        return nullptr;
    return static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE));
}

// Takes the pointer by reference and nulls it, so that the caller's own variable no longer points
// at freed memory. VirtualFree demands a size of 0 with MEM_RELEASE.
void Release(BYTE*& buffer)
{
    if (buffer != nullptr)
        VirtualFree(buffer, 0, MEM_RELEASE);
    buffer = nullptr;
}

// Because 0 to 0 stands for the whole file, the single byte at offset 0 can't be asked for as a
// range. For example, (0, 0) and (0, 0xFFFFFFFF) are whole, while (0, 99) and (100, 0) are not.
bool IsWholeFile(DWORD from, DWORD to)
{
    return from == 0 && (to == 0 || to == 0xFFFFFFFFu);
}

bool StartsWithNoCase(const CString& text, LPCWSTR prefix)
{
    const size_t length = std::wcslen(prefix);
    // The length is compared first, so a text shorter than the prefix is refused before Left is
    // called.
    return static_cast<size_t>(text.GetLength()) >= length &&
           text.Left(static_cast<int>(length)).CompareNoCase(prefix) == 0;
}

// "bytes first-last/total" naming exactly the range asked.
bool RangeAnswers(const CString& contentRange, DWORD from, DWORD to)
{
    unsigned long long first = 0;
    unsigned long long last = 0;
    if (std::swscanf(contentRange.GetString(), L"bytes %llu-%llu", &first, &last) != 2)
        return false;
    return first == from && last == to;
}

// The share to log on to: a frame's location splits after its server (\\host, then
// \share\file), so a share path that names no share takes the path's first segment.
CString ShareToConnect(const CString& sharePath, const CString& path)
{
    CString share = sharePath;
    share.Replace(L"/", L"\\");
    share.TrimRight(L'\\');
    // A backslash found after the leading pair means that the share is already named, and the text
    // is then returned as it was given, not with its slashes changed.
    if (share.Left(2) != L"\\\\" || share.Find(L'\\', 2) > 0)
        return sharePath;
    CString rest = path;
    rest.Replace(L"/", L"\\");
    rest.TrimLeft(L'\\');
    const int end = rest.Find(L'\\');
    // With \\host and \images\ct\1.dcm, rest is images\ct\1.dcm, end is 6 and the result is
    // \\host\images. A path of one segment has no share to give, so the share path is returned
    // unchanged.
    return end > 0 ? share + L"\\" + rest.Left(end) : sharePath;
}

// The hundreds digit of an HTTP status: 206 gives 2, 404 gives 4.
int StatusClass(long status)
{
    return static_cast<int>(status / 100);
}

} // namespace loaderretriever

CVLoaderRetriever::CVLoaderRetriever() : m_http(std::make_unique<CHttpConnectionPool>()) {}

// Defined here rather than in the header, because the unique_ptr members need the complete pool
// and session types to delete them.
CVLoaderRetriever::~CVLoaderRetriever() = default;

CVLoaderRetriever* CVLoaderRetriever::GetRetriever()
{
    return loaderretriever::g_retriever.Get();
}

// Pointers handed out by GetRetriever must not be used after this.
void CVLoaderRetriever::DeleteRetriever()
{
    loaderretriever::g_retriever.Destroy();
}

// Reads the range in one go under the lock and doesn't look at the cancel mark. A buffer given by
// the caller must hold to - from + 1 bytes.
int CVLoaderRetriever::GetLocalFileRange(const CString& path, DWORD from, DWORD to, BYTE** buffer, DWORD* size)
{
    if (path.IsEmpty() || buffer == nullptr || size == nullptr)
        return LRS_NOT_FOUND;
    CSingleLock lock(&m_lock, TRUE);
    if (to < from)
        return LRS_ERROR;
    // Both ends are included: 100 to 199 is 100 bytes.
    const DWORD wanted = to - from + 1;
    // Remembered because a failure may release just a buffer taken here; one given by the caller
    // stays the caller's.
    const bool allocated = *buffer == nullptr;
    if (allocated && (*buffer = loaderretriever::Allocate(wanted)) == nullptr)
        return LRS_NO_MEMORY;
    ZeltoTraceEx(L"OnCall Local loading image Start %s\n", path.GetString());
    CFile file;
    int result = LRS_SUCCESS;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        result = LRS_NOT_FOUND;
    } else {
        try {
            file.Seek(from, CFile::begin);
            *size = file.Read(*buffer, wanted);
            // A file shorter than its frame table says is a broken file, not a short frame.
            if (*size != wanted)
                result = LRS_ERROR;
        } catch (...) {
            // A failed seek or read is turned into a result here, so that the file is still closed
            // and the buffer released below.
            result = LRS_ERROR;
        }
        file.Close();
    }
    ZeltoTraceEx(L"OnCall Local loading image End %s\n", path.GetString());
    if (result != LRS_SUCCESS && allocated)
        loaderretriever::Release(*buffer);
    return result;
}

// Splits the start of a file into two buffers in one pass. With headerSize 128 and to 1127, the
// header gets bytes 0 to 127 and the body the 1000 bytes from 128 to 1127.
int CVLoaderRetriever::GetLocalFileWithHeader(const CString& path, DWORD headerSize, DWORD to, BYTE** body,
                                              DWORD* bodySize, BYTE** header)
{
    if (path.IsEmpty() || body == nullptr || bodySize == nullptr || header == nullptr)
        return LRS_NOT_FOUND;
    CSingleLock lock(&m_lock, TRUE);
    if (to < headerSize)
        return LRS_ERROR;
    const DWORD wanted = to - headerSize + 1;
    const bool bodyAllocated = *body == nullptr;
    const bool headerAllocated = *header == nullptr;
    if (bodyAllocated)
        *body = loaderretriever::Allocate(wanted);
    if (headerAllocated && headerSize > 0)
        *header = loaderretriever::Allocate(headerSize);
    // The two allocations are judged together, so that when one fails the other is given back. A
    // null header is no failure when headerSize is 0.
    if (*body == nullptr || (headerSize > 0 && *header == nullptr)) {
        if (bodyAllocated)
            loaderretriever::Release(*body);
        if (headerAllocated)
            loaderretriever::Release(*header);
        return LRS_NO_MEMORY;
    }
    ZeltoTraceEx(L"OnCall Local loading image Start %s\n", path.GetString());
    CFile file;
    int result = LRS_SUCCESS;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary)) {
        result = LRS_NOT_FOUND;
    } else {
        try {
            // The header must be read before the body: there is no seek, and the body starts where
            // this read leaves the file position.
            if (headerSize > 0 && file.Read(*header, headerSize) != headerSize)
                result = LRS_ERROR;
            *bodySize = file.Read(*body, wanted);
            if (*bodySize != wanted)
                result = LRS_ERROR;
        } catch (...) {
            result = LRS_ERROR;
        }
        file.Close();
    }
    ZeltoTraceEx(L"OnCall Local loading image End %s\n", path.GetString());
    if (result != LRS_SUCCESS) {
        if (bodyAllocated)
            loaderretriever::Release(*body);
        if (headerAllocated)
            loaderretriever::Release(*header);
    }
    return result;
}

// Logs on to the share, opens the file, then reads it either whole in a single call or as a range
// in chunks. Just the chunked read can be cancelled and adjusts the chunk size.
int CVLoaderRetriever::GetNFSFile(const CString& sharePath, const CString& path, DWORD from, DWORD to, int flags,
                                  BYTE** buffer, DWORD* size, const CString& user, const CString& password)
{
    if (buffer == nullptr || size == nullptr)
        return LRS_ERROR;
    CSingleLock lock(&m_lock, TRUE);
    const int profile = (flags & 1) != 0 ? 1 : 0;
    // This is stored in the profile, so later reads with the same bit 0 start from the large chunk
    // as well.
    if ((flags & 2) != 0)
        m_chunkSize[profile] = kLargeChunk;
    // Clears a mark left by an earlier cancel, which would otherwise stop this read after its
    // first chunk. It is done under the lock, when no other share read is running.
    ResetCancel();
    *size = 0;
    int error = 0;
    CShareSession* session = ShareSessionFor(loaderretriever::ShareToConnect(sharePath, path), user, password, &error);
    if (session == nullptr) {
        ZeltoTraceEx(L"NFS Connection : Failed (%d). [%s]\n", error, sharePath.GetString());
        return LRS_ERROR;
    }
    ZeltoTraceEx(L"NFS Connection : Success. [%s]\n", sharePath.GetString());
    CString full = sharePath;
    // A separator is added when neither side brings one: \\host\images and 1.dcm become
    // \\host\images\1.dcm.
    if (!full.IsEmpty() && full.Right(1) != L"\\" && full.Right(1) != L"/" && !path.IsEmpty() &&
        path.Left(1) != L"\\" && path.Left(1) != L"/")
        full += L"\\";
    full += path;
    CShareFile file;
    if (!file.Open(*session, full, &error)) {
        ZeltoTraceEx(L"[ CVLoaderRetriever ] GetNFSFile Error (%d)\n", error);
        return LRS_NOT_FOUND;
    }
    if (loaderretriever::IsWholeFile(from, to)) {
        const LONGLONG length = file.GetLength();
        if (length < 0 || length > 0x7FFFFFFF)
            return LRS_ERROR;
        // An empty file gets no buffer from Allocate, yet counts as success with a size of 0 and a
        // null buffer.
        if (*buffer == nullptr && (*buffer = loaderretriever::Allocate(static_cast<DWORD>(length))) == nullptr)
            return length == 0 ? LRS_SUCCESS : LRS_NO_MEMORY;
        const LONGLONG read = file.Read(*buffer, static_cast<size_t>(length));
        if (read != length)
            return LRS_NOT_FOUND;
        *size = static_cast<DWORD>(read);
        return LRS_SUCCESS;
    }
    if (to < from)
        return LRS_ERROR;
    if (*buffer == nullptr && (*buffer = loaderretriever::Allocate(to - from + 1)) == nullptr)
        return LRS_NO_MEMORY;
    return ReadShareChunks(&file, from, to, flags, *buffer, size);
}

// The session returned stays owned by m_shareSession and lasts until a later call replaces or
// drops it, so callers use it while they hold m_lock.
CShareSession* CVLoaderRetriever::ShareSessionFor(const CString& share, const CString& user, const CString& password,
                                                  int* error)
{
    const ShareLogin login{user, password, CString()};
    if (!m_shareSession || !m_shareSession->Serves(login, m_nSharePort)) {
        m_shareSession.reset();
        // The list of connected shares describes one session and has to be emptied with it;
        // otherwise a new session would skip the logon to a share it never connected.
        m_connectedShares.clear();
        auto session = std::make_unique<CShareSession>(login, m_nSharePort);
        if (!session->IsStarted()) {
            *error = EIO;
            return nullptr;
        }
        m_shareSession = std::move(session);
    }
    for (const CString& connected : m_connectedShares)
        if (connected.CompareNoCase(share) == 0)
            return m_shareSession.get();
    if (!m_shareSession->Connect(share, error)) {
        // A refused logon keeps nothing of the session.
        m_shareSession.reset();
        m_connectedShares.clear();
        return nullptr;
    }
    m_connectedShares.push_back(share);
    return m_shareSession.get();
}

// Expects m_lock to be held and the buffer to have room for the whole range. It reports the bytes
// read so far in size, also when the read is cancelled or falls short.
int CVLoaderRetriever::ReadShareChunks(void* handle, DWORD from, DWORD to, int flags, BYTE* buffer, DWORD* size)
{
    auto* file = static_cast<CShareFile*>(handle);
    const int profile = (flags & 1) != 0 ? 1 : 0;
    if (!file->Seek(from))
        return LRS_NOT_FOUND;
    const DWORD chunk = m_chunkSize[profile];
    // end is included in the chunk, so a full chunk asks for chunk + 1 bytes. For 0 to 299999 with
    // a chunk of 131072, the reads are 0 to 131072, 131073 to 262145 and 262146 to 299999.
    DWORD end = std::min<DWORD>(to, from + chunk);
    DWORD read = 0;
    int chunks = 0;
    double seconds = 0.0;
    int result = LRS_SUCCESS;
    m_lastChunks.clear();
    while (from <= to) {
        // Recorded before the read, so the list also holds the length of a chunk that then fails.
        m_lastChunks.push_back(end - from + 1);
        const auto start = std::chrono::steady_clock::now();
        const LONGLONG got = file->Read(buffer + read, end - from + 1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (got < 0) {
            result = LRS_NOT_FOUND;
            break;
        }
        read += static_cast<DWORD>(got);
        ++chunks;
        if (static_cast<DWORD>(got) != end - from + 1) {
            result = LRS_ERROR; // the file ends before the range
            break;
        }
        // A cancel that arrives during the last chunk is ignored, since the range is complete by
        // then and the read succeeds.
        if (IsCancelled() && end < to && (flags & 2) == 0) {
            result = LRS_CANCELLED;
            break;
        }
        if (end == to)
            break;
        from = end + 1;
        end = std::min<DWORD>(to, from + chunk);
    }
    // The average time per chunk sets the size for the next read; this one kept its own copy. In
    // profile 0, an average under 0.2 s takes 131072 to 135168, one over 0.5 s takes it to 126976,
    // and anything between leaves it alone. Large-chunk reads are left out.
    if (chunks > 0 && (flags & 2) == 0) {
        const double average = seconds / chunks;
        if (average < m_fastSeconds[profile])
            m_chunkSize[profile] += loaderretriever::kChunkStepBytes;
        else if (average > m_slowSeconds[profile])
            m_chunkSize[profile] = std::max<DWORD>(loaderretriever::kChunkStepBytes,
                                                   m_chunkSize[profile] - loaderretriever::kChunkStepBytes);
    }
    *size = read;
    return result;
}

// Copies the settings under the lock and lets it go before the transfer, so a long web read
// doesn't hold up local or share reads. A changed setting applies from the next request.
HttpGetOptions CVLoaderRetriever::HttpOptions(const CString& user, const CString& password)
{
    HttpGetOptions options;
    {
        CSingleLock lock(&m_lock, TRUE);
        options.caFile = m_strCAFile;
        options.stallTimeoutMs = m_nTimeoutMs;
        options.connectTimeoutMs = m_nTimeoutMs;
    }
    options.user = user;
    options.password = password;
    return options;
}

// A range goes straight into the buffer, whose size is known beforehand. A whole file is gathered
// in a vector first, because its length is certain only at the end, and is then copied to a buffer
// of exactly that size.
int CVLoaderRetriever::HttpGetInto(const CString& url, DWORD from, DWORD to, BYTE** buffer, DWORD* size,
                                   const CString& user, const CString& password)
{
    HttpGetOptions options = HttpOptions(user, password);
    // The mark is not cleared here, unlike in a share read: one left by CancelRetrieval(0) is
    // still set when the request starts.
    options.cancel = &m_cancel;
    const bool whole = loaderretriever::IsWholeFile(from, to) || to == 0xFFFFFFFFu;
    const bool allocated = *buffer == nullptr;
    *size = 0;
    DWORD capacity = 0;
    std::vector<BYTE> whole_bytes;
    if (!whole) {
        if (to < from)
            return LRS_ERROR;
        capacity = to - from + 1;
        if (allocated && (*buffer = loaderretriever::Allocate(capacity)) == nullptr)
            return LRS_NO_MEMORY;
    }
    BYTE* target = *buffer;
    DWORD received = 0;
    bool overflow = false;
    const auto sink = [&](const void* bytes, size_t length) {
        if (whole) {
            const auto* begin = static_cast<const BYTE*>(bytes);
            // Keeps the total within the 0x7FFFFFFF bytes that the share read and the size query
            // also accept.
            if (whole_bytes.size() + length > 0x7FFFFFFFu) {
                overflow = true;
                return false;
            }
            whole_bytes.insert(whole_bytes.end(), begin, begin + length);
            return true;
        }
        // Never past the buffer: what a server sends beyond the range is not taken.
        const size_t room = capacity - received;
        const size_t take = std::min(room, length);
        std::memcpy(target + received, bytes, take);
        received += static_cast<DWORD>(take);
        // Broken off only when the server sends more than asked: a transfer read to its end
        // leaves the connection open for the next range.
        if (take < length)
            overflow = true;
        return !overflow;
    };
    const HttpGetResult answer = m_http->Get(url, from, whole ? -1 : static_cast<long long>(to), options, sink);
    int result = LRS_SUCCESS;
    // The particular outcomes are tested before the general error, so a time-out or a cancel keeps
    // its own result even when an error text is set too.
    if (answer.refusedLogin) {
        ZeltoTraceEx(L"[ CVLoaderRetriever ] A login is sent only over https: no request made\n");
        result = LRS_ERROR;
    } else if (answer.timedOut) {
        result = LRS_TIMEOUT;
    } else if (answer.cancelled) {
        result = LRS_CANCELLED;
    } else if (!answer.error.IsEmpty() || !answer.answered) {
        result = LRS_ERROR;
    } else if (loaderretriever::StatusClass(answer.status) == 4) {
        // Covers the whole 4xx class, so a 401 or 403 is reported as not found as well.
        result = LRS_NOT_FOUND;
    } else if (loaderretriever::StatusClass(answer.status) != 2) {
        result = LRS_ERROR;
    } else if (whole) {
        // From the first byte on, and as long as announced.
        const bool fromStart =
            answer.status == 200 || answer.contentRange.IsEmpty() ||
            loaderretriever::RangeAnswers(answer.contentRange, 0,
                                          static_cast<DWORD>(whole_bytes.empty() ? 0 : whole_bytes.size() - 1));
        // A partial answer must run from byte 0 to the last byte received: with 10000 bytes, its
        // range has to be 0 to 9999. A negative contentLength skips the length check. An empty
        // file passes with size 0 and the buffer left as it was.
        if (overflow || !fromStart ||
            (answer.contentLength >= 0 &&
             static_cast<unsigned long long>(answer.contentLength) != whole_bytes.size())) {
            result = LRS_ERROR;
        } else if (!whole_bytes.empty()) {
            if (allocated && (*buffer = loaderretriever::Allocate(static_cast<DWORD>(whole_bytes.size()))) == nullptr)
                return LRS_NO_MEMORY;
            std::memcpy(*buffer, whole_bytes.data(), whole_bytes.size());
            *size = static_cast<DWORD>(whole_bytes.size());
        }
    } else {
        // Only the range asked: a partial answer naming it, or a whole answer from byte 0 cut
        // to the count. Anything else would put other bytes where the frame's belong.
        const bool partialOk = answer.status == 206 && loaderretriever::RangeAnswers(answer.contentRange, from, to) &&
                               !overflow && received == capacity;
        // overflow is not tested here, because a server that ignores the range sends the entire
        // file: asking for 0 to 999 of 5000 bytes keeps the first 1000. With a later start those
        // bytes would be the wrong ones, hence from == 0.
        const bool wholeOk = answer.status == 200 && from == 0 && received == capacity;
        if (!partialOk && !wholeOk)
            result = LRS_ERROR;
        else
            *size = received;
    }
    // A cancelled range keeps its buffer, with a size of 0, so the caller must release a non-null
    // buffer after LRS_CANCELLED too.
    if (result != LRS_SUCCESS && result != LRS_CANCELLED && allocated)
        loaderretriever::Release(*buffer);
    return result;
}

int CVLoaderRetriever::GetHttpFile(const CString& url, DWORD from, DWORD to, int /*flags*/, BYTE** buffer, DWORD* size,
                                   const CString& user, const CString& password)
{
    if (buffer == nullptr || size == nullptr)
        return LRS_ERROR;
    if (!loaderretriever::StartsWithNoCase(url, L"http://") && !loaderretriever::StartsWithNoCase(url, L"https://")) {
        OutputDebugStringW(L"[ CVLoaderRetriever::DoConnection ] Wrong protocol!\n");
        return LRS_ERROR;
    }
    return HttpGetInto(url, from, to, buffer, size, user, password);
}

int CVLoaderRetriever::GetFileSizeWinHTTP(const CString& url, DWORD* size, const CString& user, const CString& password)
{
    if (size == nullptr)
        return LRS_ERROR;
    HttpGetOptions options = HttpOptions(user, password);
    options.headersOnly = true;
    options.cancel = &m_cancel;
    // The sink refuses body bytes, as the headers already hold the length.
    const HttpGetResult answer = m_http->Get(url, 0, -1, options, [](const void*, size_t) { return false; });
    if (!answer.answered)
        return answer.timedOut ? LRS_TIMEOUT : LRS_ERROR;
    if (loaderretriever::StatusClass(answer.status) == 4)
        return LRS_NOT_FOUND;
    // An answer without a length is an error rather than a size of 0, and size is written on
    // success alone.
    if (loaderretriever::StatusClass(answer.status) != 2 || answer.contentLength < 0 ||
        answer.contentLength > 0x7FFFFFFF)
        return LRS_ERROR;
    *size = static_cast<DWORD>(answer.contentLength);
    return LRS_SUCCESS;
}

int CVLoaderRetriever::CancelRetrieval(int wait)
{
    // The mark must be set before waiting for the lock, so that a running chunked read sees it and
    // ends early. Getting the lock then proves that the read is over, and clearing the mark keeps
    // it from stopping the next one. Without wait, the mark stays until ResetCancel or the next
    // share read.
    m_cancel.store(true);
    if (wait != 0) {
        m_lock.Lock();
        m_lock.Unlock();
        ResetCancel();
    }
    return 1;
}

void CVLoaderRetriever::ResetCancel()
{
    m_cancel.store(false);
}

BOOL CVLoaderRetriever::IsCancelled() const
{
    return m_cancel.load() ? TRUE : FALSE;
}

void CVLoaderRetriever::SetTimeout(int seconds)
{
    CSingleLock lock(&m_lock, TRUE);
    // One value serves as both the connect and the stall time-out of web requests: 30 seconds
    // become 30000 ms. Share reads don't use it.
    m_nTimeoutMs = seconds * 1000;
}

void CVLoaderRetriever::SetCAFile(const CString& file)
{
    CSingleLock lock(&m_lock, TRUE);
    m_strCAFile = file;
}

void CVLoaderRetriever::SetSharePort(int port)
{
    CSingleLock lock(&m_lock, TRUE);
    // Takes effect at the next share read, where ShareSessionFor finds that the kept session no
    // longer matches the port and logs on anew.
    m_nSharePort = port;
}

CString CVLoaderRetriever::GetCAFile() const
{
    // The lock object isn't mutable, so a const getter has to cast to take it. The getter waits
    // while a local or share read runs.
    CSingleLock lock(const_cast<CCriticalSection*>(&m_lock), TRUE);
    return m_strCAFile;
}

int CVLoaderRetriever::GetSharePort() const
{
    CSingleLock lock(const_cast<CCriticalSection*>(&m_lock), TRUE);
    return m_nSharePort;
}

int CVLoaderRetriever::GetTimeoutMs() const
{
    CSingleLock lock(const_cast<CCriticalSection*>(&m_lock), TRUE);
    return m_nTimeoutMs;
}

std::vector<DWORD> CVLoaderRetriever::GetLastChunkLengths() const
{
    CSingleLock lock(const_cast<CCriticalSection*>(&m_lock), TRUE);
    // Returns a copy made under the lock, so a later read can clear the list without touching the
    // caller's.
    return m_lastChunks;
}

DWORD CVLoaderRetriever::GetChunkSize(int profile) const
{
    return m_chunkSize[profile != 0 ? 1 : 0];
}

void CVLoaderRetriever::SetChunkSize(int profile, DWORD size)
{
    CSingleLock lock(&m_lock, TRUE);
    // Any profile other than 0 means 1, which keeps the index within the two entries. The lock
    // makes the change wait for a running share read, whose own adjustment would otherwise mix
    // with it.
    m_chunkSize[profile != 0 ? 1 : 0] = size;
}
