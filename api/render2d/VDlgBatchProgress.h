// The progress of a batch being made (dialog 30081): a bar with the text
// " Batch rendering... n %" and a Cancel button.
#pragma once

#include "api/host/CorbantExport.h"
#include "ui/Dialog.h"

#include <functional>

class CORBANT_EXPORT CVDlgBatchProgress : public CDialog {
public:
    static constexpr UINT kTemplateId = 30081;

    explicit CVDlgBatchProgress(CWnd* parent = nullptr);
    ~CVDlgBatchProgress() override;

    // The last value of the range; the position goes back to 0.
    void SetRange(int last);
    // Shows the position and its percentage of the range; nothing while the dialog is not shown.
    void SetProgress(int position);
    int GetRange() const { return m_last; }
    bool IsShown() const { return m_shown; }
    // Ends a shown dialog with the result.
    void Finish(int result);
    int GetPosition() const { return m_position; }
    CString GetProgressText() const;
    // IDCANCEL (2) when the user cancels.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    // Tests run the modal loop in place of the user: the hook gets the dialog while it is shown
    // and returns its result; an empty hook shows the dialog again.
    using ModalHook = std::function<int(CVDlgBatchProgress& dialog)>;
    static void SetModalHook(ModalHook hook);

private:
    void ShowProgress();

    int m_last = 0;
    int m_position = 0;
    bool m_shown = false;
};
