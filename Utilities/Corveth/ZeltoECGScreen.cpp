/*
 * Keeps the open records, their tabs, their thumbnails and the report control in step. The
 * application's list holds the records; tabs and thumbnails carry plain pointers to them, which
 * serve as keys between the two. Opening appends to the list, and LoadAll then converts each
 * record that has no tab yet, pictures it and adds its tab. Tab and thumbnail choices meet in
 * SelectionChanged, which opens the report of the current tab. Closing deletes the report files as
 * well as the entries. Commands arrive as private messages in WindowProc.
 */
#include "Corveth/ZeltoECGScreen.h"

#include "Corveth/CorvethIds.h"
#include "Corveth/EcgConvert.h"
#include "Corveth/EcgRecord.h"
#include "Corveth/KestrinApp.h"

#include "common/VyxGF.h"
#include "ecg/VyxREFile.h"
#include "gdi/Tolvask_Util.h"

#include "Wendril/EXResMngr.h"
#include "base/CodePage.h"
#include "base/FileSystem.h"
#include "base/Library.h"
#include "base/StringArray.h"
#include "ui/CommonControls.h"
#include "ui/FileDialog.h"
#include "ui/User.h"
#include "ui/WinStyles.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

BEGIN_MESSAGE_MAP(ZeltoECGScreen, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_NOTIFY(TCN_SELCHANGE, corveth::IDC_SCREEN_TABS, OnSelchangeTab)
END_MESSAGE_MAP()

namespace zelto_ecg_screen {

constexpr LPCWSTR kBoxTitle = L"Corveth";
constexpr UINT kThumbnailId = 1004;
constexpr UINT kDesignToolId = 1005;
constexpr UINT kReportCtrlId = 1006;
constexpr UINT kTabId = corveth::IDC_SCREEN_TABS;
constexpr DWORD kMultiline = 0x0200;
constexpr UINT kTabThemeId = 914000021;
constexpr LPCWSTR kSettingsFile = L"EcgSetting.xml";
constexpr int kMaxPictureNames = 1000;

// The path is passed to stat as UTF-8. Folders count as existing too, and a path that cannot be
// examined counts as missing.
bool Exists(const CString& path)
{
    struct stat st {};
    return ::stat(base::ToNarrow(path.GetString(), CP_UTF8).c_str(), &st) == 0;
}

// XDG_CONFIG_HOME counts only when it is an absolute path: a relative value such as conf is
// ignored and .config under HOME is used. The result ends in a slash, so callers append the file
// name directly.
CString ConfigFolder()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string folder =
        config != nullptr && *config == '/' ? config : std::string(home != nullptr ? home : "") + "/.config";
    return CString(base::ToWide(folder + "/pelidor/", CP_UTF8).c_str());
}

} // namespace zelto_ecg_screen

// Speed and gains are starting values that OnCreate replaces with the stored ones; the three
// rhythm leads are not touched there.
ZeltoECGScreen::ZeltoECGScreen() : m_ctrl(nullptr, 1, nullptr)
{
    m_info.nSpeed = VYX_ECG_SPEED_25;
    m_info.nLimbGain = VYX_ECG_GAIN_10;
    m_info.nChestGain = VYX_ECG_GAIN_10;
    m_info.nRhythmLead1 = VYX_ECG_LEAD_II;
    m_info.nRhythmLead2 = VYX_ECG_LEAD_V1;
    m_info.nRhythmLead3 = VYX_ECG_LEAD_V5;
}

// The band's choices change m_option in memory, and here they reach the disk. Members are still
// alive in the destructor's body.
ZeltoECGScreen::~ZeltoECGScreen()
{
    SaveSettings();
}

BOOL ZeltoECGScreen::Create(CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), parent, id);
}

// The user's own file wins; until one has been saved, the settings come from the path MakePath
// builds without a folder.
CString ZeltoECGScreen::SettingsReadPath()
{
    const CString own = zelto_ecg_screen::ConfigFolder() + zelto_ecg_screen::kSettingsFile;
    if (zelto_ecg_screen::Exists(own))
        return own;
    return VyxGF::MakePath(L"", zelto_ecg_screen::kSettingsFile);
}

// Creates the folder first, since it may not exist before the first save. Writing goes to the
// user's folder even if the settings were read from elsewhere.
CString ZeltoECGScreen::SettingsWritePath()
{
    const CString folder = zelto_ecg_screen::ConfigFolder();
    VyxGF::CreateDir(folder);
    return folder + zelto_ecg_screen::kSettingsFile;
}

