/*
 * Projects the point being moved onto the level or upright line through the arrow's other end, so
 * that the two share a y or an x. Drawing, reshaping and record reading all go through Snap; the
 * rest of the behaviour comes from the base arrow.
 */
#include "Fendrix/VUIAnnotateStraightArrow.h"

#include <cmath>

CVUIAnnotateStraightArrow::CVUIAnnotateStraightArrow(CVUIAnnotateManager* manager, int id)
    : CVUIAnnotateArrow(manager, id)
{
    m_type = annotatekind::kStraightArrow;
}

CVPoint3D<double> CVUIAnnotateStraightArrow::Snap(const CVPoint3D<double>& moving, const CVPoint3D<double>& fixed)
{
    // Ties go level: moving (10, 4) against (0, 0) gives (10, 0), while moving (3, 8) gives (0,
    // 8).
    if (std::fabs(moving.y - fixed.y) <= std::fabs(moving.x - fixed.x))
        return CVPoint3D<double>(moving.x, fixed.y, moving.z);
    return CVPoint3D<double>(fixed.x, moving.y, moving.z);
}

std::unique_ptr<CVUIAnnotateArrow> CVUIAnnotateStraightArrow::MakeSibling(int id)
{
    return std::make_unique<CVUIAnnotateStraightArrow>(m_manager, id);
}

CVPoint3D<double> CVUIAnnotateStraightArrow::DrawingEnd(const POINT& point)
{
    return Snap(CVPoint3D<double>(point.x, point.y, 0), m_start);
}

int CVUIAnnotateStraightArrow::ReshapeMove(const POINT& point)
{
    const CVPoint3D<double> mouse(point.x, point.y, 0);
    if (m_hitPart == kStart) {
        m_start = m_dragStart = Snap(mouse, m_end);
        return 2;
    }
    if (m_hitPart == kEnd) {
        m_end = m_dragEnd = Snap(mouse, m_start);
        return 2;
    }
    return CVUIAnnotateArrow::ReshapeMove(point);
}

void CVUIAnnotateStraightArrow::FinishReshape()
{
    m_start = m_dragStart;
    // The start stands as dragged and the end gives way to it.
    m_end = m_dragEnd = Snap(m_dragEnd, m_start);
}

void CVUIAnnotateStraightArrow::ReadRecord(ANNOTATE_ANNOTATION_ARROW& record)
{
    // Snapped first, so that the base class reads ends that are already aligned.
    record.p[1] = Snap(record.p[1], record.p[0]);
    CVUIAnnotateArrow::ReadRecord(record);
}
