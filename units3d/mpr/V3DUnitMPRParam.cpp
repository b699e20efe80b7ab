/*
 * Answers the MPR tools' reads and writes by parameter id and keeps what they store for the unit
 * that draws the curved image. A call goes first to the cell hook, then to another unit's
 * parameter when CurvedSink names one, then to the cases here, and last to CV3DUnitParam. In the
 * cases here 2 means handled and 0 means that nothing was read or stored. Only an accepted samples
 * write or a clear that takes effect runs the samples callback; path, owner, slab and axis are
 * just stored.
 */
#include "units3d/mpr/V3DUnitMPRParam.h"

#include "api/framework/MPRParamIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "base/PtrArray.h"

#include <algorithm>
#include <cmath>

namespace v3dunitmprparam {

constexpr unsigned int kExtent = 32007;
constexpr unsigned int kZoom = 10101;
constexpr unsigned int kPan = 10102;
constexpr unsigned int kPicture = 10410;
constexpr unsigned int kDefinePathSwitch = 32045;

// Hands out copies the receiver frees.
void AddPoints(CPtrArray* array, const CVPoint3D<double>* points, std::size_t count)
{
    // Appends without emptying the array first, so points already in it stay in front.
    for (std::size_t k = 0; k < count; ++k)
        array->Add(new CVPoint3D<double>(points[k]));
}

bool Finite(const CVPoint3D<double>& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The points in lines of a few dozen each (a trace line is kept short): the kind, the count,
// the index of the line's first point, then x y z of each.
void TracePoints(LPCWSTR kind, const std::vector<CVPoint3D<double>>& points)
{
    constexpr std::size_t kLine = 15;
    const std::size_t n = points.size();
    // The test for 0 lets an empty list still trace one line, with count 0. With 32 points the
    // lines start at 0, 15 and 30 and hold 15, 15 and 2 points.
    for (std::size_t first = 0; first == 0 || first < n; first += kLine) {
        CString text;
        text.Format(L"units3d freehand %s %d %d", kind, static_cast<int>(n), static_cast<int>(first));
        for (std::size_t k = first; k < std::min(n, first + kLine); ++k) {
            CString number;
            number.Format(L" %.12g %.12g %.12g", points[k].x, points[k].y, points[k].z);
            text += number;
        }
        ZeltoTraceEx(L"%s\n", text.GetString());
    }
}

} // namespace v3dunitmprparam

CV3DUnitMPRParam::CV3DUnitMPRParam() = default;
CV3DUnitMPRParam::~CV3DUnitMPRParam() = default;

void CV3DUnitMPRParam::SetViewGeometry(const CVMatrix4D& nvsToView, double z0, double z1)
{
    m_nvsToView = nvsToView;
    m_extent[0] = z0;
    m_extent[1] = z1;
    // Until the first call GetParam answers 0 for the matrix and the extent, so a tool cannot take
    // the initial values for a real geometry.
    m_placed = true;
}

bool CV3DUnitMPRParam::GetCurve(std::vector<CVPoint3D<double>>& samples, CVPoint3D<double>& start,
                                CVPoint3D<double>& end) const
{
    // A curved image needs at least two samples, its columns, and an axis to give the rows. On
    // false the three outputs are left untouched.
    if (m_samples.size() < 2 || !m_hasAxis)
        return false;
    samples = m_samples;
    start = m_axis[0];
    end = m_axis[1];
    return true;
}

void CV3DUnitMPRParam::SetCurvedPicture(const CVDib& picture, double zoom, CPoint pan)
{
    // A zoom that is zero, negative or not finite is refused whole, so the picture, zoom and pan
    // of the last good call stay together.
    if (!std::isfinite(zoom) || zoom <= 0.0)
        return;
    if (picture.GetDimensions() != m_curvedPicture.GetDimensions())
        m_curvedPicture = picture;
    m_curvedZoom = zoom;
    m_curvedPan = pan;
}

bool CV3DUnitMPRParam::ForCurvedImage(std::uint64_t id)
{
    // Builds the id that the name "MPR" with 3 would have for the same parameter and index, and
    // compares: equality means the given id carries that name and number.
    return CVParamIDGen::GenID(CString(L"MPR"), 3, CVParamIDGen::FetchID(id), CVParamIDGen::FetchParamIndex(id)) == id;
}

// Answers only ids that ForCurvedImage accepts. A 0 makes GetParam go on to its general cases, so
// the same parameter can have two answers: zoom is m_curvedZoom here and 1.0 or the base's there.
int CV3DUnitMPRParam::GetCurvedParam(unsigned int param, void* value)
{
    using namespace v3dunitmprparam;
    switch (param) {
    case kZoom:
        *static_cast<double*>(value) = m_curvedZoom;
        return 2;
    case kPan:
        *static_cast<CPoint*>(value) = m_curvedPan;
        return 2;
    case kPicture:
        *static_cast<CVDib*>(value) = m_curvedPicture;
        return 2;
    case corbant::kMPRSamples:
        AddPoints(static_cast<CPtrArray*>(value), m_samples.data(), m_samples.size());
        return 2;
    case corbant::kMPRDepthAxis:
        if (!m_hasAxis)
            return 0;
        AddPoints(static_cast<CPtrArray*>(value), m_axis, 2);
        return 2;
    default:
        return 0;
    }
}

IVParameter* CV3DUnitMPRParam::CurvedSink(std::uint64_t id) const
{
    if (!m_curvedSink || !ForCurvedImage(id))
        return nullptr;
    IVParameter* sink = m_curvedSink();
    // A sink that leads back to this object counts as none; otherwise GetParam and SetParam would
    // call themselves without end.
    return sink != this ? sink : nullptr;
}

int CV3DUnitMPRParam::GetParam(std::uint64_t id, void* value, void* extra)
{
    using namespace v3dunitmprparam;
    if (int taken = 0; CellHookTakes(false, id, value, extra, taken))
        return taken;
    // Comes before the null test, so a null value is passed on to the other unit as well.
    if (IVParameter* sink = CurvedSink(id))
        return sink->GetParam(id, value, extra);
    if (value == nullptr)
        return CV3DUnitParam::GetParam(id, value, extra);
    if (ForCurvedImage(id))
        if (const int found = GetCurvedParam(CVParamIDGen::FetchID(id), value); found != 0)
            return found;
    switch (CVParamIDGen::FetchID(id)) {
    case kDefinePathSwitch:
        // On while there is a curved image to draw a path on.
        *static_cast<int*>(value) = m_samples.size() >= 2 && m_hasAxis ? 1 : 0;
        return 2;
    case corbant::kViewing3DMatrix:
        // Answers 0 itself instead of asking the base, so no other matrix stands in for the
        // cell's.
        if (!m_placed)
            return 0;
        *static_cast<CVMatrix4D*>(value) = m_nvsToView;
        return 2;
    case kExtent:
        if (!m_placed)
            return 0;
        static_cast<double*>(value)[0] = m_extent[0];
        static_cast<double*>(value)[1] = m_extent[1];
        return 2;
    case kZoom:
        // MPR's cells show the volume fitted, one picture pixel a screen pixel; a projection that
        // only lends its curves (MIP) zooms as every 3D view does.
        if (m_curvedSink)
            return CV3DUnitParam::GetParam(id, value, extra);
        *static_cast<double*>(value) = 1.0;
        return 2;
    case corbant::kMPRFreehand:
        *static_cast<CVFreehandLine*>(value) = m_path;
        return 2;
    case corbant::kMPRFreehandOwner:
        *static_cast<CString*>(value) = m_owner;
        return 2;
    case corbant::kMPRSlab:
        *static_cast<double*>(value) = m_slab;
        return 2;
    default:
        return CV3DUnitParam::GetParam(id, value, extra);
    }
}

// All or nothing: the points are copied into a separate list, and one null or non-finite point
// refuses the write with the former samples intact. A null or empty array is accepted and leaves
// no samples. The array and its points stay the sender's.
bool CV3DUnitMPRParam::KeepSamples(const void* value)
{
    const auto* array = static_cast<const CPtrArray*>(value);
    std::vector<CVPoint3D<double>> kept;
    for (INT_PTR i = 0; array != nullptr && i < array->GetSize(); ++i) {
        const auto* p = static_cast<const CVPoint3D<double>*>(array->GetAt(i));
        if (p == nullptr || !v3dunitmprparam::Finite(*p))
            return false;
        kept.push_back(*p);
    }
    m_samples.swap(kept);
    v3dunitmprparam::TracePoints(L"samples", m_samples);
    return true;
}

// Both ends are checked before either is stored, so a refused write keeps the former axis. Points
// after the second are ignored.
bool CV3DUnitMPRParam::KeepAxis(const void* value)
{
    const auto* array = static_cast<const CPtrArray*>(value);
    if (array == nullptr || array->GetSize() < 2)
        return false;
    const auto* a = static_cast<const CVPoint3D<double>*>(array->GetAt(0));
    const auto* b = static_cast<const CVPoint3D<double>*>(array->GetAt(1));
    if (a == nullptr || b == nullptr || !v3dunitmprparam::Finite(*a) || !v3dunitmprparam::Finite(*b))
        return false;
    m_axis[0] = *a;
    m_axis[1] = *b;
    m_hasAxis = true;
    v3dunitmprparam::TracePoints(L"axis", {m_axis[0], m_axis[1]});
    return true;
}

int CV3DUnitMPRParam::SetParam(std::uint64_t id, void* value, void* extra)
{
    if (int taken = 0; CellHookTakes(true, id, value, extra, taken))
        return taken;
    if (IVParameter* sink = CurvedSink(id)) {
        auto* unit = dynamic_cast<CV3DUnitMPRParam*>(sink);
        if (unit == nullptr)
            return sink->SetParam(id, value, extra);
        // Marks the nested write as coming from another unit's tools. The samples and clear cases
        // read the mark, so it must be set before the call and taken off after it.
        unit->m_taking = true;
        const int answer = unit->SetParam(id, value, extra);
        unit->m_taking = false;
        return answer;
    }
    switch (CVParamIDGen::FetchID(id)) {
    case corbant::kMPRFreehand: {
        if (value == nullptr)
            return 0;
        m_path = *static_cast<const CVFreehandLine*>(value);
        std::vector<CVPoint3D<double>> points;
        for (int i = 0; i < m_path.GetNumPoint(); ++i)
            points.push_back(m_path.GetPointAt(i));
        v3dunitmprparam::TracePoints(L"path", points);
        return 2;
    }
    case corbant::kMPRFreehandOwner:
        if (value == nullptr)
            return 0;
        m_owner = *static_cast<const CString*>(value);
        return 2;
    case corbant::kMPRSlab:
        // Refuses NaN and infinity, so readers of the slab get a finite number.
        if (value == nullptr || !std::isfinite(*static_cast<const double*>(value)))
            return 0;
        m_slab = *static_cast<const double*>(value);
        return 2;
    case corbant::kMPRDepthAxis:
        // No callback runs here: a new axis shows in the curved image once samples arrive and
        // cause it to be made again.
        return KeepAxis(value) ? 2 : 0;
    case corbant::kMPRSamples:
        if (!KeepSamples(value))
            return 0;
        // Set before the callback, because the drawing it leads to asks SamplesFromElsewhere
        // whether to show samples without a path of its own.
        m_samplesFromElsewhere = m_taking;
        if (m_samplesChanged)
            m_samplesChanged();
        return 2;
    case corbant::kMPRCleared:
        // Another unit's tool clears only the samples it sent.
        if (m_taking && !m_samplesFromElsewhere)
            return 2;
        // The axis is kept; GetCurve reports no curve because the samples are gone.
        m_samples.clear();
        if (m_samplesChanged)
            m_samplesChanged();
        return 2;
    default:
        return CV3DUnitParam::SetParam(id, value, extra);
    }
}
