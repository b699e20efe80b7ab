#include "share/ShareFile.h"

#include "share/ShareSessionContext.h"

#include "base/CodePage.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sharefile {

std::string Utf8(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), static_cast<size_t>(text.GetLength())), CP_UTF8);
}

// Works on bytes, so a UTF-8 character of several bytes gives several escapes: a space becomes %20
// and "é" (C3 A9) becomes %C3%A9.
std::string PercentEncode(const std::string& segment)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would make c >> 4 a negative index into kHex for bytes
    // from 0x80 up.
    for (const unsigned char c : segment) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

} // namespace sharefile

CString ShareUrlFromPath(const CString& sharePath)
{
    const std::vector<std::string> parts = sharefile::Segments(sharefile::Utf8(sharePath));
    // Host and share are both required: "\\host" gives one segment and so an empty address.
    if (parts.size() < 2)
        return CString();
    std::string url = "smb://";
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            url += '/';
        url += sharefile::PercentEncode(parts[i]);
    }
    return CString(base::ToWide(url, CP_UTF8).c_str());
}

// The session pointer is borrowed: its context must still be alive when the destructor closes the
// file through it. The length stays -1 until fstat has answered.
struct CShareFile::OpenFile {
    CShareSession::Context* session = nullptr;
    SMBCFILE* file = nullptr;
    LONGLONG length = -1;

    ~OpenFile()
    {
        if (file != nullptr)
            sharefile::Loaded().smbc_getFunctionClose(session->context)(session->context, file);
    }
};

CShareFile::CShareFile() = default;

CShareFile::~CShareFile()
{
    Close();
}

BOOL CShareFile::Open(const CString& sharePath, const ShareLogin& login, int port, int* error)
{
    Close();
    auto session = std::make_unique<CShareSession>(login, port);
    if (!session->IsStarted()) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    if (!Open(*session, sharePath, error))
        return FALSE;
    // Stored only now, because the inner Open begins with Close, which resets m_ownSession and
    // would destroy the session while it is being used.
    m_ownSession = std::move(session);
    return TRUE;
}

BOOL CShareFile::Open(CShareSession& session, const CString& sharePath, int* error)
{
    // A file that was open before is closed even when the new open fails.
    Close();
    const std::string url = sharefile::Utf8(ShareUrlFromPath(sharePath));
    CShareSession::Context* context = session.GetContext();
    if (url.empty() || context == nullptr) {
        if (error != nullptr)
            *error = url.empty() ? EINVAL : EIO;
        return FALSE;
    }
    auto open = std::make_unique<OpenFile>();
    open->session = context;
    // Cleared so that a value left by an earlier call is not reported as this failure; if the
    // client sets none, EIO stands in.
    errno = 0;
    open->file =
        sharefile::Loaded().smbc_getFunctionOpen(context->context)(context->context, url.c_str(), O_RDONLY, 0);
    if (open->file == nullptr) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    struct stat info {};
    // A failed fstat does not fail the open; GetLength then answers -1.
    if (sharefile::Loaded().smbc_getFunctionFstat(context->context)(context->context, open->file, &info) == 0)
        open->length = static_cast<LONGLONG>(info.st_size);
    m_file = std::move(open);
    return TRUE;
}

BOOL CShareFile::Connect(const CString& sharePath, const ShareLogin& login, int port, int* error)
{
    CShareSession session(login, port);
    if (!session.IsStarted()) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    return session.Connect(sharePath, error);
}

LONGLONG CShareFile::GetLength() const
{
    return m_file != nullptr ? m_file->length : -1;
}

BOOL CShareFile::Seek(LONGLONG offset)
{
    if (m_file == nullptr || offset < 0)
        return FALSE;
    SMBCCTX* context = m_file->session->context;
    const off_t at = sharefile::Loaded().smbc_getFunctionLseek(context)(context, m_file->file, offset, SEEK_SET);
    // The offset counts from the start of the file, and only landing exactly on it is a success.
    return at == offset ? TRUE : FALSE;
}

// A count below the one asked for means the end was reached. With 100000 asked and answers of
// 65536 and 34464, the loop runs twice and returns 100000. A failure in a later round returns -1,
// although the buffer already holds the earlier bytes.
LONGLONG CShareFile::Read(void* buffer, size_t count)
{
    if (m_file == nullptr || buffer == nullptr)
        return -1;
    SMBCCTX* context = m_file->session->context;
    size_t total = 0;
    auto* bytes = static_cast<char*>(buffer);
    // The client may answer less than asked; read on to the count or the end.
    while (total < count) {
        const ssize_t read =
            sharefile::Loaded().smbc_getFunctionRead(context)(context, m_file->file, bytes + total, count - total);
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        total += static_cast<size_t>(read);
    }
    return static_cast<LONGLONG>(total);
}

void CShareFile::Close()
{
    // The file before the session it was opened in.
    m_file.reset();
    m_ownSession.reset();
}

BOOL CShareFile::IsOpen() const
{
    return m_file != nullptr ? TRUE : FALSE;
}
