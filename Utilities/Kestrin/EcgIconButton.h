// The control bar's buttons: an owner-drawn button that shows a 32 x 32 icon of the program
// on a background colour per state, flat or raised, with a tooltip.
#pragma once

#include "base/CString.h"
#include "ui/Button.h"
#include "ui/ToolTipCtrl.h"

class CEcgIconButton : public CButton {
public:
    // The colour slots of the button kit's states.
    enum ColorSlot { BkIn, FgIn, BkOut, FgOut, BkFocus, FgFocus, BkPressed, FgPressed, BkDisabled, FgDisabled, SlotCount };

    CEcgIconButton();

    // Takes the dialog control over (it becomes owner-drawn).
    BOOL Attach(UINT id, CWnd* parent);
    void SetIcon(UINT iconId);
    UINT GetIconId() const { return m_iconId; }
    void SetColor(ColorSlot slot, COLORREF colour);
    COLORREF GetColor(ColorSlot slot) const { return m_colors[slot]; }
    void SetFlat(BOOL flat);
    BOOL IsFlat() const { return m_flat; }
    void SetTooltipText(LPCWSTR text);
    CString GetTooltipText() const { return m_tooltip.GetToolText(this); }

    // The state the button draws in, for its background and text colours.
    ColorSlot BackgroundSlot(UINT itemState) const;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_iconId = 0;
    BOOL m_flat = TRUE;
    bool m_hover = false;
    COLORREF m_colors[SlotCount];
    CToolTipCtrl m_tooltip;
};
