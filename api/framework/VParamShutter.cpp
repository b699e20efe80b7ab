#include "api/framework/VParamShutter.h"

#include "api/framework/VParam2D.h"
#include "api/framework/VParamIDGen.h"
#include "api/instance/VDataInstanceInfo.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <mutex>

namespace vparamshutter {

// The parameter's lock for the length of a call.
class ShutterLock {
public:
    explicit ShutterLock(CVParameter& param) : m_param(param) { m_param.LockParam(); }
    ~ShutterLock() { m_param.UnlockParam(); }
    ShutterLock(const ShutterLock&) = delete;
    ShutterLock& operator=(const ShutterLock&) = delete;

private:
    CVParameter& m_param;
};

// The number in count characters of the record from position at; 0 outside the record.
int RecordNumber(const CString& record, int at, int count)
{
    if (at < 0 || at >= record.GetLength())
        return 0;
    return static_cast<int>(std::wcstol(record.Mid(at, count).GetString(), nullptr, 10));
}

constexpr wchar_t kShapeTail[] = L"       0|   0   0   0|   0   0   0|   0   0   0|0|0|0|0|0|0||0|0|||\\";

} // namespace vparamshutter

int CVParamShutter::GetParam(std::uint64_t id, void* value, void* extra)
{
    const vparamshutter::ShutterLock lock(*this);
    const unsigned int param = CVParamIDGen::FetchID(id);
    if (param == 31099) {
        if (value == nullptr)
            return 0;
        *static_cast<RECT*>(value) = m_bounds;
        return 2;
    }
    if (param != 31090 && param != 31092)
        return 0;
    const int on = param == 31090 ? m_ellipseOn : m_rectangleOn;
    const int* corners = param == 31090 ? m_ellipse : m_rectangle;
    if (on != 0 && value != nullptr && m_owner != nullptr) {
        const CPoint first = m_owner->ConvertImage2View(CPoint(corners[0], corners[1]));
        const CPoint second = m_owner->ConvertImage2View(CPoint(corners[2], corners[3]));
        *static_cast<RECT*>(value) = RECT{first.x, first.y, second.x, second.y};
    }
    if (extra != nullptr)
        *static_cast<int*>(extra) = on;
    return 2;
}

int CVParamShutter::SetParam(std::uint64_t id, void* value, void* extra)
{
    const vparamshutter::ShutterLock lock(*this);
    const unsigned int param = CVParamIDGen::FetchID(id);
    switch (param) {
    case 31090:
    case 31092:
        return SetShape(param, static_cast<const RECT*>(value));
    case 31091:
        m_ellipseOn = 0;
        m_bounds = RECT{0, 0, 0, 0};
        return 2;
    case 31093:
        m_rectangleOn = 0;
        m_bounds = RECT{0, 0, 0, 0};
        return 2;
    case 31095:
        m_polylineOn = 0;
        m_bounds = RECT{0, 0, 0, 0};
        return 2;
    default:
        return 0;
    }
}

int CVParamShutter::SetShape(unsigned int id, const RECT* viewRect)
{
    if (viewRect == nullptr || m_owner == nullptr)
        return 0;
    const CPoint first = m_owner->ConvertView2Image(CPoint(viewRect->left, viewRect->top));
    const CPoint second = m_owner->ConvertView2Image(CPoint(viewRect->right, viewRect->bottom));
    if (std::abs(second.x - first.x) < 3 || std::abs(second.y - first.y) < 3)
        return 0;
    int* corners = id == 31090 ? m_ellipse : m_rectangle;
    corners[0] = first.x;
    corners[1] = first.y;
    corners[2] = second.x;
    corners[3] = second.y;
    m_bounds = RECT{first.x, first.y, second.x, second.y};
    m_ellipseOn = id == 31090 ? 1 : 0;
    m_rectangleOn = id == 31092 ? 1 : 0;
    m_polylineOn = 0;
    return 2;
}

