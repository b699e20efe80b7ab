/*
 * Shows the presets of one modality as list rows and keeps the preset object in step with them.
 * Initialize fills the list from copies the object hands out; Add, Edit and Delete then change a
 * row and send the same change to the object through windowingpresets::Ask, using the row number
 * as the preset's index. The list's texts are the page's only store of the presets, so RecordOfRow
 * and ApplyCurrentPreset turn them back into numbers. Applying sends the selected row's window,
 * and for some views its filter, to the parameter set of the relation.
 */
#include "api/render2d/VPageWindowingPreset.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/VDlgWindowingPresetAdd.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/WindowingParamIds.h"
#include "api/framework/WindowingPresetIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render2d/WindowingPresetOps.h"
#include "base/PtrArray.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinStyles.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace vpagewindowingpreset {

constexpr UINT kPageTheme = 909000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 907000022;

// The record of a new preset for the page: its modality, level and width.
_WINDOWING_PRESET_INFO NewRecord(const CString& modality, int level, int width, int type, int strength)
{
    // The title stays unset for the dialog to fill in. Level and width are kept as decimal text,
    // so a level of 40 becomes "40".
    _WINDOWING_PRESET_INFO record;
    record.strModality = modality;
    record.strLevel.Format(L"%d", level);
    record.strWidth.Format(L"%d", width);
    record.nFilter = type;
    record.nFilterValue = strength;
    return record;
}

} // namespace vpagewindowingpreset

// The comma expression registers the dialog template before the base constructor receives its
// number; the order matters because the base is built before any member or the constructor's body.
CVPageWindowingPreset::CVPageWindowingPreset(const CString& modality, unsigned int relation, int width, int level,
                                             int filterType, int filterStrength)
    : CEXPropertyPage((RegisterTemplate(), static_cast<UINT>(kTemplate)), 0), m_strModality(modality),
      m_relation(relation), m_width(width), m_level(level), m_filterType(filterType), m_filterStrength(filterStrength)
{
}

CVPageWindowingPreset::~CVPageWindowingPreset() = default;

void CVPageWindowingPreset::RegisterTemplate()
{
    // A static initialised by a call runs once, however many pages are made, and C++ makes other
    // threads wait for it.
    static const bool registered = [] {
        CDialogTemplate page(L"Preset", WS_CHILD | DS_CONTROL, 0, 0, 280, 150);
        page.Control(L"", kPresetList, L"SysListView32",
                     LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 266, 116)
            .PushButton(L"&Add", kAddButton, 113, 129, 50, 14)
            .PushButton(L"&Delete", kDeleteButton, 168, 129, 50, 14)
            .PushButton(L"&Edit", kEditButton, 223, 129, 50, 14);
        AfxRegisterDialogTemplate(static_cast<UINT>(kTemplate), page);
        return true;
    }();
    (void)registered;
}

// These words are also what GetFIlterTypeInt reads back from the list, so a change here needs the
// same change there. Types other than 1 and 2 show as None, which reads back as 0.
CString CVPageWindowingPreset::GetFilterTypeStr(int type)
{
    return type == 1 ? L"Sharpen" : type == 2 ? L"Averaging" : L"None";
}

// Paired in the same way with GetFilterStrengthInt: 2 shows as Mid, and Mid reads back as 2.
CString CVPageWindowingPreset::GetFilterStrenthStr(int strength)
{
    return strength == 1 ? L"Low" : strength == 2 ? L"Mid" : strength == 3 ? L"High" : L"None";
}

int CVPageWindowingPreset::GetFIlterTypeInt(const CString& text)
{
    // MakeUpper changes the string in place, so it works on a copy of the constant argument.
    CString upper = text;
    upper.MakeUpper();
    return upper == L"SHARPEN" ? 1 : upper == L"AVERAGING" ? 2 : 0;
}

int CVPageWindowingPreset::GetFilterStrengthInt(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    return upper == L"LOW" ? 1 : upper == L"MID" ? 2 : upper == L"HIGH" ? 3 : 0;
}

