/*
 * Lets the user put image-set layouts in order, taken from the built-in grids or from user presets
 * that pair a grid with a cell grid, and draws the chosen pair as a preview. m_kind tells which of
 * the two sets both lists show, and m_mode whether a preset is being browsed, created or edited;
 * EnableButtons has to follow a change of either. The list rows run parallel to m_presetNames and
 * m_sequenceNames, so a change to one must be made to the other at the same index. User presets
 * reach the layout parameter as soon as they are saved or deleted, the sequence only through
 * StoreSequence, on a change of kind and on OK.
 */
#include "viewer/layout/VDlgISConfig.h"

#include "Wendril/EXListBoxTheme.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "ui/DataExchange.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include <cwchar>

namespace vdlgisconfig {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kStoreAsk = 1064;
constexpr UINT kDeleteAsk = 1065;
constexpr UINT kNameTaken = 1082;
// Solid lines between the boxes of the grid use the first colour, dotted lines between the cells
// inside a box the second.
constexpr COLORREF kGridColour = RGB(200, 200, 200);
constexpr COLORREF kCellColour = RGB(108, 111, 133);

// The lists have no LBS_SORT, because a row's index is also its index in the name vectors;
// LBS_NOTIFY makes them report selection changes. WS_GROUP on "Default" alone puts both radio
// buttons in one group.
CDialogTemplate MakeTemplate()
{
    using D = CVDlgISConfig;
    const DWORD list = LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    const DWORD combo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    // The preview lies under the image-set grid box, above "User define"; the lists beside it.
    CDialogTemplate t(L"Image set layout configuration", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 498,
                      206, L"Tahoma", 9);
    t.PushButton(L"New", D::kNew, 7, 7, 44, 14)
        .PushButton(L"Edit", D::kEdit, 55, 7, 44, 14)
        .PushButton(L"Save", D::kSave, 103, 7, 44, 14)
        .PushButton(L"Delete", D::kDelete, 151, 7, 44, 14)
        .LText(L"Image set layout", D::kGridLabel, 7, 28, 62, 9)
        .ComboBox(D::kGrid, 70, 26, 56, 13, combo)
        .LText(L"Cell layout", D::kCellLabel, 134, 28, 44, 9)
        .ComboBox(D::kCellGrid, 178, 26, 56, 13, combo)
        .AutoRadioButton(L"Default", D::kDefault, 7, 168, 60, 10, WS_GROUP | WS_TABSTOP)
        .AutoRadioButton(L"User define", D::kUserDefine, 70, 168, 120, 10)
        .ListBox(D::kPresets, 240, 26, 90, 137, list)
        .PushButton(L">>", D::kAdd, 335, 70, 26, 14)
        .PushButton(L"<<", D::kRemove, 335, 90, 26, 14)
        .ListBox(D::kSequence, 366, 26, 90, 137, list)
        .PushButton(L"Up", D::kUp, 461, 70, 30, 14)
        .PushButton(L"Down", D::kDown, 461, 90, 30, 14)
        .DefPushButton(L"OK", IDOK, 386, 185, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 441, 185, 50, 14);
    return t;
}

// Gives 0 when the text does not start with a number; GridCounts raises that to 1.
int LeadingNumber(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// An index outside the list, such as -1 for no selection, gives an empty text.
CString ItemText(const CListBox& list, int index)
{
    CString text;
    if (index >= 0 && index < list.GetCount())
        list.GetText(index, text);
    return text;
}

} // namespace vdlgisconfig

CVDlgISConfig::CVDlgISConfig(CVParamLayout* parameters, CWnd* parent)
    : m_template(vdlgisconfig::MakeTemplate()), m_parameters(parameters)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgISConfig::~CVDlgISConfig() = default;

// Only the first and last characters are read, so the counts must be single digits: "2x3" becomes
// "2 X 3". An empty name stays empty.
CString CVDlgISConfig::GridText(const CString& name)
{
    CString text;
    if (name.IsEmpty())
        return text;
    text.Format(L"%d X %d", vdlgisconfig::LeadingNumber(name.Left(1)), vdlgisconfig::LeadingNumber(name.Right(1)));
    return text;
}

// Rows come first: "2 X 3" gives {2, 3}. Both counts are at least 1, also for an empty text, so
// DrawPreview can divide by them.
std::pair<int, int> CVDlgISConfig::GridCounts(const CString& text)
{
    const int first = text.IsEmpty() ? 1 : vdlgisconfig::LeadingNumber(text.Left(1));
    const int second = text.IsEmpty() ? 1 : vdlgisconfig::LeadingNumber(text.Right(1));
    return {std::max(first, 1), std::max(second, 1)};
}

// Every name is followed by the separator, the last one too: "A" and "B" give "A|B|". No names
// give an empty text.
CString CVDlgISConfig::JoinSequence(const std::vector<CString>& names)
{
    CString text;
    for (const CString& name : names)
        text += name + L"|";
    return text;
}

// The parameter given to the constructor wins over the layout manager's. The result may be null,
// and callers have to test for it.
CVParamLayout* CVDlgISConfig::Parameters() const
{
    if (m_parameters != nullptr)
        return m_parameters;
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    return layout != nullptr ? layout->GetParamLayout() : nullptr;
}

// Takes the id of a text, not the text itself, and returns the button that closed the box, which
// callers compare with IDOK.
int CVDlgISConfig::Ask(UINT text, int type)
{
    CXMsgBox box(CVViewerMLSupport::GetString(text), type, this);
    return static_cast<int>(box.DoModal());
}

// Ties the members to their windows. Code that uses the controls, such as ApplyThemes, can run
// only after the base OnInitDialog has brought this about.
void CVDlgISConfig::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    const std::pair<CWnd*, UINT> controls[] = {
        {&m_new, kNew}, {&m_edit, kEdit}, {&m_save, kSave}, {&m_delete, kDelete}, {&m_gridLabel, kGridLabel},
        {&m_grid, kGrid}, {&m_cellLabel, kCellLabel}, {&m_cellGrid, kCellGrid}, {&m_defaultRadio, kDefault},
        {&m_userRadio, kUserDefine}, {&m_presets, kPresets}, {&m_add, kAdd}, {&m_remove, kRemove},
        {&m_sequence, kSequence}, {&m_up, kUp}, {&m_down, kDown}, {&m_ok, IDOK}, {&m_cancel, IDCANCEL}};
    for (const auto& [control, id] : controls)
        DDX_Control(dx, static_cast<int>(id), *control);
}

