// The unit view's annotation layers: the MPR and VR cells host the annotation manager as a 2D
// view hosts it. The unit's parameter answers a layer the matrix of its cell (10051 and its
// inverse 10052), on MPR the cell's plane point (32013) and its slice's pixels to the window
// (10060), and hands the shared 3D list (11102 and its family) to the data unit shown. A
// plane point written to MPR (a measurement's marked end, the localizer's point) moves that
// reslice; written to the rendering it goes to the MPR unit shown.
#include "units3d/view/V3DUnitView.h"

#include "Fendrix/VUILocalizer.h"
#include "api/annotation/AnnotateRecords.h"
#include "api/annotation/AnnotationParamIds.h"
#include "api/render3d/VParamAnnotate3D.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "units3d/common/Units3DEntry.h"
#include "units3d/common/V3DUnit.h"
#include "units3d/view/V3DUnitAnnotations.h"
#include "units3d/capture/V3DUnitCapture.h"
#include "units3d/common/V3DUnitParam.h"

#include <algorithm>
#include <cmath>

namespace v3dunitviewannotations {

constexpr unsigned int kViewMatrix = 10051;
constexpr unsigned int kViewInverse = 10052;
constexpr unsigned int kSliceMatrix = 10060;
constexpr unsigned int kPlanePoint = 32013;
constexpr unsigned int kPlaneNumber = 32023;
constexpr unsigned int kFirstImage = 10419;
constexpr unsigned int kLendPixels = 10441;
constexpr unsigned int kReturnPixels = 10442;

// A cell's slice samples as a view lends its frame's pixels to the region statistics.
struct LentPixels {
    int bytesPerPixel;
    const void* data;
    int width;
    int height;
};

bool HostsAnnotations(const CString& unit) { return unit == L"MPR" || unit == L"VR"; }

bool IsSharedListId(unsigned int id)
{
    switch (id) {
    case corbant::kAnnotate3DElement:
    case corbant::kAnnotate3DLastId:
    case corbant::kAnnotate3DRemove:
    case corbant::kAnnotate3DLast:
    case corbant::kAnnotate3DClear:
    case corbant::kAnnotate3DCount:
    case corbant::kAnnotate3DElementAt:
    case corbant::kAnnotate3DRemoveList:
    case corbant::kAnnotateDeleteAllInSeries:
        return true;
    default:
        return false;
    }
}

CVParamAnnotate3D* SharedList(CVDataUnit* data)
{
    CVParameter* root = data != nullptr ? data->GetRootParameter() : nullptr;
    for (int i = 0; root != nullptr && i < root->GetComponentCount(); ++i)
        if (auto* list = dynamic_cast<CVParamAnnotate3D*>(root->GetChildParam(i)))
            return list;
    return nullptr;
}

// Every 3D view that shows the data hears of the change; the cell that made it does not.
void TellViews(CVDataUnit* data, std::uint64_t id, const CV3DUnitView* from, int cell)
{
    for (CV3DUnit* unit : units3d::LiveUnits()) {
        CV3DUnitView* view = unit != nullptr ? unit->Get3DView() : nullptr;
        if (view != nullptr && view->ShownData() == data)
            view->AnnotationNotice(id, view == from ? cell : -1);
    }
}

CVPoint3D<double> PatientPoint(CVVolumeData& volume, const CVPoint3D<double>& nvs)
{
    const CVVect4D p = volume.GetCoordinateConverter()->ConvertNVStoPCS(CVVect4D(nvs.x, nvs.y, nvs.z, 1.0));
    return CVPoint3D<double>(p.x, p.y, p.z);
}

// A measurement written to the shared list, in patient millimetres, for the traces of a run
// under test: the distance's ends, text and marked end; the curve's points and box lengths; the
// text note's point and text.
void TraceElement(CVVolumeData* volume, const void* value)
{
    const auto* element = static_cast<const ANNOTATE_INFO*>(value);
    if (volume == nullptr || element == nullptr || element->record == nullptr)
        return;
    if (const auto* line = dynamic_cast<const ANNOTATE_MEASURE_LINE*>(element->record)) {
        const CVPoint3D<double> a = PatientPoint(*volume, line->p[0]);
        const CVPoint3D<double> b = PatientPoint(*volume, line->p[1]);
        ZeltoTraceEx(L"units3d distance %d %.4f %.4f %.4f %.4f %.4f %.4f %d %s\n", element->id, a.x, a.y, a.z, b.x, b.y,
                     b.z, line->furtherValue, line->text.GetString());
        return;
    }
    if (const auto* curve = dynamic_cast<const ANNOTATE_MEASURE_CURVE*>(element->record)) {
        CString points;
        for (int i = 0; i < curve->curve.GetNumPoint(); ++i) {
            const CVPoint3D<double> p = PatientPoint(*volume, curve->curve.GetPointAt(i));
            points.AppendFormat(L" %.4f %.4f %.4f", p.x, p.y, p.z);
        }
        CString lengths;
        for (const auto& label : curve->labels)
            if (label != nullptr)
                lengths.AppendFormat(L" %.4f", label->z);
        ZeltoTraceEx(L"units3d curve %d %d%s |%s\n", element->id, curve->curve.GetNumPoint(), points.GetString(),
                     lengths.GetString());
        return;
    }
    if (const auto* note = dynamic_cast<const ANNOTATE_ANNOTATION*>(element->record)) {
        const CVPoint3D<double> a = PatientPoint(*volume, note->p[0]);
        ZeltoTraceEx(L"units3d note %d %.4f %.4f %.4f %d %s\n", element->id, a.x, a.y, a.z, note->status,
                     note->text.GetString());
    }
}

// The rendering's perspective matrix with the volume's centre at depth 0: a window point of
// depth 0 (one not on the surface) stands in the volume's middle, not at the eye.
CVMatrix4D DepthFromCentre(const CVMatrix4D& matrix)
{
    const CVVect4D centre = matrix * CVVect4D(0.5, 0.5, 0.5, 1.0);
    if (centre.w == 0.0 || !std::isfinite(centre.z / centre.w))
        return matrix;
    const CVMatrix4D shift(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -centre.z / centre.w, 0, 0, 0, 1);
    return shift * matrix;
}

// The data's centre of its MPR planes (normalised volume space), which an MPR view shown later
// starts from; false while it is the middle it starts at.
constexpr unsigned int kSharedCentre = 32012;

bool SharedCentre(CVDataUnit* data, double centre[3])
{
    CVParameter* root = data != nullptr ? data->GetRootParameter() : nullptr;
    if (root == nullptr || root->GetParam(CVParamIDGen::GenID(CString(), 0, kSharedCentre, -1), centre, nullptr) != 2)
        return false;
    return !(centre[0] == 0.5 && centre[1] == 0.5 && centre[2] == 0.5);
}

void KeepSharedCentre(CVDataUnit* data, const double* nvs)
{
    CVParameter* root = data != nullptr ? data->GetRootParameter() : nullptr;
    double centre[3] = {nvs[0], nvs[1], nvs[2]};
    if (root != nullptr)
        root->SetParam(CVParamIDGen::GenID(CString(), 0, kSharedCentre, -1), centre, nullptr);
}

// A plane point written on a rendering goes to the MPR units that show the same data, and to
// the data for an MPR view shown later.
int ToReslices(CVDataUnit* data, std::uint64_t id, void* value, void* extra)
{
    if (CVParamIDGen::FetchID(id) == kPlanePoint && value != nullptr)
        KeepSharedCentre(data, static_cast<const double*>(value));
    int result = 0;
    for (CV3DUnit* unit : units3d::LiveUnits()) {
        CV3DUnitView* view = unit != nullptr ? unit->Get3DView() : nullptr;
        if (view != nullptr && data != nullptr && view->ShownData() == data && unit->GetFUName() == L"MPR")
            if (IVParameter* params = unit->GetParameter(0))
                result = std::max(result, params->SetParam(id, value, extra));
    }
    return result;
}

} // namespace v3dunitviewannotations

