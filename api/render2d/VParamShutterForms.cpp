// The stored forms of the shutter: the parameter stream, XML, the archive's "SD" record and
// the display-shutter values of a presentation state.
#include "api/render2d/VParamShutter.h"

#include "Ostrel/XGSPSInfo.h"
#include "api/framework/NumberText.h"
#include "api/framework/ShutterParamIds.h"
#include "api/framework/VPresentationStateAgent.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataInstanceInfo.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace vparamshutterforms {

constexpr unsigned short kBegin = 5807;
constexpr unsigned short kEnd = 5808;
constexpr unsigned short kEllipseFlag = 5881;
constexpr unsigned short kRectangleFlag = 5882;
// The shapes and the bounds are stored under their parameter ids, so renumbering those ids would
// also change the stored stream.
constexpr unsigned short kEllipse = corbant::kShutterEllipse;
constexpr unsigned short kRectangle = corbant::kShutterRectangle;
constexpr unsigned short kPoints = corbant::kShutterPolyline;
constexpr unsigned short kPointCount = 31097;
constexpr unsigned short kPolylineFlag = 31098;
constexpr unsigned short kBounds = corbant::kShutterBounds;

// Follows the type digit of a rectangle or ellipse record. Its bars are what
// PrepareCLOBDataProcessing uses to tell such a record from a polyline, and its closing backslash
// ends the record.
constexpr wchar_t kShapeTail[] = L"       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||\\";

// The shutter's lock for the length of a call.
class ShutterFormLock {
public:
    explicit ShutterFormLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~ShutterFormLock() { m_param.UnlockParam(); }
    ShutterFormLock(const ShutterFormLock&) = delete;
    ShutterFormLock& operator=(const ShutterFormLock&) = delete;

private:
    CVParameter& m_param;
};

void SaveShutterInts(CVPresentationStateAgent* agent, unsigned short tag, const int* values, int count)
{
    // The length is in bytes, four for each int, so the four corners take 16. The values go out in
    // the machine's own byte order.
    agent->SaveElement(tag, static_cast<unsigned int>(4 * count), reinterpret_cast<const unsigned char*>(values));
}

// A record field of count characters from at: spaces, an optional sign, digits and spaces
// (all spaces read 0); false for a field outside the record or one that holds anything else.
bool ReadRecordField(const CString& record, int at, int count, int& value)
{
    // This check also ends the point loop of ReadPolylineRecord, where the stored count may
    // promise more points than the text holds.
    if (at < 0 || count <= 0 || at + count > record.GetLength())
        return false;
    const CString field = record.Mid(at, count);
    int i = 0;
    while (i < count && field.GetAt(i) == L' ')
        ++i;
    const bool negative = i < count && field.GetAt(i) == L'-';
    if (negative)
        ++i;
    // The fields read here are at most eight characters wide, so the number cannot overflow.
    long long number = 0;
    int digits = 0;
    for (; i < count && field.GetAt(i) >= L'0' && field.GetAt(i) <= L'9'; ++i, ++digits)
        number = number * 10 + (field.GetAt(i) - L'0');
    while (i < count && field.GetAt(i) == L' ')
        ++i;
    // A character left over means the field is malformed: " -12" gives -12, but "1 2 " stops at
    // the 2 and is refused, as is a lone sign. The caller's value is then left alone.
    if (i != count || (negative && digits == 0))
        return false;
    value = static_cast<int>(negative ? -number : number);
    return true;
}

// Four fields of four characters from position 2; a field that starts with "-" is five wide.
bool ReadRecordCorners(const CString& record, int corners[4])
{
    int at = 2;
    for (int i = 0; i < 4; ++i) {
        // FormatRecord prints corners with a minimum width of four, so -1200 takes five
        // characters. A short negative such as -12 is padded in front, starts with a space and
        // stays four wide.
        const int width = at < record.GetLength() && record.GetAt(at) == L'-' ? 5 : 4;
        if (!ReadRecordField(record, at, width, corners[i]))
            return false;
        at += width;
    }
    return true;
}

// The offset of the record fields after the corners: 0, or 1 for each corner written with
// a sign in five characters.
int RecordShift(const CString& record)
{
    int at = 2;
    // Must step exactly as ReadRecordCorners does, or the type would be read from the wrong place.
    // Without wide corners the walk ends at 2 + 4 * 4 = 18; with -1200 as the first corner it ends
    // at 19, a shift of 1.
    for (int i = 0; i < 4; ++i)
        at += at < record.GetLength() && record.GetAt(at) == L'-' ? 5 : 4;
    return at - 18;
}

