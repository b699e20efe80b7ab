// The preset file of a transfer function (".pst"): the function's binary form and a picture of
// what it looks like, each behind its byte count. Bounds keep a damaged file from being read as
// a huge one, and names that would leave the preset folder are refused or mended.
#pragma once

#include "Gorvane/GorvaneExport.h"
#include "base/CString.h"

#include <string>
#include <vector>

namespace otfpresetfile {

constexpr int kMaxInfo = 10000;
constexpr int kMaxPicture = 300000;

struct GORVANE_EXPORT Contents {
    std::vector<unsigned char> info;    // the function's binary form (10220)
    std::vector<unsigned char> picture; // a whole BMP ("BM") or JPEG file
};

// The file's two blocks; false when it cannot be read or a count is out of bounds.
GORVANE_EXPORT bool Read(const std::string& path, Contents& out);
// Writes both blocks; on any failure nothing stays behind (a truncated file is removed).
GORVANE_EXPORT bool Write(const std::string& path, const Contents& contents);
// The picture block is a BMP when it starts with "BM", else a JPEG.
GORVANE_EXPORT bool IsBitmap(const std::vector<unsigned char>& picture);
// A typed name a preset file may carry: not empty, not "." or "..", no "/", "\" or control.
GORVANE_EXPORT bool IsAcceptableName(const CString& name);
// An imported name (up to its zero byte, at most 99 bytes) with such characters made "_".
GORVANE_EXPORT CString MendedName(const char* bytes, int size);
// The preset name of a file name: every ".pst" removed.
GORVANE_EXPORT CString PresetNameOf(const CString& fileName);
GORVANE_EXPORT std::string ToPath(const CString& text);

} // namespace otfpresetfile
