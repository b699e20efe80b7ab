// The demographic overlay's font as the "OPTION" properties hand it over (12120, and 12121 for
// prior exams): face, bold, italic, GDI colour (0x00BBGGRR) and point size.
#pragma once

#include "base/CString.h"

struct _DEMOGRAPHIC_FONTINFO {
    CString Face = L"Tahoma Bold";
    int Bold = 0;
    int Italic = 0;
    int Colour = 4227200;
    int Size = 16;
};
