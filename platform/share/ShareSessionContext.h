// The client context behind a share session, for the files opened in it. Inside the library.
#pragma once

#include "share/ShareSession.h"

#include "share/SmbClient.h"

#include <string>
#include <vector>

struct CShareSession::Context {
    SMBCCTX* context = nullptr;
    std::string user;
    std::string password;
    std::string workgroup;
    int port = kDefaultPort;
};

namespace sharefile {

std::string Utf8(const CString& text);
std::string PercentEncode(const std::string& segment);
// The path's segments between "\\" and "/" separators, empty ones left out.
std::vector<std::string> Segments(const std::string& path);

} // namespace sharefile
