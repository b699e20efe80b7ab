// Reading half of the presentation-state object: a presentation state (or an image's own
// attributes) into the presentation record of one image.
#include "XGSPSObject.h"

#include "DcmTags.h"
#include "XGSPSInfo.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObjectCommon.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

namespace {

namespace tag = ostrel::tag;

// A LUT has at most 65536 entries; longer data is not read.
constexpr size_t kMaxLUTEntries = 65536;
// Masks are columns x rows bytes; larger images than this get no mask rather than an
// allocation that the stored sizes alone decide.
constexpr long long kMaxMaskPixels = 1LL << 28;
// The geometric shutters leave 255 on covered pixels and 0 on open ones, while MakeBitmapShutter
// writes 1 for covered. Code that reads a mask can therefore rely on zero against nonzero, not on
// this value.
constexpr BYTE kCovered = 255;

// Value n (0 the first) of a multi-valued attribute.
template <typename T>
bool ReadValue(CDcmObjectCommon* object, unsigned long t, T& value, int n = 0)
{
    T v{};
    // GetValue fetches the first value and GetNextValue moves on by one from there, so n = 2 takes
    // one GetValue and two GetNextValue calls. A call for a later value restarts from the first.
    if (object->GetValue(t, &v) != DCM_SUCCESS) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (object->GetNextValue(t, &v) != DCM_SUCCESS) {
            return false;
        }
    }
    // Written only after the wanted value has been read. Callers depend on this: they preset a
    // default, call without testing the result, and keep the default when the attribute is
    // missing.
    value = v;
    return true;
}

// Every value of an attribute, in order, until the first that cannot be read.
template <typename T>
std::vector<T> ReadValues(CDcmObjectCommon* object, unsigned long t)
{
    std::vector<T> values;
    T v{};
    // An attribute that cannot be read gives an empty vector. A failure midway ends the list there
    // and is not reported, so a short list looks like a complete one.
    for (DCMRESULT r = object->GetValue(t, &v); r == DCM_SUCCESS; r = object->GetNextValue(t, &v)) {
        values.push_back(v);
    }
    return values;
}

// Works like ReadValue for strings: on failure the caller's text is left untouched.
bool ReadText(CDcmObjectCommon* object, unsigned long t, CString& text)
{
    CString v;
    if (object->GetValue(t, v) != DCM_SUCCESS) {
        return false;
    }
    text = v;
    return true;
}

// Gives an empty string when the attribute cannot be read. Comparisons with a defined term then
// fail, and the caller falls through to its default case.
CString TextOf(CDcmObjectCommon* object, unsigned long t)
{
    CString text;
    ReadText(object, t, text);
    return text;
}

// The count is fetched but not examined, so a true result says nothing about how many values there
// are.
bool IsPresent(CDcmObjectCommon* object, unsigned long t)
{
    MC_VR vr{};
    int count = 0;
    return object->GetAttributeInfo(t, &vr, &count) == DCM_SUCCESS;
}

