#include "base/Profile.h"

#include "base/CodePage.h"

#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Encoding { Ansi, Utf8, Utf16 };

// One ini file as lines, with the encoding it was found in.
struct IniText {
    Encoding encoding = Encoding::Ansi;
    std::vector<std::wstring> lines;
};

// Rewrites of one file must not interleave (read, change, replace).
std::mutex& FileLock()
{
    static std::mutex lock;
    return lock;
}

fs::path ToPath(LPCWSTR fileName)
{
    std::wstring name(fileName);
    for (wchar_t& ch : name) {
        if (ch == L'\\')
            ch = L'/';
    }
    return fs::path(base::ToNarrow(name, CP_UTF8));
}

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\v' || ch == L'\f'; }

std::wstring Trim(std::wstring_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return std::wstring(text.substr(first, last - first));
}

bool EqualNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

std::wstring Decode(const std::string& bytes, Encoding& encoding)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        encoding = Encoding::Utf16;
        std::wstring text;
        text.reserve((bytes.size() - 2) / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned lo = static_cast<unsigned char>(bytes[i]);
            const unsigned hi = static_cast<unsigned char>(bytes[i + 1]);
            text += static_cast<wchar_t>(lo | (hi << 8));
        }
        return text;
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        encoding = Encoding::Utf8;
        return base::ToWide(std::string_view(bytes).substr(3), CP_UTF8);
    }
    encoding = Encoding::Ansi;
    return base::ToWide(bytes, CP_ACP);
}

std::optional<IniText> Load(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    IniText ini;
    const std::wstring text = Decode(bytes, ini.encoding);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        if (end < text.size() || !line.empty())
            ini.lines.push_back(std::move(line));
        start = end + 1;
    }
    return ini;
}

bool SectionName(const std::wstring& line, std::wstring& name)
{
    const std::wstring trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() != L'[')
        return false;
    const size_t close = trimmed.find(L']');
    name = Trim(std::wstring_view(trimmed).substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
    return true;
}

bool IsComment(const std::wstring& line)
{
    const std::wstring trimmed = Trim(line);
    return trimmed.empty() || trimmed.front() == L';';
}

// Splits a key line; false for lines that are no key.
bool KeyLine(const std::wstring& line, std::wstring& key, std::wstring& value)
{
    if (IsComment(line))
        return false;
    const size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) {
        key = Trim(line);
        value.clear();
    } else {
        key = Trim(std::wstring_view(line).substr(0, eq));
        value = Trim(std::wstring_view(line).substr(eq + 1));
    }
    return true;
}

