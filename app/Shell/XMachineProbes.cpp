/*
 * Answers questions about the workstation: its network addresses, the user's date format, and
 * where partner programs are installed according to the registry and ini files. It also keeps a
 * text record of hand-over folders, which RecordHandOverFolder appends to and
 * RemoveRecordedHandOverFolders later works through, deleting the folders and then the record.
 * Both apply the same folder test, LiesInDataFolder, because the record can change between the two
 * calls. ShortDateOf14December1979 supplies the kind of text that DateOrderOf takes apart.
 */
#include "Shell/XMachineProbes.h"

#include "Shell/AppFolders.h"
#include "Shell/AppTrace.h"
#include "base/Profile.h"
#include "base/Registry.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <langinfo.h>
#include <locale.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace machine_probes {

std::vector<CString> Ipv4Addresses()
{
    std::vector<CString> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return addresses;
    // The system allocates the list, and this owner frees it on every way out of the function.
    const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owned(list, freeifaddrs);
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface may have no address at all, so the null test comes before the family is
        // read. Loopback and inactive interfaces are left out.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_LOOPBACK) != 0 || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = "";
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr)
            addresses.emplace_back(text);
    }
    return addresses;
}

namespace {

// The time locale the environment names: LC_ALL, LC_TIME or LANG, the first one set.
std::string EnvironmentTimeLocale()
{
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return value;
    return std::string();
}

} // namespace

CString ShortDateOf14December1979()
{
    // A user who chose no locale has no date format of their own: the dates stay year first,
    // as they are written in DICOM.
    const std::string name = EnvironmentTimeLocale();
    // The prefix test catches names such as "C.UTF-8".
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0)
        return L"1979-12-14";
    // The environment's own time locale, whatever the process set for itself.
    const locale_t used = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (used == static_cast<locale_t>(nullptr))
        return L"1979-12-14";
    std::tm day{};
    // Years count from 1900 and months from 0, so 79 and 11 mean December 1979. Day 14, month 12
    // and year 79 all differ, which lets DateOrderOf recognise them by their digits.
    day.tm_year = 79;
    day.tm_mon = 11;
    day.tm_mday = 14;
    char text[64] = "";
    strftime_l(text, sizeof text, nl_langinfo_l(D_FMT, used), &day, used);
    freelocale(used);
    return CString(text);
}

// Order 0 is year first, 1 month first and 2 day first. "14.12.1979." loses its last dot, ends in
// 79 and starts with 14, giving 2 and "."; "12/14/1979" gives 1 and "/"; "1979-12-14" gives 0 and
// "-".
void DateOrderOf(CString formatted, int& order, CString& separator)
{
    while (!formatted.IsEmpty() && !std::iswdigit(formatted[formatted.GetLength() - 1]))
        formatted = formatted.Left(formatted.GetLength() - 1);
    if (formatted.Right(2) != L"79") {
        order = 0;
        // With the year first, the separator is read just before the last two digits, since the
        // year may have two or four digits at the front.
        separator = formatted.GetLength() >= 3 ? formatted.Mid(formatted.GetLength() - 3, 1) : CString(L"-");
        if (separator == L"5")
            separator = L"/";
        return;
    }
    order = formatted.Left(2) == L"14" ? 2 : 1;
    separator = formatted.GetLength() >= 3 ? formatted.Mid(2, 1) : CString(L"/");
}

} // namespace machine_probes

