/*
 * Holds the window of one thumbnail and rebuilds the output table whenever that window or the
 * value range changes. PrepareColorProcessing or PrepareGrayProcessing first sets range, bit depth
 * and window from the image; SetParam then moves the window or toggles the inversion, and GetParam
 * hands out the results. The rescale, padding and offset setters only store their values, so a new
 * rescale shows in the table after the next rebuild. The lock is recursive, which lets a method
 * that holds it call another that takes it.
 */
#include "viewer/thumbnail/VThumbnailParamWindowing.h"

#include "api/framework/VParamIDGen.h"
#include "viewer/thumbnail/VThumbnailGSPSInfo.h"

#include <algorithm>
#include <cstring>

CVThumbnailParamWindowing::CVThumbnailParamWindowing() : CVParameter(0)
{
    m_subjectType = kSubjectType;
}

CVThumbnailParamWindowing::~CVThumbnailParamWindowing() = default;

int CVThumbnailParamWindowing::GetParam(std::uint64_t id, void* value, void* extra)
{
    const Guard guard(m_lock);
    switch (CVParamIDGen::FetchID(id)) {
    case kPaddingFlag:
        if (value != nullptr)
            *static_cast<int*>(value) = m_paddingFlag;
        return 2;
    case kPaddingRange:
        // The two ends of the padding range are written together or not at all.
        if (value != nullptr && extra != nullptr) {
            *static_cast<short*>(value) = m_paddingValue;
            *static_cast<short*>(extra) = m_paddingLimit;
        }
        return 2;
    case kTable:
        // The whole table is copied, one byte per stored value, so the caller's buffer must hold
        // as many bytes as kTableSize reports. Before the first rebuild the table is empty and
        // nothing is written.
        if (value != nullptr && !m_table.empty())
            std::memcpy(value, m_table.data(), m_table.size());
        return 2;
    case kWidth:
        if (value != nullptr)
            *static_cast<int*>(value) = m_width;
        return 2;
    case kCentre:
        if (value != nullptr)
            *static_cast<int*>(value) = m_centre;
        return 2;
    case kTableSize:
        if (value != nullptr)
            *static_cast<int*>(value) = m_tableSize;
        // The extra gets the range minimum with the value offset taken off: minimum 0 and offset
        // 1024 give -1024. The fraction is dropped.
        if (extra != nullptr)
            *static_cast<int*>(extra) = static_cast<int>(m_rangeMin - m_valueOffset);
        return 2;
    case kRangeMinimum:
        if (value != nullptr)
            *static_cast<int*>(value) = m_rangeMin;
        return 2;
    default:
        return -1;
    }
}

// One unit of movement grows with the bit depth, so that a drag covers a wider value range in
// comparable time: 10 for 12 bits, 20 for 16 and 1 for the rest, colour included.
int CVThumbnailParamWindowing::Step() const
{
    return m_bitDepth == 12 ? 10 : m_bitDepth == 16 ? 20 : 1;
}

// A positive delta narrows the window: at 12 bits, width 400 and delta 3 give 370. The floor of 2
// keeps the width from reaching 0, at which SetParam would refuse further changes. The result is
// 0, without a rebuild, when the width stays the same.
int CVThumbnailParamWindowing::ChangeWidth(int delta)
{
    const int width = std::max(2, m_width - Step() * delta);
    if (width == m_width)
        return 0;
    m_width = width;
    UpdateWindowingTable();
    return 2;
}

// A positive delta lowers the centre, which has no limits here and may leave the value range.
int CVThumbnailParamWindowing::ChangeCentre(int delta)
{
    const int shift = Step() * delta;
    if (shift == 0)
        return 0;
    m_centre -= shift;
    UpdateWindowingTable();
    return 2;
}

int CVThumbnailParamWindowing::SetParam(std::uint64_t id, void* value, void* /*extra*/)
{
    const Guard guard(m_lock);
    // Width 0 means that no window has been chosen yet, as after construction or Reset, so there
    // is nothing to move or invert.
    if (m_width == 0)
        return -1;
    switch (CVParamIDGen::FetchID(id)) {
    case kInvert:
        m_invertToggle = m_invertToggle != 0 ? 0 : 1;
        UpdateWindowingTable();
        return 2;
    case kWidth:
        return value != nullptr ? ChangeWidth(*static_cast<int*>(value)) : -1;
    case kCentre:
        return value != nullptr ? ChangeCentre(*static_cast<int*>(value)) : -1;
    case kWindow: {
        if (value == nullptr)
            return -1;
        // The pair holds absolute values, width first, not steps as for kWidth and kCentre, and
        // the floor of ChangeWidth does not apply to it.
        const int* pair = static_cast<int*>(value);
        m_width = pair[0];
        m_centre = pair[1];
        UpdateWindowingTable();
        return 2;
    }
    default:
        return -1;
    }
}

