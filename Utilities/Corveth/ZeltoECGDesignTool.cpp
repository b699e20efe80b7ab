/*
 * Builds the band's six controls and turns their notifications into changes of the screen's option
 * object and of its report control. The band keeps no settings of its own beyond the last stock
 * design and the design folder; Screen and Option reach the rest through the parent window. A
 * design choice is loaded straight into the report control, a speed or gain choice goes through
 * the display information, and both end in Apply, which redraws. nDesignID decides the mode: -1
 * means a custom design file, another value is a stock design's number. Initialize must run after
 * the options are read and the report control exists.
 */
#include "Corveth/ZeltoECGDesignTool.h"

#include "Corveth/KestrinApp.h"
#include "Corveth/ZeltoECGScreen.h"

#include "common/VyxCtrlGF.h"
#include "common/VyxGF.h"
#include "ecg/DraskenUtil.h"
#include "ecg/VyxRECtrl.h"
#include "ecg/VyxRECtrlOption.h"
#include "ecg/VyxREDocument.h"
#include "gdi/Tolvask_Util.h"

#include "Wendril/EXResMngr.h"
#include "base/PrivateFolder.h"
#include "base/StringArray.h"
#include "ui/BitmapDC.h"
#include "ui/DC.h"
#include "ui/FileDialog.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

BEGIN_MESSAGE_MAP(ZeltoECGDesignTool, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_CBN_SELCHANGE(ZeltoECGDesignTool::IDC_DESIGN, OnSelchangeDesign)
    ON_CBN_SELCHANGE(ZeltoECGDesignTool::IDC_SPEED, OnSelchangeSpeed)
    ON_CBN_SELCHANGE(ZeltoECGDesignTool::IDC_LIMB_GAIN, OnSelchangeLimbGain)
    ON_CBN_SELCHANGE(ZeltoECGDesignTool::IDC_CHEST_GAIN, OnSelchangeChestGain)
    ON_BN_CLICKED(ZeltoECGDesignTool::IDC_CUSTOM, OnClickedCustom)
    ON_BN_CLICKED(ZeltoECGDesignTool::IDC_IMPORT, OnClickedImport)
END_MESSAGE_MAP()

namespace zelto_design_tool {

constexpr UINT kListThemeId = 902000022;
constexpr UINT kButtonThemeId = 901000022;
constexpr COLORREF kFill = RGB(108, 111, 133);
// Normal, hover and pressed texts of the band's controls: a contrast above 4.5 on their faces
// and on the band.
constexpr COLORREF kBandText[] = {RGB(245, 246, 250), RGB(255, 255, 255), RGB(245, 246, 250)};
// There is no CBS_SORT here, and the handlers depend on that: they take an entry's position as its
// design number, speed code or gain code. Sorting would make the positions mean something else.
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_HASSTRINGS | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST;

} // namespace zelto_design_tool

// The window starts with an empty rectangle and gets its size from PlaceInRect.
BOOL ZeltoECGDesignTool::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), parent, id);
}

// Returns an empty string when there is no user data folder. FillDesignList and OnClickedImport
// test for that before they list or copy files.
CString ZeltoECGDesignTool::DefaultDesignFolder()
{
    // Beside the program is read-only once installed; the user's data folder is the user's.
    const CString data = UserDataFolder();
    return data.IsEmpty() ? CString() : VyxGF::MakePath(data, L"ECGDesign");
}

// Null when the parent is not a ZeltoECGScreen, so the callers test the result.
ZeltoECGScreen* ZeltoECGDesignTool::Screen() const { return dynamic_cast<ZeltoECGScreen*>(GetParent()); }

// Points into the screen's own option object: a write through it changes the very settings that
// the screen saves later.
VyxRECtrlOption* ZeltoECGDesignTool::Option() const
{
    ZeltoECGScreen* screen = Screen();
    return screen ? &screen->GetOption() : nullptr;
}

