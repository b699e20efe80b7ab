// The themed non-client area that the dialog, the frame window and the property sheets share:
// the frame, the caption band with icon, title and system buttons, composed off-screen and
// copied onto the frame strips and the band only; and the element rectangles of the band.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/Types.h"
#include "ui/Rect.h"

class CDC;
class CRFontSet;
class CWnd;
class IImage;

struct SNcFrameLook {
    IImage* frame = nullptr;
    IImage* caption = nullptr;
    IImage* sysButton = nullptr;
    IImage* icon = nullptr;
    COLORREF crCaption = 0;
    COLORREF crFrame = 0;
    CRFontSet* titleFonts = nullptr;
    int border = 0;
    int captionHeight = 0;
    int gap = 0;
    int rightMargin = 0;
    // The property sheets draw the title first and whole, under the buttons, to the band's end,
    // and show the maximise picture also when maximised.
    bool titleUnderButtons = false;
};

// The look a dialog or frame theme gives; the default look without a theme.
template <class Theme>
SNcFrameLook NcFrameLookOf(const Theme* theme)
{
    SNcFrameLook look;
    if (!theme) return look;
    look.frame = theme->m_pImageFrame;
    look.caption = theme->m_pImageCaption;
    look.sysButton = theme->m_pImageSysButton;
    look.icon = theme->m_pImageIcon;
    look.crCaption = theme->m_crCaption;
    look.crFrame = theme->m_crFrame;
    look.titleFonts = theme->m_pFontSetTitle;
    look.border = static_cast<int>(theme->m_nBorderWidth);
    look.captionHeight = static_cast<int>(theme->m_nCaptionHeight);
    look.gap = static_cast<int>(theme->m_nSysButtonGap);
    look.rightMargin = static_cast<int>(theme->m_nSysButtonRightMargin);
    return look;
}

struct SNcElements {
    CRect caption;
    CRect minimize;
    CRect maximize;
    CRect close;
    CRect window;
    CRect client;
};

class WENDRIL_EXPORT CNcFramePainter {
public:
    // Paints the themed non-client area of the window (visible windows only).
    static void Draw(CWnd& wnd, const SNcFrameLook& look);
    // The band and button rectangles in screen coordinates; unchanged without a button image,
    // empty without a caption style.
    static void CalcElements(CWnd& wnd, const SNcFrameLook& look, SNcElements& out);
    // Moves a proposed client rectangle from the system's frame to the themed one.
    static void AdjustClient(RECT& proposed, DWORD style, DWORD exStyle, int border, int captionHeight);
    // The hit code of the band and buttons, or -1 when the point is on none of them.
    static LRESULT HitTest(const SNcElements& e, DWORD style, CPoint point);
};
