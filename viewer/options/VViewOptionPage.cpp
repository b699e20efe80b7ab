/*
 * Builds an options page for fonts, exam handling, open and display modes, and screen colours from
 * a dialog template put together in memory. The constructor registers the template before the base
 * class needs it; OnInitDialog then binds the controls, themes them, fills the lists and loads the
 * options, in that order. The kFonts table ties each font group's control ids to an index shared
 * by the face, size, button and colour arrays. Colour buttons are routed through OnCommand to the
 * choosers, which change members and buttons only, and OnOK saves. The page paints its whole
 * background itself.
 */
#include "viewer/options/VViewOptionPage.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XBufferDC.h"
#include "api/config/VProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/WindowHelpers.h"
#include "ui/ColorDialog.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/PaintDC.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"

#include <initializer_list>

// Lets the framework create the page from its runtime class, which needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(CVViewOptionPage, CXPropertyPage)

const CVViewOptionPage::FontControls CVViewOptionPage::kFonts[3] = {
    {0, L"Demographic_Font", kFace, kColour, kBold, kItalic, kSize, 12120, false, 0xC0C0C0},
    {1, L"Demographic_Prior_Font", kPriorFace, kPriorColour, kPriorBold, kPriorItalic, kPriorSize, 12121, true,
     0x808080},
    {2, L"Opened_Exam_Font", kOpenedFace, kOpenedColour, kOpenedBold, kOpenedItalic, kOpenedSize, 12123, false, 0},
};