// The integer part, held inside the int range (NaN gives 0).
int TruncToInt(double value)
{
    // NaN is the one value that differs from itself. It has to be caught here because std::clamp
    // would pass it on and converting NaN to int is undefined.
    if (!(value == value)) {
        return 0;
    }
    // The clamp must come before the cast, since converting a double outside the int range is
    // undefined. Truncation goes toward zero: -3.9 gives -3, and 1e12 gives INT_MAX.
    return static_cast<int>(std::clamp(std::trunc(value), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A decimal or integer string's integer part: "40.7" is 40.
bool ReadIntegerPart(CDcmObjectCommon* object, unsigned long t, int& value)
{
    // Read as a double so that a fractional string is accepted, then cut to its integer part.
    double v = 0.0;
    if (!ReadValue(object, t, v)) {
        return false;
    }
    value = TruncToInt(v);
    return true;
}

// The bytes of a value, piece by piece, up to limit bytes (the rest is not kept).
struct ByteSink {
    // Not owned. The vector must outlive the GetValue call that feeds this sink.
    std::vector<BYTE>* bytes;
    size_t limit;
};

// Callback handed to GetValue by ReadBlocks; userInfo is the ByteSink. Pieces past the limit are
// dropped but still answered with normal completion, so an overlong value comes back shortened
// instead of as an error.
MC_STATUS ReceiveBytes(int, unsigned long, void* userInfo, int dataSize, void* dataBuffer, int, int)
{
    auto* sink = static_cast<ByteSink*>(userInfo);
    if (dataSize > 0 && dataBuffer != nullptr && sink->bytes->size() < sink->limit) {
        // Takes only what still fits: with a limit of 10 and 8 bytes held, a piece of 6 adds 2.
        // The test above keeps the subtraction from wrapping around.
        const size_t take = std::min(static_cast<size_t>(dataSize), sink->limit - sink->bytes->size());
        const BYTE* data = static_cast<const BYTE*>(dataBuffer);
        sink->bytes->insert(sink->bytes->end(), data, data + take);
    }
    return MC_NORMAL_COMPLETION;
}

std::vector<BYTE> ReadBlocks(CDcmObjectCommon* object, unsigned long t, size_t limit)
{
    std::vector<BYTE> bytes;
    ByteSink sink{&bytes, limit};
    if (object->GetValue(t, &sink, ReceiveBytes) != DCM_SUCCESS) {
        // Pieces received before a failure are thrown away, so a half-read value is not passed on.
        // The caller sees the same empty vector as for an empty value.
        bytes.clear();
    }
    return bytes;
}

// The words of LUT Data: US or SS values one by one, OW data as one block.
std::vector<WORD> ReadLUTWords(CDcmObjectCommon* item)
{
    MC_VR vr{};
    int count = 0;
    if (item->GetAttributeInfo(tag::LUTData, &vr, &count) != DCM_SUCCESS || count <= 0) {
        return {};
    }
    // The value representation decides the route: OW is fetched as a byte block through the
    // callback, anything else as separate numbers.
    if (vr != OW) {
        std::vector<WORD> words;
        for (int i = 0; i < count && words.size() < kMaxLUTEntries; ++i) {
            int v = 0;
            // The first pass must use GetValue to start the iteration. One unreadable value
            // discards the whole table, because a gap would shift the entries after it.
            if ((i == 0 ? item->GetValue(tag::LUTData, &v) : item->GetNextValue(tag::LUTData, &v)) != DCM_SUCCESS) {
                return {};
            }
            // Keeps the low 16 bits, so a signed -1 is stored as 65535.
            words.push_back(static_cast<WORD>(v));
        }
        return words;
    }
    const std::vector<BYTE> bytes = ReadBlocks(item, tag::LUTData, kMaxLUTEntries * 2);
    // An odd last byte is dropped: 5 bytes make 2 words.
    std::vector<WORD> words(bytes.size() / 2);
    for (size_t i = 0; i < words.size(); ++i) {
        // Joined low byte first, whatever the byte order of the machine: 0x34 0x12 becomes 0x1234.
        words[i] = static_cast<WORD>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return words;
}

// One LUT of an item: descriptor and data. False (and no table) when the data holds fewer
// entries than the descriptor declares (8-bit entries may come two a word).
bool GetLUTData(CDcmObjectCommon* item, int& entries, WORD& firstMapped, int& bits, std::vector<WORD>& data)
{
    // Cleared before the first possible return, so a false result leaves no old table behind. The
    // other outputs are set only on success.
    data.clear();
    int n = 0;
    int first = 0;
    int depth = 0;
    if (!ReadValue(item, tag::LUTDescriptor, n) || !ReadValue(item, tag::LUTDescriptor, first, 1) ||
        !ReadValue(item, tag::LUTDescriptor, depth, 2)) {
        return false;
    }
    std::vector<WORD> words = ReadLUTWords(item);
    // A declared count of 0 means 65536 entries, because 65536 does not fit in the 16-bit
    // descriptor field.
    const size_t declared = n <= 0 ? kMaxLUTEntries : static_cast<size_t>(n);
    // At a depth of 8, half the words are enough: 256 entries need 128 words, and 255 also need
    // 128 because the last word is half used. Packed data is accepted but not unpacked here; the
    // words are handed over as read.
    const size_t needed = depth == 8 ? (declared + 1) / 2 : declared;
    if (words.size() < needed) {
        return false;
    }
    // The declared count is passed on as it stands, so a full table is reported as 0 entries. The
    // number of words held is data.size().
    entries = n;
    firstMapped = static_cast<WORD>(first);
    bits = depth;
    data = std::move(words);
    return true;
}

// The first item of a sequence.
bool FirstItem(CDcmObjectCommon* object, unsigned long sequence, CDcmItem& item)
{
    return object->GetValue(sequence, &item) == DCM_SUCCESS;
}

// Without a frame list the reference covers the whole image, so the answer is true for whatever
// frame is asked. With the list 1, 3 frame 3 matches and frame 2 does not.
bool ListsFrame(CDcmItem& reference, int frame)
{
    int count = 0;
    if (reference.GetValueCount(tag::ReferencedFrameNumber, &count) != DCM_SUCCESS || count <= 0) {
        return true;
    }
    const std::vector<int> frames = ReadValues<int>(&reference, tag::ReferencedFrameNumber);
    return std::find(frames.begin(), frames.end(), frame) != frames.end();
}

// Whether an item with an optional Referenced Image Sequence applies to the image and frame.
bool AppliesTo(CDcmItem& item, const CString& uid, int frame)
{
    // An item without references applies to all images. One whose reference sequence is present
    // but yields no matching reference applies to none, so absence and emptiness must not be
    // treated alike.
    if (!IsPresent(&item, tag::ReferencedImageSequence)) {
        return true;
    }
    CDcmItem reference(1);
    for (DCMRESULT r = item.GetValue(tag::ReferencedImageSequence, &reference); r == DCM_SUCCESS;
         r = item.GetNextValue(tag::ReferencedImageSequence, &reference)) {
        // UID and frame must match within the same reference. If image A is listed with frame 1
        // and image B with frame 2, then frame 1 of B is not covered.
        if (TextOf(&reference, tag::ReferencedSOPInstanceUID).CompareNoCase(uid) == 0 &&
            ListsFrame(reference, frame)) {
            return true;
        }
    }
    return false;
}

// Calls process(item) for each item of the sequence that applies, in order; false when the
// object has no such sequence.
template <typename Process>
bool ForEachApplicable(CDcmObjectCommon* object, unsigned long sequence, const CString& uid, int frame,
                       Process process)
{
    // False means only that the sequence is absent. If it is there but no item applies, the result
    // is true and process has not run; GetVOILUT and GetDisplayTransformation then skip their
    // resets and the record keeps its earlier values.
    if (!IsPresent(object, sequence)) {
        return false;
    }
    // One item object is reused for the whole loop, so process must copy what it needs and not
    // hold on to the reference.
    CDcmItem item(1);
    for (DCMRESULT r = object->GetValue(sequence, &item); r == DCM_SUCCESS;
         r = object->GetNextValue(sequence, &item)) {
        if (AppliesTo(item, uid, frame)) {
            process(item);
        }
    }
    return true;
}

// The VOI LUT of the first VOI LUT Sequence item, with its explanation; false and no
// table when there is none or it cannot be read.
bool ReadVOITable(CDcmObjectCommon* object, CXGSPSInfo& record)
{
    CDcmItem lut(1);
    if (!FirstItem(object, tag::VOILUTSequence, lut) ||
        !GetLUTData(&lut, record.m_nVOILUTEntries, record.m_nVOILUTFirstMapped, record.m_nVOILUTBits,
                    record.m_voiLUT)) {
        // Needed for the case where there is no first item: GetLUTData is then not called, and a
        // table from an earlier read would stay in the record.
        record.m_voiLUT.clear();
        return false;
    }
    // Replaced only together with a table that was read; after a failure the former explanation
    // stays, so it means something only while m_voiLUT is filled.
    record.m_strVOILUTExplanation = TextOf(&lut, tag::LUTExplanation);
    return true;
}

// One applicable Softcopy VOI LUT item: its window, or its LUT.
void ProcessVOISequence(CDcmItem& item, CXGSPSInfo& record)
{
    int center = 0;
    // The centre decides whether the item has a window. A centre without a width gives width 0,
    // the value the record uses for no window.
    if (ReadIntegerPart(&item, tag::WindowCenter, center)) {
        double width = 0.0;
        ReadValue(&item, tag::WindowWidth, width);
        record.m_nWindowCenter = center;
        // Cut to an integer and held in 0..65535 before the cast to WORD, which would otherwise
        // wrap: 350.9 gives 350, -5 gives 0 and 70000 gives 65535 instead of 4464.
        record.m_nWindowWidth = static_cast<WORD>(std::clamp(TruncToInt(width), 0, 0xFFFF));
        // A window replaces a table left by an earlier item or read. This has to happen before the
        // table below is read: an item with both then ends with its own LUT and its window values
        // side by side.
        record.m_voiLUT.clear();
    }
    if (IsPresent(&item, tag::VOILUTSequence)) {
        ReadVOITable(&item, record);
    }
}

// The image's own VOI: a VOI LUT, else the first window; 0 when it has neither.
int ReadImageVOI(CDcmObjectCommon* object, CXGSPSInfo& record)
{
    // The LUT wins over a window. When a table is read the window fields are not touched, so they
    // may still hold older values.
    if (ReadVOITable(object, record)) {
        return 1;
    }
    double center = 0.0;
    double width = 0.0;
    if (ReadValue(object, tag::WindowCenter, center) && ReadValue(object, tag::WindowWidth, width)) {
        record.m_nWindowCenter = TruncToInt(center);
        record.m_nWindowWidth = TruncToInt(width);
        return 1;
    }
    // Width 0 marks the absence of a window; the centre keeps its old value and has no meaning
    // then.
    record.m_nWindowWidth = 0;
    return 0;
}

// ---- Shutters --------------------------------------------------------------------------

// Columns and rows of the mask: the object's, or the record's when the object has no Rows.
bool MaskSize(CDcmObjectCommon* object, const CXGSPSInfo& record, int& columns, int& rows)
{
    unsigned short r = 0;
    unsigned short c = 0;
    // Rows alone decides where both sizes come from, so object and record are not mixed. Rows
    // without Columns gives 0 columns, which fails the test below and means no mask.
    if (ReadValue(object, tag::Rows, r)) {
        ReadValue(object, tag::Columns, c);
        columns = c;
        rows = r;
    } else {
        columns = record.m_nColumns;
        rows = record.m_nRows;
    }
    // Multiplied as long long because two 16-bit sizes can overflow an int: 65535 x 65535 is
    // 4294836225. The limit is inclusive, so 16384 x 16384 just passes.
    return columns > 0 && rows > 0 && static_cast<long long>(columns) * rows <= kMaxMaskPixels;
}

// A mask of columns x rows bytes, every pixel covered; empty when it cannot be allocated.
std::vector<BYTE> CoveredMask(int columns, int rows)
{
    try {
        return std::vector<BYTE>(static_cast<size_t>(columns) * static_cast<size_t>(rows), kCovered);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// Opens columns left..right-1 of rows upper..lower-1, clipped to the mask.
void OpenBox(std::vector<BYTE>& mask, int columns, int rows, int left, int upper, int right, int lower)
{
    // Clipping lets callers pass edges straight from the data: left -5 and right 2000 on a mask
    // 512 columns wide opens columns 0 to 511.
    left = std::max(left, 0);
    upper = std::max(upper, 0);
    right = std::min(right, columns);
    lower = std::min(lower, rows);
    for (int y = upper; y < lower; ++y) {
        // A reversed box, or one wholly beside the mask, has right at or below left. A negative
        // difference cast to size_t would be an enormous length for memset.
        if (left < right) {
            std::memset(mask.data() + static_cast<size_t>(y) * columns + left, 0, static_cast<size_t>(right - left));
        }
    }
}

void MakeRectangleShutter(CDcmObjectCommon* object, CXGSPSInfo& record, std::vector<BYTE>& mask, int columns,
                          int rows)
{
    // The edges go straight into the record and the box is opened from there. An edge missing from
    // the object therefore takes the value the record already had.
    ReadValue(object, tag::ShutterLeftVerticalEdge, record.m_nShutterLeft);
    ReadValue(object, tag::ShutterRightVerticalEdge, record.m_nShutterRight);
    ReadValue(object, tag::ShutterUpperHorizontalEdge, record.m_nShutterUpper);
    // The lower edge is read last and gates the opening: without it the mask stays fully covered.
    if (ReadValue(object, tag::ShutterLowerHorizontalEdge, record.m_nShutterLower)) {
        OpenBox(mask, columns, rows, record.m_nShutterLeft, record.m_nShutterUpper, record.m_nShutterRight,
                record.m_nShutterLower);
    }
}

// A coordinate held inside 0..count.
int ClampToCount(double v, int count)
{
    // Clamped while still a double, so the cast cannot overflow. The cast drops the fraction: 2.7
    // gives 2.
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(count)));
}

// Opens the filled ellipse inscribed in the box left..right, top..bottom (right and bottom
// excluded): the pixels whose centres lie inside it.
void OpenEllipse(std::vector<BYTE>& mask, int columns, int rows, double left, double top, double right,
                 double bottom)
{
    const double a = (right - left) / 2.0;
    const double b = (bottom - top) / 2.0;
    // An empty or reversed box opens nothing, and the divisions by a and b below need them above
    // zero.
    if (a <= 0.0 || b <= 0.0) {
        return;
    }
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    // The box is cut to the mask before the loops, which bounds the indexes and spares pixels that
    // cannot be inside.
    const int y0 = ClampToCount(top, rows);
    const int y1 = ClampToCount(bottom, rows);
    const int x0 = ClampToCount(left, columns);
    const int x1 = ClampToCount(right, columns);
    for (int y = y0; y < y1; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        for (int x = x0; x < x1; ++x) {
            const double dx = (x + 0.5 - cx) / a;
            // Pixel centres lie at +0.5. In the box 0..4 by 0..4, a and b are 2 and the centre is
            // 2: pixel (0, 0) has dx = dy = -0.75, sum 1.125, and stays covered; pixel (1, 0) has
            // dx = -0.25, sum 0.625, and is opened.
            if (dx * dx + dy * dy <= 1.0) {
                mask[static_cast<size_t>(y) * columns + x] = 0;
            }
        }
    }
}

void MakeCircularShutter(CDcmObjectCommon* object, CXGSPSInfo& record, std::vector<BYTE>& mask, int columns,
                         int rows)
{
    // The centre is stored row first, column second, the reverse of x, y order.
    ReadValue(object, tag::CenterOfCircularShutter, record.m_nCircleCenterRow, 0);
    ReadValue(object, tag::CenterOfCircularShutter, record.m_nCircleCenterColumn, 1);
    if (ReadValue(object, tag::RadiusOfCircularShutter, record.m_nCircleRadius)) {
        const double c = record.m_nCircleCenterColumn;
        const double r = record.m_nCircleCenterRow;
        const double radius = record.m_nCircleRadius;
        // The box is drawn in by one pixel on both sides: centre column 100 with radius 50 gives
        // 51 to 149, that is columns 51..148. With radius 1 the box has no width and nothing is
        // opened.
        OpenEllipse(mask, columns, rows, c - radius + 1, r - radius + 1, c + radius - 1, r + radius - 1);
    }
}

// Opens the pixels whose centres lie inside the polygon by the even-odd rule.
void OpenPolygon(std::vector<BYTE>& mask, int columns, int rows, const std::vector<POINT>& polygon)
{
    const size_t n = polygon.size();
    // Fewer than three vertices enclose no area, so the mask stays covered.
    if (n < 3) {
        return;
    }
    std::vector<double> crossings;
    for (int y = 0; y < rows; ++y) {
        // Vertices have integer coordinates, so a scan line at y + 0.5 cannot pass through one.
        // This spares the special cases of the even-odd rule at corners.
        const double py = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < n; ++i) {
            const POINT& p = polygon[i];
            // The modulo joins the last vertex to the first, so the polygon need not repeat its
            // starting point.
            const POINT& q = polygon[(i + 1) % n];
            // True when the ends lie on different sides of the scan line. Horizontal edges fail
            // this test, which also keeps dy below from being zero.
            if ((p.y <= py) != (q.y <= py)) {
                const double px = p.x;
                const double dy = static_cast<double>(q.y) - p.y;
                // Linear interpolation along the edge: from (0, 0) to (10, 4) at py = 1.5 the
                // crossing is at 1.5 * 10 / 4 = 3.75.
                crossings.push_back(px + (py - p.y) * (static_cast<double>(q.x) - px) / dy);
            }
        }
        // Crossings arrive in vertex order. Sorted, they can be taken in pairs, the inside lying
        // between the first and second, the third and fourth, and so on; a closed outline gives an
        // even number of them.
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // Pixel x is inside when crossings[k] <= x + 0.5 < crossings[k + 1].
            const int from = ClampToCount(std::ceil(crossings[k] - 0.5), columns);
            // Crossings at 2.0 and 5.0 give from = ceil(1.5) = 2 and to = ceil(4.5) = 5, so pixels
            // 2, 3 and 4 are opened. The end is exclusive, so two polygons sharing an edge do not
            // both claim a pixel.
            const int to = ClampToCount(std::ceil(crossings[k + 1] - 0.5), columns);
            for (int x = from; x < to; ++x) {
                mask[static_cast<size_t>(y) * columns + x] = 0;
            }
        }
    }
}

void MakePolygonalShutter(CDcmObjectCommon* object, CXGSPSInfo& record, std::vector<BYTE>& mask, int columns,
                          int rows)
{
    const std::vector<int> values = ReadValues<int>(object, tag::VerticesOfThePolygonalShutter);
    std::vector<POINT> polygon;
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        // Vertices come as row, column pairs and are swapped into x, y: the values 10, 20 become x
        // = 20, y = 10. An odd last value has no partner and is left out by the loop condition.
        polygon.push_back(POINT{values[i + 1], values[i]});
    }
    record.m_polygon.insert(record.m_polygon.end(), polygon.begin(), polygon.end());
    OpenPolygon(mask, columns, rows, polygon);
}

// The overlay bitmap named by Shutter Overlay Group: 1 marks a covered pixel. Without a
// readable overlay every pixel stays covered.
void MakeBitmapShutter(CDcmObjectCommon* object, std::vector<BYTE>& mask)
{
    unsigned short group = 0;
    // Overlay groups are even numbers; the sixteen from 0x6000 to 0x601E are accepted. Returning
    // here leaves the mask as CoveredMask made it.
    if (!ReadValue(object, tag::ShutterOverlayGroup, group) || group < 0x6000 || group > 0x601E || (group & 1) != 0) {
        return;
    }
    const size_t pixels = mask.size();
    // Group and element 3000 (Overlay Data) form the tag: 0x6002 gives 0x60023000. One bit per
    // pixel, rounded up to whole bytes, so 10 pixels need 2 bytes.
    std::vector<BYTE> bitmap = ReadBlocks(object, (static_cast<unsigned long>(group) << 16) | 0x3000UL, (pixels + 7) / 8);
    bitmap.resize((pixels + 7) / 8, 0);
    for (size_t k = 0; k < pixels; ++k) {
        // Bits are taken lowest first: pixel 10 is bit 2 of byte 1. They run on from row to row
        // without padding, which assumes an overlay of the same columns and rows as the mask.
        mask[k] = static_cast<BYTE>((bitmap[k >> 3] >> (k & 7)) & 1);
    }
}

// ---- Annotations -----------------------------------------------------------------------

int UnitsOf(CDcmObjectCommon* object, unsigned long t)
{
    // Only the exact term PIXEL selects pixel units; a missing or different value counts as
    // display units.
    return TextOf(object, t) == L"PIXEL" ? GSPS_UNITS_PIXEL : GSPS_UNITS_DISPLAY;
}

bool ReadPoint(CDcmObjectCommon* object, unsigned long t, GSPSDoublePoint& point)
{
    float x = 0.0F;
    float y = 0.0F;
    // Both coordinates are required before the point is written, so a half-read pair cannot mix
    // with old values.
    if (!ReadValue(object, t, x, 0) || !ReadValue(object, t, y, 1)) {
        return false;
    }
    point.x = x;
    point.y = y;
    return true;
}

std::unique_ptr<GSPS_TEXT_OBJECT> ProcessAnnotationText(CDcmItem& item)
{
    auto text = std::make_unique<GSPS_TEXT_OBJECT>();
    text->strText = TextOf(&item, tag::UnformattedTextValue);
    ReadPoint(&item, tag::BoundingBoxTopLeftHandCorner, text->boxTopLeft);
    text->bBoundingBox = ReadPoint(&item, tag::BoundingBoxBottomRightHandCorner, text->boxBottomRight) ? 1 : 0;
    text->nBoundingBoxUnits = UnitsOf(&item, tag::BoundingBoxAnnotationUnits);
    const CString justification = TextOf(&item, tag::BoundingBoxTextHorizontalJustification);
    // A missing or unknown justification falls to centre.
    text->nJustification = justification == L"LEFT"    ? GSPS_JUSTIFY_LEFT
                           : justification == L"RIGHT" ? GSPS_JUSTIFY_RIGHT
                                                       : GSPS_JUSTIFY_CENTER;
    text->bAnchorPoint = ReadPoint(&item, tag::AnchorPoint, text->anchor) ? 1 : 0;
    text->nAnchorPointUnits = UnitsOf(&item, tag::AnchorPointAnnotationUnits);
    text->bAnchorVisible = TextOf(&item, tag::AnchorPointVisibility) == L"Y" ? 1 : 0;
    return text;
}

int GraphicTypeOf(const CString& type)
{
    if (type == L"POINT") {
        return GSPS_GRAPHIC_POINT;
    }
    if (type == L"POLYLINE") {
        return GSPS_GRAPHIC_POLYLINE;
    }
    if (type == L"INTERPOLATED") {
        return GSPS_GRAPHIC_INTERPOLATED;
    }
    // The ellipse is also the fallback: a missing or unknown type ends up here.
    return type == L"CIRCLE" ? GSPS_GRAPHIC_CIRCLE : GSPS_GRAPHIC_ELLIPSE;
}

std::unique_ptr<GSPS_GRAPHIC_OBJECT> ProcessAnnotationGraphic(CDcmItem& item)
{
    auto graphic = std::make_unique<GSPS_GRAPHIC_OBJECT>();
    graphic->nUnits = UnitsOf(&item, tag::GraphicAnnotationUnits);
    graphic->nGraphicType = GraphicTypeOf(TextOf(&item, tag::GraphicType));
    graphic->bFilled = TextOf(&item, tag::GraphicFilled) == L"Y" ? 1 : 0;
    const std::vector<float> data = ReadValues<float>(&item, tag::GraphicData);
    // Graphic Data is a flat list of x, y pairs; an odd last value is dropped.
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        graphic->points.push_back(GSPSDoublePoint{data[i], data[i + 1]});
    }
    // A stated count beyond the points read would send readers past the list.
    const int available = static_cast<int>(graphic->points.size());
    // Preset to the number of points read, which remains in force when the object states no count.
    int count = available;
    ReadValue(&item, tag::NumberOfGraphicPoints, count);
    // With 5 points read, a stated 8 gives 5, a stated 3 gives 3 and a negative count gives 0. The
    // list itself is not shortened, so readers must go by nPoints.
    graphic->nPoints = std::clamp(count, 0, available);
    return graphic;
}

