/*
 * Edits progressive loading tables per network type and modality on a private XML copy of the
 * stored Load_Setting node. Opening the page fills the copy, and from then on controls and copy
 * are kept in step by a pair of methods, one storing what is shown and one showing what is stored.
 * Changing the type or modality first stores the entry being left, which is remembered apart from
 * the lists' current selection. The settings change only on OK or on the button that takes over
 * the defaults, and the loader is then told to read them again.
 */
#include "viewer/options/VLoadOptionPage.h"

#include "Wendril/EXResMngr.h"
#include "api/dialogs/VDlgModalityConfig.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/StringArray.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/loading/VLoader.h"
#include "viewer/module/ViewerMLSupport.h"

#include <cwchar>
#include <cwctype>

IMPLEMENT_DYNCREATE(CVLoadOptionPage, CXPropertyPage)

namespace vloadoptionpage {

constexpr UINT kPageTheme = 909000022, kSliderTheme = 915000022;
constexpr UINT kEditTheme = 904000022, kListTheme = 902000022, kButtonTheme = 901000022;
constexpr const wchar_t* kHome = L"HOME";
constexpr const wchar_t* kOffice = L"OFFICE";
constexpr const wchar_t* kDefault = L"DEFAULT";
// Shares of the image data, each closed by a slash, in the form StoreLoadControls writes and
// TableToPercents reads. This one has five steps, the office table two; AddModality writes
// matching Level values, so tables and levels must be changed together.
constexpr const wchar_t* kHomeTable = L"0.05/0.10/0.20/0.50/1.00/";
constexpr const wchar_t* kOfficeTable = L"0.10/1.00/";
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr UINT kStepLabels[CVLoadOptionPage::kSteps] = {7278, 7279, 7280, 7281, 7282};

using Page = CVLoadOptionPage;

void AddStepRows(CDialogTemplate& t)
{
    const wchar_t* names[Page::kSteps] = {L"Level 1", L"Level 2", L"Level 3", L"Level 4", L"Level 5"};
    for (int k = 0; k < Page::kSteps; ++k) {
        // Rows are 20 units apart: 112, 132, 152, 172 and 192. The last slider ends at 208, inside
        // the group box that ends at 218.
        const auto y = static_cast<short>(112 + 20 * k);
        t.LText(names[k], static_cast<int>(kStepLabels[k]), 20, static_cast<short>(y + 3), 34, 10);
        // The template creates a plain trackbar; BindControls later subclasses it with the page's
        // own slider class.
        t.Control(L"", static_cast<int>(Page::kSliders[k]), L"msctls_trackbar32", WS_TABSTOP | WS_VISIBLE, 56, y, 150,
                  16);
        t.EditText(static_cast<int>(Page::kEdits[k]), 212, static_cast<short>(y + 1), 34, 13,
                   ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP);
    }
}

void RegisterTemplate()
{
    // Runs once, on the first page built; later pages find the template already registered.
    static const bool registered = [] {
        CDialogTemplate t(L"Loading", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 300, 270, L"Tahoma", 8);
        t.LText(L"Type", Page::kTypeLabel, 14, 12, 40, 10);
        t.ComboBox(Page::kTypeList, 56, 10, 90, 13, kDropList);
        t.AutoCheckBox(L" High speed network", Page::kHighSpeed, 156, 11, 110, 10, WS_TABSTOP);
        t.LText(L"Modality", Page::kModalityLabel, 14, 32, 40, 10);
        t.ComboBox(Page::kModalityList, 56, 30, 90, 13, kDropList);
        t.PushButton(L"Config...", Page::kConfig, 156, 29, 50, 14, WS_TABSTOP);
        t.AutoCheckBox(L" Enable Progressive loading ", Page::kProgressive, 14, 52, 140, 10, WS_TABSTOP);
        t.LText(L"Levels", Page::kLevelsLabel, 20, 86, 34, 10);
        t.ComboBox(Page::kLevels, 56, 84, 70, 13, kDropList);
        AddStepRows(t);
        t.PushButton(L" Set as Default", Page::kSetDefault, 190, 84, 62, 14, WS_TABSTOP);
        t.GroupBox(L" Progressive level", Page::kProgressiveGroup, 7, 68, 286, 150);
        t.LText(L"Connection Timeout", -1, 14, 236, 70, 10);
        t.EditText(Page::kTimeout, 86, 234, 40, 13, ES_AUTOHSCROLL | WS_TABSTOP);
        t.LText(L"seconds", -1, 130, 236, 40, 10);
        t.AutoCheckBox(L" Pipelined download", Page::kPipelined, 180, 235, 100, 10, WS_TABSTOP);
        t.GroupBox(L"Parameter", Page::kParameterGroup, 7, 222, 286, 32);
        AfxRegisterDialogTemplate(Page::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

CString SettingPath()
{
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"viewer_config", L"General", L"Load_Setting");
    return xpath;
}

// Flags: an empty text counts as on, else the number decides.
bool FlagOn(const CString& text)
{
    // Text without a number reads as 0 and so counts as off; only a missing or empty value is on.
    return text.IsEmpty() || std::wcstol(text.GetString(), nullptr, 10) != 0;
}

// A whole number from 1 to 5, or 0.
int StepCount(const CString& text)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.GetString(), &end, 10);
    // "3" gives 3, while "0", "6", "3x" and an empty text give 0, which callers take as no valid
    // level.
    if (end == text.GetString() || *end != L'\0' || value < 1 || value > Page::kSteps)
        return 0;
    return static_cast<int>(value);
}

// A time-out that is no whole number of seconds keeps the page's.
void ReadSeconds(const CString& text, int& seconds)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.GetString(), &end, 10);
    // Accepts 1 to 99999; "30s", "0" and an empty text leave the caller's value alone.
    if (end != text.GetString() && *end == L'\0' && value > 0 && value < 100000)
        seconds = static_cast<int>(value);
}

