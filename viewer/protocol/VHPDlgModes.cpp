// The editor's modes and the enable state of its groups.
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPDlg.h"
#include "viewer/protocol/VHPMonitorWnd.h"
#include "viewer/protocol/VHPUIParam.h"
#include "viewer/module/ViewerMLSupport.h"
#include "api/render2d/VWndViewParam.h"
#include "viewer/module/ViewerTextIds.h"

namespace vhpdlgmodes {

// Switches the dialog between its new, edit and view modes by enabling or disabling controls in
// groups. ChangeMode stores the mode and passes one flag, 1 for new or edit and 0 for view, to
// four group setters. Each setter applies the flag to its own controls, and three of them also
// weigh current check boxes, selections or the edited protocol. Those values are read at the
// moment of the call, so they must be in place before the mode changes.
constexpr UINT kEnhancedLayoutText = 1330;

} // namespace vhpdlgmodes

// Asking for the current mode returns before any control is touched, so this can't be used to
// refresh the groups after a selection changes; call the setters for that.
int CVHPDlg::ChangeMode(int mode)
{
    Trace(L"ChangeMode Start");
    if (mode == m_nMode) {
        Trace(L"ChangeMode End");
        return 1;
    }
    m_nMode = mode;
    const UINT listButtons[] = {kNew, kEdit, kDelete, kCopy};
    const UINT storeButtons[] = {kSave, kCancel, kApply};
    if (mode == kModeNew || mode == kModeEdit || mode == kModeView) {
        for (UINT id : storeButtons)
            EnableItem(id, TRUE);
    }
    if (mode == kModeNew || mode == kModeEdit) {
        // Edit mode leaves the list buttons as they were; only new mode disables them here, and
        // view mode enables them again.
        if (mode == kModeNew)
            for (UINT id : listButtons)
                EnableItem(id, FALSE);
        EnableItem(kPriorityUp, FALSE);
        EnableItem(kPriorityDown, FALSE);
        SetMMatchingEnable(1);
        SetMonitorEnable(1);
        SetSMEnable(1);
        SetVPEnable(1);
    } else if (mode == kModeView) {
        for (UINT id : listButtons)
            EnableItem(id, TRUE);
        CComboBox* level = Combo(kLevelFilter);
        // GetCurSel gives -1 when nothing is selected. The priority buttons then keep their
        // previous state, for example disabled after an edit.
        if (level != nullptr && level->GetCurSel() >= 0) {
            EnableItem(kPriorityUp, m_bPriorityButtons);
            EnableItem(kPriorityDown, m_bPriorityButtons);
        }
        SetMMatchingEnable(0);
        SetMonitorEnable(0);
        SetSMEnable(0);
        SetVPEnable(0);
        // RDW_UPDATENOW makes the windows repaint before this call returns. An entry can exist
        // without a window handle, hence both tests.
        for (auto& wnd : m_monitorWnds)
            if (wnd != nullptr && wnd->GetSafeHwnd() != nullptr)
                wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    Trace(L"ChangeMode End");
    return 1;
}

int CVHPDlg::SetStoreEnable(int enable)
{
    Trace(L"SetStoreEnable Start");
    EnableItem(kSave, enable);
    EnableItem(kApply, enable);
    // In new mode kEdit stays disabled, as ChangeMode left it. Passing 0 never disables kEdit.
    if (enable != 0 && m_nMode != kModeNew)
        EnableItem(kEdit, TRUE);
    Trace(L"SetStoreEnable End");
    return 1;
}

int CVHPDlg::SetMMatchingEnable(int enable)
{
    Trace(L"SetMMatchingEnable Start");
    const UINT follow[] = {
        kNameSuffix, kMatchModality, kStation, kMatchItem, kPreprocessorCheck, kDedicatedFunctionCheck,
        kCrossLink,  kAutoLoading,   kSkip,    kUseRelated};
    for (UINT id : follow)
        EnableItem(id, enable);
    // A dependent field needs both the flag and its check box: enable 1 with the box cleared still
    // gives a disabled field. kUseRelated governs two fields.
    EnableItem(kDedicatedFunction, enable != 0 && IsChecked(kDedicatedFunctionCheck) != 0);
    EnableItem(kPreprocessor, enable != 0 && IsChecked(kPreprocessorCheck) != 0);
    EnableItem(kRelatedModality, enable != 0 && IsChecked(kUseRelated) != 0);
    EnableItem(kRelatedItem, enable != 0 && IsChecked(kUseRelated) != 0);
    for (auto& wnd : m_monitorWnds)
        if (wnd != nullptr)
            wnd->EnableButtons(enable);
    if (enable != 0 && m_pUIParam != nullptr)
        m_pUIParam->Notify(CVHPUIParam::kCouplingChanged);
    Trace(L"SetMMatchingEnable End");
    return 1;
}

int CVHPDlg::SetMonitorEnable(int enable)
{
    Trace(L"SetMonitorEnable Start");
    EnableItem(kMonitorLayout, enable);
    // Stays 0 when there is no edited protocol, which keeps kImageSetLayout disabled even if
    // enable is 1.
    int screens = 0;
    if (CVHP* protocol = GetEditHP()) {
        int index = 0;
        protocol->GetEnvironmentValue(corbant::kHPScreenCount, &screens, &index);
    }
    EnableItem(kImageSetLayout, enable != 0 && screens != 0);
    if (GetSelMonitorScreens() >= 2) {
        EnableItem(kWorklist, FALSE);
    } else {
        EnableItem(kThumbnailPos, enable);
        EnableItem(kToolbarPos, enable);
        EnableItem(kWorklist, enable);
        EnableItem(kMammo, enable);
        const CString layout = SelectedText(kImageSetLayout);
        // The layout is recognised by its displayed text, so the combo entries must match these
        // resource strings exactly. Either match disables kThumbnailMode.
        const bool fixed = layout == CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice) ||
                           layout == CVViewerMLSupport::GetString(vhpdlgmodes::kEnhancedLayoutText);
        EnableItem(kThumbnailMode, enable != 0 && !fixed);
    }
    EnableItem(kMonitorPrev, enable);
    EnableItem(kMonitorNext, enable);
    EnableItem(kToolbarPreset, enable);
    Trace(L"SetMonitorEnable End");
    return 1;
}