namespace vviewoptionpage {

constexpr UINT kPageTheme = 909000022;
constexpr UINT kColourButtonTheme = 901000500;
constexpr UINT kListTheme = 902000022;
constexpr UINT kPageColour = 100001200;
// The string shown as the last row of the auto-close list, after 1 to 10.
constexpr UINT kInfiniteText = 1393;
// Without CBS_SORT, so rows stay in the order they are added. Sorted as text, "10" would come
// before "8". The face list below does sort, as it holds names.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kFaceList = CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP;
// Leaves out WS_VISIBLE, for the one colour button that is created hidden.
constexpr DWORD kColourButton = BS_PUSHBUTTON | WS_TABSTOP;

using Page = CVViewOptionPage;

// A font group: face, colour, bold, italic and size with their labels; the opened-exam group
// has its colour hidden.
void AddFontControls(CDialogTemplate& t, const Page::FontControls& f, const UINT labels[3], short x, short y,
                     bool colourShown)
{
    // The labels array holds the ids for face, colour and size, in that order. The group takes two
    // rows: face and colour at y, the check boxes and size about 16 units lower.
    t.LText(L"Face", static_cast<int>(labels[0]), x, y + 2, 25, 10);
    t.ComboBox(static_cast<int>(f.face), x + 27, y, 85, 13, kFaceList);
    if (colourShown) {
        t.LText(L"Color", static_cast<int>(labels[1]), x + 118, y + 2, 22, 10);
        t.PushButton(L"", static_cast<int>(f.colour), x + 142, y, 24, 12, WS_TABSTOP);
    } else {
        // The hidden pair is still created, because BindControls attaches a button object to each
        // group's colour id. The raw styles here lack WS_VISIBLE.
        t.Control(L"Color", static_cast<int>(labels[1]), L"Static", SS_LEFT, x + 118, y + 2, 22, 10);
        t.Control(L"", static_cast<int>(f.colour), L"Button", kColourButton, x + 142, y, 24, 12);
    }
    t.AutoCheckBox(L" Bold", static_cast<int>(f.bold), x, y + 17, 40, 10, WS_TABSTOP);
    t.AutoCheckBox(L" Italic", static_cast<int>(f.italic), x + 42, y + 17, 40, 10, WS_TABSTOP);
    t.LText(L"Size", static_cast<int>(labels[2]), x + 90, y + 18, 22, 10);
    t.ComboBox(static_cast<int>(f.size), x + 114, y + 16, 40, 13, kList);
}

// The opened-exam group is wide enough for its longest check box to read whole in the theme's
// font (the sheet has the room); the right column stands beyond it.
constexpr short kOpenedWidth = 260;
// 260 + 15 = 275. Widening the opened-exam group moves the right column and the page's width with
// it.
constexpr short kRightColumn = kOpenedWidth + 15;

void AddOpenedExamControls(CDialogTemplate& t)
{
    t.AutoCheckBox(L" Open the Prev/Next exam from worklist search results", Page::kOpenFromWorklist, 12, 137,
                   kOpenedWidth - 10, 10, WS_TABSTOP);
    t.LText(L"The \"infinite\" option is not recommended if this option is checked.", Page::kInfiniteNote, 22, 148, 180,
            16);
    t.LText(L"Auto close ", Page::kAutoCloseLabel, 12, 168, 42, 10);
    t.ComboBox(Page::kAutoClose, 56, 166, 40, 13, kList);
    t.LText(L"Exams", Page::kExamsLabel, 100, 168, 30, 10);
    t.LText(L"Auto loading", Page::kAutoLoadingLabel, 12, 183, 42, 10);
    t.ComboBox(Page::kAutoLoading, 56, 181, 40, 13, kList);
    t.LText(L"Seconds", Page::kAutoLoadingSecondsLabel, 100, 183, 35, 10);
    // The text is too long for one line, so the box has BS_MULTILINE and a height of 18 in place
    // of 10.
    t.AutoCheckBox(L" Always confirm before closing exams.(The exams are closed without saving any changes if it "
                   L"is not checked.)",
                   Page::kConfirmClose, 12, 196, kOpenedWidth - 10, 18, BS_MULTILINE | WS_TABSTOP);
    t.AutoCheckBox(L" Always warning about not viewing all images.", Page::kWarnNotAllViewed, 12, 216,
                   kOpenedWidth - 10, 10, WS_TABSTOP);
    t.AutoCheckBox(L" Always confirm modification of images before closing exam", Page::kConfirmModification, 12, 229,
                   kOpenedWidth - 10, 10, WS_TABSTOP);
    t.LText(L"Check for modification of images every ", Page::kModificationCheckLabel, 12, 244, 122, 10);
    t.ComboBox(Page::kModificationCheck, 136, 242, 34, 13, kList);
    t.LText(L"Seconds", Page::kModificationSecondsLabel, 173, 244, 30, 10);
    // Face, colour and size again. 1074, the colour label, is one of the ids OnInitDialog hides
    // once more after scaling.
    const UINT labels[3] = {1075, 1074, 1073};
    AddFontControls(t, Page::kFonts[2], labels, 12, 259, false);
    t.AutoCheckBox(L" Auto GSPS apply", Page::kAutoGSPS, 12, 292, 90, 10, WS_TABSTOP);
    t.LText(L"", Page::kAutoGSPSNote, 110, 292, 90, 10);
    // Added after the controls it frames. It ends at 126 + 180 = 306, inside the page's height of
    // 312, so there is little room for another row.
    t.GroupBox(L" Opened exam", Page::kOpenedExamGroup, 7, 126, kOpenedWidth, 180);
}

void AddRightColumn(CDialogTemplate& t)
{
    t.LText(L" Multiframe image cineplay", Page::kCineplayLabel, kRightColumn + 5, 16, 150, 10);
    t.AutoCheckBox(L" Auto play", Page::kAutoPlay, kRightColumn + 15, 28, 150, 10, WS_TABSTOP);
    t.LText(L" Reset", Page::kResetLabel, kRightColumn + 5, 42, 150, 10);
    t.AutoCheckBox(L" Always confirm before resetting", Page::kConfirmReset, kRightColumn + 15, 54, 170, 10,
                   WS_TABSTOP);
    // Created without WS_VISIBLE and hidden again in OnInitDialog, so its fixed x of 230, left of
    // this column, does not show.
    t.Control(L" Apply to the selected image set", Page::kResetSelected, L"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 230,
              66, 170, 10);
    t.LText(L"Message display duration", Page::kMessageDurationLabel, kRightColumn + 5, 83, 92, 10);
    t.ComboBox(Page::kMessageDuration, kRightColumn + 99, 81, 60, 13, kList);
    t.GroupBox(L" Option", Page::kOptionGroup, kRightColumn, 5, 200, 96);
    // WS_GROUP on the first button starts a radio group, and the group box's own WS_GROUP ends it.
    // DDX_Radio numbers the buttons in between, so by exam is 0 and by patient is 1; reordering
    // them would change what m_nOpenMode means.
    t.AutoRadioButton(L" Open by exam", Page::kOpenByExam, kRightColumn + 7, 116, 190, 10, WS_GROUP | WS_TABSTOP);
    t.AutoRadioButton(L" Open by patient", Page::kOpenByPatient, kRightColumn + 7, 128, 190, 10);
    t.GroupBox(L" Open mode", Page::kOpenModeGroup, kRightColumn, 105, 200, 38, WS_GROUP);
    t.AutoRadioButton(L" Display one patient", Page::kDisplayOne, kRightColumn + 7, 158, 190, 10,
                      WS_GROUP | WS_TABSTOP);
    t.AutoRadioButton(L" Display multi patients", Page::kDisplayMulti, kRightColumn + 7, 170, 190, 10);
    t.GroupBox(L" Display mode", Page::kDisplayModeGroup, kRightColumn, 147, 200, 38, WS_GROUP);
    t.LText(L"VOI", Page::kVOIColourLabel, kRightColumn + 7, 205, 20, 10);
    t.PushButton(L"", Page::kVOIColour, kRightColumn + 28, 203, 24, 12, WS_TABSTOP);
    t.LText(L"CROP", Page::kCropColourLabel, kRightColumn + 59, 205, 22, 10);
    t.PushButton(L"", Page::kCropColour, kRightColumn + 82, 203, 24, 12, WS_TABSTOP);
    t.LText(L"Demographic", Page::kDemographicColourLabel, kRightColumn + 113, 205, 46, 10);
    t.PushButton(L"", Page::kDemographicColour, kRightColumn + 161, 203, 24, 12, WS_TABSTOP);
    t.GroupBox(L"Screen Color", Page::kScreenColourGroup, kRightColumn, 189, 200, 36, WS_GROUP);
    // Selector, pan and auto scroll are 0, 1 and 2 in m_nDefaultTool by their order here.
    t.AutoRadioButton(L" Selector", Page::kSelectorTool, kRightColumn + 7, 243, 55, 10, WS_GROUP | WS_TABSTOP);
    t.AutoRadioButton(L" Pan", Page::kPanTool, kRightColumn + 65, 243, 45, 10);
    t.AutoRadioButton(L" Auto Scroll", Page::kAutoScrollTool, kRightColumn + 113, 243, 80, 10);
    t.GroupBox(L"Default tool", Page::kDefaultToolGroup, kRightColumn, 229, 200, 32, WS_GROUP);
}

void RegisterTemplate()
{
    // A static local is set once, so the first page made registers the template and later ones
    // find it ready.
    static const bool registered = [] {
        // The width is 275 + 207 = 482. The right column's boxes end at 275 + 200 = 475, which
        // leaves a margin of 7 like the one on the left.
        CDialogTemplate t(L"Viewer", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, kRightColumn + 207, 312, L"Tahoma", 8);
        // Group boxes follow what they frame: each draws its frame over the page's pixels.
        const UINT current[3] = {1045, 1044, 1040};
        AddFontControls(t, Page::kFonts[0], current, 17, 27, true);
        t.GroupBox(L" Current Exam", Page::kCurrentExamGroup, 12, 15, kOpenedWidth - 10, 48);
        const UINT prior[3] = {1072, 1071, 1070};
        AddFontControls(t, Page::kFonts[1], prior, 17, 80, true);
        t.GroupBox(L" Prior Exam", Page::kPriorExamGroup, 12, 68, kOpenedWidth - 10, 48);
        // Added after both inner groups, since it frames them as well.
        t.GroupBox(L" Demographic font ", Page::kDemographicFontGroup, 7, 5, kOpenedWidth, 118);
        AddOpenedExamControls(t);
        AddRightColumn(t);
        AfxRegisterDialogTemplate(Page::kTemplateId, t);
        return true;
    }();
    (void)registered;
}

POINT CentreOfWindow(const CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect.CenterPoint();
}

// Looks the manager up by a screen point: the centre of the parent when it has a window, else of
// the page. The result may be null, and the callers then leave out themes or use a system colour.
CEXResMngr* ResourcesAt(const CWnd& page)
{
    const CWnd* parent = page.GetParent();
    const CWnd& at = parent != nullptr && parent->GetSafeHwnd() != nullptr ? *parent : page;
    return static_cast<CEXResMngr*>(GetResManager(CentreOfWindow(at)));
}

void Fill(CComboBox& box, std::initializer_list<const wchar_t*> texts)
{
    // Cleared first, so filling a second time does not double the rows.
    box.ResetContent();
    for (const wchar_t* text : texts)
        box.AddString(text);
}

// The generated size list: 8, 9, then by 2 to 20, then by 4; six entries.
void FillSizes(CComboBox& box, bool large)
{
    box.ResetContent();
    int size = 8;
    for (int i = 0; i < 6; ++i) {
        CString text;
        text.Format(L"%d", size);
        box.AddString(text);
        // The steps give 8, 9, 10, 12, 14 and 16, and the sixth entry ends the loop before the
        // step of 4 is reached. The large list then adds 24 and 28.
        size += size < 10 ? 1 : size < 20 ? 2 : 4;
    }
    if (large) {
        box.AddString(L"24");
        box.AddString(L"28");
    }
}

// The selection field's height taken before filling, for the field and the rows alike.
void KeepItemHeight(CComboBox& box)
{
    // An index of -1 asks for the selection field and not for a row. An error also comes back as
    // -1, which the test below rejects.
    const LRESULT height = box.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    if (height > 0) {
        box.SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
        // In a list whose rows all have one height, setting row 0 sets them all.
        box.SendMessage(CB_SETITEMHEIGHT, 0, height);
    }
}

} // namespace vviewoptionpage

