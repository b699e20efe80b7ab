/*
 * Turns a text or a picture into a block that the clipboard accepts and hands it over through
 * PutOnClipboard, which settles who frees it. Pictures first pass through an ApplySetting: the
 * settings are read anew, ScaledSize gives the new size, and the pixels are resampled and perhaps
 * made grey. A CVDib is changed in place, so AddDIB works on a copy; a device bitmap is read out
 * as 32-bit pixels and built again. Capture lets the layout manager fill a bitmap and goes on by
 * way of AddDDB.
 */
#include "api/video/VClipBoard.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "base/GlobalMemory.h"
#include "ui/Bitmap.h"
#include "ui/Clipboard.h"
#include "ui/Gdi.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace vclipboard {

// The defaults hold for whatever the configuration leaves out: without a settings node a picture
// keeps its size (ratio 100, by per cent) and its colours. An imageType other than 0 scales to the
// width in size instead.
struct ClipSettings {
    int imageType = 0;
    int grayscale = 0;
    int ratio = 100;
    int size = 800;
};

// The option page stores child elements; an older configuration may hold attributes: a child
// wins, an attribute counts only where there is none, and a text that is no number is ignored.
void ReadClipSetting(const IXMLDOMNodePtr& element, const wchar_t* name, int& value)
{
    CString text;
    if (const IXMLDOMNodePtr child = SelectSingleNode(element, name))
        text = GetNodeText(child);
    else if (!GetAttribute(element, name, text))
        return;
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    // The end pointer must have moved and stand at the terminator, so an empty text and "80%" are
    // both refused, as are negative numbers and those above 1000000. On refusal the value stays as
    // it was.
    const long number = std::wcstol(start, &end, 10);
    if (end != start && *end == L'\0' && number >= 0 && number <= 1000000)
        value = static_cast<int>(number);
}

ClipSettings ReadClipSettings()
{
    ClipSettings settings;
    auto* manager = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    const IXMLDOMNodePtr element =
        manager != nullptr ? manager->GetSettingNode(L"//viewer_config/General/Clipboard_Setting") : nullptr;
    if (!element)
        return settings;
    ReadClipSetting(element, L"Image_type", settings.imageType);
    ReadClipSetting(element, L"Grayscale", settings.grayscale);
    ReadClipSetting(element, L"Ratio", settings.ratio);
    ReadClipSetting(element, L"Size", settings.size);
    return settings;
}

// The new size by the settings: to the width "Size", else by "Ratio" per cent (whole numbers).
CSize ScaledSize(const ClipSettings& settings, CSize size)
{
    if (size.cx <= 0 || size.cy <= 0)
        return CSize(0, 0);
    if (settings.imageType != 0) {
        // The height keeps the proportions: 1024 x 768 with a size of 800 gives 768 * 800 / 1024 =
        // 600. The division rounds down, so a very flat picture can come to height 0 (2000 x 2
        // gives 1600 / 2000), which both callers refuse.
        const auto height = static_cast<unsigned>(size.cy) * static_cast<unsigned>(settings.size) /
                            static_cast<unsigned>(size.cx);
        return CSize(settings.size, static_cast<int>(height));
    }
    return CSize(static_cast<int>(static_cast<unsigned>(size.cx) * static_cast<unsigned>(settings.ratio) / 100U),
                 static_cast<int>(static_cast<unsigned>(size.cy) * static_cast<unsigned>(settings.ratio) / 100U));
}

// The bytes come in the order blue, green, red, and the fraction is cut off: pure red, 0, 0, 255,
// gives 0.299 * 255 = 76.245, so 76.
unsigned char ClipLuma(const unsigned char* bgr)
{
    return static_cast<unsigned char>(0.299 * bgr[2] + 0.587 * bgr[1] + 0.114 * bgr[0]);
}

// Linear resampling of 32-bit pixels, rows of width x 4 bytes.
std::vector<unsigned char> ResampleLinear32(const std::vector<unsigned char>& source, CSize from, CSize to)
{
    std::vector<unsigned char> target(static_cast<size_t>(to.cx) * 4 * static_cast<size_t>(to.cy));
    // The corners of both pictures coincide: from 5 to 3 pixels the step is 4 / 2 = 2, which reads
    // the columns 0, 2 and 4. A target one pixel wide would divide by zero, so it takes step 0 and
    // reads the first column.
    const double sx = to.cx > 1 ? static_cast<double>(from.cx - 1) / (to.cx - 1) : 0.0;
    const double sy = to.cy > 1 ? static_cast<double>(from.cy - 1) / (to.cy - 1) : 0.0;
    for (int y = 0; y < to.cy; ++y) {
        const double fy = y * sy;
        const int y0 = static_cast<int>(fy);
        const int y1 = std::min(y0 + 1, static_cast<int>(from.cy) - 1);
        const double wy = fy - y0;
        for (int x = 0; x < to.cx; ++x) {
            const double fx = x * sx;
            const int x0 = static_cast<int>(fx);
            // At the last column x0 + 1 would lie outside the source; the limit makes both
            // neighbours the same pixel.
            const int x1 = std::min(x0 + 1, static_cast<int>(from.cx) - 1);
            const double wx = fx - x0;
            const auto at = [&](int px, int py, int c) {
                return source[(static_cast<size_t>(py) * from.cx + px) * 4 + c];
            };
            for (int c = 0; c < 4; ++c) {
                const double top = at(x0, y0, c) * (1 - wx) + at(x1, y0, c) * wx;
                const double bottom = at(x0, y1, c) * (1 - wx) + at(x1, y1, c) * wx;
                target[(static_cast<size_t>(y) * to.cx + x) * 4 + c] =
                    static_cast<unsigned char>(top * (1 - wy) + bottom * wy + 0.5);
            }
        }
    }
    return target;
}

