// One client session with a share server under one login: the connections it makes to the
// server are kept, so later files of the same share are opened without a new connection,
// negotiation and logon each. Not for two threads at once.
#pragma once

#include "share/ShareExport.h"

#include "base/CString.h"
#include "base/Types.h"

#include <memory>

struct ShareLogin {
    CString user;
    CString password;
    CString workgroup;
};

class PLATFORM_SHARE_EXPORT CShareSession {
public:
    // 445 unless a setting names another port.
    static constexpr int kDefaultPort = 445;

    CShareSession(const ShareLogin& login, int port);
    ~CShareSession();
    CShareSession(const CShareSession&) = delete;
    CShareSession& operator=(const CShareSession&) = delete;

    // FALSE when the client could not start.
    BOOL IsStarted() const;
    // The same login and port.
    BOOL Serves(const ShareLogin& login, int port) const;
    // Lists the share's root to check that the share answers the login; FALSE with an errno
    // value (ENOENT, EACCES, EPERM, ...) in error.
    BOOL Connect(const CString& sharePath, int* error);

    struct Context;
    Context* GetContext() const { return m_context.get(); }

private:
    std::unique_ptr<Context> m_context;
};
