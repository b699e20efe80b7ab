/*
 * Shows a colour bar with triangular markers in the lower part of the transfer-function graph and
 * turns mouse actions on them into colour point edits. m_points is a working copy: ReloadPoints
 * fills it from the parameter set, edits change it, and WriteColorPoints sends it back. Update
 * reacts to parameter changes by reloading the points or repainting the bar bitmap. The mouse
 * methods share m_pressed, m_hitMarker and m_hoverMarker. The first and last points bound the
 * range and have no mouse handling of their own.
 */
#include "otf/VUIOTFColor.h"

#include "otf/OTFGraphGeometry.h"
#include "otf/VDlgOTFColorPicker.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/VDib.h"
#include "api/render2d/VWnd.h"
#include "base/PtrArray.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/Pen.h"
#include "ui/Rgn.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "api/framework/OTFParamIds.h"

#include <algorithm>
#include <cstring>

namespace otfcolor {

constexpr unsigned short kBarCursor = 317;
constexpr unsigned short kDragCursor = 319;
constexpr unsigned short kPlainCursor = 30019;
constexpr UINT kMenu = 2071;
constexpr UINT kModify = 32774;
constexpr UINT kDelete = 32775;

// Clamping makes out-of-range components saturate instead of wrapping: 1.2 scales to 306 and gives
// 255.
BYTE Byte(float v)
{
    return static_cast<BYTE>(std::clamp(otfgraph::TruncInt(v * 255.0), 0, 255));
}

// The menu comes from the library's resources, or is built by hand when that fails. The fallback
// wraps its popup in a bar because ShowMenu takes the submenu at position 0.
HMENU LoadColourMenu()
{
    if (HMENU loaded = ::LoadMenuW(GetLibraryModuleUI2(), MAKEINTRESOURCEW(kMenu)))
        return loaded;
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenuW(popup, MF_STRING, kModify, L"Modify");
    ::AppendMenuW(popup, MF_STRING, kDelete, L"Delete");
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"OTF Color");
    return bar;
}

} // namespace otfcolor

CVUIOTFColor::CVUIOTFColor() : CVUIComponent(0) {}

CVUIOTFColor::~CVUIOTFColor() = default;

COLORREF CVUIOTFColor::ColourOf(const _OTFCOLORINFO& point)
{
    using otfcolor::Byte;
    return RGB(Byte(point.red), Byte(point.green), Byte(point.blue));
}

IVParameter* CVUIOTFColor::Params()
{
    return CVOTFView::FindParamSet(this);
}

void CVUIOTFColor::SetCursor(unsigned short id)
{
    auto* view = dynamic_cast<CVOTFView*>(GetRoot());
    if (CVWnd* window = view != nullptr ? view->GetViewWindow(0) : nullptr)
        window->ChangeMouseCursor(id, GetLibraryModuleUI2());
}

int CVUIOTFColor::Show(int show)
{
    m_shown = show;
    return 2;
}

// The parameter set hands out separately allocated points, which this method takes over: each is
// copied into m_points and then deleted.
void CVUIOTFColor::ReloadPoints(IVParameter* params)
{
    CPtrArray copies;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFColourPoints), &copies, nullptr);
    m_points.clear();
    for (INT_PTR i = 0; i < copies.GetSize(); ++i) {
        auto* point = static_cast<_OTFCOLORINFO*>(copies.GetAt(i));
        m_points.push_back(*point);
        delete point;
    }
}

int CVUIOTFColor::WriteColorPoints()
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    CPtrArray array;
    // The array holds addresses of the elements inside m_points, so they are good only as long as
    // m_points is not resized or replaced.
    for (_OTFCOLORINFO& point : m_points)
        array.Add(&point);
    params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFColourPoints), &array, nullptr);
    return 2;
}

