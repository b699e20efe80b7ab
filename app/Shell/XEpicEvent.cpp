/*
 * Gets authentication text for a user from a web service and writes event files for another system
 * to pick up. A caller builds the input with AuthenticationInput, passes it to
 * RequestAuthentication and hands the result to WriteHandOver; the three share no state. Failures
 * come back as an empty string or 0, not as exceptions of their own.
 */
#include "Shell/XEpicEvent.h"

#include "Shell/AppTrace.h"
#include "api/host/XmlHelpers.h"
#include "inet/HttpGet.h"

#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace epic_event {

namespace {

// Every byte but the unreserved ones as %XX, so the input stays one query value.
CString QueryEscaped(const CString& text)
{
    // Works on bytes, not characters, so a character of several bytes becomes several %XX groups.
    // A slash, 0x2F, gives "%2F" from its high and low four bits.
    const CStringA utf8(text);
    static const char kHex[] = "0123456789ABCDEF";
    CString out;
    for (int i = 0; i < utf8.GetLength(); ++i) {
        // The unsigned cast matters: isalnum is undefined for negative values, and the shifts
        // below need 0 to 255 to index kHex.
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += static_cast<wchar_t>(kHex[c >> 4]);
            out += static_cast<wchar_t>(kHex[c & 15]);
        }
    }
    return out;
}

// Accepts 1 to 64 letters, digits, underscores or hyphens. Dots and slashes are refused, so the
// word cannot lead a file name out of its folder.
bool IsPlainWord(const CString& text)
{
    if (text.IsEmpty() || text.GetLength() > 64)
        return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::iswalnum(text[i]) && text[i] != L'_' && text[i] != L'-')
            return false;
    return true;
}

} // namespace

CString AuthenticationInput(const CString& userId, const CString& site, bool withSite, const CString& time)
{
    return withSite ? L"tessarin/" + userId + L"/" + site + L"/" + time : L"tessarin/" + userId + L"//" + time;
}

CString RequestAuthentication(const CString& serviceAddress, const CString& input, const CString& caFile, long timeoutMs)
{
    CString address = serviceAddress;
    // Trailing slashes go so that the path appended below does not start with a double slash.
    address.TrimRight(L'/');
    // The identity goes only to a peer that proves who it is.
    if (address.Left(8).CompareNoCase(L"https://") != 0) {
        ZeltoTrace(L"An error occured.");
        return CString();
    }
    HttpGetOptions options;
    options.caFile = caFile;
    options.connectTimeoutMs = timeoutMs;
    options.stallTimeoutMs = timeoutMs;
    std::string body;
    const HttpGetResult result =
        HttpGet(address + L"/webservices/WebGetEpicManager.asmx/getEpicAES128Encrypt?strInput=" + QueryEscaped(input), -1,
                -1, options, [&body](const void* data, size_t size) {
                    body.append(static_cast<const char*>(data), size);
                    // Asks for more data only while the body is below 1 MiB.
                    return body.size() < (1 << 20);
                });
    IXMLDOMDocumentPtr answer = IXMLDOMDocumentPtr::Create();
    // All conditions must hold, since a status of 200 can still come with a transfer error or a
    // body that is not XML.
    if (!result.answered || result.status != 200 || !result.error.IsEmpty() ||
        answer->loadXML(CString(CStringA(body.c_str()))) == VARIANT_FALSE) {
        ZeltoTrace(L"An error occured.");
        return CString();
    }
    return answer->Gettext();
}

int WriteHandOver(const CString& folder, const CString& event, const CString& userId, const CString& accession,
                  const CString& authentication)
{
    // Only the file name uses the upper-case form; the Event element keeps the caller's spelling.
    // "login" gives LOGIN_epic_out.xml.
    CString upper = event;
    upper.MakeUpper();
    if (folder.IsEmpty() || !IsPlainWord(upper))
        return 0;
    CString path = folder;
    path.Replace(L'\\', L'/');
    if (path.Right(1) != L"/")
        path += L"/";
    path += upper + L"_epic_out.xml";
    IXMLDOMNodePtr root = CreateXMLDocument(L"EpicStudyData", TRUE);
    AppendChildElement(root, L"Event", event, 0);
    AppendChildElement(root, L"UserID", userId, 0);
    IXMLDOMNodePtr numbers = AppendChildElement(root, L"AccessionNumbers", CString(), 0);
    AppendChildElement(numbers, L"AccessionNumber", accession, 0);
    AppendChildElement(root, L"AuthenticationData", authentication, 0);
    // A read-only file is made writable for the save and read-only again afterwards.
    const std::filesystem::path file(std::wstring(path.GetString()));
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file does not count as read-only, so a new file keeps its default permissions.
    const bool readOnly = !error && std::filesystem::exists(status) &&
                          (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
    if (readOnly)
        std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
    const bool saved = SaveOwnerDocument(root, path) != FALSE;
    // Runs after a failed save as well, so the file does not stay writable; the result depends on
    // the save alone.
    if (readOnly)
        std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove, error);
    return saved ? 1 : 0;
}

} // namespace epic_event
