#include "base/Registry.h"

#include "base/Profile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace registry_store {

namespace fs = std::filesystem;

constexpr wchar_t kExistsMark[] = L"\\"; // the entry that keeps an empty sub-key's section
// The values of the keys kept as folders (the root, "Software", a company): a file in that
// folder whose name no key can have, its own values the section "[]".
constexpr wchar_t kFolderValues[] = L"[].ini";
constexpr wchar_t kRootValues[] = L"[root].ini"; // the root shares its folder with "Software"
// The first level of a machine-wide key's path; no key name can be it.
constexpr wchar_t kMachineRoot[] = L"\x01machine";
// The characters a list of names is first read into; doubled while the list does not fit.
constexpr size_t kFirstListLength = 1024;

struct OpenedKey {
    std::vector<std::wstring> path; // below the current user's root
};

struct Handles {
    std::mutex mutex; // the open handles and every change of the store
    std::set<OpenedKey*> open;
};

Handles& TheHandles()
{
    static Handles handles;
    return handles;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

bool StartsNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool IsBlankEdged(const std::wstring& name)
{
    return !name.empty() &&
           (std::iswspace(static_cast<wint_t>(name.front())) || std::iswspace(static_cast<wint_t>(name.back())));
}

// Key names end up as section headers, value names as ini keys: what those lines cannot
// carry is refused rather than stored under another name.
bool IsStorableKeyName(const std::wstring& name)
{
    return !name.empty() && !IsBlankEdged(name) && name.find_first_of(L"[]\r\n") == std::wstring::npos;
}

bool IsStorableValueName(const std::wstring& name)
{
    return !IsBlankEdged(name) && name != kExistsMark && name.find_first_of(L"=\r\n") == std::wstring::npos &&
           (name.empty() || (name.front() != L'[' && name.front() != L';'));
}

// The absolute path of key + sub-key; false for an unknown handle.
bool Resolve(HKEY key, LPCWSTR subKey, std::vector<std::wstring>& path, LONG& status)
{
    status = ERROR_SUCCESS;
    path.clear();
    if (key == HKEY_LOCAL_MACHINE) {
        path.push_back(kMachineRoot);
    } else if (key != HKEY_CURRENT_USER) {
        auto* opened = reinterpret_cast<OpenedKey*>(key);
        if (!TheHandles().open.count(opened)) {
            status = ERROR_INVALID_HANDLE;
            return false;
        }
        path = opened->path;
    }
    const std::wstring text = subKey ? subKey : L"";
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\\', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring part = text.substr(start, end - start);
        if (!part.empty()) {
            if (!IsStorableKeyName(part) || part == kMachineRoot) {
                status = ERROR_INVALID_PARAMETER;
                return false;
            }
            path.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

// Where a key lives: levels 0 and 1 are the root and "Software", level 2 a folder, level 3 a
// file and deeper levels a section of that file. Keys outside "Software" are not stored.
struct Place {
    // Machine-wide keys are read, never written.
    bool machine = false;
    size_t level = 0;
    bool stored = true;
    fs::path folder;
    fs::path file;
    std::wstring section;
    fs::path values; // the file holding the key's own values, in its section
};

fs::path ToFsPath(const CString& text)
{
    return fs::path(std::wstring(text.GetString()));
}

Place Locate(std::vector<std::wstring> path)
{
    Place place;
    place.machine = !path.empty() && path[0] == kMachineRoot;
    if (place.machine)
        path.erase(path.begin());
    place.level = path.size();
    const fs::path root = ToFsPath(place.machine ? AfxGetMachineRegistryFolder() : AfxGetRegistryFolder());
    if (path.empty()) {
        place.folder = root;
        place.values = root / kRootValues;
        return place;
    }
    if (!EqualNoCase(path[0], L"Software")) {
        place.stored = false;
        return place;
    }
    place.folder = path.size() >= 2 ? root / ToFsPath(AfxRegistryFileName(path[1].c_str())) : root;
    if (path.size() >= 3)
        place.file = place.folder / ToFsPath(AfxRegistryFileName(path[2].c_str()) + L".ini");
    for (size_t i = 3; i < path.size(); ++i)
        place.section += (i > 3 ? L"\\" : L"") + path[i];
    place.values = path.size() >= 3 ? place.file : place.folder / kFolderValues;
    return place;
}

// A zero-separated list of the profile functions (section names, or the keys of a section).
std::vector<std::wstring> ReadList(LPCWSTR section, const fs::path& file)
{
    std::vector<wchar_t> buffer(kFirstListLength);
    DWORD length = 0;
    for (;;) {
        length = GetPrivateProfileStringW(section, nullptr, L"", buffer.data(), static_cast<DWORD>(buffer.size()),
                                          file.wstring().c_str());
        if (length + 2 < buffer.size())
            break;
        buffer.resize(buffer.size() * 2);
    }
    std::vector<std::wstring> names;
    for (size_t i = 0; i < length;) {
        const std::wstring name(&buffer[i]);
        if (name.empty() && i > 0)
            break;
        names.push_back(name);
        i += name.size() + 1;
    }
    return names;
}

bool HasSection(const fs::path& file, const std::wstring& section)
{
    for (const std::wstring& name : ReadList(nullptr, file))
        if (EqualNoCase(name, section))
            return true;
    return false;
}

bool Exists(const Place& place)
{
    std::error_code error;
    if (!place.stored)
        return false;
    if (place.level < 2)
        return true;
    if (place.level == 2)
        return fs::is_directory(place.folder, error);
    if (!fs::is_regular_file(place.file, error))
        return false;
    return place.level == 3 || HasSection(place.file, place.section);
}

std::vector<std::wstring> SubKeys(const Place& place)
{
    std::vector<std::wstring> names;
    std::error_code error;
    if (!place.stored)
        return names;
    if (place.level == 0) {
        names.push_back(L"Software");
    } else if (place.level == 1 || place.level == 2) {
        for (fs::directory_iterator it(place.folder, error), end; !error && it != end; it.increment(error)) {
            if (place.level == 1 && it->is_directory(error))
                names.push_back(it->path().filename().wstring());
            else if (place.level == 2 && it->is_regular_file(error) && it->path().extension() == ".ini" &&
                     it->path().filename() != kFolderValues)
                names.push_back(it->path().stem().wstring());
        }
    } else {
        const std::wstring prefix = place.level == 3 ? std::wstring() : place.section + L"\\";
        for (const std::wstring& section : ReadList(nullptr, place.file)) {
            if (section.size() <= prefix.size() || !StartsNoCase(section, prefix))
                continue;
            const std::wstring rest = section.substr(prefix.size());
            const std::wstring child = rest.substr(0, rest.find(L'\\'));
            if (std::none_of(names.begin(), names.end(), [&](const std::wstring& n) { return EqualNoCase(n, child); }))
                names.push_back(child);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

LONG Create(const std::vector<std::wstring>& path)
{
    for (size_t level = 1; level <= path.size(); ++level) {
        const std::vector<std::wstring> upTo(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(level));
        const Place place = Locate(upTo);
        if (!place.stored)
            return ERROR_ACCESS_DENIED;
        if (Exists(place))
            continue;
        std::error_code error;
        if (level == 2) {
            fs::create_directories(place.folder, error);
            if (error)
                return ERROR_ACCESS_DENIED;
        } else if (!WritePrivateProfileStringW(place.section.c_str(), kExistsMark, L"", place.file.wstring().c_str())) {
            return ERROR_ACCESS_DENIED;
        }
    }
    return ERROR_SUCCESS;
}

LONG Delete(const Place& place)
{
    if (!Exists(place))
        return ERROR_FILE_NOT_FOUND;
    if (place.level < 2 || !SubKeys(place).empty())
        return ERROR_ACCESS_DENIED;
    std::error_code error;
    if (place.level == 2) {
        fs::remove(place.values, error);
        return fs::remove(place.folder, error) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    }
    if (place.level == 3)
        return fs::remove(place.file, error) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    return WritePrivateProfileStringW(place.section.c_str(), nullptr, nullptr, place.file.wstring().c_str())
               ? ERROR_SUCCESS
               : ERROR_ACCESS_DENIED;
}

// The values of a key, without the existence mark.
std::vector<std::wstring> ValueNames(const Place& place)
{
    std::vector<std::wstring> names;
    if (!place.stored)
        return names;
    for (const std::wstring& name : ReadList(place.section.c_str(), place.values))
        if (name != kExistsMark)
            names.push_back(name);
    return names;
}

// The stored text of a value, read whole; false when the value is missing. Two different
// defaults tell a missing value from one that holds the default's text.
bool ReadText(const Place& place, const std::wstring& name, std::wstring& text)
{
    if (!place.stored)
        return false;
    for (const wchar_t* fallback : {L"\x01", L"\x02"}) {
        std::vector<wchar_t> buffer(256);
        DWORD length = 0;
        for (;;) {
            length = GetPrivateProfileStringW(place.section.c_str(), name.c_str(), fallback, buffer.data(),
                                              static_cast<DWORD>(buffer.size()), place.values.wstring().c_str());
            if (length + 1 < buffer.size())
                break;
            buffer.resize(buffer.size() * 2);
        }
        text.assign(buffer.data(), length);
        if (text != fallback)
            return true;
    }
    return false;
}

bool IsHexDigits(const std::wstring& text, size_t from)
{
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                       [](wchar_t c) { return std::iswxdigit(static_cast<wint_t>(c)) != 0; });
}

// The typed data of a stored text.
DWORD Decode(const std::wstring& text, std::vector<BYTE>& data)
{
    data.clear();
    if (text.size() == 10 && text.compare(0, 2, L"0x") == 0 && IsHexDigits(text, 2)) {
        const DWORD value = static_cast<DWORD>(std::wcstoul(text.c_str() + 2, nullptr, 16));
        data.resize(sizeof(DWORD));
        std::memcpy(data.data(), &value, sizeof(DWORD));
        return REG_DWORD;
    }
    if (text.compare(0, 4, L"hex:") == 0 && text.size() % 2 == 0 && IsHexDigits(text, 4)) {
        for (size_t i = 4; i < text.size(); i += 2)
            data.push_back(static_cast<BYTE>(std::wcstoul(text.substr(i, 2).c_str(), nullptr, 16)));
        return REG_BINARY;
    }
    const std::wstring withNull = text + L'\0';
    data.resize(withNull.size() * sizeof(wchar_t));
    std::memcpy(data.data(), withNull.data(), data.size());
    return REG_SZ;
}

LONG Encode(DWORD type, const BYTE* data, DWORD size, std::wstring& text)
{
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    if (type == REG_SZ) {
        const auto* chars = reinterpret_cast<const wchar_t*>(data);
        std::wstring value = data ? std::wstring(chars, size / sizeof(wchar_t)) : std::wstring();
        value = value.substr(0, value.find(L'\0'));
        if (value.find_first_of(L"\r\n") != std::wstring::npos)
            return ERROR_INVALID_PARAMETER;
        text = L"\"" + value + L"\""; // the quotes keep surrounding blanks
        return ERROR_SUCCESS;
    }
    if (type == REG_DWORD) {
        if (size != sizeof(DWORD))
            return ERROR_INVALID_PARAMETER;
        DWORD value = 0;
        std::memcpy(&value, data, sizeof(DWORD));
        wchar_t digits[16];
        std::swprintf(digits, 16, L"0x%08x", value);
        text = digits;
        return ERROR_SUCCESS;
    }
    if (type == REG_BINARY) {
        text = L"hex:";
        wchar_t pair[4];
        for (DWORD i = 0; i < size; ++i) {
            std::swprintf(pair, 4, L"%02x", data[i]);
            text += pair;
        }
        return ERROR_SUCCESS;
    }
    return ERROR_INVALID_PARAMETER;
}

// The opened key's place, under the handles lock; false with the status for a bad handle.
// A new handle on the path (the caller holds the handles lock).
HKEY NewHandle(const std::vector<std::wstring>& path)
{
    auto* opened = new OpenedKey{path};
    TheHandles().open.insert(opened);
    return reinterpret_cast<HKEY>(opened);
}

bool OpenedPlace(HKEY key, Place& place, LONG& status)
{
    std::vector<std::wstring> path;
    if (!Resolve(key, nullptr, path, status))
        return false;
    place = Locate(path);
    return true;
}

LONG OpenOrCreate(HKEY key, LPCWSTR subKey, bool create, REGSAM access, HKEY* result, DWORD* disposition)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::lock_guard<std::mutex> lock(TheHandles().mutex);
    std::vector<std::wstring> path;
    LONG status = ERROR_SUCCESS;
    if (!Resolve(key, subKey, path, status))
        return status;
    const Place place = Locate(path);
    if (place.machine && (create || (access & (KEY_WRITE & ~KEY_READ)) != 0))
        return ERROR_ACCESS_DENIED;
    const bool existed = Exists(place);
    if (!existed && !create)
        return ERROR_FILE_NOT_FOUND;
    if (!existed && (status = Create(path)) != ERROR_SUCCESS)
        return status;
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
}

// Runs the work on the opened key's place under the handles lock; a bad handle's status else.
template <typename Work>
LONG WithOpenedKey(HKEY key, Work&& work)
{
    std::lock_guard<std::mutex> lock(TheHandles().mutex);
    Place place;
    LONG status = ERROR_SUCCESS;
    if (!OpenedPlace(key, place, status))
        return status;
    return work(place);
}

} // namespace registry_store

CString AfxGetRegistryFolder()
{
    if (const char* root = std::getenv("PELIDOR_REGISTRY"); root != nullptr && *root != 0)
        return CString(root);
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != 0)
        return CString(config) + L"/Pelidor/Registry";
    const char* home = std::getenv("HOME");
    return CString(home != nullptr ? home : "/tmp") + L"/.config/Pelidor/Registry";
}

CString AfxGetMachineRegistryFolder()
{
    if (const char* root = std::getenv("PELIDOR_MACHINE_REGISTRY"); root != nullptr && *root != 0)
        return CString(root);
    return CString(L"/etc/Pelidor/Registry");
}

CString AfxRegistryFileName(LPCWSTR name)
{
    CString safe = name != nullptr ? name : L"";
    safe.Replace(L'/', L'_');
    safe.Replace(L'\\', L'_');
    if (safe.IsEmpty() || safe == L"." || safe == L"..")
        safe = L"_";
    return safe;
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, HKEY* result)
{
    return registry_store::OpenOrCreate(key, subKey, false, access, result, nullptr);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM access, void*, HKEY* result,
                     DWORD* disposition)
{
    return registry_store::OpenOrCreate(key, subKey, true, access, result, disposition);
}

LONG RegCloseKey(HKEY key)
{
    std::lock_guard<std::mutex> lock(registry_store::TheHandles().mutex);
    auto* opened = reinterpret_cast<registry_store::OpenedKey*>(key);
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    if (!registry_store::TheHandles().open.erase(opened))
        return ERROR_INVALID_HANDLE;
    delete opened;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    return registry_store::WithOpenedKey(key, [&](const registry_store::Place& place) -> LONG {
        std::wstring text;
        if (!registry_store::IsStorableValueName(name ? name : L"") ||
            !registry_store::ReadText(place, name ? name : L"", text))
            return ERROR_FILE_NOT_FOUND;
        std::vector<BYTE> bytes;
        const DWORD kind = registry_store::Decode(text, bytes);
        if (type)
            *type = kind;
        const auto needed = static_cast<DWORD>(bytes.size());
        if (data && *size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        if (data && needed)
            std::memcpy(data, bytes.data(), needed);
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    });
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    return registry_store::WithOpenedKey(key, [&](const registry_store::Place& place) -> LONG {
        LONG status = ERROR_SUCCESS;
        const std::wstring valueName = name ? name : L"";
        if (!registry_store::IsStorableValueName(valueName))
            return ERROR_INVALID_PARAMETER;
        if (!place.stored || place.machine)
            return ERROR_ACCESS_DENIED;
        std::wstring text;
        if ((status = registry_store::Encode(type, data, size, text)) != ERROR_SUCCESS)
            return status;
        std::error_code error;
        if (place.level < 2)
            registry_store::fs::create_directories(place.folder, error); // the store's first value
        return WritePrivateProfileStringW(place.section.c_str(), valueName.c_str(), text.c_str(),
                                          place.values.wstring().c_str())
                   ? ERROR_SUCCESS
                   : ERROR_ACCESS_DENIED;
    });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name)
{
    return registry_store::WithOpenedKey(key, [&](const registry_store::Place& place) -> LONG {
        std::wstring text;
        const std::wstring valueName = name ? name : L"";
        if (place.machine)
            return ERROR_ACCESS_DENIED;
        if (!registry_store::IsStorableValueName(valueName) || !registry_store::ReadText(place, valueName, text))
            return ERROR_FILE_NOT_FOUND;
        return WritePrivateProfileStringW(place.section.c_str(), valueName.c_str(), nullptr,
                                          place.values.wstring().c_str())
                   ? ERROR_SUCCESS
                   : ERROR_ACCESS_DENIED;
    });
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey)
{
    std::lock_guard<std::mutex> lock(registry_store::TheHandles().mutex);
    std::vector<std::wstring> path;
    LONG status = ERROR_SUCCESS;
    if (!registry_store::Resolve(key, subKey, path, status))
        return status;
    const registry_store::Place place = registry_store::Locate(path);
    return place.machine ? ERROR_ACCESS_DENIED : registry_store::Delete(place);
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, DWORD* classLength, DWORD*, DWORD* subKeys, DWORD* maxSubKeyLength,
                      DWORD* maxClassLength, DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD* securityDescriptor, FILETIME* lastWrite)
{
    return registry_store::WithOpenedKey(key, [&](const registry_store::Place& place) -> LONG {
        if (!registry_store::Exists(place))
            return ERROR_FILE_NOT_FOUND;
        const std::vector<std::wstring> keys = registry_store::SubKeys(place);
        const std::vector<std::wstring> names = registry_store::ValueNames(place);
        DWORD longestKey = 0, longestName = 0, longestValue = 0;
        for (const std::wstring& k : keys)
            longestKey = std::max(longestKey, static_cast<DWORD>(k.size()));
        for (const std::wstring& n : names) {
            longestName = std::max(longestName, static_cast<DWORD>(n.size()));
            std::wstring text;
            std::vector<BYTE> bytes;
            if (registry_store::ReadText(place, n, text))
                registry_store::Decode(text, bytes);
            longestValue = std::max(longestValue, static_cast<DWORD>(bytes.size()));
        }
        if (keyClass && classLength && *classLength)
            keyClass[0] = 0;
        if (classLength)
            *classLength = 0;
        if (subKeys)
            *subKeys = static_cast<DWORD>(keys.size());
        if (maxSubKeyLength)
            *maxSubKeyLength = longestKey;
        if (maxClassLength)
            *maxClassLength = 0;
        if (values)
            *values = static_cast<DWORD>(names.size());
        if (maxValueNameLength)
            *maxValueNameLength = longestName;
        if (maxValueLength)
            *maxValueLength = longestValue;
        if (securityDescriptor)
            *securityDescriptor = 0;
        if (lastWrite)
            *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, DWORD* nameLength, DWORD*, LPWSTR, DWORD* classLength,
                   FILETIME* lastWrite)
{
    if (!name || !nameLength)
        return ERROR_INVALID_PARAMETER;
    return registry_store::WithOpenedKey(key, [&](const registry_store::Place& place) -> LONG {
        const std::vector<std::wstring> keys = registry_store::SubKeys(place);
        if (index >= keys.size())
            return ERROR_NO_MORE_ITEMS;
        const std::wstring& found = keys[index];
        if (*nameLength <= found.size())
            return ERROR_MORE_DATA;
        std::copy(found.begin(), found.end(), name);
        name[found.size()] = 0;
        *nameLength = static_cast<DWORD>(found.size());
        if (classLength)
            *classLength = 0;
        if (lastWrite)
            *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}
