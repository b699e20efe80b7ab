/*
 * Draws and answers the tool bar of a 2D function unit: combo boxes for layout, page and windowing
 * preset, beside painted pictures for cine play, view synchronisation and frame mode. User input
 * arrives through OnWndMsg and OnCommand, the host's commands through Process, and both change the
 * same members before passing the change on to the unit's parameter set and root view. Those two
 * are looked up again at each use and may be null. Rows and columns must be stored before the page
 * box is filled, since the page size is computed from them.
 */
#include "view2d/Wnd2DFUTool.h"

#include "Wendril/EXComboBox.h"
#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/dialogs/VDlgConfigLayout.h"
#include "api/framework/ApiHelpers.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVPropertyManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/FUToolCommandIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/StringArray.h"
#include "ui/Brush.h"
#include "ui/PaintDC.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinStyles.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/Property2DIds.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/ViewMenu2DIds.h"
#include "view2d/MLSupport/V2DTextIds.h"

#include <algorithm>
#include <cwchar>

namespace wnd2dfutool {

constexpr UINT kComboTheme = 902000402;
// Background of the bar, and also the fill of the stacked frames in DrawFrameModePicture; both
// uses need the same colour for the front frame to hide the ones behind it.
constexpr COLORREF kFill = RGB(108, 110, 133);
constexpr COLORREF kCineOn = RGB(236, 196, 60);
constexpr COLORREF kCineOff = RGB(200, 202, 214);

// Pixels at the monitor ratio (percent).
int Scaled(int pixels, int percent)
{
    // Multiplies before dividing so that the fraction is lost only once, at the end: 21 pixels at
    // 150 percent give 3150 / 100 = 31. Drawing and hit testing both scale through here and so
    // round alike.
    return pixels * percent / 100;
}

// The cine picture: a square at the right edge with a film-strip frame and a play triangle,
// lit while the bar is on.
void DrawCinePicture(CDC& dc, const CRect& client, int percent, bool on)
{
    const int side = Scaled(22, percent);
    const CRect square(client.right - Scaled(21, percent), client.top, client.right - Scaled(21, percent) + side,
                       client.top + side);
    const COLORREF ink = on ? kCineOn : kCineOff;
    dc.Draw3dRect(&square, ink, ink);
    // At 100 percent the side is 22 and the inset 5; the floor of 2 keeps the triangle off the
    // frame at small sizes.
    const int inset = std::max(2, side / 4);
    const POINT play[] = {{square.left + inset, square.top + inset},
                          {square.right - inset, (square.top + square.bottom) / 2},
                          {square.left + inset, square.bottom - inset}};
    // Brush and pen are declared before the scopes that select them, so they are destroyed after
    // them; GDI does not delete an object that is still selected into a device context.
    CBrush brush(ink);
    CPen pen(PS_SOLID, 1, ink);
    const CSelectedObject brushScope(dc.GetSafeHdc(), brush.GetSafeHandle());
    const CSelectedObject penScope(dc.GetSafeHdc(), pen.GetSafeHandle());
    dc.Polygon(play, 3);
}

// The synchronise-all picture: two linked frames at 235 pixels from the left, lit while the
// views are synchronised.
void DrawSyncPicture(CDC& dc, const CRect& client, int percent, bool on)
{
    const int left = client.left + Scaled(235, percent);
    const int height = Scaled(22, percent);
    // At 100 percent each frame is 22 - 6 = 16 pixels high and starts 3 pixels down. The frames
    // then span 239 to 255 and 259 to 275 from the left, inside the 235 to 280 that HitButton
    // answers.
    const int side = std::max(4, height - Scaled(6, percent));
    const int top = client.top + (height - side) / 2;
    const COLORREF ink = on ? kCineOn : kCineOff;
    const CRect first(left + Scaled(4, percent), top, left + Scaled(4, percent) + side, top + side);
    const CRect second(left + Scaled(40, percent) - side, top, left + Scaled(40, percent), top + side);
    dc.Draw3dRect(&first, ink, ink);
    dc.Draw3dRect(&second, ink, ink);
    CPen pen(PS_SOLID, std::max(1, Scaled(2, percent)), ink);
    const CSelectedObject penScope(dc.GetSafeHdc(), pen.GetSafeHandle());
    // The link runs at half the frames' height, from the right edge of the first to the left edge
    // of the second: 4 pixels long at 100 percent.
    dc.MoveTo(first.right, (top * 2 + side) / 2);
    dc.LineTo(second.left, (top * 2 + side) / 2);
}

// The frame-mode picture left of the cine picture: a stack of frames while an instance plays
// its frames in one cell (state 1), a grid of cells while each frame is an image (state 2).
void DrawFrameModePicture(CDC& dc, const CRect& client, int percent, int state)
{
    const int side = Scaled(22, percent);
    const int left = client.right - Scaled(42, percent);
    const CRect square(left, client.top, left + side, client.top + side);
    const COLORREF ink = kCineOff;
    const int inset = std::max(2, side / 5);
    if (state == 1) {
        const int step = std::max(2, side / 6);
        // Draws from back to front, each frame filled before it is outlined so that it covers part
        // of the one before. At 100 percent the step is 3: the rear frame (i = 2) sits 6 pixels to
        // the right of the front one and 6 pixels higher.
        for (int i = 2; i >= 0; --i) {
            const CRect frame(square.left + inset + i * step, square.top + inset + (2 - i) * step,
                              square.right - inset - (2 - i) * step, square.bottom - inset - i * step);
            dc.FillSolidRect(&frame, kFill);
            dc.Draw3dRect(&frame, ink, ink);
        }
        return;
    }
    // Two cells share what the insets leave: (22 - 8) / 2 = 7 pixels at 100 percent. The - 1 on
    // the right and bottom edges below keeps a one-pixel gap between neighbours.
    const int cell = (side - 2 * inset) / 2;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const CRect frame(square.left + inset + col * cell, square.top + inset + row * cell,
                              square.left + inset + (col + 1) * cell - 1, square.top + inset + (row + 1) * cell - 1);
            dc.Draw3dRect(&frame, ink, ink);
        }
}