// The text and graphic objects of one applicable Graphic Annotation item, appended.
void ProcessAnnotationSequence(CDcmItem& annotation, CXGSPSInfo& record)
{
    // The same item is read into for both sequences. This works because the two conversion
    // functions copy what they need into a new object, which is then handed to the record.
    CDcmItem item(1);
    for (DCMRESULT r = annotation.GetValue(tag::TextObjectSequence, &item); r == DCM_SUCCESS;
         r = annotation.GetNextValue(tag::TextObjectSequence, &item)) {
        record.TakeTextObject(ProcessAnnotationText(item));
    }
    for (DCMRESULT r = annotation.GetValue(tag::GraphicObjectSequence, &item); r == DCM_SUCCESS;
         r = annotation.GetNextValue(tag::GraphicObjectSequence, &item)) {
        record.TakeGraphicObject(ProcessAnnotationGraphic(item));
    }
}

// ---- Displayed area --------------------------------------------------------------------

// Sets the size mode by its name; an unknown name keeps the mode.
void ReadSizeMode(CDcmObjectCommon* object, CXGSPSInfo& record)
{
    static const struct {
        const wchar_t* name;
        int mode;
    } kModes[] = {{L"SCALE TO FIT", GSPS_SIZE_SCALE_TO_FIT},
                  {L"TRUE SIZE", GSPS_SIZE_TRUE_SIZE},
                  {L"MAGNIFY", GSPS_SIZE_MAGNIFY},
                  {L"FIT 100", GSPS_SIZE_FIT_100},
                  {L"BREAST FIT SIZE", GSPS_SIZE_BREAST_FIT}};
    const CString name = TextOf(object, tag::PresentationSizeMode);
    // Names must match exactly. A missing attribute gives an empty name, which matches none of the
    // modes and so also keeps the current one.
    for (const auto& m : kModes) {
        if (name == m.name) {
            record.m_nSizeMode = m.mode;
        }
    }
}

