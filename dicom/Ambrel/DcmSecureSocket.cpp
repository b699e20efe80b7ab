#include "Ambrel/DcmSecureSocket.h"

#include "Ambrel/TextConvert.h"
#include "dicomkit/McAssociation.h"
#include "dicomkit/McNetworkTypes.h"

namespace {

SecureSocketFunctions g_functions;

int ForwardOpen(int socket, int connectionType, void* context, void** secureContext)
{
    return static_cast<CDcmSecureSocket*>(context)->OnOpen(socket, connectionType, secureContext);
}

int ForwardRead(void* secureContext, void* context, char* buffer, unsigned long count, unsigned long* countRead,
                int timeout)
{
    return static_cast<CDcmSecureSocket*>(context)->OnRead(secureContext, buffer, count, countRead, timeout);
}

int ForwardWrite(void* secureContext, void* context, char* buffer, unsigned long count,
                 unsigned long* countWritten, int timeout)
{
    return static_cast<CDcmSecureSocket*>(context)->OnWrite(secureContext, buffer, count, countWritten, timeout);
}

void ForwardClose(void* secureContext, void* context)
{
    static_cast<CDcmSecureSocket*>(context)->OnClose(secureContext);
}

} // namespace

SecureSocketFunctions* CDcmSecureSocket::InstallFunctionTable()
{
    g_functions.SecureOpen = ForwardOpen;
    g_functions.SecureRead = ForwardRead;
    g_functions.SecureWrite = ForwardWrite;
    g_functions.SecureClose = ForwardClose;
    return &g_functions;
}

BOOL CDcmSecureSocket::GetConnectedHost(int socket, CString& host)
{
    char buffer[256] = {};
    if (MC_Get_Secure_Peer_Host(socket, buffer, sizeof buffer) != MC_NORMAL_COMPLETION)
        return FALSE;
    host = ambrel::FromToolkit(buffer);
    return TRUE;
}

BOOL CDcmSecureSocket::GetHandshakeTimeLeft(int socket, int& milliseconds)
{
    return MC_Get_Secure_Handshake_Time(socket, &milliseconds) == MC_NORMAL_COMPLETION ? TRUE : FALSE;
}
