/*
 * Builds the cells of one 3D unit's view, keeps them in step with the loaded volume, and draws and
 * turns them. Drawing and pressing go through AttachVolume, which compares the data's volume with
 * the one held and, on a change, resets the reslicer, window, planes and caster. Reslices and
 * projections are made lazily: whatever alters a cell marks it dirty, and DrawCell renders it at
 * the next drawing. Renderings take another road: RequestRendering gives the caster a copy of the
 * camera, and DrawCell later fetches the picture through the camera. A turn runs from StartTurn
 * through DragTurn to EndTurn, which share the dragged cell, its button and the last point.
 */
#include "units3d/view/V3DUnitView.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render3d/VOTFParam.h"
#include "api/render3d/VOTFParamSet.h"
#include "api/host/IVRelationManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VVolumeObject.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/render3d/VDataUnit.h"
#include "Fendrix/VUILocalizer.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "units3d/view/CameraOrbit.h"
#include "units3d/view/V3DUnitAnnotations.h"
#include "units3d/capture/V3DUnitCapture.h"
#include "units3d/vr/V3DUnitCaster.h"
#include "units3d/colon/V3DUnitColonParam.h"
#include "units3d/colon/V3DUnitColonTools.h"
#include "units3d/mpr/V3DUnitMPRParam.h"
#include "units3d/mpr/V3DUnitMPRTools.h"
#include "units3d/common/V3DUnitPaneStates.h"
#include "units3d/vr/V3DUnitSculptTools.h"
#include "units3d/segmentation/V3DUnitSegmentation.h"
#include "units3d/vr/V3DUnitOTFPanel.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/view/V3DUnitViewCurves.h"
#include "units3d/voi/V3DUnitVOI.h"
#include "ui/WinUserConst.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>
#include <cmath>

namespace v3dunitview {

constexpr double kPi = 3.14159265358979323846;
// Indexed by a cell's kind, so a scout line has the colour of the plane it stands for, not of the
// cell it crosses.
constexpr COLORREF kPlaneColours[4] = {RGB(255, 220, 0), RGB(0, 200, 255), RGB(255, 90, 90), RGB(90, 255, 90)};
// The divisor of width and height for pictures made during a drag: 2 leaves a quarter of the
// pixels to compute.
constexpr int kCoarse = 2;

CVVect4D Direction(double x, double y, double z)
{
    return CVVect4D(x, y, z, 0.0);
}

CVVect4D Normal(const PICTURE_PLANE& plane)
{
    // The order of the product sets the sign: axial axes (1,0,0) and (0,1,0) give (0,0,1),
    // sagittal ones (0,1,0) and (0,0,-1) give (-1,0,0). Clearing w keeps the result a direction.
    CVVect4D n = plane.right.CrossProduct(plane.down);
    n.w = 0.0;
    n.Normalize();
    return n;
}

// The plane's screen axes for each kind of cell, the patient seen as radiologists do: the
// axial from the feet, the coronal from the front, the sagittal from the left, head up.
void AxesOf(CV3DCellView::Kind kind, CVVect4D& right, CVVect4D& down)
{
    switch (kind) {
    case CV3DCellView::kAxial:
        right = Direction(1, 0, 0);
        down = Direction(0, 1, 0);
        break;
    case CV3DCellView::kSagittal:
        right = Direction(0, 1, 0);
        down = Direction(0, 0, -1);
        break;
    case CV3DCellView::kOblique: {
        // The axial's down axis tilted by 30 degrees, about (0, 0.866, -0.5). It stays of unit
        // length and at right angles to the right axis, which the reslice's scale depends on.
        const double a = 30.0 * kPi / 180.0;
        right = Direction(1, 0, 0);
        down = Direction(0, std::cos(a), -std::sin(a));
        break;
    }
    // The coronal cell, the projection and the rendering share these axes. Their normal is
    // (0,1,0), the same direction PlaceCamera looks along by default.
    default:
        right = Direction(1, 0, 0);
        down = Direction(0, 0, -1);
        break;
    }
}

// The units whose picture comes from the ray caster; for the others AttachVolume leaves the caster
// unprepared, so RequestRendering has nothing to do there.
bool IsRendering(const CString& unit)
{
    return unit == L"VR" || unit == L"Endo" || unit == L"Colon";
}

} // namespace v3dunitview

