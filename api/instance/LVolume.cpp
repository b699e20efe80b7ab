/*
 * Collects per-slice geometry and borrowed pixel pointers in a fixed table, sorts that table along
 * the stacking axis and derives the distance between slices. Slices are added one at a time, and
 * the volume-wide size, spacing and orientation follow the slice added last. ComputeSpacing has to
 * run after the last slice is in, because the order, the slice spacing, the stacking direction and
 * the first slice's pixel pointer are settled there. The index table is filled separately, and
 * sorting does not rearrange it.
 */
#include "api/instance/LVolume.h"

#include "Ostrel/LData.h"

#include <algorithm>
#include <cmath>

namespace lvolume {

// Index of the largest absolute cosine of a direction: between the first two the second wins
// a tie, the third must be strictly larger.
int MainAxisOfDirection(const double* direction)
{
    int axis = std::fabs(direction[0]) > std::fabs(direction[1]) ? 0 : 1;
    if (std::fabs(direction[2]) > std::fabs(direction[axis]))
        axis = 2;
    return axis;
}

// +1 or -1 on the axis; y counts the other way round.
void SignVectorOfDirection(const double* direction, int axis, double out[3])
{
    out[0] = out[1] = out[2] = 0.0;
    // A zero component counts as negative, which gives -1 on x and z but +1 on y.
    const bool positive = direction[axis] > 0.0;
    if (axis == 1)
        out[axis] = positive ? -1.0 : 1.0;
    else
        out[axis] = positive ? 1.0 : -1.0;
}

// Strict comparison along the normal axis of first. At equal positions the higher nOrder goes
// first when ascending, the lower when descending. Slices equal in both give false either way,
// which keeps SortSlices from moving one past the other.
bool SlicesAreOrdered(const CLVolume::_SLICE_INFO& first, const CLVolume::_SLICE_INFO& second, bool descending)
{
    const int axis = first.nNormalAxis;
    const double a = first.dPosition[axis];
    const double b = second.dPosition[axis];
    if (a != b)
        return descending ? a > b : a < b;
    return descending ? first.nOrder < second.nOrder : first.nOrder > second.nOrder;
}

} // namespace lvolume

CLVolume::CLVolume(int capacity) : m_nCapacity(capacity > 0 ? capacity : 0)
{
    m_pSlices = std::make_unique<_SLICE_INFO[]>(static_cast<size_t>(m_nCapacity));
    m_pSliceIndex = std::make_unique<int[]>(static_cast<size_t>(m_nCapacity));
    for (int i = 0; i < m_nCapacity; ++i)
        m_pSliceIndex[i] = 0;
}

CLVolume::~CLVolume()
{
    // The buffers belong to the frames, so the pointers are dropped and nothing is freed.
    for (int i = 0; i < m_nCapacity; ++i)
        m_pSlices[i].pData = nullptr;
    m_pFirstSliceData = nullptr;
}

int CLVolume::NormalAxis(const double orientation[6])
{
    const int row = lvolume::MainAxisOfDirection(orientation);
    const int column = lvolume::MainAxisOfDirection(orientation + 3);
    if (row == column)
        return 2;
    // The three axis numbers add up to 3: a row along x (0) and a column along z (2) leave 1, y.
    // Equal axes must be handled before this, since 3 - 0 - 0 would be no axis.
    return 3 - row - column;
}