std::wstring Unquote(std::wstring value)
{
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Index of the header line of the first section of that name, or lines.size().
size_t FindSection(const IniText& ini, std::wstring_view section)
{
    std::wstring name;
    for (size_t i = 0; i < ini.lines.size(); ++i) {
        if (SectionName(ini.lines[i], name) && EqualNoCase(name, section))
            return i;
    }
    return ini.lines.size();
}

// One past the last line of the section whose header is at index header.
size_t SectionEnd(const IniText& ini, size_t header)
{
    std::wstring name;
    size_t i = header + 1;
    while (i < ini.lines.size() && !SectionName(ini.lines[i], name))
        ++i;
    return i;
}

size_t FindKey(const IniText& ini, size_t header, std::wstring_view key)
{
    const size_t end = SectionEnd(ini, header);
    std::wstring name;
    std::wstring value;
    for (size_t i = header + 1; i < end; ++i) {
        if (KeyLine(ini.lines[i], name, value) && EqualNoCase(name, key))
            return i;
    }
    return end;
}

DWORD CopyText(const std::wstring& text, LPWSTR buffer, DWORD size)
{
    const DWORD count = text.size() < size ? static_cast<DWORD>(text.size()) : size - 1;
    text.copy(buffer, count);
    buffer[count] = L'\0';
    return count;
}

// Names each followed by a zero, the list by a second zero.
DWORD CopyList(const std::vector<std::wstring>& names, LPWSTR buffer, DWORD size)
{
    std::wstring list;
    for (const std::wstring& name : names) {
        list += name;
        list += L'\0';
    }
    if (list.size() + 1 <= size) {
        list.copy(buffer, list.size());
        buffer[list.size()] = L'\0';
        if (list.empty() && size > 1)
            buffer[1] = L'\0';
        return static_cast<DWORD>(list.size());
    }
    if (size < 2) {
        buffer[0] = L'\0';
        return 0;
    }
    list.copy(buffer, size - 2);
    buffer[size - 2] = L'\0';
    buffer[size - 1] = L'\0';
    return size - 2;
}

std::string Encode(const std::wstring& text, Encoding encoding)
{
    if (encoding == Encoding::Utf16) {
        std::string bytes("\xFF\xFE");
        bytes.reserve(2 + text.size() * 2);
        for (wchar_t ch : text) {
            const auto unit = static_cast<unsigned>(ch) & 0xFFFF;
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return bytes;
    }
    if (encoding == Encoding::Utf8)
        return "\xEF\xBB\xBF" + base::ToNarrow(text, CP_UTF8);
    return base::ToNarrow(text, CP_ACP);
}

// An ANSI file that would lose characters is written as UTF-16LE instead.
bool FitsAnsi(const std::wstring& text)
{
    if (text.empty())
        return true;
    BOOL usedDefault = FALSE;
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, &usedDefault);
    return bytes > 0 && !usedDefault;
}

bool Save(const fs::path& path, IniText& ini)
{
    std::wstring text;
    for (const std::wstring& line : ini.lines) {
        text += line;
        text += L"\r\n";
    }
    if (ini.encoding == Encoding::Ansi && !FitsAnsi(text))
        ini.encoding = Encoding::Utf16;
    const std::string bytes = Encode(text, ini.encoding);
    fs::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temp, path, error);
    if (error) {
        fs::remove(temp, error);
        return false;
    }
    return true;
}

void RemoveSection(IniText& ini, std::wstring_view section)
{
    const size_t header = FindSection(ini, section);
    if (header == ini.lines.size())
        return;
    const size_t end = SectionEnd(ini, header);
    ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(header),
                    ini.lines.begin() + static_cast<std::ptrdiff_t>(end));
}

void RemoveKey(IniText& ini, std::wstring_view section, std::wstring_view key)
{
    const size_t header = FindSection(ini, section);
    if (header == ini.lines.size())
        return;
    const size_t line = FindKey(ini, header, key);
    if (line < SectionEnd(ini, header))
        ini.lines.erase(ini.lines.begin() + static_cast<std::ptrdiff_t>(line));
}

void SetKey(IniText& ini, std::wstring_view section, std::wstring_view key, std::wstring_view value)
{
    const std::wstring keyName = Trim(key);
    size_t header = FindSection(ini, section);
    if (header == ini.lines.size()) {
        ini.lines.push_back(L"[" + Trim(section) + L"]");
        ini.lines.push_back(keyName + L"=" + std::wstring(value));
        return;
    }
    const size_t end = SectionEnd(ini, header);
    const size_t line = FindKey(ini, header, keyName);
    if (line < end) {
        std::wstring name;
        std::wstring old;
        KeyLine(ini.lines[line], name, old);
        ini.lines[line] = name + L"=" + std::wstring(value);
        return;
    }
    size_t insert = end;
    while (insert > header + 1 && Trim(ini.lines[insert - 1]).empty())
        --insert;
    ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(insert),
                     keyName + L"=" + std::wstring(value));
}

