// The parts of an http or https address, in place of the class library's URL parser.
#pragma once

#include "inet/InetExport.h"

#include "base/CString.h"

struct HttpUrlParts {
    bool secure = false;
    CString server;
    unsigned short port = 0;
    // From the first "/" after the server on, with the query; "/" when the address has none.
    CString object;
};

// False for anything but "http://server[:port][/object]" or the same with https (either
// case): a login inside the address, an empty or malformed server, a port that is no number
// from 1 to 65535, blanks or control characters. The port defaults to 80 or 443.
PLATFORM_INET_EXPORT bool SplitHttpUrl(const CString& url, HttpUrlParts& parts);
// "scheme://server[:port]" + object, the port left out where it is the scheme's own.
PLATFORM_INET_EXPORT CString JoinHttpUrl(bool secure, const CString& server, unsigned short port, const CString& object);
