// The stored forms of the reformatting state: the parameter stream and XML.
#include "api/framework/VParam3DMPR.h"

#include "api/framework/FormattedText.h"
#include "api/framework/MPRParamIds.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"

#include <algorithm>
#include <cwchar>
#include <tuple>
#include <vector>

namespace vparam3dmprforms {

// Empty elements that bracket the record in the stream; the end tag tells LoadParam where to stop.
constexpr unsigned short kBegin = 5841;
constexpr unsigned short kEnd = 5842;

// Releases the lock on every way out, including the returns from inside the tag loop of LoadParam.
class MPRFormLock {
public:
    explicit MPRFormLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~MPRFormLock() { m_param.UnlockParam(); }
    MPRFormLock(const MPRFormLock&) = delete;
    MPRFormLock& operator=(const MPRFormLock&) = delete;

private:
    CVParameter& m_param;
};

// Flattens a shape to x, y, z runs, so two points become six doubles, or 48 bytes in the stream.
// Both shape classes fit because only GetNumPoint and GetPointAt are used.
template <typename Shape>
std::vector<double> PointsOf(const Shape& shape)
{
    std::vector<double> values;
    for (int i = 0; i < shape.GetNumPoint(); ++i) {
        const CVPoint3D<double> p = shape.GetPointAt(i);
        values.insert(values.end(), {p.x, p.y, p.z});
    }
    return values;
}

// The points of an element that holds exactly count of them; false (nothing read) otherwise,
// so that a count cannot make the reader allocate more than the stream holds.
bool LoadPoints(CVPresentationStateAgent* agent, int count, std::vector<double>& values)
{
    const unsigned int length = agent->GetDataLength();
    // A point is three doubles, 24 bytes. The product is taken in 64 bits because in 32 bits a
    // count of 178956971 would wrap round to 8 and could match a tiny element.
    if (count < 1 || static_cast<unsigned long long>(length) != 24ULL * static_cast<unsigned int>(count)) {
        unsigned char chunk[4096];
        // The refused element is still read to its end, in pieces of at most 4096 bytes, so that
        // the next tag is looked for after it. A read of 0 ends the loop, which would otherwise
        // not finish.
        for (unsigned int left = length; left > 0;) {
            const unsigned int read = agent->GetData(std::min<unsigned int>(left, sizeof chunk), chunk);
            if (read == 0)
                break;
            left -= read;
        }
        return false;
    }
    values.assign(static_cast<size_t>(count) * 3, 0.0);
    // A short read answers false, and the callers then keep the shape they had.
    return agent->GetData(length, reinterpret_cast<unsigned char*>(values.data())) == length;
}

template <typename Shape>
void ReplacePoints(Shape& shape, const std::vector<double>& values)
{
    shape.Reset();
    // Takes whole triples only: seven values would give two points and leave the last value out.
    for (size_t i = 0; i + 2 < values.size(); i += 3)
        shape.AddPoint(values[i], values[i + 1], values[i + 2]);
}

bool ReadTriple(IXMLDOMNodePtr node, const CString& name, double* values)
{
    CString text;
    if (!GetNodeTextByXPath(node, name, text) || text.IsEmpty())
        return false;
    // Parsed into a local array first, so a text with only two numbers leaves the caller's values
    // untouched instead of half replaced.
    double read[3];
    if (std::swscanf(text.GetString(), L"%lf %lf %lf", &read[0], &read[1], &read[2]) != 3)
        return false;
    std::copy(read, read + 3, values);
    return true;
}

// False when the element is absent, empty or does not start with a number; value then keeps what
// it held, which lets callers ignore the answer.
bool ReadInt(IXMLDOMNodePtr node, const CString& name, int& value)
{
    CString text;
    if (!GetNodeTextByXPath(node, name, text) || text.IsEmpty())
        return false;
    return std::swscanf(text.GetString(), L"%d", &value) == 1;
}

// Reads count points "<prefix>%d" into the shape, emptied first; a count above the element's
// children is cut to them.
template <typename Shape>
void ReadShape(IXMLDOMNodePtr node, const wchar_t* sizeName, const wchar_t* prefix, Shape& shape)
{
    int count = 0;
    // Returns before the shape is emptied, so a missing or non-positive count leaves the present
    // points in place.
    if (!ReadInt(node, sizeName, count) || count <= 0)
        return;
    // Bounds the loop by what the element really holds: a count of 1000000 in an element with 12
    // children tries 12 names at most.
    count = std::min(count, GetNodeCountByName(node, L"*"));
    shape.Reset();
    for (int i = 0; i < count; ++i) {
        double point[3] = {0.0, 0.0, 0.0};
        // A missing or malformed point is skipped, so the shape can end with fewer points than
        // count.
        if (ReadTriple(node, FormattedText(L"%s%d", prefix, i), point))
            shape.AddPoint(point[0], point[1], point[2]);
    }
}

// Two points with the prefix "Curve" give the size element with 2, then Curve0 and Curve1, the
// names ReadShape looks for. An empty shape writes nothing.
template <typename Shape>
void WriteShape(IXMLDOMNodePtr node, const wchar_t* sizeName, const wchar_t* prefix, const Shape& shape)
{
    const int count = shape.GetNumPoint();
    if (count <= 0)
        return;
    AppendChildElement(node, sizeName, count, 0);
    for (int i = 0; i < count; ++i) {
        const CVPoint3D<double> p = shape.GetPointAt(i);
        // %lf prints six decimals, so 0.12345678 is stored as 0.123457; the stream form keeps the
        // full doubles.
        AppendChildElement(node, FormattedText(L"%s%d", prefix, i), FormattedText(L"%lf %lf %lf", p.x, p.y, p.z), 0);
    }
}

} // namespace vparam3dmprforms

