/*
 * Draws the slices of a source series as lines on the cell's image, where their planes cut it, and
 * scrolls parallel views to the slice nearest the source's. Update takes the scout events: a new
 * source goes through LoadScoutSource, which decides whether the two units are related, and then
 * through UpdateFromSourceImage, which tells crossing images from parallel ones. For painting, a
 * stored plane passes through CutImage, PatientToImage and the view's conversion before DrawRecord
 * draws it. ReportCurrentImage goes the other way and tells the scout manager what this view
 * shows. The record list is shared between events and painting under m_csLock, a recursive mutex
 * because methods holding it call others that lock it again.
 */
#include "view2d/VUIScoutLine.h"

#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VMatrix4D.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VPlane.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/LayoutQueryIds.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VParam2D.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace vuiscoutline {

constexpr int kSubjectParameters = 12;
constexpr int kSubjectStateVariables = 13;
constexpr unsigned int kEventSource = 10135;
constexpr unsigned int kEventImage = 10136;
constexpr unsigned int kSyncMessage = 4024;
constexpr UINT kCrossOutlineColour = 10207;
constexpr UINT kUseDotLine = 12130;
constexpr COLORREF kGrey = 0x7F7F7F;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr COLORREF kLabel = 0x7FFF7F;

IVScoutManager* Scouts()
{
    return static_cast<IVScoutManager*>(GetHostViewerObject(corbant::kViewerScoutManager));
}

IVRelationManager* Relations()
{
    return static_cast<IVRelationManager*>(GetHostViewerObject(corbant::kViewerRelationManager));
}

IVLayoutManager* Layout()
{
    return static_cast<IVLayoutManager*>(GetHostViewerObject(corbant::kViewerLayoutManager));
}

int Property2D(UINT id, int fallback)
{
    auto* manager = static_cast<IVPropertyManager*>(GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* properties = manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
    int value = fallback;
    if (properties == nullptr || properties->GetProperty(id, &value, nullptr) != 2)
        return fallback;
    return value;
}

// Without the server information object the answer is 0, the lenient setting, in which a series
// without a frame of reference UID still matches.
int FrameOfReferenceRequired()
{
    auto* profile = static_cast<IXInfoFromServer*>(GetHostObject(corbant::kGlobalInfoFromServer));
    return profile != nullptr ? profile->IsFrameOfReferenceCompared() : 0;
}

// Answers 0 without a parameter set. Index -1 again stands for a value of the whole view.
int ParamInt(CV2DParamSet* set, unsigned int id, int index)
{
    int value = 0;
    if (set != nullptr)
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, id, index), &value, nullptr);
    return value;
}

// The fourth component is 1 for a point and 0 for a direction, as Unit below sets it. Mixing them
// up would let a translation act on a normal or be lost for a position.
CVVect4D Point(const CVPoint3D<double>& p)
{
    return CVVect4D(p.x, p.y, p.z, 1.0);
}

CVVect4D Unit(CVVect4D v)
{
    v.Normalize();
    return CVVect4D(v.x, v.y, v.z, 0.0);
}

bool Finite(const CVVect4D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

CVDataFrameInfo* FirstFrame(CVDataInstanceInfo* instance)
{
    return instance != nullptr && instance->GetFrameCount() > 0 ? instance->GetFrameInfo(0) : nullptr;
}

// A data unit's series: its own, else its first frame's; fromFrame says which.
CVDataSeriesInfo* SeriesOf(CVDataUnit* unit, bool& fromFrame, bool& noFrame)
{
    // The two flags keep apart cases that a null series alone would merge. LoadScoutSource leaves
    // its state as it was for a unit without a first frame, but clears its records if the frame
    // exists and has no series.
    fromFrame = false;
    noFrame = false;
    if (CVDataSeriesInfo* series = unit->GetVolumeSeriesInfo())
        return series;
    CVDataFrameInfo* frame = unit->GetFrameInfo(0u);
    if (frame == nullptr) {
        noFrame = true;
        return nullptr;
    }
    fromFrame = true;
    return frame->GetParentSeries();
}

CString StudyUIDOf(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return CString();
    if (CVDataStudyInfo* study = series->GetParentStudy())
        return study->GetStudyUID();
    return series->GetStudyUID();
}

// One line: its black shadow one pixel right and below, then the line itself.
void Line(CDC* dc, CPen* pen, CPen* shadow, CPoint a, CPoint b)
{
    dc->SelectObject(shadow);
    dc->MoveTo(a.x + 1, a.y + 1);
    dc->LineTo(b.x + 1, b.y + 1);
    dc->SelectObject(pen);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
}

} // namespace vuiscoutline

CVUIScoutLine::CVUIScoutLine() : CVUIComponent(0)
{
    m_enabled = 0;
}

CVUIScoutLine::~CVUIScoutLine()
{
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    m_arrScoutInfo.clear();
}

int CVUIScoutLine::Show(int show)
{
    m_visible = show;
    return 2;
}

int CVUIScoutLine::StartDragging(unsigned int, POINT*)
{
    return 0;
}
int CVUIScoutLine::Dragging(unsigned int, POINT*)
{
    return 0;
}
int CVUIScoutLine::EndDragging(unsigned int, POINT*)
{
    return 0;
}
int CVUIScoutLine::Wheel(unsigned int, short, CPoint)
{
    return 0;
}

// Takes the lock because an event may be refilling the list while the count is asked for.
int CVUIScoutLine::GetRecordCount()
{
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    return static_cast<int>(m_arrScoutInfo.size());
}

CV2DParamSet* CVUIScoutLine::ParamSet()
{
    auto* root = dynamic_cast<CV2DView*>(GetRoot());
    return root != nullptr ? root->Geometry().GetRelatedParamSet() : nullptr;
}

CVDataUnit* CVUIScoutLine::DataUnit()
{
    IVRelationManager* relations = vuiscoutline::Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (relations != nullptr && root != nullptr)
        if (auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)))
            return unit;
    CV2DParamSet* set = ParamSet();
    return set != nullptr ? set->GetBoundDataUnit() : nullptr;
}