// Themes and zoom both depend on the screen under the centre of the window. Without a resource
// manager the dialog keeps its plain look and its size.
void CVDlgISConfig::ApplyThemes()
{
    using namespace vdlgisconfig;
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    if (resources == nullptr)
        return;
    if (ITheme* t = resources->GetTheme(kDialogTheme))
        SetTheme(t);
    if (ITheme* t = resources->GetTheme(kButtonTheme))
        for (CEXButton* b : {&m_new, &m_edit, &m_save, &m_delete, &m_defaultRadio, &m_userRadio, &m_add, &m_remove, &m_up,
                             &m_down, &m_ok, &m_cancel})
            b->SetTheme(t);
    if (ITheme* t = resources->GetTheme(kStaticTheme)) {
        m_gridLabel.SetTheme(t);
        m_cellLabel.SetTheme(t);
    }
    if (ITheme* t = resources->GetTheme(kComboTheme)) {
        m_grid.SetTheme(t);
        m_cellGrid.SetTheme(t);
    }
    // The lists' theme id names a list-control theme in the archive: a list box takes only its own
    // kind (a theme of another class read as one would be garbage).
    if (auto* t = dynamic_cast<CEXListBoxTheme*>(resources->GetTheme(kListTheme))) {
        m_presets.SetTheme(t);
        m_sequence.SetTheme(t);
    }
    const float zoom = GetResRatio(window.CenterPoint());
    if (zoom == 1.0F)
        return;
    // Child rectangles are turned into client coordinates first, as MoveWindow expects. At a zoom
    // of 1.5 a child at (40, 20) of size 100 by 30 goes to (60, 30) with 150 by 45.
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect r;
        child->GetWindowRect(&r);
        ScreenToClient(&r);
        child->MoveWindow(static_cast<int>(r.left * zoom), static_cast<int>(r.top * zoom), static_cast<int>(r.Width() * zoom),
                          static_cast<int>(r.Height() * zoom), FALSE);
    }
    // Only the size changes; SWP_NOMOVE makes the two zeros for the position count for nothing.
    SetWindowPos(nullptr, 0, 0, static_cast<int>(window.Width() * zoom), static_cast<int>(window.Height() * zoom),
                 SWP_NOMOVE | SWP_NOZORDER);
}

