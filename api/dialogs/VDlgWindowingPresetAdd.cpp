#include "api/dialogs/VDlgWindowingPresetAdd.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/DialogScaling.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/framework/VParamWindowingPreset.h"
#include "ui/WinStyles.h"

namespace vdlgwindowingpresetadd {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kLabelTheme = 912000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kComboTheme = 902000022;

ITheme* ThemeOf(CEXResMngr* resources, UINT id)
{
    return resources != nullptr ? resources->GetTheme(id) : nullptr;
}

} // namespace vdlgwindowingpresetadd

CVDlgWindowingPresetAdd::CVDlgWindowingPresetAdd(_WINDOWING_PRESET_INFO* record, int mode, CWnd* parent)
    : m_template(MakeTemplate()), m_pRecord(record), m_nMode(mode)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgWindowingPresetAdd::~CVDlgWindowingPresetAdd() = default;

CDialogTemplate CVDlgWindowingPresetAdd::MakeTemplate()
{
    CDialogTemplate dialog(L"Add Preset", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 190, 112);
    dialog.LText(L"Title", kTitleLabel, 10, 12, 40, 8)
        .EditText(kTitleEdit, 55, 10, 125, 12, ES_AUTOHSCROLL)
        .LText(L"Level", kLevelLabel, 10, 30, 40, 8)
        .EditText(kLevelEdit, 55, 28, 50, 12, ES_AUTOHSCROLL)
        .LText(L"Width", kWidthLabel, 10, 48, 40, 8)
        .EditText(kWidthEdit, 55, 46, 50, 12, ES_AUTOHSCROLL)
        .LText(L"Filter", kFilterLabel, 10, 66, 40, 8)
        .ComboBox(kFilterTypeBox, 55, 64, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .ComboBox(kFilterStrengthBox, 120, 64, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
        .DefPushButton(L"OK", IDOK, 76, 90, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 130, 90, 50, 14);
    return dialog;
}

void CVDlgWindowingPresetAdd::ThemeControls()
{
    namespace w = vdlgwindowingpresetadd;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources != nullptr)
        SetTheme(resources->GetTheme(w::kDialogTheme));
    m_ok.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    const int labels[] = {kTitleLabel, kLevelLabel, kWidthLabel, kFilterLabel};
    for (int i = 0; i < 4; ++i)
        m_labels[i].SubclassDlgItem(static_cast<UINT>(labels[i]), this);
    const int edits[] = {kTitleEdit, kLevelEdit, kWidthEdit};
    for (int i = 0; i < 3; ++i)
        m_edits[i].SubclassDlgItem(static_cast<UINT>(edits[i]), this);
    m_filterType.SubclassDlgItem(kFilterTypeBox, this);
    m_filterStrength.SubclassDlgItem(kFilterStrengthBox, this);
    if (resources == nullptr)
        return;
    m_ok.SetTheme(w::ThemeOf(resources, w::kButtonTheme));
    m_cancel.SetTheme(w::ThemeOf(resources, w::kButtonTheme));
    for (CEXStatic& label : m_labels)
        label.SetTheme(w::ThemeOf(resources, w::kLabelTheme));
    for (CEXEdit& edit : m_edits)
        edit.SetTheme(w::ThemeOf(resources, w::kEditTheme));
    m_filterType.SetTheme(w::ThemeOf(resources, w::kComboTheme));
    m_filterStrength.SetTheme(w::ThemeOf(resources, w::kComboTheme));
}

void CVDlgWindowingPresetAdd::FillCombos()
{
    CRect rect;
    GetWindowRect(&rect);
    const UINT itemHeight = static_cast<UINT>(6.0f + 10.0f * GetResRatio(rect.CenterPoint()));
    const struct {
        CEXComboBox* box;
        std::vector<const wchar_t*> items;
        int selected;
    } boxes[] = {
        {&m_filterType, {L"Sharpen", L"Averaging"}, m_pRecord != nullptr ? m_pRecord->nFilter : 0},
        {&m_filterStrength, {L"Low", L"Mid", L"High"}, m_pRecord != nullptr ? m_pRecord->nFilterValue : 0},
    };
    for (const auto& b : boxes) {
        b.box->SetItemData(b.box->AddString(CVAPIMLSupport::GetString(93)), 0);
        for (size_t i = 0; i < b.items.size(); ++i)
            b.box->SetItemData(b.box->AddString(b.items[i]), static_cast<DWORD_PTR>(i + 1));
        b.box->SetItemHeight(-1, itemHeight);
        b.box->SetItemHeight(0, itemHeight);
        const int count = static_cast<int>(b.items.size()) + 1;
        b.box->SetCurSel(b.selected >= 0 && b.selected < count ? b.selected : 0);
    }
}

BOOL CVDlgWindowingPresetAdd::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVAPIMLSupport::GetString(m_nMode == 1 ? 92 : 72));
    ThemeControls();
    if (m_pRecord != nullptr) {
        SetDlgItemText(kTitleEdit, m_pRecord->strTitle);
        SetDlgItemText(kLevelEdit, m_pRecord->strLevel);
        SetDlgItemText(kWidthEdit, m_pRecord->strWidth);
    }
    FillCombos();
    dialogscaling::ScaleByDisplayRatio(*this);
    CenterWindow();
    return TRUE;
}

int CVDlgWindowingPresetAdd::CheckInput(CString& title, CString& level, CString& width, CString& message) const
{
    title.Trim();
    level.Trim();
    width.Trim();
    if (title.IsEmpty()) {
        message = L"You must input TITLE";
        return kTitleEdit;
    }
    for (int i = 0; i < static_cast<int>(m_titles.size()); ++i) {
        if (i != m_nEditedIndex && m_titles[static_cast<size_t>(i)] == title) {
            message = CVAPIMLSupport::GetString(5);
            return kTitleEdit;
        }
    }
    if (level.IsEmpty()) {
        message = L"You must input LEVEL";
        return kLevelEdit;
    }
    if (width.IsEmpty()) {
        message = L"You must input WIDTH";
        return kWidthEdit;
    }
    return 0;
}

void CVDlgWindowingPresetAdd::OnOK()
{
    CString title, level, width, message;
    GetDlgItemText(kTitleEdit, title);
    GetDlgItemText(kLevelEdit, level);
    GetDlgItemText(kWidthEdit, width);
    // The trimmed title stands in its edit before any message.
    CString trimmed = title;
    trimmed.Trim();
    SetDlgItemText(kTitleEdit, trimmed);
    if (const int field = CheckInput(title, level, width, message)) {
        CXMsgBox(message, 2, this).DoModal();
        if (CWnd* edit = GetDlgItem(field))
            edit->SetFocus();
        return;
    }
    if (m_pRecord != nullptr) {
        m_pRecord->strTitle = title;
        m_pRecord->strLevel = level;
        m_pRecord->strWidth = width;
        const int type = m_filterType.GetCurSel();
        const int strength = m_filterStrength.GetCurSel();
        m_pRecord->nFilter = type >= 0 ? static_cast<int>(m_filterType.GetItemData(type)) : 0;
        m_pRecord->nFilterValue = strength >= 0 ? static_cast<int>(m_filterStrength.GetItemData(strength)) : 0;
    }
    EndDialog(IDOK);
}
