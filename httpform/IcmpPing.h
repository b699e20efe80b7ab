// An ICMP echo probe: whether a host answers at all, and how fast.
#pragma once

#include "httpform/UlvantExport.h"

// host: a name or dotted IPv4 address; timeoutMs is capped at 10000; size echo data bytes.
// The round trip in milliseconds (0 or more), -1 when no probe could be made (no name, no
// address, no socket), -1000 when no echo reply came in time.
ULVANT_EXPORT int IcmpPing(const char* host, int timeoutMs, int size);
