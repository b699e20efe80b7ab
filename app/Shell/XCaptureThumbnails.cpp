/*
 * Turns capture files into square pictures and keeps them in image lists that are built lazily,
 * one per size. List renders the files it is given the first time a size is asked for and later
 * returns the same list without looking at them. Add, Remove and Clear therefore have to follow
 * each change in the caller's captures, or picture indexes stop matching capture indexes.
 * RenderCapture does the drawing for List and Add alike.
 */
#include "Shell/XCaptureThumbnails.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"
#include "Shell/HostGlobals.h"
#include "api/host/ObjectIds.h"
#include "ui/Bitmap.h"
#include "ui/GdiConst.h"
#include "ui/ImageList.h"
#include "ui/Size.h"

#include <algorithm>

namespace xcapturethumbnails {

constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;
constexpr unsigned long kPixelSpacing = 0x00280030;

// Slot 0 holds size 100, slot 1 size 120 and slot 2 size 160; Add repeats this mapping in reverse,
// so the two must change together.
int ListSlot(int size)
{
    const int fitted = CXCaptureThumbnails::SizeOf(size);
    return fitted == 120 ? 1 : fitted == 160 ? 2 : 0;
}

// The first frame of the file fitted into size x size and centred, as BGRA rows from the top;
// black where the file gives no picture.
std::vector<BYTE> RenderCapture(const CString& file, int size)
{
    // Zeroed colour with alpha set to 255 is opaque black, which serves both as the margin and as
    // the answer of every early return.
    std::vector<BYTE> bgra(static_cast<size_t>(size) * size * 4, 0);
    for (size_t i = 3; i < bgra.size(); i += 4)
        bgra[i] = 255;
    auto* app = static_cast<CDcmApp*>(GetHostGlobalObjectFn(corbant::kGlobalDcmApp));
    CxDcmParser parser;
    if (app == nullptr || parser.Initialize(app, file, 1) != DTM_SUCCESS || parser.GetHeader() == nullptr)
        return bgra;
    unsigned short columns = 0, rows = 0;
    parser.GetHeader()->GetValue(kColumns, &columns);
    parser.GetHeader()->GetValue(kRows, &rows);
    // Rows stand as high as their spacing says, as the capture is shown.
    double rowSpacing = 0.0, columnSpacing = 0.0;
    // Pixel Spacing holds the row spacing first and the column spacing second. If either is
    // missing or not positive, pixels count as square.
    if (parser.GetHeader()->GetValue(kPixelSpacing, &rowSpacing) == DCM_SUCCESS)
        parser.GetHeader()->GetNextValue(kPixelSpacing, &columnSpacing);
    const double high = rowSpacing > 0.0 && columnSpacing > 0.0 ? rows * rowSpacing / columnSpacing : rows;
    // The negated comparison also turns away a height that is not a number.
    if (columns == 0 || !(high >= 1.0) || high > 65535.0)
        return bgra;
    // The longer side takes the whole cell; the width is a multiple of 4, as the pictures are.
    int width = columns >= high ? size : std::max(4, static_cast<int>(size * columns / high));
    const int height = columns >= high ? std::max(1, static_cast<int>(size * high / columns)) : size;
    // With 512 columns, 1024 rows and equal spacing at size 100, the width is 50, rounded down to
    // 48, the height 100 and the left margin 26.
    width = std::max(4, width & ~3);
    BYTE* bits = nullptr;
    DWORD length = 0;
    BITMAPINFOHEADER* header = nullptr;
    DWORD headerLength = 0;
    const DCM_TOOLS_MESSAGE made =
        parser.MakeThumbNail(0, CSize(width, height), DTX_RAW, 0, bits, length, header, headerLength, 100);
    // Both buffers get an owner before the result is checked, so the early return below frees them
    // too.
    const std::unique_ptr<BYTE[]> headerBytes(reinterpret_cast<BYTE*>(header));  // not used here
    std::unique_ptr<BYTE[]> picture(bits);
    const size_t pixels = static_cast<size_t>(width) * height;
    if (made != DTM_SUCCESS || bits == nullptr || (length != pixels && length != pixels * 3))
        return bgra;
    // One sample is grey and goes to all three colours; three samples are RGB and are swapped into
    // BGR order.
    const size_t samples = length / pixels;
    const int left = (size - width) / 2, top = (size - height) / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* from = bits + (static_cast<size_t>(y) * width + x) * samples;
            BYTE* to = bgra.data() + (static_cast<size_t>(top + y) * size + left + x) * 4;
            to[0] = from[samples == 3 ? 2 : 0];
            to[1] = from[samples == 3 ? 1 : 0];
            to[2] = from[0];
        }
    return bgra;
}

} // namespace xcapturethumbnails

CXCaptureThumbnails::CXCaptureThumbnails() = default;
CXCaptureThumbnails::~CXCaptureThumbnails() = default;

// An unreadable file still adds its black picture, which keeps the later pictures at their
// captures' indexes.
void CXCaptureThumbnails::AddPicture(CImageList& list, int size, const CString& file)
{
    const std::vector<BYTE> bgra = xcapturethumbnails::RenderCapture(file, size);
    CBitmap picture;
    if (picture.CreateBitmap(size, size, 1, 32, bgra.data()))
        list.Add(&picture, static_cast<CBitmap*>(nullptr));
}

CImageList* CXCaptureThumbnails::List(int size, const std::vector<CString>& files)
{
    std::unique_ptr<CImageList>& list = m_lists[xcapturethumbnails::ListSlot(size)];
    if (!list) {
        const int side = SizeOf(size);
        auto made = std::make_unique<CImageList>();
        // When creation fails the slot stays empty, so the next call tries again.
        if (!made->Create(side, side, ILC_COLOR32, static_cast<int>(files.size()), 4))
            return nullptr;
        for (const CString& file : files)
            AddPicture(*made, side, file);
        list = std::move(made);
    }
    return list.get();
}

void CXCaptureThumbnails::Add(const CString& file)
{
    // A size not built yet is skipped; its first List call renders whatever files the caller
    // passes then.
    for (int slot = 0; slot < 3; ++slot)
        if (m_lists[slot])
            AddPicture(*m_lists[slot], slot == 1 ? 120 : slot == 2 ? 160 : 100, file);
}

void CXCaptureThumbnails::Remove(int index)
{
    for (std::unique_ptr<CImageList>& list : m_lists)
        if (list && index >= 0 && index < list->GetImageCount())
            list->Remove(index);
}

void CXCaptureThumbnails::Clear()
{
    // Index -1 removes all the pictures, while the list itself stays in its slot for later Adds.
    for (std::unique_ptr<CImageList>& list : m_lists)
        if (list)
            list->Remove(-1);
}