void CV3DUnitView::AddAnnotations()
{
    if (!v3dunitviewannotations::HostsAnnotations(m_unitName) || m_camera == nullptr)
        return;
    m_annotations = std::make_unique<CV3DUnitAnnotations>(*this, m_unitName, static_cast<int>(m_cells.size()));
}

bool CV3DUnitView::AnnotationParam(bool set, std::uint64_t id, void* value, void* extra, int& result)
{
    namespace ann = v3dunitviewannotations;
    const unsigned int which = CVParamIDGen::FetchID(id);
    if (ann::IsSharedListId(which)) {
        CVDataUnit* data = DataUnit();
        CVParamAnnotate3D* list = ann::SharedList(data);
        result = list == nullptr ? 0 : set ? list->SetParam(id, value, extra) : list->GetParam(id, value, extra);
        if (set && result == 2 && which == corbant::kAnnotate3DElement)
            ann::TraceElement(m_volume, value);
        if (set && result == 2)
            ann::TellViews(data, id, this, m_annotations->AskingCell());
        return true;
    }
    if (set && which == ann::kReturnPixels && m_unitName == L"MPR") {
        m_lentSlice.clear();
        m_lentSlice.shrink_to_fit();
        result = 2;
        return true;
    }
    if (set) {
        if (which != ann::kPlanePoint && which != ann::kPlaneNumber)
            return false;
        if (m_unitName != L"MPR") {
            result = ann::ToReslices(DataUnit(), id, value, extra);
            return true;
        }
        result = which == ann::kPlaneNumber ||
                         (value != nullptr && MoveCellCentre(CVParamIDGen::FetchFUIndex(id), static_cast<double*>(value)))
                     ? 2
                     : 0;
        return true;
    }
    const int asking = m_annotations->AskingCell();
    if (asking < 0 || value == nullptr)
        return false;
    const int index = CVParamIDGen::FetchParamIndex(id);
    const int cell = index >= 0 && index < static_cast<int>(m_cells.size()) ? index : asking;
    return AnnotationGet(cell, which, value, result);
}

