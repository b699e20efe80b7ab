/*
 * Turns point sizes into the pixel heights that CreateFontIndirect takes: CreatePointFont fills a
 * LOGFONTW and hands it to CreatePointFontIndirect, which converts a copy.
 */
#include "ui/Font.h"

#include "ui/DC.h"

#include <cstdlib>
#include <cwchar>

BOOL CFont::CreatePointFont(int pointSize, LPCWSTR face, CDC* dc)
{
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    if (face) wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* lf, CDC* dc)
{
    if (!lf) return FALSE;
    LOGFONTW copy = *lf;
    // Tenths of a point to pixels at the device's resolution.
    const int dpi = dc && dc->m_hDC ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    // 120 tenths at 96 dpi give 96 * 120 / 720 = 16, stored as -16, since a negative height
    // measures the characters and not the line cell.
    copy.lfHeight = -std::abs(dpi * lf->lfHeight / 720);
    return CreateFontIndirect(&copy);
}
