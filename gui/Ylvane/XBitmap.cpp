/*
 * Loads a bitmap from a module's resources, as a native bitmap or a JPEG picture, and mirrors or
 * turns it in place. A JPEG passes through the decoder to RGB rows, which are then converted into
 * a screen-compatible bitmap and attached to the object. Invert and Rotate draw the current bitmap
 * into a second one through two memory contexts and then exchange the handles. The loading methods
 * answer 1 on success and 0 on failure, while the two transformations answer 1 even when there is
 * no bitmap.
 */
#include "Ylvane/XBitmap.h"

#include "codecs/JpegDecoder.h"
#include "ui/CustomResource.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "ui/User.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace xbitmap {

// The screen's context for making screen-compatible bitmaps, released with the scope.
class ScreenDC {
public:
    ScreenDC() : m_dc(::GetDC(nullptr)) {}
    ~ScreenDC() { ::ReleaseDC(nullptr, m_dc); }
    // A copy would release the same context twice.
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};

// The context has to be the screen's, since a bitmap made compatible with a fresh memory context
// would be monochrome. The caller owns the handle.
HBITMAP ScreenBitmap(int width, int height)
{
    const ScreenDC screen;
    return ::CreateCompatibleBitmap(screen.Get(), width, height);
}

BITMAPINFO TopDownInfo(int width, int height, int bitsPerPixel)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height declares the rows top-down, the order in which the decoder's rows are
    // copied.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A resource type may be a small integer in place of a pointer, so that case is ruled out before
// the string is read. The comparison is case-sensitive.
bool IsJpgType(LPCWSTR type)
{
    return type != nullptr && !IS_INTRESOURCE(type) && std::wcscmp(type, L"JPG") == 0;
}

} // namespace xbitmap

CXBitmap::~CXBitmap()
{
    DeleteObject();
}

int CXBitmap::LoadBitmapW(UINT id, LPCWSTR type)
{
    // The old bitmap goes first, so a failed load leaves the object empty and not with its former
    // picture.
    DeleteObject();
    // RT_BITMAP is an integer resource type, so comparing the pointer values is enough.
    if (type == RT_BITMAP) {
        const HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_BITMAP);
        return Attach(::LoadBitmapW(module, MAKEINTRESOURCEW(id))) ? 1 : 0;
    }
    if (xbitmap::IsJpgType(type))
        return LoadPictureData(id);
    return 0;
}

// The picture's bytes straight from the resource into the JPEG decoder.
int CXBitmap::LoadPictureData(UINT id)
{
    // Only the current resource module is searched here, whereas native bitmaps go through
    // AfxFindResourceHandle.
    const HINSTANCE module = AfxGetResourceHandle();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"JPG");
    if (resource == nullptr)
        return 0;
    // The locked bytes belong to the loaded module and are not freed here.
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
    const DWORD size = SizeofResource(module, resource);
    if (bytes == nullptr || size == 0)
        return 0;
    codecs::JpegDecoder decoder;
    if (decoder.Open(bytes, size) != codecs::CodecStatus::Ok)
        return 0;
    const codecs::JpegHeader& header = decoder.Header();
    const int components = decoder.OutputComponents();
    // Only 8-bit grey or three-component pictures go on, because the code below takes one byte per
    // sample and three samples per pixel.
    if (header.precision != 8 || (components != 1 && components != 3) || header.width <= 0 || header.height <= 0)
        return 0;
    std::vector<unsigned char> samples(decoder.OutputLength(1));
    std::size_t written = 0;
    if (decoder.Decode(samples.data(), samples.size(), 1, written) != codecs::CodecStatus::Ok)
        return 0;
    if (components == 1) {
        // A grey sample is repeated for red, green and blue, so 80 becomes 80, 80, 80 and both
        // kinds share the conversion below.
        std::vector<unsigned char> rgb(samples.size() * 3);
        for (std::size_t i = 0; i < samples.size(); ++i)
            rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = samples[i];
        samples.swap(rgb);
    }
    return CreatePanoramaBitmap(samples.data(), header.width, header.height);
}