// Null when the host offers no property manager, so callers test the result and fall back to
// built-in values.
CVProperties* Settings2D()
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    return manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
}

// Turns a short 2D parameter number into the 64-bit id the parameter set works with; the reads and
// writes of parameters in this code go through it.
std::uint64_t Id2D(UINT param)
{
    return CVParamIDGen::GenID(L"2D", 0, param, -1);
}

// An answer of 2 from GetParam counts as a successful read. With another answer the fallback is
// returned even if the call has touched the value, and a null set gives the fallback too.
int ReadInt(CV2DParamSet* set, UINT param, int fallback)
{
    int value = fallback;
    return set != nullptr && set->GetParam(Id2D(param), &value, nullptr) == 2 ? value : fallback;
}

// The row factor of the layout, the first of the pair 31103 (1 when not positive).
int RowFactor(CV2DParamSet* set)
{
    int pair[2] = {1, 1};
    if (set == nullptr || set->GetParam(Id2D(corbant::kView2DPair), pair, nullptr) != 2 || pair[0] <= 0)
        return 1;
    // Never below 1, so PageSize can multiply by it and the new-data-unit command can divide by
    // it.
    return pair[0];
}

// Tests the pointer and the window separately: a box may not have been created yet, or its object
// may outlive its window.
bool IsBoxWindow(const CEXComboBox* box)
{
    return box != nullptr && ::IsWindow(box->GetSafeHwnd());
}

// The resource manager of the window's monitor ratio (percent).
CEXResMngr* Resources(int percent)
{
    // Three steps: below 120 percent, 120 to 159, and 160 upwards.
    const UINT object = percent < 120   ? corbant::kGlobalResMngrOrdinary
                        : percent < 160 ? corbant::kGlobalResMngrHigh
                                        : corbant::kGlobalResMngrVeryHigh;
    return static_cast<CEXResMngr*>(GetHostObject(object));
}

} // namespace wnd2dfutool

// Starts from the stored synchronise-all setting, or from 1 when there are no settings or the
// property cannot be read. The toggle command in Process writes the same property, so the choice
// carries over to bars made later.
CVWnd2DFUTool::CVWnd2DFUTool()
{
    int sync = 1;
    if (CVProperties* settings = wnd2dfutool::Settings2D();
        settings == nullptr || settings->GetProperty(plimsor::kProp2DSyncAll, &sync, nullptr) != 2)
        sync = 1;
    m_syncAll = sync;
}

CVWnd2DFUTool::~CVWnd2DFUTool()
{
    // Destroys the windows while the box objects still exist; the members themselves are released
    // after this body.
    for (auto* box : {m_layoutBox.get(), m_pageBox.get(), m_presetBox.get()})
        if (wnd2dfutool::IsBoxWindow(box))
            box->DestroyWindow();
}

