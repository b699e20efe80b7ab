// The base of the view's small HTTP client: the server and login it talks to, the read
// buffer's size and the last failure's text.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

// Called with each chunk of an answer's body: first is 1 on a request's first chunk, last on
// its last; contentLength as the server announced it (0 when it announced none). Nonzero goes
// on, 0 stops the transfer.
using LClientReceive = int (*)(const BYTE* chunk, DWORD length, int first, int last, void* context,
                               DWORD contentLength);

class CLBaseClient {
public:
    explicit CLBaseClient(DWORD readBufferSize) : m_readBufferSize(readBufferSize) {}
    virtual ~CLBaseClient() = default;
    CLBaseClient(const CLBaseClient&) = delete;
    CLBaseClient& operator=(const CLBaseClient&) = delete;

    // 1 when the whole body went to the receive function, 0 on any failure (GetLastError).
    virtual int Get(const CString& object, void* context, LClientReceive receive, DWORD extraFlags) = 0;
    virtual CString GetVersionInfo() = 0;
    virtual int Reserved(void*, void*, void*, void*, void*) { return 1; }

    CString GetLastError() const { return m_lastError; }
    void SetLastError(const CString& text) { m_lastError = text; }

protected:
    DWORD m_readBufferSize;
    CString m_server;
    CString m_user;
    CString m_password;
    CString m_lastError;
};