const wchar_t* DefaultTable(const CString& type)
{
    // Any type other than HOME, whatever the case of its letters, gets the office table.
    return type.CompareNoCase(kHome) == 0 ? kHomeTable : kOfficeTable;
}

void CheckButton(CWnd& page, UINT id, bool on)
{
    page.CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED);
}

bool IsChecked(const CWnd& page, UINT id)
{
    return page.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

void Enable(CWnd& page, UINT id, bool on)
{
    if (CWnd* control = page.GetDlgItem(static_cast<int>(id)))
        control->EnableWindow(on ? TRUE : FALSE);
}

} // namespace vloadoptionpage

// The comma expression registers the template before the base constructor uses its id.
CVLoadOptionPage::CVLoadOptionPage() : CXPropertyPage((vloadoptionpage::RegisterTemplate(), kTemplateId)) {}

CVLoadOptionPage::CVLoadOptionPage(int) : CVLoadOptionPage() {}

CVLoadOptionPage::~CVLoadOptionPage()
{
    // Covers a page that never had a window, or was filled after it; when WM_DESTROY has already
    // released the copy this does nothing.
    ReleaseWorkingCopy();
}

// Reads one share as whole per cent from its characters, without floating point, so that 0.05 is
// exactly 5. Returns -1 for anything that is not a share from 0 to 1; the caller then rejects the
// entire table.
int CVLoadOptionPage::PieceToPercent(const CString& piece)
{
    CString text = piece;
    text.Trim();
    if (text.IsEmpty())
        return -1;
    const int point = text.Find(L'.');
    const CString whole = point >= 0 ? text.Left(point) : text;
    const CString fraction = point >= 0 ? text.Mid(point + 1) : CString();
    // A lone point has no digits on either side and is refused, but "1", "1." and ".5" are
    // accepted as 100, 100 and 50.
    if (whole.IsEmpty() && fraction.IsEmpty())
        return -1;
    for (int i = 0; i < whole.GetLength(); ++i)
        if (std::iswdigit(whole[i]) == 0)
            return -1;
    // A second point ends up in the fraction and fails here, as does a sign in the whole part
    // above.
    for (int i = 0; i < fraction.GetLength(); ++i)
        if (std::iswdigit(fraction[i]) == 0)
            return -1;
    // Keeps the product below small: at most 999 * 100 + 99, far from the limit of int.
    if (whole.GetLength() > 3)
        return -1;
    const int units = whole.IsEmpty() ? 0 : static_cast<int>(std::wcstol(whole.GetString(), nullptr, 10));
    int hundredths = 0;
    // The first decimal counts tens and the second ones: "0.5" gives 50 and "0.25" gives 25.
    // Further digits are dropped, so "0.999" gives 99.
    if (fraction.GetLength() >= 1)
        hundredths = (fraction[0] - L'0') * 10;
    if (fraction.GetLength() >= 2)
        hundredths += fraction[1] - L'0';
    const int percent = units * 100 + hundredths;
    return percent <= 100 ? percent : -1;
}

// Splits a table such as "0.10/1.00/" into {10, 100}. One bad piece or a sixth piece gives an
// empty list, never a partial one, so callers need only test for empty.
std::vector<int> CVLoadOptionPage::TableToPercents(const CString& table)
{
    std::vector<int> percents;
    CString rest = table;
    while (!rest.IsEmpty()) {
        const int slash = rest.Find(L'/');
        const CString piece = slash >= 0 ? rest.Left(slash) : rest;
        rest = slash >= 0 ? rest.Mid(slash + 1) : CString();
        // Blank text after the last slash is the normal end of a table. A blank piece between two
        // slashes is not caught here and makes the table invalid.
        if (slash < 0 && CString(piece).Trim().IsEmpty())
            break;
        const int percent = PieceToPercent(piece);
        if (percent < 0 || static_cast<int>(percents.size()) == kSteps)
            return {};
        percents.push_back(percent);
    }
    return percents;
}

