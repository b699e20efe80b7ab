/*
 * Edits the annotation and measurement styles, switches and choice lists of the "OPTION" property
 * set. Static tables tie control ids to option ids, and the member arrays use the same row numbers
 * as the tables. ReadRecords copies the options into these arrays and FillControls shows them.
 * OnCommand sends each click or selection to a handler that updates the array and reports whether
 * the value changed. ApplyOptions writes the arrays back through SaveOptions only after such a
 * change, so the option set stays untouched until then.
 */
#include "viewer/options/VPageViewOptionAnnotate.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ObjectIds.h"
#include "ui/ColorDialog.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/options/VOptionProperties.h"

#include <vector>

// Creating the page by its runtime class uses the default constructor, which must therefore stay
// available.
IMPLEMENT_DYNCREATE(CVPageViewOptionAnnotate, CXPropertyPage)

using AnnotatePage = CVPageViewOptionAnnotate;

// Rows 0 to 4 belong to the annotation group and rows 5 to 13 to the measurement group;
// RegisterTemplate splits the table at 5. A row's number is also its index in m_lines, m_widths
// and m_styles. The last row of each group, "Point", is hidden but still has controls and a stored
// option.
const AnnotatePage::LineRow AnnotatePage::kLines[kLineRows] = {
    {7001, 7002, 7039, 7055, 12003, L"2D Arrow", false}, {7005, 7006, 7042, 7058, 12005, L"2D Line", false},
    {7003, 7004, 7040, 7056, 12004, L"3D Arrow", false}, {7007, 7008, 7043, 7059, 12006, L"3D Line", false},
    {7009, 7010, 7041, 7057, 12001, L"Point", true},     {7014, 7015, 7045, 7062, 12008, L"2D Line", false},
    {7022, 7023, 7050, 7067, 12012, L"2D Curve", false}, {7024, 7025, 7051, 7068, 12013, L"3D Curve", false},
    {7016, 7017, 7046, 7063, 12009, L"3D Line", false},  {7018, 7019, 7047, 7064, 12010, L"Angle", false},
    {7020, 7021, 7048, 7065, 12011, L"ROI Line", false}, {7026, 7027, 7052, 7069, 12014, L"Histogram", false},
    {7028, 7029, 7053, 7070, 12015, L"Table", false},    {7032, 7033, 7049, 7066, 12002, L"Point", true},
};
// Index 0 is the annotation group and index 1 the measurement group, here and in kFills, kBoxes
// and the arrays m_fonts, m_fills and m_boxes.
const AnnotatePage::TextRow AnnotatePage::kTexts[2] = {{7012, 7071, 7072, 7075, 7076, 12007},
                                                       {7031, 7073, 7074, 7077, 7078, 12016}};
const AnnotatePage::FillRow AnnotatePage::kFills[2] = {{7044, 7079, 12017}, {7094, 7080, 12018}};
const AnnotatePage::BoxRow AnnotatePage::kBoxes[2] = {{7092, 7086, 7083, 7085, 12019}, {7093, 7089, 7084, 7087, 12020}};
// The order matters in two places: the template puts the first six switches in the left column,
// and the constructor, LoadOptions and SaveOptions address kAutoGSPS as index 5. A new entry
// placed before it would shift that index.
const AnnotatePage::Switch AnnotatePage::kSwitches[kSwitchCount] = {
    {7349, 12022, L"Delete by double click"},
    {7395, 12029, L"Show all annotations on multi-frame image"},
    {7350, 12023, L"Save annotation by LUMEQ format"},
    {7380, 12026, L"Show values of measure (Ellipse, Rectangle by LUMEQ)"},
    {7372, 12025, L"Do not ask to create key image notes when the exam is saved"},
    {kAutoGSPS, 12039, L"Auto Create GSPS"},
    {7396, 12033, L"Show measured value of cobb angle"},
    {7410, 12034, L"Show cobb angle simply"},
    {7587, 12042, L"Key image auto save"},
    {7588, 12043, L"Show ROI histogram after measure"},
    {7627, 12044, L"Display separated diameter based on the centerline (CT Ratio2)"},
};
// Follows the order measure unit, 3D cursor, line length, which m_lists, m_lists3 and the limits
// in ReadRecords share.
const UINT AnnotatePage::kListOptions[kListCount] = {12035, 12040, 12041};

