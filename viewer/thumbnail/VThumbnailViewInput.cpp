// The mouse on a thumbnail view: the wheel turns whole pages of the grid, a right-button drag
// windows the thumbnail it started on, and a right click that did not move is kept from the
// window behind it.
#include "viewer/thumbnail/VThumbnailView.h"

#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "ui/User.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParamWindowing.h"
#include "viewer/thumbnail/VThumbnailRelation.h"

#include <cstdlib>

namespace thumbnailviewinput {

constexpr UINT kCursorGroup = 10100;
constexpr UINT kNormalCursor = 10101;
constexpr UINT kWindowingCursor = 10104;

} // namespace thumbnailviewinput

int CVThumbnailView::CellAtPoint(CPoint point)
{
    if (m_rows < 1 || m_columns < 1 || !m_position.PtInRect(point))
        return -1;
    const int x = point.x - m_position.left;
    const int y = point.y - m_position.top;
    return m_columns * (y / (m_position.Height() / m_rows + 1)) + x / (m_position.Width() / m_columns + 1);
}

int CVThumbnailView::Wheel(unsigned int flags, short delta, CPoint point)
{
    const int result = CVView::Wheel(flags, delta, point);
    if (result >= 2 || GetParent() != nullptr || delta == 0)
        return result;
    IVParameter* set = CVThumbnailRelation::ParamSetOf(this);
    if (set == nullptr)
        return result;
    // A turn towards the user (a negative delta) shows the next page.
    int step = delta < 0 ? m_cells : -m_cells;
    set->SetParam(CVParamIDGen::GenID(L"THUMBNAIL", 0, CVThumbnailParamSet::kScroll, -1), &step, nullptr);
    return 2;
}

int CVThumbnailView::StartDragging(unsigned int flags, POINT* point)
{
    const int result = CVView::StartDragging(flags, point);
    if (point != nullptr) {
        m_pressPoint = *point;
        m_lastPoint = *point;
    }
    return result;
}

int CVThumbnailView::Dragging(unsigned int flags, POINT* point)
{
    const int result = CVView::Dragging(flags, point);
    if (result >= 2 || point == nullptr || GetParent() != nullptr)
        return result;
    const int windowed = (flags & MK_RBUTTON) != 0 ? WindowPressedCell(flags, *point) : 0;
    if (windowed == 0)
        ChangeCursor(thumbnailviewinput::kCursorGroup, thumbnailviewinput::kNormalCursor);
    m_lastPoint = *point;
    return windowed != 0 ? 2 : result;
}

// The dominant movement since the last point changes the centre (vertical) or the width
// (horizontal, rightwards widening) of the thumbnail under the press; 1 when it changed.
int CVThumbnailView::WindowPressedCell(unsigned int /*flags*/, const POINT& point)
{
    const int dx = point.x - m_lastPoint.x;
    const int dy = point.y - m_lastPoint.y;
    const bool vertical = std::abs(dy) >= std::abs(dx);
    int amount = vertical ? dy : -dx;
    const int cell = CellAtPoint(m_pressPoint);
    auto* set = dynamic_cast<CVThumbnailParamSet*>(CVThumbnailRelation::ParamSetOf(this));
    const int index = cell >= 0 && set != nullptr ? set->GetFirstIndex() + cell : -1;
    if (amount == 0 || index < 0 || index >= set->GetThumbnailCount())
        return 0;
    ChangeCursor(thumbnailviewinput::kCursorGroup, thumbnailviewinput::kWindowingCursor);
    const unsigned int id = vertical ? CVThumbnailParamWindowing::kCentre : CVThumbnailParamWindowing::kWidth;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, id, index), &amount, nullptr);
    return 1;
}

int CVThumbnailView::EndDragging(unsigned int flags, POINT* point)
{
    const int result = CVView::EndDragging(flags, point);
    if (GetParent() != nullptr)
        return result;
    ChangeCursor(thumbnailviewinput::kCursorGroup, thumbnailviewinput::kNormalCursor);
    const bool rightClick = (flags & MK_RBUTTON) != 0 && point != nullptr && CPoint(*point) == m_pressPoint;
    m_pressPoint = CPoint(-1, -1);
    return result < 2 && rightClick ? 2 : result;
}