// Gives "2 X 3" for 2 and 3, and "10 X 12" for 10 and 12. The text is also the key by which a
// layout is found in the box, so items and searches must both be made here.
CString CVWnd2DFUTool::LayoutText(int rows, int cols)
{
    CString text;
    text.Format(L"%2d X %-2d", rows, cols);
    text.Trim();
    return text;
}

// Reads back what LayoutText writes, from the first two and the last two characters: "2 X 3" gives
// "2 " and " 3", and wcstol skips the blank. Numbers of more than two digits do not fit this
// scheme. Text without digits there, such as "Config...", gives 0 and 0, which ChooseLayout
// refuses.
void CVWnd2DFUTool::ParseLayoutText(const CString& text, int& rows, int& cols)
{
    rows = 0;
    cols = 0;
    if (text.GetLength() < 2)
        return;
    rows = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text.Left(2)), nullptr, 10));
    cols = static_cast<int>(std::wcstol(static_cast<LPCWSTR>(text.Right(2)), nullptr, 10));
}

// Null when no unit is related to the bar or its first parameter is of another type; callers have
// to test for it.
CV2DParamSet* CVWnd2DFUTool::ParamSet() const
{
    CVFunctionUnit* unit = GetRelatedFU();
    return unit != nullptr ? dynamic_cast<CV2DParamSet*>(unit->GetParameter(0)) : nullptr;
}

CV2DView* CVWnd2DFUTool::RootView() const
{
    CVFunctionUnit* unit = GetRelatedFU();
    return unit != nullptr ? dynamic_cast<CV2DView*>(unit->GetView(0)) : nullptr;
}

CVDataUnit* CVWnd2DFUTool::DataUnit() const
{
    CV2DParamSet* set = ParamSet();
    return set != nullptr ? set->GetBoundDataUnit() : nullptr;
}

// Images on one page: cells of the layout times the row factor. A 2 X 3 layout with factor 2 shows
// 12 images. It follows m_rows and m_cols at once, before the view has taken a new layout.
int CVWnd2DFUTool::PageSize() const
{
    return m_rows * m_cols * wnd2dfutool::RowFactor(ParamSet());
}

int CVWnd2DFUTool::CreateBoxes()
{
    m_layoutBox.reset();
    CEXResMngr* resources = wnd2dfutool::Resources(100);
    // The table holds references to the members, so the loop below fills the members themselves.
    // Positions are unscaled pixels, and the last box ends at 230, just before the sync picture at
    // 235.
    const struct {
        std::unique_ptr<CEXComboBox>& box;
        UINT id;
        int left;
        int right;
    } boxes[] = {{m_layoutBox, kLayoutBox, 0, 70}, {m_pageBox, kPageBox, 75, 145}, {m_presetBox, kPresetBox, 150, 230}};
    for (const auto& entry : boxes) {
        entry.box = std::make_unique<CEXComboBox>();
        // The height of 100 includes the list that drops down, as Windows counts it for this kind
        // of combo box.
        if (!entry.box->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST,
                               RECT{entry.left, 0, entry.right, 100}, this, entry.id))
            return -1;
        if (resources != nullptr)
            entry.box->SetTheme(resources->GetTheme(wnd2dfutool::kComboTheme));
        entry.box->UseMouseWheelAtEdit(FALSE);
    }
    return 0;
}

void CVWnd2DFUTool::SizeBoxes(int height)
{
    // With 6 pixels or less the subtraction below would give zero or a negative number, which the
    // cast would turn into a huge height.
    if (height <= 6)
        return;
    for (auto* box : {m_layoutBox.get(), m_pageBox.get(), m_presetBox.get()})
        if (wnd2dfutool::IsBoxWindow(box)) {
            // Index -1 sets the height of the closed box's field, index 0 that of the list's
            // items. A bar 22 pixels high gets 16 for both.
            box->SetItemHeight(-1, static_cast<UINT>(height - 6));
            box->SetItemHeight(0, static_cast<UINT>(height - 6));
        }
}

void CVWnd2DFUTool::Paint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The whole client area is filled here because WM_ERASEBKGND is answered without erasing; the
    // pictures have to come after it.
    dc.FillSolidRect(&client, wnd2dfutool::kFill);
    wnd2dfutool::DrawCinePicture(dc, client, GetMonitorRatio(), m_cine != 0);
    wnd2dfutool::DrawSyncPicture(dc, client, GetMonitorRatio(), m_syncAll != 0);
    if (m_frameMode != 0)
        wnd2dfutool::DrawFrameModePicture(dc, client, GetMonitorRatio(), m_frameMode);
}

