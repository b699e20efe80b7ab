/*
 * Runs the thumbnail bar of a viewer frame: a thumbnail page and a capture page chosen by a tab
 * strip, with paging and shift buttons around them. OnCreate makes the child windows, OnSize
 * places them, and tab changes and paging end in UpdateScrollButtons so that the buttons fit the
 * page shown. Position and visibility are kept in the toolbox by frame index, or in the bar itself
 * in display mode 1. The shift buttons act on the frame's layout through the layout manager. An
 * embedded bar shows the thumbnail pane alone.
 */
#include "viewer/thumbnail/VAviWriter.h"
#include "viewer/thumbnail/VThumbnailContainer.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXTabCtrl.h"
#include "Wendril/RImage.h"
#include "Ylvane/XTooltipWnd.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXCaptureManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/SystemError.h"
#include "ui/GdiPlusImage.h"
#include "ui/PaintDC.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/FrameMenuCommandIds.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRenderer.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/thumbnail/VThumbnailWnd.h"
#include "viewer/thumbnail/VThumbnaillist4Capture.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/module/ViewerTooltipTimes.h"
#include "viewer/toolbox/ToolboxNoticeIds.h"

#include <algorithm>

// The range entry takes every id from kOneBackId to kPageForwardId, so no other control of the bar
// may use an id between them.
BEGIN_MESSAGE_MAP(CVThumbnailContainer, CVStripWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_NOTIFY(TCN_SELCHANGE, CVThumbnailContainer::kTabId, OnTabChange)
    ON_COMMAND(CVThumbnailContainer::kPreviousId, OnPrevious)
    ON_COMMAND(CVThumbnailContainer::kNextId, OnNext)
    ON_COMMAND_RANGE(CVThumbnailContainer::kOneBackId, CVThumbnailContainer::kPageForwardId, OnShiftCommand)
END_MESSAGE_MAP()

namespace thumbnailcontainer {

constexpr UINT kButtonTheme = 901000400;
constexpr UINT kTabTheme = 914000021;
// In both pairs the first image is for a bar taller than wide and the second for any other, as
// UpdateScrollButtons picks them.
constexpr UINT kPreviousImage[2] = {1010206000, 1010208000};
constexpr UINT kNextImage[2] = {1010202000, 1010204000};
constexpr UINT kCursor = 6053;
constexpr int kLayoutFrameIndex = 9000;
constexpr UINT kShiftLayout = 1023;
constexpr UINT kApplyLayout = 1000;
// The image-set name a frame keeps while it shows its study type's own grid.
constexpr UINT kEnhancedLayoutText = 1330;
constexpr UINT kTabVertical = 0x0080;
constexpr UINT kTabFixedWidth = 0x0400;
constexpr UINT kTabBottom = 0x0002;
constexpr UINT kListNoColumnHeader = 0x4000;
constexpr UINT kListNoScroll = 0x2000;
constexpr UINT kListAlignLeft = 0x0800;
constexpr UINT kListShareImageLists = 0x0040;

// Shift-button bitmaps by zoom band: vertical one-back, page-back, one-forward, page-forward,
// then the horizontal four.
constexpr UINT kShiftBitmaps[3][8] = {
    {6466, 6465, 6471, 6429, 6463, 6464, 6462, 6461},
    {6473, 6474, 6475, 6476, 6478, 6477, 6472, 6480},
    {6434, 6435, 6470, 6460, 6430, 6431, 6432, 6433},
};

int ZoomBand(float ratio)
{
    // Rounding to whole percents keeps a ratio that is a hair below a limit in the right band:
    // 1.1999 gives 120 and so band 1, while 1.19 gives 119 and band 0. From 160 percent on it is
    // band 2.
    const int percent = static_cast<int>(ratio * 100.0F + 0.5F);
    return percent < 120 ? 0 : percent < 160 ? 1 : 2;
}

CEXResMngr* Resources(CWnd* window)
{
    // The lookup goes by the screen point at the window's centre, as in RatioOf, so images and
    // ratio are chosen for the same place.
    CRect rect;
    window->GetWindowRect(&rect);
    return static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
}

float RatioOf(CWnd* window)
{
    CRect rect;
    window->GetWindowRect(&rect);
    return GetResRatio(rect.CenterPoint());
}

// The frame's services come from the library's own slots, as the frame takes them.
CVToolboxDataManager* Toolbox()
{
    return static_cast<CVToolboxDataManager*>(::GetViewerObject(corbant::kViewerToolboxDataManager));
}

// The slot holds the layout manager as its interface; the manager's own operations are
// reached only when the object is the manager (test stand-ins answer the interface alone).
IVLayoutManager* LayoutInterface()
{
    return static_cast<IVLayoutManager*>(::GetViewerObject(corbant::kViewerLayoutManager));
}

CVLayoutManager* Layout()
{
    // The result is null both for an empty slot and for an object of another class, so callers
    // have to check it.
    return dynamic_cast<CVLayoutManager*>(LayoutInterface());
}

IXCaptureManager* Captures()
{
    return GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
}

void ShowIfMade(CWnd* window, int show)
{
    // Children that are not made yet, or whose window is gone, are passed over, so callers need no
    // check of their own at any stage of the bar's life.
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->ShowWindow(show);
}

void PlaceIfMade(CWnd* window, const CRect& rect)
{
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->MoveWindow(&rect, TRUE);
}

} // namespace thumbnailcontainer

CVThumbnailContainer::CVThumbnailContainer() : CVStripWnd(kDesignSize, -1, RGB(0, 0, 0))
{
    Gdiplus::GdiplusStartupInput input;
    // GDI+ has to run before the bar draws or loads images with it; the destructor closes it with
    // the same token.
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
}

CVThumbnailContainer::~CVThumbnailContainer()
{
    // The capture manager holds a bare pointer to the list, given in OnCreate under the same
    // m_embedded test. It has to be withdrawn while the list still exists.
    if (m_embedded == 0 && m_captures)
        if (IXCaptureManager* manager = thumbnailcontainer::Captures())
            manager->UnregisterWindow(m_captures.get());
    if (m_hsmTimer != 0 && GetSafeHwnd() != nullptr)
        KillTimer(kHsmTimer);
    // The renderer stops first, while the parameter set, the view and the window it works with are
    // all still there.
    if (m_renderer)
        m_renderer->Stop();
    if (m_paramSet) {
        // The view and the renderer leave the parameter set before any of the three is freed, so
        // the set is not left with pointers to dead observers.
        if (m_view)
            m_paramSet->Detach(m_view.get());
        if (m_renderer)
            m_paramSet->Detach(m_renderer.get());
    }
    // The relation was made from bare pointers to the window, view, renderer and parameter set, so
    // it goes before they do. An id of 0 means that none was made.
    if (auto* relations = vmonitorlookups::RelationManager(); relations != nullptr && m_relation != 0) {
        relations->DeleteRelation(m_relation);
    }
    m_paramSet.reset();
    m_renderer.reset();
    if (m_wnd && m_wnd->GetSafeHwnd() != nullptr)
        m_wnd->DestroyWindow();
    m_wnd.reset();
    m_view.reset();
    m_dataUnit.reset();
    // This closes what the constructor started and stays behind the resets above, so those objects
    // are gone before GDI+ is.
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

int CVThumbnailContainer::OnCreate(LPCREATESTRUCT cs)
{
    using namespace thumbnailcontainer;
    // Returning -1 makes the creation of the window fail.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    const float ratio = RatioOf(this);
    CreateButtons(ratio);
    m_captures = std::make_unique<CVThumbnaillist4Capture>();
    m_captures->Create(WS_CHILD | WS_VISIBLE | kListNoColumnHeader | kListNoScroll | kListAlignLeft |
                           kListShareImageLists | LVS_SHOWSELALWAYS,
                       CRect(), this, kCaptureListId);
    // An embedded bar does not register its list, and the destructor repeats this test so that the
    // two calls stay paired.
    if (m_embedded == 0)
        if (IXCaptureManager* manager = Captures())
            manager->RegisterWindow(m_captures.get());
    m_tab = std::make_unique<CEXTabCtrl>();
    m_tab->Create(WS_CHILD | WS_VISIBLE | kTabFixedWidth | kTabBottom, CRect(), this, kTabId);
    if (CEXResMngr* resources = Resources(this))
        m_tab->SetTheme(resources->GetTheme(kTabTheme));
    m_tab->SetTransparentClient(1);
    // The pages and buttons lie over the strip's page frame, so the strip goes below them.
    m_tab->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The pane has to exist before ShowTab below, which shows it and asks it whether it can page.
    CreateSeries();
    if (m_embedded != 0) {
        m_captures->ShowWindow(SW_HIDE);
    } else {
        m_tab->InsertItem(0, CVViewerMLSupport::GetString(kSeriesModeText));
        m_tab->InsertItem(1, CVViewerMLSupport::GetString(kCaptureText));
        // SetCurSel sends no TCN_SELCHANGE, so the page has to be shown by the call that follows.
        m_tab->SetCurSel(0);
        ShowTab(0);
    }
    m_tooltip = std::make_unique<CXTooltipWnd>();
    m_tooltip->Create(this, 0);
    m_tooltip->SetDelayTime(viewer_tooltip::kShowMs, viewer_tooltip::kHideMs);
    return 0;
}

void CVThumbnailContainer::CreateButtons(float ratio)
{
    using namespace thumbnailcontainer;
    // Without a resource manager the buttons are still made, only without theme and icons.
    CEXResMngr* resources = Resources(this);
    ITheme* theme = resources != nullptr ? resources->GetTheme(kButtonTheme) : nullptr;
    for (int i = 0; i < 2; ++i) {
        // The images stay with the resource manager: the bar keeps plain pointers and does not
        // free them.
        m_previousImages[i] =
            resources != nullptr ? dynamic_cast<CRImage*>(resources->GetImage(kPreviousImage[i])) : nullptr;
        m_nextImages[i] = resources != nullptr ? dynamic_cast<CRImage*>(resources->GetImage(kNextImage[i])) : nullptr;
    }
    auto make = [&](UINT id) {
        auto button = std::make_unique<CEXButton>();
        button->Create(L"", WS_CHILD | WS_VISIBLE, CRect(), this, id);
        button->SetTheme(theme);
        return button;
    };
    m_previous = make(kPreviousId);
    // The tall bar's icon is just a start; UpdateScrollButtons replaces it by the bar's shape and
    // by whether there is anything to page to.
    m_previous->SetIcon(m_previousImages[0]);
    m_next = make(kNextId);
    m_next->SetIcon(m_nextImages[0]);
    // This order gives m_shift its meaning: 0 one back, 1 page back, 2 one forward, 3 page
    // forward. GetButton, LayoutButtons and the columns of kShiftBitmaps rely on it.
    const UINT shiftIds[4] = {kOneBackId, kPageBackId, kOneForwardId, kPageForwardId};
    for (int i = 0; i < 4; ++i)
        m_shift[i] = make(shiftIds[i]);
    LoadShiftImages(ratio);
}

void CVThumbnailContainer::LoadShiftImages(float ratio)
{
    using namespace thumbnailcontainer;
    // Both orientations are loaded at once, so ApplyBarOrientation has only to swap icons.
    // Orientation 0 is the tall bar and 1 the row.
    const int band = ZoomBand(ratio);
    for (int orientation = 0; orientation < 2; ++orientation)
        for (int i = 0; i < 4; ++i) {
            auto image = std::make_unique<CRImage>();
            // The column is orientation * 4 + i: at ratio 1.25 the band is 1, and the row's
            // one-forward button (orientation 1, i 2) takes column 6, bitmap 6472. Magenta is the
            // mask colour.
            image->SetResource(L"Halvex.dll", kShiftBitmaps[band][orientation * 4 + i], 4, 1, 0, 0, MASK_MODE_COLOR,
                               RGB(255, 0, 255));
            m_shiftImages[orientation][i] = std::move(image);
        }
}

void CVThumbnailContainer::CreateSeries()
{
    // An exception is traced and goes no further, so the bar can be left with some of these
    // members missing. That is why other methods test m_wnd, m_view and m_paramSet before using
    // them.
    try {
        auto* relations = vmonitorlookups::RelationManager();
        m_wnd = std::make_unique<CVThumbnailWnd>();
        m_renderer = std::make_unique<CVThumbnailRenderer>();
        m_view = std::make_unique<CVThumbnailView>();
        m_paramSet = std::make_unique<CVThumbnailParamSet>();
        m_wnd->Create(nullptr, L"Thumnail", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(), this, kThumbnailWndId);
        m_wnd->SetOwnerBar(this);
        // Without the relation manager the pane's window exists, but neither view nor renderer is
        // attached to the parameter set and m_relation is left unset.
        if (relations == nullptr)
            return;
        m_relation =
            relations->CreateRelation(m_wnd.get(), m_view.get(), m_renderer.get(), m_paramSet.get(), nullptr, nullptr);
        // From here on the view and the renderer observe the parameter set; the destructor
        // detaches both.
        m_paramSet->Attach(m_view.get());
        m_paramSet->Attach(m_renderer.get());
    } catch (...) {
        ZeltoTraceEx(L"\r\nCVThumbnailContainer::CreateSeries Failed, Error : %d", static_cast<int>(GetLastError()));
    }
}

void CVThumbnailContainer::OnDestroy()
{
    // Clearing the mark keeps the destructor from stopping the timer a second time.
    if (m_hsmTimer != 0) {
        KillTimer(kHsmTimer);
        m_hsmTimer = 0;
    }
    // The tooltip is a window of its own, so it is destroyed before its object is freed.
    if (m_tooltip && m_tooltip->GetSafeHwnd() != nullptr)
        m_tooltip->DestroyWindow();
    m_tooltip.reset();
    for (auto& orientation : m_shiftImages)
        for (auto& image : orientation)
            image.reset();
    CWnd::OnDestroy();
}

// The margins between the pages and the buttons take the toolbox windows' background.
void CVThumbnailContainer::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(108, 111, 133));
}

