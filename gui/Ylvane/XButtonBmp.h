// A button drawn from one bitmap strip with an image per visual state, through an
// exchangeable theme.
#pragma once

#include "Ylvane/XBitmap.h"
#include "Ylvane/XButtonBase.h"

#include <memory>

class CXButtonTheme;

class YLVANE_EXPORT CXButtonBmp : public CXButtonBase {
public:
    // How the state images lie in the strip; an order the button does not know is kept and
    // draws no image.
    enum ImageOrder : int {
        IMG_SIDE_BY_SIDE = 0,
        IMG_STACKED = 1,
    };

    explicit CXButtonBmp(int dialogButtonId = -1);
    ~CXButtonBmp() override;

    // Loads the strip bitmapId from instance; imageFlags says which state images it holds.
    virtual int LoadBitmaps(HINSTANCE instance, UINT bitmapId, CSize size, DWORD mask, UINT imageFlags);

    // Takes ownership of the theme.
    int SetTheme(CXButtonTheme* theme);
    CXButtonTheme* GetTheme() const { return m_pTheme.get(); }
    void SetImgOrder(int order) { m_imageOrder = order; }
    int GetImgOrder() const { return m_imageOrder; }
    void SetMask(COLORREF mask) { m_mask = mask; }
    COLORREF GetMask() const { return m_mask; }
    int GetDlgBtnIDForBmp() const { return m_nDlgBtnID; }
    CXBitmap& GetStrip() { return m_bitmap; }
    CSize GetImageSize() const { return m_size; }

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    int m_nDlgBtnID;
    CXBitmap m_bitmap;
    CSize m_size;
    int m_imageOrder = IMG_SIDE_BY_SIDE;
    std::unique_ptr<CXButtonTheme> m_pTheme;
    COLORREF m_mask = RGB(255, 0, 255);
};
