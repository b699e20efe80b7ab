// The memo dialog: a title of at most 20 characters and a multi-line memo text, placed with its
// top-left corner at a screen point. Enter in the title moves on to the memo text.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Wendril/EXButton.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "ui/Rect.h"

class FENDRIX_EXPORT CVDlgMemo : public CVFendrixDialog {
public:
    static constexpr int kTitleLabel = 1024, kTitle = 16189, kText = 16190, kOk = 1068, kCancel = 1069;
    static constexpr int kTitleLimit = 20;

    CVDlgMemo(CPoint screen, CWnd* parent);
    ~CVDlgMemo() override;

    void SetTitle(const CString& title) { m_title = title; }
    void SetText(const CString& text) { m_text = text; }
    CString GetTitle() const { return m_title; }
    CString GetText() const { return m_text; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CDialogTemplate m_template;
    CPoint m_screen;
    CString m_title;
    CString m_text;
    CEXStatic m_label;
    CEXEdit m_titleEdit;
    CEXEdit m_textEdit;
    CEXButton m_ok;
    CEXButton m_cancel;
};