void ReadCorner(CDcmObjectCommon* object, unsigned long t, int& column, int& row)
{
    int c = 0;
    int r = 0;
    // Column comes first here, unlike the shutter attributes. Both values are needed before either
    // is written, so a corner is replaced whole or not at all.
    if (ReadValue(object, t, c, 0) && ReadValue(object, t, r, 1)) {
        column = c;
        row = r;
    }
}

// Row spacing first, column spacing second (0 without a second value).
void ReadSpacing(CDcmObjectCommon* object, unsigned long t, CXGSPSInfo& record)
{
    // If even the first value is missing, both spacings stay as they were; callers that want a
    // clean start must zero them beforehand.
    if (ReadValue(object, t, record.m_dRowSpacing, 0) && !ReadValue(object, t, record.m_dColumnSpacing, 1)) {
        record.m_dColumnSpacing = 0.0;
    }
}

// One applicable Displayed Area Selection item.
void ProcessDisplaySequence(CDcmItem& item, CXGSPSInfo& record)
{
    // When several items apply they are processed in order and the later one overwrites.
    // Attributes an item lacks keep what the record held before it.
    ReadCorner(&item, tag::DisplayedAreaTopLeftHandCorner, record.m_nDisplayedTLHCColumn, record.m_nDisplayedTLHCRow);
    ReadCorner(&item, tag::DisplayedAreaBottomRightHandCorner, record.m_nDisplayedBRHCColumn,
               record.m_nDisplayedBRHCRow);
    ReadSizeMode(&item, record);
    ReadSpacing(&item, tag::PresentationPixelSpacing, record);
    double vertical = 0.0;
    double horizontal = 0.0;
    // Vertical comes first. The ratio is taken only as a pair, because one half combined with an
    // old other half would be a wrong shape.
    if (ReadValue(&item, tag::PresentationPixelAspectRatio, vertical, 0) &&
        ReadValue(&item, tag::PresentationPixelAspectRatio, horizontal, 1)) {
        record.m_dAspectVertical = vertical;
        record.m_dAspectHorizontal = horizontal;
    }
    ReadValue(&item, tag::PresentationPixelMagnificationRatio, record.m_dMagnification);
}