int CVThumbnailParamWindowing::Reset(int /*flag*/)
{
    const Guard guard(m_lock);
    m_centre = 0;
    // Width 0 lets the next PrepareGrayProcessing choose a window afresh; until then the rebuild
    // below gives a plain step at the centre. The value range, the rescale and the padding are
    // kept.
    m_width = 0;
    m_bitDepth = 2;
    m_invertToggle = 0;
    m_voiEnabled = m_voiTable.empty() ? 0 : 1;
    m_explanation = m_useVOILUT != 0 ? m_voiExplanation : CString();
    UpdateWindowingTable();
    return 2;
}

IVParameter* CVThumbnailParamWindowing::Duplicate()
{
    const Guard guard(m_lock);
    auto* copy = new CVThumbnailParamWindowing;
    copy->m_bitDepth = m_bitDepth;
    copy->m_centre = m_centre;
    copy->m_width = m_width;
    copy->m_rangeMin = m_rangeMin;
    copy->m_rangeMax = m_rangeMax;
    copy->m_tableSize = m_tableSize;
    copy->m_reservedTableSize = m_reservedTableSize;
    copy->m_rescale = m_rescale;
    copy->m_slope = m_slope;
    copy->m_intercept = m_intercept;
    copy->m_valueOffset = m_valueOffset;
    copy->m_paddingFlag = m_paddingFlag;
    copy->m_paddingValue = m_paddingValue;
    copy->m_paddingLimit = m_paddingLimit;
    copy->m_previousMin = m_previousMin;
    copy->m_previousMax = m_previousMax;
    copy->m_rangeChanged = m_rangeChanged;
    // The finished bytes are taken over, so the copy has an output table without a rebuild.
    copy->m_table = m_table;
    copy->m_allocatedSize = static_cast<int>(copy->m_table.size());
    return copy;
}

CVParameter& CVThumbnailParamWindowing::operator=(const CVParameter& source)
{
    const auto* other = dynamic_cast<const CVThumbnailParamWindowing*>(&source);
    if (other == nullptr || other == this)
        return *this;
    // Both locks are taken in one step that avoids deadlock, so two threads assigning a pair of
    // objects to each other cannot block one another. The test for self-assignment comes first
    // because the same mutex must not be passed twice.
    std::scoped_lock both(m_lock, other->m_lock);
    m_bitDepth = other->m_bitDepth;
    m_centre = other->m_centre;
    m_width = other->m_width;
    m_rangeMin = other->m_rangeMin;
    m_rangeMax = other->m_rangeMax;
    m_tableSize = other->m_tableSize;
    m_rescale = other->m_rescale;
    m_slope = other->m_slope;
    m_intercept = other->m_intercept;
    m_table = other->m_table;
    m_allocatedSize = static_cast<int>(m_table.size());
    return *this;
}

void CVThumbnailParamWindowing::SetPixelPaddingInfo(int flag, short value, short limit)
{
    const Guard guard(m_lock);
    m_paddingFlag = flag;
    m_paddingValue = value;
    m_paddingLimit = limit;
}

void CVThumbnailParamWindowing::SetRescale(int flag, double slope, double intercept)
{
    const Guard guard(m_lock);
    m_rescale = flag;
    m_slope = slope;
    m_intercept = intercept;
}

void CVThumbnailParamWindowing::SetValueOffset(double offset)
{
    const Guard guard(m_lock);
    m_valueOffset = offset;
}

std::vector<BYTE> CVThumbnailParamWindowing::GetTable() const
{
    const Guard guard(m_lock);
    return m_table;
}

