// Character sets of DICOM texts: the table that ties the library's NLS codes to the
// defined terms of Specific Character Set (0008,0005) and to ISO 2022 escape
// sequences, and the conversions between wide or local narrow text and stored bytes.
// Internal to the library.
#pragma once

#include <string>
#include <string_view>

namespace ambrel::nls {

constexpr int kRows = 20;

struct CharsetRow {
    const char* singleValue;   // defined term when (0008,0005) has one value
    const char* iso2022Value;  // defined term in a multi-valued (0008,0005)
    const char* escape;        // designating escape sequence (empty for UTF-8)
};

const CharsetRow& row(int index);
// First row whose single-value term equals the text, or -1.
int findSingle(std::string_view term);
// First row whose ISO 2022 term equals the text, or -1.
int findIso2022(std::string_view term);

std::string encode(std::wstring_view text, int code);        // wide -> stored
std::wstring decode(std::string_view bytes, int code);       // stored -> wide
std::string encodeLocal(std::string_view text, int code);    // local narrow (OEM) -> stored
std::string decodeLocal(std::string_view bytes, int code);   // stored -> local narrow (OEM)

} // namespace ambrel::nls