// Computes one pixel row from the colour table and copies it down the bar. With range -1000 to
// 1000 and width 500, s is 4, so column 100 shows density -600; with a table starting at -1024
// that is entry 424, whose four floats begin at index 1696.
void CVUIOTFColor::RebuildColorBar()
{
    IVParameter* params = Params();
    if (m_bar == nullptr || params == nullptr)
        return;
    const int width = m_bar->GetDimensions().cx;
    const int length = CVOTFView::ReadSetInt(params, corbant::kOTFSetHistogramLength, 1);
    float* table = nullptr;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFColourTable), &table, nullptr);
    // The table has four floats per density and is copied before use. A null table or a length
    // below 1 leaves the vector empty, and the bar then stays all zero.
    const std::vector<float> colours = table != nullptr && length > 0
                                           ? std::vector<float>(table, table + 4 * static_cast<size_t>(length))
                                           : std::vector<float>();
    const int first = CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeMin, 0);
    const int last = CVOTFView::ReadSetInt(params, corbant::kOTFSetVolumeMax, 0);
    const int low = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeLow, 0);
    const int high = CVOTFView::ReadSetInt(params, corbant::kOTFSetRangeHigh, 0);
    const double s = width > 0 ? static_cast<double>(high - low) / width : 0.0;
    unsigned char* pixels = m_bar->GetBMPImage();
    const size_t bpl = static_cast<size_t>(m_bar->Bpl());
    std::memset(pixels, 0, bpl * kBarHeight);
    for (int x = 0; x < width; ++x) {
        // The 64-bit type keeps the sum and the subtraction below from overflowing with extreme
        // range values.
        const long long d = static_cast<long long>(otfgraph::TruncInt(x * s)) + low;
        const long long entry = d - first;
        // Columns outside the volume's densities or past the table's end keep the zero written by
        // the memset.
        if (d < first || d > last || entry >= length || colours.empty())
            continue;
        const float* c = &colours[4 * static_cast<size_t>(entry)];
        unsigned char* p = pixels + 4 * static_cast<size_t>(x);
        // Pixel bytes run blue, green, red, the order AddPointAt reads them back in. The table's
        // first float goes to the fourth byte and, unlike the colours, is not scaled by 255.
        p[0] = otfcolor::Byte(c[1]);
        p[1] = otfcolor::Byte(c[2]);
        p[2] = otfcolor::Byte(c[3]);
        p[3] = static_cast<unsigned char>(std::clamp(otfgraph::TruncInt(c[0]), 0, 255));
    }
    // All columns look the same from top to bottom, so the remaining rows are plain copies of row
    // 0.
    for (int row = 1; row < kBarHeight; ++row)
        std::memcpy(pixels + bpl * static_cast<size_t>(row), pixels, bpl);
}

int CVUIOTFColor::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // These two ids only change how the bar looks; the points are kept.
    if (id == 10208 || id == 10217) {
        RebuildColorBar();
        return 2;
    }
    // Dropping the bitmap forces a new one at the current graph width further down. If the width
    // is below 1, m_bar stays null, which Draw, RebuildColorBar and AddPointAt check for.
    if (id == 10227)
        m_bar.reset();
    if (id == 10227 || id == 10206 || id == 10211 || id == 10232) {
        ReloadPoints(params);
        const int width = CVOTFView::GraphRect(this).Width();
        if (width >= 1) {
            if (m_bar == nullptr)
                m_bar = std::make_unique<CVDib>(CSize(width, kBarHeight), 32);
            RebuildColorBar();
        }
        return 2;
    }
    return 0;
}

int CVUIOTFColor::MarkerX(int i)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    return g.XOfTruncated(m_points[static_cast<size_t>(i)].position);
}

// Gives the index of the marker under the point, or -1. The triangle must match the one in Draw:
// with bottom 200 and x 50, the tip is at (50, 165) and the base runs from 45 to 55 at 175.
int CVUIOTFColor::MarkerAt(POINT point)
{
    const CRect r = CVOTFView::GraphRect(this);
    // Runs backwards because Draw paints upwards by index, so the marker lying on top is found
    // first. The two end points are left out, and with two points or fewer nothing is hit.
    for (int i = GetPointCount() - 2; i >= 1; --i) {
        const int x = MarkerX(i);
        const POINT triangle[3] = {{x, r.bottom - 35}, {x - 5, r.bottom - 25}, {x + 5, r.bottom - 25}};
        CRgn region;
        if (region.CreatePolygonRgn(triangle, 3, WINDING) && region.PtInRegion(point))
            return i;
    }
    return -1;
}

bool CVUIOTFColor::OnBar(POINT point) const
{
    const CRect r = CVOTFView::GraphRect(const_cast<CVUIOTFColor*>(this));
    return point.x >= r.left && point.x < r.right && point.y >= r.bottom - kBarTop &&
           point.y < r.bottom - kBarTop + kBarHeight;
}

