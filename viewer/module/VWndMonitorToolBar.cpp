/*
 * Shows the scout manager's options as check boxes and writes the user's clicks back to it. The
 * manager holds the state and the boxes only mirror it: OnBox stores a click there and, except for
 * box 1001, has the layout manager refresh the toolbars, while showing the bar reads the options
 * back through UpdateButtonStates. Two boxes depend on others: 1001 is enabled only with auto
 * sync, 1003 only with the scout line. The managers are looked up at each use and may be absent,
 * so each step tests for null.
 */
#include "viewer/module/VWndMonitorToolBar.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/config/VProperties.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVPropertyManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/ViewCommandIds.h"
#include "ui/ClientDC.h"
#include "ui/PaintDC.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/module/ViewerPropertyIds.h"

#include <algorithm>

// One range entry serves the five boxes, so their ids must stay within 1000 to 1004; a click from
// a box outside it would not reach OnBox.
BEGIN_MESSAGE_MAP(CVWndMonitorToolBar, CVStripWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_CONTROL_RANGE(BN_CLICKED, kAutoSyncBox, kFocusImageBox, OnBox)
END_MESSAGE_MAP()

namespace vwndmonitortoolbar {

constexpr UINT kButtonTheme = 901000312;
// Caption ids by box, in the order of kBoxIds.
constexpr UINT kCaptions[5] = {1190, 1191, 1193, 1192, 1335};
// The order the boxes are created in.
constexpr int kCreateOrder[5] = {0, 1, 3, 2, 4};

// The object is taken as its interface first and then cast dynamically to the concrete class, so a
// missing object and a different implementation both come back as null.
CVScoutManager* Scouts()
{
    return dynamic_cast<CVScoutManager*>(static_cast<IVScoutManager*>(GetViewerObject(corbant::kViewerScoutManager)));
}

CVLayoutManager* Layout()
{
    return dynamic_cast<CVLayoutManager*>(
        static_cast<IVLayoutManager*>(GetViewerObject(corbant::kViewerLayoutManager)));
}

void RefreshAllFrames()
{
    if (CVLayoutManager* layout = Layout())
        layout->DoCommand(corbant::kLayoutRefreshMonitorToolbars, nullptr, nullptr, nullptr);
}

// The position in kBoxIds is also the index into m_boxes and kCaptions, so the three must keep the
// same order.
int IndexOf(UINT id)
{
    for (int i = 0; i < 5; ++i)
        if (CVWndMonitorToolBar::kBoxIds[static_cast<size_t>(i)] == id)
            return i;
    return -1;
}

} // namespace vwndmonitortoolbar

// Hidden until the frame or the scout toggle shows it.
CVWndMonitorToolBar::CVWndMonitorToolBar() : CVStripWnd(kDesignHeight, 1, kBackground)
{
    // The qualified call skips this class's own SetShowState, which would look up the layout
    // manager and touch boxes that do not exist yet.
    CVStripWnd::SetShowState(0);
}

CVWndMonitorToolBar::~CVWndMonitorToolBar()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

int CVWndMonitorToolBar::OnCreate(LPCREATESTRUCT create)
{
    if (CWnd::OnCreate(create) == -1)
        return -1;
    for (int i : vwndmonitortoolbar::kCreateOrder) {
        auto box = std::make_unique<CEXButton>();
        box->Create(CVViewerMLSupport::GetString(vwndmonitortoolbar::kCaptions[i]),
                    WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 0, 0), this, kBoxIds[static_cast<size_t>(i)]);
        m_boxes[static_cast<size_t>(i)] = std::move(box);
    }
    CRect window;
    GetWindowRect(&window);
    // The zoom is taken once, from the monitor under the bar's centre; without a monitor it stays
    // 100 and the ordinary theme is used.
    if (auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager))
        if (IXMonitor* monitor = monitors->GetMonitorAtPoint(window.CenterPoint().x, window.CenterPoint().y))
            m_nZoom = monitor->GetDpiRatio();
    const int global = m_nZoom < 120   ? corbant::kGlobalResMngrOrdinary
                       : m_nZoom < 160 ? corbant::kGlobalResMngrHigh
                                       : corbant::kGlobalResMngrVeryHigh;
    if (auto* resources = GetGlobalObject<CEXResMngr>(global))
        if (ITheme* theme = resources->GetTheme(vwndmonitortoolbar::kButtonTheme))
            for (const auto& box : m_boxes)
                box->SetTheme(theme);
    for (const auto& box : m_boxes)
        box->SetBkColor(kBackground, FALSE);
    // Starting values until the first UpdateButtonStates. Box 1003 is not set, so it starts
    // unchecked like any new check box.
    SetCheck(kAutoSyncBox, 1);
    SetCheck(kSyncOtherExamBox, 0);
    SetCheck(kScoutLineBox, 1);
    SetCheck(kFocusImageBox, 1);
    return 0;
}

