// The class library's view: a child window of a frame that shows its document. Painting,
// printing and print preview all draw through OnDraw, after OnPrepareDC has set the context up.
#pragma once

#include "ui/UiExport.h"
#include "ui/Wnd.h"

class CDocument;
class CPrintInfo;

class PLATFORM_UI_EXPORT CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnInitialUpdate();
    // The default repaints the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // Printing: prepare (the print dialog), begin, one OnPrint per page, end.
    virtual BOOL OnPreparePrinting(CPrintInfo* info) { return TRUE; }
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrint(CDC* dc, CPrintInfo* info) { OnDraw(dc); }
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) {}
    // Shows the print dialog unless the run is direct; FALSE when the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // Whether the context being drawn into is a printer's (or the preview's page): the
    // print run marks the context it draws into for the time of the run.
    static BOOL IsPrinting(CDC* dc);
    static void SetPrintingDC(HDC dc);

    // Commands reach the document after the view.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintDirect();
    afx_msg void OnFilePrintPreview();

    CDocument* m_pDocument = nullptr;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void PrintRun(BOOL direct);
};
