/*
 * Reaches the socket beneath a DCMTK association, either to set TCP_NODELAY on it or to return its
 * descriptor. Both functions go from the association through its DUL association to the transport
 * connection, and stop without logging where one of these is null.
 */
#include "dicomkit/net/SocketOptions.h"

#include "dicomkit/internal/KitConfig.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmnet/assoc.h>
#include <dcmtk/dcmnet/dcmtrans.h>
#include <dcmtk/dcmnet/dul.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace dicomkit {

namespace {

// The toolkit keeps a connection's socket protected; naming the accessor through a
// derived class is the sanctioned way to reach it without touching the object.
struct ConnectionSocket : DcmTransportConnection {
    static DcmNativeSocketType of(DcmTransportConnection& connection)
    {
        // The member pointer has the base class's type, as getSocket is declared there, so it
        // applies to a plain or secure connection without a cast.
        return (connection.*(&ConnectionSocket::getSocket))();
    }
};

} // namespace

void applySocketOptions(T_ASC_Association* association)
{
    if (!association || !association->DULassociation)
        return;
    // Preset to on: Nagle's algorithm stays disabled unless the lookup writes 0.
    int noDelay = 1;
    KitConfig::instance().getBool(TCPIP_NODELAY, &noDelay);
    DcmTransportConnection* connection = DUL_getTransportConnection(association->DULassociation);
    if (!connection)
        return;
    const int flag = noDelay ? 1 : 0;
    // A failure is only logged; the association carries on with the socket as it was.
    if (setsockopt(ConnectionSocket::of(*connection), IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag) != 0)
        KitConfig::instance().log(MC_LOG_WARNING, "Could not set TCP_NODELAY on an association's socket");
}

int associationSocket(T_ASC_Association* association)
{
    if (!association || !association->DULassociation)
        return -1;
    DcmTransportConnection* connection = DUL_getTransportConnection(association->DULassociation);
    // The descriptor is the connection's own, not a duplicate, so a caller must not close it.
    return connection ? ConnectionSocket::of(*connection) : -1;
}

} // namespace dicomkit
