#include "Shell/StartValues.h"

#include "api/host/XmlHelpers.h"
#include "base/CodePage.h"
#include "base/Profile.h"

#include <charconv>
#include <ctime>
#include <string>
#include <sys/stat.h>

namespace pelidor {

namespace start_values {

// The number at the start of the text, as "%lf" or "%d" read it (leading blanks, a sign);
// FALSE when there is none. Locale-free, so a decimal comma of the user's locale plays no part.
template <typename T>
bool ParseLeading(const CString& text, T& value)
{
    std::string narrow = base::ToNarrow(std::wstring_view(text.GetString(), text.GetLength()), CP_UTF8);
    size_t start = narrow.find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return false;
    if (narrow[start] == '+')
        ++start;
    T parsed{};
    const auto [end, error] = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), parsed);
    if (error != std::errc())
        return false;
    value = parsed;
    return true;
}

CString Value(const CString& file, LPCWSTR section, LPCWSTR key)
{
    constexpr DWORD kBuffer = 260;
    wchar_t buffer[kBuffer] = L"";
    GetPrivateProfileStringW(section, key, L"", buffer, kBuffer, file);
    return CString(buffer);
}

void ReadBudget(const CString& file, LPCWSTR key, double& value)
{
    double parsed = 0;
    if (ParseLeading(Value(file, L"MEMORY", key), parsed) && parsed != 0)
        value = parsed;
}

constexpr WORD kSupportedKeepSub[] = {7, 12, 16, 17, 21, 22, 25, 26, 31, 42, 63};

} // namespace start_values

StartSettings ReadStartSettings(const CString& settingIni)
{
    StartSettings settings;
    if (settingIni.IsEmpty())
        return settings;
    start_values::ParseLeading(start_values::Value(settingIni, L"MEMORY", L"64BIT"), settings.reserve64);
    start_values::ReadBudget(settingIni, L"32BITON64", settings.budget32on64);
    start_values::ReadBudget(settingIni, L"32BITON3GB", settings.budget32on3gb);
    start_values::ReadBudget(settingIni, L"32BIT", settings.budget32);
    start_values::ParseLeading(start_values::Value(settingIni, L"MEMORY", L"STUDY_MAX_COUNT"), settings.studyMaxCount);
    start_values::ParseLeading(start_values::Value(settingIni, L"REMOTE_DESKTOP_PROTOCOL", L"USE_RDP"), settings.useRdp);
    settings.webServerUrl = start_values::Value(settingIni, L"ARCHIVE", L"WEB_SERVER_URL").Trim();
    settings.wadoPath = start_values::Value(settingIni, L"ARCHIVE", L"WADO_PATH").Trim();
    settings.storePath = start_values::Value(settingIni, L"ARCHIVE", L"STORE_PATH").Trim();
    return settings;
}

double MemoryBudget(int runType, double totalGigabytes, const StartSettings& settings)
{
    switch (runType) {
    case kRunType32bitOS3GB: return settings.budget32on3gb;
    case kRunType32bitAppOnWow64: return settings.budget32on64;
    case kRunType64bit: {
        const double left = totalGigabytes - settings.reserve64;
        return left < 2 ? totalGigabytes : left;
    }
    default: return settings.budget32;
    }
}

CString ReadLocalAETitle(const CString& path)
{
    constexpr int kLongest = 16;
    CString title;
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (document && LoadXMLFile(document, path))
        GetNodeTextByXPath(document, L"//local_aetitle", title);
    if (title.GetLength() > kLongest)
        title = title.Left(kLongest);
    return title.IsEmpty() ? CString(L"Tessarin_PACS") : title;
}

BOOL ReadUpdateList(const CString& path, CString& version, CString& date)
{
    version.Empty();
    date.Empty();
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document || !LoadXMLFile(document, path))
        return FALSE;
    IXMLDOMNodePtr list = SelectSingleNode(document, L"//UpdateList");
    GetAttribute(list, L"version", version);
    GetAttribute(list, L"date", date);
    version.Replace(L",", L".");
    return TRUE;
}

void ReadUiLanguage(const CString& zeltoPacsIni, LANGID userDefault, short& language, short& subLanguage)
{
    const short defaultLanguage = static_cast<short>(PRIMARYLANGID(userDefault));
    const short defaultSub = static_cast<short>(SUBLANGID(userDefault));
    int lang = defaultLanguage;
    int sub = defaultSub;
    if (!zeltoPacsIni.IsEmpty()) {
        lang = static_cast<int>(GetPrivateProfileIntW(L"UILANG", L"LANG", defaultLanguage, zeltoPacsIni));
        sub = static_cast<int>(GetPrivateProfileIntW(L"UILANG", L"SUBLANG", defaultSub, zeltoPacsIni));
    }
    bool supported = false;
    if (lang == 4) {
        supported = true;
        if (sub == 0 || sub > 2)
            sub = 1;
    } else if (lang == 10) {
        supported = true;
        sub = 3;
    } else {
        for (WORD keep : start_values::kSupportedKeepSub)
            supported = supported || lang == keep;
    }
    if (!supported) {
        language = defaultLanguage;
        subLanguage = defaultSub;
        return;
    }
    language = static_cast<short>(lang);
    subLanguage = static_cast<short>(sub);
}

CString FileDateText(const CString& path)
{
    struct stat st {};
    std::tm local {};
    CString text;
    const std::string narrow = base::ToNarrow(std::wstring_view(path.GetString(), path.GetLength()), CP_UTF8);
    if (::stat(narrow.c_str(), &st) != 0 || ::localtime_r(&st.st_mtime, &local) == nullptr) {
        text = L"00000";
        return text;
    }
    text.Format(L"%d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

} // namespace pelidor