// Returns whether a picture was hit. Only the horizontal position counts, so a picture answers
// over the full height of the bar. The ranges repeat the positions used by the drawing functions
// and must be changed together with them.
bool CVWnd2DFUTool::HitButton(CPoint point)
{
    CRect client;
    GetClientRect(&client);
    const int percent = GetMonitorRatio();
    if (point.x >= client.right - wnd2dfutool::Scaled(21, percent) &&
        point.x <= client.right - wnd2dfutool::Scaled(5, percent)) {
        m_cine = m_cine != 0 ? 0 : 1;
        ApplyCine();
        return true;
    }
    if (point.x >= client.left + wnd2dfutool::Scaled(235, percent) &&
        point.x <= client.left + wnd2dfutool::Scaled(280, percent)) {
        // Takes the same path as the host's command, so that view, settings and picture change
        // together.
        Process(corbant::kFUToolToggleSyncAll, nullptr, nullptr);
        return true;
    }
    if (m_frameMode != 0 && point.x >= client.right - wnd2dfutool::Scaled(42, percent) &&
        point.x <= client.right - wnd2dfutool::Scaled(26, percent)) {
        ToggleFrameMode();
        return true;
    }
    return false;
}

// Switches between playing the frames in one cell (1) and showing each frame as an image (2).
// HitButton calls it only when the mode is not 0; from 0 it would go to 1. The picture changes
// even when there is no data to act on.
void CVWnd2DFUTool::ToggleFrameMode()
{
    m_frameMode = m_frameMode == 1 ? 2 : 1;
    Invalidate();
    CV2DParamSet* set = ParamSet();
    if (DataUnit() == nullptr || set == nullptr)
        return;
    int flag = m_frameMode == 1 ? 1 : 0;
    int reload = 1;
    set->SetParam(wnd2dfutool::Id2D(corbant::kView2DFrameMode), &flag, &reload);
    CV2DView* view = RootView();
    // A running cine has to follow the mode. Going to 1, the control is shown first and then the
    // multi-frame parameter is set; going to 2, the parameter is cleared first and the control
    // told afterwards.
    if (m_cine != 0 && m_frameMode == 1) {
        int cine = m_cine;
        if (view != nullptr)
            view->Geometry().ShowCineControl(m_cine, 1);
        set->SetParam(wnd2dfutool::Id2D(corbant::kView2DMultiFrameUnit), &cine, nullptr);
    } else if (m_cine != 0) {
        int off = 0;
        set->SetParam(wnd2dfutool::Id2D(corbant::kView2DMultiFrameUnitToo), &off, nullptr);
        if (view != nullptr)
            view->Geometry().ShowCineControl(m_cine, 0);
    }
    // The number of pages comes from the unit's instance count, so it is worked out again after
    // the mode has changed.
    FillPageBox();
}

// 0 for no unit or data without multiple frames, 1 when the unit is folded, 2 when it is not.
// Paint and HitButton leave the frame-mode picture out at 0.
int CVWnd2DFUTool::FrameModeOf(const CVDataUnit* unit)
{
    if (unit == nullptr || unit->IsDataMultiFrame() == 0)
        return 0;
    return unit->IsFolded() != 0 ? 1 : 2;
}

void CVWnd2DFUTool::FillLayoutBox()
{
    if (!wnd2dfutool::IsBoxWindow(m_layoutBox.get()))
        return;
    m_layoutBox->ResetContent();
    if (CVProperties* settings = wnd2dfutool::Settings2D()) {
        int count = 0;
        settings->GetProperty(plimsor::kProp2DPresetCount, &count, nullptr);
        for (int i = 0; i < count; ++i) {
            int pair[2] = {0, 0};
            // The preset's index travels in the third argument; the pair comes back as rows and
            // columns.
            settings->GetProperty(plimsor::kProp2DPresetAt, pair, &i);
            m_layoutBox->AddString(LayoutText(pair[0], pair[1]));
        }
    } else {
        for (int n : {1, 2, 3, 5, 9})
            m_layoutBox->AddString(LayoutText(n, n));
    }
    // Adds the current layout when the presets lack it, since SelectLayoutItem could not find it
    // otherwise and would leave the box without a selection.
    if (m_layoutBox->FindStringExact(-1, LayoutText(m_rows, m_cols)) < 0)
        m_layoutBox->AddString(LayoutText(m_rows, m_cols));
    // Has to stay the last item: ChooseLayout recognises it by its position, not by its text.
    m_layoutBox->AddString(L"Config...");
    SelectLayoutItem();
}

