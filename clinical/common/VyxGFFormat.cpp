// Formatting, resource strings, encodings and byte order of VyxGF.
#include "common/VyxGF.h"

#include "base/CodePage.h"
#include "base/File.h"
#include "base/FormatMessage.h"
#include "ui/ResourceModule.h"
#include "ui/StringTable.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <cwchar>
#include <memory>
#include <new>

CCriticalSection VyxGF::m_csResource;

namespace vyxgfformat_detail {

CString LoadFrom(HMODULE module, UINT id)
{
    const wchar_t* text = nullptr;
    const int n = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? CString(text, n) : CString();
}

// Wide records hold UTF-16 code units, little-endian, whatever the size of wchar_t.
std::string ToUtf16Bytes(const wchar_t* text, DWORD& units)
{
    std::string bytes;
    const auto put = [&](std::uint32_t u) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
        ++units;
    };
    units = 0;
    for (const wchar_t* p = text; *p; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        if (c > 0xFFFF) {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(c);
        }
    }
    return bytes;
}

CString FromUtf16Bytes(const std::string& raw, DWORD units)
{
    std::wstring out;
    out.reserve(units);
    for (DWORD i = 0; i < units; ++i) {
        std::uint32_t u = static_cast<BYTE>(raw[2 * i]) | (static_cast<std::uint32_t>(static_cast<BYTE>(raw[2 * i + 1])) << 8);
        if (sizeof(wchar_t) == 4 && u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            const std::uint32_t low = static_cast<BYTE>(raw[2 * i + 2]) |
                                      (static_cast<std::uint32_t>(static_cast<BYTE>(raw[2 * i + 3])) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        out += static_cast<wchar_t>(u);
    }
    return CString(out);
}

} // namespace vyxgfformat_detail

CString VyxGF::__FormatString(LPCTSTR format, va_list args)
{
    if (!format || !*format)
        return CString();
    CString out;
    out.FormatV(format, args);
    return out;
}

CString VyxGF::FormatString(LPCTSTR format, ...)
{
    va_list args;
    va_start(args, format);
    CString out = __FormatString(format, args);
    va_end(args);
    return out;
}

CString VyxGF::FormatString(UINT id, ...)
{
    const CString format = GetString(id);
    va_list args;
    va_start(args, id);
    CString out = __FormatString(format, args);
    va_end(args);
    return out;
}

CString VyxGF::FormatStringEx(HMODULE module, UINT id, ...)
{
    const CString format = GetStringEx(module, id);
    va_list args;
    va_start(args, id);
    CString out = __FormatString(format, args);
    va_end(args);
    return out;
}

CString VyxGF::GetString(UINT id)
{
    CSingleLock lock(&m_csResource, TRUE);
    CString text = vyxgfformat_detail::LoadFrom(AfxGetResourceHandle(), id);
    if (text.IsEmpty())
        text = vyxgfformat_detail::LoadFrom(AfxGetInstanceHandle(), id);
    return text;
}

CString VyxGF::GetStringEx(HMODULE module, UINT id)
{
    CSingleLock lock(&m_csResource, TRUE);
    return vyxgfformat_detail::LoadFrom(module, id);
}

CString VyxGF::FormatMsg(DWORD error, HMODULE module)
{
    LPWSTR buffer = nullptr;
    const DWORD lang = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
    DWORD n = 0;
    if (module)
        n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                             module, error, lang, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (n == 0)
        n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, lang, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    CString text = n && buffer ? CString(buffer) : CString();
    if (buffer)
        ::LocalFree(buffer);
    text.Trim();
    if (text.IsEmpty())
        text.Format(L"FormatMessage: Unknown 0x%08X (%d)", error, static_cast<int>(error));
    return text;
}

int VyxGF::MultiToWide(LPCSTR text, LPWSTR buffer, int size)
{
    return ::MultiByteToWideChar(CP_ACP, 0, text, -1, buffer, size);
}

int VyxGF::WideToMulti(LPCWSTR text, LPSTR buffer, int size)
{
    return ::WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, size, nullptr, nullptr);
}

LPWSTR VyxGF::MultiToWideEx(LPCSTR text)
{
    if (!text || !*text)
        return nullptr;
    const int n = MultiToWide(text, nullptr, 0);
    if (n <= 0)
        return nullptr;
    std::unique_ptr<wchar_t[]> out(new (std::nothrow) wchar_t[static_cast<size_t>(n) + 1]());
    if (out && MultiToWide(text, out.get(), n) <= 0)
        return nullptr;
    return out.release();  // the caller frees the text
}

LPWSTR VyxGF::MultiToWideEx_T(LPCWSTR text)
{
    if (!text || !*text)
        return nullptr;
    const size_t n = std::wcslen(text);
    auto* out = new (std::nothrow) wchar_t[n + 1];
    if (out)
        std::wmemcpy(out, text, n + 1);
    return out;
}

LPWSTR VyxGF::MultiToWideEx(const CString& text)
{
    return MultiToWideEx_T(text.GetString());
}