// The camera and the caster may be null and are not owned here. The tools are installed after the
// cells have their number and kinds, since they are given this view to work on.
CV3DUnitView::CV3DUnitView(const CString& unitName, CV3DUnitParam* camera, CV3DUnitCaster* caster)
    : CV3DView(0), m_unitName(unitName), m_camera(camera), m_caster(caster)
{
    m_fuName = unitName;
    // This name is the key for PaneStatesOf below and again in the destructor, so both must find
    // the same entry for the view to be taken out of it.
    SetStateName(unitName);
    AddCommonComponent();
    units3d::AddCapture(*this);
    if (unitName == L"MPR")
        m_cells = std::vector<Cell>(4);
    else
        m_cells = std::vector<Cell>(1);
    // For MPR the index itself is cast to the kind, so the first four values of the enumeration
    // must keep the order of the cells on the screen.
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i].kind = unitName == L"MPR"   ? static_cast<CV3DCellView::Kind>(i)
                          : unitName == L"MIP" ? CV3DCellView::kProjection
                                               : CV3DCellView::kRendering;
    AddVolumeBoxes();
    // The path tools need the MPR kind of parameter; with another camera type, or none, m_tools
    // stays null and the callers test for that.
    if (auto* params = dynamic_cast<CV3DUnitMPRParam*>(camera); params != nullptr && units3d::HasCurveTools(unitName))
        m_tools = CV3DUnitMPRTools::Install(this, params);
    if (unitName == L"VR")
        m_sculpt = CV3DUnitSculptTools::Install(this);
    if (auto* params = dynamic_cast<CV3DUnitColonParam*>(camera); params != nullptr && unitName == L"Colon")
        m_colon = CV3DUnitColonTools::Install(this, params);
    AddUnitTools();
    AddAnnotations();
    AddSegmentation();
    AddViewOverlays();
    if (m_camera != nullptr)
        // The overlays read first; the segmentation layers' cells are told apart by their
        // function-unit index.
        m_camera->SetCellHook([this](bool set, std::uint64_t id, void* value, void* extra, int& result) {
            // Overlays are asked on reads alone; a write goes straight on to the segmentation and
            // annotation layers.
            if (!set && OverlayParam(id, value, result))
                return true;
            return m_annotations != nullptr &&
                   (SegmentationParam(set, id, value, extra, result) || AnnotationParam(set, id, value, extra, result));
        });
    if (CV3DUnitPaneStates* states = units3d::PaneStatesOf(GetStateName()))
        states->Enrol(this);
    // A changed volume of interest touches both kinds of picture: dirty cells are projected again
    // within the new clip, and the caster is asked for a final pass. The request does nothing
    // while the caster is not prepared.
    m_voi = CV3DUnitVOI::Install(this, unitName, camera, [this] {
        for (Cell& cell : m_cells)
            cell.dirty = true;
        RequestRendering(true);
        Redraw();
    });
    AddOTFPanel();
    // The one-cell units take the shared cursor; MPR's cells each take it, their planes move to it.
    if (unitName != L"MPR") {
        m_localizer = new CVUILocalizer();
        AddComponent(m_localizer);
    } else if (m_annotations != nullptr) {
        m_annotations->AddLocalizers();
    }
    // The pick's event reaches the localizers through their unit's tool group.
    if (CV3DUnitPaneStates* states = units3d::PaneStatesOf(GetStateName()))
        states->Attach(this);
}

// The cell hook captured this view, and the camera can outlive it, so the hooks come off here. The
// body runs before the members are destroyed, so no hook can reach annotations or segmentation
// layers that are already gone.
CV3DUnitView::~CV3DUnitView()
{
    if (CV3DUnitPaneStates* states = units3d::PaneStatesOf(GetStateName())) {
        states->Detach(this);
        states->Withdraw(this);
    }
    RemoveOTFPanel();
    if (m_camera != nullptr) {
        m_camera->SetOverlayMatrix(nullptr);
        m_camera->SetViewingHook(nullptr);
        m_camera->SetCellHook(nullptr);
    }
}

CVView* CV3DUnitView::CreateCellView(int index)
{
    const int count = static_cast<int>(m_cells.size());
    // An index past the last cell gets the rendering kind instead of a read beyond the vector.
    return new CV3DCellView(index, index < count ? m_cells[static_cast<size_t>(index)].kind : CV3DCellView::kRendering);
}

// Looked up afresh at each call because the pane may be given other data; null without a relation
// manager or when the data is not a data unit.
CVDataUnit* CV3DUnitView::DataUnit()
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    return relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(this, 0)) : nullptr;
}

CVVolumeData* CV3DUnitView::Volume()
{
    CVDataUnit* unit = DataUnit();
    return unit != nullptr ? unit->GetVolumeData() : nullptr;
}

// Stops the caster first, before the reslicer and the pointer let the volume go. With m_volume
// null the next AttachVolume cannot take its short way and attaches in full. The planes and the
// window keep their old values until then.
void CV3DUnitView::ResetVolume()
{
    if (m_caster != nullptr)
        m_caster->Halt();
    m_reslicer.Detach();
    if (m_otfPanel != nullptr)
        m_otfPanel->ForgetData();
    m_volume = nullptr;
    m_rendering.Empty();
    for (Cell& cell : m_cells)
        cell.dirty = true;
}

