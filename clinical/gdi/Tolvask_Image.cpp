/*
 * Holds one GDI+ bitmap with the memory it may still read from, and the colour matrix, colour key
 * and transform it is drawn with. A loader Frees the old picture and hands the new bitmap to
 * TakeBitmap, which decides whether it is valid and fills the cached size and resolution through
 * Refresh. The drawing calls all end in Draw. Free deletes the bitmap before its memory; it also
 * drops the transform but leaves the colour matrix and key, so a transform has to be set after
 * loading.
 */
#include "gdi/Tolvask_Image.h"

#include "common/VyxLog.h"
#include "common/VyxResult.h"

#include "base/CodePage.h"
#include "base/HGlobalStream.h"
#include "ui/ResourceModule.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace tolvask_image {

// The five diagonal ones leave red, green, blue, alpha and the constant term as they are; the
// braces zero the other entries first.
Gdiplus::ColorMatrix Identity()
{
    Gdiplus::ColorMatrix m{};
    for (int i = 0; i < 5; ++i)
        m.m[i][i] = 1;
    return m;
}

// Brings a factor into 0..1: -0.5 gives 0, 1.5 gives 1 and 0.3 stays.
float Clamped01(float value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

// Does nothing without a log. The entry names FromFile as its source, so a refusal from another
// method would need its own name here.
void LogRefusal(VyxLog* log, int code, const CString& detail)
{
    if (log)
        log->SetLog(Vyx_LOG_ERROR, Vyx_LOGCAT_APP, code, VyxResult::GetResultString(code), detail, L"Tolvask_Image",
                    L"Tolvask_Image::FromFile", __LINE__, 1);
}

}  // namespace tolvask_image

// The attributes take a copy of the matrix, so it has to be filled in before the call in the body.
Tolvask_Image::Tolvask_Image() : m_ColorMatrix(tolvask_image::Identity())
{
    m_Attributes.SetColorMatrix(&m_ColorMatrix);
}

// Delegating first gives the assignment a complete empty object, whose Free finds nothing to
// release.
Tolvask_Image::Tolvask_Image(const Tolvask_Image& other) : Tolvask_Image() { *this = other; }

// Copies the picture through Clone, so the result is 24-bit whatever the source format was. The
// source's file memory and DIB bits stay with the source, and the colour matrix and transform are
// copied even when the source holds no valid picture.
Tolvask_Image& Tolvask_Image::operator=(const Tolvask_Image& other)
{
    // Without this test Free would delete the picture that is about to be cloned.
    if (this == &other)
        return *this;
    Free();
    if (other.m_bValid) {
        m_pBitmap.reset(other.Clone());
        m_bValid = m_pBitmap && m_pBitmap->GetLastStatus() == Gdiplus::Ok ? 1 : 0;
        if (!m_bValid)
            m_pBitmap.reset();
    }
    SetColorMatrix(other.m_ColorMatrix);
    if (other.m_pMatrix)
        m_pMatrix.reset(other.m_pMatrix->Clone());
    // When the clone failed these go to 0, so that size and validity agree.
    m_nWidth = m_bValid ? other.m_nWidth : 0;
    m_nHeight = m_bValid ? other.m_nHeight : 0;
    m_fResolutionX = m_bValid ? other.m_fResolutionX : 0;
    m_fResolutionY = m_bValid ? other.m_fResolutionY : 0;
    m_nLastSaveStatus = other.m_nLastSaveStatus;
    return *this;
}

// Free runs before the members are destroyed. Left to themselves they would go in reverse order of
// declaration, and m_pDIBBits would be released while the bitmap still used it.
Tolvask_Image::~Tolvask_Image() { Free(); }

// Can be called at any time, also twice, since each released member is emptied. The colour matrix,
// the remap table and the last save status are left alone.
void Tolvask_Image::Free()
{
    // The bitmap goes first, as it may still read from the DIB bits or the file memory released
    // below.
    m_pBitmap.reset();
    m_pDIBBits.reset();
    m_pMatrix.reset();
    if (m_hFileMemory) {
        GlobalFree(m_hFileMemory);
        m_hFileMemory = nullptr;
    }
    m_nWidth = m_nHeight = 0;
    m_fResolutionX = m_fResolutionY = 0;
    m_bValid = 0;
    m_nAllocation = 0;
}