int XmlInt(IXMLDOMNodePtr node, const wchar_t* name, int fallback)
{
    CString text;
    // A missing element yields the fallback, which lets a caller pass the present value to keep
    // it.
    if (!GetNodeTextByXPath(node, name, text))
        return fallback;
    return corbant::ToInt(text);
}

} // namespace vparamshutterforms

void CVParamShutter::AppendTruncated(int x, int y)
{
    // Nothing is rounded here: the stream and XML loaders pass whole numbers, the fractions having
    // been cut when the points were saved.
    m_polyline.AddPoint(static_cast<double>(x), static_cast<double>(y), 0.0);
}

int CVParamShutter::SaveParam(CVPresentationStateAgent* agent)
{
    using namespace vparamshutterforms;
    if (agent == nullptr)
        return 0;
    const ShutterFormLock lock(*this);
    // The begin and end tags carry no data; LoadParam relies on the end tag to know where the
    // shutter stops.
    agent->SaveElement(kBegin, 0, nullptr);
    SaveShutterInts(agent, kEllipseFlag, &m_ellipseOn, 1);
    SaveShutterInts(agent, kEllipse, m_ellipse, 4);
    SaveShutterInts(agent, kRectangleFlag, &m_rectangleOn, 1);
    SaveShutterInts(agent, kRectangle, m_rectangle, 4);
    SaveShutterInts(agent, kPolylineFlag, &m_polylineOn, 1);
    const int count = m_polyline.GetNumPoint();
    if (count > 0) {
        // The count has to precede the points, because LoadParam starts from a count of 0 and
        // takes no more points than it has been told. An empty polyline writes neither element.
        SaveShutterInts(agent, kPointCount, &count, 1);
        std::vector<int> points;
        points.reserve(static_cast<size_t>(count) * 2);
        for (int i = 0; i < count; ++i) {
            const CVPoint3D<double> point = m_polyline.GetPointAt(i);
            // Fractions are cut toward zero, so a point at 12.7 comes back as 12 after loading.
            points.push_back(static_cast<int>(point.x));
            points.push_back(static_cast<int>(point.y));
        }
        SaveShutterInts(agent, kPoints, points.data(), 2 * count);
    }
    const int bounds[4] = {m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom};
    SaveShutterInts(agent, kBounds, bounds, 4);
    agent->SaveElement(kEnd, 0, nullptr);
    return 2;
}

int CVParamShutter::LoadParam(CVPresentationStateAgent* agent)
{
    using namespace vparamshutterforms;
    // The same kind of answer as a stream that has run out: a negative value where a tag is
    // expected.
    if (agent == nullptr)
        return -1;
    // Cleared first because a stream saved without points has no element that would empty the
    // line. The other members keep their values when their element is absent.
    m_polyline.Reset();
    int count = 0;
    int tag = agent->GetNextTag();
    for (; tag >= 0 && tag != kEnd; tag = agent->GetNextTag()) {
        switch (tag) {
        case kBegin:
            continue;
        case kEllipseFlag:
            agent->LoadElement(m_ellipseOn);
            break;
        case kEllipse:
            agent->LoadElement(m_ellipse);
            break;
        case kRectangleFlag:
            agent->LoadElement(m_rectangleOn);
            break;
        case kRectangle:
            agent->LoadElement(m_rectangle);
            break;
        case kPolylineFlag:
            agent->LoadElement(m_polylineOn);
            break;
        case kPointCount:
            // An unreadable or negative count means that the points element after it adds nothing.
            if (agent->LoadElement(count) == FALSE || count < 0)
                count = 0;
            break;
        case kPoints: {
            const unsigned int length = agent->GetDataLength();
            // The extra int makes room for a length that is not a multiple of four: 10 bytes get
            // 10 / 4 + 1 = 3 ints, or 12 bytes. It also keeps the buffer from being empty at
            // length 0.
            std::vector<int> points(length / 4 + 1, 0);
            const unsigned int read = agent->GetData(length, reinterpret_cast<unsigned char*>(points.data()));
            // A point takes eight bytes, and an incomplete one at the end is dropped. With a count
            // of 5 but only 24 bytes read, three points are added.
            const int held = static_cast<int>(read / 8);
            for (int i = 0; i < std::min(count, held); ++i)
                AppendTruncated(points[2 * static_cast<size_t>(i)], points[2 * static_cast<size_t>(i) + 1]);
            // The count serves one points element; another one needs a count of its own.
            count = 0;
            break;
        }
        case kBounds: {
            int bounds[4] = {0, 0, 0, 0};
            if (agent->LoadElement(bounds) != FALSE)
                m_bounds = RECT{bounds[0], bounds[1], bounds[2], bounds[3]};
            break;
        }
        default:
            // A tag that does not belong to the shutter is handed back with its data unread, so
            // the caller can deal with it. Loading stops here even if no end tag was seen.
            return tag;
        }
    }
    // Moves past the end tag so the caller receives the first tag after the shutter. A negative
    // tag goes back as it is.
    if (tag == kEnd)
        tag = agent->GetNextTag();
    return tag;
}