// Windows reads integers with base prefixes: 0x hex, 0o octal, 0b binary.
UINT ParseInteger(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) {
        negative = text[i] == L'-';
        ++i;
    }
    unsigned radix = 10;
    if (i + 1 < text.size() && text[i] == L'0') {
        const wchar_t p = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i + 1])));
        if (p == L'x')
            radix = 16;
        else if (p == L'o')
            radix = 8;
        else if (p == L'b')
            radix = 2;
        if (radix != 10)
            i += 2;
    }
    UINT value = 0;
    for (; i < text.size(); ++i) {
        const wchar_t ch = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(text[i])));
        unsigned digit;
        if (ch >= L'0' && ch <= L'9')
            digit = static_cast<unsigned>(ch - L'0');
        else if (ch >= L'a' && ch <= L'f')
            digit = static_cast<unsigned>(ch - L'a') + 10;
        else
            break;
        if (digit >= radix)
            break;
        value = value * radix + digit;
    }
    return negative ? 0u - value : value;
}

std::optional<std::wstring> ReadValue(LPCWSTR section, LPCWSTR key, LPCWSTR fileName)
{
    if (section == nullptr || key == nullptr || fileName == nullptr)
        return std::nullopt;
    std::optional<IniText> ini;
    {
        std::lock_guard<std::mutex> guard(FileLock());
        ini = Load(ToPath(fileName));
    }
    if (!ini)
        return std::nullopt;
    const size_t header = FindSection(*ini, Trim(section));
    if (header == ini->lines.size())
        return std::nullopt;
    const size_t line = FindKey(*ini, header, Trim(key));
    if (line >= SectionEnd(*ini, header))
        return std::nullopt;
    std::wstring name;
    std::wstring value;
    KeyLine(ini->lines[line], name, value);
    return Unquote(value);
}

} // namespace

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, int defaultValue, LPCWSTR fileName)
{
    const std::optional<std::wstring> value = ReadValue(section, key, fileName);
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    return ParseInteger(*value);
}

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                               LPWSTR buffer, DWORD size, LPCWSTR fileName)
{
    if (buffer == nullptr || size == 0)
        return 0;
    if (section == nullptr || key == nullptr) {
        std::vector<std::wstring> names;
        std::optional<IniText> ini;
        if (fileName != nullptr) {
            std::lock_guard<std::mutex> guard(FileLock());
            ini = Load(ToPath(fileName));
        }
        if (ini && section == nullptr) {
            std::wstring name;
            for (const std::wstring& line : ini->lines) {
                if (SectionName(line, name))
                    names.push_back(name);
            }
        } else if (ini) {
            const size_t header = FindSection(*ini, Trim(section));
            const size_t end = header < ini->lines.size() ? SectionEnd(*ini, header) : header;
            std::wstring name;
            std::wstring value;
            for (size_t i = header + 1; i < end; ++i) {
                if (KeyLine(ini->lines[i], name, value))
                    names.push_back(name);
            }
        }
        return CopyList(names, buffer, size);
    }
    const std::optional<std::wstring> value = ReadValue(section, key, fileName);
    if (value)
        return CopyText(*value, buffer, size);
    std::wstring fallback = defaultValue != nullptr ? defaultValue : L"";
    while (!fallback.empty() && fallback.back() == L' ')
        fallback.pop_back();
    return CopyText(fallback, buffer, size);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName)
{
    if (fileName == nullptr)
        return FALSE;
    if (section == nullptr)
        return key == nullptr && value == nullptr ? TRUE : FALSE;
    const fs::path path = ToPath(fileName);
    std::lock_guard<std::mutex> guard(FileLock());
    std::optional<IniText> ini = Load(path);
    if (!ini) {
        std::error_code error;
        if (fs::exists(path, error))
            return FALSE;
        if (key == nullptr || value == nullptr)
            return TRUE;
        ini.emplace();
    }
    if (key == nullptr)
        RemoveSection(*ini, Trim(section));
    else if (value == nullptr)
        RemoveKey(*ini, Trim(section), Trim(key));
    else
        SetKey(*ini, Trim(section), key, value);
    return Save(path, *ini) ? TRUE : FALSE;
}
