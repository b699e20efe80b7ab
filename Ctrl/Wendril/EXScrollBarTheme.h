// The theme of the themed scroll bar: background and the pictures of its four parts, each
// for the vertical and the horizontal bar.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class IImage;

class WENDRIL_EXPORT CEXScrollBarTheme : public ITheme {
public:
    CEXScrollBarTheme() = default;
    CEXScrollBarTheme(const CEXScrollBarTheme&) = default;
    CEXScrollBarTheme& operator=(const CEXScrollBarTheme&) = default;
    ~CEXScrollBarTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    COLORREF m_crBk = 0xDCC8C6;
    IImage*  m_pImageChannelV = nullptr; // the bar reaches its registry through this one
    IImage*  m_pImageChannelH = nullptr;
    IImage*  m_pImageButtonV = nullptr;
    IImage*  m_pImageButtonH = nullptr;
    IImage*  m_pImageThumbV = nullptr;
    IImage*  m_pImageThumbH = nullptr;
    IImage*  m_pImageGripV = nullptr;
    IImage*  m_pImageGripH = nullptr;
    int      m_nSizeX = 2;
    int      m_nSizeY = 2;
};
