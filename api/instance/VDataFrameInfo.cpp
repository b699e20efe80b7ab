/*
 * Holds what is known of one image frame: its geometry, windowing, rescale, byte locations,
 * annotations and viewed state. The geometry texts are parsed into a position and two directions,
 * from which the normal, the main axis and the image centre are worked out. A frame can also be
 * built from another one, in which case the kind decides which index, number and annotations it
 * gets. Parent instance and series are reached through a pointer that may be null. The static
 * functions at the end turn date, time and number texts into display form and keep no state.
 */
#include "api/instance/VDataFrameInfo.h"

#include "Ylvane/XTime.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/framework/VMatrix4D.h"
#include "api/host/IVLayoutManager.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/instance/VOphthalmicFrameLocation.h"
#include "api/study/VDataSeriesInfo.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

namespace dataframeinfo {

// The next field of a backslash-separated text: up to the next backslash, or the rest of
// the text for the last field (where reading stops at a trailing backslash).
CString NextField(const CString& text, int& position, bool last)
{
    if (last)
        return text.Mid(position);
    const int slash = text.Find(L'\\', position);
    const CString field = slash < 0 ? text.Mid(position) : text.Mid(position, slash - position);
    // Without a further backslash the position moves to the end of the text, so later fields come
    // out empty.
    position = slash < 0 ? text.GetLength() : slash + 1;
    return field;
}

// Reads count numbers into slots used in turn; an unreadable number keeps its slot's value.
void ReadNumbers(const CString& text, int count, double* slots, int slotCount, double* values)
{
    int position = 0;
    for (int i = 0; i < count; ++i) {
        double value = 0.0;
        // An empty or non-numeric field does not return 1, so the slot keeps what was read into it
        // before. With three slots and six numbers, an unreadable fourth number repeats the first.
        if (std::swscanf(NextField(text, position, i == count - 1).GetString(), L"%lf", &value) == 1)
            slots[i % slotCount] = value;
        values[i] = slots[i % slotCount];
    }
}

CVVect4D Cross(const CVVect4D& a, const CVVect4D& b)
{
    return CVVect4D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1.0);
}

double Length(const CVVect4D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

CVVect4D Unit(const CVVect4D& v)
{
    const double length = Length(v);
    // A zero vector stays zero here, which avoids a division by zero.
    return length > 0.0 ? CVVect4D(v.x / length, v.y / length, v.z / length, 1.0) : CVVect4D(0.0, 0.0, 0.0, 1.0);
}

// A printf format with exactly one floating conversion and nothing else to convert.
bool IsOneFloatFormat(const wchar_t* format)
{
    // Accepts "%.1f%%" with its one conversion, and rejects "%d", "%f %f" and a text without any
    // conversion. A width or precision given as * is rejected as well, because it would take an
    // extra argument.
    int conversions = 0;
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%')
            continue;
        while (*p != L'\0' && std::wcschr(L"-+ #0", *p) != nullptr)
            ++p;
        while (std::iswdigit(*p))
            ++p;
        if (*p == L'.') {
            ++p;
            while (std::iswdigit(*p))
                ++p;
        }
        if (*p == L'l' || *p == L'L')
            ++p;
        // The end of the text is tested first because wcschr also finds the terminating null. This
        // covers a format that ends in a lone percent sign.
        if (*p == L'\0' || std::wcschr(L"eEfFgGaA", *p) == nullptr)
            return false;
        ++conversions;
    }
    return conversions == 1;
}

using corbant::ToInt;

} // namespace dataframeinfo

CVDataFrameInfo::CVDataFrameInfo(CVDataInstanceInfo* parent, int frameIndex, int frameNumber)
    : m_pParentInstance(parent), m_nFrameIndex(frameIndex), m_nFrameNumber(frameNumber)
{
    if (parent != nullptr)
        m_nEnhanced = parent->Identity().IsEnhancedCTMR();
    m_nFrameKind = m_nEnhanced != 0 ? 1 : 0;
}