// If the layout is not in the list, the search gives -1 and the selection is cleared. Setting the
// selection from code sends no CBN_SELCHANGE, so this does not start another layout change.
void CVWnd2DFUTool::SelectLayoutItem()
{
    if (wnd2dfutool::IsBoxWindow(m_layoutBox.get()))
        m_layoutBox->SetCurSel(m_layoutBox->FindStringExact(-1, LayoutText(m_rows, m_cols)));
}

void CVWnd2DFUTool::FillPageBox()
{
    if (!wnd2dfutool::IsBoxWindow(m_pageBox.get()))
        return;
    CVDataUnit* unit = DataUnit();
    const int size = PageSize();
    // Rounds up: with 12 images a page, 24 images give 23 / 12 + 1 = 2 pages and 25 give 24 / 12 +
    // 1 = 3. No unit or no images means 0 pages.
    const int pages =
        unit != nullptr && size > 0 && unit->GetNumOfInstance() > 0 ? (unit->GetNumOfInstance() - 1) / size + 1 : 0;
    // An unchanged count leaves list and selection alone. After a refill the first page is
    // selected, so callers that need the page in view select it themselves afterwards.
    if (pages == m_pageBox->GetCount())
        return;
    m_pageBox->ResetContent();
    for (int page = 1; page <= pages; ++page) {
        CString text;
        text.Format(L"%d", page);
        m_pageBox->AddString(text);
    }
    m_pageBox->SetCurSel(pages > 0 ? 0 : -1);
}

void CVWnd2DFUTool::FillPresetBox()
{
    if (!wnd2dfutool::IsBoxWindow(m_presetBox.get()) || DataUnit() == nullptr)
        return;
    m_presetBox->ResetContent();
    // The presets of the modality of the pane's series (of its first image's when the unit has
    // none), then the three standing items.
    CV2DView* view = RootView();
    const CString modality = PresetModality();
    CStringArray presets;
    if (view != nullptr && !modality.IsEmpty())
        view->Commands().WindowingPresetTexts(modality, presets);
    for (INT_PTR i = 0; i < presets.GetSize(); ++i)
        m_presetBox->AddString(presets.GetAt(i));
    // These three go last and in this order, because RunPreset tells them apart by their distance
    // from the end of the list.
    for (UINT text : {plimsor::kTextDefaultWindowing, plimsor::kTextWindowingPresetsSheet, plimsor::kTextModalities})
        m_presetBox->AddString(CV2DMLSupport::GetString(text));
    m_presetBox->SetCurSel(m_presetBox->GetCount() - 2);
}

// Asks the volume's series first, then the parent series of the first frame. With neither, the
// text is empty and FillPresetBox adds no presets, only the standing items.
CString CVWnd2DFUTool::PresetModality()
{
    CVDataUnit* unit = DataUnit();
    if (unit == nullptr)
        return CString();
    if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo())
        return series->GetModality();
    CVDataFrameInfo* frame = unit->GetFrameInfo(0);
    CVDataSeriesInfo* series = frame != nullptr ? frame->GetParentSeries() : nullptr;
    return series != nullptr ? series->GetModality() : CString();
}

void CVWnd2DFUTool::SelectCurrentPage()
{
    const int size = PageSize();
    // The quotient is the page counted from 0, which is also the item's index: first image 12 with
    // 12 to a page selects item 1, shown as "2".
    if (size > 0 && wnd2dfutool::IsBoxWindow(m_pageBox.get()))
        m_pageBox->SetCurSel(wnd2dfutool::ReadInt(ParamSet(), corbant::kView2DFirstImage, 0) / size);
}

// Page counts from 0; the -1 of a box without a selection is ignored.
void CVWnd2DFUTool::JumpToPage(int page)
{
    CV2DParamSet* set = ParamSet();
    if (set == nullptr || page < 0)
        return;
    int pair[2] = {1, 1};
    set->GetParam(wnd2dfutool::Id2D(corbant::kView2DPages), pair, nullptr);
    // The scroll parameter takes a distance, not a target. With 2 by 3 images a page, page 2
    // starts at image 12; from first image 3 the distance is 9, and going back gives a negative
    // one.
    int delta = pair[0] * pair[1] * page - wnd2dfutool::ReadInt(set, corbant::kView2DFirstImage, 0);
    // The user's own page, as the wheel's and the keys' are.
    const CV2DParamSet::InputScroll input(set);
    set->SetParam(wnd2dfutool::Id2D(corbant::kView2DScroll), &delta, nullptr);
}

