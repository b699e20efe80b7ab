/*
 * Opens a themed frame with a list, a dialog, two property sheets and a frame with a splitter,
 * placed side by side from one screen position. Create first fills the registry and the themes,
 * then registers the dialog templates in memory, and then makes the windows, which refer to both.
 * The themes point to registry items and to one another, so these have to outlive the windows.
 * Destroy takes the windows down and also runs from the destructor, before the members are
 * destroyed.
 */
#include "WindowsDemo.h"

#include "DemoThemeBitmaps.h"
#include "Wendril/RFont.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "base/Library.h"
#include "ui/DialogTemplate.h"

#include <cstdio>

namespace windows_demo {

// Registry ids, and from 9201 the ids of dialog templates. The three page templates take
// kPageTemplates and the two numbers after it, 9202 to 9204, so a new id must not fall in that
// range.
enum : UINT {
    kWhite = 1101,
    kTitleFont = 2101,
    kCellFont = 2102,
    kTitleFonts = 3101,
    kSysButtons = 5101,
    kFaces = 5102,
    kTabPictures = 5103,
    kIcon = 5104,
    kDialogTemplate = 9201,
    kPageTemplates = 9202,
};

void RegisterTemplates()
{
    // Sizes and positions in a template are dialog units, not pixels; they scale with the dialog's
    // font.
    CDialogTemplate dialog(L"Themed dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 0, 0, 180, 80);
    dialog.LText(L"Study date", -1, 8, 8, 80, 10);
    dialog.DefPushButton(L"OK", IDOK, 120, 58, 50, 14);
    AfxRegisterDialogTemplate(kDialogTemplate, dialog);
    const wchar_t* names[] = {L"General", L"Display", L"Network"};
    for (UINT i = 0; i < 3; ++i) {
        CDialogTemplate page(names[i], WS_CHILD, 0, 0, 170, 80);
        page.LText(names[i], -1, 8, 8, 100, 10);
        page.AutoCheckBox(L"Remember", 3001, 8, 24, 100, 12);
        // The id follows the index: "Display" has i 1 and becomes 9203. Create relies on this when
        // it picks the templates for its pages.
        AfxRegisterDialogTemplate(kPageTemplates + i, page);
    }
}

} // namespace windows_demo

// The splitter makes its panes from a runtime class, so the view needs dynamic creation.
IMPLEMENT_DYNCREATE(CDemoPaneView, CView)

void CDemoPaneView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // A static splitter numbers its panes from AFX_IDW_PANE_FIRST with 16 ids to a row: row 1,
    // column 2 has offset 18, and 18 / 16 and 18 % 16 give back 1 and 2.
    const int pane = GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
    dc->FillSolidRect(&client, ColorOf(pane / 16, pane % 16));
}

BOOL CSplitterFrame::PreTranslateMessage(MSG* msg)
{
    // Key messages carry virtual key codes, which for letters equal the capitals, so H and S work
    // with or without Shift.
    if (msg->message == WM_KEYDOWN && (msg->wParam == 'H' || msg->wParam == 'S')) {
        if (msg->wParam == 'H') m_pSplitter->HideRow(1);
        else m_pSplitter->ShowRow();
        std::printf("splitter rows %d hidden %d\n", m_pSplitter->GetRowCount(), m_pSplitter->GetHiddenRow());
        // Flushed so that a test reading through a pipe sees the line at once, not when the buffer
        // fills.
        std::fflush(stdout);
        // TRUE marks the key as handled, so it is not dispatched to the focused window.
        return TRUE;
    }
    return CDemoFrame::PreTranslateMessage(msg);
}

CWindowsDemo::CWindowsDemo() = default;

CWindowsDemo::~CWindowsDemo() { Destroy(); }

// After a screenshot main calls this and the destructor calls it again; the second run finds the
// frame pointers null and tests the other handles before it uses them. The sheet objects stay
// until their unique_ptr members go; just their windows end here.
void CWindowsDemo::Destroy()
{
    if (m_sheetEx && m_sheetEx->m_hWnd) m_sheetEx->DestroyWindow();
    if (m_sheet && m_sheet->m_hWnd) m_sheet->DestroyWindow();
    if (m_dialog.m_hWnd) m_dialog.DestroyWindow();
    if (m_frame && ::IsWindow(m_frame->m_hWnd)) m_frame->DestroyWindow();
    // Cleared and not deleted, as the frame object frees itself with its window.
    m_frame = nullptr;
    if (m_splitterFrame && ::IsWindow(m_splitterFrame->m_hWnd)) m_splitterFrame->DestroyWindow();
    m_splitterFrame = nullptr;
}