// True when a loaded volume is attached. It is cheap to call often: an unchanged volume leaves by
// the short way, while a new one resets the planes and the camera.
bool CV3DUnitView::AttachVolume()
{
    // Taken before any test. A notice that arrives while the volume is not loaded is not lost:
    // m_volume is null after that path, so the later call attaches in full anyway.
    const bool notice = m_camera != nullptr && m_camera->TakeVolumeNotice();
    CVVolumeData* volume = Volume();
    if (volume == nullptr || volume->IsVolumeLoaded() == 0) {
        if (m_volume != nullptr)
            ResetVolume();
        return false;
    }
    // The pointer alone does not prove the volume unchanged, since the same object may have new
    // contents; the notice forces a fresh attach then.
    if (volume == m_volume && !notice && m_reslicer.IsAttached()) {
        // A caster that could not read the volume on the first attach (its blocks not there
        // yet) is tried again, else the rendering stays black with every thread idle.
        if (m_caster != nullptr && v3dunitview::IsRendering(m_unitName) && !m_caster->IsPrepared())
            PrepareCaster(volume);
        return true;
    }
    ResetVolume();
    // On failure m_volume is still null from the reset, so the next call tries again.
    if (!m_reslicer.Attach(volume))
        return false;
    // Set before PrepareCaster, because PlaceCamera returns without placing anything while
    // m_volume is null. ResetPlanes in turn needs the reslicer attached above, whose centre it
    // reads.
    m_volume = volume;
    m_window = SeriesWindow(volume);
    ResetPlanes();
    if (m_annotations != nullptr)
        m_annotations->Reload();
    if (m_caster != nullptr && v3dunitview::IsRendering(m_unitName))
        PrepareCaster(volume);
    return true;
}

// The caller has tested that there is a caster. If Prepare fails, no camera is placed and no
// picture asked for; AttachVolume calls this again at a later drawing.
void CV3DUnitView::PrepareCaster(CVVolumeData* volume)
{
    CVDataUnit* unit = DataUnit();
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    CVOTFParamSet* set = object != nullptr ? object->GetOTFParamSet() : nullptr;
    auto* otf = set != nullptr ? dynamic_cast<CVOTFParam*>(set->GetChildParam(m_caster->OTFIndex())) : nullptr;
    // The opacity table needs one entry for each grey value, both ends included: values from -1024
    // to 3071 need 3071 + 1024 + 1 = 4096. A table of another length belongs to another range and
    // is reset.
    if (otf != nullptr && otf->GetTableLength() != volume->GetMaxValue() - volume->GetMinValue() + 1)
        otf->Reset(0);
    if (m_caster->Prepare()) {
        PlaceCamera();
        RequestRendering(true);
    }
}

GREY_WINDOW CV3DUnitView::SeriesWindow(CVVolumeData* volume)
{
    // The window the series' first image carries, else the soft-tissue one.
    CVDataSeriesInfo* series = volume->GetSeries();
    CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(0) : nullptr;
    CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    // A width of zero or less cannot serve as a window, so it counts as no window at all. The
    // fallback of centre 40 and width 400 spans -160 to 240.
    if (frame != nullptr && frame->GetOriginalWindowingWidth() > 0)
        return GREY_WINDOW{static_cast<double>(frame->GetOriginalWindowingCenter()),
                           static_cast<double>(frame->GetOriginalWindowingWidth())};
    return GREY_WINDOW{40.0, 400.0};
}

// Brings the planes back to their first axes through the volume's centre. The cells' zoom is not
// touched, so a zoomed cell stays zoomed.
void CV3DUnitView::ResetPlanes()
{
    for (Cell& cell : m_cells) {
        v3dunitview::AxesOf(cell.kind, cell.plane.right, cell.plane.down);
        cell.plane.centre = m_reslicer.Centre();
        cell.dirty = true;
    }
    // The middle of normalised space is the starting value; TakeSharedCentre then moves the
    // straight reslices if the data keeps another point.
    std::fill_n(m_sharedCentre, 3, 0.5);
    TakeSharedCentre();
}

// Needs m_volume for the distance and does nothing without it or without a camera.
void CV3DUnitView::PlaceCamera(const CVVect4D& forward, const CVVect4D& up)
{
    if (m_camera == nullptr || m_volume == nullptr)
        return;
    // At first in front of the patient looking back at the volume's centre, head up, far enough
    // that the field of 60 degrees takes in the volume's widest extent. The endoscopic units
    // too: from inside the body their first picture was one flat field of tissue, with nothing
    // to orient by or to seed on; the wheel takes the camera in.
    const double distance = 0.8 * std::max({m_volume->GetVolX(), m_volume->GetVolY(), m_volume->GetVolZ()});
    CString field(L"60");
    m_camera->SetParam(corbant::kCameraFovPercent, &field, nullptr);
    // Three numbers each for position, direction and up. With a widest extent of 400 the distance
    // is 320, so the default forward (0,1,0) puts the camera at (0,-320,0), looking back at the
    // origin.
    double place[9] = {-forward.x * distance,
                       -forward.y * distance,
                       -forward.z * distance,
                       forward.x,
                       forward.y,
                       forward.z,
                       up.x,
                       up.y,
                       up.z};
    m_camera->SetParam(corbant::kCameraAll, place, nullptr);
}

// Asks the caster for a new picture without waiting for it; final is false for the passing
// pictures of a drag and true once the camera rests.
void CV3DUnitView::RequestRendering(bool final)
{
    if (m_caster != nullptr && m_camera != nullptr && m_caster->IsPrepared()) {
        if (final)
            TraceCamera();
        SetRenderLevel(0);
        // The caster gets a copy, so moves of the camera made while the pass runs cannot change
        // the picture halfway.
        m_caster->Request(m_camera->Duplicate(), final);
    }
}

bool CV3DUnitView::RenderNow()
{
    // AttachVolume stands last because it can reset planes and camera; it runs once the other
    // conditions hold.
    if (m_caster == nullptr || m_camera == nullptr || !m_caster->IsPrepared() || !AttachVolume())
        return false;
    TraceCamera();
    return m_caster->RenderNow(m_camera->Duplicate());
}