// With five presets the box has 8 items: 0 to 4 are the presets, 5 the default windowing, 6 the
// presets' sheet and 7 the modalities. The order must match the one in FillPresetBox.
void CVWnd2DFUTool::RunPreset(int item)
{
    CV2DView* view = RootView();
    const int count = wnd2dfutool::IsBoxWindow(m_presetBox.get()) ? m_presetBox->GetCount() : 0;
    if (view == nullptr || item < 0 || item >= count)
        return;
    // The presets, then the default windowing, the presets' sheet and the modalities' set-up.
    if (item < count - 3)
        view->ApplyPresetCommand(item);
    else if (item == count - 3)
        view->CmdExcute(plimsor::kMenu2DWindowingDefault);
    else if (item == count - 2)
        view->CmdExcute(plimsor::kMenu2DWindowingPresetSheet);
    else
        view->CmdExcute(plimsor::kMenu2DConfigureModalities);
}

// Shows a page in the box without scrolling the view, unlike JumpToPage; it is meant for a page
// change that has already happened elsewhere.
void CVWnd2DFUTool::SelectPageQuietly(int page)
{
    if (wnd2dfutool::IsBoxWindow(m_pageBox.get()) && m_pageBox->GetCount() > 0) {
        m_pageBox->SetCurSel(page);
        m_pageBox->Invalidate();
    }
}

// A preset counts from 1 and names an item of the box; 0 takes the item the user has just picked.
// The new layout then goes to the members, the unit, the page and preset boxes, the parameter set
// and last the view.
void CVWnd2DFUTool::ChooseLayout(int preset)
{
    if (!wnd2dfutool::IsBoxWindow(m_layoutBox.get()))
        return;
    const int configItem = m_layoutBox->GetCount() - 1;
    if (preset != 0) {
        const int item = preset - 1;
        if (item != m_layoutBox->GetCurSel() && (item < 0 || item >= configItem))
            return;
        m_layoutBox->SetCurSel(item);
    }
    int selected = m_layoutBox->GetCurSel();
    if (selected == configItem)
        selected = RunLayoutConfig();
    // The count is read again because the configuration dialog may have refilled the list, which
    // makes configItem out of date. A cancelled dialog arrives here as -1, and the box returns to
    // the layout in force.
    if (selected < 0 || selected >= m_layoutBox->GetCount() - 1) {
        SelectLayoutItem();
        return;
    }
    CString text;
    m_layoutBox->GetLBText(selected, text);
    int rows = 0;
    int cols = 0;
    ParseLayoutText(text, rows, cols);
    if (rows <= 0 || cols <= 0) {
        SelectLayoutItem();
        return;
    }
    m_rows = rows;
    m_cols = cols;
    int pair[2] = {rows, cols};
    if (CVFunctionUnit* unit = GetRelatedFU())
        unit->SetValue(corbant::kUnitLayout, pair, nullptr);
    if (DataUnit() != nullptr) {
        FillPageBox();
        FillPresetBox();
        if (CV2DParamSet* set = ParamSet()) {
            const int size = PageSize();
            // Rounds the first image down to the start of its page in the new layout: image 10
            // with 4 to a page is on page 2, which starts at 8. The size cannot be 0, as rows and
            // columns were checked above and the row factor is at least 1.
            const int page = wnd2dfutool::ReadInt(set, corbant::kView2DFirstImage, 0) / size;
            int start = size * page;
            set->SetParam(wnd2dfutool::Id2D(corbant::kView2DFirstImage), &start, nullptr);
            if (wnd2dfutool::IsBoxWindow(m_pageBox.get()))
                m_pageBox->SetCurSel(page);
        }
    }
    if (CV2DView* view = RootView()) {
        view->SetViewLayout(rows, cols, 1);
        view->SetSavedLayout(rows, cols);
    }
}

// Returns the index of the chosen layout, or -1 when the dialog was cancelled or the layout is not
// in the refilled list. On cancel the box still shows "Config...", so the current layout is
// selected again.
int CVWnd2DFUTool::RunLayoutConfig()
{
    CVDlgConfigLayout dialog(nullptr);
    if (DOMODAL(&dialog) != IDOK) {
        SelectLayoutItem();
        return -1;
    }
    int rows = 1;
    int cols = 1;
    dialog.GetLayout(&rows, &cols);
    // The edited list replaces the box's; the chosen layout is then taken as if picked there.
    FillLayoutBox();
    const int item = m_layoutBox->FindStringExact(-1, LayoutText(rows, cols));
    if (item >= 0)
        m_layoutBox->SetCurSel(item);
    return item;
}

