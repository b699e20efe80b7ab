/*
 * Places a square on an image, reads the pixel values under it into an N x N grid and shows them
 * in a modal dialog. The mouse handlers set or move the centre point and, on release, call
 * ShowTable, which picks SampleFlat or SampleSlice by the view's unit name; both fill m_grid
 * through SampleGrid. Hit testing, drawing and sampling all use m_side, so UpdateTableSize has to
 * run when the zoom or the ratio changes. The menu works in two steps: ShowMenu marks this tool as
 * the menu's owner, and a later Update finds that mark and shows the table again.
 */
#include "Fendrix/VUIMeasureTable.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VDlgMeasureTable.h"
#include "Fendrix/VROICellData.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUIAnnotatePopupMenu.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Menu.h"
#include "ui/PopupMenu.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"
#include "api/config/OptionIds.h"
#include "api/framework/Param2DIds.h"

#include <algorithm>
#include <cmath>

namespace vuimeasuretable {

using Point = CVPoint3D<double>;

// The comparison is exact and ignores z, so a square dragged by whole pixels and brought back to
// its whole-pixel start counts as not moved.
bool SamePlace(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y;
}

// Equal coordinates give +1, so the step is never 0 and a grid line cannot read the same pixel
// over and over.
int StepOf(double from, double to)
{
    return to < from ? -1 : 1;
}

CVDataFrameInfo* FrameAt(CVView* root, int index)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* unit =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    // The index is tested before the cast, since -1 as an unsigned int would turn into a huge
    // frame number.
    return unit != nullptr && index >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
}

} // namespace vuimeasuretable

CVUIMeasureTable::CVUIMeasureTable(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureTool(manager, id, annotatekind::kTable, 1, corbant::kOptionMeasurementTable, false)
{
    // The square is a bare outline without text, so the fill, font and text box properties do not
    // apply to it.
    m_fill.applicable = 0;
    m_font.applicable = 0;
    m_textBox.applicable = 0;
    m_multiSelected = 0;
    CVUIMeasureTable::Show(1);
    CVUIMeasureTable::Reset();
}

CVUIMeasureTable::~CVUIMeasureTable() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureTable::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureTable>(m_manager, id);
}

ANNOTATE_BASIC* CVUIMeasureTable::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                             const CString& /*text*/, int status)
{
    auto* record = new ANNOTATE_MEASURE_TABLE();
    record->p0 = Point(points[0].x, points[0].y, 0);
    // A selected table is recorded as kDone, so the selection itself does not go into the record.
    record->status = status == kSelected ? kDone : status;
    return record;
}

bool CVUIMeasureTable::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point box[2], CString& text)
{
    const auto* table = dynamic_cast<const ANNOTATE_MEASURE_TABLE*>(record);
    // A record of another type leaves points, box and text as they were.
    if (table == nullptr)
        return false;
    points = {table->p0};
    box[0] = box[1] = Point(0, 0, 0);
    text.Empty();
    return true;
}

int CVUIMeasureTable::Show(int show)
{
    m_visible = show;
    m_enabled = show;
    return 2;
}

void CVUIMeasureTable::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                       const _ANNOTATE_PROPERTY_FILL* fill, const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    SetParamAnnotate(0);
}

int CVUIMeasureTable::Reset()
{
    CVUIMeasureTool::Reset();
    // The side is cleared before UpdateTableSize, which returns early without a view or
    // parameters; the side then stays 0 and HitTest finds nothing.
    m_side = 0;
    m_popupMenuOwner = 0;
    m_rightX = m_rightY = -1;
    UpdateTableSize();
    return 2;
}

void CVUIMeasureTable::UpdateAnnotateValue()
{
    ShowTable();
}

int CVUIMeasureTable::UpdateImgData(int force)
{
    // The size follows the base update because the view's zoom may have changed since the last
    // one.
    CVUIMeasureTool::UpdateImgData(force);
    UpdateTableSize();
    return 2;
}

