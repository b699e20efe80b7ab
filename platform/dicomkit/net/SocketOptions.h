// Options of an association's socket. Internal to the layer.
#pragma once

struct T_ASC_Association;

namespace dicomkit {

// Applies the configured socket options (TCPIP_NODELAY) to an open association, plain or
// secure. Without it every small PDU of a DIMSE exchange waits for a delayed acknowledgement.
void applySocketOptions(T_ASC_Association* association);
// The socket an association runs on, -1 when it has none.
int associationSocket(T_ASC_Association* association);

} // namespace dicomkit
