// The display shutters a frame's DICOM header declares, kept with the instance record so
// that every view of the image masks the same area.
#include "api/render2d/VParam2D.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"

#include <algorithm>
#include <vector>

namespace vparam2dshutter {

// Reads display shutters from a DICOM header into the instance record and paints the bitmap ones
// into the view's mask. ReadDCMShutters splits Shutter Shape into single names and sends each to
// the method for that kind, which adds a _DICOM_SHUTTER with shape 0 for a circle, 1 for a
// rectangle, 2 for a polygon or 3 for a bitmap. LayBitmapShutter later walks the instance's list
// and adds the bitmaps to m_gspsShutter, so it finds them only after the header has been read.
constexpr unsigned long kShutterShape = 0x00181600;
constexpr unsigned long kLeftVerticalEdge = 0x00181602;
constexpr unsigned long kRightVerticalEdge = 0x00181604;
constexpr unsigned long kUpperHorizontalEdge = 0x00181606;
constexpr unsigned long kLowerHorizontalEdge = 0x00181608;
constexpr unsigned long kCenterOfCircularShutter = 0x00181610;
constexpr unsigned long kRadiusOfCircularShutter = 0x00181612;
constexpr unsigned long kVerticesOfPolygonalShutter = 0x00181620;
constexpr unsigned long kShutterOverlayGroup = 0x00181623;
// Element numbers without a group, unlike the full tags above. The group named by the header
// supplies the upper 16 bits: 0x6002 with 0x3000 makes 0x60023000.
constexpr unsigned long kOverlayRows = 0x0010;
constexpr unsigned long kOverlayColumns = 0x0011;
constexpr unsigned long kOverlayOrigin = 0x0050;
constexpr unsigned long kOverlayBitsAllocated = 0x0100;
constexpr unsigned long kOverlayData = 0x3000;
// A plane larger than any image the viewer shows is refused rather than allocated.
constexpr long long kMaxOverlayPixels = 1LL << 28;

bool ReadInt(CDcmObject* header, unsigned long tag, int& value)
{
    return header->GetValue(tag, &value) == DCM_SUCCESS;
}

} // namespace vparam2dshutter

// The lower edge must be readable, and the box counts only if right exceeds left and bottom
// exceeds top. An empty or inverted one, such as left 50 and right 50, adds nothing and returns 0.
int CVParam2D::FillRectDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance)
{
    using namespace vparam2dshutter;
    if (header == nullptr || instance == nullptr)
        return 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    ReadInt(header, kLeftVerticalEdge, left);
    ReadInt(header, kRightVerticalEdge, right);
    ReadInt(header, kUpperHorizontalEdge, top);
    if (!ReadInt(header, kLowerHorizontalEdge, bottom) || right <= left || bottom <= top)
        return 0;
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    shutter->shape = 1;
    shutter->left = left;
    shutter->top = top;
    shutter->right = right;
    shutter->bottom = bottom;
    instance->AddDICOMShutter(std::move(shutter));
    return 1;
}

int CVParam2D::FillCircDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance)
{
    using namespace vparam2dshutter;
    if (header == nullptr || instance == nullptr)
        return 0;
    int row = 0;
    int column = 0;
    int radius = 0;
    // The centre is one element with two values, row first and column second, so the second is
    // fetched by asking for the next value of the same tag.
    if (header->GetValue(kCenterOfCircularShutter, &row) == DCM_SUCCESS)
        header->GetNextValue(kCenterOfCircularShutter, &column);
    if (!ReadInt(header, kRadiusOfCircularShutter, radius) || radius <= 0)
        return 0;
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    shutter->shape = 0;
    shutter->left = column + radius;
    shutter->top = row + radius;
    shutter->right = column - radius;
    shutter->bottom = row - radius;
    instance->AddDICOMShutter(std::move(shutter));
    return 1;
}