// Builds a frame from source. Kind 0 takes over the source's index and number, kind 1 is numbered
// by the parent's instance index, and other kinds keep the source's number and annotations under
// the new index. A null source leaves only the kind, the marks and the given index set. The viewed
// state and the loader error are not taken from the source.
CVDataFrameInfo::CVDataFrameInfo(CVDataInstanceInfo* parent, const CVDataFrameInfo* source, int frameIndex, int kind)
    : m_pParentInstance(parent), m_nFrameIndex(frameIndex), m_nFrameNumber(0)
{
    m_nFrameKind = kind;
    m_nEnhanced = kind == 1 ? 1 : 0;
    m_nKOMarked = kind == 2 ? 1 : 0;
    m_nKOState = kind == 2 ? 2 : 0;
    if (source == nullptr)
        return;
    if (kind == 0) {
        m_nFrameIndex = source->m_nFrameIndex;
        m_nFrameNumber = source->m_nFrameNumber;
    } else if (kind == 1) {
        m_nFrameNumber = parent != nullptr ? parent->GetInstanceIndex() : 0;
    } else {
        m_nFrameNumber = source->m_nFrameNumber;
        m_strFrameAnnotation = source->m_strFrameAnnotation;
        // Reads m_nFrameIndex, which already holds this frame's own index, and writes it into the
        // copied records.
        ModifyFrameAnnotation();
    }
    m_frameSizes = source->m_frameSizes;
    m_frameOffsets = source->m_frameOffsets;
    m_pixelSpace = source->m_pixelSpace;
    m_originalPixelSpace = source->m_originalPixelSpace;
    m_dRescaleSlope = source->m_dRescaleSlope;
    m_dRescaleIntercept = source->m_dRescaleIntercept;
    m_strRescaleType = source->m_strRescaleType;
    m_nWindowCenter = source->m_nWindowCenter;
    m_nWindowWidth = source->m_nWindowWidth;
    m_nOriginalWindowCenter = source->m_nOriginalWindowCenter;
    m_nOriginalWindowWidth = source->m_nOriginalWindowWidth;
    m_rowDirection = source->m_rowDirection;
    m_columnDirection = source->m_columnDirection;
    m_position = source->m_position;
    m_dSliceThickness = source->m_dSliceThickness;
    m_dTableHeight = source->m_dTableHeight;
    m_dGantryTilt = source->m_dGantryTilt;
    m_dDotProduct = source->m_dDotProduct;
    m_normal = source->m_normal;
    m_strDimensionIndexPointers = source->m_strDimensionIndexPointers;
    m_strDimensionIndexValues = source->m_strDimensionIndexValues;
    m_nTemporalPositionIndex = source->m_nTemporalPositionIndex;
    m_nStackID = source->m_nStackID;
    m_nInStackPositionNumber = source->m_nInStackPositionNumber;
    // Each frame owns its location, so the object itself is copied and not the pointer.
    if (source->m_pOphthalmicLocation != nullptr)
        m_pOphthalmicLocation = std::make_unique<CVOphthalmicFrameLocation>(*source->m_pOphthalmicLocation);
    CalcMainAxis();
}

CVDataFrameInfo::~CVDataFrameInfo() = default;

CVDataSeriesInfo* CVDataFrameInfo::GetParentSeries() const
{
    return m_pParentInstance != nullptr ? m_pParentInstance->GetParentSeries() : nullptr;
}

CVDataStudyInfo* CVDataFrameInfo::GetParentStudy() const
{
    CVDataSeriesInfo* series = GetParentSeries();
    return series != nullptr ? series->GetParentStudy() : nullptr;
}

// A location outside the table gives 0, which the caller cannot tell from a stored offset of 0.
DWORD CVDataFrameInfo::GetFrameOffset(int location) const
{
    return location >= 0 && location < static_cast<int>(m_frameOffsets.size()) ? m_frameOffsets[static_cast<size_t>(location)]
                                                                               : 0;
}

DWORD CVDataFrameInfo::GetFrameSize(int location) const
{
    return location >= 0 && location < static_cast<int>(m_frameSizes.size()) ? m_frameSizes[static_cast<size_t>(location)]
                                                                             : 0;
}

void CVDataFrameInfo::SetFrameOffset(DWORD offset, int location)
{
    if (location < 0)
        return;
    // Locations skipped over are filled with 0: storing location 2 in an empty table leaves 0 at
    // locations 0 and 1.
    if (location >= static_cast<int>(m_frameOffsets.size()))
        m_frameOffsets.resize(static_cast<size_t>(location) + 1, 0);
    m_frameOffsets[static_cast<size_t>(location)] = offset;
}

void CVDataFrameInfo::SetFrameSize(DWORD size, int location)
{
    if (location < 0)
        return;
    if (location >= static_cast<int>(m_frameSizes.size()))
        m_frameSizes.resize(static_cast<size_t>(location) + 1, 0);
    m_frameSizes[static_cast<size_t>(location)] = size;
}