void ZeltoECGScreen::SaveSettings()
{
    m_option.Save(SettingsWritePath());
}

// The order matters. The tab control must exist before the report control, which is its child, and
// the options must be open and the report control created before the design band initializes,
// because the band reads the former and loads a design into the latter.
int ZeltoECGScreen::OnCreate(LPCREATESTRUCT cs)
{
    using namespace zelto_ecg_screen;
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    m_thumbnail.Create(this, kThumbnailId);
    m_designTool.Create(this, kDesignToolId);
    m_tab.Create(WS_CHILD | WS_VISIBLE | kMultiline, CRect(), this, kTabId);
    // The tab theme comes with the control themes; until then the strip is a plain one.
    if (CEXResMngr* manager = CKestrinApp::ResourceManager(1))
        if (ITheme* theme = manager->GetTheme(kTabThemeId))
            m_tab.SetTheme(theme);
    // Created without WS_VISIBLE: it stays hidden until ShowCurrent has a report to show.
    m_ctrl.Create(WS_CHILD, CRect(), &m_tab, kReportCtrlId);
    m_option.Open(SettingsReadPath());
    // Set after the file is read, so it overrides a stored shape.
    m_option.nGlassShape = 1;
    m_designTool.Initialize();
    m_info.nSpeed = m_option.nSpeed;
    m_info.nLimbGain = m_option.nLimbGain;
    m_info.nChestGain = m_option.nChestGain;
    m_ctrl.GetGlassOutlinePen().SetPenWidth(Gdiplus::UnitPixel, 3.0f);
    m_ctrl.GetGlassCenterPen().SetPenWidth(Gdiplus::UnitPixel, 3.0f);
    m_ctrl.SetDisplayInfo(m_info);
    m_ctrl.Refresh();
    return 0;
}

// The child windows still exist while the parent handles WM_DESTROY, so tabs and thumbnails can be
// emptied here.
void ZeltoECGScreen::OnDestroy()
{
    CloseAll();
    CWnd::OnDestroy();
}

void ZeltoECGScreen::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

// Places the thumbnails, the tab control, the design band at the bottom of the tab's frame and the
// report above it.
void ZeltoECGScreen::RecalcLayout()
{
    CRect r;
    GetClientRect(&r);
    // A size message can arrive before OnCreate has made the tab control, and there is nothing to
    // lay out at zero height.
    if (m_tab.GetSafeHwnd() == nullptr || r.Height() <= 0)
        return;
    if (m_thumbnail.GetSafeHwnd() != nullptr)
        m_thumbnail.PlaceInRect(r);
    m_tab.MoveWindow(r.left + kStripWidth, r.top, r.right - (r.left + kStripWidth), r.Height(), TRUE);
    CRect frame = m_tab.GetFrameRect();
    frame.DeflateRect(kFrameInset, kFrameInset);
    m_designTool.PlaceInRect(CRect(frame.left, frame.bottom - ZeltoECGDesignTool::kHeight, frame.right, frame.bottom));
    // The report control is a child of the tab control, the design band a child of the screen. The
    // strip's width is therefore taken off here: a frame edge at kStripWidth + 10 becomes 10. The
    // top needs no shift because the tab control starts at the client's top.
    m_rcReport = CRect(frame.left - kStripWidth, frame.top, frame.right - kStripWidth,
                       frame.bottom - ZeltoECGDesignTool::kHeight);
    if (m_ctrl.GetSafeHwnd() != nullptr) {
        m_ctrl.MoveWindow(&m_rcReport, TRUE);
        // The fit depends on the control's size, so it follows the move.
        m_ctrl.FitToControl(2, 1, TRUE);
    }
}

// LoadRecord stored the pointer as the tab's item data. The tab does not own the record, so the
// pointer is good only while the record is in the application's list. A position out of range
// gives null.
tagECG_RECORD* ZeltoECGScreen::RecordOfTab(int position) const
{
    if (position < 0 || position >= m_tab.GetItemCount())
        return nullptr;
    TCITEMW item{};
    item.mask = TCIF_PARAM;
    if (!m_tab.GetItem(position, &item))
        return nullptr;
    return reinterpret_cast<tagECG_RECORD*>(item.lParam);
}