BOOL CVPageWindowingPreset::OnInitDialog()
{
    namespace p = vpagewindowingpreset;
    const BOOL result = CEXPropertyPage::OnInitDialog();
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // The controls are attached first, since the theme, enable and column calls below act on their
    // windows.
    m_add.SubclassDlgItem(kAddButton, this);
    m_delete.SubclassDlgItem(kDeleteButton, this);
    m_edit.SubclassDlgItem(kEditButton, this);
    m_list.SubclassDlgItem(kPresetList, this);
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(p::kPageTheme));
        for (CEXButton* button : {&m_add, &m_delete, &m_edit})
            button->SetTheme(resources->GetTheme(p::kButtonTheme));
        m_list.SetTheme(resources->GetTheme(p::kListTheme));
    }
    // No row is selected yet; a click in the list enables both buttons.
    m_delete.EnableWindow(FALSE);
    m_edit.EnableWindow(FALSE);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The column order is a contract with SetRow, RecordOfRow and ApplyCurrentPreset: 0 title, 1
    // level, 2 width, 3 filter, 4 strength.
    m_list.InsertColumn(0, CVAPIMLSupport::GetString(72), LVCFMT_CENTER, 110);
    m_list.InsertColumn(1, CVAPIMLSupport::GetString(90), LVCFMT_CENTER, 70);
    m_list.InsertColumn(2, CVAPIMLSupport::GetString(91), LVCFMT_CENTER, 70);
    m_list.InsertColumn(3, L"Filter", LVCFMT_CENTER, 70);
    m_list.InsertColumn(4, L"Strength", LVCFMT_CENTER, 70);
    Initialize();
    return result;
}

void CVPageWindowingPreset::Initialize()
{
    // Before the page has its window there is no list to fill; OnInitDialog calls this again once
    // there is.
    if (m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.DeleteAllItems();
    CPtrArray copies;
    CString modality = m_strModality;
    windowingpresets::Ask(m_relation, false, corbant::kPresetCopiesOfModality, &copies, &modality);
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        // The array holds bare pointers to copies the page must free; the unique_ptr deletes each
        // one after its texts are in the list.
        std::unique_ptr<_WINDOWING_PRESET_INFO> preset(static_cast<_WINDOWING_PRESET_INFO*>(copies.GetAt(i)));
        AddPreset(*preset);
    }
    EnableAdd();
}

// Writes one preset into the list. A row equal to the item count appends a new item, a smaller one
// overwrites: with 3 rows, row 3 is new and row 2 is replaced. The item must exist before its
// other columns can be set.
void CVPageWindowingPreset::SetRow(int row, const _WINDOWING_PRESET_INFO& preset)
{
    if (row == m_list.GetItemCount())
        m_list.InsertItem(row, preset.strTitle, -1);
    else
        m_list.SetItemText(row, 0, preset.strTitle);
    m_list.SetItemText(row, 1, preset.strLevel);
    m_list.SetItemText(row, 2, preset.strWidth);
    m_list.SetItemText(row, 3, GetFilterTypeStr(preset.nFilter));
    m_list.SetItemText(row, 4, GetFilterStrenthStr(preset.nFilterValue));
}

void CVPageWindowingPreset::AddPreset(const _WINDOWING_PRESET_INFO& preset)
{
    if (m_list.GetSafeHwnd() != nullptr)
        SetRow(m_list.GetItemCount(), preset);
}

// Rebuilds a preset from the list's texts alone; the modality comes from the page, as no column
// shows it.
_WINDOWING_PRESET_INFO CVPageWindowingPreset::RecordOfRow(int row) const
{
    _WINDOWING_PRESET_INFO record;
    record.strModality = m_strModality;
    record.strTitle = m_list.GetItemText(row, 0);
    record.strLevel = m_list.GetItemText(row, 1);
    record.strWidth = m_list.GetItemText(row, 2);
    record.nFilter = GetFIlterTypeInt(m_list.GetItemText(row, 3));
    record.nFilterValue = GetFilterStrengthInt(m_list.GetItemText(row, 4));
    return record;
}

