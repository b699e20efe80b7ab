// Asks the user on which monitor the program is to be shown: one radio button "Monitor %d"
// per monitor of the monitor manager, the first checked.
#pragma once

#include "Ylvane/YlvaneExport.h"
#include "ui/Dialog.h"

#include <functional>

class YLVANE_EXPORT CXSelectMonitor : public CDialog {
public:
    explicit CXSelectMonitor(CWnd* parent = nullptr);

    // IDOK when the user confirms; m_nSelected then holds the 0-based monitor index.
    INT_PTR DoModal() override;

    int m_nSelected = 0;

    // Tests answer in place of the user: the hook gets the monitor count, sets the index and
    // returns IDOK or IDCANCEL.
    using AnswerHook = std::function<INT_PTR(int count, int& selected)>;
    static void SetAnswerHook(AnswerHook hook);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    int m_nCount = 0;
};
