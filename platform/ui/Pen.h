/*
 * Pens as GDI objects: each creating method hands the new handle to Attach and returns its answer.
 */
#pragma once

#include "ui/GdiObject.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    /* Without the leading :: the name would find this member, not the global function. */
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
    int GetLogPen(LOGPEN* out) const { return GetObject(sizeof(LOGPEN), out); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN h) { return TempFor<CPen>(h); }
};