// Reads size and resolution back from the bitmap. Clone, DrawImage and the edits work from these
// cached values, so every replacement of m_pBitmap needs a Refresh after it.
void Tolvask_Image::Refresh()
{
    m_nWidth = m_pBitmap ? m_pBitmap->GetWidth() : 0;
    m_nHeight = m_pBitmap ? m_pBitmap->GetHeight() : 0;
    m_fResolutionX = m_pBitmap ? m_pBitmap->GetHorizontalResolution() : 0;
    m_fResolutionY = m_pBitmap ? m_pBitmap->GetVerticalResolution() : 0;
}

// On failure the size fields are not touched: they are 0 because the callers have run Free before.
int Tolvask_Image::TakeBitmap(Gdiplus::Bitmap* bitmap, int allocation)
{
    m_pBitmap.reset(bitmap);
    // GDI+ constructors report failure through the status, not by exception, so a non-null bitmap
    // alone does not mean a usable one.
    m_bValid = bitmap && bitmap->GetLastStatus() == Gdiplus::Ok && bitmap->GetWidth() > 0 ? 1 : 0;
    if (!m_bValid) {
        m_pBitmap.reset();
        return 0;
    }
    m_nAllocation = allocation;
    Refresh();
    return 1;
}

int Tolvask_Image::FromFile(const wchar_t* path, int, VyxLog* log)
{
    Free();
    if (!path)
        return 0;
    std::ifstream in(base::ToNarrow(path, CP_UTF8), std::ios::binary | std::ios::ate);
    if (!in)
        return 0;
    // The stream was opened at its end, so the position is the length; a failed query gives -1 and
    // is refused with the empty files. The limit itself, 268435456 bytes, is still accepted.
    const std::streamoff length = in.tellg();
    if (length <= 0 || length > kMaxFileBytes) {
        CString detail;
        detail.Format(L"%s: %lld bytes, at most %lld", path, static_cast<long long>(length), kMaxFileBytes);
        tolvask_image::LogRefusal(log, -901, detail);
        return 0;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length));
    void* bytes = block ? GlobalLock(block) : nullptr;
    // The read needs the position moved back to the start, and a file that yields fewer bytes than
    // measured fails here. The block belongs to no one yet, so this path frees it.
    if (!bytes || !in.seekg(0).read(static_cast<char*>(bytes), length)) {
        if (block) {
            GlobalUnlock(block);
            GlobalFree(block);
        }
        return 0;
    }
    in.close();
    IStream* stream = nullptr;
    int valid = 0;
    // FALSE keeps the block when the stream goes away; its release is left to this class. Dropping
    // the local stream reference is fine because the bitmap holds its own.
    if (CreateStreamOnHGlobal(block, FALSE, &stream) == S_OK) {
        valid = TakeBitmap(Gdiplus::Bitmap::FromStream(stream, FALSE), 1);
        stream->Release();
    }
    GlobalUnlock(block);
    if (!valid) {
        GlobalFree(block);
        tolvask_image::LogRefusal(log, -901, CString(path) + L": no picture of at most 8192 x 8192 pixels");
        return 0;
    }
    // Ownership passes to the object only now; until this line the failure paths above free the
    // block themselves.
    m_hFileMemory = block;
    return 1;
}

int Tolvask_Image::FromResource(HINSTANCE module, unsigned int id)
{
    Free();
    return TakeBitmap(Gdiplus::Bitmap::FromResource(module, MAKEINTRESOURCEW(id)), 1);
}

int Tolvask_Image::FromHBITMAP(HBITMAP bitmap, HPALETTE palette)
{
    Free();
    return TakeBitmap(Gdiplus::Bitmap::FromHBITMAP(bitmap, palette), 1);
}

int Tolvask_Image::FromHICON(HICON icon)
{
    Free();
    return TakeBitmap(Gdiplus::Bitmap::FromHICON(icon), 1);
}

// Bitmap::FromBITMAPINFO keeps using the pixel memory it is given, so the bitmap is built over a
// private copy and the caller may release its bits after the call.
int Tolvask_Image::FromBITMAPINFO(const BITMAPINFO* info, void* bits)
{
    Free();
    // A size of 0, which a header of uncompressed bits may carry, is refused, since the number of
    // bytes to copy would be unknown.
    if (!info || !bits || info->bmiHeader.biSizeImage == 0)
        return 0;
    const DWORD size = info->bmiHeader.biSizeImage;
    m_pDIBBits.reset(new (std::nothrow) unsigned char[size]);
    if (!m_pDIBBits)
        return 0;
    std::memcpy(m_pDIBBits.get(), bits, size);
    if (TakeBitmap(Gdiplus::Bitmap::FromBITMAPINFO(info, m_pDIBBits.get()), 1))
        return 1;
    m_pDIBBits.reset();
    return 0;
}