BOOL CVThumbnailContainer::OnSetCursor(CWnd*, UINT, UINT)
{
    // TRUE ends the handling of WM_SETCURSOR. Otherwise the default handling would put the class
    // cursor back over the one set in OnMouseMove.
    return TRUE;
}

void CVThumbnailContainer::OnMouseMove(UINT flags, CPoint point)
{
    CRect rect;
    GetWindowRect(&rect);
    CHANGECURSOR(rect.CenterPoint(), thumbnailcontainer::kCursor, GetViewerModuleInstance());
    CWnd::OnMouseMove(flags, point);
}

CEXButton* CVThumbnailContainer::GetButton(UINT id) const
{
    switch (id) {
    case kPreviousId:
        return m_previous.get();
    case kNextId:
        return m_next.get();
    case kOneBackId:
        return m_shift[0].get();
    case kPageBackId:
        return m_shift[1].get();
    case kOneForwardId:
        return m_shift[2].get();
    case kPageForwardId:
        return m_shift[3].get();
    default:
        return nullptr;
    }
}

// Position and visibility ---------------------------------------------------------------

int CVThumbnailContainer::DisplayMode()
{
    CVLayoutManager* layout = thumbnailcontainer::Layout();
    // Without a layout manager the mode is 0, and in any mode but 1 the bar reads its place and
    // visibility from the toolbox.
    return layout != nullptr ? layout->GetDisplayMode() : 0;
}