int CVParamShutter::SaveParam(void* node)
{
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    const vparamshutterforms::ShutterFormLock lock(*this);
    struct Value {
        const wchar_t* name;
        int value;
    };
    const int count = m_polyline.GetNumPoint();
    // Corners are held as left, top, right, bottom, hence the indices 0 to 3 behind the names.
    // LoadParam must use the same names and indices. The point count is written even when it is 0.
    const Value values[] = {
        {L"EllipseOn", m_ellipseOn}, {L"EllipseBottom", m_ellipse[3]}, {L"EllipseLeft", m_ellipse[0]},
        {L"EllipseRight", m_ellipse[2]}, {L"EllipseTop", m_ellipse[1]}, {L"RectangleOn", m_rectangleOn},
        {L"RectangleBottom", m_rectangle[3]}, {L"RectangleLeft", m_rectangle[0]},
        {L"RectangleRight", m_rectangle[2]}, {L"RectangleTop", m_rectangle[1]},
        {L"ShutterAreaBottom", m_bounds.bottom}, {L"ShutterAreaLeft", m_bounds.left},
        {L"ShutterAreaRight", m_bounds.right}, {L"ShutterAreaTop", m_bounds.top}, {L"PolyLineOn", m_polylineOn},
        {L"PolyLinePtCnt", count},
    };
    for (const Value& v : values)
        AppendChildElement(*element, v.name, v.value, 0);
    CString points;
    for (int i = 0; i < count; ++i) {
        const CVPoint3D<double> point = m_polyline.GetPointAt(i);
        CString pair;
        // Each number is closed by its own bar, the last one too: (12, 40) and (15, 44) give
        // "12|40|15|44|". The loader ignores a number that lacks its bar.
        pair.Format(L"%d|%d|", static_cast<int>(point.x), static_cast<int>(point.y));
        points += pair;
    }
    AppendChildElement(*element, L"PolyLinePoint", points, 0);
    return 2;
}

int CVParamShutter::LoadParam(void* node)
{
    using vparamshutterforms::XmlInt;
    auto* element = static_cast<IXMLDOMNodePtr*>(node);
    if (element == nullptr || !*element)
        return 0;
    // Each value falls back to the one already held, so a node with only some of the elements
    // changes only those.
    m_ellipseOn = XmlInt(*element, L"EllipseOn", m_ellipseOn);
    m_ellipse[3] = XmlInt(*element, L"EllipseBottom", m_ellipse[3]);
    m_ellipse[0] = XmlInt(*element, L"EllipseLeft", m_ellipse[0]);
    m_ellipse[2] = XmlInt(*element, L"EllipseRight", m_ellipse[2]);
    m_ellipse[1] = XmlInt(*element, L"EllipseTop", m_ellipse[1]);
    m_rectangleOn = XmlInt(*element, L"RectangleOn", m_rectangleOn);
    m_rectangle[3] = XmlInt(*element, L"RectangleBottom", m_rectangle[3]);
    m_rectangle[0] = XmlInt(*element, L"RectangleLeft", m_rectangle[0]);
    m_rectangle[2] = XmlInt(*element, L"RectangleRight", m_rectangle[2]);
    m_rectangle[1] = XmlInt(*element, L"RectangleTop", m_rectangle[1]);
    m_bounds.bottom = XmlInt(*element, L"ShutterAreaBottom", m_bounds.bottom);
    m_bounds.left = XmlInt(*element, L"ShutterAreaLeft", m_bounds.left);
    m_bounds.right = XmlInt(*element, L"ShutterAreaRight", m_bounds.right);
    m_bounds.top = XmlInt(*element, L"ShutterAreaTop", m_bounds.top);
    m_polylineOn = XmlInt(*element, L"PolyLineOn", m_polylineOn);
    // The polyline is replaced in any case: without a count element it ends up empty.
    m_polyline.Reset();
    const int count = XmlInt(*element, L"PolyLinePtCnt", 0);
    CString text;
    GetNodeTextByXPath(*element, L"PolyLinePoint", text);
    // The pairs the text holds, no more than the count; a count beyond them is refused with
    // 0 rather than made up of (0, 0) points.
    std::vector<int> values;
    for (int start = 0; start < text.GetLength();) {
        const int bar = text.Find(L'|', start);
        if (bar < 0)
            break;
        values.push_back(corbant::ToInt(text.Mid(start, bar - start)));
        start = bar + 1;
    }
    // Half a pair is not used: "1|2|3|4|5|" holds five numbers but only two points.
    const int held = static_cast<int>(values.size() / 2);
    for (int i = 0; i < std::min(count, held); ++i)
        AppendTruncated(values[2 * static_cast<size_t>(i)], values[2 * static_cast<size_t>(i) + 1]);
    // On 0 the points that were found and all the values read above stay in place; nothing is
    // rolled back.
    return count > held ? 0 : 2;
}

