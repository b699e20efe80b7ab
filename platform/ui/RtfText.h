// Reads RTF into runs of text with their character format: paragraphs, escaped braces and
// backslashes, "\'xx" bytes (Windows-1252), "\uN", bold, italic and font size. Destination
// groups (font and colour tables, pictures, "\*" groups) are skipped; unbalanced braces end
// or skip nothing else.
#pragma once

#include "ui/UiExport.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct PLATFORM_UI_EXPORT RtfRun {
    std::wstring text;
    bool bold = false;
    bool italic = false;
    int halfPoints = 0;  // 0: the control's own size
};

// Bytes at or above 0x80 outside escapes are read as UTF-8, the system's 8-bit code page.
PLATFORM_UI_EXPORT std::vector<RtfRun> ReadRtf(std::string_view rtf);
// The runs' text joined.
PLATFORM_UI_EXPORT std::wstring RtfPlainText(const std::vector<RtfRun>& runs);

} // namespace ui