// Works out the side in view pixels as cells times zoom: at ratio 1 and zoom 2.5 it is 10 x 2.5 =
// 25. When the view, the manager's parent or the parameters are missing, the previous side is
// kept.
void CVUIMeasureTable::UpdateTableSize()
{
    CVView* root = RootView();
    if (root == nullptr || m_manager == nullptr || m_manager->GetParent() == nullptr)
        return;
    IVParameter* params = m_manager->ViewParameter();
    if (params == nullptr)
        return;
    int base = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), root->GetFUIndex(), corbant::kView2DFirstImage, -1), &base,
                     nullptr);
    // The zoom is stored per image, so the view's first image plus this component's offset selects
    // the image shown here.
    const int index = base + m_manager->GetParent()->GetComponentID();
    double zoom = 1.0;
    // A failed read or a zoom that is not positive falls back to 1; the negated test also catches
    // NaN, which "zoom <= 0" would let through.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DZoom, index), &zoom, nullptr) <= 0 ||
        !(zoom > 0))
        zoom = 1.0;
    m_side = CellCount(m_ratio) * zoom;
}

// ---- hits and drawing ----

int CVUIMeasureTable::HitTest(POINT* point)
{
    if (point == nullptr || m_side <= 0)
        return 0;
    const Point& c = m_points[0];
    const int left = static_cast<int>(c.x - m_side / 2);
    const int top = static_cast<int>(c.y - m_side / 2);
    // PtInRect leaves out the right and bottom edges, hence the + 1: with centre x 100 and side 20
    // the square runs from 90 to 111, and x = 110 still hits.
    const RECT square{left, top, left + static_cast<int>(m_side) + 1, top + static_cast<int>(m_side) + 1};
    return ::PtInRect(&square, *point) ? kHitSquare : 0;
}

int CVUIMeasureTable::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    return HitTest(&point) == kHitSquare ? 4 : 0;
}

// Draws the outline twice, first in black one pixel to the right and below, then in the given
// colour on top, so it stands out on bright images. The null brush leaves the pixels inside
// visible.
void CVUIMeasureTable::DrawSquare(CDC* dc, const Point& centre, int shadowStyle, int style, int width, COLORREF colour)
{
    const int left = static_cast<int>(centre.x - m_side / 2) + 1;
    const int top = static_cast<int>(centre.y - m_side / 2) + 1;
    const int side = static_cast<int>(m_side);
    const CSelectedObject brush(dc->GetSafeHdc(), ::GetStockObject(NULL_BRUSH));
    CPen shadow(shadowStyle, 1, RGB(0, 0, 0));
    {
        // The block ends the shadow pen's selection before the line pen is selected below.
        const CSelectedObject pen(dc->GetSafeHdc(), shadow.GetSafeHandle());
        dc->Rectangle(left, top, left + side, top + side);
    }
    // A width that was scaled down and truncated to 0 is raised to 1.
    CPen line(style, std::max(1, width), colour);
    const CSelectedObject pen(dc->GetSafeHdc(), line.GetSafeHandle());
    dc->Rectangle(left - 1, top - 1, left + side - 1, top + side - 1);
}

void CVUIMeasureTable::DrawByStatus(CDC* dc)
{
    if (m_status != kDone && m_status != kSelected && m_status != kCreating)
        return;
    DrawSquare(dc, m_points[0], m_line.style, m_line.style, static_cast<int>(m_line.width * m_ratio),
               static_cast<COLORREF>(m_line.colour));
    // During a move the committed square stays where it is and a second one, in the drawing pen,
    // shows where the release would put it.
    if (m_status == kSelected && !vuimeasuretable::SamePlace(m_working[0], m_points[0]))
        DrawSquare(dc, m_working[0], m_drawingPen.style, m_drawingPen.style,
                   static_cast<int>(m_drawingPen.width * m_ratio), static_cast<COLORREF>(m_drawingPen.colour));
}

// ---- mouse ----

int CVUIMeasureTable::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_manager == nullptr)
        return 0;
    // A right press only notes its place and what it hit, for EndDragging to decide on the menu;
    // returning here keeps the base class from starting a drag.
    if ((flags & MK_RBUTTON) != 0) {
        m_rightX = point->x;
        m_rightY = point->y;
        m_hitCode = HitTest(point);
        return 1;
    }
    // A left press forgets the last right press, so a later right release cannot match an old
    // position.
    if ((flags & MK_LBUTTON) != 0)
        m_rightX = m_rightY = -1;
    return CVUIMeasureTool::StartDragging(flags, point);
}