int ZeltoECGDesignTool::OnCreate(LPCREATESTRUCT cs)
{
    using namespace zelto_design_tool;
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_cboDesign.Create(kListStyle, CRect(), this, IDC_DESIGN);
    m_cboSpeed.Create(kListStyle, CRect(), this, IDC_SPEED);
    m_cboLimbGain.Create(kListStyle, CRect(), this, IDC_LIMB_GAIN);
    m_cboChestGain.Create(kListStyle, CRect(), this, IDC_CHEST_GAIN);
    m_btnCustom.Create(L"Custom Design", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(), this,
                       IDC_CUSTOM);
    m_btnImport.Create(L"...", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(), this, IDC_IMPORT);
    // Without the manager the controls keep the look they were created with.
    if (CEXResMngr* manager = CKestrinApp::ResourceManager(1))
        TakeThemes(manager->GetTheme(kListThemeId), manager->GetTheme(kButtonThemeId));
    return 0;
}

// The two themes are taken independently: a null or a theme of another type leaves that group of
// controls as it was. The shared themes are copied and the copies altered, so other windows using
// the originals see no change.
void ZeltoECGDesignTool::TakeThemes(ITheme* list, ITheme* button)
{
    using namespace zelto_design_tool;
    // Each set's enabled states in the band's text colours; the fonts are the set's own.
    auto lighten = [this](const CRFontSet* from, int index) -> CRFontSet* {
        if (from == nullptr)
            return nullptr;
        // index picks the set: 0 for the lists, 1 for the push buttons, 2 for the check boxes. Its
        // fonts occupy their own run in m_bandFonts, so state 2 of set 1 is at STATE_COUNT + 2 and
        // no two sets overlap.
        CRFontSet& to = m_bandFontSets[static_cast<std::size_t>(index)];
        to = *from;
        // The last state is left out, so it keeps the font that came with the copied set.
        // kBandText needs an entry for every state this loop visits.
        for (int state = 0; state < CRFontSet::STATE_COUNT - 1; ++state) {
            if (const CRFont* font = from->GetFont(state)) {
                CRFont& copy = m_bandFonts[static_cast<std::size_t>(index * CRFontSet::STATE_COUNT + state)];
                copy = *font;
                copy.SetTextColor(kBandText[state]);
                // The set stores a pointer to the font, which is why the copies live in a member
                // array and not on the stack.
                to.SetFont(state, &copy);
            }
        }
        return &to;
    };
    if (auto* theme = dynamic_cast<CEXComboBoxTheme*>(list)) {
        m_listTheme = *theme;
        m_listTheme.m_pFontSet = lighten(theme->m_pFontSet, 0);
        for (CEXComboBox* combo : {&m_cboDesign, &m_cboSpeed, &m_cboLimbGain, &m_cboChestGain})
            combo->SetTheme(&m_listTheme);
    }
    if (auto* theme = dynamic_cast<CEXButtonTheme*>(button)) {
        m_buttonTheme = *theme;
        m_buttonTheme.m_pFontSetPush = lighten(theme->m_pFontSetPush, 1);
        m_buttonTheme.m_pFontSetCheck = lighten(theme->m_pFontSetCheck, 2);
        m_btnCustom.SetTheme(&m_buttonTheme);
        m_btnImport.SetTheme(&m_buttonTheme);
    }
}

