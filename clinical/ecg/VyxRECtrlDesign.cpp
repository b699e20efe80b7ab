// The report control's display settings, designs, page setting and option sets.
#include "ecg/VyxRECtrl.h"

#include "ecg/VyxRECtrlOption.h"

#include "common/VyxGF.h"

namespace vyx_re_ctrl_design {

// Stores the value checked against its range; true when it changed.
bool StoreChecked(int& stored, int value, int maximum, int fallback)
{
    // The allowed range starts at 0 and ends at maximum, so a caller passes its highest style
    // number and the value to use instead of a bad one.
    const int checked = VyxGF::ValidValue(value, 0, maximum, fallback);
    if (checked == stored)
        return false;
    stored = checked;
    return true;
}

} // namespace vyx_re_ctrl_design

void VyxRECtrl::SetDisplayInfo(__VYX_RE_DISPLAY_INFO& info)
{
    m_Document.SetDisplayInfo(info);
    // Either copy may not exist yet, so null pointers are skipped. The copies get the same
    // settings as the main document, so the glass and the overlays match the report.
    for (VyxREDocument* copy : {m_pGlassDocument.get(), m_pOverlayDocument.get()})
        if (copy)
            copy->SetDisplayInfo(info);
    RefreshData(0);
    RecalcLayout(1);
}

void VyxRECtrl::SetSeparatorStyle(int style, int refresh)
{
    // Styles run from 0 to 2, with 2 also the fallback. The window is redrawn only if the stored
    // value really changed and the caller asked for it.
    if (vyx_re_ctrl_design::StoreChecked(m_nSeparatorStyle, style, 2, 2) && refresh)
        Refresh();
}

void VyxRECtrl::SetGainStyle(int style, int refresh)
{
    if (vyx_re_ctrl_design::StoreChecked(m_nGainStyle, style, 2, 2) && refresh)
        Refresh();
}

void VyxRECtrl::SetGainDisplay(int value, int refresh)
{
    if (vyx_re_ctrl_design::StoreChecked(m_nGainDisplay, value, 3, 3) && refresh)
        Refresh();
}

void VyxRECtrl::SetDiagnosisDisplayMode(VYX_ECG_DIAGNOSIS_MODE mode, int recalc)
{
    m_DataSource.SetDiagnosisDisplayMode(mode);
    RefreshData(0);
    RecalcLayout(recalc);
}

void VyxRECtrl::CreateCloneDocuments()
{
    // The loop goes over the addresses of the members, since it replaces the pointers themselves.
    // Any raw pointer taken earlier from either member is dangling afterwards.
    for (std::unique_ptr<VyxREDocument>* copy : {&m_pGlassDocument, &m_pOverlayDocument}) {
        copy->reset();
        *copy = std::make_unique<VyxREDocument>();
        (*copy)->Copy(&m_Document, 0);
    }
}

void VyxRECtrl::AfterDesignChange()
{
    // The copies must be rebuilt first: SetPageSetting() writes to the main document and both
    // copies, so a setting applied earlier would be lost with the old copies.
    CreateCloneDocuments();
    if (m_bUsePageSetting)
        SetPageSetting();
    // New pages hold no report data yet and may have another size.
    m_DataSource.SetModify(1);
    Refresh();
    RecalcLayout(1);
}

void VyxRECtrl::SelectDefaultDesign()
{
    m_Document.SelectDefaultDesign();
    AfterDesignChange();
}

BOOL VyxRECtrl::SelectStockDesign(UINT id)
{
    // A refused id leaves the document, its copies and the page setting as they were.
    if (!VyxREDocument::isValidDesignID(id) || !m_Document.SelectStockDesign(id))
        return FALSE;
    AfterDesignChange();
    return TRUE;
}

BOOL VyxRECtrl::ImportDesign(const wchar_t* path)
{
    // A failed open returns before AfterDesignChange, so the copies are not rebuilt and the page
    // setting is not applied again.
    if (!m_Document.Open(path))
        return FALSE;
    AfterDesignChange();
    return TRUE;
}

BOOL VyxRECtrl::ExportDesign(const wchar_t* path) { return m_Document.SaveAs(path); }

void VyxRECtrl::SetPageSetting(VyxREPage_Setting& setting, int use)
{
    // The flag does not hold back this call: the setting is applied even when use is 0. It decides
    // whether later design changes apply the setting again.
    m_bUsePageSetting = use;
    m_PageSetting = setting;
    SetPageSetting();
    Refresh();
}

void VyxRECtrl::SetPageSetting()
{
    m_Document.SetPageSetting(m_PageSetting);
    for (VyxREDocument* copy : {m_pGlassDocument.get(), m_pOverlayDocument.get()})
        if (copy)
            copy->SetPageSetting(m_PageSetting);
}

void VyxRECtrl::SetControlOption(VyxRECtrlOption& option)
{
    m_Document.SetPixelPerMM(option.nCellSize);
    // This is a reference into the main document, so the assignments below change its settings
    // directly. The copies follow further down, through Copy.
    __VYX_RE_DISPLAY_INFO& info = m_Document.GetDisplayInfo();
    info.nSpeed = option.nSpeed;
    info.nLimbGain = option.nLimbGain;
    info.nChestGain = option.nChestGain;
    info.nRhythmLead1 = option.nRhythmLead1;
    info.nRhythmLead2 = option.nRhythmLead2;
    info.nRhythmLead3 = option.nRhythmLead3;
    info.strDateFormat = option.strDateFormat;
    info.strTimeFormat = option.strTimeFormat;
    // The setters get 0 so that they do not redraw one by one; the layout is recalculated once
    // everything is in place.
    SetSeparatorStyle(option.nSepStyle, 0);
    SetGainStyle(option.nGainStyle, 0);
    SetGainDisplay(option.nGainDisplay, 0);
    SetDiagnosisDisplayMode(option.nDiagnosisMode, 0);
    m_bUseFileGain = option.bUseXMLGain;
    SetGlassInfo(static_cast<UINT>(option.nGlassWidth), static_cast<UINT>(option.nGlassHeight),
                 static_cast<UINT>(option.nGlassMagnification), static_cast<UINT>(option.nGlassShape),
                 static_cast<UINT>(option.nGlassMode));
    // Design number -1 means a design file, named by its path; other numbers pick a stock design.
    if (option.nDesignID == -1)
        m_Document.Open(option.strDesignFilePath);
    else
        m_Document.SelectStockDesign(static_cast<unsigned>(option.nDesignID));
    // The user's colours follow every design, as after any other design change.
    if (m_bUsePageSetting)
        m_Document.SetPageSetting(m_PageSetting);
    // The existing copies are refilled, not recreated, and only after the design and the page
    // setting are in place, so that they take over the finished document.
    for (VyxREDocument* copy : {m_pGlassDocument.get(), m_pOverlayDocument.get()})
        if (copy)
            copy->Copy(&m_Document, 0);
    RefreshData(0);
    FitToControl(static_cast<UINT>(option.nFitMode), static_cast<UINT>(option.nFitFlags), 1);
    // The cell size or the design may have changed while the zoom stayed.
    RecalcLayout(1);
}