// The order matters: scaling precedes centring, which needs the final size, and the combo boxes
// are filled before ShowSelectedPreset looks up texts in them.
BOOL CVDlgISConfig::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    ApplyThemes();
    CenterWindow();
    m_kind = kBuiltIn;
    m_mode = kBrowsing;
    CheckRadioButton(static_cast<int>(kDefault), static_cast<int>(kUserDefine), static_cast<int>(kDefault));
    FillGridBoxes();
    FillLists();
    EnableButtons();
    ShowSelectedPreset();
    return TRUE;
}

void CVDlgISConfig::FillGridBoxes()
{
    m_cellGrid.ResetContent();
    // These texts must keep the form that ShowSelectedPreset builds, or its exact search will not
    // find them.
    for (int n = 1; n <= 9; ++n) {
        CString text;
        text.Format(L"%d X %d", n, n);
        m_cellGrid.AddString(text);
    }
    m_grid.ResetContent();
    const CVParamLayout* parameters = Parameters();
    // The presets end at the first empty name. Without a parameter the box stays empty, and then
    // neither a preview nor a save is possible.
    for (int i = 0; parameters != nullptr && !parameters->GetISPresetName(i).IsEmpty(); ++i)
        if (IsPlainGrid(parameters->GetISPresetName(i)))
            m_grid.AddString(parameters->GetISPresetName(i));
}

// The suffix is for display only: a built-in "2 X 2" is shown as "2 X 2(Default)". Lookups use the
// plain names in the vectors.
CString CVDlgISConfig::DisplayText(const CString& name) const
{
    if (m_kind != kBuiltIn)
        return name;
    CString text;
    text.Format(L"%s(%s)", name.GetString(), L"Default");
    return text;
}

// The index is clamped, so callers may pass the row they just deleted: index 3 in a list of three
// selects row 2. For the preset list m_selected follows, which is the row SaveUserPreset replaces.
void CVDlgISConfig::SelectListItem(CEXListBox& list, int index)
{
    const int count = list.GetCount();
    list.SetCurSel(count == 0 ? -1 : std::clamp(index, 0, count - 1));
    if (&list == &m_presets)
        m_selected = list.GetCurSel();
}

// Rebuilds both lists for the current m_kind, so the kind has to be set before the call. Without a
// parameter both end up empty.
void CVDlgISConfig::FillLists()
{
    const CVParamLayout* parameters = Parameters();
    m_presets.ResetContent();
    m_sequence.ResetContent();
    m_presetNames.clear();
    m_sequenceNames.clear();
    // Row and name are added together, and an empty name adds neither, which keeps the indexes
    // equal.
    auto add = [this](CEXListBox& list, std::vector<CString>& names, const CString& name) {
        if (name.IsEmpty())
            return;
        names.push_back(name);
        list.AddString(DisplayText(name));
    };
    if (parameters != nullptr) {
        // Built-in presets are filtered to plain grids, as in the grid box; the chosen sequence is
        // taken over unfiltered.
        if (m_kind == kBuiltIn) {
            for (int i = 0; !parameters->GetISPresetName(i).IsEmpty(); ++i)
                if (IsPlainGrid(parameters->GetISPresetName(i)))
                    add(m_presets, m_presetNames, parameters->GetISPresetName(i));
            for (int i = 0; !parameters->GetSelectedPreset(i).IsEmpty(); ++i)
                add(m_sequence, m_sequenceNames, parameters->GetSelectedPreset(i));
        } else {
            for (int i = 0; i < parameters->GetUserISPresetCount(); ++i)
                add(m_presets, m_presetNames, parameters->GetUserISPresetName(i));
            for (int i = 0; !parameters->GetSelectedUserPreset(i).IsEmpty(); ++i)
                add(m_sequence, m_sequenceNames, parameters->GetSelectedUserPreset(i));
        }
    }
    SelectListItem(m_presets, 0);
    SelectListItem(m_sequence, 0);
}

