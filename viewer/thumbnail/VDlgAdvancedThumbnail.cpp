// The dialog's windows and what OK applies; the conditions and the list are in
// VDlgAdvancedThumbnailList.cpp.
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"
#include "ui/ListCtrl.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/thumbnail/VAdvTNMonitor.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/thumbnail/VThumbnailWnd.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <cwchar>

namespace advthumbnail {

// The common controls' LVS_EX_GRIDLINES bit, defined here under its own name and added to the
// list's extended styles in OnInitDialog.
constexpr DWORD kGridLines = 0x00000001;

constexpr UINT kTitleText = 1308;
// Command numbers for ApplyDataLayout. This one takes a monitor index and a layout name; the next
// two take a pane index, an instance and the combine value, and differ in whether ThumbnailModeOf
// asked for thumbnail mode.
constexpr UINT kApplyLayout = 1020;
constexpr UINT kShowInPane = 1021;
constexpr UINT kShowInPaneThumbnail = 1022;

// Builds the template in memory and registers it under kTemplateId. The lambda initialises a
// function-local static, so later dialogs reuse the first registration instead of building the box
// again.
void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgAdvancedThumbnail;
        CDialogTemplate box(L"Advanced thumbnail", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 420, 330, L"Tahoma", 9);
        box.GroupBox(L"Search results", D::kSearchGroup, 5, 3, 410, 118);
        // Left edges of a six-column grid, in dialog units. Box i takes column i % 6 and row i /
        // 6, rows being 12 units apart: box 7 lands at x = 78, y = 14 + 12 = 26.
        const short columns[6] = {12, 78, 144, 210, 276, 342};
        for (int i = 0; i < D::kBoxCount; ++i)
            box.AutoCheckBox(i == 0   ? L"All"
                             : i == 1 ? L"Others"
                                      : L"",
                             static_cast<int>(D::kBoxIds[i]), columns[i % 6], static_cast<short>(14 + (i / 6) * 12), 62,
                             10);
        box.PushButton(L"Condition Config", D::kConditionConfig, 342, 38, 66, 13);
        box.Control(L"", D::kList, L"SysListView32", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 12, 54, 396, 62);
        box.GroupBox(L"", D::kBarGroup, 5, 122, 410, 54);
        box.GroupBox(L"Monitor layout", D::kMonitorGroup, 5, 178, 410, 130);
        box.GroupBox(L"", D::kPreviewGroup, 12, 188, 396, 100);
        // A placeholder: CreatePreviews hides it and makes one combo box per monitor, which take
        // their row, width and height from its rectangle.
        box.ComboBox(D::kComboPlace, 12, 290, 60, 12, CBS_DROPDOWNLIST | WS_VSCROLL);
        box.AutoCheckBox(L"Show monitor layout", D::kShowLayout, 8, 314, 100, 10);
        box.DefPushButton(L"OK", IDOK, 300, 312, 54, 14);
        box.PushButton(L"Cancel", IDCANCEL, 360, 312, 54, 14);
        AfxRegisterDialogTemplate(D::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

CVLayoutManager* Layout()
{
    return vmonitorlookups::LayoutManager();
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// Place of a control in the dialog's client coordinates, as needed for creating and moving
// children. A missing control leaves the rectangle as constructed, so callers that depend on the
// place check it, as PlacePreviews does.
CRect ItemRect(CWnd& dialog, UINT id)
{
    CRect rect;
    if (CWnd* item = dialog.GetDlgItem(id)) {
        item->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

} // namespace advthumbnail

// The comma operator registers the template before the base constructor receives its id; the base
// would otherwise be given an id that nothing has been registered for yet. The rectangle is in
// screen coordinates and serves to position the window in OnInitDialog.
CVDlgAdvancedThumbnail::CVDlgAdvancedThumbnail(int left, int top, int right, int bottom, CWnd* parent)
    : CEXDialog((advthumbnail::RegisterTemplate(), kTemplateId), parent), m_monitor(left, top, right, bottom)
{
}

CVDlgAdvancedThumbnail::~CVDlgAdvancedThumbnail()
{
    ReleaseAll();
}

// Rows and columns of a layout name, or {0, 0} when it is not one, which FillCombo uses as its
// filter. Blanks around the separator are optional, so "2x3" and "2 X 3" both give {2, 3}; text
// after the second number is not looked at.
std::pair<int, int> CVDlgAdvancedThumbnail::ParseLayoutName(const CString& name)
{
    // Both numbers are read whole: "10 X 12" is ten rows of twelve.
    int rows = 0, columns = 0;
    wchar_t separator = 0;
    if (std::swscanf(name.GetString(), L"%d %lc %d", &rows, &separator, &columns) != 3 ||
        (separator != L'X' && separator != L'x') || rows < 1 || columns < 1 || rows > 64 || columns > 64)
        return {0, 0};
    // Rows come first here, while SetLayout of a preview takes the columns first, so callers have
    // to swap the pair.
    return {rows, columns};
}

CButton* CVDlgAdvancedThumbnail::GetBox(int index) const
{
    if (index < 0 || index >= kBoxCount || GetSafeHwnd() == nullptr)
        return nullptr;
    return reinterpret_cast<CButton*>(GetDlgItem(kBoxIds[index]));
}

// The preview stays owned by m_previews: the pointer is good until ReleaseAll. An index out of
// range gives null, which lets WindowProc pass on an unchecked message parameter.
CVAdvTNMonitor* CVDlgAdvancedThumbnail::GetPreview(int index) const
{
    return index >= 0 && index < GetPreviewCount() ? m_previews[static_cast<size_t>(index)].get() : nullptr;
}

CComboBox* CVDlgAdvancedThumbnail::GetCombo(int index) const
{
    return index >= 0 && index < static_cast<int>(m_combos.size()) ? m_combos[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

// The order matters: CreateBar and CreatePreviews must have made their windows before
// ShowMonitorLayout moves and shows them, and the default conditions are set only when
// LoadConditions returns 0.
BOOL CVDlgAdvancedThumbnail::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    SetWindowText(CVViewerMLSupport::GetString(advthumbnail::kTitleText));
    m_list = std::make_unique<CListCtrl>();
    // Attaches to the list view that the template already created, so no second window is made.
    m_list->SubclassDlgItem(kList, this);
    m_list->SetExtendedStyle(m_list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | advthumbnail::kGridLines);
    CreateBar();
    CreatePreviews();
    // The group boxes only frame: the controls inside them take the clicks, also the bar and
    // the previews made after them, which would lie below them.
    for (UINT id : {static_cast<UINT>(kSearchGroup), static_cast<UINT>(kBarGroup), static_cast<UINT>(kMonitorGroup),
                    static_cast<UINT>(kPreviewGroup)})
        if (CWnd* group = GetDlgItem(id))
            group->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                                SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (LoadConditions() == 0)
        DefaultConditions();
    InitColumns();
    RefreshRelatedExams();
    ShowMonitorLayout(IsDlgButtonChecked(kShowLayout) == BST_CHECKED);
    CRect window;
    GetWindowRect(&window);
    // Puts the dialog into the lower right corner of the given monitor: with a right edge of 1920
    // and a window 640 wide, x becomes 1280. The two zeros are ignored because of SWP_NOSIZE.
    SetWindowPos(nullptr, m_monitor.right - window.Width(), m_monitor.bottom - window.Height(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

void CVDlgAdvancedThumbnail::CreateBar()
{
    m_bar = std::make_unique<CVThumbnailContainer>();
    m_bar->SetEmbedded(1);
    m_bar->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, advthumbnail::ItemRect(*this, kBarGroup), this, kBarId);
    m_bar->MoveWindow(advthumbnail::ItemRect(*this, kBarGroup), TRUE);
}

// Makes a preview and a combo box for each monitor. Both vectors are filled in step, so one index
// means the same monitor in either; the other methods rely on that. Without a monitor manager a
// single pair is made.
void CVDlgAdvancedThumbnail::CreatePreviews()
{
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    const int count = monitors != nullptr ? std::max(monitors->GetMonitorCount(), 0) : 1;
    const CRect place = advthumbnail::ItemRect(*this, kComboPlace);
    for (int i = 0; i < count; ++i) {
        auto preview = std::make_unique<CVAdvTNMonitor>(i);
        // Created with an empty rectangle, since the sizes depend on the number of previews;
        // PlacePreviews sets them once they all exist.
        preview->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(), this, CVAdvTNMonitor::kFirstId + i);
        auto combo = std::make_unique<CComboBox>();
        combo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                      CRect(0, place.top, place.Width(), place.bottom), this, kFirstCombo + i);
        FillCombo(*combo, i);
        m_previews.push_back(std::move(preview));
        m_combos.push_back(std::move(combo));
    }
    if (CWnd* template_combo = GetDlgItem(kComboPlace))
        template_combo->ShowWindow(SW_HIDE);
    PlacePreviews();
    for (int i = 0; i < count; ++i) {
        CString name;
        // GetCurSel returns -1 when nothing is selected; std::max turns that into the first entry.
        m_combos[static_cast<size_t>(i)]->GetLBText(std::max(m_combos[static_cast<size_t>(i)]->GetCurSel(), 0), name);
        const auto [rows, columns] = ParseLayoutName(name);
        m_previews[static_cast<size_t>(i)]->SetLayout(columns, rows);
    }
}

// Reads the preset names from index 0 up to the first empty one. The layout choice text and names
// that do not parse are left out, so an index in the combo box is not a preset index and the
// current layout has to be found by its text.
void CVDlgAdvancedThumbnail::FillCombo(CComboBox& combo, int monitor)
{
    CVParamLayout* layout = vmonitorlookups::ParamLayout();
    const CString worklist = CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
    for (int i = 0; layout != nullptr; ++i) {
        const CString name = layout->GetISPresetName(i);
        if (name.IsEmpty())
            break;
        if (name != worklist && ParseLayoutName(name).first > 0)
            combo.AddString(name);
    }
    CString current;
    if (layout != nullptr)
        layout->GetParam(CVParamLayout::kISLayoutName, 0, &monitor, &current);
    const int found = current.IsEmpty() ? -1 : combo.FindStringExact(-1, current);
    // A current layout that is unknown or was filtered out falls back to the first entry.
    combo.SetCurSel(found >= 0 ? found : 0);
}

// Lays the previews out in a centred row, each with its monitor's aspect ratio. With a group 800
// wide, a gap of 10 and two monitors of 1600 x 1200, 790 is available, so each preview becomes 395
// x 296.
void CVDlgAdvancedThumbnail::PlacePreviews()
{
    const CRect group = advthumbnail::ItemRect(*this, kPreviewGroup);
    const CRect place = advthumbnail::ItemRect(*this, kComboPlace);
    const int count = GetPreviewCount();
    if (count == 0 || group.IsRectEmpty())
        return;
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    CRect window;
    GetWindowRect(&window);
    const int gap = static_cast<int>(10 * GetResRatio(window.CenterPoint()));
    // A single preview gets half the group's width instead of filling it; several share what the
    // gaps between them leave.
    const int available = count == 1 ? group.Width() / 2 : group.Width() - gap * (count - 1);
    std::vector<CSize> sizes;
    int total = 0, tallest = 0;
    for (int i = 0; i < count; ++i) {
        // A 4:3 shape stands in for a monitor that cannot be looked up. The lower bounds of 1
        // below keep an empty rectangle from causing a division by zero.
        RECT rect{0, 0, 1600, 1200};
        if (IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitor(i) : nullptr)
            monitor->GetMonitorRect(&rect);
        const double width = std::max<long>(rect.right - rect.left, 1);
        const double aspect = std::max<long>(rect.bottom - rect.top, 1) / width;
        CSize size(static_cast<int>(available / count), static_cast<int>(available / count * aspect));
        // Too tall for the group: the height is capped and the width follows from the aspect
        // ratio. In a group 240 high, 395 x 296 becomes 320 x 240.
        if (size.cy > group.Height())
            size = CSize(static_cast<int>(group.Height() / aspect), group.Height());
        sizes.push_back(size);
        total += size.cx + (i > 0 ? gap : 0);
        tallest = std::max<int>(tallest, size.cy);
    }
    int x = group.left + (group.Width() - total) / 2;
    for (int i = 0; i < count; ++i) {
        // Centres lower previews against the tallest one, which itself starts at the top of the
        // group.
        const int y = group.top + (tallest - sizes[static_cast<size_t>(i)].cy) / 2;
        m_previews[static_cast<size_t>(i)]->MoveWindow(x, y, sizes[static_cast<size_t>(i)].cx,
                                                       sizes[static_cast<size_t>(i)].cy, TRUE);
        m_combos[static_cast<size_t>(i)]->MoveWindow(x, place.top, place.Width(), place.Height(), TRUE);
        x += sizes[static_cast<size_t>(i)].cx + gap;
    }
}

// Shows or hides the previews and gives the space to the list. When hidden, the bar moves down
// until its bottom meets that of the monitor group, 308 - 176 = 132 units in the template, and the
// list grows by as much.
void CVDlgAdvancedThumbnail::ShowMonitorLayout(BOOL show)
{
    const CRect barGroup = advthumbnail::ItemRect(*this, kBarGroup);
    const CRect previewGroup = advthumbnail::ItemRect(*this, kMonitorGroup);
    // Computed from the group box, which stays where it is, and not from the bar's present place;
    // repeated toggling therefore does not add up.
    CRect bar = barGroup;
    if (!show)
        bar.OffsetRect(0, previewGroup.bottom - barGroup.bottom);
    if (m_bar && m_bar->GetSafeHwnd() != nullptr)
        m_bar->SetWindowPos(nullptr, bar.left, bar.top, bar.Width(), bar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    for (UINT id : {static_cast<UINT>(kMonitorGroup), static_cast<UINT>(kPreviewGroup)})
        if (CWnd* item = GetDlgItem(id))
            item->ShowWindow(show ? SW_SHOW : SW_HIDE);
    for (auto& preview : m_previews)
        preview->ShowWindow(show ? SW_SHOW : SW_HIDE);
    for (auto& combo : m_combos)
        combo->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The list and its group end just above the thumbnails.
    for (UINT id : {static_cast<UINT>(kSearchGroup), static_cast<UINT>(kList)})
        if (CWnd* item = GetDlgItem(id)) {
            // Just the bottom edge is changed, so the top stays put however often the layout is
            // switched.
            CRect rect = advthumbnail::ItemRect(*this, id);
            rect.bottom = bar.top - (id == kList ? 8 : 2);
            // The group keeps its place below the boxes it frames.
            item->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
}

// Drops a thumbnail of the bar on the preview under a screen point. The thumbnail number counts
// from the bar's first index: with first 12, thumbnail 3 is instance 15 of the unit. False when
// there is no such instance or no preview lies under the point.
bool CVDlgAdvancedThumbnail::DropAt(int thumbnail, CPoint screen)
{
    CVDataUnit* unit = m_bar ? m_bar->GetThumbnailDataUnit() : nullptr;
    CVThumbnailWnd* wnd = m_bar ? m_bar->GetThumbnailWnd() : nullptr;
    const int first = wnd != nullptr ? wnd->GetFirstIndex() : 0;
    CVDataInstanceInfo* instance = unit != nullptr && thumbnail >= 0
                                       ? unit->GetInstanceInfo(static_cast<unsigned int>(first + thumbnail))
                                       : nullptr;
    if (instance == nullptr)
        return false;
    for (int i = 0; i < GetPreviewCount(); ++i) {
        CRect rect;
        m_previews[static_cast<size_t>(i)]->GetWindowRect(&rect);
        if (!rect.PtInRect(screen))
            continue;
        m_previews[static_cast<size_t>(i)]->DropInstance(instance, screen.x, screen.y);
        // Posted, not sent, so that the preview is redrawn after the handling of the mouse release
        // has returned.
        PostMessage(kDropDone, static_cast<WPARAM>(i), 0);
        return true;
    }
    return false;
}

// Handles the dialog's own messages before the base class sees them. A thumbnail released inside
// the dialog is treated as a drop; one released outside is opened through the thumbnail window.
LRESULT CVDlgAdvancedThumbnail::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kDropDone) {
        // Looked up again by index instead of carrying a pointer, because the previews may have
        // been released before the posted message arrives.
        if (CVAdvTNMonitor* preview = GetPreview(static_cast<int>(wParam))) {
            preview->Invalidate();
            preview->RedrawCells();
        }
        return 0;
    }
    if (message == CVThumbnailWnd::kEmbeddedRelease) {
        // The casts to short keep the sign, as screen coordinates are negative on monitors left of
        // or above the primary one: 0xFF38 must be read as -200, not 65336.
        const CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect dialog;
        GetWindowRect(&dialog);
        if (dialog.PtInRect(screen))
            DropAt(static_cast<int>(wParam), screen);
        else if (CVThumbnailWnd* wnd = m_bar ? m_bar->GetThumbnailWnd() : nullptr)
            wnd->OpenThumbnailInstance(static_cast<int>(wParam));
        return 0;
    }
    if (message == kShowStudy) {
        ShowStudyThumbnails(static_cast<int>(wParam));
        return 0;
    }
    // Covers a window destroyed without OK or Cancel; after either of those there is nothing left
    // to release.
    if (message == WM_DESTROY)
        ReleaseAll();
    return CEXDialog::WindowProc(message, wParam, lParam);
}

BOOL CVDlgAdvancedThumbnail::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Combo ids were given out as kFirstCombo + monitor, so subtracting kFirstCombo gives the
    // index for both vectors.
    if (code == CBN_SELCHANGE && id >= kFirstCombo && id < kFirstCombo + m_combos.size()) {
        CString name;
        CComboBox& combo = *m_combos[id - kFirstCombo];
        combo.GetLBText(combo.GetCurSel(), name);
        const auto [rows, columns] = ParseLayoutName(name);
        m_previews[id - kFirstCombo]->SetLayout(columns, rows);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        if (id == kShowLayout) {
            ShowMonitorLayout(IsDlgButtonChecked(kShowLayout) == BST_CHECKED);
            return TRUE;
        }
        if (id == kConditionConfig) {
            OnConditionConfig();
            return TRUE;
        }
        for (int i = 0; i < kBoxCount; ++i)
            if (kBoxIds[i] == id) {
                OnBoxClicked(i);
                return TRUE;
            }
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

// Applies the chosen layouts and places the previews' images. Returns the number of cells that
// held an image; on 0, OnOK falls back to a study's series.
int CVDlgAdvancedThumbnail::ApplyPreviews(int studyListMonitor)
{
    CVLayoutManager* layout = advthumbnail::Layout();
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    int pane = 0, filled = 0;
    for (int i = 0; i < GetPreviewCount() && layout != nullptr; ++i) {
        CString name;
        m_combos[static_cast<size_t>(i)]->GetLBText(std::max(m_combos[static_cast<size_t>(i)]->GetCurSel(), 0), name);
        int monitor = i;
        // The monitor's layout is applied before its cells are placed, because the pane numbers
        // used below refer to the new arrangement.
        layout->ApplyDataLayout(advthumbnail::kApplyLayout, &monitor, &name, nullptr);
        if (name.IsEmpty())
            continue;
        CVAdvTNMonitor& preview = *m_previews[static_cast<size_t>(i)];
        // Panes are numbered on across the monitors, and empty cells count too: after a 2 x 2
        // monitor, the first cell of the next is pane 4.
        for (int c = 0; c < preview.GetCellCount(); ++c, ++pane) {
            CVDataUnit* unit = preview.GetCell(c)->dataUnit.get();
            CVDataInstanceInfo* instance = unit != nullptr ? unit->GetInstanceInfo(0) : nullptr;
            int combine = 0;
            int thumbnailMode = 0;
            if (instance != nullptr) {
                ++filled;
                CVDataSeriesInfo* series = instance->GetParentSeries();
                const CString modality = series != nullptr ? series->GetModality() : CString();
                thumbnailMode = ThumbnailModeOf(modality, i);
                combine = CombineOf(modality);
                if (i == studyListMonitor && monitors != nullptr)
                    monitors->SelectMonitor();
            }
            // A copy, since the call takes a pointer and the running count must not be changed
            // through it.
            int at = pane;
            layout->ApplyDataLayout(thumbnailMode != 0 ? advthumbnail::kShowInPaneThumbnail : advthumbnail::kShowInPane,
                                    &at, instance, &combine);
        }
    }
    return filled;
}

// Fallback when no preview holds an image: shows first instances of the study's series in the
// panes. A null study changes nothing.
void CVDlgAdvancedThumbnail::ApplyStudySeries(CVDataStudyInfo* study)
{
    CVLayoutManager* layout = advthumbnail::Layout();
    if (layout == nullptr || study == nullptr)
        return;
    int pane = 0;
    for (int i = 0; i < GetPreviewCount(); ++i)
        for (int c = 0; c < m_previews[static_cast<size_t>(i)]->GetCellCount(); ++c, ++pane) {
            CVDataSeriesInfo* series = study->GetSeriesInfo(c);
            CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(0) : nullptr;
            // The pane number still advances, as it is counted in the loop header, so a skipped
            // cell does not shift those after it.
            if (instance == nullptr)
                continue;
            int at = pane;
            int combine = 0;
            layout->ApplyDataLayout(advthumbnail::kShowInPane, &at, instance, &combine);
        }
}

// Resets the thumbnails of virtual monitors that have a study in their image set while the bar of
// their frame has no current study. Bars that already show a study are left alone.
void CVDlgAdvancedThumbnail::RefillEmptyBars()
{
    CVLayoutManager* layout = advthumbnail::Layout();
    for (int i = 0; layout != nullptr && i < layout->GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* monitor = layout->GetVirtualMonitor(i);
        CString study, series, first, second;
        if (monitor != nullptr)
            monitor->GetImageSetKeys(study, series, first, second);
        // The study key stays empty when the monitor is null, so this test also guards the use of
        // the monitor.
        CVViewerFrm* frame = study.IsEmpty() ? nullptr : layout->FindViewerFrame(monitor->GetFirstMonitor());
        CVThumbnailContainer* bar = frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
        if (bar != nullptr && bar->GetCurrentStudy() == nullptr)
            layout->ResetThumbnail(monitor);
    }
}

// Conditions are saved first and the windows released last, because the steps between still read
// the combo boxes, the previews and the selected row.
void CVDlgAdvancedThumbnail::OnOK()
{
    SaveConditions();
    // -1 matches no preview index, so without a monitor manager no monitor is treated as the one
    // with the study list.
    int studyListMonitor = -1;
    if (IXMonitorManager* monitors = vmonitorlookups::Monitors())
        studyListMonitor = monitors->GetWorklistMonitor();
    if (ApplyPreviews(studyListMonitor) == 0) {
        const int row = m_list ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
        CVDataManager* data = advthumbnail::Data();
        // List rows and m_rows share their index. The study is sought in order: the selected row,
        // the layout manager's current study, then the data manager's.
        CVDataStudyInfo* study = row >= 0 && row < static_cast<int>(m_rows.size()) && data != nullptr
                                     ? data->FindStudyByUID(m_rows[static_cast<size_t>(row)].studyUID)
                                     : nullptr;
        if (study == nullptr && advthumbnail::Layout() != nullptr)
            study = advthumbnail::Layout()->GetCurrentStudy();
        if (study == nullptr && data != nullptr)
            study = data->GetCurrentStudy();
        ApplyStudySeries(study);
    }
    RefillEmptyBars();
    if (auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager))
        if (CVTBContainerData* container = toolbox->GetTBContainerData()) {
            container->Notify(halvex::kToolboxLayoutListChanged);
            container->Notify(halvex::kToolboxPatientTabMoved);
        }
    ReleaseAll();
    CEXDialog::OnOK();
}

// The search conditions are kept on Cancel as well; just the layouts and images are not applied.
void CVDlgAdvancedThumbnail::OnCancel()
{
    SaveConditions();
    ReleaseAll();
    CEXDialog::OnCancel();
}

// The last call the window makes on its object, hence the place where a self-owning dialog can
// delete itself. Nothing may touch the members afterwards; without m_autoDelete the creator keeps
// ownership.
void CVDlgAdvancedThumbnail::PostNcDestroy()
{
    if (m_autoDelete)
        delete this;
}

// Called from OnOK, OnCancel, WM_DESTROY and the destructor, so it has to be repeatable: emptied
// containers and windows already gone are passed over. Each window is destroyed while its C++
// object still exists, so that the object can handle its closing messages.
void CVDlgAdvancedThumbnail::ReleaseAll()
{
    m_rows.clear();
    if (m_bar && m_bar->GetSafeHwnd() != nullptr)
        m_bar->DestroyWindow();
    m_bar.reset();
    for (auto& preview : m_previews)
        if (preview->GetSafeHwnd() != nullptr)
            preview->DestroyWindow();
    m_previews.clear();
    for (auto& combo : m_combos)
        if (combo->GetSafeHwnd() != nullptr)
            combo->DestroyWindow();
    m_combos.clear();
}