namespace vpageviewoptionannotate {

constexpr UINT kPageTheme = 909000022, kColourTheme = 901000500;
constexpr UINT kRowListTheme = 902000122, kListTheme = 902000022;
// The line styles' texts "Solid" and "Dotted".
constexpr UINT kSolidText = 1157, kDottedText = 1158;
constexpr DWORD kDropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// The position in this table is the value stored for option 12035, so reordering the units would
// change the meaning of stored settings. The limit of 5 in ReadRecords must follow the table's
// length.
constexpr const wchar_t* kUnits[] = {L"%.2f mm", L"%d mm", L"%.2f cm", L"%.1f cm", L"%d cm"};
// Here too the position is the stored value, 0 to 3 for option 12040, and ReadRecords limits it to
// 4 entries.
constexpr UINT kCursorTexts[] = {1417, 1418, 1419, 1420};
constexpr UINT kLineLengthTexts[] = {1415, 1416};
constexpr int kSizes[] = {8, 9, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 44, 48};
// Record reading and writing order.
constexpr UINT kAnnotationLines[] = {12001, 12005, 12006, 12003, 12004};
// Together with kAnnotationLines this names the option of each row of kLines once; a line option
// left out of both would never be saved.
constexpr UINT kMeasurementLines[] = {12015, 12002, 12011, 12014, 12010, 12008, 12009, 12012, 12013};
// Holds the eleven switch options and the three list options. SaveOptions writes only what is
// listed here, so a new switch needs an entry in this table as well as in kSwitches.
constexpr UINT kIntegerOrder[] = {12022, 12023, 12025, 12042, 12026, 12029, 12033,
                                  12034, 12035, 12039, 12040, 12041, 12043, 12044};

void AddLineRow(CDialogTemplate& t, const AnnotatePage::LineRow& row, short x, short y)
{
    // A hidden row is still created, only without WS_VISIBLE, because BindControls subclasses the
    // controls of every row.
    const DWORD shown = row.hidden ? 0 : WS_VISIBLE;
    t.Control(row.caption, static_cast<int>(row.label), L"Static", SS_LEFT | shown, x, static_cast<short>(y + 2), 44,
              10);
    t.Control(L"", static_cast<int>(row.colour), L"Button", BS_PUSHBUTTON | WS_TABSTOP | shown, x + 46, y, 20, 12);
    t.Control(L"", static_cast<int>(row.width), L"ComboBox", kDropList | shown, x + 70, y, 34, 13);
    t.Control(L"", static_cast<int>(row.style), L"ComboBox", kDropList | shown, x + 108, y, 52, 13);
}

void AddTextRows(CDialogTemplate& t, const AnnotatePage::TextRow& text, const AnnotatePage::FillRow& fill,
                 const AnnotatePage::BoxRow& box, const UINT (&labels)[4], short x, short y)
{
    t.LText(L"Text", static_cast<int>(labels[0]), x, static_cast<short>(y + 2), 44, 10);
    t.PushButton(L"", static_cast<int>(text.colour), x + 46, y, 20, 12, WS_TABSTOP);
    // This list is sorted, so a face's position says nothing about its origin; FillTextRow
    // therefore looks it up by name.
    t.ComboBox(static_cast<int>(text.face), x + 70, y, 90, 13, kDropList | CBS_SORT);
    t.ComboBox(static_cast<int>(text.size), x + 70, static_cast<short>(y + 16), 34, 13, kDropList);
    t.AutoCheckBox(L"Bold", static_cast<int>(text.bold), x + 108, static_cast<short>(y + 17), 26, 10, WS_TABSTOP);
    t.AutoCheckBox(L"Italic", static_cast<int>(text.italic), x + 134, static_cast<short>(y + 17), 28, 10, WS_TABSTOP);
    t.LText(L"ROI Fill", static_cast<int>(labels[1]), x, static_cast<short>(y + 34), 44, 10);
    t.PushButton(L"", static_cast<int>(fill.colour), x + 46, static_cast<short>(y + 32), 20, 12, WS_TABSTOP);
    t.AutoCheckBox(L"Transparent", static_cast<int>(fill.flag), x + 70, static_cast<short>(y + 33), 60, 10, WS_TABSTOP);
    t.LText(L"Box", static_cast<int>(labels[2]), x, static_cast<short>(y + 50), 20, 10);
    t.PushButton(L"", static_cast<int>(box.border), x + 46, static_cast<short>(y + 48), 20, 12, WS_TABSTOP);
    t.AutoCheckBox(L"Display", static_cast<int>(box.display), x + 70, static_cast<short>(y + 49), 36, 10, WS_TABSTOP);
    t.AutoCheckBox(L"Transparent", static_cast<int>(box.transparent), x + 108, static_cast<short>(y + 49), 54, 10,
                   WS_TABSTOP);
    t.LText(L"Background", static_cast<int>(labels[3]), x, static_cast<short>(y + 66), 44, 10);
    t.PushButton(L"", static_cast<int>(box.background), x + 46, static_cast<short>(y + 64), 20, 12, WS_TABSTOP);
}

void RegisterTemplate()
{
    // Runs once, at the first construction of a page; later pages use the template already
    // registered.
    static const bool registered = [] {
        // No larger than the toolbar page: the sheet takes the size of its largest page.
        CDialogTemplate t(L"Annotations", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 520, 328, L"Tahoma", 8);
        // Rows are 15 units apart, at 30, 45, 60 and 75. The hidden fifth row is placed on the
        // fourth, at 75 as well, so it leaves no gap before the text rows at 94.
        for (int i = 0; i < 5; ++i)
            AddLineRow(t, AnnotatePage::kLines[i], 12, static_cast<short>(30 + 15 * (i < 4 ? i : 3)));
        t.LText(L"Line Width", -1, 82, 18, 36, 10);
        t.LText(L"Line Style", -1, 120, 18, 40, 10);
        const UINT annotation[4] = {7011, 7060, 7081, 7090};
        AddTextRows(t, AnnotatePage::kTexts[0], AnnotatePage::kFills[0], AnnotatePage::kBoxes[0], annotation, 12, 94);
        t.GroupBox(L"Annotation property", AnnotatePage::kAnnotationGroup, 6, 4, 170, 172);
        // The eight visible measurement rows run from 30 to 128 in steps of 14. The hidden last
        // one has index 8 within the group and is held at step 7, so it also lies at 128.
        for (int i = 5; i < AnnotatePage::kLineRows; ++i)
            AddLineRow(t, AnnotatePage::kLines[i], 188, static_cast<short>(30 + 14 * (i - 5 < 8 ? i - 5 : 7)));
        t.LText(L"Line Width", -1, 258, 18, 36, 10);
        t.LText(L"Line Style", -1, 296, 18, 40, 10);
        const UINT measurement[4] = {7030, 7054, 7082, 7091};
        AddTextRows(t, AnnotatePage::kTexts[1], AnnotatePage::kFills[1], AnnotatePage::kBoxes[1], measurement, 188,
                    142);
        t.GroupBox(L"Measurement property", AnnotatePage::kMeasurementGroup, 182, 4, 234, 222);
        t.LText(L"Measure Unit", AnnotatePage::kMeasureUnitLabel, 12, 182, 50, 10);
        t.ComboBox(AnnotatePage::kMeasureUnit, 64, 180, 60, 13, kDropList);
        t.LText(L"3D Cursor", AnnotatePage::kCursorLabel, 12, 194, 50, 9);
        t.LText(L"Focused Area", AnnotatePage::kFocusedAreaLabel, 12, 203, 50, 9);
        t.ComboBox(AnnotatePage::kCursor, 64, 196, 108, 13, kDropList);
        t.LText(L"Line Length", AnnotatePage::kLineLengthLabel, 12, 214, 50, 10);
        t.ComboBox(AnnotatePage::kLineLength, 64, 212, 108, 13, kDropList);
        // The options' longest captions and the two notes each take a line of their own: the
        // group spans the width the sheet gives every page (its toolbar page's), in two columns.
        for (int i = 0; i < AnnotatePage::kSwitchCount; ++i) {
            const auto& s = AnnotatePage::kSwitches[i];
            // Switches 0 to 5 fill the left column from 238 to 288, and switches 6 to 10 start
            // again at 238 in the right one, ending at 278. Both stay above the notes at 300.
            const auto x = static_cast<short>(i < 6 ? 12 : 266);
            const auto y = static_cast<short>(238 + 10 * (i < 6 ? i : i - 6));
            t.AutoCheckBox(s.caption, static_cast<int>(s.id), x, y, 248, 10, WS_TABSTOP);
        }
        t.LText(L"", AnnotatePage::kSavedTextNote, 12, 300, 248, 9);
        t.LText(L"", AnnotatePage::kMeasuredAsNote, 266, 300, 248, 9);
        t.GroupBox(L"Option", AnnotatePage::kOptionGroup, 6, 228, 508, 84);
        t.LText(L"", AnnotatePage::kChangesApplyNote, 12, 316, 500, 9);
        AfxRegisterDialogTemplate(AnnotatePage::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

} // namespace vpageviewoptionannotate

namespace vpageviewoptionannotate {

// Every colour button of the page, in the order of the page's button members.
std::vector<UINT> ColourIds()
{
    // The position in the answer is the index in m_colourButtons: the 14 line rows come first,
    // then two text, two fill and four box colours, 22 in all. For boxes the border comes before
    // the background, so the first group's pair has the indexes 18 and 19.
    std::vector<UINT> ids;
    for (const auto& row : AnnotatePage::kLines)
        ids.push_back(row.colour);
    for (const auto& row : AnnotatePage::kTexts)
        ids.push_back(row.colour);
    for (const auto& row : AnnotatePage::kFills)
        ids.push_back(row.colour);
    for (const auto& row : AnnotatePage::kBoxes) {
        ids.push_back(row.border);
        ids.push_back(row.background);
    }
    return ids;
}

// Looks for the value in the item data, not in the shown text. If no item carries it, the fallback
// index is selected.
void SelectByData(CComboBox& box, int value, int fallbackIndex)
{
    for (int i = 0; i < box.GetCount(); ++i)
        if (static_cast<int>(box.GetItemData(i)) == value) {
            box.SetCurSel(i);
            return;
        }
    box.SetCurSel(fallbackIndex);
}

int SelectedData(const CComboBox& box, int fallback)
{
    // A box without a selection answers -1 and gives the fallback. Callers pass their present
    // value, so they then see no change.
    const int selected = box.GetCurSel();
    return selected >= 0 ? static_cast<int>(box.GetItemData(selected)) : fallback;
}

void Enable(CWnd& page, UINT id, bool on)
{
    // An id without a control on the page is passed over silently.
    if (CWnd* control = page.GetDlgItem(static_cast<int>(id)))
        control->EnableWindow(on ? TRUE : FALSE);
}

// Face names are cut to what a font name can be: a longer one in a hand-edited file is no face.
constexpr int kLongestFace = 31;

} // namespace vpageviewoptionannotate

// The comma expression registers the template before the base class is given its id.
CVPageViewOptionAnnotate::CVPageViewOptionAnnotate()
    : CXPropertyPage((vpageviewoptionannotate::RegisterTemplate(), kTemplateId))
{
    // The start values are the option set's defaults.
    CVOptionProperties defaults;
    // Reading a temporary set of defaults fills the arrays before there is a window, so the page
    // has values to show even when OptionSet later gives null.
    defaults.InitDefaultProperties();
    ReadRecords(defaults);
    // The automatic GSPS switch starts off; LoadOptions reads the real value once it is known
    // whether the switch is shown.
    m_switches[5] = 0;
}

CVPageViewOptionAnnotate::CVPageViewOptionAnnotate(int) : CVPageViewOptionAnnotate() {}

// The set belongs to the property manager; the page only borrows the pointer and asks for it again
// at each use. Null means that there is no manager or no such set.
CVProperties* CVPageViewOptionAnnotate::OptionSet()
{
    auto* manager = GetViewerObject<IVPropertyManager>(corbant::kViewerPropertyManager);
    return manager != nullptr ? manager->GetProperties(L"OPTION") : nullptr;
}

// A missing server object counts as not allowed, so the switch stays hidden.
bool CVPageViewOptionAnnotate::AutoGSPSAllowed()
{
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    return server != nullptr && server->IsAutoGSPSAllowed() != 0;
}

void CVPageViewOptionAnnotate::ReadRecords(CVProperties& options)
{
    namespace a = vpageviewoptionannotate;
    for (int i = 0; i < 2; ++i) {
        // Starting from a copy of the page's record keeps the present values when the option
        // cannot be read.
        _ANNOTATE_PROPERTY_FONT font = m_fonts[i];
        if (options.GetProperty(kTexts[i].option, &font, nullptr) == 2) {
            // Only the face is refused when it is too long; colour, size and the flags of the same
            // record are still taken.
            if (font.faceName.GetLength() > a::kLongestFace)
                font.faceName = m_fonts[i].faceName;
            m_fonts[i] = font;
        }
        options.GetProperty(kFills[i].option, &m_fills[i], nullptr);
        options.GetProperty(kBoxes[i].option, &m_boxes[i], nullptr);
    }
    for (int row = 0; row < kLineRows; ++row) {
        _ANNOTATE_PROPERTY_LINE line = m_lines[row];
        if (options.GetProperty(kLines[row].option, &line, nullptr) == 2) {
            // Widths outside the list and styles other than 0 and 2 keep the page's value.
            if (line.width < 1 || line.width > 10)
                line.width = m_lines[row].width < 1 ? 1 : m_lines[row].width;
            // A style of 1, for example, becomes 0. The style list has entries only for 0 and 2.
            if (line.style != 0 && line.style != 2)
                line.style = 0;
            m_lines[row] = line;
        }
    }
    for (int i = 0; i < kSwitchCount; ++i)
        options.GetProperty(kSwitches[i].option, &m_switches[i], nullptr);
    // These are the lengths of the unit, cursor and line length tables. A stored 4 is valid for
    // the unit but refused for the cursor, where the page's value stays.
    const int counts[kListCount] = {5, 4, 2};
    for (int i = 0; i < kListCount; ++i) {
        int value = m_lists[i];
        if (options.GetProperty(kListOptions[i], &value, nullptr) == 2 && value >= 0 && value < counts[i])
            m_lists[i] = value;
    }
}

void CVPageViewOptionAnnotate::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    // The controls are bound before the index exchange below, so the exchange works on subclassed
    // windows.
    BindControls();
    DDX_CBIndex(dx, kMeasureUnit, m_lists[0]);
    DDX_CBIndex(dx, kCursor, m_lists[1]);
    DDX_CBIndex(dx, kLineLength, m_lists[2]);
}

void CVPageViewOptionAnnotate::BindControls()
{
    // The ids come in the order of m_colourButtons, so one index serves both. Each control is
    // bound only while it has no window, as DoDataExchange and OnInitDialog both call here.
    const std::vector<UINT> colours = vpageviewoptionannotate::ColourIds();
    for (size_t i = 0; i < colours.size(); ++i)
        if (m_colourButtons[i].GetSafeHwnd() == nullptr)
            m_colourButtons[i].SubclassDlgItem(colours[i], this);
    for (int row = 0; row < kLineRows; ++row) {
        if (m_widths[row].GetSafeHwnd() == nullptr)
            m_widths[row].SubclassDlgItem(kLines[row].width, this);
        if (m_styles[row].GetSafeHwnd() == nullptr)
            m_styles[row].SubclassDlgItem(kLines[row].style, this);
    }
    for (int i = 0; i < 2; ++i) {
        if (m_faces[i].GetSafeHwnd() == nullptr)
            m_faces[i].SubclassDlgItem(kTexts[i].face, this);
        if (m_sizes[i].GetSafeHwnd() == nullptr)
            m_sizes[i].SubclassDlgItem(kTexts[i].size, this);
    }
    // The same order as kListOptions; the index links each control to its entry in m_lists.
    const UINT lists[kListCount] = {kMeasureUnit, kCursor, kLineLength};
    for (int i = 0; i < kListCount; ++i)
        if (m_lists3[i].GetSafeHwnd() == nullptr)
            m_lists3[i].SubclassDlgItem(lists[i], this);
}

void CVPageViewOptionAnnotate::ApplyThemes()
{
    namespace a = vpageviewoptionannotate;
    CRect rect;
    const CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<const CWnd*>(this))
        ->GetWindowRect(&rect);
    // The ratio is taken before the resource manager is checked, because SetDropHeights needs it
    // even when no themes can be set.
    m_ratio = ::GetResRatio(rect.CenterPoint());
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(a::kPageTheme));
    for (CEXButton& button : m_colourButtons)
        button.SetTheme(resources->GetTheme(a::kColourTheme));
    for (int row = 0; row < kLineRows; ++row) {
        m_widths[row].SetTheme(resources->GetTheme(a::kRowListTheme));
        m_styles[row].SetTheme(resources->GetTheme(a::kRowListTheme));
    }
    for (int i = 0; i < 2; ++i) {
        m_faces[i].SetTheme(resources->GetTheme(a::kRowListTheme));
        m_sizes[i].SetTheme(resources->GetTheme(a::kRowListTheme));
    }
    for (CEXComboBox& list : m_lists3)
        list.SetTheme(resources->GetTheme(a::kListTheme));
}