// Brings the controls in line with the stored options. The screen's display information still
// holds its defaults at this point; ZeltoECGScreen::OnCreate copies the stored speed and gains
// into it afterwards.
void ZeltoECGDesignTool::Initialize()
{
    VyxRECtrlOption* option = Option();
    if (option == nullptr || GetSafeHwnd() == nullptr)
        return;
    m_strDesignFolder = DefaultDesignFolder();
    // A stored custom design goes through the same path as a click on the box, which also falls
    // back to a stock design if the folder has no files.
    if (option->nDesignID == -1) {
        m_btnCustom.SetCheck(BST_CHECKED);
        OnClickedCustom();
    } else {
        // Remembered so that ticking and then clearing the custom box comes back to the stored
        // design.
        m_nLastStockDesign = option->nDesignID;
    }
    FillDesignList();
    m_cboSpeed.ResetContent();
    // Codes are added from 0 upwards, so position and code agree; OnSelchangeSpeed casts the
    // position directly. The gain lists below follow the same rule.
    for (int code = 0; code < 3; ++code)
        VyxCtrlGF::CBO_AddString(m_cboSpeed, DraskenUtil::GetSpeedString(static_cast<VYX_ECG_SPEED>(code), 1), code);
    VyxCtrlGF::CBO_SelectData(m_cboSpeed, static_cast<DWORD_PTR>(option->nSpeed), 0);
    for (CEXComboBox* list : {&m_cboLimbGain, &m_cboChestGain}) {
        list->ResetContent();
        for (int code = 0; code < 4; ++code)
            VyxCtrlGF::CBO_AddString(*list, DraskenUtil::GetGainString(static_cast<VYX_ECG_GAIN>(code), 1), code);
    }
    VyxCtrlGF::CBO_SelectData(m_cboLimbGain, static_cast<DWORD_PTR>(option->nLimbGain), 0);
    VyxCtrlGF::CBO_SelectData(m_cboChestGain, static_cast<DWORD_PTR>(option->nChestGain), 0);
}

// Expects a list that has already been emptied. Both calls from FillDesignList arrive with a stock
// number in nDesignID, and m_nLastStockDesign then decides which entry is selected and loaded.
void ZeltoECGDesignTool::FillStockDesigns(VyxRECtrlOption& option)
{
    const int count = static_cast<int>(VyxREDocument::GetStockDesignCount());
    for (int i = 0; i < count; ++i) {
        CString name;
        unsigned number = 0;
        VyxREDocument::GetStockDesignInfo(i, name, number);
        // The design's number is both the entry's data and its position, since the list starts
        // empty and the loop counts from 0.
        VyxCtrlGF::CBO_AddString(m_cboDesign, name, static_cast<DWORD_PTR>(i));
    }
    if (option.nDesignID != -1)
        option.nDesignID = m_nLastStockDesign;
    VyxCtrlGF::CBO_SelectData(m_cboDesign, static_cast<DWORD_PTR>(option.nDesignID), 0);
    if (ZeltoECGScreen* screen = Screen())
        screen->GetReportCtrl().SelectStockDesign(static_cast<UINT>(m_nLastStockDesign));
}

// Refills the list for the mode in nDesignID and loads the matching design into the report
// control. It does not redraw; the click handlers call Apply afterwards. In custom mode it can
// switch the options back to a stock design, so a caller must not assume that nDesignID is still
// -1 on return.
void ZeltoECGDesignTool::FillDesignList()
{
    VyxRECtrlOption* option = Option();
    if (option == nullptr)
        return;
    while (m_cboDesign.GetCount() > 0)
        m_cboDesign.DeleteString(0);
    if (option->nDesignID == -1) {
        m_bCustom = 1;
        if (m_strDesignFolder.IsEmpty())
            m_strDesignFolder = DefaultDesignFolder();
        CStringArray files;
        if (!m_strDesignFolder.IsEmpty())
            VyxGF::GetDirFiles(m_strDesignFolder, L"*.xml", &files, 0, 1);
        // With no file to offer, custom mode is given up: the option, the check box and m_bCustom
        // all go back to stock before the stock list is filled. An empty folder path ends here
        // too, because the listing was skipped.
        if (files.GetSize() == 0) {
            option->nDesignID = m_nLastStockDesign;
            ::MessageBoxW(GetSafeHwnd(), L"There is no ECG design file.", nullptr, MB_OK);
            m_btnCustom.SetCheck(BST_UNCHECKED);
            m_bCustom = 0;
            FillStockDesigns(*option);
            return;
        }
        // Entries show the name without its extension, which OnSelchangeDesign adds again. Their
        // data is -1, as a file has no stock number.
        for (INT_PTR i = 0; i < files.GetSize(); ++i)
            VyxCtrlGF::CBO_AddString(m_cboDesign, VyxGF::ExtractName(files[i], 0), static_cast<DWORD_PTR>(-1));
        // The stored file is looked up by bare name: a path ending in Wide.xml selects the entry
        // Wide.
        const int found = VyxCtrlGF::CBO_FindString(m_cboDesign, VyxGF::ExtractName(option->strDesignFilePath, 0), 0);
        if (found >= 0) {
            m_cboDesign.SetCurSel(found);
        } else {
            // The stored design is not in the folder, so the first file takes its place. Entry 0
            // and files[0] match because entries were added in file order.
            m_cboDesign.SetCurSel(0);
            option->strDesignFilePath = files[0];
        }
        if (ZeltoECGScreen* screen = Screen())
            screen->GetReportCtrl().ImportDesign(option->strDesignFilePath);
        return;
    }
    FillStockDesigns(*option);
}