void CVLoadOptionPage::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    // Comes before the exchange of values and may run many times, as BindControls skips controls
    // that already have a handle.
    BindControls();
    DDX_Text(dx, kTimeout, m_nTimeout);
}

void CVLoadOptionPage::BindControls()
{
    const struct {
        CWnd& control;
        UINT id;
    } controls[] = {{m_types, kTypeList},
                    {m_modalities, kModalityList},
                    {m_levels, kLevels},
                    {m_buttons[0], kConfig},
                    {m_buttons[1], kSetDefault}};
    // Subclassing is allowed once per control, and both the exchange and OnInitDialog come through
    // here.
    for (const auto& c : controls)
        if (c.control.GetSafeHwnd() == nullptr)
            c.control.SubclassDlgItem(c.id, this);
    for (int k = 0; k < kSteps; ++k) {
        if (m_sliders[k].GetSafeHwnd() == nullptr)
            m_sliders[k].SubclassDlgItem(kSliders[k], this);
        if (m_edits[k].GetSafeHwnd() == nullptr)
            m_edits[k].SubclassDlgItem(kEdits[k], this);
    }
}

void CVLoadOptionPage::ApplyThemes()
{
    namespace l = vloadoptionpage;
    CRect rect;
    const CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<const CWnd*>(this))
        ->GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    // Without a resource manager the controls simply keep their default look.
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(l::kPageTheme));
    for (CEXComboBox* list : {&m_types, &m_modalities, &m_levels})
        list->SetTheme(resources->GetTheme(l::kListTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(l::kButtonTheme));
    for (int k = 0; k < kSteps; ++k) {
        m_sliders[k].SetTheme(resources->GetTheme(l::kSliderTheme));
        m_edits[k].SetTheme(resources->GetTheme(l::kEditTheme));
    }
}

BOOL CVLoadOptionPage::OnInitDialog()
{
    CRect rect;
    const CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<const CWnd*>(this))
        ->GetWindowRect(&rect);
    // The ratio is taken at the centre of the parent, or of the page itself when there is no
    // parent window, so it fits the monitor the window is on.
    m_ratio = ::GetResRatio(rect.CenterPoint());
    SetZoomPercent(static_cast<int>(m_ratio * 100));
    CXPropertyPage::OnInitDialog();
    BindControls();
    ApplyThemes();
    // The pairs hold raw window handles, so they are built anew for each window; OnGripMoved uses
    // them to find the edit field beside a slider.
    m_pairs.clear();
    for (int k = 0; k < kSteps; ++k) {
        m_sliders[k].SetRange(0, 100, FALSE);
        m_sliders[k].TickDrawing(TRUE);
        m_pairs.emplace_back(m_sliders[k].GetSafeHwnd(), m_edits[k].GetSafeHwnd());
    }
    // The height of the selection field is read before the list is emptied and put back
    // afterwards, so that refilling does not alter it. Item -1 means the selection field.
    const LRESULT height = m_levels.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    m_levels.ResetContent();
    for (const wchar_t* level : {L"Level 1", L"Level 2", L"Level 3", L"Level 4", L"Level 5"})
        m_levels.AddString(level);
    if (height > 0)
        m_levels.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
    // Must follow the binding of controls and the slider ranges, because it puts values into both;
    // the exchange after it shows the time-out it has read.
    InitLoadSetting(0);
    UpdateData(FALSE);
    return TRUE;
}

// Turns a list entry back into the name used in the XML. The list shows translated words for the
// two built-in types, while the elements are called HOME and OFFICE. A bad index gives an empty
// name, which TypeElement turns into a null node.
CString CVLoadOptionPage::TypeNameOfEntry(int index) const
{
    if (index < 0 || index >= m_types.GetCount())
        return CString();
    CString text;
    m_types.GetLBText(index, text);
    if (text.CompareNoCase(CVViewerMLSupport::GetString(kHomeText)) == 0)
        return vloadoptionpage::kHome;
    if (text.CompareNoCase(CVViewerMLSupport::GetString(kOfficeText)) == 0)
        return vloadoptionpage::kOffice;
    return text;
}

// Gives the first child whose Name matches exactly, letter case included, or null when there is
// none or the parent itself is null.
IXMLDOMNodePtr CVLoadOptionPage::ChildByName(IXMLDOMNodePtr parent, const CString& name)
{
    // Names are compared here, never put into an XPath: the file is edited by hand.
    IXMLDOMNodeListPtr children = parent ? SelectNodes(parent, L"*") : IXMLDOMNodeListPtr();
    const long count = children ? children->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        IXMLDOMNodePtr child = children->Getitem(i);
        if (GetAttributeText(child, L"Name") == name)
            return child;
    }
    return IXMLDOMNodePtr();
}

