// Print preview: the view's pages drawn as they would print, on white paper of the printer's
// size at screen scale, with a button that prints and one that closes.
#pragma once

#include "ui/Bitmap.h"
#include "ui/Dialog.h"
#include "ui/UiExport.h"

class CView;

class PLATFORM_UI_EXPORT CPrintPreviewDlg : public CDialog {
public:
    // DoModal's answer when the user asked to print.
    static constexpr int kPrint = 0x100;

    // paper: the page size in tenths of a millimetre.
    CPrintPreviewDlg(CView* view, SIZE paper, CWnd* parent = nullptr);
    ~CPrintPreviewDlg() override;

    // Draws the page into the preview bitmap (done when the dialog opens).
    BOOL RenderPage();
    // The drawn page and its size in pixels.
    CDC* GetPageDC() { return &m_pageDC; }
    SIZE GetPageSize() const { return m_pageSize; }

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnPaint();
    afx_msg void OnPrintButton() { EndDialog(kPrint); }
    DECLARE_MESSAGE_MAP()

private:
    CView* m_pView;
    SIZE m_paper;
    SIZE m_pageSize{0, 0};
    CDC m_pageDC;
    CBitmap m_page;
    HGDIOBJ m_oldPage = nullptr;  // a handle: the object lent for it may be gone by then
};
