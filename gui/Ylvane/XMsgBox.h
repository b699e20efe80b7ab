// The system's modal message box: type 0 two buttons (OK and Cancel), 1 "Yes" and "No",
// 2 one OK button. Its themed dialog is still to come; it shows the window layer's box.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "base/CString.h"

#include <functional>

class CWnd;

class YLVANE_EXPORT CXMsgBox {
public:
    CXMsgBox() = default;
    CXMsgBox(CString text, int type, CWnd* parent);

    // The id of the button pressed.
    int DoModal();

    // Tests answer in place of the user: the hook gets the text and the type and returns the
    // button id; an empty hook shows the box again.
    using AnswerHook = std::function<int(const CString& text, int type)>;
    static void SetAnswerHook(AnswerHook hook);

private:
    CString m_strText;
    int m_nType = 0;
    CWnd* m_pParent = nullptr;
};
