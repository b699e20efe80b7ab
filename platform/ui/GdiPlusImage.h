// Images of the GDI+ stand-in: 32-bit bitmaps in memory with their resolution, pixel
// access, and the BMP, JPEG and PNG encoders.
#pragma once

#include "ui/GdiPlusTypes.h"
#include "ui/WinDef.h"
#include "base/Guid.h"

#include <memory>

class IStream;
class QImage;

namespace Gdiplus {

namespace detail {
struct ImageData;
}

struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

enum EncoderParameterValueType { EncoderParameterValueTypeByte = 1, EncoderParameterValueTypeLong = 4 };

struct EncoderParameter {
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    void* Value;
};

struct EncoderParameters {
    UINT Count;
    EncoderParameter Parameter[1];
};

// The encoders' quality parameter: one long, 0 to 100 (JPEG only here).
PLATFORM_UI_EXPORT extern const GUID EncoderQuality;

enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2, ImageLockModeUserInputBuf = 4 };

struct BitmapData {
    UINT Width;
    UINT Height;
    INT Stride;
    Gdiplus::PixelFormat PixelFormat;
    void* Scan0;
    UINT_PTR Reserved;
};

enum RotateFlipType { RotateNoneFlipNone = 0, Rotate90FlipNone = 1, Rotate180FlipNone = 2, Rotate270FlipNone = 3,
                      RotateNoneFlipX = 4, Rotate90FlipX = 5, Rotate180FlipX = 6, Rotate270FlipX = 7,
                      RotateNoneFlipY = Rotate180FlipX, Rotate90FlipY = Rotate270FlipX,
                      Rotate180FlipY = RotateNoneFlipX, Rotate270FlipY = Rotate90FlipX,
                      RotateNoneFlipXY = Rotate180FlipNone, Rotate90FlipXY = Rotate270FlipNone,
                      Rotate180FlipXY = RotateNoneFlipNone, Rotate270FlipXY = Rotate90FlipNone };

class Graphics;

PLATFORM_UI_EXPORT Status GetImageEncodersSize(UINT* count, UINT* size);
PLATFORM_UI_EXPORT Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders);

class PLATFORM_UI_EXPORT Image {
public:
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    UINT GetWidth() const;
    UINT GetHeight() const;
    REAL GetHorizontalResolution() const;
    REAL GetVerticalResolution() const;
    Status Save(const WCHAR* path, const CLSID* encoder, const EncoderParameters* parameters = nullptr) const;
    Status GetLastStatus() const { return m_status; }
    // A copy of the whole picture that the caller owns; null when there is none.
    virtual Image* Clone() const;
    Status RotateFlip(RotateFlipType type);

    detail::ImageData& Data() const { return *m_data; }

protected:
    Image();
    std::unique_ptr<detail::ImageData> m_data;
    Status m_status = Ok;
};

class PLATFORM_UI_EXPORT Bitmap : public Image {
public:
    // Transparent black at 96 dots per inch; the RGB formats are opaque black.
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // Empty, at the graphics' resolution, in its surface's format.
    Bitmap(INT width, INT height, Graphics* target);
    // A BMP, JPEG, PNG or GIF picture read whole from the stream's start; pictures of more
    // than kMaxDecodedPixels are refused (OutOfMemory) before they are decoded.
    Bitmap(IStream* stream, BOOL useEmbeddedColorManagement = FALSE);
    Bitmap(HBITMAP bitmap, HPALETTE palette);
    // Icons are no objects of this window layer: always InvalidParameter.
    explicit Bitmap(HICON icon);
    Bitmap(const BITMAPINFO* info, void* bits);
    ~Bitmap() override;
    static Bitmap* FromStream(IStream* stream, BOOL useEmbeddedColorManagement = FALSE)
    {
        return new Bitmap(stream, useEmbeddedColorManagement);
    }
    static Bitmap* FromHBITMAP(HBITMAP bitmap, HPALETTE palette) { return new Bitmap(bitmap, palette); }
    static Bitmap* FromHICON(HICON icon) { return new Bitmap(icon); }
    static Bitmap* FromBITMAPINFO(const BITMAPINFO* info, void* bits) { return new Bitmap(info, bits); }
    // A bitmap resource of the module, by number.
    static Bitmap* FromResource(HINSTANCE module, const WCHAR* name);
    // The rectangle in the format (24- or 32-bit); null when it leaves the picture.
    Bitmap* Clone(const Rect& rect, PixelFormat format) const;
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format) const
    {
        return Clone(Rect(x, y, width, height), format);
    }
    Image* Clone() const override;
    static constexpr long long kMaxDecodedPixels = 16384LL * 16384LL;
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    Status SetResolution(REAL dpiX, REAL dpiY);
    PixelFormat GetPixelFormat() const { return m_format; }
    // The pixels of the rectangle in 24-bit (blue, green, red) or 32-bit (blue, green, red,
    // alpha) rows; written back on UnlockBits when locked for writing. One lock at a time.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data);
    Status UnlockBits(BitmapData* data);

private:
    struct Lock;
    void TakePicture(const QImage& picture, PixelFormat format);
    PixelFormat m_format;
    std::unique_ptr<Lock> m_lock;
};

// Nothing to start: the layer is ready when loaded. Kept for the start-up sequence.
struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
using NotificationHookProc = Status (*)(ULONG_PTR* token);
using NotificationUnhookProc = void (*)(ULONG_PTR token);
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook = nullptr;
    NotificationUnhookProc NotificationUnhook = nullptr;
};

PLATFORM_UI_EXPORT Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                                         GdiplusStartupOutput* output);
PLATFORM_UI_EXPORT void GdiplusShutdown(ULONG_PTR token);

}  // namespace Gdiplus