int CLVolume::AddSlice(const CLData* data, int order, unsigned int kind)
{
    // Writing past the table would corrupt the heap: a slice beyond capacity is refused.
    if (data == nullptr || kind == kExcludedKind || m_nSliceCount >= m_nCapacity)
        return 0;
    _SLICE_INFO& slice = m_pSlices[m_nSliceCount];
    slice.pData = data->m_pPixels;
    slice.nOrder = order;
    slice.nKind = kind;
    for (int i = 0; i < 6; ++i)
        slice.dOrientation[i] = data->m_dOrientation[i];
    for (int i = 0; i < 3; ++i)
        slice.dPosition[i] = data->m_dPosition[i];
    slice.dPixelSpacing[0] = data->m_dColumnSpacing;
    slice.dPixelSpacing[1] = data->m_dRowSpacing;
    slice.nColumns = data->m_nColumns;
    slice.nRows = data->m_nRows;
    slice.nBitsAllocated = data->m_nBitsAllocated;
    slice.nSamplesPerPixel = data->m_nSamplesPerPixel;
    slice.nNormalAxis = NormalAxis(slice.dOrientation);

    m_nWidth = slice.nColumns;
    m_nHeight = slice.nRows;
    m_nSamplesPerPixel = slice.nSamplesPerPixel;
    // With 16 bits and one sample this is 2 bytes, so a 512 x 512 slice takes 524288.
    m_nBytesPerPixel = slice.nBitsAllocated * slice.nSamplesPerPixel / 8;
    m_nSliceSize = m_nWidth * m_nBytesPerPixel * m_nHeight;
    const double columnSpacing = slice.dPixelSpacing[0], rowSpacing = slice.dPixelSpacing[1];
    if (columnSpacing != 0.0 || rowSpacing != 0.0) {
        // If only one of the two spacings is given, it serves for both directions.
        m_dPixelSpacing = columnSpacing != 0.0 ? columnSpacing : rowSpacing;
        m_dRowSpacing = rowSpacing != 0.0 ? rowSpacing : columnSpacing;
    } else {
        // Without a spacing the pixels keep their shape: the aspect ratio gives the rows' height.
        m_dPixelSpacing = 1.0;
        const bool aspect = data->m_dAspectHorizontal > 0.0 && data->m_dAspectVertical > 0.0;
        m_dRowSpacing = aspect ? data->m_dAspectVertical / data->m_dAspectHorizontal : 1.0;
    }
    for (int i = 0; i < 6; ++i)
        m_dOrientation[i] = slice.dOrientation[i];
    ++m_nSliceCount;
    return 1;
}

int CLVolume::SetSliceIndex(int index, int value)
{
    if (index >= 0 && index < m_nCapacity)
        m_pSliceIndex[index] = value;
    return index;
}

int CLVolume::SetRescale(int modalityLutFlag, double slope, double intercept)
{
    m_nModalityLutFlag = modalityLutFlag;
    m_dRescaleSlope = slope;
    m_dRescaleIntercept = intercept;
    return 1;
}

const CLVolume::_SLICE_INFO* CLVolume::GetSlice(int index) const
{
    return index >= 0 && index < m_nSliceCount ? &m_pSlices[index] : nullptr;
}

int CLVolume::GetSliceIndex(int index) const
{
    return index >= 0 && index < m_nCapacity ? m_pSliceIndex[index] : -1;
}

int CLVolume::CopySliceIndices(int* destination, int count) const
{
    // A null destination is accepted only together with a count of 0.
    if (count < 0 || count > m_nSliceCount || (destination == nullptr && count > 0))
        return 0;
    std::copy(m_pSliceIndex.get(), m_pSliceIndex.get() + count, destination);
    return 1;
}