// Presets can be created, edited or deleted only for the user kind and only while browsing; the
// combo boxes open only during a change. It also depends on the number of presets, so it must run
// after one is added or deleted.
void CVDlgISConfig::EnableButtons()
{
    const bool changing = m_mode == kCreating || m_mode == kEditing;
    const bool browsingUser = m_kind == kUser && m_mode == kBrowsing;
    m_grid.EnableWindow(changing);
    m_cellGrid.EnableWindow(changing);
    m_save.EnableWindow(changing);
    m_new.EnableWindow(browsingUser);
    m_delete.EnableWindow(browsingUser);
    m_edit.EnableWindow(browsingUser && m_presets.GetCount() > 0);
}

// Without a selection the text is empty, which DrawPreview and SaveUserPreset take as no choice
// made.
CString CVDlgISConfig::ComboText(const CEXComboBox& box) const
{
    CString text;
    const int at = box.GetCurSel();
    if (at >= 0)
        box.GetLBText(at, text);
    return text;
}

// Sets the combo boxes to the grids of the selected preset; the preview is then drawn from the
// boxes. If the preset is not found they keep their choice, but the repaint is requested in any
// case.
void CVDlgISConfig::ShowSelectedPreset()
{
    const CVParamLayout* parameters = Parameters();
    const int at = m_presets.GetCurSel();
    if (parameters != nullptr && at >= 0 && static_cast<size_t>(at) < m_presetNames.size()) {
        const CString& name = m_presetNames[static_cast<size_t>(at)];
        std::pair<int, int> grid{0, 0};
        std::pair<int, int> cells{0, 0};
        bool found = false;
        if (m_kind == kBuiltIn) {
            const int index = parameters->FindISPreset(name);
            if ((found = index >= 0)) {
                grid = parameters->GetISPresetXY(index);
                cells = parameters->GetISPresetCellXY(index);
            }
        } else {
            const int index = parameters->FindUserISPreset(name);
            if ((found = index >= 0)) {
                grid = parameters->GetUserISPresetXY(index);
                cells = parameters->GetUserISPresetCellXY(index);
            }
        }
        if (found) {
            CString text;
            text.Format(L"%d X %d", grid.first, grid.second);
            // A text that is not in the box gives -1, which clears the selection, and the preview
            // is then not drawn.
            m_grid.SetCurSel(m_grid.FindStringExact(-1, text));
            text.Format(L"%d X %d", cells.first, cells.second);
            m_cellGrid.SetCurSel(m_cellGrid.FindStringExact(-1, text));
        }
    }
    FixPreviewRect();
    Invalidate(FALSE);
}

// Computed once, from the controls' places after scaling, so it must not run before ApplyThemes is
// done.
void CVDlgISConfig::FixPreviewRect()
{
    if (m_previewFixed || m_grid.GetSafeHwnd() == nullptr)
        return;
    CRect combo;
    CRect button;
    m_grid.GetWindowRect(&combo);
    m_userRadio.GetWindowRect(&button);
    ScreenToClient(&combo);
    ScreenToClient(&button);
    const int gap = button.top - combo.bottom;
    // The width is limited by the radio button's right edge and by a share of the free height.
    // With the combo's left at 100 and bottom at 60, and the button's top at 160 and right at 300,
    // the gap is 100 and the right side is min(300, 285) = 285.
    const int right = std::min(static_cast<int>(button.right), static_cast<int>(1.5 * (combo.left + gap - 10)));
    m_preview = CRect(combo.left, combo.bottom + 5, right, button.top - 5);
    m_previewFixed = true;
}

void CVDlgISConfig::DrawDialog(CPaintDC* dc)
{
    // The base class draws first, otherwise it could paint over the preview.
    CEXDialog::DrawDialog(dc);
    if (dc != nullptr)
        DrawPreview(*dc);
}