// Spacing and aspect ratio are left out on purpose of the callers' differing needs:
// GetDisplayTransformation reads them from the image in one branch and sets fixed values in the
// other.
void ResetDisplayedArea(CXGSPSInfo& record)
{
    record.m_nDisplayedTLHCColumn = 0;
    record.m_nDisplayedTLHCRow = 0;
    record.m_nDisplayedBRHCColumn = 0;
    record.m_nDisplayedBRHCRow = 0;
    record.m_nSizeMode = GSPS_SIZE_SCALE_TO_FIT;
    record.m_dMagnification = 1.0;
}

}  // namespace

// Fills the record from one presentation state, part by part. The parts' results are not looked
// at, so one that is missing or unreadable does not stop those after it; the return value is 0
// only for a null argument.
int CXGSPSObject::GSPSApplier(CDcmObjectCommon* presentationState, CXGSPSInfo* record, const CString& sopInstanceUID,
                              int frame)
{
    if (presentationState == nullptr || record == nullptr) {
        return 0;
    }
    record->m_nModalityOffset = 0;
    // Must be set before the readers run. A non-empty UID makes GetVOILUT, GetPresentationLUT and
    // GetDisplayTransformation read presentation-state attributes; an empty one makes them read
    // the image's own. UID and frame stay set after the call and steer later calls too.
    m_strSOPInstanceUID = sopInstanceUID;
    m_nFrame = frame;
    GetModalityLUT(presentationState, record);
    GetVOILUT(presentationState, record);
    GetPresentationLUT(presentationState, record);
    GetShutter(presentationState, record);
    GetSpatialTransformation(presentationState, record);
    GetDisplayTransformation(presentationState, record);
    GetAnnotation(presentationState, record);
    return 1;
}

