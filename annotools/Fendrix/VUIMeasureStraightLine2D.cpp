/*
 * Locks one end of a distance with the straight arrow's Snap, in LockedEnd and again when an edit
 * is committed.
 */
#include "Fendrix/VUIMeasureStraightLine2D.h"

#include "Fendrix/VUIAnnotateStraightArrow.h"

CVUIMeasureStraightLine2D::CVUIMeasureStraightLine2D(CVUIAnnotateManager* manager, int id)
    : CVUIMeasureLine2D(manager, id, annotatekind::kMeasureLine2)
{
}

CVUIMeasureStraightLine2D::~CVUIMeasureStraightLine2D() = default;

std::unique_ptr<CVUIMeasureTool> CVUIMeasureStraightLine2D::MakeSibling(int id)
{
    return std::make_unique<CVUIMeasureStraightLine2D>(m_manager, id);
}

CVPoint3D<double> CVUIMeasureStraightLine2D::LockedEnd(const Point& m, const Point& f) const
{
    return CVUIAnnotateStraightArrow::Snap(m, f);
}

void CVUIMeasureStraightLine2D::CommitEdit()
{
    // The first end is taken over before the snap because the second end is snapped against it;
    // the result also goes into m_working, so both copies agree.
    m_points[0] = m_working[0];
    m_box[0] = m_workBox[0];
    m_box[1] = m_workBox[1];
    m_working[1] = CVUIAnnotateStraightArrow::Snap(m_working[1], m_points[0]);
    m_points[1] = m_working[1];
    m_workText = m_text;
}