// Texts are cut to fit the buffer of 260 characters, terminator included; a bad position gives an
// empty string.
CString ZeltoECGScreen::GetTabText(int position) const
{
    wchar_t text[260] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 260;
    if (position < 0 || position >= m_tab.GetItemCount() || !m_tab.GetItem(position, &item))
        return CString();
    return CString(text);
}

// A null record gives -1 without a search, so a tab that has no record is never matched by
// accident.
int ZeltoECGScreen::FindTab(const tagECG_RECORD* record) const
{
    for (int i = 0; record != nullptr && i < m_tab.GetItemCount(); ++i)
        if (RecordOfTab(i) == record)
            return i;
    return -1;
}

// Compares the source path as well as the pointer, so a file opened a second time, which has a new
// record, does not get a second tab.
bool ZeltoECGScreen::IsShown(const tagECG_RECORD& record) const
{
    for (int i = 0; i < m_tab.GetItemCount(); ++i)
        if (const tagECG_RECORD* shown = RecordOfTab(i))
            if (shown == &record || shown->mferpath == record.mferpath)
                return true;
    return false;
}

// Finds a free picture name for title: ecg.jpg first, then ecg_2.jpg, ecg_3.jpg and so on. A name
// is also taken if its _000 form exists. Nothing is created here, so the name is held only once
// the picture is written. Without a folder, or after kMaxPictureNames tries, the result is empty.
CString ZeltoECGScreen::ClaimPicturePath(const CString& title)
{
    const CString folder = m_thumbnail.GetFolder();
    if (folder.IsEmpty())
        return CString();
    for (int n = 1; n <= zelto_ecg_screen::kMaxPictureNames; ++n) {
        CString name = title;
        if (n > 1)
            name.AppendFormat(L"_%d", n);
        const CString path = VyxGF::MakePath(folder, name + L".jpg");
        if (!zelto_ecg_screen::Exists(path) && !zelto_ecg_screen::Exists(VyxGF::MakePath(folder, name + L"_000.jpg")))
            return path;
    }
    return CString();
}

// Walks the whole list, leaving it to LoadRecord to skip records already shown. The result is the
// length of the list, not the number of new tabs.
int ZeltoECGScreen::LoadAll()
{
    CKestrinApp* app = GetKestrinApp();
    ECG_RECORD_LIST* list = app != nullptr ? app->GetRecordList() : nullptr;
    if (list == nullptr)
        return 0;
    const int count = static_cast<int>(list->size());
    // The flag is 1 while more records follow, which puts off the display work: with three records
    // the calls get 1, 1 and 0.
    for (int i = 0; i < count; ++i)
        LoadRecord((*list)[static_cast<size_t>(i)].get(), i + 1 < count ? 1 : 0);
    return count;
}

// Converts one record, takes its picture and appends its tab. A failed conversion or a report that
// does not open ends the call before a tab is added.
void ZeltoECGScreen::LoadRecord(tagECG_RECORD* record, int more)
{
    CKestrinApp* app = GetKestrinApp();
    if (record == nullptr || app == nullptr || IsShown(*record))
        return;
    {
        // The inner block ends this file object's life before the report control opens the report
        // below.
        VyxREFile file(nullptr, 1, nullptr);
        CString reason;
        if (!ConvertRecord(file, *record, app->GetWorkFolder().Path(), &reason)) {
            // The box's own line, then which record and why, under the program's own title.
            ::MessageBoxW(GetSafeHwnd(), L"Fail to convert MFER.\n\n" + record->mferpath + L"\n" + reason,
                          zelto_ecg_screen::kBoxTitle, MB_OK);
            return;
        }
    }
    if (!static_cast<VyxREFile&>(m_ctrl).Open(record->reportpath))
        return;
    const CString name = VyxGF::ExtractName(record->mferpath, 1);
    // The tab shows the name with its extension, while the picture name is built from the name
    // without it.
    const CString picture = ClaimPicturePath(VyxGF::ExtractName(record->mferpath, 0));
    CStringArray files;
    // Without a free path MakeImage is not called. A missing picture costs the thumbnail only; the
    // tab is added all the same.
    const bool pictured = !picture.IsEmpty() &&
                          m_ctrl.MakeImage(picture, files, TOLVASK_IMAGEFORMAT_JPEG, 80, nullptr) &&
                          files.GetSize() > 0;
    const int position = m_tab.GetItemCount();
    // The record's address becomes the item data that RecordOfTab reads back.
    m_tab.InsertItem(TCIF_TEXT | TCIF_PARAM, position, name, 0, reinterpret_cast<LPARAM>(record));
    m_tab.SetCurSel(position);
    if (pictured) {
        m_thumbnail.ClearSelection();
        // Only the first picture made for the report goes into the strip.
        m_thumbnail.AddThumbnail(files.GetAt(0), name, record, position, 1);
    }
    if (!more) {
        m_thumbnail.Invalidate(FALSE);
        ShowCurrent();
        RecalcLayout();
    }
}