// Makes room for one new location at the front, which starts with the values of the former first
// one. Sizes 100, 200 with locations = 3 become 100, 100, 200. Any other difference in count does
// nothing, so repeating the call with the same count does not shift filled tables again.
void CVDataFrameInfo::UpdateSizeForOnCall(int locations)
{
    if (locations != static_cast<int>(m_frameSizes.size()) + 1)
        return;
    if (!m_frameOffsets.empty())
        m_frameOffsets.insert(m_frameOffsets.begin(), m_frameOffsets.front());
    if (!m_frameSizes.empty())
        m_frameSizes.insert(m_frameSizes.begin(), m_frameSizes.front());
}

void CVDataFrameInfo::GetPixelSpacing(double* x, double* y) const
{
    if (x != nullptr)
        *x = m_pixelSpace.x;
    if (y != nullptr)
        *y = m_pixelSpace.y;
}

void CVDataFrameInfo::SetWindowing(int center, int width)
{
    m_nWindowCenter = center;
    m_nWindowWidth = width;
}

// Takes over the current spacing, the current window and their update flags. The original spacing
// and window stay this frame's own. Returns 2 when copied, 0 without a source.
int CVDataFrameInfo::CopyPSInfo(const CVDataFrameInfo* source)
{
    if (source == nullptr)
        return 0;
    m_pixelSpace = source->m_pixelSpace;
    m_nWindowCenter = source->m_nWindowCenter;
    m_nWindowWidth = source->m_nWindowWidth;
    m_nWindowingUpdated = source->m_nWindowingUpdated;
    m_nCalibrationUpdated = source->m_nCalibrationUpdated;
    return 2;
}

void CVDataFrameInfo::GetPosition(double* x, double* y, double* z) const
{
    if (x != nullptr)
        *x = m_position.x;
    if (y != nullptr)
        *y = m_position.y;
    if (z != nullptr)
        *z = m_position.z;
}

void CVDataFrameInfo::Get3DPosition(CVPoint3D<double>* position) const
{
    if (position != nullptr)
        *position = m_position;
}

void CVDataFrameInfo::GetOrientation(double* values) const
{
    if (values == nullptr)
        return;
    // The caller's array needs room for six values, the row direction first.
    const double all[6] = {m_rowDirection.x,    m_rowDirection.y,    m_rowDirection.z,
                           m_columnDirection.x, m_columnDirection.y, m_columnDirection.z};
    for (int i = 0; i < 6; ++i)
        values[i] = all[i];
}

void CVDataFrameInfo::FillImagePosition(const CString& text)
{
    if (text.IsEmpty())
        return;
    // An unreadable coordinate becomes 0 and not the previous position's value, because the slots
    // start at zero. Only a wholly empty text leaves the position as it was.
    double slots[3] = {0.0, 0.0, 0.0};
    double xyz[3];
    dataframeinfo::ReadNumbers(text, 3, slots, 3, xyz);
    m_position = CVPoint3D<double>(xyz[0], xyz[1], xyz[2]);
}

// Unlike the position, an empty text is not skipped: it sets both directions and the normal to
// zero. The main axis is not updated here, so CalcMainAxis has to be called after the directions
// change.
void CVDataFrameInfo::FillImageOrientation(const CString& text)
{
    // Three slots serve both directions.
    double slots[3] = {0.0, 0.0, 0.0};
    double values[6];
    dataframeinfo::ReadNumbers(text, 6, slots, 3, values);
    m_rowDirection = CVVect4D(values[0], values[1], values[2], 1.0);
    m_columnDirection = CVVect4D(values[3], values[4], values[5], 1.0);
    m_dDotProduct = m_rowDirection.DotProduct(m_columnDirection);
    // A frame without orientation keeps a zero normal rather than a normalised zero vector.
    m_normal = dataframeinfo::Unit(dataframeinfo::Cross(m_rowDirection, m_columnDirection));
}

void CVDataFrameInfo::CalcMainAxis()
{
    const CVVect4D k = dataframeinfo::Cross(m_rowDirection, m_columnDirection);
    const double components[3] = {std::fabs(k.x), std::fabs(k.y), std::fabs(k.z)};
    // A tie goes to the later axis: components 0, 0.7, 0.7 give 1 here and then 2. A frame without
    // orientation therefore ends up with 2.
    m_nMainAxis = components[1] >= components[0] ? 1 : 0;
    if (components[2] >= components[m_nMainAxis])
        m_nMainAxis = 2;
}

