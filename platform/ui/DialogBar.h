// A control bar made from a dialog template: the template's controls on a child window that
// the frame docks. Its commands go to the frame, as a bar's buttons do.
#pragma once

#include "ui/ControlBar.h"
#include "ui/UiExport.h"

#include <memory>

class PLATFORM_UI_EXPORT CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    // style: the bar's CBRS_ side; FALSE when the template is unknown or the window fails.
    virtual BOOL Create(CWnd* parent, UINT templateId, UINT style, UINT id);
    virtual BOOL Create(CWnd* parent, LPCWSTR templateName, UINT style, UINT id);

protected:
    // Commands of the bar's controls that the bar itself does not handle go to the frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<CDialogTemplate> m_childTemplate;
};