void CVWndMonitorToolBar::OnDestroy()
{
    for (int i : vwndmonitortoolbar::kCreateOrder) {
        auto& box = m_boxes[static_cast<size_t>(i)];
        if (box != nullptr && box->GetSafeHwnd() != nullptr)
            box->DestroyWindow();
        box.reset();
    }
    CWnd::OnDestroy();
}

CEXButton* CVWndMonitorToolBar::GetBox(UINT id) const
{
    const int index = vwndmonitortoolbar::IndexOf(id);
    return index >= 0 ? m_boxes[static_cast<size_t>(index)].get() : nullptr;
}

int CVWndMonitorToolBar::IsChecked(UINT id) const
{
    CEXButton* box = GetBox(id);
    return box != nullptr && box->GetSafeHwnd() != nullptr && box->GetCheck() == BST_CHECKED ? 1 : 0;
}

int CVWndMonitorToolBar::IsBoxEnabled(UINT id) const
{
    CEXButton* box = GetBox(id);
    return box != nullptr && box->GetSafeHwnd() != nullptr && box->IsWindowEnabled() != FALSE ? 1 : 0;
}

void CVWndMonitorToolBar::SetCheck(UINT id, int checked)
{
    if (CEXButton* box = GetBox(id); box != nullptr && box->GetSafeHwnd() != nullptr)
        box->SetCheck(checked != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void CVWndMonitorToolBar::EnableBox(UINT id, int enable)
{
    if (CEXButton* box = GetBox(id); box != nullptr && box->GetSafeHwnd() != nullptr)
        box->EnableWindow(enable != 0 ? TRUE : FALSE);
}

std::array<CRect, 5> CVWndMonitorToolBar::BoxRects(const CRect& client, int zoom,
                                                   const std::array<int, 5>& captionWidths)
{
    std::array<CRect, 5> rects{};
    if (client.Width() <= 0 || client.Height() <= 0)
        return rects;
    // At zoom 100 the padding is 20, so captions 60 and 80 wide in an area starting at 0 give
    // boxes at 10 to 90 and 100 to 200, and the third starts at 210. A negative caption width
    // counts as 0, and nothing is cut at the right edge.
    const int pad = static_cast<int>(zoom / 100.0 * 20);
    int x = client.left + 10;
    for (size_t i = 0; i < rects.size(); ++i) {
        const int width = std::max(0, captionWidths[i]) + pad;
        rects[i] = CRect(x, client.top, x + width, client.bottom);
        x += width + 10;
    }
    return rects;
}

void CVWndMonitorToolBar::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The first box stands for all five, which OnCreate makes and OnDestroy drops together; a size
    // message outside that span must not reach the loops below.
    if (cx <= 0 || cy <= 0 || m_boxes[0] == nullptr)
        return;
    std::array<int, 5> widths{};
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] = std::max(0, m_boxes[i]->GetTextWidth());
    CRect client;
    GetClientRect(&client);
    const std::array<CRect, 5> rects = BoxRects(client, m_nZoom, widths);
    for (size_t i = 0; i < rects.size(); ++i)
        m_boxes[i]->MoveWindow(&rects[i], FALSE);
}

void CVWndMonitorToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
}

int CVWndMonitorToolBar::LockSyncOtherExam()
{
    // Stays 0, meaning not locked, when the property manager or its 2D set is missing.
    int lock = 0;
    auto* properties = static_cast<IVPropertyManager*>(GetViewerObject(corbant::kViewerPropertyManager));
    if (CVProperties* twoD = properties != nullptr ? properties->GetProperties(L"2D") : nullptr)
        twoD->GetProperty(viewer_properties::kPropLockSyncOtherExam, &lock, nullptr);
    return lock;
}

