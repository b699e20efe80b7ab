/*
 * Draws and hit-tests a figure that SetFigure receives from outside; nothing here computes it. The
 * state gates the reactions: until SetActive sets kActive, HitTest, Dragging, EndDragging and Draw
 * return 0. A pointer move without a button refreshes m_hit, which then picks the pen colour in
 * Draw and decides whether a drag or Select reports 2.
 */
#include "Fendrix/VUIMeasureTorsiometer.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/framework/VParamIDGen.h"
#include "ui/DC.h"
#include "ui/Pen.h"
#include "ui/User.h"

#include <algorithm>

CVUIMeasureTorsiometer::CVUIMeasureTorsiometer(CVUIAnnotateManager* manager, int id)
    : CVUIComponent(0), m_manager(manager)
{
    m_id = id;
    Reset();
}

CVUIMeasureTorsiometer::~CVUIMeasureTorsiometer() = default;

void CVUIMeasureTorsiometer::SetFigure(const std::vector<Point>& points, const Point& marked, const Point& boxMin,
                                       const Point& boxMax)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_points = points;
    m_marked = marked;
    m_boxMin = boxMin;
    m_boxMax = boxMax;
}

int CVUIMeasureTorsiometer::SetMultiSelected(int flag)
{
    m_multiSelected = flag;
    return 0;
}

// The segments and the marked point survive a reset and merely stay undrawn at state 0. SetFigure
// has to run before SetActive, or the old segments return with a box shrunk to the origin.
int CVUIMeasureTorsiometer::Reset()
{
    m_state = 0;
    m_hit = 0;
    m_boxMin = m_boxMax = Point(0, 0, 0);
    return 2;
}

int CVUIMeasureTorsiometer::HitTest(POINT* point)
{
    if (point == nullptr || m_manager == nullptr || m_manager->IsSelectStatus() == 0 || m_state != kActive)
        return 0;
    return m_boxMin.x <= point->x && point->x <= m_boxMax.x && m_boxMin.y <= point->y && point->y <= m_boxMax.y
               ? 2
               : 0;
}

int CVUIMeasureTorsiometer::Dragging(unsigned int flags, POINT* point)
{
    if (m_state != kActive)
        return 0;
    // With a button down m_hit keeps its value from the last free move, so a drag that leaves the
    // box still counts.
    if ((flags & (MK_LBUTTON | MK_RBUTTON)) == 0) {
        m_hit = HitTest(point);
        return 0;
    }
    return (flags & MK_LBUTTON) != 0 && m_hit != 0 ? 2 : 0;
}

int CVUIMeasureTorsiometer::EndDragging(unsigned int /*flags*/, POINT* /*point*/)
{
    return m_state == kActive && m_hit != 0 ? 2 : 0;
}

int CVUIMeasureTorsiometer::Draw(CDC* dc)
{
    if (dc == nullptr || m_state != kActive)
        return 0;
    // RestoreDC must put the old pen back before this one is destroyed.
    CPen pen(PS_SOLID, 1, m_hit != 0 ? kHotColour : kColour);
    const int saved = dc->SaveDC();
    dc->SelectObject(&pen);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Pairs only: an odd last point draws no segment.
        for (size_t i = 0; i + 1 < m_points.size(); i += 2) {
            dc->MoveTo(static_cast<int>(m_points[i].x), static_cast<int>(m_points[i].y));
            dc->LineTo(static_cast<int>(m_points[i + 1].x), static_cast<int>(m_points[i + 1].y));
        }
    }
    dc->SelectStockObject(WHITE_BRUSH);
    const int x = static_cast<int>(m_marked.x);
    const int y = static_cast<int>(m_marked.y);
    // GDI leaves out the right and bottom edge: a marked x of 10.9 becomes 10 and covers columns 7
    // to 12.
    dc->Rectangle(x - 3, y - 3, x + 3, y + 3);
    dc->RestoreDC(saved);
    return 2;
}

int CVUIMeasureTorsiometer::Update(CVSubject* /*subject*/, std::uint64_t packedId)
{
    if (m_manager == nullptr || m_manager->ViewParameter() == nullptr)
        return 0;
    static constexpr unsigned int kRefreshing[] = {10101, 10102, 10104, 10106, 10107, 10116, 10412, 10420, 10421};
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    return std::find(std::begin(kRefreshing), std::end(kRefreshing), id) != std::end(kRefreshing) ? 2 : 0;
}
