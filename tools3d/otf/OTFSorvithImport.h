// The entries of a Sorvith ".save" file: each a preset record followed by a whole BMP file. An
// entry whose bitmap header is short, whose pixel offset lies below 54 or whose sizes pass the
// file's end gives no preset and ends the reading; the bitmaps stay in memory.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "otf/VPresetInfoOfSorvith.h"
#include "base/CString.h"

#include <string>
#include <vector>

namespace otfsorvith {

struct GORVANE_EXPORT Entry {
    CString name;                      // mended, without twins resolved
    std::vector<unsigned char> info;   // the converted byte form
    std::vector<unsigned char> bitmap; // the entry's whole BMP file
    CVPresetInfoOfSorvith record;
};

GORVANE_EXPORT std::vector<Entry> ReadSaveFile(const std::string& path);
// The entries of a ".save" file's bytes.
GORVANE_EXPORT std::vector<Entry> ReadSaveBytes(const std::vector<unsigned char>& bytes);

} // namespace otfsorvith