int CVParam3DMPR::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace vparam3dmprforms;
    if (agent == nullptr)
        return 0;
    const MPRFormLock lock(*this);
    auto put = [agent](unsigned short tag, const void* data, unsigned int size) {
        agent->SaveElement(tag, size, static_cast<const unsigned char*>(data));
    };
    agent->SaveElement(kBegin, 0, nullptr);
    // Named locals, because the tuples below hold pointers to these vectors and they must outlive
    // the loop.
    const std::vector<double> curve = PointsOf(m_curve);
    const std::vector<double> line = PointsOf(m_freehand);
    // The count goes out before its points, since LoadParam needs it to check the length of the
    // point element. Empty shapes write neither.
    for (const auto& [countTag, pointsTag, points] :
         {std::tuple{corbant::kMPRCurvePointCount, corbant::kMPRCurve, &curve},
          std::tuple{corbant::kMPRFreehandPointCount, corbant::kMPRFreehand, &line}}) {
        const int count = static_cast<int>(points->size() / 3);
        if (count > 0) {
            put(static_cast<unsigned short>(countTag), &count, 4);
            put(static_cast<unsigned short>(pointsTag), points->data(), static_cast<unsigned int>(24 * count));
        }
    }
    // The centre, mode and plane size are written unconditionally. The selected point and the kept
    // values are in neither stored form.
    put(corbant::kMPRObliqueCentre, m_centre, 24);
    const std::pair<unsigned short, const CString*> owners[] = {{corbant::kMPRCurveOwner, &m_curveOwner},
                                                                {corbant::kMPRFreehandOwner, &m_freehandOwner},
                                                                {corbant::kMPRObliqueOwner, &m_obliqueOwner}};
    for (const auto& [tag, owner] : owners) {
        if (!owner->IsEmpty())
            agent->SaveText(tag, *owner);
    }
    put(corbant::kMPRMode, &m_mode, 4);
    put(corbant::kMPRPlaneSize, &m_planeSize, 4);
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