// Half a degree for each pixel: 40 pixels to the right turn the plane by 20 degrees about its down
// axis, and vertical moves tilt it about its right axis. The centre is not touched, so the plane
// pivots on it.
void CV3DUnitView::TurnPlane(PICTURE_PLANE& plane, int dx, int dy) const
{
    CVMatrix4D turn;
    turn.Rotate(plane.down, dx * 0.5 * v3dunitview::kPi / 180.0);
    CVMatrix4D tilt;
    tilt.Rotate(plane.right, -dy * 0.5 * v3dunitview::kPi / 180.0);
    // Both axes are turned by the one combined matrix, so they stay at right angles to each other.
    turn = tilt * turn;
    CVVect4D right = turn.TransformVect3D(plane.right);
    CVVect4D down = turn.TransformVect3D(plane.down);
    right.w = down.w = 0.0;
    // Normalising at every move keeps rounding from building up over a long drag. The plane is
    // written after both axes pass, so a degenerate one leaves it whole as it was.
    if (right.Normalize() == 0 || down.Normalize() == 0)
        return;
    plane.right = right;
    plane.down = down;
}

int CV3DUnitView::SetPosition(RECT* rect, int flag)
{
    if (rect == nullptr)
        return 0;
    // The base carries its zoom across a resize; the cells fit themselves instead.
    m_placing = true;
    CV3DView::SetPosition(rect, flag);
    m_placing = false;
    // LayOutCells reads this rectangle, so it must be stored first.
    m_position = *rect;
    // The base's placement drew the view while its cells still stood where they were before (a
    // layout change hides the pane first, leaving them empty): the pane stayed black until a
    // click drew it again.
    if (LayOutCells() && !m_position.IsRectEmpty())
        Redraw();
    return 2;
}

// Marks dirty just the cells whose rectangle changed, so laying out the same place again costs no
// new pictures.
bool CV3DUnitView::LayOutCells()
{
    bool moved = false;
    const CRect all = m_position;
    const int columns = m_cells.size() == 4 ? 2 : 1;
    const int rows = columns;
    const int w = all.Width() / columns;
    const int h = all.Height() / rows;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const int c = static_cast<int>(i) % columns;
        const int r = static_cast<int>(i) / columns;
        // Four cells leave a one-pixel gap at their right and bottom. In a view of 801 by 600 at
        // the origin, cells are 400 by 300 apart: the first is (0,0)-(399,299), the last
        // (400,300)-(799,599). A single cell has no gap.
        const CRect place(all.left + c * w, all.top + r * h, all.left + (c + 1) * w - (columns > 1 ? 1 : 0),
                          all.top + (r + 1) * h - (rows > 1 ? 1 : 0));
        if (place != m_cells[i].rect) {
            m_cells[i].rect = place;
            m_cells[i].dirty = true;
            moved = true;
        }
    }
    // Done even when no cell moved, so the annotation layers are placed on every layout.
    PlaceAnnotations();
    return moved;
}

// Makes the picture of a reslice or projection cell at the plane's present axes and centre. A
// coarse one has half the width and height, and DrawCell stretches it over the cell.
void CV3DUnitView::RenderCell(Cell& cell, bool coarse)
{
    const int step = coarse ? v3dunitview::kCoarse : 1;
    // At least one pixel, so that a tiny or empty rectangle never gives a picture without size.
    const int width = std::max(1, cell.rect.Width() / step);
    const int height = std::max(1, cell.rect.Height() / step);
    cell.plane.width = width;
    cell.plane.height = height;
    // The scale is fitted to the picture's own size, so a coarse picture covers the same part of
    // the patient with larger pixels. A zoom of 2 halves the millimetres per pixel.
    cell.plane.mmPerPixel = m_reslicer.FitScale(cell.plane.right, cell.plane.down, width, height) / cell.zoom;
    std::vector<unsigned int> pixels(static_cast<size_t>(width) * height);
    if (cell.kind == CV3DCellView::kProjection)
        ProjectCell(cell, coarse, pixels.data());
    else
        m_reslicer.Reslice(cell.plane, m_window, pixels.data());
    // The bitmap is kept while its size and depth fit, and made anew otherwise.
    if (cell.picture.GetDimensions() != CSize(width, height) || cell.picture.GetBitCount() != 32)
        cell.picture = CVDib(CSize(width, height), 32);
    // At 32 bits a pixel the rows of a bitmap carry no padding, so the width serves as the
    // distance between rows in the copy below.
    auto* bits = reinterpret_cast<unsigned int*>(cell.picture.GetBMPImage());
    if (bits == nullptr)
        return;
    // The bitmap's rows run bottom first.
    for (int v = 0; v < height; ++v)
        std::copy_n(pixels.data() + static_cast<size_t>(v) * width, width,
                    bits + static_cast<size_t>(height - 1 - v) * width);
    // A coarse picture leaves its cell dirty, so the first drawing after the drag makes the full
    // one.
    cell.dirty = coarse;
    if (!coarse)
        TraceCell(cell);
    // The tools get the plane of a full picture alone: a coarse plane counts in pixels twice as
    // large and would not match the cell's screen pixels.
    if (m_tools != nullptr && (cell.kind == m_pathCell || cell.kind == CV3DCellView::kProjection) && !coarse)
        m_tools->Place(cell.rect, cell.plane, m_volume);
}