void CVWndMonitorToolBar::ShowBar(int showCommand)
{
    const int lock = LockSyncOtherExam();
    if (showCommand == 5) {
        UpdateButtonStates();
    } else if (showCommand == 0) {
        // Without a layout manager a hide request ends here and the show state is left as it was;
        // SetShowState differs in applying the state regardless.
        if (vwndmonitortoolbar::Layout() == nullptr)
            return;
        // Only the box is cleared; the scout manager's own flag is not touched by hiding.
        if (lock == 0)
            SetCheck(kSyncOtherExamBox, 0);
    }
    CVStripWnd::SetShowState(showCommand);
}

void CVWndMonitorToolBar::SetShowState(int state)
{
    if (state == 5)
        UpdateButtonStates();
    else if (state == 0 && vwndmonitortoolbar::Layout() != nullptr && LockSyncOtherExam() == 0)
        SetCheck(kSyncOtherExamBox, 0);
    CVStripWnd::SetShowState(state);
}

int CVWndMonitorToolBar::UpdateButtonStates()
{
    if (CVScoutManager* scouts = vwndmonitortoolbar::Scouts()) {
        SetCheck(kAutoSyncBox, scouts->GetAutoSync());
        SetCheck(kScoutLineBox, scouts->GetScoutLine());
        SetCheck(kAllLinesBox, scouts->GetAllLines());
        SetCheck(kFocusImageBox, scouts->GetFocusImage());
    }
    // The enabling has to follow the checks above, because it reads them back from the boxes.
    // Without a scout manager it works from the checks already there.
    EnableBox(kSyncOtherExamBox, IsChecked(kAutoSyncBox));
    // A lock of 1 forces the check on. Otherwise box 1001 keeps its check here, and
    // UpdateSyncOtherExamButton is what reads it from the scout manager.
    if (LockSyncOtherExam() == 1)
        SetCheck(kSyncOtherExamBox, 1);
    EnableBox(kAllLinesBox, IsChecked(kScoutLineBox));
    return 1;
}

int CVWndMonitorToolBar::UpdateSyncOtherExamButton()
{
    CVScoutManager* scouts = vwndmonitortoolbar::Scouts();
    if (scouts == nullptr)
        return 0;
    SetCheck(kSyncOtherExamBox, scouts->GetSyncOtherExam());
    return 1;
}

void CVWndMonitorToolBar::UncheckSyncOtherExamButton()
{
    SetCheck(kSyncOtherExamBox, 0);
}

void CVWndMonitorToolBar::UpdateSync(int checked)
{
    (void)checked;
    // The value passed in plays no part; the check comes from the scout manager.
    UpdateSyncOtherExamButton();
}

void CVWndMonitorToolBar::OnBox(UINT id)
{
    // The boxes are automatic check boxes, so the click has already toggled this one and the flag
    // is its new state.
    const int flag = IsChecked(id);
    CVScoutManager* scouts = vwndmonitortoolbar::Scouts();
    CVLayoutManager* layout = vwndmonitortoolbar::Layout();
    switch (id) {
    case kAutoSyncBox:
        if (scouts != nullptr)
            scouts->SetAutoSync(flag);
        // Has to come after the manager is changed, since toolbars that read their boxes back
        // would otherwise show the old value.
        vwndmonitortoolbar::RefreshAllFrames();
        EnableBox(kSyncOtherExamBox, flag);
        break;
    case kSyncOtherExamBox:
        if (scouts != nullptr)
            scouts->SetSyncOtherExam(flag);
        if (layout != nullptr)
            layout->SetSyncOtherExam(flag);
        break;
    case kScoutLineBox:
        if (flag == 1) {
            EnableBox(kAllLinesBox, 1);
            // Unticking the scout line also clears the all-lines option in the manager, so ticking
            // it again normally brings box 1003 back enabled but unchecked.
            SetCheck(kAllLinesBox, scouts != nullptr ? scouts->GetAllLines() : 0);
        } else {
            if (scouts != nullptr)
                scouts->SetAllLines(0);
            EnableBox(kAllLinesBox, 0);
        }
        if (scouts != nullptr)
            scouts->SetScoutLine(flag);
        vwndmonitortoolbar::RefreshAllFrames();
        break;
    case kAllLinesBox:
        if (scouts != nullptr)
            scouts->SetAllLines(flag);
        vwndmonitortoolbar::RefreshAllFrames();
        break;
    case kFocusImageBox:
        if (scouts != nullptr)
            scouts->SetFocusImage(flag);
        vwndmonitortoolbar::RefreshAllFrames();
        break;
    default:
        break;
    }
}
