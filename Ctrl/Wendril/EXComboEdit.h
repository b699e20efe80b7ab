// The edit field inside a themed combo box: typing only while editable, Enter handed to the
// box, and the "*any " placeholder item cleared on entry and restored when left empty.
#pragma once

#include "Wendril/WendrilExport.h"
#include "base/CString.h"
#include "ui/Edit.h"

// Sent to the combo box when Enter is pressed in its edit.
constexpr UINT WM_EXCOMBOEDIT_ENTER = 0x0401;

class WENDRIL_EXPORT CEXComboEdit : public CEdit {
public:
    CEXComboEdit();
    ~CEXComboEdit() override;

    void SetEditable(int editable) { m_bEditable = editable; }
    int IsEditable() const { return m_bEditable; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnKillFocus();
    CString m_strText;
    int m_bEditable = 1;
};
