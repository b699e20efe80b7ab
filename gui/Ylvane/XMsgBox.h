// The system's message box: a text with OK and Cancel (type 0), Yes and No (type 1) or OK
// alone (type 2), shown modally over the platform's message box.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"

#include <functional>

class CWnd;

class YLVANE_EXPORT CXMsgBox {
public:
    CXMsgBox() = default;
    CXMsgBox(CString text, int type, CWnd* parent);
    virtual ~CXMsgBox() = default;

    // -1 the monitor under the mouse cursor.
    void SetMonitorIndex(int index) { m_nMonitorIndex = index; }
    void SetAutoNewLine(int value) { m_nAutoNewLine = value; }
    // 1 (IDOK) for OK and Yes, 2 (IDCANCEL) for Cancel, No and closing.
    int DoModal();

    // Tests answer in place of the user: the hook gets the text and the type and returns the
    // answer; an empty hook shows the box again.
    using AnswerHook = std::function<int(const CString& text, int type)>;
    static void SetAnswerHook(AnswerHook hook);

private:
    CString m_strText;
    int m_nType = 0;
    CWnd* m_pParent = nullptr;
    int m_nMonitorIndex = -1;
    int m_nAutoNewLine = 1;
};