// The comma expression registers the template before the base constructor receives its id. A call
// in the constructor's body would come too late for that.
CVViewOptionPage::CVViewOptionPage() : CXPropertyPage((vviewoptionpage::RegisterTemplate(), kTemplateId)) {}

void CVViewOptionPage::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    // Each call names the first button of its group. The member is the position of the checked
    // button, counted from 0, or -1 when none is checked.
    DDX_Radio(dx, kOpenByExam, m_nOpenMode);
    DDX_Radio(dx, kDisplayOne, m_nDisplayMode);
    DDX_Radio(dx, kSelectorTool, m_nDefaultTool);
}

// Attaches the member objects to the dialog's controls, so it can run only once those exist. Each
// is attached only while it has no window, which makes a second call harmless; subclassing an
// attached object again is an error in MFC.
void CVViewOptionPage::BindControls()
{
    for (const FontControls& f : kFonts) {
        if (m_faces[f.index].GetSafeHwnd() == nullptr)
            m_faces[f.index].SubclassDlgItem(f.face, this);
        if (m_sizes[f.index].GetSafeHwnd() == nullptr)
            m_sizes[f.index].SubclassDlgItem(f.size, this);
        if (m_fontColours[f.index].GetSafeHwnd() == nullptr)
            m_fontColours[f.index].SubclassDlgItem(f.colour, this);
    }
    // Combo boxes and colour buttons share this table as CWnd references. The screen colours stand
    // in the order VOI, crop and demographic, which InitScreenColor and ChooseScreenColour rely
    // on.
    const struct {
        CWnd& box;
        UINT id;
    } lists[] = {{m_autoClose, kAutoClose},
                 {m_autoLoading, kAutoLoading},
                 {m_duration, kMessageDuration},
                 {m_modificationCheck, kModificationCheck},
                 {m_screenColours[0], kVOIColour},
                 {m_screenColours[1], kCropColour},
                 {m_screenColours[2], kDemographicColour}};
    for (const auto& list : lists)
        if (list.box.GetSafeHwnd() == nullptr)
            list.box.SubclassDlgItem(list.id, this);
}

