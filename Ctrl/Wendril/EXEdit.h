// The themed edit field: the system draws text and caret; the field replaces the border by one
// of the theme's own width, filled with a colour and a border image per state, and supplies the
// text colour, background and font. Without a theme it is the plain edit.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/Brush.h"
#include "ui/Edit.h"

class CEXEditTheme;
class ITheme;

class WENDRIL_EXPORT CEXEdit : public CEdit {
public:
    CEXEdit();
    ~CEXEdit() override;

    void SetTheme(CEXEditTheme* theme);
    void SetTheme(ITheme* theme);
    void SetNcBkColor(COLORREF color) { m_crBorder = color; }
    COLORREF GetNcBkColor() const { return m_crBorder; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The colour message reflected from the parent.
    HBRUSH CtlColor(CDC* dc, UINT kind);

protected:
    void PreSubclassWindow() override { CEdit::PreSubclassWindow(); }
    void Init();
    // 3 when disabled or read-only, else 0.
    int GetState() const;
    void DrawNcEdit();
    void RecreateBrush();
    COLORREF StateBkColor() const { return GetState() == 3 ? m_crReadOnlyBk : m_crBk; }
    void OnNcCalcSize(WPARAM wParam, LPARAM lParam);

    CEXEditTheme* m_pTheme = nullptr;
    COLORREF m_crText = 0;
    COLORREF m_crBk = RGB(255, 0, 255);
    COLORREF m_crReadOnlyBk = RGB(255, 0, 255);
    COLORREF m_crBorder = RGB(255, 0, 255);
    CBrush m_brush;
    BOOL m_bColorsSet = FALSE; // a theme has given the colours

    DECLARE_MESSAGE_MAP()
};
