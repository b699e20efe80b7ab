// The lenient base64 reader of the XML form (the writer is base::Base64Encode).
#pragma once

#include "Zarvik/ZarvikExport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zarvik {

// Skips white space; any other character outside the alphabet, "=" included, counts as 0;
// a final incomplete group gives nothing; each "=" takes one byte off the result.
ZARVIK_EXPORT std::vector<std::uint8_t> DecodeBase64Lenient(const std::wstring& text);

} // namespace zarvik
