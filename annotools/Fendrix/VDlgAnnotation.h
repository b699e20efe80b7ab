// The text dialog of a text annotation: one multi-line field (Enter makes a new line), placed
// with its top-left corner at a screen point and pulled back inside the parent window.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Wendril/EXButton.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXEdit.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "ui/Rect.h"

class FENDRIX_EXPORT CVDlgAnnotation : public CVFendrixDialog {
public:
    static constexpr int kText = 6001, kOk = 1004, kCancel = 1005;

    CVDlgAnnotation(CPoint screen, CWnd* parent);
    ~CVDlgAnnotation() override;

    void SetText(const CString& text);
    CString GetText() const { return m_text; }

    // The window rectangle moved so that its top-left is at the point, then left and up so
    // that it ends inside the parent's right and bottom edges (an empty parent: no pull-back).
    static CRect Placed(const CRect& window, CPoint screen, const CRect& parent);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CDialogTemplate m_template;
    CPoint m_screen;
    CWnd* m_parentWindow = nullptr;
    CString m_text;
    CEXEdit m_edit;
    CEXButton m_ok;
    CEXButton m_cancel;
};