int CVThumbnailContainer::FrameIndex()
{
    // The real parent comes first; m_frame serves while the bar has no window or no parent.
    CWnd* parent = GetSafeHwnd() != nullptr ? GetParent() : m_frame;
    if (parent == nullptr)
        parent = m_frame;
    // The interface is enough for this lookup. The index stays -1 when there is no parent or no
    // layout manager to ask.
    IVLayoutManager* layout = thumbnailcontainer::LayoutInterface();
    int index = -1;
    if (parent != nullptr && layout != nullptr)
        layout->GetValue(thumbnailcontainer::kLayoutFrameIndex, &index, parent);
    return index;
}

int CVThumbnailContainer::GetTNPos()
{
    // A bar with neither frame nor parent has no index to ask by and counts as standing at the
    // left, position 0.
    if (m_frame == nullptr && (GetSafeHwnd() == nullptr || GetParent() == nullptr))
        return 0;
    if (DisplayMode() == 1)
        return m_storedPosition;
    CVToolboxDataManager* toolbox = thumbnailcontainer::Toolbox();
    return toolbox != nullptr ? toolbox->GetTNPos(FrameIndex()) : m_storedPosition;
}

int CVThumbnailContainer::GetTNVisible()
{
    // 5 is SW_SHOW, so a bar that belongs to no frame counts as visible. ApplyBarOrientation tests
    // the result against 0 for hidden.
    if (m_frame == nullptr && (GetSafeHwnd() == nullptr || GetParent() == nullptr))
        return 5;
    if (DisplayMode() == 1)
        return m_storedVisibility;
    CVToolboxDataManager* toolbox = thumbnailcontainer::Toolbox();
    // The bar's own value is also the fallback when there is no toolbox.
    return toolbox != nullptr ? toolbox->GetTNVisible(FrameIndex()) : m_storedVisibility;
}