void CVDlgISConfig::DrawPreview(CDC& dc)
{
    using namespace vdlgisconfig;
    const CString gridText = ComboText(m_grid);
    const CString cellText = ComboText(m_cellGrid);
    if (!m_previewFixed || gridText.IsEmpty() || cellText.IsEmpty() || m_preview.IsRectEmpty())
        return;
    dc.FillSolidRect(&m_preview, RGB(0, 0, 0));
    const auto grid = GridCounts(gridText);
    const auto cells = GridCounts(cellText);
    CPen solid(PS_SOLID, 1, kGridColour);
    // GDI draws dotted pens only at a width of 1.
    CPen dotted(PS_DOT, 1, kCellColour);
    CPen* old = dc.SelectObject(&solid);
    // Kept as fractions so that rounding does not add up: three rows in a height of 100 put the
    // lines at 33 and 66.
    const double boxHeight = m_preview.Height() / static_cast<double>(grid.first);
    const double boxWidth = m_preview.Width() / static_cast<double>(grid.second);
    // Counting starts at 1 because only the lines between boxes are drawn, not the outer edge; a 1
    // X 1 grid has none.
    for (int r = 1; r < grid.first; ++r) {
        const int y = m_preview.top + static_cast<int>(r * boxHeight);
        dc.MoveTo(m_preview.left, y);
        dc.LineTo(m_preview.right, y);
    }
    for (int c = 1; c < grid.second; ++c) {
        const int x = m_preview.left + static_cast<int>(c * boxWidth);
        dc.MoveTo(x, m_preview.top);
        dc.LineTo(x, m_preview.bottom);
    }
    dc.SelectObject(&dotted);
    for (int r = 0; r < grid.first; ++r)
        for (int c = 0; c < grid.second; ++c) {
            const double top = m_preview.top + r * boxHeight;
            const double left = m_preview.left + c * boxWidth;
            for (int k = 1; k < cells.first; ++k) {
                // Each box is divided by itself: a box with its top at 50 and a height of 60, in
                // three cell rows, gets lines at 70 and 90.
                const int y = static_cast<int>(top + k * boxHeight / cells.first);
                dc.MoveTo(static_cast<int>(left), y);
                dc.LineTo(static_cast<int>(left + boxWidth), y);
            }
            for (int k = 1; k < cells.second; ++k) {
                const int x = static_cast<int>(left + k * boxWidth / cells.second);
                dc.MoveTo(x, static_cast<int>(top));
                dc.LineTo(x, static_cast<int>(top + boxHeight));
            }
        }
    // The first pen goes back before the two local pens are destroyed, since GDI cannot delete a
    // pen that is still selected.
    dc.SelectObject(old);
}

// Only the mode and the combo boxes change; no row is added until SaveUserPreset. An empty box
// gets -1 instead of 0.
void CVDlgISConfig::OnNew()
{
    m_mode = kCreating;
    m_grid.SetCurSel(m_grid.GetCount() > 0 ? 0 : -1);
    m_cellGrid.SetCurSel(m_cellGrid.GetCount() > 0 ? 0 : -1);
    EnableButtons();
    Invalidate(FALSE);
}

// The boxes already show the selected preset, so unlocking them is enough. m_selected remembers
// which row is being changed.
void CVDlgISConfig::OnEdit()
{
    m_mode = kEditing;
    EnableButtons();
}

// Stores the two chosen grids as a new preset, or in place of the edited one. Returns false and
// stores nothing without a parameter, for the built-in kind, without both choices, or when the
// name exists.
bool CVDlgISConfig::SaveUserPreset(bool selectStored)
{
    using namespace vdlgisconfig;
    CVParamLayout* parameters = Parameters();
    const CString gridText = ComboText(m_grid);
    const CString cellText = ComboText(m_cellGrid);
    if (parameters == nullptr || m_kind != kUser || gridText.IsEmpty() || cellText.IsEmpty())
        return false;
    CString name;
    // The name follows from the grids alone: "2 X 2" with "1 X 1" gives "2 X 2(1 X 1)". Two
    // presets with the same grids would therefore share a name, and the second is refused.
    name.Format(L"%s(%s)", gridText.GetString(), cellText.GetString());
    if (std::find(m_presetNames.begin(), m_presetNames.end(), name) != m_presetNames.end()) {
        Ask(kNameTaken, 2);
        // Puts the combo boxes back to the selected preset after the refusal.
        ShowSelectedPreset();
        return false;
    }
    _ISPRESETINFO preset;
    preset.Name = name;
    parameters->GetISPresetRects(gridText, preset.Cells);
    const auto grid = GridCounts(gridText);
    const auto cells = GridCounts(cellText);
    preset.Rows = grid.first;
    preset.Columns = grid.second;
    preset.CellRows = cells.first;
    preset.CellColumns = cells.second;
    // The index a new preset gets when it is appended; an edit sets it to its own row instead.
    int stored = static_cast<int>(m_presetNames.size());
    if (m_mode == kEditing && m_selected >= 0 && static_cast<size_t>(m_selected) < m_presetNames.size()) {
        stored = m_selected;
        // The parameter finds the preset by its old name, so this comes before the name in the
        // vector is overwritten.
        parameters->ReplaceUserISPreset(m_presetNames[static_cast<size_t>(stored)], preset);
        m_presetNames[static_cast<size_t>(stored)] = name;
        // A list box cannot change the text of a row, so the row is deleted and inserted again at
        // the same index. Its selection is lost on the way.
        m_presets.DeleteString(static_cast<UINT>(stored));
        m_presets.InsertString(stored, name);
    } else {
        parameters->AddUserISPreset(preset);
        m_presetNames.push_back(name);
        m_presets.AddString(name);
    }
    // OnPresetSelected passes false, because the user has already clicked another row that should
    // stay selected.
    if (selectStored)
        SelectListItem(m_presets, stored);
    return true;
}

