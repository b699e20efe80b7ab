// The child dialog that would host the outside PDF control of an encapsulated PDF instance,
// the control filling it. The view opens such documents in the desktop's own PDF program, so
// the dialog's window is not made in this program.
#pragma once

#include "api/dialogs/DPViewerCtrl.h"
#include "api/host/CorbantExport.h"
#include "ui/Dialog.h"

class CORBANT_EXPORT cvDlgPDFViewer : public CDialog {
public:
    static constexpr UINT kTemplateId = 32878;
    static constexpr UINT kViewer = 30355;

    explicit cvDlgPDFViewer(CWnd* parent = nullptr);
    ~cvDlgPDFViewer() override;

    CDPViewerCtrl& GetViewer() { return m_viewer; }
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CDPViewerCtrl m_viewer;
};