CWnd* CVUIScoutLine::ViewWindow()
{
    IVRelationManager* relations = vuiscoutline::Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

int CVUIScoutLine::CellNumber()
{
    auto* view = dynamic_cast<CVView*>(GetParent());
    return view != nullptr && view->GetParent() != nullptr ? view->GetComponentID() : 0;
}

int CVUIScoutLine::CellImageIndex()
{
    // With first image 20, cell 2 shows image 22. The result can be negative if the view has no
    // first image, so users test it before casting it to unsigned.
    return vuiscoutline::ParamInt(ParamSet(), corbant::kView2DFirstImage, -1) + CellNumber();
}

// Asks the layout manager about the window of this view. Monitor numbers start at 0, so "no
// monitor" has to be -1, while for the other queries 0 serves as the negative answer. The same
// defaults hold if the manager leaves value untouched.
int CVUIScoutLine::LayoutAnswer(unsigned int query)
{
    IVLayoutManager* layout = vuiscoutline::Layout();
    CWnd* window = ViewWindow();
    if (layout == nullptr || window == nullptr)
        return query == corbant::kQueryVirtualMonitorOfWindow ? -1 : 0;
    HWND handle = window->GetSafeHwnd();
    int value = query == corbant::kQueryVirtualMonitorOfWindow ? -1 : 0;
    layout->GetValue(query, &value, &handle);
    return value;
}

// On 0 the outputs are left as they were. The axes come back with length 1 and without pixel
// spacing; users multiply the spacing in themselves.
int CVUIScoutLine::GetImageGeometry(int index, CVVect4D& position, CVVect4D axes[2])
{
    CVDataUnit* unit = DataUnit();
    CVDataFrameInfo* frame =
        unit != nullptr && index >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    if (frame == nullptr)
        return 0;
    position = vuiscoutline::Point(frame->Get3DPosition());
    axes[0] = vuiscoutline::Unit(frame->GetOrientationX());
    axes[1] = vuiscoutline::Unit(frame->GetOrientationY());
    return 1;
}

int CVUIScoutLine::GetCellImageGeometry(CVVect4D& position, CVVect4D axes[2])
{
    return GetImageGeometry(CellImageIndex(), position, axes);
}

// The cell's image as the geometry steps need it; 0 without the data unit, its frame or instance.
int CVUIScoutLine::CellImageOf(CellImage& image)
{
    CVDataUnit* unit = DataUnit();
    const int index = CellImageIndex();
    CVDataFrameInfo* frame =
        unit != nullptr && index >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr)
        return 0;
    CVVect4D axes[2];
    // The answer need not be tested: the frame for this index was found just above.
    GetImageGeometry(index, image.position, axes);
    image.axisX = axes[0];
    image.axisY = axes[1];
    const SIZE size = instance->GetImageSize();
    image.columns = size.cx;
    image.rows = size.cy;
    // Two spacings are kept. The one from the view's parameters sizes the image rectangle in
    // ImageCorners; the frame's own one converts patient coordinates to pixels in PatientToImage.
    if (CV2DParamSet* set = ParamSet())
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, corbant::kImage2DPixelSpacing, index), image.viewSpacing, nullptr);
    const CVPoint2D<double> spacing = frame->GetPixelSpace();
    image.frameSpacing[0] = spacing.x;
    image.frameSpacing[1] = spacing.y;
    return 1;
}

// The corners run round the rectangle: 0 at the start, 1 along the rows, 2 opposite, 3 down the
// columns. For an image at (0,0,0) with axes x and y, 512 by 512 pixels and spacing 0.5, corner 0
// is (-0.25,-0.25,0) and corner 2 is (255.75,255.75,0). The plane intersection takes the four in
// this order.
void CVUIScoutLine::ImageCorners(const CellImage& image, CVVect4D corners[4], CVVect4D& normal)
{
    // The image position names the first pixel's centre: the image's corner lies half a pixel
    // before it on both axes.
    const CVVect4D p0 =
        image.position - (image.axisX * image.viewSpacing[0] + image.axisY * image.viewSpacing[1]) * 0.5;
    normal = image.axisX.CrossProduct(image.axisY);
    corners[0] = p0;
    corners[1] = p0 + image.axisX * (image.columns * image.viewSpacing[0]);
    corners[3] = p0 + image.axisY * (image.rows * image.viewSpacing[1]);
    // The parallelogram rule: the two neighbours of corner 0 added together contain it twice, so
    // it is taken off once.
    corners[2] = corners[1] + corners[3] - p0;
}

void CVUIScoutLine::GetCellImageCorners(CVVect4D corners[4], CVVect4D& normal)
{
    // The outputs are zeroed first, so a cell without an image yields zero corners and a zero
    // normal instead of the caller's old values.
    for (int i = 0; i < 4; ++i)
        corners[i] = CVVect4D();
    normal = CVVect4D();
    CellImage image;
    if (CellImageOf(image) != 0)
        ImageCorners(image, corners, normal);
}

// Writes the offset from the image position as u times one column step, v times one row step and a
// rest along the normal, and solves for u and v by inverting the matrix with these three as
// columns. The rest is dropped, so a point off the plane lands at its foot on the image.
int CVUIScoutLine::PatientToImage(const CellImage& image, const CVVect4D& point, double& column, double& row)
{
    const CVVect4D a = image.axisX * image.frameSpacing[0];
    const CVVect4D b = image.axisY * image.frameSpacing[1];
    const CVVect4D n = a.CrossProduct(b);
    const CVMatrix4D axes(a.x, b.x, n.x, 0, a.y, b.y, n.y, 0, a.z, b.z, n.z, 0, 0, 0, 0, 1);
    CVMatrix4D inverse;
    // Axes that span no plane (a missing orientation, a zero spacing) place nothing.
    if (axes.TryInverse(inverse) == 0)
        return 0;
    // For an image at (0,0,0) with axes x and y and spacing 0.5, the point (10,20,0) gives 20 and
    // 40 here, and column 20.5 and row 40.5 after the half pixel is added.
    const CVVect4D d = point - image.position;
    const CVVect4D local = inverse * CVVect4D(d.x, d.y, d.z, 0.0);
    // An image point as the view maps it, a pixel's top-left corner being its index: the image
    // position, the first pixel's centre, is the point (0.5, 0.5).
    column = local.x + 0.5;
    row = local.y + 0.5;
    return std::isfinite(column) && std::isfinite(row) ? 1 : 0;
}