// Reads a single part, in image or presentation-state manner depending on the UID now held by this
// object. The result is 1 in all cases, null arguments and unhandled numbers included, so it does
// not tell whether anything was read.
int CXGSPSObject::GetGSPSModule(unsigned int module, CDcmObjectCommon* object, CXGSPSInfo* record)
{
    if (object == nullptr || record == nullptr) {
        return 1;
    }
    switch (module) {
    case 0: GetModalityLUT(object, record); break;
    case 1: GetShutter(object, record); break;
    case 2: GetVOILUT(object, record); break;
    case 3: GetPresentationLUT(object, record); break;
    case 5: GetSpatialTransformation(object, record); break;
    case 6: GetDisplayTransformation(object, record); break;
    default: break;
    }
    return 1;
}

int CXGSPSObject::GetModalityLUT(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    unsigned short representation = 0;
    unsigned short stored = 0;
    unsigned short samples = 0;
    unsigned short allocated = 0;
    ReadValue(object, tag::PixelRepresentation, representation);
    ReadValue(object, tag::BitsStored, stored);
    ReadValue(object, tag::SamplesPerPixel, samples);
    // The depth is Bits Stored, but it is taken only if Bits Allocated is present as well;
    // otherwise it is 0.
    record->m_nBitDepth = ReadValue(object, tag::BitsAllocated, allocated) ? stored : 0;
    record->m_nPixelRepresentation = representation;
    record->m_modalityLUT.clear();
    // The intercept decides: when it is there, the Modality LUT Sequence is not looked at and the
    // table stays empty.
    if (ReadValue(object, tag::RescaleIntercept, record->m_dRescaleIntercept)) {
        // Without a slope the rescale is the identity slope.
        record->m_dRescaleSlope = 1.0;
        ReadValue(object, tag::RescaleSlope, record->m_dRescaleSlope);
        return 1;
    }
    // Slope 0 tells readers that no rescale applies. The intercept is not reset, so the slope has
    // to be tested first.
    record->m_dRescaleSlope = 0.0;
    CDcmItem lut(1);
    if (!FirstItem(object, tag::ModalityLUTSequence, lut)) {
        return 1;
    }
    int bits = 0;
    // The LUT's bit depth is read but not kept in the record. The result is 0 only when an item
    // exists and its table cannot be read; having no modality LUT at all counts as success.
    return GetLUTData(&lut, record->m_nModalityLUTEntries, record->m_nModalityLUTFirstMapped, bits,
                      record->m_modalityLUT)
               ? 1
               : 0;
}

