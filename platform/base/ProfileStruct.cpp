#include "base/ProfileStruct.h"

#include "base/Profile.h"

#include <cstring>
#include <string>
#include <vector>

namespace profile_struct {

int HexDigit(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
        return ch - L'0';
    if (ch >= L'A' && ch <= L'F')
        return ch - L'A' + 10;
    if (ch >= L'a' && ch <= L'f')
        return ch - L'a' + 10;
    return -1;
}

} // namespace profile_struct

BOOL WritePrivateProfileStructW(LPCWSTR section, LPCWSTR key, const void* data, UINT size, LPCWSTR fileName)
{
    if (section == nullptr || key == nullptr || (data == nullptr && size > 0))
        return FALSE;
    static const wchar_t digits[] = L"0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::wstring text;
    text.reserve((size + 1) * 2);
    unsigned int sum = 0;
    for (UINT i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
        sum += bytes[i];
    }
    text += digits[(sum >> 4) & 15];
    text += digits[sum & 15];
    return WritePrivateProfileStringW(section, key, text.c_str(), fileName);
}

BOOL GetPrivateProfileStructW(LPCWSTR section, LPCWSTR key, void* data, UINT size, LPCWSTR fileName)
{
    if (section == nullptr || key == nullptr || data == nullptr)
        return FALSE;
    // Room for one character more than a right value, so that a longer one shows.
    const DWORD capacity = (size + 1) * 2 + 2;
    std::vector<wchar_t> text(capacity, 0);
    const DWORD length = GetPrivateProfileStringW(section, key, L"", text.data(), capacity, fileName);
    if (length != (size + 1) * 2)
        return FALSE;
    std::vector<unsigned char> bytes(size + 1);
    for (UINT i = 0; i <= size; ++i) {
        const int high = profile_struct::HexDigit(text[2 * i]);
        const int low = profile_struct::HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return FALSE;
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    unsigned int sum = 0;
    for (UINT i = 0; i < size; ++i)
        sum += bytes[i];
    if ((sum & 0xFF) != bytes[size])
        return FALSE;
    std::memcpy(data, bytes.data(), size);
    return TRUE;
}