// Hands the display information over first and redraws second, so the redraw already uses the new
// values.
void ZeltoECGDesignTool::Apply()
{
    if (ZeltoECGScreen* screen = Screen()) {
        screen->GetReportCtrl().SetDisplayInfo(screen->GetDisplayInfo());
        screen->GetReportCtrl().Refresh();
    }
}

void ZeltoECGDesignTool::OnSelchangeDesign()
{
    VyxRECtrlOption* option = Option();
    ZeltoECGScreen* screen = Screen();
    const int s = m_cboDesign.GetCurSel();
    // GetCurSel gives a negative value when nothing is selected, which would be wrong both as a
    // position and as a design number.
    if (option == nullptr || screen == nullptr || s < 0)
        return;
    if (option->nDesignID == -1) {
        CString name;
        m_cboDesign.GetLBText(s, name);
        // The full path is rebuilt from the folder and the entry's text: Wide becomes Wide.xml in
        // m_strDesignFolder.
        const CString path = VyxGF::MakePath(m_strDesignFolder, name + L".xml");
        option->strDesignFilePath = path;
        screen->GetReportCtrl().ImportDesign(path);
    } else {
        // Kept apart from nDesignID, which turns to -1 in custom mode and would lose the number.
        m_nLastStockDesign = s;
        option->nDesignID = s;
        screen->GetReportCtrl().SelectStockDesign(static_cast<UINT>(s));
    }
    Apply();
}

// The common end of the three list handlers, which have already changed the option. All three
// values are copied whichever one changed, so the display information cannot keep an older speed
// or gain.
void ZeltoECGDesignTool::SpeedOrGainChosen()
{
    ZeltoECGScreen* screen = Screen();
    VyxRECtrlOption* option = Option();
    if (screen == nullptr || option == nullptr)
        return;
    __VYX_RE_DISPLAY_INFO& info = screen->GetDisplayInfo();
    info.nSpeed = option->nSpeed;
    info.nLimbGain = option->nLimbGain;
    info.nChestGain = option->nChestGain;
    screen->GetReportCtrl().GetGlassOutlinePen().SetPenWidth(Gdiplus::UnitPixel, 3.0f);
    screen->GetReportCtrl().GetGlassCenterPen().SetPenWidth(Gdiplus::UnitPixel, 3.0f);
    Apply();
}

void ZeltoECGDesignTool::OnSelchangeSpeed()
{
    VyxRECtrlOption* option = Option();
    const int s = m_cboSpeed.GetCurSel();
    if (option == nullptr || s < 0)
        return;
    // The position is the code: picking the third entry stores code 2.
    option->nSpeed = static_cast<VYX_ECG_SPEED>(s);
    SpeedOrGainChosen();
}

void ZeltoECGDesignTool::OnSelchangeLimbGain()
{
    VyxRECtrlOption* option = Option();
    const int s = m_cboLimbGain.GetCurSel();
    if (option == nullptr || s < 0)
        return;
    // As with the speed, this cast holds while Initialize adds the gains in code order.
    option->nLimbGain = static_cast<VYX_ECG_GAIN>(s);
    SpeedOrGainChosen();
}

