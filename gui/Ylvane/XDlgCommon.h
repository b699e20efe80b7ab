// A plain dialog that draws its own frame: a dark rounded frame with a caption strip, the
// title in white and its own close, maximise and minimise buttons from this library's
// bitmaps; the window itself is cut to a rounded rectangle.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Dialog.h"
#include "ui/Rect.h"

#include <vector>

class YLVANE_EXPORT CXDlgCommon : public CDialog {
    DECLARE_DYNAMIC(CXDlgCommon)
public:
    enum { BUTTON_NONE = 0, BUTTON_MAXIMIZE = 1, BUTTON_CLOSE = 2, BUTTON_MINIMIZE = 3 };

    CXDlgCommon(UINT templateId, CWnd* parent);
    ~CXDlgCommon() override;

    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    void SetBackColor(COLORREF color) { m_crBack = color; }
    COLORREF GetBackColor() const { return m_crBack; }
    void SetModule(HINSTANCE module) { m_hModule = module; }
    HINSTANCE GetModule() const { return m_hModule; }
    // The frame button under a screen point: 0 none, 1 maximise, 2 close, 3 minimise.
    int GetSysButtonsHitTest(CPoint screenPoint) const;
    int GetPressedButton() const { return m_nPressed; }
    // Where the caption tiles of a window of this width start.
    static std::vector<int> CaptionTiles(int width);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DrawFrame();

private:
    void OnButtonUp(CPoint client);
    void SetRoundRegion(int width, int height);

    COLORREF m_crBack = RGB(108, 111, 133);
    CRect m_rcMargins{4, 4, 4, 4};
    HINSTANCE m_hModule = nullptr;
    int m_nPressed = BUTTON_NONE;
};