int CVUIMeasureTable::BeginCreate(const POINT& point)
{
    // Both points are set together, so the new square has no pending move between m_working and
    // m_points.
    m_points[0] = m_working[0] = Point(point.x, point.y, 0);
    m_status = kCreating;
    UpdateTableSize();
    return 2;
}

int CVUIMeasureTable::MoveWhileCreating(unsigned int flags, const POINT& point)
{
    // Without the left button this is only hovering: the hit code is refreshed and the square
    // stays put.
    if ((flags & MK_LBUTTON) == 0) {
        POINT at = point;
        m_hitCode = SelectStatus() != 0 ? HitTest(&at) : 0;
        return 0;
    }
    m_points[0] = m_working[0] = Point(point.x, point.y, 0);
    UpdateVolData();
    return 2;
}

int CVUIMeasureTable::ReleaseWhileCreating(const POINT& point)
{
    m_points[0] = m_working[0] = Point(point.x, point.y, 0);
    UpdateVolData();
    // ShowTable returns only after the modal dialog has closed, so the final status and the redraw
    // come before it. Its result is not used: the square is committed even when nothing could be
    // sampled.
    m_status = kDone;
    if (CVView* root = RootView())
        root->ReDrawView(-1);
    ShowTable();
    return Commit();
}

int CVUIMeasureTable::EditDrag(const POINT& point)
{
    if (m_hitCode == 0)
        return 0;
    // Moves by the distance since the last event, so the square keeps its offset from the cursor:
    // centre x 100, last x 104 and cursor x 110 give 106. Only m_working changes, and m_points
    // waits for the release.
    m_working[0] = Point(m_working[0].x + point.x - m_lastX, m_working[0].y + point.y - m_lastY, 0);
    m_lastX = point.x;
    m_lastY = point.y;
    UpdateVolData();
    return 2;
}

int CVUIMeasureTable::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == kNew)
        return 0;
    m_dragStarted = 0;
    if ((flags & MK_RBUTTON) != 0) {
        // The menu opens only if the release is on the very pixel of the press, and the tool is
        // selected or the press hit the square; otherwise the hit code is just refreshed.
        if (point->x == m_rightX && point->y == m_rightY && (m_status == kSelected || m_hitCode != 0))
            return ShowMenu();
        m_hitCode = HitTest(point);
        return 0;
    }
    if ((flags & MK_LBUTTON) == 0)
        return 0;
    if (m_status == kSelected) {
        // A release that did not move the square does not show the table again.
        if (!vuimeasuretable::SamePlace(m_working[0], m_points[0])) {
            // Sampling reads m_points[0], so the new position has to be taken over before
            // ShowTable.
            m_points[0] = m_working[0];
            UpdateVolData();
            if (CVView* root = RootView())
                root->ReDrawView(m_manager->GetComponentID());
            ShowTable();
        }
        return Commit();
    }
    return m_status == kCreating ? ReleaseWhileCreating(*point) : 0;
}

int CVUIMeasureTable::ShowMenu()
{
    fendrixpopup::OwnedMenu menu(fendrixpopup::LoadAnnotateMenu());
    if (menu.Get() == nullptr)
        return 2;
    CWnd* window = m_manager != nullptr ? fendrixpopup::ViewWindowOf(*m_manager) : nullptr;
    if (window == nullptr)
        return 0;
    // TrackPopupMenu sends the chosen command to the view's window and not back to this method, so
    // the owner marks must be set before the menu opens; Update relies on them.
    SetPopupMenuOwner();
    if (CVView* root = RootView())
        root->SetPopupComponentID(m_manager->GetComponentID());
    m_manager->SetPopupMenuOwner();
    m_manager->SetSelectedIndex(m_id);
    // The popup belongs to the loaded menu and goes away with it, so it is not destroyed
    // separately.
    HMENU popup = ::GetSubMenu(menu.Get(), 0);
    ::InsertMenuW(popup, 0, MF_BYPOSITION | MF_STRING, kMenuViewInfo, L"View Info");
    ::InsertMenuW(popup, 1, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, window->GetSafeHwnd(), nullptr);
    return 2;
}