int CVParamShutter::ReadShapeRecord(const CString& record, int type)
{
    // Read into a local array first, so a malformed record leaves the stored corners and flags as
    // they were.
    int corners[4] = {0, 0, 0, 0};
    if (!vparamshutterforms::ReadRecordCorners(record, corners))
        return 0;
    // Type 0 is the rectangle and type 1 the ellipse, the same digits FormatRecord writes. The
    // caller lets no other type through.
    int* shape = type == 0 ? m_rectangle : m_ellipse;
    std::copy(corners, corners + 4, shape);
    m_bounds = RECT{corners[0], corners[1], corners[2], corners[3]};
    m_rectangleOn = type == 0 ? 1 : 0;
    m_ellipseOn = type == 1 ? 1 : 0;
    m_polylineOn = 0;
    return 2;
}

int CVParamShutter::ReadPolylineRecord(const CString& record)
{
    using vparamshutterforms::ReadRecordField;
    int count = 0;
    // The count stands in the eight characters from 28, and the points follow from 36, each as
    // four characters of x and four of y. The second point therefore has x at 44 and y at 48.
    if (!ReadRecordField(record, 28, 8, count) || count < 0)
        return 0;
    std::vector<CVPoint3D<double>> points;
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        // The first field that is cut off or malformed ends the list; the points before it are
        // still used.
        if (!ReadRecordField(record, 36 + 8 * i, 4, x) || !ReadRecordField(record, 40 + 8 * i, 4, y))
            break;
        points.emplace_back(x, y, 0.0);
    }
    // The old line is dropped even when the record yields no point and the answer is 0.
    m_polyline.Reset();
    if (points.empty())
        return 0;
    m_bounds = RECT{9999999, 9999999, 0, 0};
    for (const CVPoint3D<double>& point : points) {
        m_polyline.AddPoint(point);
        m_bounds.left = std::min<LONG>(m_bounds.left, static_cast<LONG>(point.x));
        m_bounds.top = std::min<LONG>(m_bounds.top, static_cast<LONG>(point.y));
        m_bounds.right = std::max<LONG>(m_bounds.right, static_cast<LONG>(point.x));
        m_bounds.bottom = std::max<LONG>(m_bounds.bottom, static_cast<LONG>(point.y));
    }
    m_polylineOn = 1;
    m_ellipseOn = m_rectangleOn = 0;
    return 2;
}

int CVParamShutter::PrepareCLOBDataProcessing(const CString& text)
{
    using vparamshutterforms::ReadRecordField;
    // Cleared before anything is examined, so no early return can leave the bounds of an earlier
    // shutter behind.
    m_bounds = RECT{0, 0, 0, 0};
    if (text.GetLength() < kShortestRecordText)
        return 2;
    // The backslash is part of the search, so the letters SD inside another word are not taken for
    // a record. The start is then moved past it, and positions within the record count from the S.
    const int marker = text.Find(L"\\SD");
    if (marker < 0)
        return 0;
    const int start = marker + 1;
    const int next = text.Find(L'\\', start);
    // The record runs to the next backslash, or to the end of the text when none follows.
    const CString record = next < 0 ? text.Mid(start) : text.Mid(start, next - start);
    if (record == L"SDREMOVE")
        return 2;
    // A polyline has no bars, while the tail of a rectangle or ellipse has many. Its four corners
    // are written as zeros of fixed width, so the type digit sits at 19.
    const bool polyline = text.Find(L'|', start) < 0 && record.GetLength() > 19 && record.GetAt(19) == L'2';
    int type = -1;
    if (polyline) {
        // Two characters are read from the digit itself, so "2 " gives 2; a number such as 23 is
        // passed over with 2.
        if (!ReadRecordField(record, 19, 2, type))
            return 0;
        return type == 2 ? ReadPolylineRecord(record) : 2;
    }
    // A corner written with its sign in five characters moves the fields after it.
    if (!ReadRecordField(record, 18 + vparamshutterforms::RecordShift(record), 2, type))
        return 0;
    if (type == 0 || type == 1)
        return ReadShapeRecord(record, type);
    return 2;
}