BOOL CVViewOptionPage::OnInitDialog()
{
    namespace p = vviewoptionpage;
    const CWnd* parent = GetParent();
    const POINT at = p::CentreOfWindow(parent != nullptr && parent->GetSafeHwnd() != nullptr ? *parent : *this);
    // A ratio of 1.5 becomes 150 percent. It is set ahead of the base class's initialisation, so
    // that this already runs with the right zoom.
    SetZoomPercent(static_cast<int>(GetResRatio(at) * 100));
    CXPropertyPage::OnInitDialog();
    // Must follow the base call and come before the theming and filling below, which work on the
    // bound objects.
    BindControls();
    if (CEXResMngr* resources = p::ResourcesAt(*this)) {
        SetTheme(resources->GetTheme(p::kPageTheme));
        CEXComboBox* lists[] = {&m_faces[0], &m_faces[1],  &m_faces[2],    &m_sizes[0], &m_sizes[1],
                                &m_sizes[2], &m_autoClose, &m_autoLoading, &m_duration, &m_modificationCheck};
        for (CEXComboBox* box : lists)
            box->SetTheme(resources->GetTheme(p::kListTheme));
        for (CEXButton& button : m_fontColours)
            button.SetTheme(resources->GetTheme(p::kColourButtonTheme));
    }
    const struct {
        UINT id;
        UINT text;
    } replaced[] = {
        {kOpenByExam, 1280},       {kOpenByPatient, 1279}, {kAutoLoadingLabel, 1466}, {kAutoLoadingSecondsLabel, 1467},
        {kDefaultToolGroup, 1459}, {kSelectorTool, 1000},  {kPanTool, 1002},          {kAutoScrollTool, 1114}};
    // These texts replace the English ones of the template with strings looked up by id.
    for (const auto& r : replaced)
        SetDlgItemText(r.id, CVViewerMLSupport::GetString(r.text));
    // Created without the visible style, which the page's scaling does not keep.
    for (UINT hidden : {kResetSelected, kOpenedColour, 1074u})
        if (CWnd* control = GetDlgItem(hidden))
            control->ShowWindow(SW_HIDE);
    // The order matters: lists are filled and colours set before LoadGUIOption runs, so it finds
    // its controls complete.
    FillLists();
    InitScreenColor();
    LoadGUIOption();
    return TRUE;
}