// The variant by image index returns the zero vector if the frame is absent or its axes cannot be
// inverted. viewSpacing is left unset, as the conversion uses just the frame's spacing.
CVVect4D CVUIScoutLine::PatientToImage(const CVVect4D& point, int index)
{
    CVDataUnit* unit = DataUnit();
    CVDataFrameInfo* frame =
        unit != nullptr && index >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(index)) : nullptr;
    if (frame == nullptr)
        return CVVect4D(0, 0, 0);
    CellImage image;
    CVVect4D axes[2];
    GetImageGeometry(index, image.position, axes);
    image.axisX = axes[0];
    image.axisY = axes[1];
    image.frameSpacing[0] = frame->GetPixelSpace().x;
    image.frameSpacing[1] = frame->GetPixelSpace().y;
    double u = 0, v = 0;
    if (PatientToImage(image, point, u, v) == 0)
        return CVVect4D(0, 0, 0);
    return CVVect4D(u, v, 0);
}

// Cuts the record's plane with the rectangle of the image and answers 2 if there are two end
// points, else 0. The ends are still in patient coordinates.
int CVUIScoutLine::CutImage(const CellImage& image, const _SCOUT_INFO& record, bool orientationTest, CVVect4D ends[2])
{
    CVVect4D corners[4];
    CVVect4D n;
    ImageCorners(image, corners, n);
    const CVVect4D m(record.normal.x, record.normal.y, record.normal.z, 0.0);
    // A zero or broken normal names no plane.
    if (!vuiscoutline::Finite(m) || !vuiscoutline::Finite(record.position) || m.Magnitude() == 0.0)
        return 0;
    // The cosine's absolute value is compared because a normal and its opposite describe the same
    // slice direction. Nearly parallel planes are refused, since a tiny change of angle would
    // throw their cut line far across the image.
    if (orientationTest && std::fabs(vuiscoutline::Unit(m).DotProduct(n)) >= kParallel)
        return 0;
    const CVPlane plane(m, CVVect4D(record.position.x, record.position.y, record.position.z, 1.0));
    return plane.GetIntersectionRect(corners, ends) == 2 ? 2 : 0;
}

