/*
 * Starts and ends a libsmbclient context for one login and port, and answers the client when it
 * asks for credentials. The constructor stores the login as UTF-8 in the Context and registers
 * that Context as the client's user data, from which AuthenticateSession gets it back. A failed
 * start leaves the context pointer null, which IsStarted reports and Connect turns into EIO.
 */
#include "share/ShareSession.h"

#include "share/ShareSessionContext.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sharesession {

// Copies text into the client's fixed buffer, cut to fit with its terminator.
void CopyIntoClientBuffer(char* target, int size, const std::string& text)
{
    if (target == nullptr || size <= 0)
        return;
    // One byte is reserved for the terminator: with a size of 8, a text of 10 bytes is cut to 7.
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

void AuthenticateSession(SMBCCTX* context, const char*, const char*, char* workgroup, int workgroupLength, char* user,
                         int userLength, char* password, int passwordLength)
{
    auto* session = static_cast<CShareSession::Context*>(sharefile::Loaded().smbc_getOptionUserData(context));
    if (session == nullptr)
        return;
    // An empty workgroup leaves what the client put in the buffer; user and password are
    // overwritten even when empty.
    if (!session->workgroup.empty())
        CopyIntoClientBuffer(workgroup, workgroupLength, session->workgroup);
    CopyIntoClientBuffer(user, userLength, session->user);
    CopyIntoClientBuffer(password, passwordLength, session->password);
}

} // namespace sharesession

CShareSession::CShareSession(const ShareLogin& login, int port) : m_context(std::make_unique<Context>())
{
    Context& c = *m_context;
    c.user = sharefile::Utf8(login.user);
    c.password = sharefile::Utf8(login.password);
    c.workgroup = sharefile::Utf8(login.workgroup);
    // Ports outside 1 to 65535 become the default, so the cast to uint16_t below cannot truncate.
    // Serves applies the same rule, so port 0 matches a session on 445.
    c.port = port > 0 && port < 65536 ? port : kDefaultPort;
    const sharefile::SmbClient* smb = sharefile::Client();
    if (smb == nullptr) {
        // A constructor returns no value, so errno carries the reason to CShareFile, which reads
        // it after IsStarted fails.
        errno = ELIBACC;
        return;
    }
    c.context = smb->smbc_new_context();
    if (c.context == nullptr)
        return;
    // The Context is on the heap and owned by m_context, so this address holds for as long as the
    // client can call back.
    smb->smbc_setOptionUserData(c.context, &c);
    smb->smbc_setFunctionAuthDataWithContext(c.context, &sharesession::AuthenticateSession);
    smb->smbc_setOptionNoAutoAnonymousLogin(c.context, 1);
    smb->smbc_setOptionUseKerberos(c.context, 0);
    smb->smbc_setOptionFallbackAfterKerberos(c.context, 1);
    smb->smbc_setPort(c.context, static_cast<uint16_t>(c.port));
    smb->smbc_setDebug(c.context, 0);
    if (smb->smbc_init_context(c.context) == nullptr) {
        smb->smbc_free_context(c.context, 1);
        // Null keeps the destructor from freeing the context a second time.
        c.context = nullptr;
    }
}

CShareSession::~CShareSession()
{
    if (m_context->context != nullptr)
        sharefile::Loaded().smbc_free_context(m_context->context, 1);
    std::fill(m_context->password.begin(), m_context->password.end(), '\0');
}

BOOL CShareSession::IsStarted() const
{
    return m_context->context != nullptr ? TRUE : FALSE;
}

// Compares exactly, case included: "Bob" and "bob" need separate sessions.
BOOL CShareSession::Serves(const ShareLogin& login, int port) const
{
    const int wanted = port > 0 && port < 65536 ? port : kDefaultPort;
    return m_context->port == wanted && m_context->user == sharefile::Utf8(login.user) &&
                   m_context->password == sharefile::Utf8(login.password) &&
                   m_context->workgroup == sharefile::Utf8(login.workgroup)
               ? TRUE
               : FALSE;
}

BOOL CShareSession::Connect(const CString& sharePath, int* error)
{
    const std::vector<std::string> parts = sharefile::Segments(sharefile::Utf8(sharePath));
    if (parts.size() < 2 || m_context->context == nullptr) {
        if (error != nullptr)
            *error = parts.size() < 2 ? EINVAL : EIO;
        return FALSE;
    }
    const std::string url = "smb://" + sharefile::PercentEncode(parts[0]) + "/" + sharefile::PercentEncode(parts[1]);
    SMBCCTX* context = m_context->context;
    errno = 0;
    SMBCFILE* folder = sharefile::Loaded().smbc_getFunctionOpendir(context)(context, url.c_str());
    if (folder == nullptr) {
        if (error != nullptr)
            *error = errno != 0 ? errno : EIO;
        return FALSE;
    }
    sharefile::Loaded().smbc_getFunctionClosedir(context)(context, folder);
    return TRUE;
}
