/*
 * Handles the six points that clinical tools with three segments share: it finds the part under
 * the pointer, converts window points to image points and takes stored records in. Window points
 * and their working copies live beside the image points, so a change on one side has to be carried
 * over by UpdateVolData or UpdateImgData. Derived tools supply the record kind and can extend
 * HitFigure.
 */
#include "Fendrix/VUIMeasurePairedLines.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "api/annotation/AnnotateRecords.h"

// Only the lines and the texts, codes 11 to 13, count for a multiple selection; a hit on one of
// the points, 5 to 10, gives 0.
int CVUIMeasurePairedLines::HitTestThis(CPoint point)
{
    if (m_multiSelected == 0)
        return 0;
    const int hit = HitTest(&point);
    return hit >= kHitLine && hit <= kHitText2 ? 4 : 0;
}

void CVUIMeasurePairedLines::SetPropertyDiff(const _ANNOTATE_PROPERTY_LINE* line, const _ANNOTATE_PROPERTY_FONT* font,
                                             const _ANNOTATE_PROPERTY_FILL* fill,
                                             const _ANNOTATE_PROPERTY_TEXTBOX* box)
{
    CVUIAnnotate::SetPropertyDiff(line, font, fill, box);
    FitTextCorners(0);
    FitTextCorners(1);
    SetParamAnnotate(0);
}

int CVUIMeasurePairedLines::UpdateVolData()
{
    if (m_manager == nullptr)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (size_t i = 0; i < 6; ++i)
        m_image[i] = m_manager->IP2VP(Point(m_points[i].x, m_points[i].y, 0));
    TextCornersToImage();
    return 2;
}

int CVUIMeasurePairedLines::HitTest(POINT* point)
{
    if (point == nullptr || m_status == kNew || m_manager == nullptr)
        return 0;
    if (m_status > kSelected)
        return kHitCreating;
    return HitFigure(*point);
}

int CVUIMeasurePairedLines::HitFigure(const POINT& point)
{
    // Texts are tried first, then points, then segments, so a point wins over the line it ends.
    // Text 2 gives 11 + 2 = 13, the point with index 4 gives 9.
    const int text = TextAt(point);
    if (text != 0)
        return 11 + text;
    const int handle = HandleAt(point, 0, 6);
    if (handle >= 0)
        return 5 + handle;
    for (int first : {0, 2, 4})
        if (m_manager->HitTestLine(point, &m_points[static_cast<size_t>(first)]) != 0)
            return kHitLine;
    return 0;
}

int CVUIMeasurePairedLines::DClick(unsigned int /*flags*/, CPoint point)
{
    const int hit = HitTest(&point);
    return hit != 0 && hit != kHitCreating ? 100 : 0;
}

ANNOTATE_BASIC* CVUIMeasurePairedLines::MakeRecord(const std::vector<Point>& points, const Point* /*box*/,
                                                   const CString& /*text*/, int status)
{
    ANNOTATE_POINTS_RECORD<10, 2>* record = NewRecord();
    FillPairRecord(*record, points, status);
    return record;
}

bool CVUIMeasurePairedLines::ReadRecord(const ANNOTATE_BASIC* record, std::vector<Point>& points, Point* /*box*/,
                                        CString& /*text*/)
{
    const ANNOTATE_POINTS_RECORD<10, 2>* own = OwnRecord(record);
    if (own == nullptr)
        return false;
    ReadPairRecord(*own);
    points = m_image;
    return true;
}

void CVUIMeasurePairedLines::SetFrom(int first, const Point& p)
{
    for (size_t i = static_cast<size_t>(first); i < 6; ++i)
        m_points[i] = m_working[i] = p;
}

bool CVUIMeasurePairedLines::TakeStoredPair(const ANNOTATE_INFO& info)
{
    // UpdateImgData may take the same lock again, which the recursive mutex permits.
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    std::vector<Point> points;
    Point unused[2];
    CString none;
    if (!ReadRecord(info.record, points, unused, none))
        return false;
    // ReadRecord has filled the image points; the window points follow from them.
    UpdateImgData(1);
    // A stored object is a finished one; a construction status would leave it half made.
    m_status = kDone;
    SetProperty(&info.property);
    return true;
}
