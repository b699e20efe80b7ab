// The themed progress bar: a channel image and a bar image, stretched once (smooth) or
// repeated in blocks, over the parent's pixels. Without a theme it is the plain progress bar.
#pragma once

#include "Wendril/WendrilExport.h"
#include "ui/ProgressCtrl.h"

class CEXProgressCtrlTheme;
class ITheme;

class WENDRIL_EXPORT CEXProgressCtrl : public CProgressCtrl {
public:
    CEXProgressCtrl();
    ~CEXProgressCtrl() override;

    void SetTheme(CEXProgressCtrlTheme* theme);
    void SetTheme(ITheme* theme);
    int SetSizeOfDrawUint(WORD length);
    WORD GetSizeOfDrawUnit() const { return m_wBlockLength; }
    int SetSpaceBetweenDrawUnits(WORD gap);
    WORD GetSpaceBetweenDrawUnits() const { return m_wBlockGap; }
    void FixThickness(BOOL fixed) { m_bFixThickness = fixed; }
    BOOL IsThicknessFixed() const { return m_bFixThickness; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Init();
    void DrawProgress(CDC* dc);
    // The channel; returns the rectangle the bar is drawn in.
    CRect DrawChannel(CDC* dc, CRect rect);
    void DrawBar(CDC* dc, CRect rect);

private:
    void DrawBlocks(CDC* dc, const CRect& rect, int filled, bool vertical);
    void CopyParentPixels(CDC& target, const CRect& client);

    CEXProgressCtrlTheme* m_pTheme = nullptr;
    WORD m_wBlockLength = 20;
    WORD m_wBlockGap = 2;
    BOOL m_bFixThickness = 0;
};