void ZeltoECGDesignTool::OnSelchangeChestGain()
{
    VyxRECtrlOption* option = Option();
    const int s = m_cboChestGain.GetCurSel();
    if (option == nullptr || s < 0)
        return;
    option->nChestGain = static_cast<VYX_ECG_GAIN>(s);
    SpeedOrGainChosen();
}

// Runs on a click and also directly from Initialize, so it reads the box's state and does not
// toggle it. With stock design 5 in use, ticking stores -1 and clearing the box brings back 5.
void ZeltoECGDesignTool::OnClickedCustom()
{
    VyxRECtrlOption* option = Option();
    if (option == nullptr)
        return;
    m_bCustom = m_btnCustom.GetCheck() == BST_CHECKED ? 1 : 0;
    option->nDesignID = m_bCustom ? -1 : m_nLastStockDesign;
    FillDesignList();
    Apply();
}

// Copies the chosen files into the design folder and switches to custom mode. Cancelling the
// dialog leaves the settings untouched.
void ZeltoECGDesignTool::OnClickedImport()
{
    VyxRECtrlOption* option = Option();
    if (option == nullptr)
        return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_ALLOWMULTISELECT,
                       L"ECG Design (*.xml)|*.xml", nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    if (m_strDesignFolder.IsEmpty())
        m_strDesignFolder = DefaultDesignFolder();
    POSITION position = dialog.GetStartPosition();
    // GetNextPathName moves position on and makes it null after the last file. Without a design
    // folder there is no destination, so the loop does not start.
    while (position != nullptr && !m_strDesignFolder.IsEmpty()) {
        const CString source = dialog.GetNextPathName(position);
        VyxGF::CopyFileW(source, VyxGF::MakePath(m_strDesignFolder, VyxGF::ExtractName(source, 1)), 1, 1, nullptr);
    }
    if (!m_strDesignFolder.IsEmpty()) {
        // FillDesignList reads the mode from nDesignID, so it must be set before the refill that
        // lists the new files.
        option->nDesignID = -1;
        m_btnCustom.SetCheck(BST_CHECKED);
        FillDesignList();
    }
    Apply();
}

// The lists are laid out from the left edge and the two buttons from the right. In a client area
// 800 wide and 30 high, after the inset of 2, the lists start at 2, 207, 312 and 417, the custom
// box covers 663 to 763 and the import button 768 to 798.
void ZeltoECGDesignTool::PlaceInRect(const CRect& rect)
{
    if (GetSafeHwnd() == nullptr)
        return;
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    CRect c;
    GetClientRect(&c);
    c.DeflateRect(2, 2, 2, 2);
    int x = c.left;
    m_cboDesign.MoveWindow(x, c.top, 200, c.Height());
    x += 200 + 5;
    m_cboSpeed.MoveWindow(x, c.top, 100, c.Height());
    x += 105;
    m_cboLimbGain.MoveWindow(x, c.top, 100, c.Height());
    x += 105;
    m_cboChestGain.MoveWindow(x, c.top, 100, c.Height());
    m_btnImport.MoveWindow(c.right - 30, c.top, 30, c.Height(), TRUE);
    m_btnCustom.MoveWindow(c.right - 135, c.top, 100, c.Height(), TRUE);
}

// Claims the erase as done, because OnPaint fills the whole client area; a separate erase would
// flicker.
BOOL ZeltoECGDesignTool::OnEraseBkgnd(CDC*) { return TRUE; }

// The fill is prepared off screen and copied in one step. WS_CLIPCHILDREN from Create keeps the
// copy off the controls.
void ZeltoECGDesignTool::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBitmapDC canvas(dc, client.Width(), client.Height());
    canvas.dc().FillSolidRect(&client, zelto_design_tool::kFill);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &canvas.dc(), 0, 0, SRCCOPY);
}