IXMLDOMNodePtr CVLoadOptionPage::TypeElement(int index) const
{
    const CString name = TypeNameOfEntry(index);
    return name.IsEmpty() ? IXMLDOMNodePtr() : ChildByName(m_working, name);
}

// Puts the same percentage into a step's slider and edit field and sets whether both can be used.
void CVLoadOptionPage::SetStep(int step, int percent, bool enabled)
{
    CEXMultiSliderCtrl& slider = m_sliders[step];
    // A slider starts without a grip and is emptied again when the window goes, so the one grip is
    // added on first use. The other slider methods rely on it being grip 0.
    if (slider.GetCountOfSelGrip() == 0)
        slider.AddSelGrip(percent);
    slider.SetValueOfSelGrip(0, percent, TRUE);
    slider.SetCurGrip(0);
    CString text;
    text.Format(L"%d", percent);
    // SetWindowText makes the edit field send EN_CHANGE before it returns. The flag stops
    // OnEditChanged from treating that as typing and setting the slider a second time.
    m_bFilling = true;
    m_edits[step].SetWindowText(text);
    m_bFilling = false;
    slider.EnableWindow(enabled ? TRUE : FALSE);
    m_edits[step].EnableWindow(enabled ? TRUE : FALSE);
}

int CVLoadOptionPage::SliderPercent(int step) const
{
    double value = 0.0;
    // A slider without a grip has no value to read and counts as 0.
    if (m_sliders[step].GetValueOfSelGrip(0, value) == 0)
        return 0;
    // Adding a half rounds to the nearest whole per cent: 49.6 becomes 50. The next line keeps the
    // result within 0 to 100.
    const int percent = static_cast<int>(value + 0.5);
    return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

void CVLoadOptionPage::ShowTable(const std::vector<int>& percents)
{
    // Steps beyond the end of the table are shown as 0. All are enabled here, so a caller has to
    // run EnableSteps afterwards to grey out the unused ones.
    for (int k = 0; k < kSteps; ++k)
        SetStep(k, k < static_cast<int>(percents.size()) ? percents[static_cast<size_t>(k)] : 0, true);
}

// A step can be edited only while progressive loading is on and the step lies within the chosen
// level. With Level 3 chosen the index is 2, so steps 0 to 2 are enabled; with no level chosen the
// index is -1 and none are.
void CVLoadOptionPage::EnableSteps()
{
    const bool on = vloadoptionpage::IsChecked(*this, kProgressive);
    const int chosen = m_levels.GetCurSel();
    m_levels.EnableWindow(on ? TRUE : FALSE);
    for (int k = 0; k < kSteps; ++k) {
        const bool enabled = on && chosen >= k;
        m_sliders[k].EnableWindow(enabled ? TRUE : FALSE);
        m_edits[k].EnableWindow(enabled ? TRUE : FALSE);
    }
}

void CVLoadOptionPage::ShowModality(IXMLDOMNodePtr type, IXMLDOMNodePtr modality)
{
    namespace l = vloadoptionpage;
    // An empty list stands for a missing or unreadable table, and a count of 0 for a missing or
    // unreadable level. The two are judged separately because either can be bad alone.
    std::vector<int> percents = TableToPercents(GetAttributeText(modality, L"ProgressTable"));
    int count = l::StepCount(GetAttributeText(modality, L"Level"));
    if (percents.empty()) {
        // A table that is none shows its type's own.
        ZeltoTraceEx(L"[ CVLoadOptionPage ] %s: ProgressTable \"%s\" is no table of shares; the defaults shown",
                     GetAttributeText(modality, L"Name").GetString(),
                     GetAttributeText(modality, L"ProgressTable").GetString());
        // The level is taken from the replacement table too, so that both agree: five for HOME,
        // two for the others.
        percents = TableToPercents(l::DefaultTable(GetAttributeText(type, L"Name")));
        count = static_cast<int>(percents.size());
    } else if (count == 0 && !GetAttributeText(modality, L"Level").IsEmpty()) {
        // The table is good but Level is not a number from 1 to 5, so the number of pieces
        // decides: a Level of "9" with three pieces shows Level 3.
        count = static_cast<int>(percents.size());
    }
    ShowTable(percents);
    // Level n is entry n - 1. With no Level attribute the count is 0, and -1 leaves the list
    // without a selection.
    m_levels.SetCurSel(count - 1);
    l::CheckButton(*this, kProgressive, l::FlagOn(GetAttributeText(modality, L"On_Off")));
    // Comes last, since it reads both the level selection and the check box set just above.
    EnableSteps();
}

// Fills the page from the settings. With 0 the working copy is made anew from the stored node; any
// other value keeps the copy with its unsaved changes and only refills the lists, as
// ApplyModalityList needs after adding and deleting.
void CVLoadOptionPage::InitLoadSetting(int refreshOnly)
{
    namespace l = vloadoptionpage;
    IXMLDOMNodePtr stored;
    if (refreshOnly == 0) {
        ReleaseWorkingCopy();
        IXSettingManager* settings = l::Settings();
        stored = settings != nullptr ? settings->GetSettingNode(l::SettingPath()) : IXMLDOMNodePtr();
        // With nothing stored there is no working copy, and the other methods then find no type
        // element and do nothing.
        if (!stored)
            return;
        m_working = CreateXMLDocument(L"Load_Setting", FALSE);
        if (!m_working)
            return;
        MergeChildElements(m_working, stored, FALSE, TRUE);
        // The time-out and the download switch travel too: a setting whose modality the page
        // cannot show would else lose them on OK.
        for (const wchar_t* attribute : {L"Type", L"Modality", L"Timeout", L"Pipelined_download"}) {
            CString value;
            if (GetAttribute(stored, attribute, value))
                SetAttribute(m_working, attribute, value);
        }
    }
    if (!m_working)
        return;
    const CString typeName = GetAttributeText(m_working, L"Type");
    IXMLDOMNodePtr type = ChildByName(m_working, typeName);
    // The Type attribute must name an existing element; otherwise the lists stay as they are.
    if (!type)
        return;
    const LRESULT height = m_modalities.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    // HOME has to be entry 0 and OFFICE entry 1, because the selection below is set by those
    // numbers.
    m_types.ResetContent();
    m_types.AddString(CVViewerMLSupport::GetString(kHomeText));
    m_types.AddString(CVViewerMLSupport::GetString(kOfficeText));
    if (typeName.CompareNoCase(l::kHome) == 0)
        m_nShownType = 0;
    else if (typeName.CompareNoCase(l::kOffice) == 0)
        m_nShownType = 1;
    else
        m_nShownType = m_types.FindStringExact(-1, typeName);
    m_types.SetCurSel(m_nShownType);
    l::CheckButton(*this, kHighSpeed, l::FlagOn(GetAttributeText(type, L"IS_High_Speed_Network")));
    m_modalities.ResetContent();
    // Stays -1 unless the stored modality is found among the children, and StoreLoadControls then
    // leaves the modality tables alone.
    m_nShownModality = -1;
    const CString shown = GetAttributeText(m_working, L"Modality");
    IXMLDOMNodeListPtr children = SelectNodes(type, L"*");
    const long count = children ? children->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        IXMLDOMNodePtr child = children->Getitem(i);
        const CString name = GetAttributeText(child, L"Name");
        const int index = m_modalities.AddString(name);
        // Only the first element of that name is shown, so a name listed twice does not overwrite
        // the controls.
        if (m_nShownModality < 0 && name == shown) {
            ShowModality(type, child);
            m_nShownModality = index;
        }
    }
    m_modalities.SetCurSel(m_nShownModality);
    // The stored node was read only in this case. A refresh keeps the time-out and download switch
    // the page already shows.
    if (refreshOnly == 0) {
        CString timeout = GetAttributeText(stored, L"Timeout");
        // A missing attribute is written into the copy with the page's value, so the next store
        // contains it.
        if (timeout.IsEmpty()) {
            timeout.Format(L"%d", m_nTimeout);
            SetAttribute(m_working, L"Timeout", timeout);
        }
        l::ReadSeconds(timeout, m_nTimeout);
        CString pipelined = GetAttributeText(stored, L"Pipelined_download");
        if (pipelined.IsEmpty()) {
            pipelined = L"1";
            SetAttribute(m_working, L"Pipelined_download", pipelined);
        }
        l::CheckButton(*this, kPipelined, std::wcstol(pipelined.GetString(), nullptr, 10) != 0);
    }
    if (height > 0)
        m_modalities.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

// Shows what the working copy holds for the current list selections. It reads the selections, not
// the remembered indexes, so after a change it shows the new entry.
void CVLoadOptionPage::UpdateLoadControls()
{
    namespace l = vloadoptionpage;
    IXMLDOMNodePtr type = TypeElement(m_types.GetCurSel());
    if (!type)
        return;
    l::CheckButton(*this, kHighSpeed, l::FlagOn(GetAttributeText(type, L"IS_High_Speed_Network")));
    const int selected = m_modalities.GetCurSel();
    // With no modality selected, the steps keep what they show and only the values of the type and
    // the page are refreshed.
    if (selected >= 0) {
        CString name;
        m_modalities.GetLBText(selected, name);
        if (IXMLDOMNodePtr modality = ChildByName(type, name))
            ShowModality(type, modality);
    }
    const CString timeout = GetAttributeText(m_working, L"Timeout");
    l::ReadSeconds(timeout, m_nTimeout);
    // Sets the field directly, without a full exchange. This also sends EN_CHANGE, but OnCommand
    // reacts to it only for the step fields.
    if (GetSafeHwnd() != nullptr)
        SetDlgItemInt(kTimeout, static_cast<UINT>(m_nTimeout), TRUE);
    l::CheckButton(*this, kPipelined, l::FlagOn(GetAttributeText(m_working, L"Pipelined_download")));
}

// Writes the controls into the working copy under the remembered type and modality. When a list
// selection has just changed, the controls still show the old entry, and using the new selection
// would write the old values to the wrong element.
void CVLoadOptionPage::StoreLoadControls()
{
    namespace l = vloadoptionpage;
    IXMLDOMNodePtr type = TypeElement(m_nShownType);
    if (!type)
        return;
    SetAttribute(type, L"IS_High_Speed_Network", l::IsChecked(*this, kHighSpeed) ? L"1" : L"0");
    // The list may have been refilled or nothing may be shown, so the index is tested before its
    // text is fetched.
    if (m_nShownModality < 0 || m_nShownModality >= m_modalities.GetCount())
        return;
    CString name;
    m_modalities.GetLBText(m_nShownModality, name);
    SetAttribute(m_working, L"Modality", name);
    IXMLDOMNodePtr modality = ChildByName(type, name);
    if (!modality)
        return;
    SetAttribute(modality, L"On_Off", l::IsChecked(*this, kProgressive) ? L"1" : L"0");
    const int limit = m_levels.GetCurSel() + 1;
    CString table;
    int count = 0;
    // The first step is always written, so the table is never empty even with no level chosen.
    for (int k = 0; k < kSteps && (k == 0 || k < limit); ++k) {
        const int percent = SliderPercent(k);
        CString piece;
        // Two decimals and a slash, the form PieceToPercent reads back exactly: 5 gives "0.05/".
        piece.Format(L"%0.2f/", percent * 0.01);
        table += piece;
        count = k + 1;
        // Nothing is left to load after 100 per cent, so later steps are dropped. With Level 3
        // chosen and sliders at 10, 100 and 100, the table becomes "0.10/1.00/" and Level becomes
        // 2.
        if (percent == 100)
            break;
    }
    SetAttribute(modality, L"ProgressTable", table);
    CString level;
    level.Format(L"%d", count);
    SetAttribute(modality, L"Level", level);
    if (GetSafeHwnd() != nullptr) {
        BOOL ok = FALSE;
        const int seconds = static_cast<int>(GetDlgItemInt(kTimeout, &ok, TRUE));
        // An empty or non-numeric field clears the success flag, and the last time-out is kept.
        if (ok != FALSE)
            m_nTimeout = seconds;
    }
    CString timeout;
    timeout.Format(L"%d", m_nTimeout);
    SetAttribute(m_working, L"Timeout", timeout);
    SetAttribute(m_working, L"Pipelined_download", l::IsChecked(*this, kPipelined) ? L"1" : L"0");
    // Shows the stored result again, including a level shortened by the loop above. After a
    // selection change this already displays the newly selected entry.
    UpdateLoadControls();
}

// Adds the modality to every Type element that lacks it, not just to the one shown, so both
// network types offer the same names.
void CVLoadOptionPage::AddModality(const CString& name)
{
    namespace l = vloadoptionpage;
    IXMLDOMNodeListPtr types = m_working ? SelectNodes(m_working, L"Type") : IXMLDOMNodeListPtr();
    const long count = types ? types->Getlength() : 0;
    for (long i = 0; i < count; ++i) {
        IXMLDOMNodePtr type = types->Getitem(i);
        if (ChildByName(type, name))
            continue;
        const bool home = GetAttributeText(type, L"Name") == l::kHome;
        // The 8 counts the strings after it, four pairs of attribute name and value, and must
        // change with them. Level matches the pieces in the table, five or two.
        AppendChildElement(type, L"Modality", L"", 8, L"Name", name.GetString(), L"ProgressTable",
                           home ? l::kHomeTable : l::kOfficeTable, L"Level", home ? L"5" : L"2", L"On_Off", L"1");
    }
}

void CVLoadOptionPage::DeleteModality(const CString& name)
{
    // Goes through both built-in types, the counterpart of AddModality; any other entry is passed
    // over.
    for (int entry = 0; entry < m_types.GetCount(); ++entry) {
        const CString typeName = TypeNameOfEntry(entry);
        if (typeName != vloadoptionpage::kHome && typeName != vloadoptionpage::kOffice)
            continue;
        // Every element of that name goes, so that a name listed twice by hand does not stay.
        IXMLDOMNodePtr type = ChildByName(m_working, typeName);
        // The loop ends because each pass removes the element just found.
        while (IXMLDOMNodePtr modality = ChildByName(type, name))
            RemoveNode(modality);
    }
}

// Brings the working copy in line with the names from the dialog: first entries no longer wanted
// are deleted, then new ones are added, and the lists are refilled. The settings themselves stay
// untouched until they are stored.
void CVLoadOptionPage::ApplyModalityList(const CStringArray& names)
{
    if (!m_working)
        return;
    std::vector<CString> listed;
    // Entry 0 is left out here as in RunModalityDialog; it is neither offered in the dialog nor
    // deleted when missing from its result.
    for (int i = 1; i < m_modalities.GetCount(); ++i) {
        CString entry;
        m_modalities.GetLBText(i, entry);
        listed.push_back(entry);
    }
    // Ignores letter case, so renaming "ct" to "CT" counts as no change.
    auto contains = [](const std::vector<CString>& list, const CString& name) {
        for (const CString& item : list)
            if (item.CompareNoCase(name) == 0)
                return true;
        return false;
    };
    std::vector<CString> wanted;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        wanted.push_back(names.GetAt(i));
    for (const CString& entry : listed)
        if (!contains(wanted, entry))
            DeleteModality(entry);
    std::vector<CString> added;
    for (const CString& name : wanted) {
        // Skips blank names, the DEFAULT entry, names already listed and names given twice in the
        // dialog's result.
        if (name.IsEmpty() || name.CompareNoCase(vloadoptionpage::kDefault) == 0 || contains(listed, name) ||
            contains(added, name))
            continue;
        AddModality(name);
        added.push_back(name);
    }
    // The modality shown before may be gone, so DEFAULT is selected, and the refresh reads this
    // attribute to choose its entry.
    SetAttribute(m_working, L"Modality", vloadoptionpage::kDefault);
    InitLoadSetting(1);
}

void CVLoadOptionPage::RunModalityDialog()
{
    CStringArray names;
    for (int i = 1; i < m_modalities.GetCount(); ++i) {
        CString entry;
        m_modalities.GetLBText(i, entry);
        names.Add(entry);
    }
    CVDlgModalityConfig dialog(&names, nullptr, 0);
    // The dialog edits the array in place; on any other result the array is dropped and nothing
    // changes.
    if (DOMODAL(&dialog) == IDOK)
        ApplyModalityList(names);
}

// Gives the selected modality the table and level of its type's DEFAULT entry, not the reverse;
// its on/off switch is kept. The settings are saved at once, along with every other change in the
// working copy, so leaving the page without OK does not undo it.
void CVLoadOptionPage::OnSetAsDefault()
{
    namespace l = vloadoptionpage;
    // What the page shows goes into the working copy first, or storing would drop it.
    StoreLoadControls();
    IXMLDOMNodePtr type = TypeElement(m_types.GetCurSel());
    const int selected = m_modalities.GetCurSel();
    if (!type || selected < 0)
        return;
    CString name;
    m_modalities.GetLBText(selected, name);
    IXMLDOMNodePtr fallback = ChildByName(type, l::kDefault);
    IXMLDOMNodePtr modality = ChildByName(type, name);
    // Both elements must exist under the same type; otherwise nothing is copied or saved.
    if (!fallback || !modality)
        return;
    SetAttribute(modality, L"ProgressTable", GetAttributeText(fallback, L"ProgressTable"));
    SetAttribute(modality, L"Level", GetAttributeText(fallback, L"Level"));
    if (IXSettingManager* settings = l::Settings()) {
        settings->SetSettingNode(L"General", L"Load_Setting", m_working);
        settings->SaveSetting();
    }
    // Shows the copied values, which differ from what the controls held when they were stored
    // above.
    UpdateLoadControls();
    if (auto* loader = GetViewerObject<CVLoader>(corbant::kViewerLoader))
        loader->ReadLoadSetting();
}

// Prepares the steps for a newly chosen level. With Level 3 chosen, steps 1 and 2 keep their
// values, step 3 becomes 100 and steps 4 and 5 are set to 0 and disabled.
void CVLoadOptionPage::OnLevelChosen()
{
    const int chosen = m_levels.GetCurSel();
    for (int k = 0; k < kSteps; ++k) {
        if (chosen < 0 || k > chosen) {
            SetStep(k, 0, false);
        } else {
            // The last step in use has to complete the image, hence 100. The user can still change
            // it afterwards.
            if (k == chosen)
                SetStep(k, 100, true);
            m_sliders[k].EnableWindow(TRUE);
            m_edits[k].EnableWindow(TRUE);
        }
    }
}

void CVLoadOptionPage::OnEditChanged(int step)
{
    // The text was set by the page itself, whose slider already has the value.
    if (m_bFilling)
        return;
    CString text;
    m_edits[step].GetWindowText(text);
    long value = std::wcstol(text.GetString(), nullptr, 10);
    // Only the grip is limited: typing 150 moves it to 100 and leaves the text alone, since
    // rewriting it would disturb the typing. The slider's value is the one that gets stored.
    value = value < 0 ? 0 : value > 100 ? 100 : value;
    if (m_sliders[step].GetCountOfSelGrip() == 0)
        m_sliders[step].AddSelGrip(0);
    m_sliders[step].SetValueOfSelGrip(0, static_cast<double>(value), TRUE);
}

int CVLoadOptionPage::StepOfSlider(const CWnd* slider) const
{
    // Compares the object first and its window handle second; a null pointer or a foreign slider
    // gives -1.
    for (int k = 0; k < kSteps; ++k)
        if (slider != nullptr && (slider == &m_sliders[k] || slider->GetSafeHwnd() == m_sliders[k].GetSafeHwnd()))
            return k;
    return -1;
}

LRESULT CVLoadOptionPage::OnGripMoved(CEXMultiSliderCtrl* slider)
{
    const int step = StepOfSlider(slider);
    if (step < 0)
        return 0;
    // The edit field is found through the handle pair, and the flag keeps its EN_CHANGE from
    // moving the grip while it is being dragged.
    for (const auto& pair : m_pairs) {
        if (pair.first != m_sliders[step].GetSafeHwnd())
            continue;
        CString text;
        text.Format(L"%d", SliderPercent(step));
        m_bFilling = true;
        ::SetWindowTextW(pair.second, text.GetString());
        m_bFilling = false;
    }
    return 0;
}

BOOL CVLoadOptionPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == CBN_SELCHANGE && id == kTypeList) {
        // Storing comes first, while m_nShownType still names the type the controls belong to. The
        // store ends by showing the new selection, so the index is moved on only afterwards.
        StoreLoadControls();
        m_nShownType = m_types.GetCurSel();
    } else if (code == CBN_SELCHANGE && id == kModalityList) {
        // The same order holds for the modality: store under the old index, move it on, then show
        // the new entry.
        StoreLoadControls();
        m_nShownModality = m_modalities.GetCurSel();
        UpdateLoadControls();
    } else if (code == CBN_SELCHANGE && id == kLevels) {
        OnLevelChosen();
    } else if (code == BN_CLICKED && id == kProgressive) {
        EnableSteps();
    } else if (code == BN_CLICKED && id == kSetDefault) {
        OnSetAsDefault();
    } else if (code == BN_CLICKED && id == kConfig) {
        RunModalityDialog();
    } else if (code == EN_CHANGE) {
        // EN_CHANGE comes from the time-out field too, so only the five step fields are let
        // through.
        for (int k = 0; k < kSteps; ++k)
            if (id == kEdits[k])
                OnEditChanged(k);
    }
    // The base gets every command as well, including those handled above.
    return CXPropertyPage::OnCommand(wParam, lParam);
}