int CVHPDlg::SetSMEnable(int enable)
{
    Trace(L"SetSMEnable Start");
    const UINT follow[] = {
        kDSLayout,         kSMPrev,          kSMNext,        kDedicatedSolution, kCombineSeries, kSeriesNumberCheck,
        kSeriesOrderCheck, kSeriesDescCheck, kBodyPartCheck, kSeriesAliasCheck,  kLaterality,    kSeriesModality,
        kSMModality,       kSameSpecialty,   kHistoricOrder, kSequenceCheck};
    for (UINT id : follow)
        EnableItem(id, enable);
    CComboBox* category = Combo(kSMCategory);
    // Index 2 is the first category that opens kSMItem; 0, 1 and no selection (-1) keep it
    // disabled.
    EnableItem(kSMItem, enable != 0 && category != nullptr && category->GetCurSel() > 1);
    // Each pair holds the check box first, then the field it opens.
    const UINT pairs[][2] = {{kSeriesNumberCheck, kSeriesNumber}, {kSeriesOrderCheck, kSeriesOrder},
                             {kSeriesDescCheck, kSeriesDesc},     {kSequenceCheck, kSequence},
                             {kBodyPartCheck, kBodyPart},         {kSeriesAliasCheck, kSeriesAlias}};
    for (const auto& pair : pairs)
        EnableItem(pair[1], enable != 0 && IsChecked(pair[0]) != 0);
    // Runs only for exactly 1, while the tests above accept any nonzero value. The cast yields
    // null for another panel type, which is then skipped.
    if (enable == 1 && m_pVPWnd != nullptr)
        if (auto* panel = dynamic_cast<CVWndViewParam*>(m_pVPWnd.get()))
            panel->SetCombineMode(IsChecked(kCombineSeries));
    Trace(L"SetSMEnable End");
    return 1;
}

int CVHPDlg::SetVPEnable(int enable)
{
    Trace(L"SetVPEnable Start");
    EnableItem(kViewType, enable);
    EnableItem(kVPPrev, enable);
    EnableItem(kVPNext, enable);
    // Disabling the panel window also blocks mouse and keyboard input to its child windows.
    if (m_pVPWnd != nullptr && m_pVPWnd->GetSafeHwnd() != nullptr)
        m_pVPWnd->EnableWindow(enable);
    Trace(L"SetVPEnable End");
    return 1;
}