void CV3DUnitView::ProjectCell(Cell& cell, bool coarse, unsigned int* pixels)
{
    // The projection keeps to the volume of interest's slab and to the crop box.
    SLAB_CLIP clip;
    if (m_voi != nullptr)
        m_voi->Clip(m_volume, clip);
    // The box is kept in the cell because DrawCell compares it with the current one to tell
    // whether the projection is out of date.
    CropBox(cell.cropped);
    ClipToBox(cell.cropped, clip);
    // No half-spaces means that nothing cuts the volume, so the plain projection will do.
    if (clip.count == 0) {
        m_reslicer.MaximumProjection(cell.plane, m_window, pixels);
        return;
    }
    m_reslicer.MaximumProjectionWithin(cell.plane, m_window, clip, pixels);
    if (coarse)
        return;
    // The half-spaces the picture keeps to, for the traces of a run under test.
    CString text;
    text.Format(L"units3d projection clip %d", clip.count);
    for (int k = 0; k < clip.count; ++k) {
        CString plane;
        plane.Format(L" %.12f %.12f %.12f %.12f", clip.normal[k].x, clip.normal[k].y, clip.normal[k].z,
                     clip.constant[k]);
        text += plane;
    }
    ZeltoTraceEx(L"%s\n", text.GetString());
}

void CV3DUnitView::TraceCell(const Cell& cell)
{
    // Where each picture went and what it shows, for the traces of a run under test.
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CWnd* window = relations != nullptr ? relations->GetWnd(this, 0) : nullptr;
    CPoint origin = cell.rect.TopLeft();
    // Without a window the traced origin stays in the view's own coordinates.
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->ClientToScreen(&origin);
    const PICTURE_PLANE& p = cell.plane;
    ZeltoTraceEx(L"units3d cell %s %d %d %d %d %d %.9f %.9f %.9f %.9f %.9f %.9f %.9f %.9f %.9f %.9f %d %d %.3f %.3f\n",
                 m_unitName.GetString(), static_cast<int>(cell.kind), origin.x, origin.y, cell.rect.Width(),
                 cell.rect.Height(), p.mmPerPixel, p.centre.x, p.centre.y, p.centre.z, p.right.x, p.right.y, p.right.z,
                 p.down.x, p.down.y, p.down.z, p.width, p.height, m_window.centre, m_window.width);
}

void CV3DUnitView::DrawCell(CDC* dc, Cell& cell)
{
    if (cell.rect.IsRectEmpty())
        return;
    if (cell.kind == CV3DCellView::kRendering) {
        int refined = 0;
        // When there is no picture to copy, the last one in m_rendering is drawn again, so the
        // pane does not go black between passes.
        if (m_camera != nullptr && m_camera->CopyPicture(m_rendering, refined))
            FollowRenderedPicture(refined);
        if (m_rendering.GetDimensions().cx > 0)
            m_rendering.DrawStretched(dc, cell.rect.TopLeft(), cell.rect.Size());
        return;
    }
    // Until there is a curved image to draw, the cell falls through to its plain oblique reslice.
    // The curved image gets no scout lines, since it is not a plane.
    if (m_tools != nullptr && cell.kind == CV3DCellView::kOblique &&
        m_tools->DrawCurved(dc, cell.rect, m_reslicer, m_window, m_volume))
        return;
    // A drag of the crop box's face moves what the projection keeps.
    if (double box[6];
        cell.kind == CV3DCellView::kProjection && CropBox(box) && !std::equal(box, box + 6, cell.cropped))
        cell.dirty = true;
    // The cell being dragged is dirty at every move, as its picture is coarse; refining it here
    // would make each move wait for a full reslice. The max keeps the index valid when no cell is
    // dragged.
    if (cell.dirty && !(m_dragging && &cell == &m_cells[static_cast<size_t>(std::max(0, m_dragCell))]))
        RenderCell(cell, false);
    if (cell.picture.GetDimensions() == cell.rect.Size())
        cell.picture.Draw(dc, cell.rect.TopLeft(), cell.rect.Size());
    else
        cell.picture.DrawStretched(dc, cell.rect.TopLeft(), cell.rect.Size());
    if (m_cells.size() == 4)
        DrawScoutLines(dc, cell);
}