bool CWindowsDemo::MakeThemes()
{
    using namespace windows_demo;
    const CString library = CString(base::ProgramFolder().c_str()) + L"/DemoThemeBitmaps.dll";
    // Fails before any theme is filled, and Create then returns before it makes a window.
    if (!m_mngr.SetResModuleNm(library)) return false;
    m_mngr.RegColor(kWhite, RGB(255, 255, 255));
    m_mngr.RegRFontAfterCreate(kTitleFont, L"DejaVu Sans", 9, kWhite, 0, RFONT_BOLD, 0x21, CSize(0, 0));
    m_mngr.RegRFontAfterCreate(kCellFont, L"DejaVu Sans", 9, kWhite, 0, 0, 0x21, CSize(0, 0));
    // The same font fills all four slots, so titles look alike in each state.
    m_mngr.RegRFontSetAfterCreate(kTitleFonts, kTitleFont, kTitleFont, kTitleFont, kTitleFont);
    // System buttons: 12 x 12 marks, rows 0-3 for minimise, maximise, close and restore.
    CRImage* buttons = m_mngr.RegRImageAfterCreate(CString(), kSysButtons, kDemoMarks, 4, 6, 0, 0);
    CRImage* icon = m_mngr.RegRImageAfterCreate(CString(), kIcon, kDemoIcon, 1, 1, 0, 0);
    CRImageMap* faces = m_mngr.RegRImageMapAfterCreate(CString(), kFaces, kDemoFaces, 4, 1, 0, 0);
    CRFontSet* titles = m_mngr.GetFontSet(kTitleFonts);

    m_frameTheme.m_crFrame = kFrameColor;
    m_frameTheme.m_crCaption = kCaptionColor;
    m_frameTheme.m_pImageSysButton = buttons;
    m_frameTheme.m_pImageIcon = icon;
    m_frameTheme.m_pFontSetTitle = titles;
    m_frameTheme.m_nCaptionHeight = 18;
    m_buttonTheme.m_pFontSetPush = titles;
    m_buttonTheme.m_pImagePushBk = faces;
    m_buttonTheme.m_crBk = kClientColor;
    m_labelTheme.m_pFontSet = titles;
    m_dialogTheme.m_crFrame = kFrameColor;
    m_dialogTheme.m_crCaption = kCaptionColor;
    m_dialogTheme.m_crBk = kClientColor;
    m_dialogTheme.m_pImageSysButton = buttons;
    m_dialogTheme.m_pImageIcon = icon;
    m_dialogTheme.m_pFontSetTitle = titles;
    m_dialogTheme.m_nCaptionHeight = 18;
    // The dialog, page and sheet themes share one button theme by pointer, so a change to
    // m_buttonTheme reaches them all.
    m_dialogTheme.m_pButtonTheme = &m_buttonTheme;
    m_dialogTheme.m_pStaticTheme = &m_labelTheme;
    m_headerTheme.m_crBk = kCaptionColor;
    m_headerTheme.m_pFontSet = titles;
    m_listTheme.m_pHeaderTheme = &m_headerTheme;
    m_listTheme.m_crGridLine = kGridColor;
    m_listTheme.m_crBk = kRowColor;
    m_listTheme.m_pFont = m_mngr.GetFont(kCellFont);
    m_listTheme.m_crText = RGB(30, 30, 40);
    // The marks bitmap is registered a second time, now as an image map under its own id; 4
    // columns by 6 rows give cells of 12 x 12.
    m_tabTheme.m_pImageTab = m_mngr.RegRImageMapAfterCreate(CString(), kTabPictures, kDemoMarks, 4, 6, 0, 0);
    m_tabTheme.m_pFontNormal = m_mngr.GetFont(kCellFont);
    m_tabTheme.m_pFontSelected = m_mngr.GetFont(kTitleFont);
    m_tabTheme.m_crBk = kClientColor;
    m_pageTheme.m_crBk = kClientColor;
    m_pageTheme.m_pStaticTheme = &m_labelTheme;
    m_pageTheme.m_pButtonTheme = &m_buttonTheme;
    m_sheetTheme.m_pDialogTheme = &m_dialogTheme;
    m_sheetTheme.m_pTabTheme = &m_tabTheme;
    m_sheetTheme.m_pButtonTheme = &m_buttonTheme;
    m_sheetExTheme.m_pDialogTheme = &m_dialogTheme;
    m_sheetExTheme.m_pTabTheme = &m_tabTheme;
    m_sheetExTheme.m_pButtonTheme = &m_buttonTheme;
    // The page list of this sheet uses the same list theme as the frame's list, header included.
    m_sheetExTheme.m_pPageListTheme = &m_listTheme;
    m_splitterTheme.m_crSplitter = kSplitterBar;
    m_splitterTheme.m_crBorderTopLeft = kBorderTopLeft;
    m_splitterTheme.m_crBorderBottomRight = kBorderBottomRight;
    m_splitterTheme.FitToZoom(m_mngr.GetZoom());
    return true;
}