void CLVolume::SortSlices()
{
    const int row = lvolume::MainAxisOfDirection(m_dOrientation);
    const int column = lvolume::MainAxisOfDirection(m_dOrientation + 3);
    double r[3];
    double k[3];
    lvolume::SignVectorOfDirection(m_dOrientation, row, r);
    lvolume::SignVectorOfDirection(m_dOrientation + 3, column, k);
    // t, u and v are the negated y, x and z components of the cross product of the two sign
    // vectors. Their inputs are 0, 1 or -1, so the exact comparisons below hold. Row +x with
    // column +y gives v = 1 and ascending z; row +y with column -z gives u = -1 and descending x.
    const double t = r[0] * k[2] - r[2] * k[0];
    const double u = r[2] * k[1] - k[2] * r[1];
    const double v = k[0] * r[1] - r[0] * k[1];
    const bool descending = (t == 1.0 && u == 0.0 && v == 0.0) || (t == 0.0 && u == -1.0 && v == 0.0) ||
                            (t == 0.0 && u == 0.0 && v == -1.0);
    // Insertion sort: stable, and safe with slices whose normal axes disagree, where the
    // comparison is no strict order.
    for (int i = 1; i < m_nSliceCount; ++i) {
        const _SLICE_INFO moving = m_pSlices[i];
        int j = i;
        while (j > 0 && lvolume::SlicesAreOrdered(moving, m_pSlices[j - 1], descending)) {
            m_pSlices[j] = m_pSlices[j - 1];
            --j;
        }
        m_pSlices[j] = moving;
    }
}

// Groups the neighbour distances into classes and returns the first distance of the fullest
// non-zero class, or 0 if there is none. Distances 5, 5, 10, 5 give 5. Needs sorted slices and at
// least two of them, which ComputeSpacing ensures.
double CLVolume::SpacingOfSortedSlices()
{
    const double* o = m_pSlices[0].dOrientation;
    const double n[3] = {o[1] * o[5] - o[2] * o[4], o[2] * o[3] - o[0] * o[5], o[0] * o[4] - o[1] * o[3]};
    const double tolerance = static_cast<double>(0.1f);
    std::unique_ptr<_CTP[]> classes = std::make_unique<_CTP[]>(static_cast<size_t>(m_nSliceCount));
    int classCount = 0;
    for (int i = 0; i + 1 < m_nSliceCount; ++i) {
        const double* a = m_pSlices[i].dPosition;
        const double* b = m_pSlices[i + 1].dPosition;
        // Projecting on the normal leaves out any shift of the slices within their own plane.
        const double d = std::fabs(n[0] * (b[0] - a[0]) + n[1] * (b[1] - a[1]) + n[2] * (b[2] - a[2]));
        int c = 0;
        // A class accepts about 10 percent either side of its first distance, so 5.0 takes roughly
        // 4.5 to 5.5.
        while (c < classCount &&
               !((1.0 - tolerance) * classes[c].dSpacing <= d && d <= (1.0 + tolerance) * classes[c].dSpacing))
            ++c;
        if (c < classCount) {
            ++classes[c].nCount;
        } else {
            classes[classCount].nCount = 1;
            classes[classCount].dSpacing = d;
            ++classCount;
        }
    }
    double spacing = 0.0;
    int best = 0;
    for (int c = 0; c < classCount; ++c) {
        if (classes[c].dSpacing != 0.0 && classes[c].nCount > best) {
            best = classes[c].nCount;
            spacing = classes[c].dSpacing;
        }
    }
    // Slices at the same position form a class of distance 0, so they clear the flag too.
    if (classCount > 1)
        m_bUniformSpacing = 0;
    const double* p0 = m_pSlices[0].dPosition;
    const double* p1 = m_pSlices[1].dPosition;
    const double step[3] = {p0[0] - p1[0], p0[1] - p1[1], p0[2] - p1[2]};
    const double length = std::sqrt(step[0] * step[0] + step[1] * step[1] + step[2] * step[2]);
    // Points from the second sorted slice to the first; if the two coincide, the previous
    // direction stays.
    if (length > 0.0)
        for (int i = 0; i < 3; ++i)
            m_dStackDirection[i] = step[i] / length;
    return spacing;
}

int CLVolume::ComputeSpacing()
{
    if (m_nSliceCount < 3)
        return 0;
    SortSlices();
    double spacing = SpacingOfSortedSlices();
    if (spacing == 0.0)
        spacing = m_pSlices[0].dPixelSpacing[0];
    m_dSliceSpacing = spacing;
    m_pFirstSliceData = m_pSlices[0].pData;
    return 1;
}