CString CVUIScoutLine::FrameOfReferenceOf(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return CString();
    // The instances hold the UID their headers gave, whatever the site's switch; the series
    // keeps it only while frames of reference are compared.
    for (int i = 0; i < series->GetInstanceCount(); ++i)
        if (const CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
            if (instance->ViewState().GetFrameOfReferenceUID() != nullptr &&
                instance->ViewState().GetFrameOfReferenceUID()[0] != 0)
                return CString(instance->ViewState().GetFrameOfReferenceUID());
    // Reached only if no instance carries a non-empty UID.
    return series->GetFrameOfReferenceUID();
}

// If frames of reference must be compared, a null series never matches; otherwise it always does.
// With two series, a UID against an empty one gives 1 in the lenient setting and 0 in the strict
// one. Two different non-empty UIDs never match.
int CVUIScoutLine::FramesOfReferenceMatch(int required, const CVDataSeriesInfo* own, const CVDataSeriesInfo* source)
{
    if (own == nullptr || source == nullptr)
        return required != 0 ? 0 : 1;
    const CString a = FrameOfReferenceOf(const_cast<CVDataSeriesInfo*>(own));
    const CString b = FrameOfReferenceOf(const_cast<CVDataSeriesInfo*>(source));
    if (required == 0 && (a.IsEmpty() || b.IsEmpty()))
        return 1;
    return a == b ? 1 : 0;
}

// Finds the lowest and highest instance number among the records that cross the given normal, and
// returns their positions in the list, not the numbers. Instance numbers 5, 3, 9 give first 1 and
// last 2. With equal numbers the earlier record wins. If no record qualifies, first and last keep
// what the caller had in them.
void CVUIScoutLine::FindFirstLast(const std::vector<_SCOUT_INFO>& records, const CVVect4D& normal, int& first,
                                  int& last)
{
    // The start values suit instance numbers from 0 to 999999: the first qualifying record then
    // replaces both.
    int lowest = 1000000;
    int highest = -1;
    int firstFound = -1;
    int lastFound = -1;
    for (int k = 0; k < static_cast<int>(records.size()); ++k) {
        CVVect4D m = records[k].normal;
        if (!vuiscoutline::Finite(m) || m.Magnitude() == 0.0 ||
            std::fabs(vuiscoutline::Unit(m).DotProduct(normal)) >= kParallel)
            continue;
        if (records[k].instanceNo < lowest) {
            lowest = records[k].instanceNo;
            firstFound = k;
        }
        if (records[k].instanceNo > highest) {
            highest = records[k].instanceNo;
            lastFound = k;
        }
    }
    if (firstFound >= 0)
        first = firstFound;
    if (lastFound >= 0)
        last = lastFound;
}

// Picks the two outer slices that frame the current one while the switch for all lines is off. The
// early exits leave m_nFirstIndex and m_nLastIndex as they were, so callers that need them empty
// set them to -1 themselves.
int CVUIScoutLine::UpdateFirstLastLines()
{
    if (m_bSourceFromFrame != 0)
        return 0;
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    if (m_bAllLines != 0 || m_nCurrentIndex == -1 || m_nCurrentIndex >= static_cast<int>(m_arrScoutInfo.size()))
        return 2;
    CVDataUnit* unit = DataUnit();
    if (unit == nullptr)
        return -1;
    CV2DParamSet* set = ParamSet();
    const int start = vuiscoutline::ParamInt(set, corbant::kView2DFirstImage, -1);
    CVDataInstanceInfo* instance =
        set != nullptr && start >= 0 ? unit->GetInstanceInfo(static_cast<unsigned int>(start)) : nullptr;
    CVDataFrameInfo* frame = vuiscoutline::FirstFrame(instance);
    if (frame == nullptr)
        return 0;
    // The angle is tested against the view's first image, not against the image of this particular
    // cell.
    FindFirstLast(m_arrScoutInfo, vuiscoutline::Unit(frame->GetCrossProduct()), m_nFirstIndex, m_nLastIndex);
    return 2;
}

void CVUIScoutLine::RefreshActive()
{
    // Can only switch the component off: m_bActive has to be set already for the result to be 1.
    // It is switched on again by LoadScoutSource.
    m_bActive = m_bActive != 0 && LayoutAnswer(corbant::kQueryMonitorValueOfWindow) != 0 ? 1 : 0;
}

// With deactivate false just the own records go, and Draw can still show the lines of other
// monitors' groups. With true, Draw shows nothing but view planes.
void CVUIScoutLine::ClearRecords(bool deactivate)
{
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    m_arrScoutInfo.clear();
    if (deactivate)
        m_bActive = 0;
}

// Stores one plane per source image, in image order, because m_nCurrentIndex, an image index of
// the source, is used directly as an index into this list. Sorting or filtering the list would
// highlight the wrong slice.
void CVUIScoutLine::FillRecords(CVDataUnit* source)
{
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    m_arrScoutInfo.clear();
    for (int k = 0; k < source->GetNumOfInstance(); ++k) {
        CVDataInstanceInfo* instance = source->GetInstanceInfo(static_cast<unsigned int>(k));
        CVDataFrameInfo* frame = vuiscoutline::FirstFrame(instance);
        if (instance == nullptr)
            continue;
        _SCOUT_INFO record;
        if (frame != nullptr) {
            // Position and normal are kept as values, so drawing does not have to go back to the
            // source's frames.
            record.position = vuiscoutline::Point(frame->Get3DPosition());
            const CVVect4D n = frame->GetCrossProduct();
            record.normal = CVVect4D(n.x, n.y, n.z, 0.0);
        } else {
            // Kept in the source's image order; a zero normal draws nothing.
            record.normal = CVVect4D(0, 0, 0, 0);
        }
        record.instanceNo = instance->GetInstanceNo();
        m_arrScoutInfo.push_back(record);
    }
    // Has to follow the filling, as the outer slices are positions in the new list. It takes the
    // same lock once more, which the recursive mutex allows.
    UpdateFirstLastLines();
}

// A unit with a volume series answers at once. Any other is resolved through the scout group of
// the monitor its window is on: the group's image value picks a frame, and that frame's series is
// the answer. The first group of that monitor decides, even if its image value gives no frame.
CVDataSeriesInfo* CVUIScoutLine::SourceSeriesAtGroup(CVDataUnit* source, IVScoutManager* scouts)
{
    if (CVDataSeriesInfo* series = source->GetVolumeSeriesInfo())
        return series;
    IVScoutManager::ScoutInfoArray* groups = scouts != nullptr ? scouts->GetScoutGroups() : nullptr;
    IVRelationManager* relations = vuiscoutline::Relations();
    IVLayoutManager* layout = vuiscoutline::Layout();
    CWnd* window = relations != nullptr ? relations->GetWnd(source, 0) : nullptr;
    if (groups == nullptr || layout == nullptr || window == nullptr)
        return nullptr;
    HWND handle = window->GetSafeHwnd();
    // Stays -1 if the layout cannot name a monitor, and the test in the loop then accepts no
    // group.
    int monitor = -1;
    layout->GetValue(corbant::kQueryVirtualMonitorOfWindow, &monitor, &handle);
    for (const auto& group : *groups)
        if (group != nullptr && group->monitorIndex == monitor && monitor >= 0) {
            CVDataFrameInfo* frame =
                group->imageValue >= 0 ? source->GetFrameInfo(static_cast<unsigned int>(group->imageValue)) : nullptr;
            return frame != nullptr ? frame->GetParentSeries() : nullptr;
        }
    return nullptr;
}

int CVUIScoutLine::IsSameFrameOfReference(CVDataUnit* own, CVDataUnit* source)
{
    if (own == nullptr || source == nullptr)
        return 0;
    CVDataSeriesInfo* sourceSeries = SourceSeriesAtGroup(source, vuiscoutline::Scouts());
    CVDataSeriesInfo* ownSeries = own->GetVolumeSeriesInfo();
    // A unit without a volume series may hold images of several series, so the series of the first
    // displayed image is taken, which can change as the view scrolls.
    if (ownSeries == nullptr) {
        const int start = vuiscoutline::ParamInt(ParamSet(), corbant::kView2DFirstImage, -1);
        CVDataFrameInfo* frame = start >= 0 ? own->GetFrameInfo(static_cast<unsigned int>(start)) : nullptr;
        ownSeries = frame != nullptr ? frame->GetParentSeries() : nullptr;
    }
    return FramesOfReferenceMatch(vuiscoutline::FrameOfReferenceRequired(), ownSeries, sourceSeries);
}

// Prepares the component for a new source: it decides whether the two units are related, takes
// over the manager's switches, and fills or clears the records. UpdateFromSourceImage relies on
// m_bActive and m_bAutoSync as set here, so it has to run afterwards.
void CVUIScoutLine::LoadScoutSource(CVDataUnit* source)
{
    using namespace vuiscoutline;
    CVDataUnit* own = DataUnit();
    if (own == nullptr)
        return;
    // Positions in the old list mean nothing for the new one, so they are dropped before any early
    // return below.
    m_nFirstIndex = -1;
    m_nLastIndex = -1;
    if (source == nullptr) {
        ClearRecords(true);
        return;
    }
    bool sourceFromFrame = false, ownFromFrame = false, noFrame = false;
    CVDataSeriesInfo* sourceSeries = SeriesOf(source, sourceFromFrame, noFrame);
    if (noFrame)
        return;
    m_bSourceFromFrame = sourceFromFrame ? 1 : 0;
    CVDataSeriesInfo* ownSeries = SeriesOf(own, ownFromFrame, noFrame);
    if (noFrame)
        return;
    const bool fromFrame = sourceFromFrame || ownFromFrame;
    if (sourceSeries == nullptr || ownSeries == nullptr) {
        ClearRecords(true);
        return;
    }
    // DrawGroups skips groups of this series unless they qualify in another way. The UID stays
    // empty if one of the two series was found through a frame.
    m_strExcludedSeriesUID = fromFrame ? CString() : sourceSeries->GetSeriesUID(0, -1);
    m_bActive = 1;
    const int same = IsSameFrameOfReference(own, source);
    bool related = false;
    // Both units must belong to one study. If frames of reference need not be compared, a series
    // was found through its frame and the units differ, a matching frame of reference is enough.
    // Otherwise the modality must be equal as well and the series must differ, so a series draws
    // no lines on itself.
    if (StudyUIDOf(sourceSeries) == StudyUIDOf(ownSeries)) {
        if (FrameOfReferenceRequired() == 0 && fromFrame && own != source)
            related = same != 0;
        else
            related = sourceSeries->GetModality() == ownSeries->GetModality() && same != 0 &&
                      sourceSeries->GetSeriesUID(0, -1) != ownSeries->GetSeriesUID(0, -1);
    }
    // The switches are stored with the source. Draw reads these members instead of asking the
    // manager, so lines and records belong to the same event.
    if (IVScoutManager* scouts = Scouts()) {
        m_bAutoSync = scouts->GetAutoSync() != 0 && same != 0 ? 1 : 0;
        m_bScoutLineOn = scouts->GetScoutLine();
        m_bAllLines = scouts->GetAllLines();
        m_bFocusImage = scouts->GetFocusImage();
    }
    if (!related) {
        // A related frame of reference keeps the component active although the records are
        // cleared. UpdateFromSourceImage can then still fill them once it finds that the two
        // images cross.
        ClearRecords(same == 0);
        return;
    }
    FillRecords(source);
}

// Finds the own image whose plane lies nearest to the centre of the source image, looking only at
// images parallel to it. The offset moves that centre first, for two studies whose positions have
// been matched by hand or otherwise differ. Answers -1 if no image is near enough.
int CVUIScoutLine::NearestParallelSlice(CVDataUnit* own, CVDataFrameInfo* source, const CVVect4D& offset)
{
    const CVVect4D l = vuiscoutline::Unit(source->GetCrossProduct());
    const CVVect4D centre = source->CalcImageCenter();
    const CVVect4D target(centre.x + offset.x, centre.y + offset.y, centre.z + offset.z, 1.0);
    // The search starts from the source's slice thickness, so an image one thickness away or
    // further is never taken. With thickness 5 and distances 7, 3, 1, 4 the third image wins. A
    // distance of 0 cannot be beaten and ends the loop; a thickness of 0 lets it find nothing.
    double best = source->GetSliceThickness();
    int found = -1;
    for (int k = 0; k < own->GetNumOfInstance() && best != 0.0; ++k) {
        CVDataFrameInfo* frame = vuiscoutline::FirstFrame(own->GetInstanceInfo(static_cast<unsigned int>(k)));
        if (frame == nullptr)
            continue;
        const CVVect4D x = vuiscoutline::Unit(frame->GetOrientationX());
        const CVVect4D y = vuiscoutline::Unit(frame->GetOrientationY());
        const CVVect4D normal = x.CrossProduct(y);
        if (normal.Magnitude() == 0.0 ||
            std::fabs(l.DotProduct(vuiscoutline::Unit(frame->GetCrossProduct()))) < kParallel)
            continue;
        const CVPlane plane(normal, vuiscoutline::Point(frame->Get3DPosition()));
        const double d = plane.GetDistance(target);
        if (d < best) {
            best = d;
            found = k;
        }
    }
    // The comma operator traces the distance and then yields the index.
    return found >= 0 ? (ZeltoTraceEx(L"Difference = %f\n", best), found) : -1;
}

// Decides by the angle between the two images. Crossing images keep the index as the current line
// and answer 2, on which the image event redraws. Parallel ones may scroll this view and answer 0,
// as there is no line to draw.
int CVUIScoutLine::UpdateFromSourceImage(CVDataUnit* source, int index)
{
    using namespace vuiscoutline;
    CVDataUnit* own = DataUnit();
    if (source == nullptr || own == nullptr || index < 0)
        return 0;
    CV2DParamSet* set = ParamSet();
    const int start = ParamInt(set, corbant::kView2DFirstImage, -1);
    CVDataFrameInfo* sourceFrame = source->GetFrameInfo(static_cast<unsigned int>(index));
    CVDataFrameInfo* ownFrame = start >= 0 ? own->GetFrameInfo(static_cast<unsigned int>(start)) : nullptr;
    CVDataInstanceInfo* sourceInstance = sourceFrame != nullptr ? sourceFrame->GetParentInstance() : nullptr;
    CVDataInstanceInfo* ownInstance = ownFrame != nullptr ? ownFrame->GetParentInstance() : nullptr;
    if (sourceInstance == nullptr || ownInstance == nullptr)
        return 0;
    CVDataInstanceInfo* sourceFirst = source->GetInstanceInfo(0u);
    m_strExcludedSeriesUID =
        source->GetVolumeObject() != nullptr && sourceFirst != nullptr && sourceFirst->GetParentSeries() != nullptr
            ? sourceFirst->GetParentSeries()->GetSeriesUID(0, -1)
            : CString();
    // Frames with an ophthalmic location are placed by a path on another image, not by a plane, so
    // there is nothing to cut here.
    if (sourceFrame->GetOphthalmicFrameLocation() != nullptr)
        return 0;
    CVVect4D offset(0, 0, 0, 0);
    bool otherStudy = false;
    CVDataSeriesInfo* sourceSeries = sourceInstance->GetParentSeries();
    CVDataSeriesInfo* ownSeries = ownInstance->GetParentSeries();
    // Positions of two studies do not share an origin by themselves, so another study is followed
    // only while scout synchronisation is on. If a synchronisation point is stored for the
    // source's series it becomes the offset; without one the offset stays zero.
    if (StudyUIDOf(sourceSeries) != StudyUIDOf(ownSeries)) {
        IVScoutManager* scouts = Scouts();
        if (scouts == nullptr || scouts->GetScoutSync() == 0)
            return 0;
        CVDataSeriesInfo* series =
            source->GetVolumeSeriesInfo() != nullptr ? source->GetVolumeSeriesInfo() : sourceFrame->GetParentSeries();
        if (series == nullptr)
            return 0;
        if (const CVPoint3D<double>* point = own->GetScoutSyncInfo(series->GetSeriesUID(0, -1)))
            offset = CVVect4D(point->x, point->y, point->z, 0.0);
        otherStudy = true;
    }
    // An image does not cut itself, and there is nothing to scroll to.
    if (sourceInstance == ownInstance)
        return 0;
    const CVVect4D l = Unit(sourceFrame->GetCrossProduct());
    const CVVect4D h = Unit(ownFrame->GetCrossProduct());
    if (std::fabs(l.DotProduct(h)) < kParallel) {
        m_bCrossing = 1;
        const std::lock_guard<std::recursive_mutex> lock(m_csLock);
        // The index has to be set before the two calls below: UpdateFirstLastLines does nothing
        // while it is -1.
        m_nCurrentIndex = index;
        // A source the component found unrelated (another frame of reference) stays empty.
        if (m_arrScoutInfo.empty() && m_bActive != 0)
            FillRecords(source);
        UpdateFirstLastLines();
        return 2;
    }
    m_bCrossing = 0;
    if (m_bAutoSync != 0 || otherStudy) {
        const int found = NearestParallelSlice(own, sourceFrame, offset);
        CWnd* window = ViewWindow();
        // Posts nothing if the view already starts with the right image. The value sent is a
        // distance: found 17 with first image 12 sends 5. The message is posted, so the scrolling
        // happens after this method has returned.
        if (found >= 0 && window != nullptr && window->GetSafeHwnd() != nullptr && found != start)
            window->PostMessage(
                kSyncMessage,
                static_cast<WPARAM>(CVParamIDGen::GenID(L"2D", 0, corbant::kView2DScroll, -1) & 0xFFFFFFFFu),
                static_cast<LPARAM>(found - start));
    }
    const std::lock_guard<std::recursive_mutex> lock(m_csLock);
    // With all three at -1, Draw leaves out the current and the two outer lines. The records stay,
    // ready for the next crossing image.
    m_nCurrentIndex = -1;
    m_nFirstIndex = -1;
    m_nLastIndex = -1;
    return 0;
}

// Tells the manager which image this view shows. After a change of source just the entries of the
// view's monitor are refreshed; after scrolling, the source view also passes on its new source
// image, which sets the other views in motion.
int CVUIScoutLine::ReportCurrentImage(bool afterSourceChange)
{
    IVScoutManager* scouts = vuiscoutline::Scouts();
    CVDataUnit* own = DataUnit();
    CV2DParamSet* set = ParamSet();
    if (scouts == nullptr || own == nullptr || set == nullptr)
        return 0;
    const int start = vuiscoutline::ParamInt(set, corbant::kView2DFirstImage, -1);
    CVDataFrameInfo* frame = nullptr;
    // The same choice as in the tomography component: in frame mode the image index and its stored
    // frame index are used together, otherwise the index alone.
    if (start >= 0)
        frame = vuiscoutline::ParamInt(set, corbant::kView2DFrameMode, start) != 0
                    ? own->GetFrameInfo(start, vuiscoutline::ParamInt(set, corbant::kImage2DFrameIndex, start))
                    : own->GetFrameInfo(static_cast<unsigned int>(start));
    CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    const CString sop = instance != nullptr ? instance->GetSOPInstanceUID() : CString();
    // Frame numbers start at 1, so 0 stands for "no image".
    const int frameNo = instance != nullptr ? frame->GetFrameIndex() + 1 : 0;
    // Stored as a member because DrawGroups needs it to leave out the group of its own monitor.
    m_nOwnerMonitor = LayoutAnswer(corbant::kQueryVirtualMonitorOfWindow);
    bool fromFrame = false, noFrame = false;
    CVDataSeriesInfo* series = vuiscoutline::SeriesOf(own, fromFrame, noFrame);
    if (series == nullptr)
        return 0;
    const CString seriesUID = series->GetSeriesUID(0, -1);
    const _VM_SCOUT_FRAME_SEL_INFO selection{m_nOwnerMonitor, sop, frameNo};
    int currentIndex = -1;
    CVDataUnit* source = scouts->GetSourceImage(&currentIndex);
    if (afterSourceChange) {
        if (m_nOwnerMonitor >= 0) {
            scouts->SetGroupCurrentIndex(m_nOwnerMonitor, seriesUID, start);
            scouts->SetMonitorSelection(&selection, 0);
        }
        return 2;
    }
    if (m_nOwnerMonitor >= 0) {
        scouts->SetGroupCurrentIndex(m_nOwnerMonitor, seriesUID, start);
        // The source view does not go this way; it reports through SetSourceImage below.
        if (own != source)
            scouts->SetMonitorSelection(&selection, 1);
    }
    if (own == source)
        scouts->SetSourceImage(start, sop, frameNo);
    return 0;
}

int CVUIScoutLine::Update(CVSubject* subject, std::uint64_t packedId)
{
    using namespace vuiscoutline;
    if (subject == nullptr || ParamSet() == nullptr || DataUnit() == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    const int kind = subject->GetSubjectType();
    if (kind == kSubjectParameters) {
        // These ids lead to a new check of the layout and nothing else; they can switch the lines
        // off but do not change the records.
        if (id == 0 || id == 1 || id == 7) {
            RefreshActive();
            return 0;
        }
        IVScoutManager* scouts = Scouts();
        if (id != corbant::kView2DScroll || scouts == nullptr || scouts->GetScoutState() == 0)
            return 0;
        int current = -1;
        scouts->GetSourceImage(&current);
        // Brought up to date before the report, so the highlighted line follows the manager's
        // index and not this view's own scroll position.
        m_nCurrentIndex = current;
        return ReportCurrentImage(false);
    }
    if (kind != kSubjectStateVariables || id != 2)
        return 0;
    auto* states = static_cast<CVStateVariablesManager*>(GetHostViewerObject(corbant::kViewerStateVariablesManager));
    IVScoutManager* scouts = Scouts();
    if (states == nullptr || scouts == nullptr)
        return 0;
    unsigned int event = 0;
    states->GetParam(2, &event, nullptr);
    switch (CVParamIDGen::FetchID(event)) {
    case kEventSource: {
        if (LayoutAnswer(corbant::kQueryMonitorValueOfWindow) == 0) {
            const std::lock_guard<std::recursive_mutex> lock(m_csLock);
            m_arrScoutInfo.clear();
            // The answer has to be worked out before m_bActive is cleared: 3 if the component was
            // inactive already, 2 if it is being switched off now.
            const int result = m_bActive == 0 ? 3 : 2;
            m_bActive = 0;
            return result;
        }
        int current = -1;
        CVDataUnit* source = scouts->GetSourceImage(&current);
        // Set before LoadScoutSource, because filling the records there also looks for the outer
        // slices, which needs a valid current index.
        m_nCurrentIndex = current;
        if (source != nullptr) {
            LoadScoutSource(source);
            UpdateFromSourceImage(source, m_nCurrentIndex);
            if (source == DataUnit())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            ClearRecords(true);
        }
        ReportCurrentImage(true);
        return 2;
    }
    case kEventImage: {
        if (LayoutAnswer(corbant::kQueryMonitorValueOfWindow) == 0)
            return 0;
        int current = -1;
        CVDataUnit* source = scouts->GetSourceImage(&current);
        CWnd* window = ViewWindow();
        // The window is repainted only for crossing images. A null source or a negative index is
        // turned away inside the call and gives 0.
        if (UpdateFromSourceImage(source, current) == 2 && window != nullptr && window->IsWindowVisible())
            window->InvalidateRect(nullptr, TRUE);
        return 0;
    }
    case kScoutEventViewPlanes: {
        // Nothing is stored for this event: DrawViewPlanes reads the groups from the manager each
        // time it paints, so a repaint is enough.
        CWnd* window = ViewWindow();
        if (LayoutAnswer(corbant::kQueryMonitorValueOfWindow) != 0 && window != nullptr && window->IsWindowVisible())
            window->InvalidateRect(nullptr, TRUE);
        return 0;
    }
    default:
        return 0;
    }
}

// Takes one plane all the way to the screen: cut with the image, convert both ends to image points
// and then to view pixels, and draw. Answers false if any step fails, and then nothing has been
// drawn, not even the shadow.
bool CVUIScoutLine::DrawRecord(CDC* dc, const CellImage& image, int index, const _SCOUT_INFO& record,
                               bool orientationTest, CPen* pen, CPen* shadow)
{
    CVVect4D ends[2];
    CV2DParamSet* set = ParamSet();
    CV2DParam* param = set != nullptr ? set->GetImage(index) : nullptr;
    if (param == nullptr || CutImage(image, record, orientationTest, ends) != 2)
        return false;
    // A line one pixel wide covers the pixels its points name, whose centres lie half a pixel
    // past them; a line two pixels wide lies centred on its points. Either way its middle comes
    // within half a pixel of the plane's cut, with no lean towards the first row or column.
    LOGPEN look{};
    const int width = pen != nullptr && pen->GetLogPen(&look) != 0 ? std::max<int>(1, look.lopnWidth.x) : 1;
    // A view position of 100.7 gives pixel 100 for a pen of width 1, and 101 for width 2, since
    // 100.7 + 0.5 is 101.2 before rounding down.
    const double lead = width % 2 == 0 ? 0.5 : 0.0;
    CPoint points[2];
    for (int k = 0; k < 2; ++k) {
        double u = 0, v = 0;
        if (PatientToImage(image, ends[k], u, v) == 0)
            return false;
        const CVPoint3D<double> view = param->ConvertImage2View(CVPoint3D<double>(u, v, 0.0));
        // The limit keeps the conversion to int within range; a larger or non-finite value would
        // make the cast undefined.
        if (!std::isfinite(view.x) || !std::isfinite(view.y) || std::fabs(view.x) > 1e6 || std::fabs(view.y) > 1e6)
            return false;
        points[k] = CPoint(static_cast<int>(std::floor(view.x + lead)), static_cast<int>(std::floor(view.y + lead)));
    }
    vuiscoutline::Line(dc, pen, shadow, points[0], points[1]);
    return true;
}

// Draws the slices shown on other monitors. An answer of 0 means the cell's series could not be
// found, and Draw then leaves out its remaining lines and the label; 2 is also the answer if no
// group matched.
int CVUIScoutLine::DrawGroups(CDC* dc, const CellImage& image, int index, IVScoutManager* scouts, CPen* grey,
                              CPen* yellow, CPen* shadow)
{
    CVDataUnit* own = DataUnit();
    if (scouts == nullptr || own == nullptr)
        return 0;
    CVDataSeriesInfo* series = own->GetVolumeSeriesInfo();
    const bool fromInstance = series == nullptr;
    if (fromInstance) {
        CVDataInstanceInfo* instance = index >= 0 ? own->GetInstanceInfo(static_cast<unsigned int>(index)) : nullptr;
        series = instance != nullptr ? instance->GetParentSeries() : nullptr;
        if (ParamSet() == nullptr || series == nullptr)
            return 0;
    }
    IVScoutManager::ScoutInfoArray* groups = scouts->GetScoutGroups();
    if (groups == nullptr)
        return 2;
    const CString seriesUID = series->GetSeriesUID(0, -1);
    const CString frameOfReference = FrameOfReferenceOf(series);
    const CString studyUID = vuiscoutline::StudyUIDOf(series);
    CVDataStudyInfo* study = series->GetParentStudy();
    std::vector<std::pair<const _SCOUT_INFO_ARR*, CString>> matching;
    for (const auto& group : *groups) {
        // Groups of view planes belong to DrawViewPlanes, and the group of the own monitor would
        // draw this view's slices on itself.
        if (group == nullptr || group->viewPlanes != 0 || group->monitorIndex == m_nOwnerMonitor ||
            group->studyUID != studyUID)
            continue;
        CVDataSeriesInfo* shown = study != nullptr ? study->GetSeriesInfo(group->seriesUID, 1) : nullptr;
        const CString groupFrame = shown != nullptr ? FrameOfReferenceOf(shown) : group->frameOfReferenceUID;
        // The strict way in: another series than the cell's, the same frame of reference, and not
        // the excluded source series. A cell whose series was found through its instance, or a
        // combined group, gets in without it. In each case the group's crosslink must be on.
        const bool checked = group->seriesUID != seriesUID && groupFrame == frameOfReference &&
                             group->seriesUID != m_strExcludedSeriesUID;
        if ((fromInstance || group->combined != 0 || checked) && group->crosslink != 0)
            matching.push_back({group.get(), groupFrame});
    }
    // Runs over the matching groups twice so that the yellow current slices lie on top of the grey
    // lines of every group, not just of their own.
    for (const auto& [group, frame] : matching)
        for (const _SCOUT_INFO& record : group->infos)
            if (m_bAllLines != 0)
                DrawRecord(dc, image, index, record, true, grey, shadow);
    // The current slice only of a group in the cell's own frame of reference.
    for (const auto& [group, frame] : matching) {
        // The image value is an index into the group's records, and -1 or a value past the end
        // draws nothing.
        const int current = group->imageValue;
        if (current >= 0 && current < static_cast<int>(group->infos.size()) && frame == frameOfReference)
            DrawRecord(dc, image, index, group->infos[current], true, yellow, shadow);
    }
    return 2;
}

// Draws the planes of views, as opposed to slices of a series. It depends neither on m_bActive nor
// on the stored records, so these lines appear even if the cell is unrelated to the scout source.
// Answers 2 if at least one line was drawn.
int CVUIScoutLine::DrawViewPlanes(CDC* dc)
{
    IVScoutManager* scouts = vuiscoutline::Scouts();
    IVScoutManager::ScoutInfoArray* groups = scouts != nullptr ? scouts->GetScoutGroups() : nullptr;
    CVDataUnit* own = DataUnit();
    CellImage image;
    if (groups == nullptr || own == nullptr || scouts->GetScoutLine() == 0 || CellImageOf(image) == 0 ||
        LayoutAnswer(corbant::kQueryMonitorValueOfWindow) == 0)
        return 0;
    const int index = CellImageIndex();
    // The index cannot be negative here, since CellImageOf has already found a frame for it.
    CVDataInstanceInfo* instance = own->GetInstanceInfo(static_cast<unsigned int>(index));
    CVDataSeriesInfo* series = instance != nullptr ? instance->GetParentSeries() : nullptr;
    CVDataStudyInfo* study = series != nullptr ? series->GetParentStudy() : nullptr;
    if (series == nullptr || study == nullptr)
        return 0;
    const int monitor = LayoutAnswer(corbant::kQueryVirtualMonitorOfWindow);
    CPen yellow(PS_SOLID, 1, vuiscoutline::kYellow);
    CPen shadow(PS_DOT, 1, RGB(0, 0, 0));
    CPen* previousPen = dc->SelectObject(&yellow);
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    int drawn = 0;
    for (const auto& group : *groups) {
        if (group == nullptr || group->viewPlanes == 0 || group->crosslink == 0 || group->monitorIndex == monitor ||
            group->studyUID != study->GetStudyUID())
            continue;
        // The view's planes are drawn only on images of the same frame of reference.
        CVDataSeriesInfo* shown = study->GetSeriesInfo(group->seriesUID, 1);
        if (shown == nullptr || FramesOfReferenceMatch(vuiscoutline::FrameOfReferenceRequired(), series, shown) == 0)
            continue;
        for (const _SCOUT_INFO& record : group->infos)
            drawn += DrawRecord(dc, image, index, record, true, &yellow, &shadow) ? 1 : 0;
    }
    dc->SetBkMode(previousMode);
    dc->SelectObject(previousPen);
    return drawn > 0 ? 2 : 0;
}

int CVUIScoutLine::Draw(CDC* dc)
{
    using namespace vuiscoutline;
    // The view planes come first and decide the answer on their own if the conditions below rule
    // out the slices.
    const int planes = dc != nullptr ? DrawViewPlanes(dc) : 0;
    // With the focus image switch on, just the source's lines are wanted, and a parallel source
    // has none. With it off, the groups of other monitors may still cross this image, so drawing
    // goes on.
    if (dc == nullptr || m_bActive == 0 || m_bScoutLineOn == 0 || (m_bCrossing == 0 && m_bFocusImage != 0))
        return planes;
    CellImage image;
    const bool shown = CellImageOf(image) != 0;
    const int dotted = Property2D(kUseDotLine, 0) == 1;
    CPen grey(PS_DOT, 1, kGrey);
    // GDI draws dotted pens only at width 1, so the dotted look gives up the second pixel.
    CPen cross(dotted ? PS_DOT : PS_SOLID, dotted ? 1 : 2, static_cast<COLORREF>(Property2D(kCrossOutlineColour, 255)));
    CPen yellow(PS_DOT, 1, kYellow);
    CPen shadow(PS_DOT, 1, RGB(0, 0, 0));
    // The pens are local here too; the previous one is selected again before they are destroyed.
    CPen* previousPen = dc->SelectObject(&grey);
    const int index = CellImageIndex();
    const int previousMode = dc->SetBkMode(TRANSPARENT);
    int result = 2;
    {
        const std::lock_guard<std::recursive_mutex> lock(m_csLock);
        // Drawn first, so that the outer, group and current lines can cover the grey ones.
        if (shown && m_bAllLines != 0)
            for (const _SCOUT_INFO& record : m_arrScoutInfo)
                DrawRecord(dc, image, index, record, true, &grey, &shadow);
        if (m_bFocusImage == 0 && DrawGroups(dc, image, index, Scouts(), &grey, &yellow, &shadow) == 0)
            result = 0;
        const int count = static_cast<int>(m_arrScoutInfo.size());
        if (result == 2 && shown) {
            // The angle test is left out for these two, because FindFirstLast has applied it
            // already, against the view's first image. An index of -1 means there is no such
            // slice.
            for (int k : {m_nFirstIndex, m_nLastIndex})
                if (k >= 0 && k < count)
                    DrawRecord(dc, image, index, m_arrScoutInfo[k], false, &grey, &shadow);
            dc->SelectObject(&cross);
            // The current slice comes last and lies on top. The upper bound is needed because the
            // index comes from the manager and may be ahead of a list that is empty or shorter.
            if (m_nCurrentIndex >= 0 && m_nCurrentIndex < count)
                DrawRecord(dc, image, index, m_arrScoutInfo[m_nCurrentIndex], true, &cross, &shadow);
        }
    }
    if (result == 2) {
        auto* view = dynamic_cast<CVUIComponent*>(GetParent());
        CRect rect = view != nullptr ? view->GetPosition() : GetPosition();
        const COLORREF previousText = dc->SetTextColor(kLabel);
        dc->DrawText(CString(L"Scout"), &rect, DT_CENTER);
        dc->SetTextColor(previousText);
    }
    dc->SetBkMode(previousMode);
    dc->SelectObject(previousPen);
    return result;
}
