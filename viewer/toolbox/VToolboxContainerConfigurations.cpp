// The toolbox's list of monitor configurations: how the monitors may be grouped into screens,
// each as the monitor manager holds it. A choice asks the frame to switch to it.
#include "viewer/toolbox/VToolboxContainer.h"

#include "Wendril/EXComboBox.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/ObjectIds.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/ViewerObject.h"

namespace vtoolboxcontainerconfigurations {

// Looks the manager up on each call instead of keeping a pointer. The result may be null.
IXMonitorManager* Monitors()
{
    return static_cast<IXMonitorManager*>(GetViewerObject(corbant::kGlobalMonitorManager));
}

// The configuration in force, without the joining dashes.
CString CurrentDigits(IXMonitorManager& monitors)
{
    // Works on a local copy. The list holds its entries without dashes, so "1-2" has to become
    // "12" before it can be found there.
    CString current = monitors.GetMergePattern();
    current.Remove(L'-');
    return current;
}

} // namespace vtoolboxcontainerconfigurations

// A single entry offers no choice, so the list counts as shown from two entries on. Both layouts
// ask this before giving it a row.
bool CVToolboxContainer::ShowsConfigurations() const
{
    return m_configurationList != nullptr && m_configurationList->GetSafeHwnd() != nullptr &&
           m_configurationList->GetCount() > 1;
}

void CVToolboxContainer::FillConfigurationList()
{
    using namespace vtoolboxcontainerconfigurations;
    IXMonitorManager* monitors = Monitors();
    if (m_configurationList == nullptr || m_configurationList->GetSafeHwnd() == nullptr)
        return;
    // Emptied before the monitor test, so that with fewer than two monitors no old entries remain
    // and ShowsConfigurations turns false.
    m_configurationList->ResetContent();
    if (monitors == nullptr || monitors->GetMonitorCount() < 2)
        return;
    for (int position = 0;; ++position) {
        const CString digits = monitors->GetNextMergePattern(position, 0, 0);
        if (digits.IsEmpty())
            break;
        const int at = m_configurationList->AddString(digits);
        // The position is kept with the entry because a sorted list may place the text at another
        // index. OnConfigurationChoice sends this position, not the index.
        m_configurationList->SetItemData(at, static_cast<DWORD_PTR>(position));
    }
    SelectCurrentConfiguration();
}

void CVToolboxContainer::SelectCurrentConfiguration()
{
    IXMonitorManager* monitors = vtoolboxcontainerconfigurations::Monitors();
    if (monitors == nullptr || !ShowsConfigurations())
        return;
    const CString current = vtoolboxcontainerconfigurations::CurrentDigits(*monitors);
    // If the pattern isn't listed, the search gives -1, and SetCurSel(-1) clears the selection.
    m_configurationList->SetCurSel(m_configurationList->FindStringExact(-1, current));
}

// Only asks for the switch. If the frame does not carry it out, the next opening of the list marks
// the configuration in force again.
void CVToolboxContainer::OnConfigurationChoice()
{
    const int chosen = m_configurationList != nullptr ? m_configurationList->GetCurSel() : -1;
    if (chosen < 0)
        return;
    PostToolbarAction(corbant::kToolbarMonitorConfiguration,
                      static_cast<LPARAM>(m_configurationList->GetItemData(chosen)));
}
