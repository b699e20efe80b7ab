// The themed button: push buttons, push-like and check-like buttons and group boxes painted
// from a button theme in four states, with an optional icon beside, above or below the caption.
// Without a theme it is the plain button.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/Button.h"

#include <cstddef>
#include <vector>

class CEXButtonTheme;
class CRFont;
class CRImage;
class IImage;
class ITheme;

class WENDRIL_EXPORT CEXButton : public CButton {
public:
    enum : UINT {
        ARRANGE_ICON_LEFT = 0,
        ARRANGE_ICON_RIGHT = 256,
        ARRANGE_ICON_TOP = 512,
        ARRANGE_ICON_BOTTOM = 1024,
        ARRANGE_MASK = 0xF00,
    };

    CEXButton();
    ~CEXButton() override;

    void SetTheme(CEXButtonTheme* theme);
    void SetTheme(ITheme* theme);
    CEXButtonTheme* GetTheme() const { return m_pTheme; }

    // The visual state (bits 4 to 7 of the state word); no redraw.
    void SetState(UINT state);
    UINT GetState() const;
    void SetArrange(UINT arrange);
    UINT GetArrange() const;
    void SetHAlign(UINT align);
    void SetVAlign(UINT align);
    void SetAlign(UINT hAlign, UINT vAlign);
    UINT GetHAlign() const { return m_nAlign & 0x0F; }
    UINT GetVAlign() const { return m_nAlign & 0xF0; }
    void SetIcon(CRImage* icon) { m_pIcon = icon; }
    CRImage* GetIcon() const { return m_pIcon; }
    void SetGapBetweenIconText(UINT gap) { m_nGap = gap; }
    UINT GetGapBetweenIconText() const { return m_nGap; }
    void SetMargin(int x, int y);
    void SetMargin(CSize margin) { SetMargin(margin.cx, margin.cy); }
    CSize GetMargin() const { return CSize(m_nMarginX, m_nMarginY); }
    void SetBkColor(COLORREF color, BOOL redraw);
    COLORREF GetBkColor() const { return m_crBk; }

    // Width of the caption in the theme's check font; -1 without a device context.
    int GetTextWidth();
    CSize GetTextSize();
    // What a check box needs besides its text: the margins and the check mark.
    int GetWidthWithoutText() const;
    // The width a push button needs to draw its caption whole, in the font it draws it with,
    // within its margins; -1 without a device context.
    int GetPushWidthForCaption();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawItem(LPDRAWITEMSTRUCT) override {}

protected:
    void PreSubclassWindow() override;
    void Init();
    BOOL HaveButtonStyle(UINT value, UINT mask) const;
    BOOL HaveButtonStyle(UINT value) const;
    int GetStateIndex() const;
    CRFont* GetCurrentFont() const;
    void DrawButton(CDC* dc);
    void DrawButton();
    void DrawBk(CDC* dc, CRect rect);
    void DrawChkRadioIcon(CDC* dc, CRect& rect);
    void DrawIcon(CDC* dc, CRect& rect);
    void DrawCaption(CDC* dc, CRect& rect);
    void DrawGroupBox(CDC* dc);

private:
    void ReportCut(CDC* dc, CRFont& font, const CString& text, const std::vector<CString>& lines, const CRect& rect,
                   size_t rowsHeight) const;

    UINT Type() const { return GetStyle() & 0x0F; }
    BOOL IsCheckLike() const;
    BOOL IsPushLike() const { return (GetStyle() & 0x1000) != 0; }
    CSize MeasureCaption(BOOL height);
    // The caption's extent in a font (the window's when none); cx -1 without a device context.
    CSize MeasureCaptionIn(CRFont* font);
    LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
    void OnPaintMessage();
    void OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
    void OnButtonDownMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnButtonUpMessage(WPARAM wParam, LPARAM lParam);
    LRESULT DefaultWithoutRedraw(UINT message, WPARAM wParam, LPARAM lParam);

    UINT m_nGap = 2;
    UINT m_nAlign = 34;
    UINT m_nState = 0;
    int m_nMarginX = 2;
    int m_nMarginY = 2;
    CEXButtonTheme* m_pTheme = nullptr;
    CRImage* m_pIcon = nullptr;
    COLORREF m_crBk = RGB(123, 123, 123);
    // The type a subclassed push button had before it was made owner-drawn; -1 when unchanged.
    int m_nPlainType = -1;
};