bool CV3DUnitView::AnnotationGet(int cell, unsigned int which, void* value, int& result)
{
    namespace ann = v3dunitviewannotations;
    CVMatrix4D matrix;
    switch (which) {
    case ann::kViewMatrix:
    case ann::kViewInverse:
        result = CellMatrix(cell, matrix) ? 2 : 0;
        if (result == 2 && m_cells[static_cast<size_t>(cell)].kind == CV3DCellView::kRendering)
            matrix = ann::DepthFromCentre(matrix);
        if (result == 2)
            *static_cast<CVMatrix4D*>(value) = which == ann::kViewMatrix ? matrix : matrix.Inverse();
        return true;
    case ann::kSliceMatrix:
        result = m_unitName == L"MPR" && SliceMatrix(cell, matrix) ? 2 : 0;
        if (result == 2)
            *static_cast<CVMatrix4D*>(value) = matrix;
        return true;
    case ann::kPlanePoint: {
        if (m_unitName != L"MPR" || m_volume == nullptr)
            return false;
        const CVVect4D& c = m_cells[static_cast<size_t>(cell)].plane.centre;
        const CVVect4D nvs = m_volume->GetCoordinateConverter()->ConvertPCStoNVS(CVVect4D(c.x, c.y, c.z, 1.0));
        auto* out = static_cast<double*>(value);
        out[0] = nvs.x;
        out[1] = nvs.y;
        out[2] = nvs.z;
        result = 2;
        return true;
    }
    case ann::kLendPixels: {
        // The reslice's own samples, rows as the slice matrix (10060) takes them, for the
        // statistics of a region drawn on the cell; -32768 beyond the volume.
        int width = 0, height = 0;
        result = m_unitName == L"MPR" && SegmentationSlice(cell, m_lentSlice, width, height) ? 2 : 0;
        if (result == 2)
            *static_cast<ann::LentPixels*>(value) = ann::LentPixels{2, m_lentSlice.data(), width, height};
        return true;
    }
    case ann::kFirstImage:
        // The cells are the images: none comes before the first.
        *static_cast<int*>(value) = 0;
        result = 2;
        return true;
    default:
        return false;
    }
}

bool CV3DUnitView::SliceMatrix(int index, CVMatrix4D& matrix) const
{
    if (index < 0 || index >= static_cast<int>(m_cells.size()))
        return false;
    const Cell& cell = m_cells[static_cast<size_t>(index)];
    const PICTURE_PLANE& plane = cell.plane;
    if (plane.width < 1 || plane.height < 1 || cell.rect.IsRectEmpty())
        return false;
    // The slice's rows run bottom first, its picture is stretched over the cell.
    const double sx = static_cast<double>(cell.rect.Width()) / plane.width;
    const double sy = static_cast<double>(cell.rect.Height()) / plane.height;
    matrix = CVMatrix4D(sx, 0, 0, cell.rect.left + 0.5 * sx - 0.5, 0, -sy, 0,
                        cell.rect.top + (plane.height - 0.5) * sy - 0.5, 0, 0, 1, 0, 0, 0, 0, 1);
    return true;
}

bool CV3DUnitView::MoveCellCentre(int index, const double* nvs)
{
    // The three straight reslices take the point; the oblique keeps its own.
    if (m_volume == nullptr || nvs == nullptr || index < 0 || index > 2 || index >= static_cast<int>(m_cells.size()) ||
        !std::isfinite(nvs[0]) || !std::isfinite(nvs[1]) || !std::isfinite(nvs[2]))
        return false;
    const CVVect4D pcs = m_volume->GetCoordinateConverter()->ConvertNVStoPCS(CVVect4D(nvs[0], nvs[1], nvs[2], 1.0));
    Cell& cell = m_cells[static_cast<size_t>(index)];
    // A point the plane goes through already (a hovered end stored again) changes nothing: the
    // cell's objects keep their window points and what the hover found.
    const CVVect4D& was = cell.plane.centre;
    if (std::fabs(was.x - pcs.x) < 1e-6 && std::fabs(was.y - pcs.y) < 1e-6 && std::fabs(was.z - pcs.z) < 1e-6)
        return true;
    cell.plane.centre = CVVect4D(pcs.x, pcs.y, pcs.z, 1.0);
    cell.dirty = true;
    v3dunitviewannotations::KeepSharedCentre(DataUnit(), nvs);
    std::copy_n(nvs, 3, m_sharedCentre);
    Redraw();
    return true;
}