// Browsing resumes whether or not the preset was stored. EnableButtons comes after the save, so
// that the first user preset also enables Edit.
void CVDlgISConfig::OnSave()
{
    SaveUserPreset(true);
    m_mode = kBrowsing;
    EnableButtons();
}

void CVDlgISConfig::OnDelete()
{
    using namespace vdlgisconfig;
    const int at = m_presets.GetCurSel();
    if (at < 0 || static_cast<size_t>(at) >= m_presetNames.size() || Ask(kDeleteAsk, 1) != IDOK)
        return;
    // A copy, because the entry is erased on the next line while the name is still needed for the
    // parameter and the sequence.
    const CString name = m_presetNames[static_cast<size_t>(at)];
    m_presetNames.erase(m_presetNames.begin() + at);
    m_presets.DeleteString(static_cast<UINT>(at));
    if (CVParamLayout* parameters = Parameters())
        parameters->RemoveUserISPreset(name);
    // A deleted preset must not stay in the sequence. One match is enough, since OnAdd refuses a
    // name that is already there.
    for (size_t i = 0; i < m_sequenceNames.size(); ++i)
        if (m_sequenceNames[i] == name) {
            m_sequenceNames.erase(m_sequenceNames.begin() + static_cast<std::ptrdiff_t>(i));
            m_sequence.DeleteString(static_cast<UINT>(i));
            SelectListItem(m_sequence, static_cast<int>(i));
            break;
        }
    // The same index now names the following preset, or is clamped to the last one.
    SelectListItem(m_presets, at);
    EnableButtons();
    ShowSelectedPreset();
}

void CVDlgISConfig::OnPresetSelected()
{
    using namespace vdlgisconfig;
    // Remembered because saving may replace the edited row and disturb the selection. The index
    // stays valid: an edit keeps its row and a new preset goes to the end.
    const int clicked = m_presets.GetCurSel();
    if (m_mode == kCreating || m_mode == kEditing) {
        if (Ask(kStoreAsk, 1) == IDOK) {
            // m_selected still names the row being edited here; it moves to the clicked row only
            // after the save.
            SaveUserPreset(false);
            m_presets.SetCurSel(clicked);
        }
        m_mode = kBrowsing;
        EnableButtons();
    }
    m_selected = m_presets.GetCurSel();
    ShowSelectedPreset();
}

// A name can be in the sequence once; adding it again does nothing. The stored name goes into the
// vector, the display text into the list.
void CVDlgISConfig::OnAdd()
{
    const int at = m_presets.GetCurSel();
    if (at < 0 || static_cast<size_t>(at) >= m_presetNames.size())
        return;
    const CString name = m_presetNames[static_cast<size_t>(at)];
    if (std::find(m_sequenceNames.begin(), m_sequenceNames.end(), name) != m_sequenceNames.end())
        return;
    m_sequenceNames.push_back(name);
    m_sequence.AddString(DisplayText(name));
}

void CVDlgISConfig::OnRemove()
{
    const int at = m_sequence.GetCurSel();
    if (at < 0 || static_cast<size_t>(at) >= m_sequenceNames.size())
        return;
    m_sequenceNames.erase(m_sequenceNames.begin() + at);
    m_sequence.DeleteString(static_cast<UINT>(at));
    // Selects the entry that moved up, so repeated clicks remove one after the other.
    SelectListItem(m_sequence, at);
}

