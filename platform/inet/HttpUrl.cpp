#include "inet/HttpUrl.h"

#include <cwctype>

namespace httpurl {

bool IsServerCharacter(wchar_t c)
{
    // Host names, IPv4 addresses and bracketed IPv6 addresses.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' ||
           c == L'-' || c == L'_' || c == L':' || c == L'[' || c == L']';
}

bool ParsePort(const CString& text, unsigned short& port)
{
    if (text.IsEmpty() || text.GetLength() > 5)
        return false;
    unsigned value = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        value = value * 10 + static_cast<unsigned>(text[i] - L'0');
    }
    if (value == 0 || value > 65535)
        return false;
    port = static_cast<unsigned short>(value);
    return true;
}

} // namespace httpurl

bool SplitHttpUrl(const CString& url, HttpUrlParts& parts)
{
    for (int i = 0; i < url.GetLength(); ++i)
        if (std::iswspace(url[i]) || std::iswcntrl(url[i]))
            return false;
    const int schemeEnd = url.Find(L"://");
    if (schemeEnd < 0)
        return false;
    CString scheme = url.Left(schemeEnd);
    scheme.MakeLower();
    if (scheme != L"http" && scheme != L"https")
        return false;
    const bool secure = scheme == L"https";
    const int start = schemeEnd + 3;
    int slash = url.Find(L'/', start);
    const int query = url.Find(L'?', start);
    if (query >= 0 && (slash < 0 || query < slash))
        slash = query;
    const CString authority = slash < 0 ? url.Mid(start) : url.Mid(start, slash - start);
    CString server = authority;
    unsigned short port = secure ? 443 : 80;
    const int bracketEnd = authority.Find(L']');
    const int colon = authority.ReverseFind(L':');
    if (colon >= 0 && colon > bracketEnd && (authority[0] != L'[' || bracketEnd >= 0)) {
        if (authority[0] != L'[' && authority.Find(L':') != colon)
            return false;
        if (!httpurl::ParsePort(authority.Mid(colon + 1), port))
            return false;
        server = authority.Left(colon);
    }
    if (server.IsEmpty())
        return false;
    for (int i = 0; i < server.GetLength(); ++i)
        if (!httpurl::IsServerCharacter(server[i]))
            return false;
    parts.secure = secure;
    parts.server = server;
    parts.port = port;
    parts.object = slash < 0 ? CString(L"/") : url.Mid(slash);
    if (parts.object[0] == L'?')
        parts.object = L"/" + parts.object;
    return true;
}

CString JoinHttpUrl(bool secure, const CString& server, unsigned short port, const CString& object)
{
    CString url = secure ? L"https://" : L"http://";
    url += server;
    if (port != (secure ? 443 : 80)) {
        CString number;
        number.Format(L":%u", static_cast<unsigned>(port));
        url += number;
    }
    if (object.IsEmpty() || object[0] != L'/')
        url += L"/";
    return url + object;
}