CVVect4D CVDataFrameInfo::CalcImageCenter() const
{
    const CVVect4D origin(m_position.x, m_position.y, m_position.z, 1.0);
    // Missing or parallel directions span no plane, so the image position itself is returned.
    if (dataframeinfo::Length(dataframeinfo::Cross(m_rowDirection, m_columnDirection)) == 0.0)
        return origin;
    const CVVect4D x = dataframeinfo::Unit(m_rowDirection) * m_pixelSpace.x;
    const CVVect4D y = dataframeinfo::Unit(m_columnDirection) * m_pixelSpace.y;
    const CVVect4D z = dataframeinfo::Cross(x, y);
    CVMatrix4D m;
    // The columns are the row direction, the column direction and their normal, scaled by the
    // pixel spacing, so pixel counts turn into patient distances. For 512 columns at 0.5 the
    // centre lies 256 * 0.5 = 128 along the row direction from the position.
    m.SetMatrix4D(x.x, y.x, z.x, 0.0, x.y, y.y, z.y, 0.0, x.z, y.z, z.z, 0.0, 0.0, 0.0, 0.0, 1.0);
    // Without a parent the size is 0 by 0 and the centre falls on the position.
    const SIZE size = m_pParentInstance != nullptr ? m_pParentInstance->GetImageSize() : SIZE{0, 0};
    const CVVect4D half(size.cx / 2.0, size.cy / 2.0, 0.0, 1.0);
    return origin + m * half;
}

CString CVDataFrameInfo::GetLoaderErrorMsg() const
{
    // The text is copied while the lock is held, so a SetLoaderErrorMsg on another thread cannot
    // change it halfway.
    std::lock_guard<std::mutex> guard(m_loaderErrorLock);
    return m_strLoaderErrorMsg;
}

void CVDataFrameInfo::SetLoaderErrorMsg(const CString& text)
{
    std::lock_guard<std::mutex> guard(m_loaderErrorLock);
    m_strLoaderErrorMsg = text;
}

namespace dataframeinfo {

int SeriesFrameTotal(CVDataSeriesInfo* series)
{
    int total = 0;
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        if (CVDataInstanceInfo* instance = series->GetInstanceInfo(i))
            total += instance->GetFrameCount();
    }
    return total;
}

// First viewed frame, or the last unviewed one.
int Changed(int before, int after, int total)
{
    // With 5 frames, going from 0 to 1 or from 4 to 5 counts as a change, but 2 to 3 does not.
    // Requiring after > before keeps a fully viewed set from being reported again.
    return (before == 0 && after > 0) || (before > 0 && after > before && after == total) ? 1 : 0;
}

} // namespace dataframeinfo

// Marks the frame as viewed once and tells the layout manager whether that changed the state of
// the instance or the series. Later calls return at once, as does a frame without a parent
// instance or series.
void CVDataFrameInfo::Viewed()
{
    CVDataSeriesInfo* series = GetParentSeries();
    if (m_nViewed != 0 || m_pParentInstance == nullptr || series == nullptr)
        return;
    // Both counts must be read before m_nViewed is set, as they are compared with the counts read
    // afterwards.
    const int instanceBefore = m_pParentInstance->Identity().GetViewedFrameCount();
    const int seriesBefore = series->GetViewedFrameCount();
    m_nViewed = 1;
    int instanceChanged = dataframeinfo::Changed(instanceBefore, m_pParentInstance->Identity().GetViewedFrameCount(),
                                                 m_pParentInstance->GetFrameCount());
    int seriesChanged =
        dataframeinfo::Changed(seriesBefore, series->GetViewedFrameCount(), dataframeinfo::SeriesFrameTotal(series));
    if (auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager)) {
        CString studyUID = series->GetStudyUID();
        // The command is sent even if both flags are 0. Its arguments point to local variables, so
        // they are valid only during the call.
        layout->DoCommand(corbant::kLayoutViewedStateChanged, &seriesChanged, &instanceChanged, &studyUID);
    }
}

// Keeps the text as a count followed by records, each closed by a backslash. Adding A to an empty
// text gives 1\A\, and adding B then gives 2\A\B\.
void CVDataFrameInfo::AddFrameAnnotation(const CString& record)
{
    if (m_strFrameAnnotation.IsEmpty()) {
        m_strFrameAnnotation = L"1\\" + record;
    } else {
        const int slash = m_strFrameAnnotation.Get().Find(L'\\');
        // A text without a backslash has no count to raise, so it stays unchanged and the record
        // is not added.
        if (slash < 0)
            return;
        CString count;
        count.Format(L"%d", dataframeinfo::ToInt(m_strFrameAnnotation.Get().Left(slash)) + 1);
        m_strFrameAnnotation = count + m_strFrameAnnotation.Get().Mid(slash) + record;
    }
    // The closing backslash separates the next record added, and ModifyFrameAnnotation needs it to
    // find the end of the last one.
    if (m_strFrameAnnotation.Get().Right(1) != L"\\")
        m_strFrameAnnotation += CString(L"\\");
}