// Returns 1 for a marker, 2 for the bar and 0 for neither; a marker is tested first. Only a marker
// hit sets m_hitMarker, so StartDragging resets it beforehand.
int CVUIOTFColor::HitTest(POINT* point)
{
    if (point == nullptr)
        return 0;
    const int marker = MarkerAt(*point);
    if (marker >= 0) {
        m_hitMarker = marker;
        return 1;
    }
    return OnBar(*point) ? 2 : 0;
}

CPoint CVUIOTFColor::CursorPlus(int dx, int dy) const
{
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return CPoint(cursor.x + dx, cursor.y + dy);
}

INT_PTR CVUIOTFColor::RunPicker(CVDlgOTFColorPicker& picker)
{
    return DOMODAL(&picker);
}

// Inserts a point at a bar column, counted from the bar's left edge, and lets the user pick its
// colour. It starts with the colour the bar already shows there. The return value tells whether
// the point was kept; writing the list out unconditionally is left to StartDragging.
bool CVUIOTFColor::AddPointAt(int x)
{
    IVParameter* params = Params();
    if (params == nullptr || m_bar == nullptr || x < 0 || x >= m_bar->GetDimensions().cx)
        return false;
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, params);
    const unsigned char* p = m_bar->GetBMPImage() + 4 * static_cast<size_t>(x);
    _OTFCOLORINFO point;
    point.first = 1.0f;
    point.blue = p[0] / 255.0f;
    point.green = p[1] / 255.0f;
    point.red = p[2] / 255.0f;
    point.position = otfgraph::TruncInt(x * g.s + g.low);
    // The new point goes before the first one with a greater position, which keeps the order and
    // puts equals after existing ones: 100 added to 0, 100, 200 lands at index 2. With no greater
    // position the point is refused.
    const auto at = std::find_if(m_points.begin(), m_points.end(),
                                 [&point](const _OTFCOLORINFO& held) { return held.position > point.position; });
    if (at == m_points.end())
        return false;
    const int index = static_cast<int>(at - m_points.begin());
    // The point has to be in the list before the picker opens, because the picker is given its
    // index.
    m_points.insert(at, point);
    const COLORREF initial = ColourOf(point);
    auto* view = dynamic_cast<CVOTFView*>(GetRoot());
    CVDlgOTFColorPicker picker(view != nullptr ? static_cast<CWnd*>(view->GetViewWindow(0)) : nullptr);
    picker.SetUp(this, index, initial, CursorPlus(10, 5));
    const INT_PTR result = RunPicker(picker);
    // The list may have been reloaded while the dialog was open, so the index is checked again
    // before use.
    if (index >= GetPointCount())
        return false;
    if (result == IDOK) {
        if (picker.GetColor() != initial) {
            SetPointColor(index, picker.GetColor());
        }
        return true;
    }
    // Cancelling takes the point out again; the caller's write then also replaces anything a
    // preview had sent.
    m_points.erase(m_points.begin() + index);
    return false;
}

int CVUIOTFColor::EditPointColor(int index)
{
    // End points cannot be edited, and a marker of -1 is turned away here as well.
    if (index < 1 || index >= GetPointCount() - 1)
        return 0;
    // A copy rather than a reference, since previews overwrite the element and a reload replaces
    // the whole list.
    const _OTFCOLORINFO before = m_points[static_cast<size_t>(index)];
    const COLORREF initial = ColourOf(before);
    auto* view = dynamic_cast<CVOTFView*>(GetRoot());
    CVDlgOTFColorPicker picker(view != nullptr ? static_cast<CWnd*>(view->GetViewWindow(0)) : nullptr);
    picker.SetUp(this, index, initial, CursorPlus(10, 10));
    const INT_PTR result = RunPicker(picker);
    if (index >= GetPointCount() - 1)
        return 0;
    if (result == IDOK && picker.GetColor() != initial) {
        SetPointColor(index, picker.GetColor());
    } else if (result != IDOK && picker.GetColor() != initial) {
        // The preview changed the point: it goes back to what it was.
        m_points[static_cast<size_t>(index)] = before;
        WriteColorPoints();
    }
    return 2;
}