// Reacts only to a change of the annotation tool value, and shows the table only if this tool owns
// the popup menu.
int CVUIMeasureTable::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (RootView() == nullptr || m_manager == nullptr || m_manager->ViewParameter() == nullptr ||
        CVParamIDGen::FetchID(packedId) != corbant::kAnnotate2DToolValue)
        return 0;
    if (m_status <= kSelected && GetPopupMenuOwner() != 0) {
        // The mark is cleared before the table opens, so a further notification while the modal
        // dialog is up does not open a second one.
        m_popupMenuOwner = 0;
        // A menu opened away from the square, on a selected tool, left the hit code at 0 and shows
        // no table.
        if (m_hitCode != 0)
            ShowTable();
    }
    return 2;
}

// ---- the table ----

CVUIMeasureTable::Grid CVUIMeasureTable::SampleGrid(const CVROIStatistics::Pixels& pixels, const Point& from, int stepX,
                                                    int stepY, int n, bool rescale, double slope, double intercept)
{
    Grid grid;
    grid.n = std::max(0, n);
    // Each cell starts as kOutside, so cells skipped below need no further handling; a negative n
    // has become 0 and gives an empty grid.
    grid.values.assign(static_cast<size_t>(grid.n) * static_cast<size_t>(grid.n), kOutside);
    const bool readable = CVROIStatistics::HasValues(pixels);
    bool first = true;
    for (int r = 0; r < grid.n; ++r) {
        for (int i = 0; i < grid.n; ++i) {
            // The position stays a double until the range test has passed, so a NaN or far-off
            // value never reaches the cast to int. With from.x = -1.5 and step 1 the columns start
            // at -2: cells 0 and 1 are outside and cell 2 reads column 0.
            const double fx = std::floor(from.x) + i * stepX;
            const double fy = std::floor(from.y) + r * stepY;
            if (!readable || !(fx >= 0 && fy >= 0 && fx < pixels.width && fy < pixels.height))
                continue;
            int value = CVROIStatistics::StoredValue(pixels, static_cast<int>(fx), static_cast<int>(fy));
            if (rescale)
                value = static_cast<int>(intercept + value * slope);
            grid.values[static_cast<size_t>(r * grid.n + i)] = value;
            // The first cell inside the image sets both bounds; starting from kOutside instead
            // would mix that marker into the minimum.
            grid.minimum = first ? value : std::min(grid.minimum, value);
            grid.maximum = first ? value : std::max(grid.maximum, value);
            first = false;
        }
    }
    return grid;
}

bool CVUIMeasureTable::SampleFlat(IVParameter* params, const CString& /*unit*/, int index, double slope,
                                  double intercept, bool rescale)
{
    const CVROICellData cell(RootView(), m_manager);
    CVROICellData::Lent lent(params, index);
    if (lent.pixels.data == nullptr)
        return false;
    // The sign has to be set before SampleGrid, which reads each value through these Pixels.
    lent.pixels.isSigned = cell.SamplesSigned(index, cell.Instance());
    const Point& c = m_points[0];
    // The square's two opposite corners are taken to image coordinates, and their order sets the
    // direction of reading. In a mirrored view with p0.x = 50 and p1.x = 40 the step is -1 and ten
    // cells read columns 50 down to 41, so the table keeps the order seen on screen.
    const Point p0 = m_manager->IP2VP(Point(c.x - m_side / 2, c.y - m_side / 2, 0));
    const Point p1 = m_manager->IP2VP(Point(c.x + m_side / 2, c.y + m_side / 2, 0));
    m_from = POINT{static_cast<LONG>(std::floor(p0.x)), static_cast<LONG>(std::floor(p0.y))};
    m_grid = SampleGrid(lent.pixels, p0, vuimeasuretable::StepOf(p0.x, p1.x), vuimeasuretable::StepOf(p0.y, p1.y),
                        CellCount(m_ratio), rescale, slope, intercept);
    return true;
}