// Rewrites the frame index inside each record to this frame's index. The index is the field
// between the last two bars: with index 7, the record x|3| becomes x|7|. Records with fewer than
// two bars, or with the right index already, are copied unchanged.
void CVDataFrameInfo::ModifyFrameAnnotation()
{
    if (m_strFrameAnnotation.IsEmpty())
        return;
    const int slash = m_strFrameAnnotation.Get().Find(L'\\');
    if (slash < 0)
        return;
    const CString countText = m_strFrameAnnotation.Get().Left(slash);
    const int count = dataframeinfo::ToInt(countText);
    CString result = countText + L"\\";
    int position = slash + 1;
    for (int i = 0; i < count; ++i) {
        // A record without its closing backslash ends the loop, even if the count promises more.
        const int end = m_strFrameAnnotation.Get().Find(L'\\', position);
        if (end < 0)
            break;
        CString record = m_strFrameAnnotation.Get().Mid(position, end - position);
        position = end + 1;
        const int last = record.ReverseFind(L'|');
        const int before = last > 0 ? record.Left(last).ReverseFind(L'|') : -1;
        if (before >= 0 && dataframeinfo::ToInt(record.Mid(before + 1, last - before - 1)) != m_nFrameIndex) {
            CString index;
            index.Format(L"|%d|", m_nFrameIndex);
            record = record.Left(before) + index;
        }
        result += record + L"\\";
    }
    // One pass turns four backslashes in a row into two, so the replacement repeats until none are
    // doubled. Empty records disappear this way.
    while (result.Replace(L"\\\\", L"\\") > 0) {
    }
    m_strFrameAnnotation = result;
}

void CVDataFrameInfo::SetOphthalmicFrameLocation(std::unique_ptr<CVOphthalmicFrameLocation> location)
{
    // The frame takes ownership; a null pointer removes the location it had.
    m_pOphthalmicLocation = std::move(location);
}

CString CVDataFrameInfo::ReformDate(const CString& text, int fixedDigits)
{
    if (text.IsEmpty())
        return text;
    // Fixed digits are cut by place without checking: YYYYMMDD becomes YYYY-MM-DD, with the day
    // taken from the end of the text. Otherwise CXTime reads the text.
    if (fixedDigits != 0) {
        CString date;
        date.Format(L"%s-%s-%s", text.Mid(0, 4).GetString(), text.Mid(4, 2).GetString(), text.Right(2).GetString());
        return date;
    }
    return CXTime(text, 0, 0, 0).GetZeltoTimeFormatYMD();
}

CString CVDataFrameInfo::ReformTime(const CString& text, int fixedDigits)
{
    if (text.IsEmpty())
        return text;
    // Only the first six characters are used, so 143005.25 becomes 14:30:05 and the fraction is
    // dropped.
    if (fixedDigits != 0) {
        CString time;
        time.Format(L"%s:%s:%s", text.Mid(0, 2).GetString(), text.Mid(2, 2).GetString(), text.Mid(4, 2).GetString());
        return time;
    }
    return CXTime(text, 1, 1, 0).Format(L"%H:%M:%S");
}

CString CVDataFrameInfo::ChangeDCMInfoFormat(double value, LPCWSTR format)
{
    // The format comes from the configuration: only a single floating conversion is safe.
    const wchar_t* used = format != nullptr && *format != L'\0' && dataframeinfo::IsOneFloatFormat(format) ? format
                                                                                                        : L"%f";
    // With the fallback format, 2.5 comes out as 2.500000.
    CString text;
    text.Format(used, value);
    return text;
}

CString CVDataFrameInfo::ConvertStr2NUM(CString text, LPCWSTR format)
{
    // The text was passed by value, so trimming leaves the caller's string alone. A blank text is
    // returned empty and is not shown as a zero.
    text.Trim();
    if (text.IsEmpty())
        return text;
    return ChangeDCMInfoFormat(corbant::ToDouble(text), format);
}

double CVDataFrameInfo::ConvertToDecimalValue(const CString& text)
{
    const int e = text.FindOneOf(L"Ee");
    double mantissa = 0.0;
    if (e < 0) {
        std::swscanf(text.GetString(), L"%lf", &mantissa);
        return mantissa;
    }
    int exponent = 0;
    std::swscanf(text.Left(e).GetString(), L"%lf", &mantissa);
    std::swscanf(text.Mid(e + 1).GetString(), L"%d", &exponent);
    return mantissa * std::pow(10.0, exponent);
}