BOOL CVPageViewOptionAnnotate::OnInitDialog()
{
    namespace a = vpageviewoptionannotate;
    CRect rect;
    const CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : static_cast<const CWnd*>(this))
        ->GetWindowRect(&rect);
    // The zoom is set before the base class initialises the dialog, and uses the monitor under the
    // parent's centre, or under the page's own when the parent has no window.
    SetZoomPercent(static_cast<int>(::GetResRatio(rect.CenterPoint()) * 100));
    CXPropertyPage::OnInitDialog();
    BindControls();
    ApplyThemes();
    // The three notes have an empty text in the template and get it here; the caption of switch
    // 7372 is replaced in the same way.
    const struct {
        UINT id, text;
    } texts[] = {{7372, 1287}, {kSavedTextNote, 1285}, {kMeasuredAsNote, 1286}, {kChangesApplyNote, 1288}};
    for (const auto& t : texts)
        SetDlgItemText(t.id, CVViewerMLSupport::GetString(t.text));
    // The units are filled once, here, and must be in place before LoadOptions selects one.
    // FillControls refills the other two choice lists itself.
    m_lists3[0].ResetContent();
    for (const wchar_t* unit : a::kUnits)
        m_lists3[0].AddString(unit);
    // The page's scaling shows every child: the hidden rows are hidden again.
    for (const LineRow& row : kLines)
        if (row.hidden)
            for (const UINT id : {row.label, row.colour, row.width, row.style})
                if (CWnd* control = GetDlgItem(id))
                    control->ShowWindow(SW_HIDE);
    // Must be known before LoadOptions, which switches the automatic GSPS value off when the box
    // is hidden, and it also decides whether SaveOptions writes that option.
    m_bGSPSShown = AutoGSPSAllowed();
    if (CWnd* box = GetDlgItem(kAutoGSPS))
        box->ShowWindow(m_bGSPSShown ? SW_SHOW : SW_HIDE);
    LoadOptions();
    return TRUE;
}

