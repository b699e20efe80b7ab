// The themed label: keeps its caption itself and paints it off-screen with the normal or
// disabled font of its theme, over its colour or over the parent's pixels (transparent), at a
// quarter-turn rotation. Without a theme it paints as the plain static control.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "ui/Static.h"

class CEXStaticTheme;
class CRFont;
class ITheme;

class WENDRIL_EXPORT CEXStatic : public CStatic {
    DECLARE_DYNAMIC(CEXStatic)
public:
    CEXStatic();
    ~CEXStatic() override;

    void SetTheme(CEXStaticTheme* theme);
    void SetTheme(ITheme* theme);
    void Init();

    void SetTextColor(COLORREF normal, COLORREF disabled);
    void SetNormalTextColor(COLORREF color) { m_crNormalText = color; }
    void SetDisableTextColor(COLORREF color) { m_crDisabledText = color; }
    COLORREF GetNormalTextColor() const { return m_crNormalText; }
    COLORREF GetDisableTextColor() const { return m_crDisabledText; }
    void SetBkColor(COLORREF color) { m_crBk = color; }
    COLORREF GetBkColor() const { return m_crBk; }
    void TransparentBk(int transparent) { m_bTransparent = transparent; }
    int IsTransparentBk() const { return m_bTransparent; }
    // The angle in tenths of a degree, kept as a number of quarter turns.
    void SetRotaionRatio(int angle);
    int GetRotaionRatio() const { return m_nRotation; }

    // The stored caption, which is the label's text for every operation of this class.
    void GetWindowTextW(CString& text) const { text = m_strCaption; }
    int GetWindowTextW(wchar_t* buffer, int size) const;
    int GetTextWidth();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void PreSubclassWindow() override;
    void DrawStatic(CDC* dc);
    void DrawStatic();
    void DrawBk(CDC* dc, CRect rect);
    void DrawCaption(CDC* dc, CRect rect);
    void ReportCut(CDC* dc, const CRFont& font, const CRect& rect) const;

private:
    void ReadCaption();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    CEXStaticTheme* m_pTheme = nullptr;
    int m_nRotation = 0;
    COLORREF m_crBk = RGB(108, 111, 133);
    COLORREF m_crNormalText = 0;
    COLORREF m_crDisabledText = RGB(128, 128, 128);
    int m_bTransparent = 1;
    CString m_strCaption;
};
