// The report manager's one view: the browser with the page of the shown report and, when the
// report came from a list of two or more, a drop-down list of that list's reports on top.
#pragma once

#include "Torvel/WebBrowser2.h"

#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/View.h"

class CTorvelDoc;

class CTorvelView : public CView {
    DECLARE_DYNCREATE(CTorvelView)
public:
    static constexpr int kComboBand = 30;

    CTorvelView();
    ~CTorvelView() override;

    CTorvelDoc* GetDocument() const;
    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;

    // One item per record of the list, its data the record's index as a number.
    void FillReportCombo();

    CWebBrowser2 m_explorer;
    CButton m_btnRunHaldric;
    CComboBox m_cboReport;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnRunHaldric();
    afx_msg void OnReportSelChange();
    DECLARE_MESSAGE_MAP()

private:
    // The rectangle enlarged by the view's own borders, as a window would take it.
    CRect WithOwnBorders(CRect r) const;

    bool m_bInLayout = false;
};