// A screen-compatible bitmap of the picture's size from its RGB rows, top row first.
int CXBitmap::CreatePanoramaBitmap(const unsigned char* rgb, int width, int height)
{
    // The input rows are packed, but DIB rows are padded to four bytes: 5 pixels take 15 bytes in
    // and 16 out.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    std::vector<unsigned char> bits(stride * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = rgb + static_cast<std::size_t>(y) * width * 3;
        unsigned char* out = bits.data() + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            // A 24-bit DIB stores blue first, so red and blue change places.
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
        }
    }
    const HBITMAP bitmap = xbitmap::ScreenBitmap(width, height);
    if (bitmap == nullptr)
        return 0;
    const BITMAPINFO info = xbitmap::TopDownInfo(width, height, 24);
    const xbitmap::ScreenDC screen;
    // SetDIBits answers the number of rows it copied, and fewer than height is a failure. The
    // handle is not attached yet at that point, so it has to be deleted here.
    if (::SetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(height), bits.data(), &info, DIB_RGB_COLORS) != height) {
        ::DeleteObject(bitmap);
        return 0;
    }
    return Attach(bitmap) ? 1 : 0;
}

// A non-zero both mirrors in both directions and overrides horizontal. With both arguments 0 the
// picture is turned upside down.
int CXBitmap::Invert(int horizontal, int both)
{
    BITMAP info{};
    if (m_hObject == nullptr || GetBitmap(&info) == 0)
        return 1;
    const int w = info.bmWidth;
    const int h = info.bmHeight;
    CBitmap mirrored;
    mirrored.Attach(xbitmap::ScreenBitmap(w, h));
    CDC source;
    CDC dest;
    source.CreateCompatibleDC(nullptr);
    dest.CreateCompatibleDC(nullptr);
    {
        // The inner block ends the selections before DeleteObject below, as GDI does not delete a
        // bitmap that is selected into a context.
        const CSelectedObject sourceScope(source.GetSafeHdc(), GetSafeHandle());
        const CSelectedObject mirroredScope(dest.GetSafeHdc(), mirrored.GetSafeHandle());
        // A negative extent draws backwards from the last pixel: with a width of 4, source column
        // 0 lands in column 3 and column 3 in column 0.
        if (both != 0)
            dest.StretchBlt(w - 1, h - 1, -w, -h, &source, 0, 0, w, h, SRCCOPY);
        else if (horizontal != 0)
            dest.StretchBlt(w - 1, 0, -w, h, &source, 0, 0, w, h, SRCCOPY);
        else
            dest.StretchBlt(0, h - 1, w, -h, &source, 0, 0, w, h, SRCCOPY);
    }
    DeleteObject();
    Attach(mirrored.Detach());
    return 1;
}

// The angle is in radians, and a positive one turns the picture anticlockwise on the screen. The
// new bitmap is the box around the turned corners, so a quarter turn of 40 by 20 gives 20 by 40.
int CXBitmap::Rotate(float angle)
{
    BITMAP info{};
    if (m_hObject == nullptr || GetBitmap(&info) == 0)
        return 1;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float w = static_cast<float>(info.bmWidth);
    const float h = static_cast<float>(info.bmHeight);
    const POINT corners[4] = {
        {0, 0},
        {static_cast<LONG>(h * s), static_cast<LONG>(h * c)},
        {static_cast<LONG>(w * c + h * s), static_cast<LONG>(h * c - w * s)},
        {static_cast<LONG>(w * c), static_cast<LONG>(-w * s)},
    };
    // The corner at the origin stays at (0, 0), so 0 is a valid start for all four limits.
    LONG minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (const POINT& p : corners) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    CBitmap turned;
    turned.Attach(xbitmap::ScreenBitmap(maxX - minX, maxY - minY));
    CDC source;
    CDC dest;
    source.CreateCompatibleDC(nullptr);
    dest.CreateCompatibleDC(nullptr);
    {
        const CSelectedObject sourceScope(source.GetSafeHdc(), GetSafeHandle());
        const CSelectedObject turnedScope(dest.GetSafeHdc(), turned.GetSafeHandle());
        // SetWorldTransform works only in the advanced graphics mode, so this has to come first.
        dest.SetGraphicsMode(GM_ADVANCED);
        // This is the same mapping as for the corners, x * c + y * s and y * c - x * s, shifted by
        // the minimum so that the box starts at (0, 0). In the quarter turn above minY is -40, and
        // the picture moves down by 40.
        const XFORM xform{c, -s, s, c, static_cast<float>(-minX), static_cast<float>(-minY)};
        dest.SetWorldTransform(&xform);
        dest.BitBlt(0, 0, info.bmWidth, info.bmHeight, &source, 0, 0, SRCCOPY);
    }
    DeleteObject();
    Attach(turned.Detach());
    return 1;
}