void CV3DUnitView::DrawScoutLines(CDC* dc, const Cell& cell)
{
    const PICTURE_PLANE& a = cell.plane;
    if (a.width < 1 || a.height < 1)
        return;
    // Screen pixels per picture pixel: 1 for a full picture, 2 for a coarse one of 200 columns in
    // a cell 400 wide.
    const double toScreen = static_cast<double>(cell.rect.Width()) / a.width;
    for (size_t k = 0; k < m_cells.size(); ++k) {
        const Cell& other = m_cells[k];
        if (&other == &cell)
            continue;
        const CVVect4D n = v3dunitview::Normal(other.plane);
        // How much the distance to the other plane changes for one picture pixel to the right, and
        // below it for one pixel down; c is the distance at the first pixel.
        const double rn = a.right.DotProduct(n) * a.mmPerPixel;
        const double dn = a.down.DotProduct(n) * a.mmPerPixel;
        const CVVect4D origin = CVVolumeReslicer::PointOf(a, 0, 0);
        const double c = (origin - other.plane.centre).DotProduct(n);
        // c + u rn + v dn = 0 across the cell.
        double u0, v0, u1, v1;
        // Parallel planes either never meet or coincide, so there is no line to draw.
        if (std::fabs(rn) < 1e-9 && std::fabs(dn) < 1e-9)
            continue;
        // Dividing by the larger of the two factors keeps the divisor away from zero. For a
        // sagittal plane in an axial cell at 0.5 mm per pixel, rn is -0.5 and dn 0; with c = 50,
        // both ends lie at u = 100, an upright line.
        if (std::fabs(rn) >= std::fabs(dn)) {
            v0 = 0;
            v1 = a.height - 1;
            u0 = -(c + v0 * dn) / rn;
            u1 = -(c + v1 * dn) / rn;
        } else {
            u0 = 0;
            u1 = a.width - 1;
            v0 = -(c + u0 * rn) / dn;
            v1 = -(c + u1 * rn) / dn;
        }
        // Declared before the scope that selects it, so the scope ends first and the pen is
        // destroyed after it.
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, v3dunitview::kPlaneColours[static_cast<size_t>(other.kind) % 4]);
        const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
        // Maps pixel centres to pixel centres. At a scale of 1 a column maps to itself; at 2,
        // column 10 covers screen columns 20 and 21, its centre is 20.5 and it rounds to 21.
        auto x = [&](double u) { return cell.rect.left + static_cast<int>(std::lround((u + 0.5) * toScreen - 0.5)); };
        auto y = [&](double v) { return cell.rect.top + static_cast<int>(std::lround((v + 0.5) * toScreen - 0.5)); };
        const CRect clip = cell.rect;
        // Lines of nearly parallel planes can end very far away; the ends are held within 10000
        // pixels of the cell.
        const int ax = std::clamp(x(u0), static_cast<int>(clip.left) - 10000, static_cast<int>(clip.right) + 10000);
        const int ay = std::clamp(y(v0), static_cast<int>(clip.top) - 10000, static_cast<int>(clip.bottom) + 10000);
        const int bx = std::clamp(x(u1), static_cast<int>(clip.left) - 10000, static_cast<int>(clip.right) + 10000);
        const int by = std::clamp(y(v1), static_cast<int>(clip.top) - 10000, static_cast<int>(clip.bottom) + 10000);
        // A line with both ends beyond the same edge cannot cross the cell.
        if ((ax < clip.left && bx < clip.left) || (ax >= clip.right && bx >= clip.right) ||
            (ay < clip.top && by < clip.top) || (ay >= clip.bottom && by >= clip.bottom))
            continue;
        dc->MoveTo(ax, ay);
        dc->LineTo(bx, by);
    }
}

