#include "api/render2d/VUIBatch.h"

#include "api/render2d/VDib.h"

#include <algorithm>
#include <cmath>

CVUIBatch::CVUIBatch(const CVUIBatch& other)
{
    *this = other;
}

CVUIBatch& CVUIBatch::operator=(const CVUIBatch& other)
{
    if (this == &other)
        return *this;
    CVDib* scout = other.m_scoutDib != nullptr ? new CVDib(*other.m_scoutDib) : nullptr;
    delete m_scoutDib;
    m_scoutDib = scout;
    m_nBatchNumber = other.m_nBatchNumber;
    m_dThickness = other.m_dThickness;
    m_nBatchState = other.m_nBatchState;
    m_nBatchViewType = other.m_nBatchViewType;
    m_nValidBatchNumber = other.m_nValidBatchNumber;
    m_axisFlag = other.m_axisFlag;
    m_slabFlag = other.m_slabFlag;
    m_scoutCorner = other.m_scoutCorner;
    m_scoutScale = other.m_scoutScale;
    m_scoutRect = other.m_scoutRect;
    m_pointerInScout = other.m_pointerInScout;
    m_interval = other.m_interval;
    m_angle = other.m_angle;
    m_flag = other.m_flag;
    m_mode = other.m_mode;
    m_kind = other.m_kind;
    m_projection = other.m_projection;
    m_hasModes = other.m_hasModes;
    return *this;
}

CVUIBatch::~CVUIBatch()
{
    delete m_scoutDib;
}

int CVUIBatch::IncreaseBatchNumber()
{
    if ((m_nBatchNumber + 1) * m_angle > SpanOfViewType())
        return 0;
    ++m_nBatchNumber;
    return 1;
}

int CVUIBatch::DecreaseBatchNumber()
{
    if (m_nBatchNumber < 2)
        return 0;
    --m_nBatchNumber;
    return 1;
}

int CVUIBatch::OffsetBatchParallelInterval(double offset)
{
    if (m_interval + offset < 1.0)
        return 0;
    m_interval += offset;
    return 1;
}

int CVUIBatch::OffsetBatchRotatingInterval(double offset)
{
    const double magnitude = std::fabs(m_angle) + offset;
    const double interval = m_angle < 0.0 ? -magnitude : magnitude;
    if (magnitude < 1.0 || m_nBatchNumber * std::fabs(interval) > SpanOfViewType())
        return 0;
    m_angle = interval;
    return 1;
}

int CVUIBatch::HideBatchScoutUI()
{
    m_nBatchState = 0;
    return 0;
}

CVPoint3D<double> CVUIBatch::CalcCenterOffset(double distance, double theta)
{
    constexpr double kPi = 3.14159265358979323846;
    const double a = -std::fmod(theta - 540.0, 180.0);
    if (a < 45.0 || a > 135.0)
        return CVPoint3D<double>(0.0, distance / std::cos(a * kPi / 180.0), 0.0);
    return CVPoint3D<double>(distance / std::cos((90.0 - a) * kPi / 180.0), 0.0, 0.0);
}

void CVUIBatch::CalcScoutView(const CRect& view, int mode)
{
    int width, height;
    if (mode == 1) {
        width = static_cast<int>(m_scoutScale * view.Width()) / 4 * 4;
        height = static_cast<int>(m_scoutScale * view.Height());
    } else {
        width = static_cast<int>(m_scoutScale * std::min(view.Width(), view.Height())) / 4 * 4;
        height = width;
    }
    const bool left = m_scoutCorner == 1 || m_scoutCorner == 2;
    const bool top = m_scoutCorner == 1 || m_scoutCorner == 4;
    const int x = left ? view.left : view.right - width;
    const int y = top ? view.top : view.bottom - height;
    m_scoutRect = CRect(x, y, x + width, y + height);
}

int CVUIBatch::HitTestScoutView(CPoint point)
{
    const int inside = m_scoutRect.PtInRect(point) ? 1 : 0;
    const int changed = inside != m_pointerInScout;
    m_pointerInScout = inside;
    return changed ? 2 : 0;
}

int CVUIBatch::MoveScoutView(CPoint offset, const CRect& view)
{
    CRect moved = m_scoutRect;
    moved.OffsetRect(-offset.x, -offset.y);
    if (moved.left < view.left)
        moved.OffsetRect(view.left - moved.left, 0);
    if (moved.right > view.right)
        moved.OffsetRect(view.right - moved.right, 0);
    if (moved.top < view.top)
        moved.OffsetRect(0, view.top - moved.top);
    if (moved.bottom > view.bottom)
        moved.OffsetRect(0, view.bottom - moved.bottom);
    m_scoutRect = moved;
    return 2;
}