std::vector<CString> CVPageWindowingPreset::Titles() const
{
    std::vector<CString> titles;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
        titles.push_back(m_list.GetItemText(i, 0));
    return titles;
}

void CVPageWindowingPreset::EnableAdd()
{
    // With 11 rows Add is still enabled; the twelfth disables it until a row is deleted.
    m_add.EnableWindow(m_list.GetItemCount() < kMaxPresets);
}

void CVPageWindowingPreset::Changed()
{
    SetModified(TRUE);
}

void CVPageWindowingPreset::OnBtnPageWindowingPresetAdd()
{
    _WINDOWING_PRESET_INFO record =
        vpagewindowingpreset::NewRecord(m_strModality, m_level, m_width, m_filterType, m_filterStrength);
    CVDlgWindowingPresetAdd editor(&record, 0, this);
    editor.SetTitleList(Titles());
    // No row is being edited, so -1 stands for none; the edit handler passes its row instead.
    editor.SetEditedIndex(-1);
    if (DOMODAL(&editor) != IDOK)
        return;
    AddPreset(record);
    if (!windowingpresets::HasTarget(m_relation))
        return;
    windowingpresets::Ask(m_relation, true, corbant::kPresetAdd, &record, nullptr);
    Changed();
    EnableAdd();
}

void CVPageWindowingPreset::OnBtnPageWindowingPresetEdit()
{
    // With several rows selected, the first one is edited.
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    _WINDOWING_PRESET_INFO record = RecordOfRow(row);
    CVDlgWindowingPresetAdd editor(&record, 1, this);
    // The titles include that of the edited row itself; the index below tells the dialog which one
    // it is.
    editor.SetTitleList(Titles());
    editor.SetEditedIndex(row);
    if (DOMODAL(&editor) != IDOK)
        return;
    SetRow(row, record);
    // The row doubles as the index of the preset to replace, so the list has to keep the object's
    // order.
    windowingpresets::Ask(m_relation, true, corbant::kPresetReplace, &record, &row);
    Changed();
}

void CVPageWindowingPreset::OnBtnPageWindowingPresetDelete()
{
    // Checked before any row goes, so the list does not lose rows that no object would be told
    // about.
    if (!windowingpresets::HasTarget(m_relation))
        return;
    // The selection is collected in full before anything is deleted, since deleting shifts the
    // rows the search walks over. For rows 1 and 3, removing 1 first would turn 3 into 2, hence
    // the descending sort.
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    if (rows.empty())
        return;
    // Highest first: the indices of the rows left stay valid in the list and in the object.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    CString modality = m_strModality;
    for (int row : rows) {
        m_list.DeleteItem(row);
        windowingpresets::Ask(m_relation, true, corbant::kPresetRemove, &modality, &row);
    }
    EnableAdd();
    Changed();
}

void CVPageWindowingPreset::OnClickBtnPageWindowingPresetList()
{
    const BOOL selected = m_list.GetSelectedCount() > 0;
    m_delete.EnableWindow(selected);
    m_edit.EnableWindow(selected);
    // Selecting a row already counts as a change: it makes the sheet's Apply available, and
    // OnApply is what sends the selected preset to the view.
    Changed();
}