// Collects the vertices as one flat list and then turns it into points with a bounding box.
// Reading ends at the last value or at 131072 values, which is 65536 vertices.
int CVParam2D::FillPolyDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance)
{
    using namespace vparam2dshutter;
    if (header == nullptr || instance == nullptr)
        return 0;
    std::vector<int> values;
    int value = 0;
    if (header->GetValue(kVerticesOfPolygonalShutter, &value) == DCM_SUCCESS) {
        values.push_back(value);
        while (values.size() < 2 * 65536 && header->GetNextValue(kVerticesOfPolygonalShutter, &value) == DCM_SUCCESS)
            values.push_back(value);
    }
    // Whole (row, column) pairs only: a dangling last value is dropped.
    const size_t count = values.size() / 2;
    // Fewer than three points enclose no area. Seven values still make three points, while five
    // make two and are refused.
    if (count < 3)
        return 0;
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    shutter->shape = 2;
    // The box starts at the first vertex rather than at 0, which would otherwise pull it to the
    // image corner.
    shutter->left = shutter->right = values[1];
    shutter->top = shutter->bottom = values[0];
    for (size_t i = 0; i < count; ++i) {
        const int row = values[2 * i];
        const int column = values[2 * i + 1];
        // The header gives row before column, but the list is stored column first: the pair 10, 20
        // is kept as 20, 10.
        shutter->vertices.push_back(column);
        shutter->vertices.push_back(row);
        shutter->left = std::min(shutter->left, column);
        shutter->right = std::max(shutter->right, column);
        shutter->top = std::min(shutter->top, row);
        shutter->bottom = std::max(shutter->bottom, row);
    }
    instance->AddDICOMShutter(std::move(shutter));
    return 1;
}

// Takes the shutter from an overlay plane of the same header. All sizes are checked before
// anything is allocated or unpacked, and any mismatch returns 0 with no shutter added.
int CVParam2D::FillBitmapDCMShutterInfo(CDcmObject* header, CVDataInstanceInfo* instance)
{
    using namespace vparam2dshutter;
    if (header == nullptr || instance == nullptr)
        return 0;
    unsigned short group = 0;
    // The mask accepts even groups from 0x6000 to 0x60FE, the overlay groups: 0x6002 passes,
    // 0x6001 fails on its lowest bit and 0x6100 on its upper byte.
    if (header->GetValue(kShutterOverlayGroup, &group) != DCM_SUCCESS || (group & 0xFF01) != 0x6000) {
        ZeltoTraceEx(L"[ CVParam2D ] Bitmap shutter: no overlay group (%04x)\n", group);
        return 0;
    }
    const unsigned long base = static_cast<unsigned long>(group) << 16;
    int rows = 0;
    int columns = 0;
    int bits = 0;
    // The product is formed in long long, so large row and column counts cannot overflow before
    // they are compared with the limit.
    if (!ReadInt(header, base | kOverlayRows, rows) || !ReadInt(header, base | kOverlayColumns, columns) ||
        !ReadInt(header, base | kOverlayBitsAllocated, bits) || rows <= 0 || columns <= 0 || bits != 1 ||
        static_cast<long long>(rows) * columns > kMaxOverlayPixels)
        return 0;
    // An overlay without an origin starts at the first pixel, which is 1, 1 in this counting.
    int originRow = 1;
    int originColumn = 1;
    if (header->GetValue(base | kOverlayOrigin, &originRow) == DCM_SUCCESS)
        header->GetNextValue(base | kOverlayOrigin, &originColumn);
    const size_t pixels = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    // One bit per pixel, rounded up to whole bytes: 10 by 10 pixels need 13.
    const size_t needed = (pixels + 7) / 8;
    unsigned long length = 0;
    if (header->GetValueLength(base | kOverlayData, 1, &length) != DCM_SUCCESS || length < needed) {
        ZeltoTraceEx(L"[ CVParam2D ] Bitmap shutter: overlay %04x holds %lu of %lu bytes\n", group, length,
                     static_cast<unsigned long>(needed));
        return 0;
    }
    std::vector<unsigned char> packed(length);
    int got = 0;
    // The declared length alone is not enough; the number of bytes actually delivered must cover
    // the plane too, as the unpacking below reads that many.
    if (header->GetValue(base | kOverlayData, static_cast<int>(length), packed.data(), &got) != DCM_SUCCESS ||
        got < static_cast<int>(needed))
        return 0;
    auto shutter = std::make_unique<_DICOM_SHUTTER>();
    shutter->shape = 3;
    // The origin is 1-based; the plane starts at that pixel of the image.
    shutter->left = originColumn - 1;
    shutter->top = originRow - 1;
    shutter->right = shutter->left + columns;
    shutter->bottom = shutter->top + rows;
    shutter->bitmap.resize(pixels);
    // Bits follow one another without a gap between rows, lowest bit first: pixel 10 is bit 2 of
    // byte 1. Each becomes a byte of 0 or 1.
    for (size_t i = 0; i < pixels; ++i)
        shutter->bitmap[i] = (packed[i / 8] >> (i % 8)) & 1U;
    instance->AddDICOMShutter(std::move(shutter));
    return 1;
}

