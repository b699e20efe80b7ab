#include "share/ShareFile.h"

#include "base/CodePage.h"

#include <libsmbclient.h>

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

std::string PercentEncode(const std::string& segment)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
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

// Copies text into the client's fixed buffer, cut to fit with its terminator.
void CopyOut(char* target, int size, const std::string& text)
{
    if (target == nullptr || size <= 0)
        return;
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

} // namespace sharefile

CString ShareUrlFromPath(const CString& sharePath)
{
    const std::vector<std::string> parts = sharefile::Segments(sharefile::Utf8(sharePath));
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

struct CShareFile::Session {
    SMBCCTX* context = nullptr;
    SMBCFILE* file = nullptr;
    std::string user;
    std::string password;
    std::string workgroup;
    LONGLONG length = -1;

    static void Authenticate(SMBCCTX* context, const char*, const char*, char* workgroup, int workgroupLength,
                             char* user, int userLength, char* password, int passwordLength)
    {
        auto* session = static_cast<Session*>(smbc_getOptionUserData(context));
        if (session == nullptr)
            return;
        if (!session->workgroup.empty())
            sharefile::CopyOut(workgroup, workgroupLength, session->workgroup);
        sharefile::CopyOut(user, userLength, session->user);
        sharefile::CopyOut(password, passwordLength, session->password);
    }

    bool Start(const ShareLogin& login, int port)
    {
        user = sharefile::Utf8(login.user);
        password = sharefile::Utf8(login.password);
        workgroup = sharefile::Utf8(login.workgroup);
        context = smbc_new_context();
        if (context == nullptr)
            return false;
        smbc_setOptionUserData(context, this);
        smbc_setFunctionAuthDataWithContext(context, &Session::Authenticate);
        smbc_setOptionNoAutoAnonymousLogin(context, 1);
        smbc_setOptionUseKerberos(context, 0);
        smbc_setOptionFallbackAfterKerberos(context, 1);
        smbc_setPort(context, static_cast<uint16_t>(port > 0 && port < 65536 ? port : kDefaultPort));
        smbc_setDebug(context, 0);
        if (smbc_init_context(context) == nullptr) {
            smbc_free_context(context, 1);
            context = nullptr;
            return false;
        }
        return true;
    }

    ~Session()
    {
        if (context != nullptr && file != nullptr)
            smbc_getFunctionClose(context)(context, file);
        if (context != nullptr)
            smbc_free_context(context, 1);
        std::fill(password.begin(), password.end(), '\0');
    }
};

CShareFile::CShareFile() = default;

CShareFile::~CShareFile() = default;

BOOL CShareFile::Open(const CString& sharePath, const ShareLogin& login, int port, int* error)
{
    Close();
    const std::string url = sharefile::Utf8(ShareUrlFromPath(sharePath));
    if (url.empty()) {
        if (error != nullptr)
            *error = EINVAL;
        return FALSE;
    }
    auto session = std::make_unique<Session>();
    if (!session->Start(login, port)) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    errno = 0;
    session->file = smbc_getFunctionOpen(session->context)(session->context, url.c_str(), O_RDONLY, 0);
    if (session->file == nullptr) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    struct stat info {};
    if (smbc_getFunctionFstat(session->context)(session->context, session->file, &info) == 0)
        session->length = static_cast<LONGLONG>(info.st_size);
    m_session = std::move(session);
    return TRUE;
}

BOOL CShareFile::Connect(const CString& sharePath, const ShareLogin& login, int port, int* error)
{
    const std::vector<std::string> parts = sharefile::Segments(sharefile::Utf8(sharePath));
    if (parts.size() < 2) {
        if (error != nullptr)
            *error = EINVAL;
        return FALSE;
    }
    const std::string url = "smb://" + sharefile::PercentEncode(parts[0]) + "/" + sharefile::PercentEncode(parts[1]);
    Session session;
    if (!session.Start(login, port)) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    errno = 0;
    SMBCFILE* folder = smbc_getFunctionOpendir(session.context)(session.context, url.c_str());
    if (folder == nullptr) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    smbc_getFunctionClosedir(session.context)(session.context, folder);
    return TRUE;
}

LONGLONG CShareFile::GetLength() const
{
    return m_session != nullptr ? m_session->length : -1;
}

BOOL CShareFile::Seek(LONGLONG offset)
{
    if (m_session == nullptr || offset < 0)
        return FALSE;
    const off_t at = smbc_getFunctionLseek(m_session->context)(m_session->context, m_session->file, offset, SEEK_SET);
    return at == offset ? TRUE : FALSE;
}

LONGLONG CShareFile::Read(void* buffer, size_t count)
{
    if (m_session == nullptr || buffer == nullptr)
        return -1;
    size_t total = 0;
    auto* bytes = static_cast<char*>(buffer);
    // The client may answer less than asked; read on to the count or the end.
    while (total < count) {
        const ssize_t read =
            smbc_getFunctionRead(m_session->context)(m_session->context, m_session->file, bytes + total, count - total);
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
    m_session.reset();
}

BOOL CShareFile::IsOpen() const
{
    return m_session != nullptr ? TRUE : FALSE;
}