CString CVParamShutter::FormatRecord() const
{
    CString record;
    if (m_ellipseOn != 0 || m_rectangleOn != 0) {
        const int* c = m_ellipseOn != 0 ? m_ellipse : m_rectangle;
        // An ellipse from (10, 20) to (300, 400) becomes "SD  10  20 300 400 1" followed by the
        // tail.
        record.Format(L"SD%4d%4d%4d%4d %d", c[0], c[1], c[2], c[3], m_ellipseOn != 0 ? 1 : 0);
        return record + vparamshutterforms::kShapeTail;
    }
    if (m_polylineOn != 0) {
        const int count = m_polyline.GetNumPoint();
        // The zeros stand in for corners, and the eight spaces after the digit bring the count to
        // position 28, where ReadPolylineRecord expects it.
        record.Format(L"SD   0   0   0   0 2        %8d", count);
        for (int i = 0; i < count; ++i) {
            const CVPoint3D<double> point = m_polyline.GetPointAt(i);
            CString pair;
            pair.Format(L"%4d%4d", static_cast<int>(point.x), static_cast<int>(point.y));
            record += pair;
        }
        // The closing backslash marks the record's end for the reader, as the tail does for the
        // other shapes.
        return record + L"\\";
    }
    return CString(L"SDREMOVE");
}

int CVParamShutter::UpdatePSToData(CVDataInstanceInfo* instance, CVDataFrameInfo* frame)
{
    if (instance == nullptr)
        return 0;
    instance->AddOldAnnotation(FormatRecord());
    return 2;
}

int CVParamShutter::SaveAsGSPS(CXGSPSInfo* record)
{
    if (record == nullptr)
        return 0;
    // Corners are kept as drawn, in any direction; the record wants them in order.
    if (m_rectangleOn != 0) {
        // Only the values of the chosen kind are written; the others keep what the record already
        // held.
        record->m_nShutterKind = GSPS_SHUTTER_RECTANGULAR;
        record->m_nShutterLeft = std::min(m_rectangle[0], m_rectangle[2]);
        record->m_nShutterUpper = std::min(m_rectangle[1], m_rectangle[3]);
        record->m_nShutterRight = std::max(m_rectangle[0], m_rectangle[2]);
        record->m_nShutterLower = std::max(m_rectangle[1], m_rectangle[3]);
    } else if (m_ellipseOn != 0) {
        record->m_nShutterKind = GSPS_SHUTTER_CIRCULAR;
        // Row comes from y and column from x. For corners (10, 20) and (110, 80) the centre is row
        // 50, column 60, and the radius is 30, half the height; the width does not enter into it.
        // The sums use a wider type so large corners cannot overflow.
        record->m_nCircleCenterRow = static_cast<int>((static_cast<long long>(m_ellipse[1]) + m_ellipse[3]) / 2);
        record->m_nCircleCenterColumn = static_cast<int>((static_cast<long long>(m_ellipse[0]) + m_ellipse[2]) / 2);
        record->m_nCircleRadius = static_cast<int>(std::llabs(static_cast<long long>(m_ellipse[3]) - m_ellipse[1]) / 2);
    } else if (m_polylineOn != 0) {
        record->m_nShutterKind = GSPS_SHUTTER_POLYGONAL;
        for (int i = 0; i < m_polyline.GetNumPoint(); ++i) {
            const CVPoint3D<double> point = m_polyline.GetPointAt(i);
            // Points are added behind any the record already has, so it should arrive with an
            // empty polygon. Fractions are cut toward zero.
            record->m_polygon.push_back(POINT{static_cast<LONG>(point.x), static_cast<LONG>(point.y)});
        }
    } else {
        record->m_nShutterKind = GSPS_SHUTTER_NONE;
        return 2;
    }
    record->m_nReserved = 0;
    return 2;
}
