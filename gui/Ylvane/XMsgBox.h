// The system's themed message box: a text with OK and Cancel (type 0), Yes and No (type 1) or
// OK alone (type 2), sized to its text, themed from the resource manager of the monitor it
// appears on and centred on that monitor (10 pixels left of its centre).
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"
#include "ui/Rect.h"

#include <functional>

class CEXResMngr;
class IXMonitor;

constexpr UINT IDD_XMSGBOX = 16040;

class YLVANE_EXPORT CXMsgBox : public CEXDialog {
public:
    CXMsgBox();
    CXMsgBox(CString text, int type, CWnd* parent);
    ~CXMsgBox() override;

    // -1 the monitor under the mouse cursor.
    void SetMonitorIndex(int index) { m_nMonitorIndex = index; }
    void SetAutoNewLine(int value) { m_nAutoNewLine = value; }
    // The title in place of "Information" (an error, say); empty keeps it.
    void SetCaption(const CString& caption) { m_strCaption = caption; }
    // 1 (IDOK) for OK and Yes, 2 (IDCANCEL) for Cancel, No and closing.
    INT_PTR DoModal() override;
    CRect GetTextRect() const { return m_rcText; }

    // Tests answer in place of the user: the hook gets the text and the type and returns the
    // answer; an empty hook shows the box again.
    using AnswerHook = std::function<int(const CString& text, int type)>;
    static void SetAnswerHook(AnswerHook hook);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void DrawDialog(CPaintDC* dc) override;

private:
    IXMonitor* ChooseMonitor() const;
    CFont* TextFont(CDC& dc) const;
    int WidestLine(CDC& dc) const;
    int MoveButtons(int dy, int clientWidth);

    CEXButton m_btnOK;
    CEXButton m_btnCancel;
    int m_nMarginX = 10;
    int m_nMarginY = 10;
    CString m_strText;
    CString m_strCaption;
    int m_nType = 0;
    int m_nMonitorIndex = -1;
    int m_nAutoNewLine = 1;
    CRect m_rcText;
};