void CVThumbnailContainer::ShowContainer(int show)
{
    m_storedVisibility = show;
    SetShowState(show);
}

void CVThumbnailContainer::SetVisibleAndStore(int show)
{
    // The window changes in any case; without a frame there is just nowhere to store the state.
    SetShowState(show);
    if (m_frame == nullptr)
        return;
    if (DisplayMode() == 1)
        ShowContainer(show);
    else if (CVToolboxDataManager* toolbox = thumbnailcontainer::Toolbox())
        toolbox->SetTNVisible(show, FrameIndex());
}

void CVThumbnailContainer::SetTNPos(int position)
{
    // Positions 1 and 3, top and bottom, lay the bar out as a row; 0 and 2, left and right, as a
    // column.
    ApplyBarOrientation(position == 1 || position == 3 ? 1 : 0);
    SetPosition(position);
    if (m_frame == nullptr)
        return;
    // This is read before anything is shown. Choosing a position also brings back a hidden bar,
    // and then the stored visibility has to change along with the position.
    const bool visible = GetSafeHwnd() != nullptr && IsWindowVisible() != FALSE;
    if (DisplayMode() == 1) {
        m_storedPosition = position;
        if (!visible)
            ShowContainer(SW_SHOW);
        return;
    }
    CVToolboxDataManager* toolbox = thumbnailcontainer::Toolbox();
    if (!visible) {
        SetShowState(SW_SHOW);
        // The 5 is SW_SHOW again, the value that GetTNVisible will hand back.
        if (toolbox != nullptr)
            toolbox->SetTNVisible(5, FrameIndex());
    }
    if (toolbox != nullptr)
        toolbox->SetTNPos(position, FrameIndex());
}

// Cuts a strip for the bar off one side of the frame and shrinks the frame by as much, so the two
// do not overlap. At ratio 1.25 the strip is 125 wide: a frame from 0 to 1000 with position 2
// gives a bar from 875 to 1000 and leaves the frame 0 to 875.
CRect CVThumbnailContainer::CalcThumbnailRect(CRect* bar, CRect* frame, int position)
{
    if (bar == nullptr || frame == nullptr)
        return CRect();
    // -1 asks for the position that is in force now.
    if (position == -1)
        position = GetTNPos();
    const int t = static_cast<int>(thumbnailcontainer::RatioOf(this) * 100.0F);
    switch (position) {
    case 0:
        *bar = CRect(frame->left, frame->top, frame->left + t, frame->bottom);
        frame->left += t;
        break;
    case 1:
        *bar = CRect(frame->left, frame->top, frame->right, frame->top + t);
        frame->top += t;
        break;
    case 2:
        *bar = CRect(frame->right - t, frame->top, frame->right, frame->bottom);
        frame->right -= t;
        break;
    case 3:
        *bar = CRect(frame->left, frame->bottom - t, frame->right, frame->bottom);
        frame->bottom -= t;
        break;
    default:
        // For an unknown position both rectangles and the bar's position stay as they were.
        return *bar;
    }
    SetPosition(position);
    return *bar;
}

void CVThumbnailContainer::ApplyBarOrientation(int horizontal)
{
    // This reads the stored visibility, so a caller that changes it has to store it first. A
    // hidden bar is always set up as a row, whatever the argument says.
    m_hidden = GetTNVisible() == 0 ? 1 : 0;
    const bool row = horizontal == 1 || m_hidden == 1;
    if (m_tab && m_tab->GetSafeHwnd() != nullptr) {
        if (row)
            m_tab->ModifyStyle(0, thumbnailcontainer::kTabVertical);
        else
            m_tab->ModifyStyle(thumbnailcontainer::kTabVertical, 0);
    }
    // The capture list counts the other way round from the shift images: a row is 0 here and 1 in
    // m_shiftImages.
    if (m_captures && m_captures->GetSafeHwnd() != nullptr)
        m_captures->SetOrientation(row ? 0 : 1);
    for (int i = 0; i < 4; ++i)
        if (m_shift[i])
            m_shift[i]->SetIcon(m_shiftImages[row ? 1 : 0][i].get());
}