// Reads elements until the end tag and returns the tag that follows it, which the caller must go
// on with because it has already been taken from the stream. A null agent gives -1.
int CVParam3DMPR::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace vparam3dmprforms;
    if (agent == nullptr)
        return -1;
    const MPRFormLock lock(*this);
    // Lives outside the loop because it carries the number from a count element to the point
    // element after it. At 0, a point element is drained and ignored.
    int count = 0;
    for (int tag = agent->GetNextTag();; tag = agent->GetNextTag()) {
        std::vector<double> points;
        switch (tag) {
        case kBegin:
            break;
        case corbant::kMPRCurvePointCount:
        case corbant::kMPRFreehandPointCount:
            if (agent->LoadElement(count) == FALSE)
                count = 0;
            break;
        case corbant::kMPRCurve:
            if (LoadPoints(agent, count, points))
                ReplacePoints(m_curve, points);
            break;
        case corbant::kMPRFreehand:
            if (LoadPoints(agent, count, points))
                ReplacePoints(m_freehand, points);
            break;
        case corbant::kMPRObliqueCentre: {
            // Read into a local array so that a failed read cannot leave m_centre partly
            // overwritten.
            double centre[3];
            if (agent->LoadElement(centre) != FALSE)
                std::copy(centre, centre + 3, m_centre);
            break;
        }
        case corbant::kMPRCurveOwner: agent->LoadText(m_curveOwner); break;
        case corbant::kMPRFreehandOwner: agent->LoadText(m_freehandOwner); break;
        case corbant::kMPRObliqueOwner: agent->LoadText(m_obliqueOwner); break;
        case corbant::kMPRMode: agent->LoadElement(m_mode); break;
        case corbant::kMPRPlaneSize: agent->LoadElement(m_planeSize); break;
        case kEnd:
            return agent->GetNextTag();
        default:
            // A tag without a case ends the load and is handed back with its data unread. Any tag
            // added to SaveParam therefore needs a case here, or the rest of the record is not
            // loaded.
            return tag;
        }
    }
}

int CVParam3DMPR::SaveParam(void* node)
{
    using namespace vparam3dmprforms;
    // The untyped argument must be the address of an IXMLDOMNodePtr, not a raw interface pointer;
    // LoadParam expects the same.
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    IXMLDOMNodePtr element = AppendChildElement(*parent, L"Param3DMPR", L"", 0);
    const MPRFormLock lock(*this);
    WriteShape(element, L"CurveSize", L"Curve", m_curve);
    WriteShape(element, L"FreehandSize", L"Freehand", m_freehand);
    AppendChildElement(element, L"ObliqueCenter", FormattedText(L"%lf %lf %lf", m_centre[0], m_centre[1], m_centre[2]),
                       0);
    const std::pair<const wchar_t*, const CString*> owners[] = {
        {L"CurveOwnerRID", &m_curveOwner}, {L"FreehandOwnerRID", &m_freehandOwner},
        {L"ObliqueOwnerRID", &m_obliqueOwner}};
    for (const auto& [name, owner] : owners) {
        if (!owner->IsEmpty())
            AppendChildElement(element, name, *owner, 0);
    }
    AppendChildElement(element, L"MPRMode", m_mode, 0);
    AppendChildElement(element, L"MPRPlaneSize", m_planeSize, 0);
    return 2;
}

int CVParam3DMPR::LoadParam(void* node)
{
    using namespace vparam3dmprforms;
    auto* parent = static_cast<IXMLDOMNodePtr*>(node);
    if (parent == nullptr || !*parent)
        return 0;
    IXMLDOMNodePtr element = SelectSingleNode(*parent, L"Param3DMPR");
    // A document without this element counts as loaded, and the present state stays.
    if (!element)
        return 2;
    const MPRFormLock lock(*this);
    ReadShape(element, L"CurveSize", L"Curve", m_curve);
    ReadShape(element, L"FreehandSize", L"Freehand", m_freehand);
    // The answers of the readers are ignored here and for the mode and plane size below: a missing
    // or unreadable element keeps the current value.
    ReadTriple(element, L"ObliqueCenter", m_centre);
    // The owners, by contrast, are replaced by whatever GetChildText returns.
    m_curveOwner = GetChildText(element, L"CurveOwnerRID");
    m_freehandOwner = GetChildText(element, L"FreehandOwnerRID");
    m_obliqueOwner = GetChildText(element, L"ObliqueOwnerRID");
    ReadInt(element, L"MPRMode", m_mode);
    ReadInt(element, L"MPRPlaneSize", m_planeSize);
    return 2;
}
