// The toolbox's hanging-protocol list: no protocol, the protocols the user may put on this
// monitor, and the entry that opens the hanging-protocol dialog. A choice asks the frame to lay
// the protocol (or the default layout) out; the dialog is the viewer module's, which applies what
// the user confirms there.
#include "viewer/toolbox/VToolboxContainer.h"

#include "Wendril/EXComboBox.h"
#include "api/host/IXCommonModule.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewerMessageIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/protocol/HPManagerRecords.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPManager.h"

namespace vtoolboxcontainerprotocols {

constexpr UINT kNoProtocolText = 1371;
constexpr UINT kDialogText = 1391;
constexpr UINT kSaveText = 1392;
// Each row's item data tells what it is: 0 and above is a protocol key, -1 is no protocol, and
// -100 marks a row that is not a layout. CurrentProtocolKey also returns -1 when there is none.
constexpr int kNoProtocol = -1;
// Entries below -99 are never reached by stepping.
constexpr int kCommandEntry = -100;
const wchar_t kSeparator[] = L"---------";

CVHPManager* Protocols()
{
    return static_cast<CVHPManager*>(GetViewerObject(corbant::kViewerHPManager));
}

CVLayoutManager* Layout()
{
    return dynamic_cast<CVLayoutManager*>(static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
}

// The modalities of the current study's series, joined by "\".
CString StudyModalities()
{
    CVLayoutManager* layout = Layout();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetCurrentStudy() : nullptr;
    CString joined;
    // Every entry ends in a backslash, the last one too, and repeats are kept: two CT series and
    // one MR series give "CT\CT\MR\".
    for (int s = 0; study != nullptr && s < study->GetNumOfSeries(); ++s)
        if (CVDataSeriesInfo* series = study->GetSeriesInfo(s); series != nullptr && !series->GetModality().IsEmpty())
            joined += series->GetModality() + L"\\";
    return joined;
}

bool IsProtocolEntry(int data)
{
    return data >= 0;
}

} // namespace vtoolboxcontainerprotocols

int CVToolboxContainer::CurrentProtocolKey()
{
    CVHPManager* protocols = vtoolboxcontainerprotocols::Protocols();
    if (protocols == nullptr)
        return -1;
    // In any layout mode other than 0 the protocol belongs to the monitor; in mode 0 there is one
    // for the viewer.
    const CVHP* current = LayoutMode() != 0 ? protocols->GetCurrentHPinMonitor(MonitorIndex(1)) : protocols->GetCurrentHP();
    return current != nullptr ? current->GetHPKey() : -1;
}

bool CVToolboxContainer::IsListedProtocol(const _HPRESPONSEINFO& record, const CString& modalities) const
{
    // The cheap field comparisons come before the screen layout test. The empty modality is
    // excluded explicitly because a search for empty text succeeds at position 0 and would match
    // any study. The modality itself is a substring test, so "MR" matches "CT\MR\".
    CVHPManager* protocols = vtoolboxcontainerprotocols::Protocols();
    return protocols != nullptr && record.UserType == L"SINGLE_USER" &&
           record.UserKey == CVHPManager::CurrentUserKey() &&
           protocols->IsScreenLayoutAccepted(record, CVHPDlg::GetEditorMonitorCount()) && !record.Modality.IsEmpty() &&
           modalities.Find(record.Modality) >= 0;
}

void CVToolboxContainer::FillHPList()
{
    using namespace vtoolboxcontainerprotocols;
    if (m_hpList == nullptr || m_hpList->GetSafeHwnd() == nullptr)
        return;
    m_hpList->ResetContent();
    const auto add = [this](const CString& text, int data) {
        const int at = m_hpList->AddString(text);
        // The cast through INT_PTR keeps the sign, so -1 and -100 come back unchanged when the
        // data is read.
        m_hpList->SetItemData(at, static_cast<DWORD_PTR>(static_cast<INT_PTR>(data)));
        return at;
    };
    // This must stay row 0: SelectComboItemByData steps from row 1 on and uses 0 for "not found".
    add(CVViewerMLSupport::GetString(kNoProtocolText), kNoProtocol);
    const int current = CurrentProtocolKey();
    // If the current protocol is not among those listed, the no-protocol row stays selected.
    int selected = 0;
    if (CVHPManager* protocols = Protocols()) {
        const CString modalities = StudyModalities();
        for (const auto& record : protocols->GetResponseList()) {
            if (record == nullptr || !IsListedProtocol(*record, modalities))
                continue;
            const int at = add(record->Name, record->HPKey);
            if (record->HPKey == current)
                selected = at;
        }
    }
    // The last three rows share one data value, so OnHPListChoice tells them apart by their text.
    add(kSeparator, kCommandEntry);
    add(CVViewerMLSupport::GetString(kDialogText), kCommandEntry);
    add(CVViewerMLSupport::GetString(kSaveText), kCommandEntry);
    // SetCurSel sends no selection message, so refilling from within OnHPListChoice does not start
    // that handler again.
    m_hpList->SetCurSel(selected);
}

void CVToolboxContainer::OnHPListChoice()
{
    using namespace vtoolboxcontainerprotocols;
    const int chosen = m_hpList != nullptr ? m_hpList->GetCurSel() : -1;
    if (chosen < 0)
        return;
    const int data = static_cast<int>(static_cast<INT_PTR>(m_hpList->GetItemData(chosen)));
    if (IsProtocolEntry(data)) {
        // The manager learns the new protocol before the toolbar action is issued, so the action
        // finds it already current.
        if (CVHPManager* protocols = Protocols()) {
            if (LayoutMode() == 1)
                protocols->SetCurrentHPinMonitor(MonitorIndex(1), data, 1);
            else
                protocols->SetCurrentHP(data, 1);
        }
        PostToolbarAction(corbant::kToolbarApplyProtocol, data);
        return;
    }
    if (data == kNoProtocol) {
        // The protocol manager is not touched here; the action alone asks for the default layout.
        PostToolbarAction(corbant::kToolbarApplyDefaultLayout, kNoProtocol);
        return;
    }
    CString text;
    m_hpList->GetLBText(chosen, text);
    if (text == CVViewerMLSupport::GetString(kDialogText))
        if (auto* viewer = static_cast<IXCommonModule*>(GetViewerObject(corbant::kGlobalViewerModule)))
            viewer->Send(corbant::kMsgShowHPDialog, nullptr, nullptr);
    if (text == CVViewerMLSupport::GetString(kSaveText))
        SaveLayoutAsProtocol();
    // The separator and the dialog entry are no layout: the list shows what is current again.
    FillHPList();
}

void CVToolboxContainer::SelectComboItemByIndex(int index)
{
    if (m_hpList == nullptr || m_hpList->GetSafeHwnd() == nullptr || index < 0 || index >= m_hpList->GetCount())
        return;
    m_hpList->SetCurSel(index);
    // SetCurSel does not notify the parent, so the message a user's choice would cause is sent by
    // hand. SendMessage returns after the handler has run.
    SendMessage(WM_COMMAND, MAKEWPARAM(kHPList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(m_hpList->GetSafeHwnd()));
}

// Selects the protocol's row for other step values, the row before it for 1 and the row after it
// for 2. Stepping wraps round among the protocol rows and does not stop on row 0 or on the command
// rows.
void CVToolboxContainer::SelectComboItemByData(int protocol, int step)
{
    using vtoolboxcontainerprotocols::IsProtocolEntry;
    if (m_hpList == nullptr || m_hpList->GetSafeHwnd() == nullptr)
        return;
    const auto dataAt = [this](int i) { return static_cast<int>(static_cast<INT_PTR>(m_hpList->GetItemData(i))); };
    int from = 0;
    int last = 0;
    for (int i = 0; i < m_hpList->GetCount(); ++i) {
        // The test for 0 keeps the first match; a protocol that is not listed leaves from at 0.
        if (dataAt(i) == protocol && from == 0)
            from = i;
        if (IsProtocolEntry(dataAt(i)))
            last = i;
    }
    int target = from;
    if (step == 1 || step == 2) {
        // With no protocol row there is nothing to step to, and the selection stays.
        if (last == 0)
            return;
        // With protocols in rows 1 to 3, stepping back from 1 gives 0 and wraps to 3, and stepping
        // on from 3 gives 4 and wraps to 1. From row 0, back leads to 3 and forward to 1.
        target = step == 1 ? from - 1 : from + 1;
        if (target < 1)
            target = last;
        else if (target > last)
            target = 1;
    }
    SelectComboItemByIndex(target);
}