void CVLoadOptionPage::OnOK()
{
    namespace l = vloadoptionpage;
    CXPropertyPage::OnOK();
    // The working copy has to take in the controls before it is handed to the settings, or the
    // last edits would be missing.
    StoreLoadControls();
    IXSettingManager* settings = l::Settings();
    // Writes only when a Load_Setting node is already stored; the page does not create one.
    if (settings == nullptr || !m_working || !settings->GetSettingNode(l::SettingPath()))
        return;
    settings->SetSettingNode(L"General", L"Load_Setting", m_working);
    // Written at once, as the sheet's other pages do: a viewer that ends abnormally keeps it.
    settings->SaveSetting();
    // The loader reads the settings anew, so this has to come after they are stored.
    if (auto* loader = GetViewerObject<CVLoader>(corbant::kViewerLoader))
        loader->ReadLoadSetting();
}

// Releases the document behind the working copy and clears the pointer, so a repeated call does
// nothing. InitLoadSetting, WM_DESTROY and the destructor all use it.
void CVLoadOptionPage::ReleaseWorkingCopy()
{
    if (m_working)
        ReleaseOwnerDocument(m_working);
    m_working = IXMLDOMNodePtr();
}

LRESULT CVLoadOptionPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Both the messages during a drag and the one at its end update the edit field, so the number
    // follows the grip.
    if (message == WM_EXMULTISLIDER_MOVED || message == WM_EXMULTISLIDER_DONE)
        return OnGripMoved(reinterpret_cast<CEXMultiSliderCtrl*>(wParam));
    if (message == WM_DESTROY) {
        // The base handles the message first, then the page lets go of what belongs to the window:
        // the working copy, the grips and the pairs of handles, which are no longer valid.
        const LRESULT result = CXPropertyPage::WindowProc(message, wParam, lParam);
        ReleaseWorkingCopy();
        for (CEXMultiSliderCtrl& slider : m_sliders)
            slider.EmptyGrip(FALSE);
        m_pairs.clear();
        return result;
    }
    return CXPropertyPage::WindowProc(message, wParam, lParam);
}
