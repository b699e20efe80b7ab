/*
 * Wraps a GDI font handle as an object: the creating methods pass a new handle to Attach, and the
 * object converts to HFONT for the drawing calls. Sizes come as GDI heights or, through the point
 * methods, as tenths of a point.
 */
#pragma once

#include "ui/GdiObject.h"
#include "ui/UiExport.h"

class CDC;

class PLATFORM_UI_EXPORT CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCWSTR face)
    {
        return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline,
                                    strikeOut, charSet, outPrecision, clipPrecision, quality,
                                    pitchAndFamily, face));
    }
    // Size in tenths of a point, for the device context given (96 dots per inch without one).
    BOOL CreatePointFont(int pointSize, LPCWSTR face, CDC* dc = nullptr);
    // Reads lfHeight as tenths of a point, unlike CreateFontIndirect, and leaves the caller's
    // record unchanged.
    BOOL CreatePointFontIndirect(const LOGFONTW* lf, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* out) const { return GetObject(sizeof(LOGFONTW), out); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT h) { return TempFor<CFont>(h); }
};