void CV3DUnitView::DrawMessage(CDC* dc, const CString& text)
{
    CRect place = m_position;
    place.DeflateRect(16, 16);
    CFont font;
    font.CreateFont(15, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    const CSelectedObject scope(dc->GetSafeHdc(), font.GetSafeHandle());
    dc->SetTextColor(RGB(255, 255, 255));
    dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &place, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
}

void CV3DUnitView::DrawNotice(CDC* dc)
{
    if (m_notice.IsEmpty())
        return;
    const CRect view = m_position;
    // A sixth of the width stays free on both sides: in a view 600 wide at the origin the band
    // runs from 100 to 500, and from 44 to 92 below the top.
    CRect band(view.left + view.Width() / 6, view.top + 44, view.right - view.Width() / 6, view.top + 92);
    CFont font;
    font.CreateFont(15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
    const CSelectedObject scope(dc->GetSafeHdc(), font.GetSafeHandle());
    dc->FillSolidRect(&band, RGB(64, 0, 0));
    dc->SetTextColor(RGB(255, 255, 160));
    dc->SetBkMode(TRANSPARENT);
    CRect text = band;
    text.DeflateRect(6, 4);
    dc->DrawText(m_notice, &text, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    ZeltoTraceEx(L"units3d notice drawn %ld %ld %ld %ld\n", static_cast<long>(band.left), static_cast<long>(band.top),
                 static_cast<long>(band.right), static_cast<long>(band.bottom));
}

// Paints from back to front: the cells first, then boxes, layers, tools and texts, which the
// opaque cell pictures would otherwise cover.
int CV3DUnitView::Draw(CDC* dc)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    if (dc == nullptr)
        return 0;
    dc->FillSolidRect(&m_position, RGB(0, 0, 0));
    // A stated reason ends the drawing here, before any attempt to attach the volume.
    if (!m_reason.IsEmpty()) {
        DrawMessage(dc, m_reason);
        return 2;
    }
    if (!AttachVolume())
        return 2;
    // Before the cells, so that a shared point moved since the last drawing shows in this one.
    TakeSharedCentre();
    for (Cell& cell : m_cells)
        DrawCell(dc, cell);
    DrawVolumeBoxes(dc);
    DrawSegmentation(dc);
    DrawAnnotations(dc);
    if (m_voi != nullptr) {
        // The volume of interest is laid over the first cell, which is the whole view on the
        // one-cell units. It is placed at each drawing because the cell may have moved.
        m_voi->Place(m_cells[0].rect);
        m_voi->Draw(dc);
    }
    if (m_tools != nullptr)
        m_tools->DrawTools(dc);
    if (m_sculpt != nullptr)
        m_sculpt->DrawTools(dc);
    if (m_colon != nullptr)
        m_colon->DrawTools(dc);
    DrawOverlays(dc);
    DrawViewOverlays(dc);
    DrawNotice(dc);
    DrawLocalizer(dc);
    if (!m_capturing)
        DrawOTFPanel(dc);
    // Published after the cells are drawn, when their planes have the size and scale of the
    // pictures now shown.
    if (m_unitName == L"MPR")
        m_scoutPlanes.Publish(*this, DataUnit());
    return 2;
}

// The localizers are asked first, and a notice one of them takes goes no further. A change of tool
// state redraws but passes on, so the result can be 0 although the view was redrawn.
int CV3DUnitView::Update(CVSubject* subject, std::uint64_t packedId)
{
    const V3DUnitStateScope scope(GetStateName(), this);
    if (m_localizer != nullptr && m_localizer->Update(subject, packedId) != 0) {
        Redraw();
        return 2;
    }
    if (m_annotations != nullptr && m_annotations->LocalizerUpdate(subject, packedId) != 0) {
        Redraw();
        return 2;
    }
    // A tool chosen shows or hides what it draws: the crop box, the segmentation masks.
    if (subject != nullptr && subject->GetSubjectType() == CVStateVariables::kSubjectType)
        Redraw();
    if (!m_scoutPlanes.Update(subject, packedId))
        return 0;
    Redraw();
    return 2;
}

// A copy of the plane as it stands; during a drag its width and height are those of the coarse
// picture. On false the caller's plane is left unchanged.
bool CV3DUnitView::GetPlane(int index, PICTURE_PLANE& plane) const
{
    if (m_cells.size() != 4 || index < 0 || index >= 4 || !m_reslicer.IsAttached())
        return false;
    plane = m_cells[static_cast<size_t>(index)].plane;
    return true;
}

void CV3DUnitView::Redraw()
{
    ReDrawView(-1);
}

// The right and bottom edges do not belong to a cell, so a point in the gap between two cells
// gives -1, as one outside the view does.
int CV3DUnitView::CellAt(POINT point) const
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].rect.PtInRect(point))
            return static_cast<int>(i);
    return -1;
}

int CV3DUnitView::StartTurn(unsigned int flags, POINT* point)
{
    if (units3d::CaptureAt(*this, m_raw, flags, point) == 2)
        return 2;
    // The volume is looked at again first: the pane may show another series by now.
    m_dragButton = flags & (MK_LBUTTON | MK_RBUTTON);
    if (point == nullptr || !m_reason.IsEmpty() || !AttachVolume())
        return 0;
    // The path tools move to the pressed cell before they are offered the press, else its first
    // point would be read with another cell's plane.
    if (m_tools != nullptr)
        TakeToolCell(*point);
    if (m_tools != nullptr && m_tools->OfferPress(flags, point) != 0)
        return 2;
    if (m_sculpt != nullptr && m_sculpt->OfferPress(flags, point) != 0)
        return 2;
    if (m_colon != nullptr && m_colon->OfferPress(flags, point) != 0)
        return 2;
    if (m_dragButton == 0)
        return 0;
    m_dragCell = CellAt(*point);
    if (m_dragCell < 0)
        return 0;
    const CV3DCellView::Kind kind = m_cells[static_cast<size_t>(m_dragCell)].kind;
    // The three straight reslices do not turn, so a press on them is left to others. m_dragCell is
    // already set by then; m_dragging alone tells that a turn is under way.
    if (kind != CV3DCellView::kOblique && kind != CV3DCellView::kProjection && kind != CV3DCellView::kRendering)
        return 0;
    m_dragging = true;
    m_last = *point;
    return 2;
}

void CV3DUnitView::TakeToolCell(POINT point)
{
    // The curved reslice follows a path on any of the three plane cells; the oblique one shows
    // the curved image once there is one.
    const V3DMPRTool tool = m_tools->GetTool();
    const int index = CellAt(point);
    // The path tools change cells for freehand and polyline alone; the other tools stay where they
    // were placed.
    if ((tool != V3DMPRTool::Freehand && tool != V3DMPRTool::Polyline) || index < 0 || m_volume == nullptr)
        return;
    const Cell& cell = m_cells[static_cast<size_t>(index)];
    const bool plane = cell.kind == CV3DCellView::kAxial || cell.kind == CV3DCellView::kCoronal ||
                       cell.kind == CV3DCellView::kSagittal;
    // A dirty cell may show a picture that no longer matches its plane, so the tools are not
    // placed on it.
    if (!plane || cell.kind == m_pathCell || cell.dirty)
        return;
    // From here on RenderCell places the tools again whenever this cell gets a new full picture.
    m_pathCell = cell.kind;
    m_tools->Place(cell.rect, cell.plane, m_volume);
    ZeltoTraceEx(L"units3d path tools on cell %d\n", static_cast<int>(cell.kind));
}