// Stores the colour as fractions of 255 (51 becomes 0.2) and writes all points out. Unlike
// EditPointColor, it accepts the end points too.
int CVUIOTFColor::SetPointColor(int index, COLORREF colour)
{
    if (index < 0 || index >= GetPointCount())
        return 0;
    _OTFCOLORINFO& point = m_points[static_cast<size_t>(index)];
    point.blue = GetBValue(colour) / 255.0f;
    point.green = GetGValue(colour) / 255.0f;
    point.red = GetRValue(colour) / 255.0f;
    return WriteColorPoints();
}

int CVUIOTFColor::DeletePoint(int index)
{
    // The end points must stay, because DragTo takes its limits from them.
    if (index < 1 || index >= GetPointCount() - 1)
        return 0;
    m_points.erase(m_points.begin() + index);
    return WriteColorPoints();
}

void CVUIOTFColor::ShowMenu(int marker)
{
    auto* view = dynamic_cast<CVOTFView*>(GetRoot());
    CVWnd* window = view != nullptr ? view->GetViewWindow(0) : nullptr;
    if (window == nullptr)
        return;
    // The menu is tracked without TPM_RETURNCMD, so the choice arrives as a command and
    // ContextCommand needs to know the marker. m_hitMarker would not do, as the drag methods clear
    // it.
    m_contextMarker = marker;
    CMenu menu;
    menu.Attach(otfcolor::LoadColourMenu());
    CMenu* popup = menu.GetSubMenu(0);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (popup != nullptr)
        popup->TrackPopupMenu(TPM_RIGHTBUTTON, cursor.x, cursor.y, window);
}

// A left press on a marker starts a drag, a left press on the bar adds a point, and a right press
// on a marker opens the menu. Only the marker drag leaves m_pressed set, and it does so although
// the return value is 0.
int CVUIOTFColor::StartDragging(unsigned int flags, POINT* point)
{
    if (m_shown == 0 || point == nullptr)
        return 0;
    m_hitMarker = -1;
    m_hoverMarker = -1;
    const int hit = HitTest(point);
    if (hit == 0)
        return 0;
    m_pressed = 1;
    m_press = *point;
    if ((flags & MK_LBUTTON) != 0) {
        if (hit == 1) {
            SetCursor(otfcolor::kDragCursor);
            return 0;
        }
        AddPointAt(point->x - CVOTFView::GraphRect(this).left);
        // Runs whatever AddPointAt returned, so both a kept point and a cancelled one end with the
        // parameter set matching m_points.
        WriteColorPoints();
        m_pressed = 0;
        return 2;
    }
    if ((flags & MK_RBUTTON) != 0 && hit == 1) {
        SetCursor(otfcolor::kPlainCursor);
        ShowMenu(m_hitMarker);
        m_pressed = 0;
        return 2;
    }
    m_pressed = 0;
    return 0;
}

// Moves the pressed marker and pushes inner neighbours along so the order holds. With 0, 50, 80,
// 120, 200, dragging the 80 to 130 also moves 120 to 130; dragging it to 30 moves 50 to 30. Pushed
// points do not spring back when the drag reverses. The caller must make sure m_hitMarker is an
// inner index.
void CVUIOTFColor::DragTo(POINT point)
{
    const otfgraph::Geometry g = otfgraph::GeometryOf(this, Params());
    const int count = GetPointCount();
    const int i = m_hitMarker;
    const int lowest = m_points.front().position, highest = m_points.back().position;
    // std::clamp needs its lower limit first, so the two ends are sorted in case they are stored
    // in descending order.
    const int d =
        std::clamp(otfgraph::TruncInt(point.x * g.s + g.low), std::min(lowest, highest), std::max(lowest, highest));
    m_points[static_cast<size_t>(i)].position = d;
    for (int k = 1; k < i; ++k)
        m_points[static_cast<size_t>(k)].position = std::min(m_points[static_cast<size_t>(k)].position, d);
    for (int k = i + 1; k < count - 1; ++k)
        m_points[static_cast<size_t>(k)].position = std::max(m_points[static_cast<size_t>(k)].position, d);
    WriteColorPoints();
}

