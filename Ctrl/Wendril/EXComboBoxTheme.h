// The theme of the themed combo box: face images, arrow button, margins and edit backgrounds per
// state.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFontSet;
class IImage;

class WENDRIL_EXPORT CEXComboBoxTheme : public ITheme {
public:
    CEXComboBoxTheme() = default;
    CEXComboBoxTheme(const CEXComboBoxTheme&) = default;
    CEXComboBoxTheme& operator=(const CEXComboBoxTheme&) = default;
    ~CEXComboBoxTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    CRFontSet* m_pFontSet = nullptr; // fonts per state of the edit text and the list
    COLORREF   m_crBk = RGB(108, 111, 133); // not read by the box
    IImage*    m_pImageBk = nullptr; // face background, one picture per state
    IImage*    m_pImageArrow = nullptr; // drop button; its width is the button width
    IImage*    m_pImageArrowBk = nullptr; // under the arrow image
    int        m_nMarginX = 2; // content inset left and right
    int        m_nMarginY = 2; // content inset top and bottom
    COLORREF   m_crEditBk[4]{RGB(208, 208, 224), RGB(208, 208, 224), RGB(208, 208, 224), RGB(208, 208, 224)}; // edit background per state index
};
