// The theme of the themed button: group-box lines, background images per kind of button, the check
// mark, font sets and content margins.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFontSet;
class IImage;

class WENDRIL_EXPORT CEXButtonTheme : public ITheme {
public:
    CEXButtonTheme() = default;
    CEXButtonTheme(const CEXButtonTheme&) = default;
    CEXButtonTheme& operator=(const CEXButtonTheme&) = default;
    ~CEXButtonTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF   m_crLightLine = RGB(209, 211, 231); // inner line of a group-box frame
    COLORREF   m_crDarkLine = RGB(60, 60, 75); // outer line of a group-box frame
    COLORREF   m_crGroupTitle = RGB(209, 211, 231); // group-box title
    COLORREF   m_crBk = RGB(255, 255, 255); // the button's background colour once applied
    CRFontSet* m_pFontSetPush = nullptr; // push, push-like and group-box captions
    CRFontSet* m_pFontSetCheck = nullptr; // check-like captions; the push set when null
    IImage*    m_pImageCheckBk = nullptr; // background of check-like buttons, one picture per state
    IImage*    m_pImagePushBk = nullptr; // background of push and unchecked push-like buttons
    IImage*    m_pImagePushChecked = nullptr; // push-like button, checked
    IImage*    m_pImagePushIndeterminate = nullptr; // push-like button, indeterminate
    IImage*    m_pImageCheckMark = nullptr; // rows 0-2 check box unchecked, checked, indeterminate; 3-5 radio
    int        m_nMarginX = 2; // content inset left and right
    int        m_nMarginY = 2; // content inset top and bottom
};
