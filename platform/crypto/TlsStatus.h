// The outcome of one step of a TLS connection (a handshake step, a read, a write).
#pragma once

#include <string>

namespace crypto {

enum class TlsResult {
    Done,
    WantRead,      // the library waits for the peer's bytes: the same call again
    WantWrite,     // the library waits for room to write: the same call again
    WantLookup,    // the library waits for a certificate lookup: the same call again
    ProtocolError, // a failure of the protocol or of the library
    PeerClosed,    // the peer closed the TLS connection
    SystemError,   // the socket failed, or the peer went without closing
    OtherError,
};

struct TlsStatus {
    TlsResult result = TlsResult::Done;
    int bytes = 0;      // moved by a read or write that is Done
    int status = 0;     // the library's return value, for a log
    int error = 0;      // the library's number of the kind of error, for a log
    // Unless Done, WantRead or WantWrite: every entry of the error queue (which is
    // emptied), else what the kind of error says.
    std::string reason;
    // The first entry is an alert that the peer sent.
    bool peerAlert = false;
};

} // namespace crypto