// Pages and buttons ---------------------------------------------------------------------

void CVThumbnailContainer::ShowTab(int tab)
{
    // Any other value, such as the -1 of a strip without a selection, leaves the pages as they
    // are.
    if (tab != 0 && tab != 1)
        return;
    ShowThumbnailPane(tab == 0 ? SW_SHOW : SW_HIDE);
    ShowCaptureList(tab == 1 ? SW_SHOW : SW_HIDE);
    // The paging buttons serve both pages, so they are worked out anew for the page now shown.
    UpdateScrollButtons();
}

void CVThumbnailContainer::SelectTab(int tab)
{
    // Setting the selection from code raises no OnTabChange, so ShowTab has to be called here as
    // well.
    if (m_tab && m_tab->GetSafeHwnd() != nullptr)
        m_tab->SetCurSel(tab);
    ShowTab(tab);
}

int CVThumbnailContainer::GetSelectedTab() const
{
    // -1 also stands for a strip that is not made yet, which makes paging and hit tests do
    // nothing.
    return m_tab && m_tab->GetSafeHwnd() != nullptr ? m_tab->GetCurSel() : -1;
}

void CVThumbnailContainer::OnTabChange(NMHDR*, LRESULT* result)
{
    ShowTab(m_tab->GetCurSel());
    if (result != nullptr)
        *result = 0;
}

// Asks the page of the selected tab whether it can move back (0) or forward (1) and sets the two
// paging buttons to match. With no tab selected they keep their state.
void CVThumbnailContainer::UpdateScrollButtons()
{
    const int tab = GetSelectedTab();
    bool back = false;
    bool forward = false;
    if (tab == 0) {
        back = m_wnd && m_wnd->CanPage(0) != 0;
        forward = m_wnd && m_wnd->CanPage(1) != 0;
    } else if (tab == 1) {
        back = m_captures && m_captures->CanScroll(0) != 0;
        forward = m_captures && m_captures->CanScroll(1) != 0;
    } else {
        return;
    }
    CRect client;
    GetClientRect(&client);
    // The choice follows the client area itself, not the stored position; a square bar counts as a
    // row.
    const int orientation = client.Height() > client.Width() ? 0 : 1;
    auto apply = [](CEXButton* button, bool can, CRImage* icon) {
        if (button == nullptr || button->GetSafeHwnd() == nullptr)
            return;
        // A button with nowhere to go loses its icon and is disabled, but it keeps its place in
        // the bar.
        button->SetIcon(can ? icon : nullptr);
        button->EnableWindow(can ? TRUE : FALSE);
        button->Invalidate();
    };
    apply(m_previous.get(), back, m_previousImages[orientation]);
    apply(m_next.get(), forward, m_nextImages[orientation]);
}

void CVThumbnailContainer::OnPrevious()
{
    if (GetSelectedTab() == 0 && m_wnd)
        m_wnd->PageBack();
    else if (GetSelectedTab() == 1 && m_captures)
        m_captures->ScrollUp(1);
    // The step may have reached an end or left one, so both buttons are checked again.
    UpdateScrollButtons();
}

void CVThumbnailContainer::OnNext()
{
    if (GetSelectedTab() == 0 && m_wnd)
        m_wnd->PageForward();
    else if (GetSelectedTab() == 1 && m_captures)
        m_captures->ScrollDown(1);
    UpdateScrollButtons();
}

void CVThumbnailContainer::OnShiftCommand(UINT id)
{
    switch (id) {
    case kPageBackId:
        ShiftSeries(corbant::kShiftPageBack);
        break;
    case kOneBackId:
        ShiftSeries(corbant::kShiftLineBack);
        break;
    case kOneForwardId:
        ShiftSeries(corbant::kShiftLineForward);
        break;
    case kPageForwardId:
        ShiftSeries(corbant::kShiftPageForward);
        break;
    default:
        break;
    }
}

// Moves what the frame shows by one step or one page. A frame without a dimension has its series
// shifted by the layout manager from the command code; a frame with one has the images inside it
// shifted by a signed count. Both ways finish with the kApplyLayout command.
void CVThumbnailContainer::ShiftSeries(UINT command)
{
    using namespace thumbnailcontainer;
    // FrameIndex could also answer for the parent window, but shifting needs the bar's own frame
    // to be alive.
    const int frameIndex = m_frame != nullptr && m_frame->GetSafeHwnd() != nullptr ? FrameIndex() : -1;
    if (frameIndex == -1) {
        ZeltoTraceEx(L"[ CVThumbnailContainer::ShiftSeries ] Get Monitor Frame Failed.\n");
        return;
    }
    CVLayoutManager* layout = Layout();
    if (layout == nullptr)
        return;
    const CString dimension = FrameDimension(frameIndex);
    if (dimension.IsEmpty()) {
        // ApplyDataLayout takes its arguments by address, so they go in as local copies.
        int index = frameIndex;
        UINT code = command;
        layout->ApplyDataLayout(kShiftLayout, &index, &code, nullptr);
        layout->ApplyDataLayout(kApplyLayout, nullptr, nullptr, nullptr);
        return;
    }
    const int step = DimensionStep(frameIndex, dimension, command);
    // 0 means that no page size was found or that the command is unknown, and then the layout is
    // left alone.
    if (step == 0)
        return;
    CVLayoutManipulator().ShiftImages(frameIndex, step);
    layout->ApplyDataLayout(kApplyLayout, nullptr, nullptr, nullptr);
}