BOOL CWindowsDemo::MakeSplitterFrame(int x, int y)
{
    m_splitterFrame = new CSplitterFrame(&m_frameTheme, &m_splitter); // frees itself with its window
    if (!m_splitterFrame->Create(nullptr, L"Pelidor themed splitter", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(x, y, x + 290, y + 170)))
        return FALSE;
    m_splitter.SetTheme(&m_splitterTheme);
    if (!m_splitter.CreateStatic(m_splitterFrame, 2, 3)) return FALSE;
    // A static splitter needs a view in each of its panes before it is laid out, so one failure
    // ends the whole build.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            if (!m_splitter.CreateView(r, c, RUNTIME_CLASS(CDemoPaneView), kPaneSize, nullptr)) return FALSE;
    // The frame was already visible before the panes existed. Its layout sizes the splitter, and
    // the splitter then divides that space among the panes.
    m_splitterFrame->RecalcLayout();
    m_splitter.RecalcLayout();
    return TRUE;
}

// FALSE can come after some windows exist; they remain until Destroy or the destructor takes them
// down.
BOOL CWindowsDemo::Create(int x, int y)
{
    if (!MakeThemes()) return FALSE;
    windows_demo::RegisterTemplates();
    m_frame = new CDemoFrame(&m_frameTheme); // frees itself when its window goes (PostNcDestroy)
    if (!m_frame->Create(nullptr, L"Pelidor themed frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(x, y, x + 448, y + 240))) return FALSE;
    m_list.SetTheme(&m_listTheme);
    m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, kList, m_frame, 100);
    const wchar_t* columns[] = {L"Patient", L"Modality", L"Date"};
    const int widths[] = {160, 90, 120};
    for (int c = 0; c < 3; ++c) m_list.InsertColumn(c, columns[c], LVCFMT_LEFT, widths[c]);
    const wchar_t* rows[][3] = {{L"Doe^Jane", L"CT", L"2026-12-01"}, {L"Roe^Rick", L"MR", L"2026-12-02"}, {L"Poe^Anna", L"CR", L"2026-12-03"}};
    for (int r = 0; r < 3; ++r) {
        // InsertItem makes the row with its first column; SetItemText can fill columns 1 and 2
        // only once that row exists.
        m_list.InsertItem(r, rows[r][0], -1);
        for (int c = 1; c < 3; ++c) m_list.SetItemText(r, c, rows[r][c]);
    }
    m_list.AddTextBkColor(RGB(206, 214, 236));

    // Works only after RegisterTemplates, which stored this template under the id looked up here.
    m_dialog.CreateIndirect(AfxFindDialogTemplate(MAKEINTRESOURCEW(windows_demo::kDialogTemplate)), nullptr);
    m_dialog.SetTheme(&m_dialogTheme);
    // With SWP_NOSIZE the two zeros are ignored, so the dialog moves but keeps the size its
    // template gave it.
    m_dialog.SetWindowPos(nullptr, x + 460, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    for (UINT i = 0; i < 6; ++i) {
        // Six pages from three templates: page 4 uses 4 % 3 = 1, "Display". Pages 0 to 2 go to the
        // first sheet and 3 to 5 to the second, so no page object is shared. The sheets get plain
        // pointers while m_pages owns the pages; growing the vector moves the unique_ptrs, not the
        // pages.
        m_pages.push_back(std::make_unique<CEXPropertyPage>(windows_demo::kPageTemplates + i % 3, 0));
        m_pages.back()->SetTheme(&m_pageTheme);
    }
    m_sheet = std::make_unique<CEXPropertySheet>(L"Options", nullptr, 0, 1.0f);
    m_sheet->SetTheme(&m_sheetTheme);
    for (int i = 0; i < 3; ++i) m_sheet->AddPage(m_pages[static_cast<std::size_t>(i)].get());
    // Create opens the sheet modeless and returns at once, so the remaining windows can be made.
    m_sheet->Create();
    m_sheet->SetWindowPos(nullptr, x, y + 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_sheetEx = std::make_unique<CEXPropertySheetEx>(L"Study list options", nullptr, 0, 1.0f);
    m_sheetEx->SetTheme(&m_sheetExTheme);
    for (int i = 3; i < 6; ++i) m_sheetEx->AddPage(m_pages[static_cast<std::size_t>(i)].get());
    m_sheetEx->Create();
    m_sheetEx->SetWindowPos(nullptr, x + 460, y + 160, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (!MakeSplitterFrame(x + 460, y + 390)) return FALSE;
    // Comes last, so that the first frame is active and not a window made after it.
    m_frame->SetActiveWindow();
    return TRUE;
}
