// The share client's entry points, resolved from its library at the first session. Loading
// it only then keeps its many dependencies out of the start of every program that links the
// share layer but never opens a share. Inside the library.
#pragma once

#include <libsmbclient.h>

namespace sharefile {

struct SmbClient {
#define PELIDOR_SMBC_ENTRY(name) decltype(&::name) name = nullptr;
#include "share/SmbClientEntries.inc"
#undef PELIDOR_SMBC_ENTRY
};

// The client, loaded once for the process; null when its library or one of its entry points
// is missing (sessions then do not start).
const SmbClient* Client();
// The client for code that holds one of its contexts, so that it was loaded.
inline const SmbClient& Loaded() { return *Client(); }

} // namespace sharefile