LPSTR VyxGF::WideToMultiEx(LPCWSTR text)
{
    if (!text || !*text)
        return nullptr;
    const int n = WideToMulti(text, nullptr, 0);
    if (n <= 0)
        return nullptr;
    std::unique_ptr<char[]> out(new (std::nothrow) char[static_cast<size_t>(n) + 1]());
    if (out && WideToMulti(text, out.get(), n) <= 0)
        return nullptr;
    return out.release();  // the caller frees the text
}

LPSTR VyxGF::WideToMultiEx_T(LPCWSTR text)
{
    return WideToMultiEx(text);
}

LPSTR VyxGF::WideToMultiEx(const CString& text)
{
    return WideToMultiEx_T(text.GetString());
}

BSTR VyxGF::AllocBSTR(LPCTSTR text)
{
    return ::SysAllocString(text ? text : L"");
}

VARIANT VyxGF::VariantString(LPCTSTR text)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = AllocBSTR(text);
    return v;
}

VARIANT VyxGF::VariantString(LPTSTR text)
{
    return VariantString(static_cast<LPCTSTR>(text));
}

int VyxGF::HexToByte(TCHAR high, TCHAR low, BYTE& byte)
{
    const auto value = [](TCHAR c) {
        if (c >= L'0' && c <= L'9') return c - L'0';
        if (c >= L'A' && c <= L'F') return c - L'A' + 10;
        if (c >= L'a' && c <= L'f') return c - L'a' + 10;
        return -1;
    };
    const int h = value(high);
    const int l = value(low);
    if (h < 0 || l < 0) {
        byte = 0;
        return 0;
    }
    byte = static_cast<BYTE>(h * 16 + l);
    return 1;
}

int VyxGF::IsHostBigEndian()
{
    const unsigned short probe = 0x00FF;
    unsigned char first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 0 ? 1 : 0;
}

int VyxGF::InvertByte(void* buffer, int length)
{
    if (!buffer || length < 2)
        return -107;
    auto* bytes = static_cast<BYTE*>(buffer);
    for (int i = 0, j = length - 1; i < j; ++i, --j) {
        const BYTE t = bytes[i];
        bytes[i] = bytes[j];
        bytes[j] = t;
    }
    return 0;
}

int VyxGF::HostToNetwork(void* buffer, int length)
{
    return IsHostBigEndian() ? 0 : InvertByte(buffer, length);
}

int VyxGF::NetworkToHost(void* buffer, int length)
{
    return HostToNetwork(buffer, length);
}

int VyxGF::GetVersionInfo(LPCTSTR, __Vyx_VERSION&)
{
    // Program files here carry no version resource.
    return 0;
}

CString VyxGF::GetVersionString(__Vyx_VERSION version)
{
    CString s;
    s.Format(L"v%d.%d.%d.%d", static_cast<int>((version >> 24) & 0xFF), static_cast<int>((version >> 16) & 0xFF),
             static_cast<int>((version >> 8) & 0xFF), static_cast<int>(version & 0xFF));
    return s;
}

int VyxGF::WriteCStringEx(CFile& file, CString text, int wide)
{
    DWORD length = 0;
    if (text.IsEmpty()) {
        const BYTE zero[4] = {0, 0, 0, 0};
        file.Write(zero, 4);
        return 0;
    }
    std::string bytes;
    if (wide) {
        std::unique_ptr<wchar_t[]> copy(MultiToWideEx(text));
        if (!copy)
            return -1;
        bytes = vyxgfformat_detail::ToUtf16Bytes(copy.get(), length);
    } else {
        std::unique_ptr<char[]> copy(WideToMultiEx(text));
        if (!copy)
            return -1;
        bytes = copy.get();
        length = static_cast<DWORD>(bytes.size());
    }
    const BYTE prefix[4] = {static_cast<BYTE>(length), static_cast<BYTE>(length >> 8), static_cast<BYTE>(length >> 16),
                            static_cast<BYTE>(length >> 24)};
    file.Write(prefix, 4);
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return static_cast<int>(bytes.size());
}

int VyxGF::ReadCStringEx(CFile& file, CString& text, int wide)
{
    text.Empty();
    BYTE prefix[4] = {0, 0, 0, 0};
    if (file.Read(prefix, 4) < 4)
        return 0;
    const DWORD n = static_cast<DWORD>(prefix[0]) | (static_cast<DWORD>(prefix[1]) << 8) |
                    (static_cast<DWORD>(prefix[2]) << 16) | (static_cast<DWORD>(prefix[3]) << 24);
    if (n == 0)
        return 0;
    // A length beyond what is left of the file is a short read, found without allocating it.
    const ULONGLONG left = file.GetLength() - file.GetPosition();
    const ULONGLONG bytes = wide ? 2ULL * n : n;
    if (bytes > left || n > 0x7FFFFFFFu) {
        file.Seek(0, CFile::end);
        return -1;
    }
    std::string raw(static_cast<size_t>(bytes), '\0');
    if (file.Read(raw.data(), static_cast<UINT>(bytes)) < bytes)
        return -1;
    if (wide) {
        text = vyxgfformat_detail::FromUtf16Bytes(raw, n);
    } else {
        std::unique_ptr<wchar_t[]> converted(MultiToWideEx(raw.c_str()));
        text = converted ? CString(converted.get()) : CString();
    }
    return static_cast<int>(n);
}