int Tolvask_Image::Create(int width, int height, Gdiplus::Graphics* graphics)
{
    Free();
    return TakeBitmap(new Gdiplus::Bitmap(width, height, graphics), 1);
}

int Tolvask_Image::Create(int width, int height, int pixelFormat)
{
    Free();
    return TakeBitmap(new Gdiplus::Bitmap(width, height, pixelFormat), 1);
}

// The clone is made before Free because the argument may be this object's own bitmap, as GetBitmap
// returns it. A failed clone leaves the current picture in place.
int Tolvask_Image::CopyBitmap(Gdiplus::Bitmap* bitmap)
{
    if (!bitmap)
        return 0;
    Gdiplus::Bitmap* copy = bitmap->Clone(0, 0, static_cast<INT>(bitmap->GetWidth()),
                                          static_cast<INT>(bitmap->GetHeight()), Gdiplus::PixelFormat24bppRGB);
    if (!copy)
        return 0;
    Free();
    return TakeBitmap(copy, 1);
}

// Coordinates outside the picture, or no picture, give opaque black, which the caller can't tell
// from a black pixel.
Gdiplus::Color Tolvask_Image::GetPixel(int x, int y) const
{
    Gdiplus::Color color(Gdiplus::Color::Black);
    if (!m_pBitmap || m_pBitmap->GetPixel(x, y, &color) != Gdiplus::Ok)
        return Gdiplus::Color(Gdiplus::Color::Black);
    return color;
}

Gdiplus::Bitmap* Tolvask_Image::Clone() const
{
    if (!m_bValid)
        return nullptr;
    return m_pBitmap->Clone(0, 0, static_cast<INT>(m_nWidth), static_cast<INT>(m_nHeight), Gdiplus::PixelFormat24bppRGB);
}

// The caller deletes the graphics, and has to do so before the bitmap is replaced or freed.
Gdiplus::Graphics* Tolvask_Image::CreateGraphics() const
{
    return m_bValid ? Gdiplus::Graphics::FromImage(m_pBitmap.get()) : nullptr;
}

void Tolvask_Image::ResetColorMatrix() { SetColorMatrix(tolvask_image::Identity()); }

// GDI+ copies the matrix into the attributes, so each change of m_ColorMatrix has to be passed on
// again, as the setters below do.
void Tolvask_Image::SetColorMatrix(const Gdiplus::ColorMatrix& matrix)
{
    m_ColorMatrix = matrix;
    m_Attributes.SetColorMatrix(&m_ColorMatrix);
}

void Tolvask_Image::SetColorMatrix(int row, int column, float value)
{
    if (row < 0 || row > 2 || column < 0 || column > 1)
        return;
    m_ColorMatrix.m[row][column] = tolvask_image::Clamped01(value);
    m_Attributes.SetColorMatrix(&m_ColorMatrix);
}

// Sets the factor that pixel alpha is multiplied by: 1 keeps the picture opaque, 0 makes it
// invisible, and 0.25 leaves a quarter of its opacity.
void Tolvask_Image::SetTransparency(float alpha)
{
    m_ColorMatrix.m[3][3] = tolvask_image::Clamped01(alpha);
    m_Attributes.SetColorMatrix(&m_ColorMatrix);
}

// Clearing first lets a call with enable 0 switch the key off, and lets a new colour replace the
// old one.
void Tolvask_Image::EnableColorMask(int enable, COLORREF color)
{
    m_Attributes.ClearRemapTable();
    if (!enable)
        return;
    // A COLORREF has no alpha, so the key is matched as an opaque colour; exact matches turn into
    // fully transparent pixels.
    const Gdiplus::ColorMap map{Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color)),
                                Gdiplus::Color(0, 0, 0, 0)};
    m_Attributes.SetRemapTable(1, &map);
}

// Keeps a clone, so the caller's matrix stays its own. Null is refused and leaves the current
// transform in place.
int Tolvask_Image::SetMatrix(const Gdiplus::Matrix* matrix)
{
    if (!matrix)
        return 0;
    m_pMatrix.reset(matrix->Clone());
    return 1;
}