// Carries out the state already stored in m_cine, so callers set that member first. On and off go
// to two different parameters, and only when an instance plays its frames in one cell.
void CVWnd2DFUTool::ApplyCine()
{
    Invalidate();
    // A multi-frame image shown as one image plays its own frames in the same strip; the strip is
    // placed first, so that a view of that one image sees it and keeps no bar of its own.
    if (CV2DView* view = RootView())
        view->Geometry().ShowCineControl(m_cine, 1);
    CV2DParamSet* set = ParamSet();
    if (m_frameMode == 1 && set != nullptr) {
        int flag = m_cine;
        set->SetParam(
            wnd2dfutool::Id2D(m_cine != 0 ? corbant::kView2DMultiFrameUnit : corbant::kView2DMultiFrameUnitToo), &flag,
            nullptr);
    }
}

// Ends cine and layout lock. The layout box is enabled before the parameter set is tested, so the
// lock is lifted even without one.
void CVWnd2DFUTool::ResetTool()
{
    m_cine = 0;
    m_layoutLock = 0;
    if (wnd2dfutool::IsBoxWindow(m_layoutBox.get()))
        m_layoutBox->EnableWindow(TRUE);
    if (ParamSet() == nullptr)
        return;
    int zero = 0;
    ParamSet()->SetParam(wnd2dfutool::Id2D(corbant::kView2DMultiFrameUnitToo), &zero, nullptr);
    SelectCurrentPage();
}

// Answers 2 when the command was taken and 0 when it is unknown or refused, for instance for
// missing data.
int CVWnd2DFUTool::Process(int command, void* value, void* extra)
{
    // Only a view of the pointer; what value really points to depends on the command: two ints for
    // a layout, one int for an image or preset index, a CString for a new preset, one byte for
    // cine. It must not be read before the command is known.
    const int* pair = static_cast<const int*>(value);
    switch (command) {
    case corbant::kFUToolLayout:
        // While the layout is locked this command is refused; kFUToolLayoutAndLock still gets
        // through and can set a new lock state.
        if (pair == nullptr || m_layoutLock != 0)
            return 0;
        m_rows = pair[0];
        m_cols = pair[1];
        SelectLayoutItem();
        if (DataUnit() != nullptr) {
            FillPageBox();
            FillPresetBox();
            SelectCurrentPage();
        }
        if (CVFunctionUnit* unit = GetRelatedFU()) {
            int values[2] = {m_rows, m_cols};
            unit->SetValue(corbant::kUnitLayout, values, nullptr);
        }
        return 2;
    case corbant::kFUToolNewDataUnit: {
        CV2DParamSet* set = ParamSet();
        m_frameMode = FrameModeOf(DataUnit());
        if (m_frameMode != 0 && set != nullptr) {
            int flag = m_frameMode == 1 ? 1 : 0;
            set->SetParam(wnd2dfutool::Id2D(corbant::kView2DFrameMode), &flag, nullptr);
        }
        int layout[2] = {m_rows, m_cols};
        if (set != nullptr && set->GetParam(wnd2dfutool::Id2D(corbant::kView2DPages), layout, nullptr) == 2) {
            const int factor = wnd2dfutool::RowFactor(set);
            // Undoes the row factor that PageSize multiplies in: 4 by 3 images a page with factor
            // 2 give 2 rows and 3 columns. Results below 1 become 1, so the page size stays
            // positive.
            m_rows = layout[0] / factor > 0 ? layout[0] / factor : 1;
            m_cols = layout[1] > 0 ? layout[1] : 1;
        }
        Invalidate();
        FillPageBox();
        FillPresetBox();
        FillLayoutBox();
        return 2;
    }
    case corbant::kFUToolLayoutAndLock:
        if (pair == nullptr)
            return 0;
        m_rows = pair[0];
        m_cols = pair[1];
        // Without extra the layout is set and the lock released.
        m_layoutLock = extra != nullptr ? *static_cast<const int*>(extra) : 0;
        if (DataUnit() != nullptr) {
            FillPageBox();
            FillPresetBox();
            SelectCurrentPage();
        }
        SelectLayoutItem();
        if (wnd2dfutool::IsBoxWindow(m_layoutBox.get()))
            m_layoutBox->EnableWindow(m_layoutLock == 0 ? TRUE : FALSE);
        return 2;
    case corbant::kFUToolPageOfImage: {
        const int* layout = static_cast<const int*>(extra);
        if (pair == nullptr || layout == nullptr || layout[0] * layout[1] <= 0)
            return 0;
        // Image 13 in a 2 by 3 layout gives 13 / 6 = 2, the third page. The layout comes from the
        // caller, not from the bar's own members.
        const int page = pair[0] / (layout[0] * layout[1]);
        if (page >= 0 && ::IsWindow(GetSafeHwnd()))
            PostMessage(kSelectPageQuietly, static_cast<WPARAM>(page), 0);
        return 2;
    }
    case corbant::kFUToolPresetBox:
        if (pair == nullptr)
            FillPresetBox();
        else if (wnd2dfutool::IsBoxWindow(m_presetBox.get()))
            m_presetBox->SetCurSel(pair[0]);
        return 2;
    case corbant::kFUToolInsertPreset:
        if (value != nullptr && wnd2dfutool::IsBoxWindow(m_presetBox.get()) && m_presetBox->GetCount() >= 2)
            m_presetBox->InsertString(m_presetBox->GetCount() - 2, *static_cast<const CString*>(value));
        return 2;
    case corbant::kFUToolRemovePreset:
        if (pair != nullptr && wnd2dfutool::IsBoxWindow(m_presetBox.get()))
            m_presetBox->DeleteString(static_cast<UINT>(pair[0]));
        ResetTool();
        return 2;
    case corbant::kFUToolToggleSyncAll:
        m_syncAll = m_syncAll != 0 ? 0 : 1;
        Invalidate();
        if (CV2DView* view = RootView())
            view->SetSyncAllFlag(m_syncAll);
        if (CVProperties* settings = wnd2dfutool::Settings2D())
            settings->SetProperty(plimsor::kProp2DSyncAll, &m_syncAll, nullptr);
        return 2;
    case corbant::kFUToolCine:
        if (value == nullptr)
            return 0;
        m_cine = *static_cast<const unsigned char*>(value);
        ApplyCine();
        return 2;
    default:
        return 0;
    }
}

