/*
 * Keeps a list of 3D points that callers edit by index, and a second list of samples derived from
 * it. Edits touch only the points: MakeSamplePoint has to run again before GetSamplePoint reflects
 * them, and Reset clears both lists. Editing methods hold the object's lock while they work, and
 * CVPolylineSampler does the walking, searching and copying to pointer arrays.
 */
#include "api/framework/VFreehandLine.h"

#include "api/framework/VPolylineSampler.h"
#include "base/Exception.h"
#include "base/PtrArray.h"

CVFreehandLine::CVFreehandLine() = default;

CVFreehandLine::CVFreehandLine(const CVFreehandLine& other)
{
    CSingleLock theirs(&other.m_lock, TRUE);
    m_points = other.m_points;
}

CVFreehandLine::~CVFreehandLine() = default;

CVFreehandLine CVFreehandLine::operator=(const CVFreehandLine& other)
{
    // Self-assignment is skipped, since Reset would have nothing to gain and the samples would be
    // lost.
    if (this != &other) {
        std::vector<CVPoint3D<double>> points;
        {
            // The source is copied under its own lock, which is released before this object's lock
            // is taken. Holding both at once could deadlock when two threads run a = b and b = a.
            CSingleLock theirs(&other.m_lock, TRUE);
            points = other.m_points;
        }
        CSingleLock lock(&m_lock, TRUE);
        // Takes m_lock a second time on the same thread, so the lock has to be re-entrant. The
        // call also drops samples that belonged to the old points.
        Reset();
        m_points = std::move(points);
    }
    return *this;
}

int CVFreehandLine::AddPoint(double x, double y, double z)
{
    return AddPoint(CVPoint3D<double>(x, y, z));
}

int CVFreehandLine::AddPoint(CVPoint3D<double> point)
{
    CSingleLock lock(&m_lock, TRUE);
    m_points.push_back(point);
    return static_cast<int>(m_points.size()) - 1;
}

int CVFreehandLine::AddPtrArray(CPtrArray* points)
{
    CSingleLock lock(&m_lock, TRUE);
    // Doubles as the index of the first appended point: with 3 points present, the new ones start
    // at index 3.
    const int before = static_cast<int>(m_points.size());
    std::vector<CVPoint3D<double>> added = CVPolylineSampler::ReadPointArray(points);
    if (m_points.empty())
        m_points.swap(added);
    else
        m_points.insert(m_points.end(), added.begin(), added.end());
    return before;
}

void CVFreehandLine::InsertPoint(int index, double x, double y, double z)
{
    CSingleLock lock(&m_lock, TRUE);
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > static_cast<int>(m_points.size()))
        return;
    m_points.insert(m_points.begin() + index, CVPoint3D<double>(x, y, z));
}

int CVFreehandLine::DeletePoint(int index)
{
    CSingleLock lock(&m_lock, TRUE);
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return -1;
    m_points.erase(m_points.begin() + index);
    return index;
}

int CVFreehandLine::DeletePoints(int first, int last)
{
    CSingleLock lock(&m_lock, TRUE);
    const int count = static_cast<int>(m_points.size());
    if (first < 0 || first >= count || last < 0 || last >= count)
        return -1;
    // Both ends are included: first 1 and last 3 remove three points. A reversed pair of valid
    // indexes removes nothing but still answers 1.
    if (last >= first)
        m_points.erase(m_points.begin() + first, m_points.begin() + last + 1);
    return 1;
}

int CVFreehandLine::ModifyPoint(int index, double x, double y, double z)
{
    return ModifyPoint(index, CVPoint3D<double>(x, y, z));
}

int CVFreehandLine::ModifyPoint(int index, CVPoint3D<double> point)
{
    CSingleLock lock(&m_lock, TRUE);
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        return -1;
    m_points[static_cast<size_t>(index)] = point;
    return index;
}

void CVFreehandLine::Move(double dx, double dy, double dz)
{
    CSingleLock lock(&m_lock, TRUE);
    for (CVPoint3D<double>& point : m_points) {
        point.x += dx;
        point.y += dy;
        point.z += dz;
    }
}

void CVFreehandLine::Reset()
{
    CSingleLock lock(&m_lock, TRUE);
    m_points.clear();
    m_samples.clear();
}

CVPoint3D<double> CVFreehandLine::GetPointAt(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_points.size()))
        throw CInvalidArgException();
    return m_points[static_cast<size_t>(index)];
}

int CVFreehandLine::GetPoints(CPtrArray* out)
{
    if (out == nullptr)
        return 0;
    CSingleLock lock(&m_lock, TRUE);
    // Emptied first because CopyToPointArray frees whatever the array still holds, and these old
    // points are to survive.
    out->RemoveAll();
    return CVPolylineSampler::CopyToPointArray(m_points, out);
}

int CVFreehandLine::GetSamplePoint(CPtrArray* out)
{
    CSingleLock lock(&m_lock, TRUE);
    return CVPolylineSampler::CopyToPointArray(m_samples, out);
}

void CVFreehandLine::MakeSamplePoint(double step)
{
    CSingleLock lock(&m_lock, TRUE);
    m_samples.clear();
    // Walk hands over the positions one by one; answering true lets it go on to the next.
    CVPolylineSampler::Walk(m_points, step, [this](int, const CVPoint3D<double>& point) {
        m_samples.push_back(point);
        return true;
    });
}

int CVFreehandLine::GetPositionOnLine(CVPoint3D<double> point)
{
    CSingleLock lock(&m_lock, TRUE);
    const int segment = CVPolylineSampler::FindSegment(m_points, 1.0, point);
    // Turns a segment's index into that of its end point: a hit on segment 0, between points 0 and
    // 1, answers 1.
    return segment < 0 ? -1 : segment + 1;
}
