// The theme of the themed dialog: frame, caption band and system buttons, colours, title fonts
// and the themes of the dialog's subclassed texts and buttons.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CEXButtonTheme;
class CEXStaticTheme;
class CRFontSet;
class IImage;

class WENDRIL_EXPORT CEXDialogTheme : public ITheme {
public:
    CEXDialogTheme() = default;
    CEXDialogTheme(const CEXDialogTheme&) = default;
    CEXDialogTheme& operator=(const CEXDialogTheme&) = default;
    ~CEXDialogTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    IImage*         m_pImageFrame = nullptr; // over the whole window, behind the caption band
    IImage*         m_pImageCaption = nullptr; // over the caption band
    void*           m_pSpare = nullptr; // not read by the dialog
    IImage*         m_pImageSysButton = nullptr; // sub-images 0 minimise, 1 maximise, 2 close, 3 restore
    IImage*         m_pImageIcon = nullptr; // left end of the caption band
    COLORREF        m_crCaption = RGB(25, 26, 37); // fills the caption band
    COLORREF        m_crFrame = RGB(25, 26, 37); // fills the window rectangle first
    COLORREF        m_crBk = RGB(108, 111, 133); // fills the client area
    CRFontSet*      m_pFontSetTitle = nullptr; // its normal font draws the title
    UINT            m_nBorderWidth = 4; // left, right, bottom and above the caption band
    UINT            m_nCaptionHeight = 15;
    UINT            m_nSysButtonGap = 2; // between neighbouring system buttons
    UINT            m_nSysButtonRightMargin = 0; // right of the close button
    CEXStaticTheme* m_pStaticTheme = nullptr; // for the subclassed static texts
    CEXButtonTheme* m_pButtonTheme = nullptr; // for the subclassed buttons
};