// Turns a shift command into a signed number of images. A page is as many images as the frame's
// image-set preset has cells: a preset of 6 cells gives -6 for a page back and 1 for one forward.
int CVThumbnailContainer::DimensionStep(int frameIndex, const CString& dimension, UINT command)
{
    using namespace thumbnailcontainer;
    CVLayoutManager* layout = Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    if (parameters == nullptr)
        return 0;
    CString preset;
    int frame = frameIndex;
    parameters->GetParam(CVParamLayout::kISLayoutName, 0, &frame, &preset);
    // Here the frame keeps a display text instead of a preset's name, so the preset has to be
    // found through the study type before its cells can be counted.
    if (preset == CVViewerMLSupport::GetString(kEnhancedLayoutText))
        preset = parameters->GetStudyTypeISLayout(dimension);
    std::vector<RECT> cells;
    parameters->GetISPresetRects(preset, cells);
    const int page = static_cast<int>(cells.size());
    // A preset without cells has no page size, so even the single steps are refused.
    if (page <= 0)
        return 0;
    switch (command) {
    case corbant::kShiftPageBack:
        return -page;
    case corbant::kShiftLineBack:
        return -1;
    case corbant::kShiftLineForward:
        return 1;
    case corbant::kShiftPageForward:
        return page;
    default:
        return 0;
    }
}

CString CVThumbnailContainer::FrameDimension(int frameIndex)
{
    CString dimension;
    CVLayoutManager* layout = thumbnailcontainer::Layout();
    CVParamLayout* parameters = layout != nullptr ? layout->GetParamLayout() : nullptr;
    int frame = frameIndex;
    // The result is empty for a negative index or without a layout manager as well, and
    // ShiftSeries takes an empty one as an ordinary frame.
    if (parameters != nullptr && frame >= 0)
        parameters->GetParam(CVParamLayout::kLayoutExtra, 0, &frame, &dimension);
    return dimension;
}

void CVThumbnailContainer::SetPageCount(int count)
{
    // The count is kept even when the pane is not ready to take it or the count is below 1.
    m_pageCount = count;
    if (!m_wnd || !m_view || m_wnd->GetSafeHwnd() == nullptr || count < 1)
        return;
    CRect client;
    GetClientRect(&client);
    // Drawing is off while the view's layout changes and has to be switched on again afterwards,
    // or the pane would go on ignoring draws.
    SetDrawSuspended(1);
    // The count goes along the longer side of the bar, as the first value for a tall one and the
    // second for any other.
    if (client.Height() > client.Width())
        m_view->SetViewLayout(count, 1, 1);
    else
        m_view->SetViewLayout(1, count, 1);
    SetDrawSuspended(0);
}

void CVThumbnailContainer::SetDrawSuspended(int flag)
{
    if (m_wnd)
        m_wnd->SetIgnoreDrawFlag(flag);
}

int CVThumbnailContainer::IsDragging()
{
    return m_wnd ? m_wnd->IsDragging() : 0;
}

void CVThumbnailContainer::HideTooltip()
{
    if (m_tooltip && m_tooltip->GetSafeHwnd() != nullptr) {
        m_tooltip->SetIndex(-1);
        m_tooltip->ShowWindow(SW_HIDE);
    }
}

void CVThumbnailContainer::ShowCaptureList(int show)
{
    thumbnailcontainer::ShowIfMade(m_captures.get(), show);
}

void CVThumbnailContainer::ShowThumbnailPane(int show)
{
    // The shift buttons belong to the thumbnail page and come and go with it, while the paging
    // buttons stay for both pages.
    thumbnailcontainer::ShowIfMade(m_wnd.get(), show);
    for (auto& button : m_shift)
        thumbnailcontainer::ShowIfMade(button.get(), show);
}