// Reads the selected row and sends it in the form the view's unit takes, told apart by the unit's
// name. Without a parameter set, a view, a selected row or readable numbers no window is sent.
void CVPageWindowingPreset::ApplyCurrentPreset()
{
    IVRelationManager* relations = windowingpresets::Relations();
    CVParameter* param = relations != nullptr ? relations->GetParamSet(static_cast<int>(m_relation), 0) : nullptr;
    CVView* view = relations != nullptr ? relations->GetView(static_cast<int>(m_relation), 0) : nullptr;
    if (param == nullptr || view == nullptr)
        return;
    // Comes before the row is looked up, so the tool gets this command even when no preset is
    // selected.
    if (CVWndFUToolBase* tool = relations->GetToolWnd(view, 0))
        tool->Process(corbant::kFUToolPresetBox, nullptr, nullptr);
    const int row = m_list.GetSafeHwnd() != nullptr ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    if (row < 0)
        return;
    // Holds the width first and the level second, the reverse of the list's columns. Only the
    // width must be positive; a level of 0 or below is accepted.
    int window[2] = {0, 0};
    // A width that is no positive number would reach the renderer as an empty window.
    if (!windowingpresets::ReadPresetNumber(m_list.GetItemText(row, 2), window[0]) || window[0] <= 0 ||
        !windowingpresets::ReadPresetNumber(m_list.GetItemText(row, 1), window[1]))
        return;
    const int type = GetFIlterTypeInt(m_list.GetItemText(row, 3));
    int strength = GetFilterStrengthInt(m_list.GetItemText(row, 4));
    CString name;
    view->GetFUName(name);
    const int fuIndex = view->GetFUIndex();
    if (name.CompareNoCase(L"MPR") == 0 || name.CompareNoCase(L"MIP") == 0) {
        // Preset in case GetParam writes nothing. The mode read here goes along with the window as
        // the second argument of SetParam; the filter is not used for MPR and MIP.
        int value = 10302;
        param->GetParam(CVParamIDGen::GenID(name, fuIndex, corbant::kMPRSlabRenderingMode), &value, nullptr);
        param->SetParam(CVParamIDGen::GenID(name, fuIndex, corbant::kWindowWidthAndCentre), window, &value);
        return;
    }
    // Sharpen becomes kernel 5 and Averaging kernel 1. With 0 the branches below send no filter
    // parameters, only the window.
    int kernel = type == 1 ? 5 : type == 2 ? 1 : 0;
    if (name.CompareNoCase(L"MAMMO") == 0) {
        if (kernel != 0) {
            param->SetParam(corbant::kImage2DFilterTypeOnly, &kernel, nullptr);
            param->SetParam(corbant::kImage2DFilterStrengthOnly, &strength, nullptr);
        }
        param->SetParam(CVParamIDGen::GenID(CString(L"MAMMO"), fuIndex, corbant::kWindowWidthAndCentre), window,
                        nullptr);
        return;
    }
    if (name.CompareNoCase(L"2D") != 0 && name.CompareNoCase(L"FMX") != 0)
        return;
    // The view's sync flag picks the parameter, and the id is built with index 0 instead of the
    // view's own.
    const UINT target = view->GetSyncAllFlag() != 0 ? 10008 : 10004;
    const std::uint64_t id = CVParamIDGen::GenID(name, 0, target, 0);
    UINT sub = 0;
    // The same id serves three calls, and the sub-id says which value is meant: kernel, strength,
    // then the window.
    if (kernel != 0) {
        sub = 31025;
        param->SetParam(id, &kernel, &sub);
        sub = 31029;
        param->SetParam(id, &strength, &sub);
    }
    sub = 10703;
    param->SetParam(id, window, &sub);
}

BOOL CVPageWindowingPreset::OnApply()
{
    // The preset is applied before the base class completes the Apply.
    ApplyCurrentPreset();
    return CEXPropertyPage::OnApply();
}

BOOL CVPageWindowingPreset::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kAddButton:
            OnBtnPageWindowingPresetAdd();
            return TRUE;
        case kDeleteButton:
            OnBtnPageWindowingPresetDelete();
            return TRUE;
        case kEditButton:
            OnBtnPageWindowingPresetEdit();
            return TRUE;
        default:
            break;
        }
    }
    // Anything but a click on the three buttons is left to the base class.
    return CEXPropertyPage::OnCommand(wParam, lParam);
}

BOOL CVPageWindowingPreset::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The click is only observed: the base class still gets the notification and decides the
    // result.
    if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(kPresetList) && header->code == NM_CLICK)
        OnClickBtnPageWindowingPresetList();
    return CEXPropertyPage::OnNotify(wParam, lParam, result);
}