// Without an option set the arrays keep what they held, at first the defaults from the
// constructor, and the controls are still filled from them.
void CVPageViewOptionAnnotate::LoadOptions()
{
    if (CVProperties* options = OptionSet()) {
        ReadRecords(*options);
        // Without the site's flag the option is neither shown nor offered: the stored value
        // stays as it is.
        if (!m_bGSPSShown)
            m_switches[5] = 0;
    }
    // Without a window only the arrays are loaded, so the page can be given its values before it
    // is created.
    if (GetSafeHwnd() == nullptr)
        return;
    FillControls();
    // Comes after FillControls because EnableBoxRow reads the check boxes, not the arrays.
    EnableRows();
    SetDropHeights();
}

// An id that is not in ColourIds changes nothing.
void CVPageViewOptionAnnotate::SetColourButton(UINT id, int colour)
{
    const std::vector<UINT> colours = vpageviewoptionannotate::ColourIds();
    for (size_t i = 0; i < colours.size(); ++i)
        if (colours[i] == id)
            m_colourButtons[i].SetBkColor(static_cast<COLORREF>(colour), TRUE);
}

void CVPageViewOptionAnnotate::FillLineRow(int row)
{
    SetColourButton(kLines[row].colour, m_lines[row].colour);
    CComboBox& widths = m_widths[row];
    widths.ResetContent();
    for (int w = 1; w <= 10; ++w) {
        CString text;
        text.Format(L"%d", w);
        // The item data carries the width itself: 7 is at index 6 but is found and saved as 7.
        widths.SetItemData(widths.AddString(text), static_cast<DWORD_PTR>(w));
    }
    vpageviewoptionannotate::SelectByData(widths, m_lines[row].width, 0);
    CComboBox& styles = m_styles[row];
    styles.ResetContent();
    // The data values are the stored styles, 0 for solid and 2 for dotted, so the second entry at
    // index 1 means 2.
    styles.SetItemData(styles.AddString(CVViewerMLSupport::GetString(vpageviewoptionannotate::kSolidText)), 0);
    styles.SetItemData(styles.AddString(CVViewerMLSupport::GetString(vpageviewoptionannotate::kDottedText)), 2);
    styles.SetCurSel(m_lines[row].style == 2 ? 1 : 0);
}