// Samples the slice the renderer holds, not a stored frame. It relies on ShowTable having checked
// the view and the parameters, which are used here without a test.
bool CVUIMeasureTable::SampleSlice(IVParameter* params, const CString& unit, int index)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = RootView();
    CVRenderer* engine = relations != nullptr ? relations->GetEngine(root, 0) : nullptr;
    CSize size(0, 0);
    const short* slice = engine != nullptr ? engine->GetRawImage(&size) : nullptr;
    if (slice == nullptr)
        return false;
    CVMatrix4D matrix;
    params->GetParam(CVParamIDGen::GenID(unit, root->GetFUIndex(), corbant::kImage2DRawToView, index), &matrix,
                     nullptr);
    // The parameter maps raw pixels to the view, so its inverse takes the square's corners back to
    // raw pixels.
    const CVMatrix4D inverse = matrix.Inverse();
    const Point& c = m_points[0];
    const Point a = inverse * Point(c.x - m_side / 2, c.y - m_side / 2, 0);
    const Point b = inverse * Point(c.x + m_side / 2, c.y + m_side / 2, 0);
    // The slice is handed out as shorts, so the pixels are described as two signed bytes each; the
    // values are shown as they are, without rescaling.
    CVROIStatistics::Pixels pixels;
    pixels.bytesPerPixel = 2;
    pixels.isSigned = 1;
    pixels.data = slice;
    pixels.width = size.cx;
    pixels.height = size.cy;
    m_from =
        POINT{static_cast<LONG>(std::floor(std::min(a.x, b.x))), static_cast<LONG>(std::floor(std::min(a.y, b.y)))};
    // The grid starts at the smaller coordinate on each axis and steps by +1: corners at x 50 and
    // 40 give columns 40 to 49 for ten cells.
    m_grid =
        SampleGrid(pixels, Point(std::min(a.x, b.x), std::min(a.y, b.y), 0), 1, 1, CellCount(m_ratio), false, 1.0, 0.0);
    return true;
}

bool CVUIMeasureTable::ShowTable()
{
    CVView* root = RootView();
    if (root == nullptr || GetParent() == nullptr || m_manager == nullptr ||
        GetViewerObjectUI1(corbant::kViewerMeasureCalculator) == nullptr)
        return false;
    const CVROICellData cell(root, m_manager);
    IVParameter* params = cell.Parameters();
    int index = 0;
    CVDataInstanceInfo* instance = cell.Instance(&index);
    if (params == nullptr || instance == nullptr)
        return false;
    const CString unit = cell.UnitName();
    bool sampled = false;
    if (CVROICellData::IsFlatUnitName(unit)) {
        const CVDataFrameInfo* frame = vuimeasuretable::FrameAt(root, index);
        // Slope and intercept are applied only when the frame is known and the instance's flag is
        // set; otherwise 1 and 0 are passed and the stored values are shown.
        const bool rescale = frame != nullptr && instance->GetPostProcessMLUTImage() != 0;
        sampled = SampleFlat(params, unit, index, rescale ? frame->GetRescaleSlope() : 1.0,
                             rescale ? frame->GetRescaleIntercept() : 0.0, rescale);
    } else if (unit == L"MPR") {
        sampled = SampleSlice(params, unit, index);
    }
    // Any other kind of view, or a failed read, ends here. m_grid may still hold an earlier
    // sample, and returning keeps that from being shown as the current one.
    if (!sampled)
        return false;
    ZeltoTraceEx(L"[CVUIMeasureTable] %d x %d from (%d, %d): min %d, max %d\n", m_grid.n, m_grid.n, m_from.x, m_from.y,
                 m_grid.minimum, m_grid.maximum);
    for (int r = 0; r < m_grid.n; ++r) {
        CString row;
        for (int i = 0; i < m_grid.n; ++i) {
            CString cell;
            cell.Format(L" %d", m_grid.values[static_cast<size_t>(r * m_grid.n + i)]);
            row += cell;
        }
        ZeltoTraceEx(L"[CVUIMeasureTable] row %d:%s\n", r, row.GetString());
    }
    ShowDialog();
    return true;
}

void CVUIMeasureTable::ShowDialog()
{
    CVDlgMeasureTable dialog(nullptr);
    // The pointer leads into m_grid.values and is valid only until another sample replaces the
    // grid.
    dialog.SetTableData(m_grid.values.data(), m_grid.n, m_grid.minimum, m_grid.maximum);
    dialog.DoModal();
}