int CXGSPSObject::GetVOILUT(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    if (m_strSOPInstanceUID.IsEmpty()) {
        return ReadImageVOI(object, *record);
    }
    const bool present = ForEachApplicable(object, tag::SoftcopyVOILUTSequence, m_strSOPInstanceUID, m_nFrame,
                                           [record](CDcmItem& item) { ProcessVOISequence(item, *record); });
    // Only a missing sequence resets the VOI. If the sequence exists but no item applies to this
    // image and frame, the window or table already in the record stays in force.
    if (!present) {
        record->m_voiLUT.clear();
        record->m_nWindowWidth = 0;
        return 0;
    }
    return 1;
}

int CXGSPSObject::GetPresentationLUT(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    CString text;
    if (m_strSOPInstanceUID.IsEmpty()) {
        ReadText(object, tag::PhotometricInterpretation, text);
        // MONOCHROME1 shows its lowest values as white, hence the inverse shape. Find accepts the
        // term anywhere in the text, so surrounding characters do not matter.
        record->m_nPresentationShape = text.Find(L"MONOCHROME1") >= 0   ? GSPS_SHAPE_INVERSE
                                       : text.Find(L"MONOCHROME2") >= 0 ? GSPS_SHAPE_IDENTITY
                                                                        : GSPS_SHAPE_OTHER;
        return 1;
    }
    // Cleared before the shape is read, so that a state giving only a shape does not leave an
    // older table in the record.
    record->m_presentationLUT.clear();
    if (ReadText(object, tag::PresentationLUTShape, text)) {
        record->m_nPresentationShape = text == L"INVERSE"    ? GSPS_SHAPE_INVERSE
                                       : text == L"IDENTITY" ? GSPS_SHAPE_IDENTITY
                                                             : GSPS_SHAPE_OTHER;
        return 1;
    }
    CDcmItem lut(1);
    if (FirstItem(object, tag::PresentationLUTSequence, lut)) {
        return GetLUTData(&lut, record->m_nPresentationLUTEntries, record->m_nPresentationLUTFirstMapped,
                          record->m_nPresentationLUTBits, record->m_presentationLUT)
                   ? 1
                   : 0;
    }
    // With neither a shape nor a table the values pass through unchanged.
    record->m_nPresentationShape = GSPS_SHAPE_IDENTITY;
    return 1;
}

int CXGSPSObject::GetShutter(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    // Mask, value and kind are reset before the shape is looked for, so an object without a
    // shutter removes the one read before.
    record->m_shutterMask.clear();
    record->m_nShutterPresentationValue = 0;
    // Only a shutter read is written again when the record is saved.
    record->m_nShutterKind = GSPS_SHUTTER_NONE;
    CString shape;
    if (!ReadText(object, tag::ShutterShape, shape)) {
        return 0;
    }
    int columns = 0;
    int rows = 0;
    const bool known = shape == L"RECTANGULAR" || shape == L"CIRCULAR" || shape == L"POLYGONAL" || shape == L"BITMAP";
    // A presentation state without Rows takes its size from the record, so the image's columns and
    // rows must be in the record before this call. With an unknown shape or no usable size the
    // mask stays empty, yet the presentation value is still read and the result is 1.
    if (known && MaskSize(object, *record, columns, rows)) {
        std::vector<BYTE> mask = CoveredMask(columns, rows);
        if (!mask.empty()) {
            if (shape == L"RECTANGULAR") {
                MakeRectangleShutter(object, *record, mask, columns, rows);
                record->m_nShutterKind = GSPS_SHUTTER_RECTANGULAR;
            } else if (shape == L"CIRCULAR") {
                MakeCircularShutter(object, *record, mask, columns, rows);
                record->m_nShutterKind = GSPS_SHUTTER_CIRCULAR;
            } else if (shape == L"POLYGONAL") {
                MakePolygonalShutter(object, *record, mask, columns, rows);
                record->m_nShutterKind = record->m_polygon.empty() ? GSPS_SHUTTER_NONE : GSPS_SHUTTER_POLYGONAL;
            } else {
                // No kind is set for a bitmap, so the kind stays none although a mask is stored;
                // the mask, not the kind, shows whether pixels are covered.
                MakeBitmapShutter(object, mask);
            }
            record->m_shutterMask = std::move(mask);
        }
    }
    ReadValue(object, tag::ShutterPresentationValue, record->m_nShutterPresentationValue);
    return 1;
}