void CVWnd2DFUTool::GetLayout(int& rows, int& cols) const
{
    rows = m_rows;
    cols = m_cols;
}

BOOL CVWnd2DFUTool::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) != CBN_SELCHANGE)
        return CVWndFUToolBase::OnCommand(wParam, lParam);
    switch (LOWORD(wParam)) {
    case kLayoutBox:
        // Posted rather than called, because ChooseLayout may open a dialog and refill the very
        // box that is still reporting its selection. Two zeros mean the item now selected.
        PostMessage(kChangeCellLayout, 0, 0);
        return TRUE;
    case kPageBox:
        JumpToPage(m_pageBox->GetCurSel());
        return TRUE;
    case kPresetBox:
        RunPreset(m_presetBox->GetCurSel());
        return TRUE;
    default:
        return CVWndFUToolBase::OnCommand(wParam, lParam);
    }
}

BOOL CVWnd2DFUTool::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT answer = 0;
    switch (message) {
    case WM_CREATE:
        CVWndFUToolBase::OnWndMsg(message, wParam, lParam, &answer);
        // The boxes are made only if the base class accepted the creation, and filled only if they
        // were all made; a -1 from either step is passed on to Windows.
        if (answer != -1)
            answer = CreateBoxes();
        if (answer == 0)
            FillLayoutBox();
        break;
    case WM_SIZE:
        CVWndFUToolBase::OnWndMsg(message, wParam, lParam, &answer);
        SizeBoxes(HIWORD(lParam));
        break;
    case WM_ERASEBKGND:
        // Claims the background as erased; Paint covers the whole area, and erasing first would
        // make the bar flicker.
        answer = 1;
        break;
    case WM_PAINT:
        Paint();
        break;
    case WM_LBUTTONDOWN:
        HitButton(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case WM_LBUTTONDBLCLK:
        // Windows sends a double click in place of the second press, so it counts as another click
        // on a picture; elsewhere it goes to the base class.
        if (!HitButton(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
            return CVWndFUToolBase::OnWndMsg(message, wParam, lParam, result);
        break;
    case kChangeCellLayout:
        // The actions name the preset in lParam and leave wParam 0.
        ChooseLayout(wParam != 0 ? static_cast<int>(wParam) : static_cast<int>(lParam));
        break;
    case kSelectPageQuietly:
        SelectPageQuietly(static_cast<int>(wParam));
        break;
    default:
        return CVWndFUToolBase::OnWndMsg(message, wParam, lParam, result);
    }
    if (result != nullptr)
        *result = answer;
    return TRUE;
}