int CV3DUnitView::DragTurn(unsigned int flags, POINT* point)
{
    if (m_tools != nullptr && !m_dragging && m_tools->OfferMove(flags, point) != 0)
        return 2;
    if (m_sculpt != nullptr && !m_dragging && m_sculpt->OfferMove(flags, point) != 0)
        return 2;
    // Unlike the two above, the colon tools hear of moves during a turn as well, but what they
    // take then does not stop the turn.
    if (m_colon != nullptr && m_colon->OfferMove(flags, point) != 0 && !m_dragging)
        return 2;
    if (!m_dragging || point == nullptr || (flags & m_dragButton) == 0)
        return 0;
    // The volume can go away in the middle of a drag; the turn ends then.
    if (!AttachVolume()) {
        m_dragging = false;
        return 0;
    }
    const int dx = point->x - m_last.x;
    const int dy = point->y - m_last.y;
    if (dx == 0 && dy == 0)
        return 2;
    // Each move turns by its distance from the one before, not from the press.
    m_last = *point;
    Cell& cell = m_cells[static_cast<size_t>(m_dragCell)];
    if (cell.kind == CV3DCellView::kRendering) {
        // From a lumen the orbit stops at its wall, as the wheel's step does: the turns of the
        // drag that would take the camera into the wall are not made.
        double before[9] = {};
        const bool inside = CameraInLumen(before);
        units3d::OrbitCamera(*m_camera, dx, dy);
        // True when the move was taken back; the redraw then shows the notice that tells why.
        if (KeepInLumen(before, inside, L"drag"))
            Redraw();
        RequestRendering(false);
        return 2;
    }
    TurnPlane(cell.plane, dx, dy);
    // Rendered here because DrawCell passes over the dragged cell and shows what it already has.
    RenderCell(cell, true);
    Redraw();
    return 2;
}

int CV3DUnitView::EndTurn(unsigned int flags, POINT* point)
{
    if (m_tools != nullptr && m_tools->OfferRelease(flags, point) != 0)
        return 2;
    if (m_sculpt != nullptr && m_sculpt->OfferRelease(flags, point) != 0)
        return 2;
    // A release the colon tools take must also end a turn that ran alongside, or later moves would
    // go on turning the camera.
    if (m_colon != nullptr && m_colon->OfferRelease(flags, point) != 0) {
        m_dragging = false;
        m_dragCell = -1;
        return 2;
    }
    if (!m_dragging)
        return 0;
    // Cleared before the redraw, so that DrawCell no longer holds back the full picture of this
    // cell.
    m_dragging = false;
    Cell& cell = m_cells[static_cast<size_t>(m_dragCell)];
    if (cell.kind == CV3DCellView::kRendering) {
        RequestRendering(true);
    } else {
        cell.dirty = true;
        Redraw();
    }
    m_dragCell = -1;
    return 2;
}

int CV3DUnitView::OfferLocalizerPress(unsigned int flags, POINT* point)
{
    // MPR has no localizer of the view's own, so the press goes to the localizer of the cell under
    // it.
    if (m_localizer == nullptr && m_annotations != nullptr && point != nullptr && m_reason.IsEmpty() && AttachVolume())
        return OfferCellLocalizerPress(flags, point);
    if (m_localizer == nullptr || point == nullptr || !m_reason.IsEmpty() || !AttachVolume() || CellAt(*point) != 0)
        return 0;
    const int taken = m_localizer->StartDragging(flags, point);
    if (taken == 0)
        return 0;
    // The patient point picked, for the traces of a run under test.
    CVPoint3D<double> picked;
    if (m_localizer->SharedPoint(&picked))
        ZeltoTraceEx(L"units3d localizer %s %d %d %.4f %.4f %.4f\n", m_unitName.GetString(), static_cast<int>(point->x),
                     static_cast<int>(point->y), picked.x, picked.y, picked.z);
    // Under the fly-through tools' own states the marker follows their clicks, which they keep.
    if (m_localizer->GetMarkerMode() != 0) {
        Redraw();
        return 0;
    }
    return 2;
}

int CV3DUnitView::OfferLocalizerMove(unsigned int flags, POINT* point)
{
    // Tests the volume held instead of calling AttachVolume, so a mere move of the mouse never
    // starts an attach.
    if (m_localizer == nullptr || point == nullptr || m_volume == nullptr || CellAt(*point) != 0)
        return 0;
    if (m_localizer->Dragging(flags, point) != 2)
        return 0;
    if (m_localizer->GetMarkerMode() != 0) {
        Redraw();
        return 0;
    }
    return 2;
}

void CV3DUnitView::DrawLocalizer(CDC* dc)
{
    if (m_localizer == nullptr && m_annotations != nullptr)
        for (size_t i = 0; i < m_cells.size(); ++i)
            m_annotations->DrawLocalizer(dc, static_cast<int>(i));
    if (m_localizer == nullptr || m_cells.empty())
        return;
    // The clip to the cell must not outlast this call: the transfer-function panel is drawn after
    // it on the same device context.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&m_cells.front().rect);
    m_localizer->Draw(dc);
    dc->RestoreDC(saved);
}
