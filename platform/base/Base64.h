// Base64 (RFC 4648, with padding), as XML documents store binary values.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::wstring Base64Encode(const unsigned char* data, std::size_t length);
// The same into a caller's buffer of Base64EncodedLength(length) characters.
std::size_t Base64EncodedLength(std::size_t length);
void Base64EncodeTo(const unsigned char* data, std::size_t length, wchar_t* out);
// Whitespace is ignored (stored texts are often broken into lines); any other character
// outside the alphabet, or a wrong length, gives nullopt.
std::optional<std::vector<unsigned char>> Base64Decode(std::wstring_view text);

} // namespace base