void CVViewOptionPage::FillLists()
{
    namespace p = vviewoptionpage;
    // Done before any row is added, for the boxes whose height is to be kept.
    for (CComboBox* box : {static_cast<CComboBox*>(&m_autoClose), static_cast<CComboBox*>(&m_autoLoading),
                           static_cast<CComboBox*>(&m_sizes[0]), static_cast<CComboBox*>(&m_sizes[1]),
                           static_cast<CComboBox*>(&m_sizes[2])})
        p::KeepItemHeight(*box);
    // Rows 0 to 9 hold the numbers 1 to 10, and the "infinite" text follows as row 10.
    m_autoClose.ResetContent();
    for (int n = 1; n <= 10; ++n) {
        CString text;
        text.Format(L"%d", n);
        m_autoClose.AddString(text);
    }
    m_autoClose.AddString(CVViewerMLSupport::GetString(p::kInfiniteText));
    p::Fill(m_autoLoading, {L"10", L"20", L"30", L"40", L"50", L"60"});
    p::FillSizes(m_sizes[0], false);
    p::FillSizes(m_sizes[1], true);
    p::FillSizes(m_sizes[2], true);
    p::Fill(m_duration, {L"None", L"0.5 sec", L"1 sec", L"2 sec", L"3 sec"});
    p::Fill(m_modificationCheck, {L"None", L"3", L"5", L"10", L"20", L"30", L"40", L"50", L"60"});
}

void CVViewOptionPage::InitScreenColor()
{
    namespace p = vviewoptionpage;
    if (CVProperties* options = FindOptionSet()) {
        int colour = 0;
        const struct {
            UINT id;
            COLORREF& member;
        } colours[] = {{12090, m_crVOI}, {12091, m_crCrop}, {12092, m_crDemographic}};
        // A colour is taken over only when the query returns 2. On any other result, or without an
        // option set, the member keeps the value it had.
        for (const auto& c : colours)
            if (options->GetProperty(c.id, &colour, nullptr) == 2)
                c.member = static_cast<COLORREF>(colour);
    }
    CEXResMngr* resources = p::ResourcesAt(*this);
    // Copied after the options are read, so the buttons show the stored colours and not the
    // initial ones.
    const COLORREF shown[3] = {m_crVOI, m_crCrop, m_crDemographic};
    for (int i = 0; i < 3; ++i) {
        if (resources != nullptr)
            m_screenColours[i].SetTheme(resources->GetTheme(p::kColourButtonTheme));
        m_screenColours[i].SetBkColor(shown[i], TRUE);
    }
}