int CVUIOTFColor::Dragging(unsigned int flags, POINT* point)
{
    auto* view = dynamic_cast<CVOTFView*>(GetRoot());
    if (m_shown == 0 || point == nullptr || view == nullptr || view->GetViewWindow(0) == nullptr || Params() == nullptr)
        return 0;
    // A button held down without a press recorded by StartDragging belongs to some other drag and
    // is ignored.
    if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0 && m_pressed == 0)
        return 0;
    const CRect r = CVOTFView::GraphRect(this);
    // Only a strip at the bottom of the graph reacts. A drag that leaves it vertically pauses, and
    // the marker stays where it was.
    if (point->y < r.bottom - 49 || point->y > r.bottom)
        return 0;
    // Without a press this is plain hovering: the cursor follows what lies below, and 1 is
    // returned only when the hovered marker changed.
    if (m_pressed == 0) {
        const int marker = MarkerAt(*point);
        SetCursor(marker >= 0 || OnBar(*point) ? otfcolor::kBarCursor : otfcolor::kPlainCursor);
        const bool changed = marker != m_hoverMarker;
        m_hoverMarker = marker;
        return changed ? 1 : 0;
    }
    if ((flags & MK_LBUTTON) != 0 && m_hitMarker >= 1 && m_hitMarker < GetPointCount() - 1) {
        DragTo(*point);
        SetCursor(otfcolor::kDragCursor);
        return 2;
    }
    SetCursor(otfcolor::kPlainCursor);
    return 0;
}

// Clears the marker state even without a press, but returns 1 only when a press was active.
int CVUIOTFColor::EndDragging(unsigned int /*flags*/, POINT* /*point*/)
{
    if (m_shown == 0)
        return 0;
    m_hitMarker = -1;
    m_hoverMarker = -1;
    if (m_pressed == 0)
        return 0;
    m_pressed = 0;
    return 1;
}

int CVUIOTFColor::DClick(unsigned int /*flags*/, CPoint point)
{
    const int marker = MarkerAt(point);
    m_hitMarker = -1;
    m_hoverMarker = -1;
    // The press is ended before the picker opens, so mouse moves after the dialog do not drag the
    // marker.
    m_pressed = 0;
    if (marker < 0)
        return 0;
    EditPointColor(marker);
    return 2;
}

int CVUIOTFColor::ContextCommand(unsigned int id)
{
    if (id != otfcolor::kModify && id != otfcolor::kDelete)
        return 0;
    // The marker is taken and cleared before acting. A second command without a new menu gets -1,
    // which both EditPointColor and DeletePoint reject.
    const int marker = m_contextMarker;
    m_contextMarker = -1;
    if (id == otfcolor::kModify)
        EditPointColor(marker);
    else
        DeletePoint(marker);
    return 2;
}

int CVUIOTFColor::Draw(CDC* dc)
{
    if (dc == nullptr || m_shown == 0 || m_bar == nullptr)
        return 0;
    const CRect r = CVOTFView::GraphRect(this);
    dc->SetStretchBltMode(HALFTONE);
    m_bar->Draw(dc, CPoint(r.left, r.bottom - kBarTop), m_bar->GetDimensions());
    // The end points are drawn as well, although MarkerAt never reports them.
    for (int i = 0; i < GetPointCount(); ++i) {
        const _OTFCOLORINFO& p = m_points[static_cast<size_t>(i)];
        const COLORREF colour = ColourOf(p);
        // Nearly black markers get a grey outline to stay visible: (10, 10, 10) counts as dark,
        // (11, 0, 0) does not.
        const bool dark = GetRValue(colour) <= 10 && GetGValue(colour) <= 10 && GetBValue(colour) <= 10;
        const int x = MarkerX(i);
        const POINT triangle[3] = {{x, r.bottom - 35}, {x - 5, r.bottom - 25}, {x + 5, r.bottom - 25}};
        CPen pen(PS_SOLID, 1, dark ? RGB(100, 100, 100) : colour);
        CBrush brush(colour);
        // Declared after the pen and brush, the two scope objects are destroyed before them at the
        // end of each pass.
        const CSelectedObject penScope(dc->GetSafeHdc(), pen.GetSafeHandle());
        const CSelectedObject brushScope(dc->GetSafeHdc(), brush.GetSafeHandle());
        dc->Polygon(triangle, 3);
    }
    return 2;
}