int CXGSPSObject::GetSpatialTransformation(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    CString flip;
    record->m_nRotation = 0;
    // The flip attribute gates the whole part: without it a rotation in the object is ignored and
    // the record ends with rotation 0 and no flip.
    if (!ReadText(object, tag::ImageHorizontalFlip, flip)) {
        record->m_nHorizontalFlip = 0;
        return 0;
    }
    ReadValue(object, tag::ImageRotation, record->m_nRotation);
    record->m_nHorizontalFlip = flip == L"Y" ? 1 : 0;
    return 1;
}

int CXGSPSObject::GetDisplayTransformation(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    if (m_strSOPInstanceUID.IsEmpty()) {
        ResetDisplayedArea(*record);
        // Zeroed first because ReadSpacing leaves both values alone when the image has no Pixel
        // Spacing; 0 then stands for unknown.
        record->m_dRowSpacing = 0.0;
        record->m_dColumnSpacing = 0.0;
        ReadSpacing(object, tag::PixelSpacing, *record);
        int vertical = 0;
        int horizontal = 0;
        const bool aspect = ReadValue(object, tag::PixelAspectRatio, vertical, 0) &&
                            ReadValue(object, tag::PixelAspectRatio, horizontal, 1);
        // Both numbers or neither: an incomplete ratio becomes 1 to 1, square pixels.
        record->m_dAspectVertical = aspect ? vertical : 1.0;
        record->m_dAspectHorizontal = aspect ? horizontal : 1.0;
        return 1;
    }
    const bool present = ForEachApplicable(object, tag::DisplayedAreaSelectionSequence, m_strSOPInstanceUID, m_nFrame,
                                           [record](CDcmItem& item) { ProcessDisplaySequence(item, *record); });
    // As with the VOI, the defaults are set only when the sequence is absent. Where it exists
    // without an applicable item, the earlier area, spacing and aspect ratio remain.
    if (!present) {
        ResetDisplayedArea(*record);
        record->m_dRowSpacing = 0.0;
        record->m_dColumnSpacing = 0.0;
        record->m_dAspectVertical = 1.0;
        record->m_dAspectHorizontal = 1.0;
        return 0;
    }
    return 1;
}

int CXGSPSObject::GetAnnotation(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    // Nothing is cleared beforehand, and the objects are appended to those already in the record.
    // The result is 1 as soon as the sequence exists, even if no item applied.
    return ForEachApplicable(object, tag::GraphicAnnotationSequence, m_strSOPInstanceUID, m_nFrame,
                             [record](CDcmItem& item) { ProcessAnnotationSequence(item, *record); })
               ? 1
               : 0;
}

// Stands apart from GSPSApplier and GetGSPSModule, which do not call it, and so makes its own null
// checks. It uses neither the stored UID nor the frame.
int CXGSPSObject::GetMask(CDcmObjectCommon* object, CXGSPSInfo* record)
{
    CDcmItem mask(1);
    if (object == nullptr || record == nullptr || !FirstItem(object, tag::MaskSubtractionSequence, mask)) {
        return 0;
    }
    std::vector<int> ranges = ReadValues<int>(&mask, tag::ApplicableFrameRange);
    // Ranges are pairs of first and last frame. The integer division drops an unpaired last value:
    // 5 values become 4, which makes 2 ranges.
    ranges.resize(ranges.size() / 2 * 2);
    // Counted before the move below, after which the contents of the local vector can no longer be
    // relied on.
    record->m_nFrameRangeCount = static_cast<int>(ranges.size() / 2);
    record->m_frameRanges = std::move(ranges);
    const CString operation = TextOf(&mask, tag::MaskOperation);
    // Only the fields of the operation found are written. Those of the other one keep their former
    // contents.
    if (operation == L"AVG_SUB") {
        record->m_maskFrames = ReadValues<WORD>(&mask, tag::MaskFrameNumbers);
        record->m_nMaskFrameCount = static_cast<int>(record->m_maskFrames.size());
    } else if (operation == L"TID") {
        short offset = 0;
        ReadValue(&mask, tag::TIDOffset, offset);
        // Read as signed and stored in a WORD: an offset of -1 is held as 65535, and casting back
        // to short restores it.
        record->m_nTIDOffset = static_cast<WORD>(offset);
    }
    ReadValue(&mask, tag::ContrastFrameAveraging, record->m_nContrastFrameAveraging);
    ReadValue(&mask, tag::MaskSubPixelShift, record->m_fMaskShiftX, 0);
    ReadValue(&mask, tag::MaskSubPixelShift, record->m_fMaskShiftY, 1);
    // Taken from the object itself, not from the mask item like the values above.
    ReadText(object, tag::RecommendedViewingMode, record->m_strRecommendedViewingMode);
    return 1;
}
