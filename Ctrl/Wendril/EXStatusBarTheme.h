// The theme of the themed status bar: background, pane colours and edges, images and the pane font.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class CRFont;
class IImage;

class WENDRIL_EXPORT CEXStatusBarTheme : public ITheme {
public:
    CEXStatusBarTheme() = default;
    CEXStatusBarTheme(const CEXStatusBarTheme&) = default;
    CEXStatusBarTheme& operator=(const CEXStatusBarTheme&) = default;
    ~CEXStatusBarTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF m_crBk = RGB(108, 111, 133); // the whole bar
    COLORREF m_crPane = RGB(108, 111, 133); // each pane
    COLORREF m_crDarkEdge = RGB(60, 60, 75); // top and left of a pane (bottom and right of a pop-out pane)
    COLORREF m_crLightEdge = RGB(209, 211, 231); // bottom and right of a pane (top and left of a pop-out pane)
    COLORREF m_crSpare = RGB(30, 30, 38); // kept for the file, not drawn
    DWORD    m_dwSpare = 0; // kept for the file, not used
    IImage*  m_pImageBk = nullptr; // over the whole bar, cell (0, 0)
    IImage*  m_pImagePane = nullptr; // inside each pane's border, cell (0, 0)
    CRFont*  m_pFont = nullptr; // pane texts; none drawn without it
};
