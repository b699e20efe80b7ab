// What a process's HTTP requests keep between them, as a session of the platform's internet
// client does: multi handles (each holds its host-name cache and its built certificate store)
// lent to one request at a time, and one share of host names and TLS sessions, so that a new
// connection to a server reached before resumes its session instead of a full handshake.
// Connections are not kept: each request still makes its own.
#pragma once

#include <curl/curl.h>

class CCurlKeptHandles {
public:
    // Idle multi handles beyond this many are closed when their request ends.
    static constexpr unsigned kIdleMultis = 4;

    // A multi handle of the request's own until it is given back; null when libcurl cannot start.
    static CURLM* TakeMulti();
    // Back from a request whose easy handle was removed from it.
    static void GiveBackMulti(CURLM* multi);
    // The process's share, locked for use from any thread; null when it cannot be made.
    static CURLSH* Share();
};