// Adds the chosen files to the application's list first and loads them together afterwards.
// Cancelling changes nothing.
void ZeltoECGScreen::OpenFiles()
{
    CFileDialog dialog(TRUE, nullptr, nullptr, 0x206, L"*.mwf|*.mwf|", this);
    CKestrinApp* app = GetKestrinApp();
    if (dialog.DoModal() != IDOK || app == nullptr || app->GetRecordList() == nullptr)
        return;
    for (POSITION at = dialog.GetStartPosition(); at != nullptr;)
        AddMferFile(dialog.GetNextPathName(at), *app->GetRecordList());
    LoadAll();
}

// Opens the current tab's report in the control. Compare mode outlasts a change of tab, so the
// other reports are added again for the new one.
void ZeltoECGScreen::ShowCurrent()
{
    m_ctrl.ShowWindow(SW_SHOW);
    if (const tagECG_RECORD* record = RecordOfTab(m_tab.GetCurSel())) {
        static_cast<VyxREFile&>(m_ctrl).Open(record->reportpath);
        if (m_bCompare)
            AddCompares();
    }
}

// Lays the other records' reports over the current one. The current record is skipped, as are
// records without a report path.
void ZeltoECGScreen::AddCompares()
{
    CKestrinApp* app = GetKestrinApp();
    ECG_RECORD_LIST* list = app != nullptr ? app->GetRecordList() : nullptr;
    if (list == nullptr)
        return;
    const tagECG_RECORD* current = RecordOfTab(m_tab.GetCurSel());
    UINT id = 0;
    const size_t count = list->size();
    for (size_t i = 0; i < count; ++i) {
        const tagECG_RECORD* record = (*list)[i].get();
        if (record == current || record->reportpath.IsEmpty())
            continue;
        if (m_ctrl.AddCompare(record->reportpath, Gdiplus::Color(0xFF808080), id))
            m_ctrl.SetCurrentCompare(id);
    }
}

// Brings the control and the thumbnails in line with the tab selection. Code that moves the
// selection itself must call this, because setting a tab control's selection from code sends no
// TCN_SELCHANGE.
void ZeltoECGScreen::SelectionChanged()
{
    const int position = m_tab.GetCurSel();
    if (position < 0) {
        RecalcLayout();
    } else {
        ShowCurrent();
        m_thumbnail.ClearSelection();
        m_thumbnail.SelectByRecord(RecordOfTab(position));
    }
    m_thumbnail.Invalidate(FALSE);
}

void ZeltoECGScreen::OnSelchangeTab(NMHDR*, LRESULT* result)
{
    SelectionChanged();
    if (result != nullptr)
        *result = 0;
}

// Removes one record everywhere. The report file goes first, while the record can still give its
// path, and the list entry goes last, because the tab and thumbnail steps still use the pointer.
void ZeltoECGScreen::CloseCurrent()
{
    const int position = m_tab.GetCurSel();
    if (position < 0)
        return;
    tagECG_RECORD* record = RecordOfTab(position);
    if (record != nullptr && !record->reportpath.IsEmpty())
        VyxGF::DeleteFileW(record->reportpath, 0);
    m_tab.DeleteItem(position);
    // The last remaining tab becomes current: with two left that is position 1, with none left it
    // is -1, which means no selection.
    m_tab.SetCurSel(m_tab.GetItemCount() - 1);
    m_thumbnail.RemoveByRecord(record);
    if (CKestrinApp* app = GetKestrinApp())
        if (ECG_RECORD_LIST* list = app->GetRecordList())
            for (auto it = list->begin(); it != list->end(); ++it)
                if (it->get() == record) {
                    list->erase(it);
                    // Erasing invalidates the iterator, so the loop must stop here.
                    break;
                }
    m_ctrl.Clear();
    m_ctrl.ShowWindow(SW_HIDE);
    // Shows the control again if a tab remains, otherwise it stays hidden.
    SelectionChanged();
}