void CV3DUnitView::TakeSharedCentre()
{
    double nvs[3] = {0.5, 0.5, 0.5};
    if (m_unitName != L"MPR" || m_volume == nullptr || !v3dunitviewannotations::SharedCentre(DataUnit(), nvs) ||
        std::equal(nvs, nvs + 3, m_sharedCentre))
        return;
    std::copy_n(nvs, 3, m_sharedCentre);
    const CVVect4D pcs = m_volume->GetCoordinateConverter()->ConvertNVStoPCS(CVVect4D(nvs[0], nvs[1], nvs[2], 1.0));
    for (size_t i = 0; i < m_cells.size() && i < 3; ++i) {
        m_cells[i].plane.centre = CVVect4D(pcs.x, pcs.y, pcs.z, 1.0);
        m_cells[i].dirty = true;
    }
}

void CV3DUnitView::AnnotationNotice(std::uint64_t id, int except)
{
    if (m_annotations == nullptr)
        return;
    const V3DUnitStateScope scope(GetStateName(), this);
    m_annotations->Notice(id, except);
    Redraw();
}

void CV3DUnitView::PlaceAnnotations()
{
    if (m_annotations == nullptr)
        return;
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_annotations->Place(static_cast<int>(i), m_cells[i].rect);
}

void CV3DUnitView::DrawAnnotations(CDC* dc)
{
    if (m_annotations == nullptr)
        return;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        CVMatrix4D matrix;
        if (!CellMatrix(static_cast<int>(i), matrix))
            continue;
        // The objects take their window points anew where the cell shows the volume otherwise.
        m_annotations->Follow(static_cast<int>(i), matrix);
        m_annotations->Draw(dc, static_cast<int>(i));
    }
}

int CV3DUnitView::OfferAnnotationPress(unsigned int flags, POINT* point)
{
    if (m_annotations == nullptr || point == nullptr || !m_reason.IsEmpty() || !AttachVolume())
        return 0;
    const int cell = CellAt(*point);
    if (cell < 0)
        return 0;
    if (m_raw != nullptr)
        m_raw->SetCell(cell);
    if (m_annotations->Press(cell, flags, point) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferAnnotationMove(unsigned int flags, POINT* point)
{
    if (m_annotations == nullptr || point == nullptr || m_volume == nullptr)
        return 0;
    const int cell = m_annotations->HeldCell() >= 0 ? m_annotations->HeldCell() : CellAt(*point);
    if (cell < 0)
        return 0;
    if (m_raw != nullptr)
        m_raw->SetCell(cell);
    if (m_annotations->Move(cell, flags, point) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferAnnotationRelease(unsigned int flags, POINT* point)
{
    if (m_annotations == nullptr || point == nullptr || m_volume == nullptr)
        return 0;
    const int cell = m_annotations->HeldCell() >= 0 ? m_annotations->HeldCell() : CellAt(*point);
    if (cell < 0)
        return 0;
    if (m_raw != nullptr)
        m_raw->SetCell(cell);
    const int result = m_annotations->Release(cell, flags, point);
    Redraw();
    return result;
}

int CV3DUnitView::OfferAnnotationDoubleClick(unsigned int flags, CPoint point)
{
    const int cell = m_annotations != nullptr && m_volume != nullptr ? CellAt(point) : -1;
    if (cell < 0 || m_annotations->DoubleClick(cell, flags, point) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferAnnotationKey(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point)
{
    const int cell = m_annotations != nullptr && m_volume != nullptr ? CellAt(point) : -1;
    if (cell < 0 || m_annotations->Key(cell, key, repeat, flags) != 2)
        return 0;
    Redraw();
    return 2;
}

int CV3DUnitView::OfferCellLocalizerPress(unsigned int flags, POINT* point)
{
    const int cell = CellAt(*point);
    if (cell < 0 || m_annotations->LocalizerPress(cell, flags, point) != 2)
        return 0;
    // The patient point picked, for the traces of a run under test.
    CVPoint3D<double> picked;
    if (CVUILocalizer* localizer = m_annotations->Localizer(cell); localizer != nullptr && localizer->SharedPoint(&picked))
        ZeltoTraceEx(L"units3d localizer %s %d %d %.4f %.4f %.4f\n", m_unitName.GetString(), static_cast<int>(point->x),
                     static_cast<int>(point->y), picked.x, picked.y, picked.z);
    return 2;
}