namespace machine_probes {

namespace {

std::filesystem::path FsPath(const CString& text)
{
    return std::filesystem::path(std::wstring(text.GetString()));
}

CString WithTrailingSlash(CString folder)
{
    // An empty folder stays empty; a slash added to it would name the root.
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    return folder;
}

// A registry string value of the opened key; false when the value is missing.
bool QueryText(HKEY key, LPCWSTR name, CString& value)
{
    wchar_t text[260] = L"";
    DWORD size = sizeof text;
    DWORD type = 0;
    // A value too long for the buffer makes the query fail, so it counts as missing rather than
    // being cut.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // Registry strings need not be stored with a terminator, so the last place is forced to zero.
    text[259] = L'\0';
    value = text;
    return true;
}

CString ProfileText(LPCWSTR section, LPCWSTR key, const CString& file)
{
    wchar_t text[1024] = L"";
    GetPrivateProfileStringW(section, key, L"", text, static_cast<DWORD>(std::size(text)), file.GetString());
    return CString(text);
}

// The folder without its trailing slashes, made plain, so that two spellings compare equal.
std::filesystem::path PlainFolder(const CString& folder)
{
    std::filesystem::path path = FsPath(folder).lexically_normal();
    // After normalising, "/data/x/" still ends in an empty file name; its parent path is
    // "/data/x".
    if (!path.has_filename())
        path = path.parent_path();
    return path;
}

// The data folder that holds the folder directly, when its own name is a UID.
bool LiesInDataFolder(const std::filesystem::path& folder, const std::vector<CString>& dataFolders)
{
    if (!folder.is_absolute() || !IsValidUid(CString(folder.filename().wstring().c_str())))
        return false;
    for (const CString& data : dataFolders)
        if (!data.IsEmpty() && PlainFolder(data).is_absolute() && PlainFolder(data) == folder.parent_path() &&
            folder.parent_path() != folder.root_path())
            return true;
    return false;
}

} // namespace

// Takes up to 64 characters of digit groups parted by dots. "1.0" passes, but "1.02" fails for its
// leading zero and "1." for its empty last group.
bool IsValidUid(const CString& uid)
{
    if (uid.IsEmpty() || uid.GetLength() > 64)
        return false;
    int start = 0;
    for (int i = 0; i <= uid.GetLength(); ++i) {
        // The end of the text is treated as one more dot, so the last group goes through the same
        // check as the others.
        const wchar_t c = i < uid.GetLength() ? uid[i] : L'.';
        if (c == L'.') {
            if (i == start || (i - start > 1 && uid[start] == L'0'))
                return false;
            start = i + 1;
        } else if (!std::iswdigit(c)) {
            return false;
        }
    }
    return true;
}

CString ExistingFileOrEmpty(const CString& path)
{
    std::error_code error;
    // A folder gives the empty answer, and so does a path that cannot be examined, since the error
    // form does not throw.
    return std::filesystem::is_regular_file(FsPath(path), error) ? path : CString();
}

CString OrthoHome(int runType)
{
    const CString base =
        runType == 2 || runType == 3 ? L"SOFTWARE\\Wow6432Node\\Meridian Technique" : L"SOFTWARE\\Meridian Technique";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, base.GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    CString last, subKey;
    // Without a LastInstalled value the sub-key stays empty, and OrthoHome is then read from the
    // base key itself.
    if (QueryText(key, L"LastInstalled", last))
        subKey = L"\\" + last;
    RegCloseKey(key);
    key = nullptr;
    CString home;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, (base + subKey).GetString(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    if (QueryText(key, L"OrthoHome", home))
        home = WithTrailingSlash(home);
    RegCloseKey(key);
    return home;
}

CString PeerVueFolder(const CString& commonFolder)
{
    CString folder = ProfileText(L"INTEGRATION", L"PATH", WithTrailingSlash(commonFolder) + L"PeerVue.ini");
    if (folder.IsEmpty()) {
        ZeltoTrace(L"[PEERVUE Integration] Path is not configured yet.\n");
        return CString();
    }
    folder = WithTrailingSlash(folder);
    std::error_code error;
    const std::filesystem::directory_iterator entries(FsPath(folder), error);
    // The folder must hold at least one entry: an empty one is reported as invalid, just like one
    // that cannot be opened.
    if (!error && entries != std::filesystem::directory_iterator()) {
        ZeltoTrace(L"[PEERVUE Integration] Path : %s!\n", folder.GetString());
        return folder;
    }
    ZeltoTrace(L"[PEERVUE Integration] Integration Path is invalid. Please check your setting!\n");
    return CString();
}

bool ReadCardiacSettings(const CString& commonFolder, CardiacSettings& out)
{
    // Cleared first, so a missing file leaves no values from an earlier read. When the settings
    // are incomplete, the values that were found stay in the output.
    out = CardiacSettings();
    const CString file = WithTrailingSlash(commonFolder) + L"MEDIS_MRCardiac.ini";
    std::error_code error;
    if (!std::filesystem::is_regular_file(FsPath(file), error)) {
        ZeltoTrace(L"can't find MEDIS_MRCardiac.ini!!");
        return false;
    }
    out.qmassInstall = ProfileText(L"QMASS", L"INSTALL_PATH", file);
    out.qmassTemp = ProfileText(L"QMASS", L"TEMP_PATH", file);
    out.qflowInstall = ProfileText(L"QFLOW", L"INSTALL_PATH", file);
    out.qflowTemp = ProfileText(L"QFLOW", L"TEMP_PATH", file);
    if (!out.Complete())
        ZeltoTrace(L"Check whether install path and temp path of QMASS or QFLOW are null or not!!");
    return out.Complete();
}

CString HandOverRecordFile()
{
    return pelidor::DataFolder() + L"Cardiac/handovers.txt";
}

// True means the folder is in the record, whether it was there already or has just been added.
bool RecordHandOverFolder(const CString& recordFile, const CString& folder, const std::vector<CString>& dataFolders)
{
    const std::filesystem::path plain = PlainFolder(folder);
    // Tested before anything is created, so a refused folder leaves no trace on disk.
    if (!LiesInDataFolder(plain, dataFolders))
        return false;
    std::error_code error;
    std::filesystem::create_directories(FsPath(recordFile).parent_path(), error);
    std::ifstream in(FsPath(recordFile));
    // The record holds one normalised path per line, and a folder already listed is not added
    // twice. A record that does not exist yet simply yields no lines.
    for (std::string line; std::getline(in, line);)
        if (std::filesystem::path(line) == plain)
            return true;
    in.close();
    std::ofstream out(FsPath(recordFile), std::ios::app);
    out << plain.string() << '\n';
    return static_cast<bool>(out);
}

// Counts the folders actually removed. Refused lines and folders already gone are passed over, and
// a failed removal does not stop the remaining ones.
int RemoveRecordedHandOverFolders(const CString& recordFile, const std::vector<CString>& dataFolders)
{
    std::ifstream in(FsPath(recordFile));
    if (!in)
        return 0;
    int removed = 0;
    for (std::string line; std::getline(in, line);) {
        // Normalising resolves ".." parts before the parent is compared, so the test sees the
        // folder the path really spells.
        const std::filesystem::path folder = std::filesystem::path(line).lexically_normal();
        std::error_code error;
        // A record changed by hand names no folder outside the data folders, and a link is
        // removed as a link, never followed.
        if (!LiesInDataFolder(folder, dataFolders) ||
            !std::filesystem::exists(std::filesystem::symlink_status(folder, error)))
            continue;
        if (std::filesystem::is_symlink(folder, error))
            std::filesystem::remove(folder, error);
        else
            std::filesystem::remove_all(folder, error);
        if (!error)
            ++removed;
    }
    // The record is closed before it is deleted; once it is gone, another call finds no file and
    // returns 0.
    in.close();
    std::error_code error;
    std::filesystem::remove(FsPath(recordFile), error);
    return removed;
}

} // namespace machine_probes
