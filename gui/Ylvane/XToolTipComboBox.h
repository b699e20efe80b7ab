// A themed combo box that shows an edit tooltip beside the selected item of its open list.
#pragma once

#include "Ylvane/XToolTipEdit.h"
#include "Ylvane/YlvaneExport.h"
#include "Wendril/EXComboBox.h"

class YLVANE_EXPORT CXToolTipComboBox : public CEXComboBox {
public:
    CXToolTipComboBox() = default;
    ~CXToolTipComboBox() override = default;

    // The open list then sends message 7025 with the item's index to target on a right click.
    void EnableSelectingNotify(BOOL on, HWND target);
    // Shows text beside item index when that is the open list's current selection.
    void ShowTooltip(int index, LPCTSTR text);

    CXToolTipEdit& GetTooltip() { return m_tooltip; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnCloseUp();
    DECLARE_MESSAGE_MAP()

private:
    void HideTooltip();

    CXToolTipEdit m_tooltip;
};
