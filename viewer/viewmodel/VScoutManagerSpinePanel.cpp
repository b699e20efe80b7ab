// The spine-label panel the scout manager keeps: made on first show, hidden, then shown on the
// monitor under the pointer.
#include "viewer/viewmodel/VScoutManager.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "ui/WinApp.h"
#include "ui/WinUserConst.h"
#include "viewer/workflow/VDlgSetSpineLabel.h"

bool CVScoutManager::HasSpinePanelWindow() const
{
    return m_spinePanel != nullptr && ::IsWindow(m_spinePanel->GetSafeHwnd());
}

bool CVScoutManager::MakeSpinePanel(CWnd* parent)
{
    if (HasSpinePanelWindow())
        return true;
    m_spineLabels.SetPanel(nullptr);
    m_spinePanel = std::make_unique<CVDlgSetSpineLabel>(parent);
    if (!m_spinePanel->Create(CVDlgSetSpineLabel::kTemplateId, parent)) {
        m_spinePanel.reset();
        return false;
    }
    m_spinePanel->SetRemoveAllHandler([this] { DeleteAllSpineLabels(); });
    m_spinePanel->ShowWindow(SW_HIDE);
    m_spinePanel->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_spineLabels.SetPanel(m_spinePanel.get());
    return true;
}

int CVScoutManager::ShowSpineLabelDialog(int show)
{
    m_spineLabels.ClearSelection();
    if (show != 0 && !HasSpinePanelWindow() && !MakeSpinePanel(AfxGetMainWnd()))
        return show;
    if (!HasSpinePanelWindow() || (m_spinePanel->IsWindowVisible() != FALSE) == (show != 0))
        return show;
    const POINT corner = CursorMonitorCorner();
    m_spinePanel->SetWindowPos(nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_spinePanel->ShowWindow(show != 0 ? SW_SHOW : SW_HIDE);
    return show;
}

int CVScoutManager::ToggleSpineLabelDialog(CWnd* parent)
{
    m_spineLabels.ClearSelection();
    if (!HasSpinePanelWindow() && !MakeSpinePanel(parent))
        return 0;
    if (m_spinePanel->IsWindowVisible() != FALSE) {
        m_spinePanel->ShowWindow(SW_HIDE);
        return 0;
    }
    ::SetWindowPos(m_spinePanel->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return 1;
}

int CVScoutManager::IsSpineLabelDialogVisible()
{
    return HasSpinePanelWindow() && m_spinePanel->IsWindowVisible() != FALSE ? 1 : 0;
}