int CVParamShutter::Reset(int flag)
{
    const vparamshutter::ShutterLock lock(*this);
    m_ellipseOn = m_rectangleOn = m_polylineOn = 0;
    std::fill(std::begin(m_ellipse), std::end(m_ellipse), 0);
    std::fill(std::begin(m_rectangle), std::end(m_rectangle), 0);
    m_bounds = RECT{0, 0, 0, 0};
    return 2;
}

IVParameter* CVParamShutter::Duplicate()
{
    auto* copy = new CVParamShutter(m_owner);
    copy->m_bounds = m_bounds;
    return copy;
}

// Four fields of four characters from position 2; a field that starts with "-" is five wide.
void CVParamShutter::ReadCorners(const CString& record, int corners[4]) const
{
    int at = 2;
    for (int i = 0; i < 4; ++i) {
        const bool negative = at < record.GetLength() && record.GetAt(at) == L'-';
        if (negative) {
            corners[i] = -vparamshutter::RecordNumber(record, at + 1, 4);
            at += 5;
        } else {
            corners[i] = vparamshutter::RecordNumber(record, at, 4);
            at += 4;
        }
    }
}

int CVParamShutter::PrepareCLOBDataProcessing(const CString& text)
{
    m_bounds = RECT{0, 0, 0, 0};
    if (text.GetLength() < 28)
        return 2;
    const int marker = text.Find(L"\\SD");
    if (marker < 0)
        return 0;
    const int start = marker + 1;
    const int next = text.Find(L'\\', start);
    const CString record = next < 0 ? text.Mid(start) : text.Mid(start, next - start);
    const bool polyline = text.Find(L'|', start) < 0 && record.GetLength() > 19 && record.GetAt(19) == L'2';
    int corners[4] = {0, 0, 0, 0};
    ReadCorners(record, corners);
    const int type = polyline ? vparamshutter::RecordNumber(record, 19, 2) : vparamshutter::RecordNumber(record, 18, 2);
    const int count = polyline ? vparamshutter::RecordNumber(record, 28, 8) : vparamshutter::RecordNumber(record, 20, 8);
    if (type == 0 || type == 1) {
        int* shape = type == 0 ? m_rectangle : m_ellipse;
        std::copy(corners, corners + 4, shape);
        m_bounds = RECT{corners[0], corners[1], corners[2], corners[3]};
        m_rectangleOn = type == 0 ? 1 : 0;
        m_ellipseOn = type == 1 ? 1 : 0;
        m_polylineOn = 0;
    } else if (type == 2) {
        m_polyline.clear();
        m_bounds = RECT{9999999, 9999999, 0, 0};
        for (int i = 0; i < count && 36 + 8 * i + 8 <= record.GetLength(); ++i) {
            const int x = vparamshutter::RecordNumber(record, 36 + 8 * i, 4);
            const int y = vparamshutter::RecordNumber(record, 40 + 8 * i, 4);
            m_polyline.push_back(CVPoint3D<double>(x, y, 0));
            m_bounds.left = std::min<LONG>(m_bounds.left, x);
            m_bounds.top = std::min<LONG>(m_bounds.top, y);
            m_bounds.right = std::max<LONG>(m_bounds.right, x);
            m_bounds.bottom = std::max<LONG>(m_bounds.bottom, y);
        }
        m_polylineOn = 1;
        m_ellipseOn = m_rectangleOn = 0;
    }
    return 2;
}

CString CVParamShutter::FormatRecord() const
{
    CString record;
    if (m_ellipseOn != 0 || m_rectangleOn != 0) {
        const int* c = m_ellipseOn != 0 ? m_ellipse : m_rectangle;
        record.Format(L"SD%4d%4d%4d%4d %d", c[0], c[1], c[2], c[3], m_ellipseOn != 0 ? 1 : 0);
        return record + vparamshutter::kShapeTail;
    }
    if (m_polylineOn != 0) {
        record.Format(L"SD   0   0   0   0 2        %8d", static_cast<int>(m_polyline.size()));
        for (const CVPoint3D<double>& point : m_polyline) {
            CString pair;
            pair.Format(L"%4d%4d", static_cast<int>(point.x), static_cast<int>(point.y));
            record += pair;
        }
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
