// The theme of the themed label: background image and colour, transparency and fonts.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFontSet;
class IImage;

class WENDRIL_EXPORT CEXStaticTheme : public ITheme {
public:
    CEXStaticTheme() = default;
    CEXStaticTheme(const CEXStaticTheme&) = default;
    CEXStaticTheme& operator=(const CEXStaticTheme&) = default;
    ~CEXStaticTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    IImage*    m_pImageBk = nullptr; // over the whole label, cell (0, 0)
    COLORREF   m_crBk = RGB(108, 111, 133); // the label's background colour once applied
    int        m_bTransparent = 1; // the label's transparent flag once applied
    CRFontSet* m_pFontSet = nullptr; // normal and disabled caption fonts
};