// Changes the member and the button together, so that the button does not show a colour other than
// the one held for the group.
void CVViewOptionPage::SetFontColour(int index, COLORREF colour)
{
    m_crFonts[index] = colour;
    m_fontColours[index].SetBkColor(colour, TRUE);
}

void CVViewOptionPage::ChooseFontColour(UINT id)
{
    // Finds the group by its button's id. An id that belongs to no group falls through without
    // effect.
    for (const FontControls& f : kFonts) {
        if (f.colour != id)
            continue;
        // CC_RGBINIT opens the dialog on the group's present colour. Cancelling, or confirming
        // that same colour, changes nothing.
        CColorDialog dialog(m_crFonts[f.index], CC_RGBINIT | CC_ANYCOLOR, this);
        if (DOMODAL(&dialog) == IDOK && dialog.GetColor() != m_crFonts[f.index])
            SetFontColour(f.index, dialog.GetColor());
        return;
    }
}

// The reference is to one of the page's colour members, so confirming writes straight into it and
// cancelling leaves it alone.
void CVViewOptionPage::ChooseScreenColour(UINT id, COLORREF& colour)
{
    CColorDialog dialog(colour, CC_RGBINIT | CC_ANYCOLOR, this);
    if (DOMODAL(&dialog) != IDOK)
        return;
    colour = dialog.GetColor();
    // Any id other than the first two counts as the demographic colour, so callers must pass one
    // of the three ids. kCropColour gives 1, matching the order in BindControls.
    const int index = id == kVOIColour ? 0 : id == kCropColour ? 1 : 2;
    m_screenColours[index].SetBkColor(colour, TRUE);
}

BOOL CVViewOptionPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The high word carries the notification and the low word the control's id. Other
    // notifications from the same buttons pass by untouched.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kColour:
        case kPriorColour:
        case kOpenedColour:
            ChooseFontColour(LOWORD(wParam));
            break;
        case kVOIColour:
            ChooseScreenColour(kVOIColour, m_crVOI);
            break;
        case kCropColour:
            ChooseScreenColour(kCropColour, m_crCrop);
            break;
        case kDemographicColour:
            ChooseScreenColour(kDemographicColour, m_crDemographic);
            break;
        default:
            break;
        }
    }
    // Reached after a colour button as well, so the base class sees each command, including those
    // handled here.
    return CXPropertyPage::OnCommand(wParam, lParam);
}

void CVViewOptionPage::OnOK()
{
    // The choosers leave their result in members and on the buttons; the save is started here,
    // before the base class finishes its own part.
    SaveGUIOption();
    CXPropertyPage::OnOK();
}

void CVViewOptionPage::Paint()
{
    // Needed even though the drawing goes through the buffer: it marks the area as painted,
    // without which Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    CEXResMngr* resources = vviewoptionpage::ResourcesAt(*this);
    // Declared after the paint context and so destroyed before it, while the handle it was given
    // is still valid.
    CXBufferDC buffer(dc.GetSafeHdc(), rect);
    buffer.FillSolidRect(&rect, resources != nullptr ? resources->GetColor(vviewoptionpage::kPageColour)
                                                     : ::GetSysColor(COLOR_BTNFACE));
}

LRESULT CVViewOptionPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A return of 1 says the background is already erased. Paint covers the whole client area, so
    // erasing first would only add flicker.
    if (message == WM_ERASEBKGND)
        return 1;
    if (message == WM_PAINT) {
        Paint();
        // The message ends here. The base class would otherwise handle a paint that is already
        // done.
        return 0;
    }
    return CXPropertyPage::WindowProc(message, wParam, lParam);
}