BITMAPINFO Header32(CSize size)
{
    // The positive height declares the rows bottom-up. At four bytes a pixel a row is already a
    // multiple of four bytes, so no padding enters biSizeImage.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(size.cx * 4 * size.cy);
    return info;
}

// Grey in place, by the pixel size the bitmap has; false for depths without colour bytes.
bool MakeDibGrey(CVDib& dib)
{
    const int bits = dib.GetBitCount();
    if (bits == 16 && dib.Convert16To32() != 1)
        return false;
    // The depth is asked again because a 16-bit bitmap has been converted by now. Eight bits and
    // fewer give a step of 1 or 0 and are refused, since their bytes hold palette indices and not
    // colours.
    const int step = dib.GetBitCount() / 8;
    if (step != 3 && step != 4)
        return false;
    const CSize size = dib.GetDimensions();
    const int stride = dib.Bpl();
    unsigned char* pixels = dib.GetBMPImage();
    for (int y = 0; y < size.cy; ++y) {
        unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < size.cx; ++x) {
            unsigned char* pixel = row + static_cast<std::ptrdiff_t>(x) * step;
            const unsigned char grey = ClipLuma(pixel);
            pixel[0] = pixel[1] = pixel[2] = grey;
        }
    }
    return true;
}

// Puts one block on the clipboard; the clipboard takes it, or it is freed here.
int PutOnClipboard(UINT format, HANDLE block, void (*release)(HANDLE))
{
    if (!::OpenClipboard(nullptr)) {
        release(block);
        CXMsgBox(L"Cannot open the Clipboard", 2, nullptr).DoModal();
        return 0;
    }
    if (!::EmptyClipboard()) {
        ::CloseClipboard();
        // The clipboard is already closed when the message box opens, because the box waits for
        // the user and other programs could not use the clipboard meanwhile.
        release(block);
        CXMsgBox(L"Cannot empty the Clipboard", 2, nullptr).DoModal();
        return 0;
    }
    // Once SetClipboardData has succeeded the system owns the block, and freeing it here would
    // destroy what other programs are to paste. On failure it is still ours, so release must match
    // the kind of block.
    const bool taken = ::SetClipboardData(format, block) != nullptr;
    ::CloseClipboard();
    if (!taken) {
        release(block);
        CXMsgBox(L"Unable to set Clipboard data", 2, nullptr).DoModal();
        return 0;
    }
    return 1;
}

void ReleaseBitmap(HANDLE block)
{
    ::DeleteObject(static_cast<HBITMAP>(block));
}

void ReleaseMemory(HANDLE block)
{
    ::GlobalFree(static_cast<HGLOBAL>(block));
}

} // namespace vclipboard

CVClipBoard::~CVClipBoard() = default;

int CVClipBoard::CanClipBoardCopy()
{
    return 1;
}

int CVClipBoard::AddText(CString text)
{
    // The length leaves out the terminating null, which CF_UNICODETEXT needs, so one character is
    // added before the size is taken in bytes.
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (memory == nullptr)
        return 0;
    void* target = ::GlobalLock(memory);
    if (target == nullptr) {
        ::GlobalFree(memory);
        return 0;
    }
    std::memcpy(target, text.GetString(), bytes);
    ::GlobalUnlock(memory);
    return vclipboard::PutOnClipboard(CF_UNICODETEXT, memory, vclipboard::ReleaseMemory);
}