void CVThumbnailParamWindowing::SetRange(int minimum, int maximum)
{
    // A table holds one entry per 16-bit value at most, whatever the store reported.
    if (maximum < minimum)
        std::swap(minimum, maximum);
    // The sum is formed in long long because a minimum near the top of int would overflow. Minimum
    // -1024 with maximum 100000 is cut to 64511, which makes exactly 65536 entries.
    maximum = static_cast<int>(std::min<long long>(maximum, static_cast<long long>(minimum) + kMaxTableSize - 1));
    m_rangeMin = minimum;
    m_rangeMax = maximum;
    m_tableSize = maximum - minimum + 1;
}

int CVThumbnailParamWindowing::PrepareColorProcessing(CVThumbnailGSPSInfo* info, int inversion)
{
    const Guard guard(m_lock);
    m_bitDepth = 24;
    SetRange(0, 255);
    m_reservedTableSize = 0;
    m_invertToggle = inversion;
    // An even base leaves the inversion to the toggle, which takes the caller's value here.
    m_inversionBase = 2;
    // A stored width of -1 passes over the window of the info and takes the full range instead.
    // With 128 and 256 the ramp starts at 0 and is close to the identity: value 128 gives 127.
    if (m_width != -1 && info != nullptr && info->m_nWindowWidth > 0) {
        m_centre = info->m_nWindowCenter - info->m_nWindowOffset;
        m_width = info->m_nWindowWidth;
    } else {
        m_centre = 128;
        m_width = 256;
    }
    UpdateWindowingTable();
    return 2;
}

void CVThumbnailParamWindowing::FindSuitableWindowingValue(int minimum, int maximum, int bytesPerPixel,
                                                           int multiFrame)
{
    // A window already chosen survives as long as the image's value range is the same as last
    // time.
    if (m_width > 0 && m_rangeChanged == 0)
        return;
    double low = minimum;
    double high = maximum;
    // The window is kept in rescaled units. Values 0 to 4000 with slope 1 and intercept -1024
    // become -1024 to 2976, hence centre 976 and width 4000.
    if (m_rescale != 0 && m_slope >= 1.0) {
        low = m_slope * minimum + m_intercept;
        high = m_slope * maximum + m_intercept;
    }
    m_centre = static_cast<int>((high + low) / 2);
    m_width = static_cast<int>(high - low);
    // Multi-frame images with padding get a fixed window by pixel size in place of the one
    // computed from the extremes.
    if (multiFrame != 0 && m_paddingFlag != 0) {
        m_centre = bytesPerPixel == 2 ? 2048 : 128;
        m_width = bytesPerPixel == 2 ? 4096 : 256;
    }
}

int CVThumbnailParamWindowing::PrepareGrayProcessing(CVThumbnailGSPSInfo* info, int bytesPerPixel,
                                                     const BYTE* /*pixels*/, int /*width*/, int /*height*/,
                                                     int minimum, int maximum, int multiFrame)
{
    const Guard guard(m_lock);
    // The comparison needs the old extremes, so it comes before they are overwritten; -1 marks
    // that there are none yet.
    if (m_previousMin != -1 && m_previousMax != -1)
        m_rangeChanged = minimum != m_previousMin || maximum != m_previousMax ? 1 : 0;
    m_previousMin = minimum;
    m_previousMax = maximum;
    if (info == nullptr) {
        // Without an info the window stays, and the table is rebuilt only when the new values
        // leave the range it covers.
        if (minimum < m_rangeMin || maximum > m_rangeMax) {
            SetRange(minimum, maximum);
            UpdateWindowingTable();
        }
        return 2;
    }
    m_bitDepth = info->m_nBitDepth;
    // An active VOI table has one entry per value of the current range, so the range is left alone
    // here and BuildVOITable widens it where needed.
    if (m_voiEnabled == 0 || m_voiTable.empty()) {
        SetRange(minimum, maximum);
        if (info->m_nWindowWidth <= 0)
            FindSuitableWindowingValue(minimum, maximum, bytesPerPixel, multiFrame);
    }
    PrepareWindowingTable(info);
    // The match runs on centre and width, so it has to wait until PrepareWindowingTable has
    // settled both. The first matching entry gives its explanation.
    if (m_explanation.IsEmpty()) {
        for (const GSPS_VOILUT& entry : info->m_voiLuts)
            if (entry.nWindowCenter == m_centre && entry.nWindowWidth == m_width) {
                m_explanation = entry.strExplanation;
                break;
            }
    }
    UpdateWindowingTable();
    return 2;
}