// The step is -1 for up and 1 for down. The names are swapped while the row is taken out and put
// back, and the two agree only for neighbours, so a larger step would bring list and vector out of
// order.
void CVDlgISConfig::OnMove(int step)
{
    const int at = m_sequence.GetCurSel();
    const int to = at + step;
    // Moves past either end do nothing: row 0 with -1 gives -1, and row 2 of three with 1 gives 3.
    // The tests for negative values come before the casts to size_t.
    if (at < 0 || to < 0 || static_cast<size_t>(to) >= m_sequenceNames.size() || static_cast<size_t>(at) >= m_sequenceNames.size())
        return;
    std::swap(m_sequenceNames[static_cast<size_t>(at)], m_sequenceNames[static_cast<size_t>(to)]);
    // Read before the row is deleted, as the text is needed for the insertion.
    const CString moved = vdlgisconfig::ItemText(m_sequence, at);
    m_sequence.DeleteString(static_cast<UINT>(at));
    m_sequence.InsertString(to, moved);
    m_sequence.SetCurSel(to);
}

// m_kind decides which of the two sequences is written, so it must still be the kind the list
// shows.
void CVDlgISConfig::StoreSequence()
{
    CVParamLayout* parameters = Parameters();
    if (parameters == nullptr)
        return;
    if (m_kind == kBuiltIn)
        parameters->SetSelectedPresets(JoinSequence(m_sequenceNames));
    else
        parameters->SetSelectedUserPresets(JoinSequence(m_sequenceNames));
}

// The sequence is stored first, while m_kind and the list still belong together; after the change
// it would go to the wrong set. A change in progress is dropped without a question.
void CVDlgISConfig::OnKind(int kind)
{
    StoreSequence();
    m_kind = kind == kUser ? kUser : kBuiltIn;
    m_mode = kBrowsing;
    // Sets the buttons too, so that they also fit when the call does not come from a click.
    CheckRadioButton(static_cast<int>(kDefault), static_cast<int>(kUserDefine),
                     static_cast<int>(m_kind == kUser ? kUserDefine : kDefault));
    FillLists();
    EnableButtons();
    ShowSelectedPreset();
}

// DrawPreview reads the combo boxes itself, so a repaint is enough; no preset changes until it is
// saved.
void CVDlgISConfig::OnGridChanged()
{
    Invalidate(FALSE);
}

// Only the sequence of the shown kind is left to store, as OnKind stored the other one when the
// user switched away from it.
void CVDlgISConfig::OnOK()
{
    StoreSequence();
    EndDialog(IDOK);
}

// Gives the texts as shown, so built-in names carry their suffix. Any id other than kSequence
// means the preset list.
std::vector<CString> CVDlgISConfig::ListTexts(UINT list) const
{
    const CListBox& box = list == kSequence ? static_cast<const CListBox&>(m_sequence) : m_presets;
    std::vector<CString> texts;
    for (int i = 0; i < box.GetCount(); ++i)
        texts.push_back(vdlgisconfig::ItemText(box, i));
    return texts;
}

BOOL CVDlgISConfig::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The id has to be tested as well, because LBN_SELCHANGE and CBN_SELCHANGE have the same
    // value.
    if (code == LBN_SELCHANGE && id == kPresets) {
        OnPresetSelected();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == kGrid || id == kCellGrid)) {
        OnGridChanged();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CEXDialog::OnCommand(wParam, lParam);
    switch (id) {
    case kNew: OnNew(); return TRUE;
    case kEdit: OnEdit(); return TRUE;
    case kSave: OnSave(); return TRUE;
    case kDelete: OnDelete(); return TRUE;
    case kAdd: OnAdd(); return TRUE;
    case kRemove: OnRemove(); return TRUE;
    case kUp: OnMove(-1); return TRUE;
    case kDown: OnMove(1); return TRUE;
    case kDefault: OnKind(kBuiltIn); return TRUE;
    case kUserDefine: OnKind(kUser); return TRUE;
    // IDOK and IDCANCEL have no case here and go to the base class.
    default: return CEXDialog::OnCommand(wParam, lParam);
    }
}