// Only sets mask bytes and never clears one, so several shutters add up in the same mask. Parts of
// the plane outside the image are skipped: with left at -2, the third column lands on x 0.
void CVParam2D::OrBitmapShutter(const _DICOM_SHUTTER& bitmap, unsigned char* mask, int width, int height)
{
    const int columns = bitmap.right - bitmap.left;
    const int rows = bitmap.bottom - bitmap.top;
    // A bitmap smaller than its box would be read past its end, so it is ignored as a whole.
    if (mask == nullptr || columns <= 0 || rows <= 0 ||
        bitmap.bitmap.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows))
        return;
    for (int r = 0; r < rows; ++r) {
        const long long y = static_cast<long long>(bitmap.top) + r;
        if (y < 0 || y >= height)
            continue;
        for (int c = 0; c < columns; ++c) {
            const long long x = static_cast<long long>(bitmap.left) + c;
            if (x >= 0 && x < width && bitmap.bitmap[static_cast<size_t>(r) * columns + c] != 0)
                mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1;
        }
    }
}

// Leaves the mask alone if the instance has no bitmap shutter, and does nothing while the image
// size is unknown, because the mask is sized from it.
void CVParam2D::LayBitmapShutter()
{
    CVDataFrameInfo* frame = GetFrameRecord(GetDataUnit());
    const CVDataInstanceInfo* instance = frame != nullptr ? frame->GetParentInstance() : nullptr;
    if (instance == nullptr || m_width <= 0 || m_height <= 0)
        return;
    for (const auto& shutter : instance->GetDICOMShutters()) {
        if (shutter == nullptr || shutter->shape != 3)
            continue;
        const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
        // A new mask starts zeroed, so only pixels set by a bitmap are marked; an existing one is
        // added to.
        if (!m_gspsShutter)
            m_gspsShutter = std::make_unique<unsigned char[]>(pixels);
        OrBitmapShutter(*shutter, m_gspsShutter.get(), m_width, m_height);
    }
}

// Does its work once per instance, guarded by the init flag. A call without a header returns
// before the flag is set, so a later call with one can still read the shutters.
void CVParam2D::ReadDCMShutters(CDcmObject* header, CVDataInstanceInfo* instance)
{
    if (header == nullptr || instance == nullptr || instance->Attributes().GetShutterInit() != 0)
        return;
    // Every value of Shutter Shape, whether the toolkit hands them one at a time or as one text
    // with its separators.
    std::vector<CString> shapes;
    CString value;
    if (header->GetValue(vparam2dshutter::kShutterShape, value) == DCM_SUCCESS) {
        do {
            int start = 0;
            // Cuts the text at each separator and takes what follows the last one as the final
            // name; text without a separator is a single name. The outer loop asks for no further
            // value once 16 names are collected.
            for (int separator = value.Find(L'\\'); ; separator = value.Find(L'\\', start)) {
                CString one = separator >= 0 ? value.Mid(start, separator - start) : value.Mid(start);
                one.Trim();
                shapes.push_back(one);
                if (separator < 0)
                    break;
                start = separator + 1;
            }
        } while (shapes.size() < 16 && header->GetNextValue(vparam2dshutter::kShutterShape, value) == DCM_SUCCESS);
    }
    bool polygon = false;
    bool bitmap = false;
    // Each mention of a rectangle or circle adds a shutter, but polygon and bitmap stop after the
    // first that succeeds, as a repeat would read the same elements again. Unknown names are
    // passed over.
    for (const CString& shape : shapes) {
        if (shape == L"RECTANGULAR")
            FillRectDCMShutterInfo(header, instance);
        else if (shape == L"CIRCULAR")
            FillCircDCMShutterInfo(header, instance);
        else if (shape == L"POLYGONAL" && !polygon)
            polygon = FillPolyDCMShutterInfo(header, instance) != 0;
        else if (shape == L"BITMAP" && !bitmap)
            bitmap = FillBitmapDCMShutterInfo(header, instance) != 0;
    }
    // Set even if no shutter was found. The Fill methods add without looking for an equal entry,
    // so a second pass would double the list.
    instance->Attributes().SetShutterInit(1);
}
