// The theme of the multi-grip slider: background, channel, grip images and the label boxes'
// font and colours per kind of grip.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"
#include "ui/Rect.h"

class CRFont;
class CRGrip;
class IImage;

class WENDRIL_EXPORT CEXMultiSliderCtrlTheme : public ITheme {
public:
    CEXMultiSliderCtrlTheme() = default;
    CEXMultiSliderCtrlTheme(const CEXMultiSliderCtrlTheme&) = default;
    CEXMultiSliderCtrlTheme& operator=(const CEXMultiSliderCtrlTheme&) = default;
    ~CEXMultiSliderCtrlTheme() override;

    // Deletes the elements it points to (not the indicator image): only for a theme that owns
    // them, never for one whose elements belong to a registry.
    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    CRect GetChannelRect(CRect client) const;

    COLORREF m_crBk = 0x00856F6C;
    IImage* m_pImageBk = nullptr;          // over the whole client area
    int m_nSideMargin = 5;                 // channel inset left and right
    int m_nTopMargin = 5;                  // above the labels
    CRFont* m_pFontLabel = nullptr;        // no labels without it
    COLORREF m_crLabelText = 0x004B3C3C;   // range ends, start, end and selection grips
    COLORREF m_crLabelFill = 0x00B1FFFF;
    COLORREF m_crLabelBorder = 0x00B1E2FF;
    COLORREF m_crCurLabelText = 0x00261E1E; // the current grip
    COLORREF m_crCurLabelFill = 0x008EFFFF;
    COLORREF m_crCurLabelBorder = 0x008ED4FF;
    COLORREF m_crIndLabelText = 0x000000FF; // indicators
    COLORREF m_crIndLabelFill = 0x00DCDCFF;
    COLORREF m_crIndLabelBorder = 0x00B4B4FF;
    UINT m_nLabelHeight = 0;               // the label band
    UINT m_nLabelGap = 5;                  // between label band and channel
    IImage* m_pImageChannel = nullptr;     // without it no grips or labels are placed or drawn
    UINT m_nChannelHeight = 3;
    CRGrip* m_pGripStart = nullptr;
    CRGrip* m_pGripEnd = nullptr;
    CRGrip* m_pGripSel = nullptr;
    CRGrip* m_pGripIndicator = nullptr;
};