// Also called from OnDestroy, so the tab and report controls are tested before use. It leaves the
// follow-up of SelectionChanged to the caller, as the WM_ECG_CLOSE_ALL case does.
void ZeltoECGScreen::CloseAll()
{
    if (CKestrinApp* app = GetKestrinApp())
        if (ECG_RECORD_LIST* list = app->GetRecordList()) {
            // The paths are stored in the records, so the files must be deleted before the list is
            // freed.
            for (const auto& record : *list)
                if (!record->reportpath.IsEmpty())
                    VyxGF::DeleteFileW(record->reportpath, 0);
            FreeRecordList(*list);
        }
    m_thumbnail.RemoveAll();
    if (m_tab.GetSafeHwnd() != nullptr) {
        m_tab.DeleteAllItems();
        m_tab.SetCurSel(-1);
    }
    if (m_ctrl.GetSafeHwnd() != nullptr) {
        m_ctrl.Clear();
        m_ctrl.ShowWindow(SW_HIDE);
    }
}

// With no thumbnail selected, or one whose record has no tab, FindTab gives -1 and the current tab
// stays.
void ZeltoECGScreen::SelectThumbnailRecord()
{
    const int position = FindTab(m_thumbnail.GetSelectedRecord());
    if (position >= 0) {
        m_tab.SetCurSel(position);
        SelectionChanged();
    }
}

// Carries out the tool code that comes in lParam of WM_ECG_TOOL; an unknown code does nothing.
void ZeltoECGScreen::RunTool(int code)
{
    switch (code) {
    case 1:
        m_ctrl.SetDragMode(VYX_RE_DRAG_NONE);
        break;
    case 2:
        m_ctrl.SetDragMode(2);
        break;
    case 3:
        m_ctrl.SetDragMode(VYX_RE_DRAG_GLASS);
        break;
    case 4:
        m_ctrl.ZoomIn(10);
        break;
    case 5:
        m_ctrl.ZoomOut(10);
        break;
    case 6:
        m_ctrl.FitToControl(2, 1, TRUE);
        break;
    case 7:
        // Codes 7 and 10 use the same horizontal measure and differ in the tick, off here and on
        // there.
        m_ctrl.ShowTick(0);
        m_ctrl.SetDragMode(VYX_RE_DRAG_HORZ_MEASURE);
        break;
    case 8:
        m_ctrl.SetDragMode(VYX_RE_DRAG_VERT_MEASURE);
        break;
    case 9:
        m_ctrl.SetDragMode(VYX_RE_DRAG_SMART_MEASURE);
        break;
    case 10:
        m_ctrl.SetDragMode(VYX_RE_DRAG_HORZ_MEASURE);
        m_ctrl.ShowTick(1);
        break;
    case 11:
        m_ctrl.ClearMeasure(1);
        break;
    case 12:
    case 13:
        // Either switch turns compare off again, whichever arrangement turned it on.
        m_bCompare = m_bCompare ? 0 : 1;
        if (m_bCompare) {
            // Code 12 selects mode 2 and code 13 mode 1, set before the reports are added.
            // Pressing 12 and then 13 therefore ends with compare off, not in mode 1.
            m_ctrl.SetCompareMode(code == 12 ? 2 : 1);
            AddCompares();
        } else {
            m_ctrl.RemoveCompareAll(1);
        }
        m_ctrl.Refresh();
        break;
    default:
        break;
    }
}

// Handles the private messages and then passes every message on to the base class, which the
// message map entries depend on.
LRESULT ZeltoECGScreen::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case corveth::WM_ECG_OPEN_FILES:
        OpenFiles();
        break;
    case corveth::WM_ECG_CLOSE:
        CloseCurrent();
        break;
    case corveth::WM_ECG_CLOSE_ALL:
        CloseAll();
        // CloseAll leaves no tab selected, so this call redoes the layout and repaints the
        // thumbnail strip.
        SelectionChanged();
        break;
    case corveth::WM_ECG_TOOL:
        RunTool(static_cast<int>(lParam));
        break;
    case corveth::WM_ECG_SELECT_THUMBNAIL:
        SelectThumbnailRecord();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
