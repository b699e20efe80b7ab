// Text forms of bound and fetched values shared by the engines.
#pragma once

#include "base/Variant.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {

std::string Utf8Of(std::wstring_view text);
std::wstring WideOf(const char* text, size_t length);
// The text a non-binary variant is bound as; false for a value that cannot be bound.
bool BoundText(const VARIANT& value, std::string& text);
bool IsNullValue(const VARIANT& value);
// The bytes of a byte-array variant.
bool BytesOf(const VARIANT& value, std::vector<unsigned char>& bytes);
_variant_t ByteArray(const unsigned char* data, size_t size);

} // namespace db