int Tolvask_Image::SetResolution(float horizontal, float vertical)
{
    if (!m_pBitmap || m_pBitmap->SetResolution(horizontal, vertical) != Gdiplus::Ok)
        return 0;
    Refresh();
    return 1;
}

// The source rectangle is in bitmap pixels, the destination in the units of the graphics.
// Attributes given by the caller replace the image's own; the two are not combined.
int Tolvask_Image::Draw(Gdiplus::Graphics* graphics, const Gdiplus::RectF& dest, const Gdiplus::RectF& source,
                        Gdiplus::ImageAttributes* attributes)
{
    if (!graphics || !m_pBitmap)
        return 0;
    const Gdiplus::GraphicsState state = graphics->Save();
    // This replaces the world transform of the graphics instead of adding to it, hence the Save
    // and Restore around the drawing.
    if (m_pMatrix)
        graphics->SetTransform(m_pMatrix.get());
    const Gdiplus::Status status =
        graphics->DrawImage(m_pBitmap.get(), dest, source.X, source.Y, source.Width, source.Height, Gdiplus::UnitPixel,
                            attributes ? attributes : &m_Attributes);
    graphics->Restore(state);
    return status == Gdiplus::Ok ? 1 : 0;
}

// Passing the pixel size as destination keeps GDI+ from scaling by resolution: with a pixel page
// unit one bitmap pixel covers one device pixel.
int Tolvask_Image::DrawImage(Gdiplus::Graphics* graphics, int x, int y, Gdiplus::ImageAttributes* attributes)
{
    const auto w = static_cast<float>(m_nWidth), h = static_cast<float>(m_nHeight);
    return Draw(graphics, Gdiplus::RectF(static_cast<float>(x), static_cast<float>(y), w, h),
                Gdiplus::RectF(0, 0, w, h), attributes);
}

int Tolvask_Image::DrawImageEx(Gdiplus::Graphics* graphics, float x, float y, float width, float height, float sx,
                               float sy, float swidth, float sheight, Gdiplus::ImageAttributes* attributes)
{
    return Draw(graphics, Gdiplus::RectF(x, y, width, height), Gdiplus::RectF(sx, sy, swidth, sheight), attributes);
}

int Tolvask_Image::DrawImageEx(Gdiplus::Graphics* graphics, Gdiplus::RectF dest, Gdiplus::RectF source,
                               Gdiplus::ImageAttributes* attributes)
{
    return Draw(graphics, dest, source, attributes);
}

int Tolvask_Image::DrawImageEx2(Gdiplus::Graphics* graphics, int x, int y, int width, int height, int sx, int sy,
                                int swidth, int sheight, Gdiplus::ImageAttributes* attributes)
{
    const auto f = [](int v) { return static_cast<float>(v); };
    return Draw(graphics, Gdiplus::RectF(f(x), f(y), f(width), f(height)), Gdiplus::RectF(f(sx), f(sy), f(swidth), f(sheight)),
                attributes);
}

int Tolvask_Image::ReadTolvask_Image(VyxXml&, IXMLDOMNodePtr&) { return 0; }

int Tolvask_Image::WriteTolvask_Image(VyxXml&, IXMLDOMNodePtr&) { return 0; }

// The identity matrix is not handed to the base here; attributes without a matrix draw the same
// way.
Tolvask_ImageAttributes::Tolvask_ImageAttributes() : m_ColorMatrix(tolvask_image::Identity()) {}

Tolvask_ImageAttributes::~Tolvask_ImageAttributes() = default;

// The percentage is opacity: 25 stores the factor 0.25, and 100 leaves the picture's alpha
// unchanged.
void Tolvask_ImageAttributes::SetTransparency(int percent)
{
    const int p = percent < 1 ? 0 : percent > 99 ? 100 : percent;
    m_ColorMatrix.m[3][3] = static_cast<float>(p) / 100.0f;
    SetColorMatrix(&m_ColorMatrix);
}

void Tolvask_ImageAttributes::SetMaskColor(int enable, COLORREF color)
{
    ClearRemapTable();
    if (!enable)
        return;
    const Gdiplus::ColorMap map{Gdiplus::Color(255, GetRValue(color), GetGValue(color), GetBValue(color)),
                                Gdiplus::Color(0, 0, 0, 0)};
    SetRemapTable(1, &map);
}