void CVPageViewOptionAnnotate::FillTextRow(int row)
{
    const TextRow& ids = kTexts[row];
    SetColourButton(ids.colour, m_fonts[row].colour);
    m_faces[row].SetCurSel(m_faces[row].FindFace(m_fonts[row].faceName));
    CComboBox& sizes = m_sizes[row];
    sizes.ResetContent();
    for (const int size : vpageviewoptionannotate::kSizes) {
        CString text;
        text.Format(L"%d", size);
        sizes.SetItemData(sizes.AddString(text), static_cast<DWORD_PTR>(size));
    }
    CString size;
    size.Format(L"%d", m_fonts[row].size);
    // A size the list does not offer, such as 13, finds no entry and leaves the box without a
    // selection. The record still holds 13, and SelectedData falls back to it until a size is
    // chosen.
    sizes.SetCurSel(sizes.FindString(-1, size));
    CheckDlgButton(static_cast<int>(ids.bold), m_fonts[row].bold != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(static_cast<int>(ids.italic), m_fonts[row].italic != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CVPageViewOptionAnnotate::FillControls()
{
    for (int row = 0; row < kLineRows; ++row)
        FillLineRow(row);
    for (int i = 0; i < 2; ++i) {
        FillTextRow(i);
        SetColourButton(kFills[i].colour, m_fills[i].colour);
        CheckDlgButton(static_cast<int>(kFills[i].flag), m_fills[i].noFill != 0 ? BST_CHECKED : BST_UNCHECKED);
        SetColourButton(kBoxes[i].border, m_boxes[i].borderColour);
        SetColourButton(kBoxes[i].background, m_boxes[i].backgroundColour);
        CheckDlgButton(static_cast<int>(kBoxes[i].display), m_boxes[i].boxShown != 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(kBoxes[i].transparent), m_boxes[i].noFill != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    for (int i = 0; i < kSwitchCount; ++i)
        CheckDlgButton(static_cast<int>(kSwitches[i].id), m_switches[i] != 0 ? BST_CHECKED : BST_UNCHECKED);
    // Both lists are emptied first because LoadOptions may run again; without that, the entries
    // would double.
    m_lists3[1].ResetContent();
    for (const UINT text : vpageviewoptionannotate::kCursorTexts)
        m_lists3[1].AddString(CVViewerMLSupport::GetString(text));
    m_lists3[2].ResetContent();
    for (const UINT text : vpageviewoptionannotate::kLineLengthTexts)
        m_lists3[2].AddString(CVViewerMLSupport::GetString(text));
    // The selection is set last, since emptying a list also drops its selection.
    for (int i = 0; i < kListCount; ++i)
        m_lists3[i].SetCurSel(m_lists[i]);
}

void CVPageViewOptionAnnotate::EnableBoxRow(int row)
{
    namespace a = vpageviewoptionannotate;
    // Takes the state from the check box on the page, so the box must already be ticked or cleared
    // when this runs.
    const bool display = Checked(kBoxes[row].display) != 0;
    a::Enable(*this, kBoxes[row].border, display);
    a::Enable(*this, kBoxes[row].transparent, display);
    a::Enable(*this, kBoxes[row].background, display);
    a::Enable(*this, kBoxes[row].background, Checked(kBoxes[row].transparent) == 0);
}

void CVPageViewOptionAnnotate::EnableRows()
{
    for (int i = 0; i < 2; ++i) {
        // The fill colour has no effect on a transparent fill, so its button is enabled only when
        // noFill is 0.
        vpageviewoptionannotate::Enable(*this, kFills[i].colour, m_fills[i].noFill == 0);
        EnableBoxRow(i);
    }
}

void CVPageViewOptionAnnotate::SetDropHeights()
{
    // The height grows with the monitor's ratio: 16 pixels at 1.0 and 21 at 1.5. The fraction is
    // cut off.
    const auto height = static_cast<LPARAM>(6 + static_cast<int>(10 * m_ratio));
    std::vector<CComboBox*> lists;
    for (int row = 0; row < kLineRows; ++row) {
        lists.push_back(&m_widths[row]);
        lists.push_back(&m_styles[row]);
    }
    for (int i = 0; i < 2; ++i) {
        lists.push_back(&m_faces[i]);
        lists.push_back(&m_sizes[i]);
    }
    // Index 0 sets the height of the items in the drop list, not of the closed field. The three
    // choice lists of m_lists3 are not among the boxes resized here.
    for (CComboBox* list : lists)
        list->SendMessage(CB_SETITEMHEIGHT, 0, height);
}

// Gives exactly 1 or 0, the form in which the records and switches store their flags, so OnCheck
// can compare the two directly.
int CVPageViewOptionAnnotate::Checked(UINT id) const
{
    return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED ? 1 : 0;
}

bool CVPageViewOptionAnnotate::PickColour(UINT id, int& colour)
{
    // The dialog opens on the present colour. A cancel or the same colour again answers false and
    // leaves both the record and the button alone.
    CColorDialog dialog(static_cast<COLORREF>(colour), CC_RGBINIT | CC_ANYCOLOR, this);
    if (DOMODAL(&dialog) != IDOK || static_cast<int>(dialog.GetColor()) == colour)
        return false;
    colour = static_cast<int>(dialog.GetColor());
    SetColourButton(id, colour);
    return true;
}

// Finds the record field behind the button and lets PickColour change it in place. An id that is
// no colour button answers false, and OnCommand then tries OnCheck.
bool CVPageViewOptionAnnotate::OnColourButton(UINT id)
{
    for (int row = 0; row < kLineRows; ++row)
        if (kLines[row].colour == id)
            return PickColour(id, m_lines[row].colour);
    for (int i = 0; i < 2; ++i) {
        if (kTexts[i].colour == id)
            return PickColour(id, m_fonts[i].colour);
        if (kFills[i].colour == id)
            return PickColour(id, m_fills[i].colour);
        if (kBoxes[i].border == id)
            return PickColour(id, m_boxes[i].borderColour);
        if (kBoxes[i].background == id)
            return PickColour(id, m_boxes[i].backgroundColour);
    }
    return false;
}

bool CVPageViewOptionAnnotate::OnWidthChosen(int row)
{
    // The present width is the fallback, so a list without a selection counts as unchanged.
    const int width = vpageviewoptionannotate::SelectedData(m_widths[row], m_lines[row].width);
    if (width == m_lines[row].width)
        return false;
    m_lines[row].width = width;
    // Only a width of 1 can be drawn dashed.
    if (width != 1) {
        // Choosing 3 for a dotted line of width 1 makes it solid. SetCurSel raises no
        // CBN_SELCHANGE, so OnStyleChosen does not run in turn and force the width back to 1.
        vpageviewoptionannotate::SelectByData(m_styles[row], 0, 0);
        m_lines[row].style = 0;
    }
    return true;
}

bool CVPageViewOptionAnnotate::OnStyleChosen(int row)
{
    const int style = vpageviewoptionannotate::SelectedData(m_styles[row], m_lines[row].style);
    if (style == m_lines[row].style)
        return false;
    m_lines[row].style = style;
    // The counterpart of OnWidthChosen: choosing dotted for a line of width 5 sets the width to 1
    // in both the list and the record.
    if (style != 0) {
        vpageviewoptionannotate::SelectByData(m_widths[row], 1, 0);
        m_lines[row].width = 1;
    }
    return true;
}

bool CVPageViewOptionAnnotate::OnTextList(UINT id)
{
    for (int i = 0; i < 2; ++i) {
        if (kTexts[i].face == id) {
            // The face is compared by its text; a list without a selection, or the face already
            // stored, reports no change.
            const int selected = m_faces[i].GetCurSel();
            if (selected < 0)
                return false;
            CString face;
            m_faces[i].GetLBText(selected, face);
            if (face == m_fonts[i].faceName)
                return false;
            m_fonts[i].faceName = face;
            return true;
        }
        if (kTexts[i].size == id) {
            const int size = vpageviewoptionannotate::SelectedData(m_sizes[i], m_fonts[i].size);
            if (size == m_fonts[i].size)
                return false;
            m_fonts[i].size = size;
            return true;
        }
    }
    for (int i = 0; i < kListCount; ++i) {
        // The same order as in BindControls, so the index found here also fits m_lists3 and
        // m_lists.
        const UINT lists[kListCount] = {kMeasureUnit, kCursor, kLineLength};
        if (lists[i] != id)
            continue;
        const int index = m_lists3[i].GetCurSel();
        if (index < 0 || index == m_lists[i])
            return false;
        m_lists[i] = index;
        return true;
    }
    return false;
}

bool CVPageViewOptionAnnotate::OnCheck(UINT id)
{
    // An automatic check box has already toggled when its click arrives, so this is the new state.
    const int on = Checked(id);
    // Stores the new state only when it differs, and its answer becomes the changed flag in
    // OnCommand.
    auto take = [on](int& value) {
        if (value == on)
            return false;
        value = on;
        return true;
    };
    for (int i = 0; i < 2; ++i) {
        if (kTexts[i].bold == id)
            return take(m_fonts[i].bold);
        if (kTexts[i].italic == id)
            return take(m_fonts[i].italic);
        if (kFills[i].flag == id) {
            // The colour button follows the check box at once, whether or not the stored flag
            // changes.
            vpageviewoptionannotate::Enable(*this, kFills[i].colour, on == 0);
            return take(m_fills[i].noFill);
        }
        if (kBoxes[i].display == id) {
            const bool changed = take(m_boxes[i].boxShown);
            // Showing or hiding the box affects several controls, so the whole row is worked out
            // again; the answer from take is kept for the caller.
            EnableBoxRow(i);
            return changed;
        }
        if (kBoxes[i].transparent == id) {
            vpageviewoptionannotate::Enable(*this, kBoxes[i].background, on == 0);
            return take(m_boxes[i].noFill);
        }
    }
    for (int i = 0; i < kSwitchCount; ++i)
        if (kSwitches[i].id == id)
            return take(m_switches[i]);
    return false;
}

BOOL CVPageViewOptionAnnotate::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    bool changed = false;
    if (code == BN_CLICKED) {
        // Both handlers answer false for ids they do not know, so other buttons pass through
        // without marking the page as changed.
        changed = OnColourButton(id) || OnCheck(id);
    } else if (code == CBN_SELCHANGE) {
        for (int row = 0; row < kLineRows; ++row) {
            if (kLines[row].width == id)
                changed = OnWidthChosen(row);
            else if (kLines[row].style == id)
                changed = OnStyleChosen(row);
        }
        // The lists outside the line rows are tried only when no width or style was changed.
        changed = changed || OnTextList(id);
    }
    // The mark is set here and cleared only in ApplyOptions, so choosing a value and then going
    // back to the old one still leads to a save.
    if (changed)
        m_bChanged = 1;
    return CXPropertyPage::OnCommand(wParam, lParam);
}

void CVPageViewOptionAnnotate::SaveOptions()
{
    namespace a = vpageviewoptionannotate;
    CVProperties* options = OptionSet();
    if (options == nullptr)
        return;
    // Turns an option id into its row in kLines. The two tables used below hold only ids found
    // there, so the final 0 is not reached for them; row 0 itself is option 12003.
    auto lineOf = [](UINT option) -> int {
        for (int row = 0; row < kLineRows; ++row)
            if (kLines[row].option == option)
                return row;
        return 0;
    };
    // Index 0 writes the annotation group's text, fill and box before its lines; index 1 does the
    // same for the measurement group afterwards.
    options->SetProperty(kTexts[0].option, &m_fonts[0], nullptr);
    options->SetProperty(kFills[0].option, &m_fills[0], nullptr);
    options->SetProperty(kBoxes[0].option, &m_boxes[0], nullptr);
    for (const UINT option : a::kAnnotationLines)
        options->SetProperty(option, &m_lines[lineOf(option)], nullptr);
    options->SetProperty(kTexts[1].option, &m_fonts[1], nullptr);
    options->SetProperty(kFills[1].option, &m_fills[1], nullptr);
    options->SetProperty(kBoxes[1].option, &m_boxes[1], nullptr);
    for (const UINT option : a::kMeasurementLines)
        options->SetProperty(option, &m_lines[lineOf(option)], nullptr);
    for (const UINT option : a::kIntegerOrder) {
        // Hidden, the automatic presentation-state option keeps what the set holds.
        if (option == kSwitches[5].option && !m_bGSPSShown)
            continue;
        // An option id stands in either kSwitches or kListOptions, never in both, so only one of
        // the two loops sets the value.
        int value = 0;
        for (int i = 0; i < kSwitchCount; ++i)
            if (kSwitches[i].option == option)
                value = m_switches[i];
        for (int i = 0; i < kListCount; ++i)
            if (kListOptions[i] == option)
                value = m_lists[i];
        options->SetProperty(option, &value, nullptr);
    }
    // Called once, after the last SetProperty, so the stored form is updated from the complete
    // set.
    options->UpdatePropertyXML();
}

void CVPageViewOptionAnnotate::ApplyOptions()
{
    // Without a change nothing is written, and values that ReadRecords corrected for display do
    // not reach the option set.
    if (m_bChanged == 0)
        return;
    SaveOptions();
    // Cleared after saving, so a second call without new changes does nothing.
    m_bChanged = 0;
}

void CVPageViewOptionAnnotate::OnOK()
{
    // The options are saved before the base class handles OK.
    ApplyOptions();
    CXPropertyPage::OnOK();
}
