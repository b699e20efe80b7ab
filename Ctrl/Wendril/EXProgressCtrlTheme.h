// The theme of the themed progress bar: channel and bar images per direction, insets and blocks.
#pragma once

#include "Wendril/ITheme.h"
#include "Wendril/WendrilExport.h"
#include "base/Types.h"

class IImage;

class WENDRIL_EXPORT CEXProgressCtrlTheme : public ITheme {
public:
    CEXProgressCtrlTheme() = default;
    CEXProgressCtrlTheme(const CEXProgressCtrlTheme&) = default;
    CEXProgressCtrlTheme& operator=(const CEXProgressCtrlTheme&) = default;
    ~CEXProgressCtrlTheme() override;

    void Empty() override;
    void Serialize(CArchive& ar, CEXResMngr* resMngr) override;
    void FitToZoom(float zoom) override;

    IImage* m_pImageChannelH = nullptr; // channel of a horizontal bar
    IImage* m_pImageChannelV = nullptr; // channel of a vertical bar
    IImage* m_pImageBarH = nullptr; // filled part of a horizontal bar
    IImage* m_pImageBarV = nullptr; // filled part of a vertical bar
    int     m_bFixThickness = 0; // the control's fixed-thickness flag once applied
    int     m_nInsetX = 3; // channel to bar, left and right
    int     m_nInsetY = 3; // channel to bar, top and bottom
    WORD    m_wBlockLength = 20; // one block of a segmented bar
    WORD    m_wBlockGap = 2; // between blocks
};