void CVThumbnailContainer::OnSize(UINT type, int cx, int cy)
{
    using thumbnailcontainer::PlaceIfMade;
    // A size message can arrive while the window is being created, before OnCreate has made the
    // strip, and a minimised window reports 0 x 0. In both cases there is nothing to place.
    if (!m_tab || m_tab->GetSafeHwnd() == nullptr || cx < 1 || cy < 1) {
        CWnd::OnSize(type, cx, cy);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // An embedded bar has no strip or buttons to make room for, so the pane fills it.
    if (m_embedded != 0) {
        PlaceIfMade(m_wnd.get(), client);
        return;
    }
    ApplyBarOrientation(client.Width() > client.Height() ? 1 : 0);
    // The strip holds only its row of tabs: the pages lie beside it, never over it, so that
    // nothing paints over the thumbnails.
    const int tabHeight = static_cast<int>(thumbnailcontainer::RatioOf(this) * 19) + 2;
    m_tab->MoveWindow(CRect(client.left, client.bottom - tabHeight, client.right, client.bottom), TRUE);
    CRect frame = client;
    frame.bottom -= tabHeight;
    frame.DeflateRect(3, 3);
    // The ratio counts as at least 1 here, so a button is not thinner than 18: ratio 0.8 still
    // gives 18, ratio 1.5 gives 27.
    const int s = static_cast<int>(std::max(thumbnailcontainer::RatioOf(this), 1.0F) * 18);
    LayoutButtons(frame, s);
    CWnd::OnSize(type, cx, cy);
}

// Paging buttons at the ends, the shift pairs inside them, the pages in the middle.
void CVThumbnailContainer::LayoutButtons(CRect frame, int s)
{
    using thumbnailcontainer::PlaceIfMade;
    // Works from the ends inwards. In a tall frame from 0 to 600 with s = 18, previous takes 0 to
    // 18, the back pair 18 to 54, the thumbnails 54 to 546, the forward pair 546 to 582 and next
    // 582 to 600. A wide frame is divided in the same way from left to right.
    const bool tall = frame.Width() < frame.Height();
    if (tall) {
        PlaceIfMade(m_previous.get(), CRect(frame.left, frame.top, frame.right, frame.top + s));
        PlaceIfMade(m_next.get(), CRect(frame.left, frame.bottom - s, frame.right, frame.bottom));
        frame.DeflateRect(0, s);
    } else {
        PlaceIfMade(m_previous.get(), CRect(frame.left, frame.top, frame.left + s, frame.bottom));
        PlaceIfMade(m_next.get(), CRect(frame.right - s, frame.top, frame.right, frame.bottom));
        frame.DeflateRect(s, 0);
    }
    // From here on there are two areas: frame, without the paging buttons, for the capture list,
    // and pages, also without the shift pairs, for the thumbnails.
    CRect pages = frame;
    if (tall) {
        // The second button of a pair takes the odd pixel: a width of 95 gives 47 and 48.
        const int half = frame.Width() / 2;
        const CRect top(frame.left, frame.top, frame.right, frame.top + 2 * s);
        const CRect bottom(frame.left, frame.bottom - 2 * s, frame.right, frame.bottom);
        // In a tall bar the page buttons lie on the outer sides, page back at the left and page
        // forward at the right.
        PlaceIfMade(m_shift[1].get(), CRect(top.left, top.top, top.left + half, top.bottom));
        PlaceIfMade(m_shift[0].get(), CRect(top.left + half, top.top, top.right, top.bottom));
        PlaceIfMade(m_shift[2].get(), CRect(bottom.left, bottom.top, bottom.left + half, bottom.bottom));
        PlaceIfMade(m_shift[3].get(), CRect(bottom.left + half, bottom.top, bottom.right, bottom.bottom));
        pages.DeflateRect(0, 2 * s);
    } else {
        const int half = frame.Height() / 2;
        const CRect left(frame.left, frame.top, frame.left + 2 * s, frame.bottom);
        const CRect right(frame.right - 2 * s, frame.top, frame.right, frame.bottom);
        // In a wide bar both page buttons lie above the single-step ones.
        PlaceIfMade(m_shift[1].get(), CRect(left.left, left.top, left.right, left.top + half));
        PlaceIfMade(m_shift[0].get(), CRect(left.left, left.top + half, left.right, left.bottom));
        PlaceIfMade(m_shift[3].get(), CRect(right.left, right.top, right.right, right.top + half));
        PlaceIfMade(m_shift[2].get(), CRect(right.left, right.top + half, right.right, right.bottom));
        pages.DeflateRect(2 * s, 0);
    }
    UpdateScrollButtons();
    // The shift buttons are hidden while captures are shown, so the list may cover their place.
    PlaceIfMade(m_captures.get(), frame);
    PlaceIfMade(m_wnd.get(), pages);
}

// Messages, notifications and context commands ----------------------------------------

BOOL CVThumbnailContainer::PreTranslateMessage(MSG* msg)
{
    if (msg == nullptr)
        return FALSE;
    // TRUE swallows the key, so the arrow keys cannot change the tab while the strip has the
    // focus.
    if (msg->message == WM_KEYDOWN && m_tab && msg->hwnd == m_tab->GetSafeHwnd())
        return TRUE;
    const bool mouse = msg->message == WM_MOUSEMOVE || msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN;
    if (mouse && m_wnd && m_view && msg->hwnd == m_wnd->GetSafeHwnd()) {
        // The casts through short keep the sign: while the mouse is captured a position can lie
        // left of or above the window, and 0xFFFB has to read as -5, not 65531.
        const CPoint point(static_cast<short>(LOWORD(msg->lParam)), static_cast<short>(HIWORD(msg->lParam)));
        int index = m_wnd->CellAt(point);
        // The cell counts from the first one visible and the tooltip from the first of the study:
        // cell 2 on a page that starts at 10 is index 12.
        if (m_dataUnit && m_dataUnit->GetBaseStudy() != nullptr && m_paramSet)
            index += m_paramSet->GetFirstIndex();
        // In mode 1 the label has to be known to the tooltip before the mouse message is relayed
        // to it below.
        if (GetThumbnailMode() == 1 && m_tooltip && m_tooltip->GetSafeHwnd() != nullptr)
            m_tooltip->AddToolByIndex(index, ThumbnailLabel(index));
        CVToolboxDataManager* toolbox = thumbnailcontainer::Toolbox();
        // A missing toolbox counts as tooltips wanted; a description setting above 1 keeps them
        // away.
        if ((toolbox == nullptr || toolbox->IsTNDisplaySeriesDesc() <= 1) && m_tooltip &&
            m_tooltip->GetSafeHwnd() != nullptr)
            m_tooltip->RelayEventByIndex(index, msg);
        // These moves go to the pane's window and not to OnMouseMove of the bar, so the cursor is
        // set here too.
        if (msg->message == WM_MOUSEMOVE) {
            CRect rect;
            GetWindowRect(&rect);
            CHANGECURSOR(rect.CenterPoint(), thumbnailcontainer::kCursor, GetViewerModuleInstance());
        }
    }
    // Mouse messages are only looked at on the way and go on to the pane.
    return CWnd::PreTranslateMessage(msg);
}

int CVThumbnailContainer::Update(CVSubject*, std::uint64_t code)
{
    // RDW_UPDATENOW paints before the call returns; the cases below add the child windows, because
    // the thumbnails are drawn in one of them.
    constexpr UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
    // Every path returns 2, whether or not the notice was for the bar.
    if (GetSafeHwnd() == nullptr)
        return 2;
    switch (static_cast<int>(code)) {
    case halvex::kToolboxSeriesDescriptionModeChanged:
    case halvex::kToolboxSeriesOrderToggled:
        RedrawWindow(nullptr, nullptr, kRedraw | RDW_ALLCHILDREN);
        break;
    case halvex::kToolboxThumbnailScrollbarToggled:
        if (m_wnd && m_view && m_wnd->GetSafeHwnd() != nullptr) {
            CVToolboxDataManager* toolbox = thumbnailcontainer::Toolbox();
            // The new base is set before PlaceView and the redraw, so that both work with it.
            // Without a toolbox the scrollbar counts as off.
            m_view->SetPageIndicatorBase(toolbox != nullptr && toolbox->IsShowTNScrollbar() != 0 ? 20 : 0);
            PlaceView();
            RedrawWindow(nullptr, nullptr, kRedraw | RDW_ALLCHILDREN);
        }
        break;
    default:
        break;
    }
    return 2;
}

// Carries out a command of the frame's menu. The result is 1 even for a command that is not known
// here; only sending hands back a result of its own.
int CVThumbnailContainer::OnContextCommand(UINT command)
{
    switch (command) {
    case corbant::kFrameMenuThumbnailShow:
    case corbant::kFrameMenuThumbnailHide: {
        // 5 is SW_SHOW and 0 is SW_HIDE, so the value serves both the window and the stored state.
        const int show = command == corbant::kFrameMenuThumbnailShow ? 5 : 0;
        SetShowState(show);
        if (m_frame == nullptr)
            break;
        if (DisplayMode() == 1) {
            // The new visibility is stored before ApplyBarOrientation, which reads it back and
            // lays out a hidden bar as a row.
            m_storedVisibility = show;
            const int position = GetTNPos();
            ApplyBarOrientation(position == 1 || position == 3 ? 1 : 0);
        } else if (CVToolboxDataManager* toolbox = thumbnailcontainer::Toolbox()) {
            toolbox->SetTNVisible(show, FrameIndex());
        }
        break;
    }
    case corbant::kFrameMenuThumbnailLeft:
    case corbant::kFrameMenuThumbnailTop:
    case corbant::kFrameMenuThumbnailRight:
    case corbant::kFrameMenuThumbnailBottom:
        SetVisibleAndStore(5);
        // The subtraction needs the four commands to follow each other in the order left, top,
        // right, bottom: left gives position 0 and bottom 3.
        SetTNPos(static_cast<int>(command - corbant::kFrameMenuThumbnailLeft));
        break;
    case corbant::kFrameMenuThumbnailSend:
        return SendToRemoteHost();
    case corbant::kFrameMenuExportThumbnail:
    case corbant::kFrameMenuExportStudy:
        ExportImages(command);
        break;
    case corbant::kFrameMenuOpenSeriesMode:
        OpenStudy(m_currentStudyUID, 0);
        break;
    case corbant::kFrameMenuOpenImageMode:
        OpenStudy(m_currentStudyUID, 1);
        break;
    default:
        break;
    }
    return 1;
}

// Tells what lies under a point: 0 when the thumbnail page is not the one shown, 1 for a
// thumbnail, 2 for the empty part of the page.
int CVThumbnailContainer::HitTestThumbnail(CPoint point)
{
    if (GetSelectedTab() != 0 || !m_view || !m_paramSet)
        return 0;
    // m_hitIndex keeps the cell on the visible page, without the offset of the first thumbnail.
    m_hitIndex = m_wnd ? m_wnd->CellAt(point) : -1;
    const int index = m_hitIndex + m_paramSet->GetFirstIndex();
    CVDataStudyInfo* study = GetCurrentStudy();
    int count = 0;
    // In mode 0 each thumbnail stands for a series; otherwise each stands for one instance, so the
    // instances of all series are added up.
    if (study != nullptr && GetThumbnailMode() == 0)
        count = study->GetSeriesCount();
    else if (study != nullptr)
        for (int i = 0; i < study->GetSeriesCount(); ++i)
            if (CVDataSeriesInfo* series = study->GetSeriesInfo(i))
                count += series->GetInstanceCount();
    // With the first index at 8, cell 3 is index 11: among 12 thumbnails that is a hit, among 11
    // it is empty space. Without a study the count is 0 and the result is 2.
    return index >= 0 && index < count ? 1 : 2;
}