HBITMAP CVClipBoard::ApplySetting(CBitmap* bitmap)
{
    BITMAP info{};
    if (bitmap == nullptr || bitmap->GetSafeHandle() == nullptr || bitmap->GetBitmap(&info) == 0 ||
        info.bmWidth <= 0 || info.bmHeight <= 0)
        return nullptr;
    // The size recorded on the bitmap, else its own.
    CSize from = bitmap->GetBitmapDimension();
    // The recorded size counts only when it lies within the real one; 0 x 0 or a larger size falls
    // back to the whole bitmap.
    if (from.cx <= 0 || from.cy <= 0 || from.cx > info.bmWidth || from.cy > info.bmHeight)
        from = CSize(info.bmWidth, info.bmHeight);
    const vclipboard::ClipSettings settings = vclipboard::ReadClipSettings();
    const CSize to = vclipboard::ScaledSize(settings, from);
    if (to.cx <= 0 || to.cy <= 0)
        return nullptr;
    // GetDIBits converts to the format in this header, so whatever the bitmap's depth, the code
    // below has four bytes a pixel and no row padding.
    BITMAPINFO header = vclipboard::Header32(CSize(info.bmWidth, info.bmHeight));
    std::vector<unsigned char> pixels(static_cast<size_t>(info.bmWidth) * 4 * static_cast<size_t>(info.bmHeight));
    HDC screen = ::GetDC(nullptr);
    const int lines = ::GetDIBits(screen, static_cast<HBITMAP>(bitmap->GetSafeHandle()), 0,
                                  static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    if (lines <= 0)
        return nullptr;
    if (from.cx != info.bmWidth || from.cy != info.bmHeight) {
        // The recorded part is the top-left corner; the rows read are bottom-up.
        std::vector<unsigned char> part(static_cast<size_t>(from.cx) * 4 * static_cast<size_t>(from.cy));
        // With 100 rows read and 60 recorded, y = 0 copies row 99 to row 59: both are the top line
        // of their picture. The source index steps by the full bitmap width, the target by the
        // part's.
        for (int y = 0; y < from.cy; ++y)
            std::memcpy(&part[static_cast<size_t>(from.cy - 1 - y) * from.cx * 4],
                        &pixels[static_cast<size_t>(info.bmHeight - 1 - y) * info.bmWidth * 4],
                        static_cast<size_t>(from.cx) * 4);
        pixels.swap(part);
    }
    std::vector<unsigned char> scaled = to == from ? pixels : vclipboard::ResampleLinear32(pixels, from, to);
    if (settings.grayscale != 0)
        for (size_t i = 0; i + 3 < scaled.size(); i += 4)
            scaled[i] = scaled[i + 1] = scaled[i + 2] = scaled[i + 3] = vclipboard::ClipLuma(&scaled[i]);
    const BITMAPINFO target = vclipboard::Header32(to);
    return ::CreateDIBitmap(nullptr, &target.bmiHeader, CBM_INIT, scaled.data(), &target, DIB_RGB_COLORS);
}

int CVClipBoard::ApplySetting(CVDib* dib)
{
    if (dib == nullptr || dib->GetBMPHeader() == nullptr)
        return 0;
    const vclipboard::ClipSettings settings = vclipboard::ReadClipSettings();
    const CSize from = dib->GetDimensions();
    const CSize to = vclipboard::ScaledSize(settings, from);
    if (to.cx <= 0 || to.cy <= 0)
        return 0;
    // An unchanged size skips Resize and takes the value 2, which together with 0 counts as
    // success below.
    const int resized = to == from ? 2 : dib->Resize(to);
    if (resized != 2 && resized != 0)
        return 0;
    // Bitmaps of 8 bits or fewer pass unchanged, since MakeDibGrey would refuse them and the whole
    // call would fail.
    if (settings.grayscale != 0 && dib->GetBitCount() > 8 && !vclipboard::MakeDibGrey(*dib))
        return 0;
    return 1;
}

int CVClipBoard::AddDIB(CVDib* dib)
{
    if (dib == nullptr || dib->GetBMPHeader() == nullptr || dib->IsCompressed() != 0)
        return 0;
    const CSize size = dib->GetDimensions();
    if (size.cx == 0 || size.cy == 0)
        return 0;
    // The caller's bitmap is the view's own: the copy is scaled.
    CVDib copy(*dib);
    if (ApplySetting(&copy) != 1)
        return 0;
    BITMAPINFOHEADER* header = copy.GetBMPHeader();
    HBITMAP bitmap = ::CreateDIBitmap(nullptr, header, CBM_INIT, copy.GetBMPImage(),
                                      reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    if (bitmap == nullptr)
        return 0;
    return vclipboard::PutOnClipboard(CF_BITMAP, bitmap, vclipboard::ReleaseBitmap);
}

int CVClipBoard::AddDDB(CBitmap* bitmap)
{
    HBITMAP scaled = ApplySetting(bitmap);
    if (scaled == nullptr)
        return 0;
    return vclipboard::PutOnClipboard(CF_BITMAP, scaled, vclipboard::ReleaseBitmap);
}

int CVClipBoard::Capture(int type, CVDisplay* display)
{
    const int tool = type == 2 ? 10141 : type == 4 ? 10142 : type == 5 ? 10143 : 0;
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    // Types other than 2, 4 and 5 leave tool at 0 and end here, before the layout manager is given
    // a command.
    if (tool == 0 || display == nullptr || layout == nullptr)
        return 0;
    int kind = tool;
    CString name;
    CBitmap picture;
    layout->DoCommand(corbant::kLayoutCapture, &kind, &name, &picture);
    AddDDB(&picture);
    return 1;
}
