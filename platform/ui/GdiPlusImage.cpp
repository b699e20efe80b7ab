#include "ui/GdiPlusImage.h"

#include "ui/detail/GdiPlusData.h"
#include "ui/detail/GdiState.h"

#include "base/HGlobalStream.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"
#include "ui/GdiPlusGraphics.h"
#include "ui/ResourceModule.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <vector>

#include <cstring>
#include <cwchar>

namespace Gdiplus {

namespace gdiplus_image {

// Ties what callers see of an encoder to the Qt format name, by which Save also picks its special
// cases.
struct Encoder {
    ImageCodecInfo info;
    const char* qtFormat;
};

// Class ids of the system's built-in encoders, so that saved ids stay recognisable.
const Encoder* Encoders(UINT* count)
{
    // The table is static, so the pointers handed out and the strings inside the entries stay
    // valid for the whole run. The count stored below is written by hand and must follow the
    // table's length.
    static const Encoder encoders[] = {
        {{{0x557cf400, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          L"Built-in BMP Codec", nullptr, L"BMP", L"*.BMP;*.DIB;*.RLE", L"image/bmp", 0, 1, 0, 0, nullptr, nullptr},
         "BMP"},
        {{{0x557cf401, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          L"Built-in JPEG Codec", nullptr, L"JPEG", L"*.JPG;*.JPEG;*.JPE;*.JFIF", L"image/jpeg", 0, 1, 0, 0, nullptr,
          nullptr},
         "JPEG"},
        {{{0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          L"Built-in PNG Codec", nullptr, L"PNG", L"*.PNG", L"image/png", 0, 1, 0, 0, nullptr, nullptr},
         "PNG"},
        {{{0x557cf405, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}},
          L"Built-in TIFF Codec", nullptr, L"TIFF", L"*.TIF;*.TIFF", L"image/tiff", 0, 1, 0, 0, nullptr, nullptr},
         "TIFF"},
    };
    *count = 4;
    return encoders;
}

// There is no background work to hook: the token is a fixed nonzero value, and the unhook function
// has nothing to undo.
Status NotificationHook(ULONG_PTR* token)
{
    if (!token)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

void NotificationUnhook(ULONG_PTR) {}

// Qt reads TIFF only through a plug-in that need not be there: pictures are written here as
// one uncompressed strip of 8-bit RGB, the baseline form every reader takes.
bool WriteTiff(const QString& path, const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const quint32 width = static_cast<quint32>(rgb.width()), height = static_cast<quint32>(rgb.height());
    // Rows are packed without padding: 100 by 50 pixels make 300 bytes a row and 15000 in all.
    const quint32 rowBytes = width * 3, dataBytes = rowBytes * height;
    // Must equal the number of entry calls below, since the offsets are worked out from it before
    // anything is written.
    constexpr quint16 kEntries = 10;
    // The directory follows the 8-byte header. It takes 2 bytes for the count, 120 for ten entries
    // and 4 for the next offset, which puts the three bit depths at 134 and the pixels at 140.
    const quint32 ifd = 8, bits = ifd + 2 + kEntries * 12 + 4, data = bits + 6;
    QByteArray file;
    auto put16 = [&file](quint16 v) { file.append(static_cast<char>(v & 0xFF)).append(static_cast<char>(v >> 8)); };
    auto put32 = [&put16](quint32 v) { put16(static_cast<quint16>(v & 0xFFFF)); put16(static_cast<quint16>(v >> 16)); };
    // Each entry is exactly 12 bytes. Values that fit in four bytes stand in the entry itself, low
    // half first; three shorts need six bytes, so BitsPerSample carries an offset instead.
    auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        put16(tag);
        put16(type);
        put32(count);
        put32(type == 3 && count == 1 ? value & 0xFFFF : value);
    };
    // The mark for little-endian order, which put16 and put32 follow whatever the machine's own
    // order is.
    file.append("II", 2);
    put16(42);
    put32(ifd);
    put16(kEntries);
    // TIFF wants the entries in ascending order of their tags, so a new one has to go in at its
    // place.
    entry(256, 4, 1, width);      // ImageWidth
    entry(257, 4, 1, height);     // ImageLength
    entry(258, 3, 3, bits);       // BitsPerSample, 8 8 8 at bits
    entry(259, 3, 1, 1);          // no compression
    entry(262, 3, 1, 2);          // RGB
    entry(273, 4, 1, data);       // StripOffsets
    entry(277, 3, 1, 3);          // SamplesPerPixel
    entry(278, 4, 1, height);     // RowsPerStrip
    entry(279, 4, 1, dataBytes);  // StripByteCounts
    entry(284, 3, 1, 1);          // chunky
    // A next-directory offset of zero: the file holds one picture.
    put32(0);
    put16(8);
    put16(8);
    put16(8);
    // QImage pads its rows to four bytes and the strip must not contain that padding: at a width
    // of 5, 15 of the 16 bytes are taken.
    for (int y = 0; y < rgb.height(); ++y)
        file.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), static_cast<qsizetype>(rowBytes));
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.commit();
}

}  // namespace gdiplus_image

Status GetImageEncodersSize(UINT* count, UINT* size)
{
    if (!count || !size)
        return InvalidParameter;
    // Callers pass this count and size on to GetImageEncoders, which wants the same count and at
    // least this size.
    gdiplus_image::Encoders(count);
    *size = *count * sizeof(ImageCodecInfo);
    return Ok;
}

Status GetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders)
{
    UINT n = 0;
    const gdiplus_image::Encoder* all = gdiplus_image::Encoders(&n);
    if (!encoders || count != n || size < n * sizeof(ImageCodecInfo))
        return InvalidParameter;
    // The entries are copied with their string pointers, which lead into the static table, so the
    // caller has no strings to free.
    for (UINT i = 0; i < n; ++i)
        encoders[i] = all[i].info;
    return Ok;
}

const GUID EncoderQuality = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};

Image::Image() : m_data(std::make_unique<detail::ImageData>()) {}

Image::~Image() = default;

UINT Image::GetWidth() const { return static_cast<UINT>(m_data->image.width()); }

UINT Image::GetHeight() const { return static_cast<UINT>(m_data->image.height()); }

REAL Image::GetHorizontalResolution() const { return m_data->dpiX; }

REAL Image::GetVerticalResolution() const { return m_data->dpiY; }

Status Image::Save(const WCHAR* path, const CLSID* encoder, const EncoderParameters* parameters) const
{
    if (!path || !encoder)
        return InvalidParameter;
    UINT n = 0;
    const gdiplus_image::Encoder* all = gdiplus_image::Encoders(&n);
    for (UINT i = 0; i < n; ++i) {
        // An id that matches no entry ends in FileNotFound after the loop.
        if (!(all[i].info.Clsid == *encoder))
            continue;
        // Handled before a QImageWriter is made, as this path does not depend on Qt's plug-ins. An
        // empty image is reported as Win32Error, like a failed write.
        if (std::strcmp(all[i].qtFormat, "TIFF") == 0)
            return !m_data->image.isNull() && gdiplus_image::WriteTiff(QString::fromWCharArray(path), m_data->image)
                       ? Ok
                       : Win32Error;
        QImageWriter writer(QString::fromWCharArray(path), all[i].qtFormat);
        // Quality counts only for JPEG and only as a single long value; other parameters are
        // passed over without an error. Values above 100 are cut to 100.
        for (UINT p = 0; parameters && p < parameters->Count; ++p) {
            const EncoderParameter& e = parameters->Parameter[p];
            if (e.Guid == EncoderQuality && e.NumberOfValues == 1 && e.Type == EncoderParameterValueTypeLong &&
                e.Value && std::strcmp(all[i].qtFormat, "JPEG") == 0)
                writer.setQuality(static_cast<int>(std::min<ULONG>(*static_cast<const ULONG*>(e.Value), 100)));
        }
        QImage image = m_data->image;
        // Qt keeps the resolution in dots per metre: 96 / 0.0254 is 3779.53, stored as 3780. It is
        // set on a local image, so the bitmap itself does not change.
        image.setDotsPerMeterX(static_cast<int>(m_data->dpiX / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(m_data->dpiY / 0.0254 + 0.5));
        // Only a PNG of a bitmap that is not opaque keeps its alpha channel.
        if (std::strcmp(all[i].qtFormat, "PNG") != 0 || m_data->opaque)
            image = image.convertToFormat(QImage::Format_RGB32);
        return writer.write(image) ? Ok : Win32Error;
    }
    return FileNotFound;
}

// What an open lock has to remember until UnlockBits. The caller's Scan0 points into bytes, so the
// vector must not be resized while the lock is held.
struct Bitmap::Lock {
    Rect rect;
    UINT flags = 0;
    PixelFormat format = 0;
    std::vector<BYTE> bytes;
};

Bitmap::~Bitmap() = default;

Bitmap::Bitmap(INT width, INT height, PixelFormat format) : m_format(format)
{
    // Each side may be 1 to 32767 pixels. After a failure the image stays null, which the other
    // methods test for.
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        m_status = InvalidParameter;
        return;
    }
    // The storage is the same whatever format is asked for; m_format only remembers the request.
    m_data->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (m_data->image.isNull()) {
        m_status = OutOfMemory;
        return;
    }
    const bool opaque = format == PixelFormat24bppRGB || format == PixelFormat32bppRGB;
    // A new QImage has undefined pixels, so it must be filled: black for the formats without
    // alpha, fully transparent otherwise.
    m_data->image.fill(opaque ? QColor(0, 0, 0) : QColor(Qt::transparent));
    m_data->opaque = opaque;
}

Status Bitmap::LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* data)
{
    const QImage& image = m_data->image;
    const Rect r = rect ? *rect : Rect(0, 0, image.width(), image.height());
    // One lock at a time, and the rectangle must lie wholly inside the picture; it is not clipped.
    if (!data || m_lock || image.isNull() || r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 ||
        r.X + r.Width > image.width() || r.Y + r.Height > image.height())
        return InvalidParameter;
    if (format != PixelFormat24bppRGB && format != PixelFormat32bppARGB && format != PixelFormat32bppRGB)
        return NotImplemented;
    auto lock = std::make_unique<Lock>();
    lock->rect = r;
    lock->flags = flags;
    lock->format = format;
    const int bytesPerPixel = format == PixelFormat24bppRGB ? 3 : 4;
    // Rows are rounded up to a multiple of four bytes: five pixels of 24 bits are 15 bytes and get
    // a stride of 16.
    const int stride = (r.Width * bytesPerPixel + 3) & ~3;
    // Without the read flag the caller starts from zeros, and unlocking writes the whole rectangle
    // back, so a write-only caller has to fill all of it.
    lock->bytes.assign(static_cast<size_t>(stride) * r.Height, 0);
    if (flags & ImageLockModeRead) {
        // Callers expect plain colours, so the premultiplied storage is converted first. The bytes
        // then go out in the order blue, green, red, alpha.
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < r.Height; ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(r.Y + y)) + r.X;
            BYTE* dst = lock->bytes.data() + static_cast<size_t>(y) * stride;
            for (int x = 0; x < r.Width; ++x, dst += bytesPerPixel) {
                dst[0] = static_cast<BYTE>(qBlue(src[x]));
                dst[1] = static_cast<BYTE>(qGreen(src[x]));
                dst[2] = static_cast<BYTE>(qRed(src[x]));
                if (bytesPerPixel == 4)
                    dst[3] = format == PixelFormat32bppRGB ? 255 : static_cast<BYTE>(qAlpha(src[x]));
            }
        }
    }
    *data = BitmapData{static_cast<UINT>(r.Width), static_cast<UINT>(r.Height), stride, format,
                       lock->bytes.data(), 0};
    // Moving the pointer leaves the buffer where it is, so the Scan0 just handed out stays valid.
    m_lock = std::move(lock);
    return Ok;
}

Status Bitmap::UnlockBits(BitmapData* data)
{
    // Scan0 identifies the lock. On a mismatch the lock stays open and can still be released with
    // the right data.
    if (!m_lock || !data || data->Scan0 != m_lock->bytes.data())
        return InvalidParameter;
    // Changes made under a lock without the write flag are dropped with the buffer.
    if (m_lock->flags & ImageLockModeWrite) {
        const Rect& r = m_lock->rect;
        const int bytesPerPixel = m_lock->format == PixelFormat24bppRGB ? 3 : 4;
        QPainter painter(&m_data->image);
        QImage block(r.Width, r.Height, QImage::Format_ARGB32);
        for (int y = 0; y < r.Height; ++y) {
            const BYTE* src = m_lock->bytes.data() + static_cast<size_t>(y) * data->Stride;
            auto* dst = reinterpret_cast<QRgb*>(block.scanLine(y));
            for (int x = 0; x < r.Width; ++x, src += bytesPerPixel)
                dst[x] = qRgba(src[2], src[1], src[0], bytesPerPixel == 4 && m_lock->format == PixelFormat32bppARGB
                                                           ? src[3] : 255);
        }
        // Source mode replaces the pixels together with their alpha; the default mode would blend
        // half-transparent ones with the old content.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(r.X, r.Y, block);
    }
    m_lock.reset();
    return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    // valid is false for every position of a null image too, so no separate test is needed.
    if (!color || !m_data->image.valid(x, y))
        return InvalidParameter;
    *color = Color(static_cast<ARGB>(m_data->image.pixelColor(x, y).rgba()));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!m_data->image.valid(x, y))
        return InvalidParameter;
    // Storage is premultiplied, so faint colours lose detail: red 100 at alpha 1 is stored as 0
    // and reads back as 0.
    m_data->image.setPixelColor(x, y, QColor::fromRgba(color.GetValue()));
    return Ok;
}

Status Bitmap::SetResolution(REAL dpiX, REAL dpiY)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(dpiX > 0) || !(dpiY > 0))
        return InvalidParameter;
    m_data->dpiX = dpiX;
    m_data->dpiY = dpiY;
    return Ok;
}

Image* Image::Clone() const { return nullptr; }

Status Image::RotateFlip(RotateFlipType type)
{
    QImage& image = m_data->image;
    if (image.isNull())
        return InvalidParameter;
    const int t = static_cast<int>(type);
    // The low two bits count the quarter turns clockwise and bit 4 asks for the flip: 5 is one
    // quarter turn followed by a left-right mirror.
    if (t < 0 || t > 7)
        return InvalidParameter;
    // The flip about the vertical axis comes after the turn, as GDI+ composes them.
    const int quarters = t & 3;
    if (quarters != 0)
        image = image.transformed(QTransform().rotate(90.0 * quarters), Qt::FastTransformation);
    if (t & 4)
        image = image.mirrored(true, false);
    // An odd number of quarter turns exchanges the axes, and the two resolutions have to go with
    // them.
    if (quarters & 1)
        std::swap(m_data->dpiX, m_data->dpiY);
    return Ok;
}

void Bitmap::TakePicture(const QImage& picture, PixelFormat format)
{
    if (picture.isNull()) {
        // An error recorded earlier is kept, as it says more than the missing picture does.
        m_status = m_status == Ok ? InvalidParameter : m_status;
        return;
    }
    m_format = format;
    m_data->image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Taken from the picture and not from the format argument; Save uses it to decide whether a
    // PNG gets alpha.
    m_data->opaque = !picture.hasAlphaChannel();
    // Without a resolution in both directions the values already in m_data stay: 3780 dots per
    // metre become about 96 per inch.
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0) {
        m_data->dpiX = static_cast<REAL>(picture.dotsPerMeterX() * 0.0254);
        m_data->dpiY = static_cast<REAL>(picture.dotsPerMeterY() * 0.0254);
    }
    m_status = Ok;
}

Bitmap::Bitmap(INT width, INT height, Graphics* target) : Bitmap(width, height, PixelFormat32bppARGB)
{
    // The surface only lends its resolution; no pixels are taken from it.
    if (m_status == Ok && target) {
        m_data->dpiX = target->GetDpiX();
        m_data->dpiY = target->GetDpiY();
    }
}

Bitmap::Bitmap(IStream* stream, BOOL) : m_format(PixelFormat32bppARGB)
{
    ULONGLONG size = 0;
    // The whole stream is read from its start, wherever its position was. The limit keeps the size
    // within a signed 32-bit length.
    if (!stream || stream->GetSize(&size) != S_OK || size == 0 || size > 0x7FFFFFFF ||
        stream->Seek(0, STREAM_SEEK_SET, nullptr) != S_OK) {
        m_status = InvalidParameter;
        return;
    }
    QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
    ULONG read = 0;
    // A short read counts as a failure, so a truncated stream is not decoded.
    if (stream->Read(bytes.data(), static_cast<ULONG>(size), &read) != S_OK || read != size) {
        m_status = Win32Error;
        return;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the header, before the pixels are decoded, so an oversized picture is
    // turned away without allocating memory for it.
    const QSize declared = reader.size();
    if (!declared.isValid()) {
        m_status = UnknownImageFormat;
        return;
    }
    // Multiplied in 64 bits: 50000 by 50000 would overflow an int.
    if (static_cast<long long>(declared.width()) * declared.height() > kMaxDecodedPixels) {
        m_status = OutOfMemory;
        return;
    }
    const QByteArray format = reader.format().toLower();
    const QImage picture = reader.read();
    if (picture.isNull()) {
        m_status = UnknownImageFormat;
        return;
    }
    // The format reported depends on the alpha channel: a PNG without one is 24-bit, like a JPEG.
    TakePicture(picture, format == "jpeg" || format == "jpg" || !picture.hasAlphaChannel() ? PixelFormat24bppRGB
                                                                                          : PixelFormat32bppARGB);
}

Bitmap::Bitmap(HBITMAP bitmap, HPALETTE) : m_format(PixelFormat32bppRGB)
{
    ui::detail::BitmapObj* source = ui::detail::FindBitmap(bitmap);
    if (!source) {
        m_status = InvalidParameter;
        return;
    }
    // Converting to RGB32 drops any alpha, so TakePicture marks the bitmap opaque.
    TakePicture(source->Logical().convertToFormat(QImage::Format_RGB32), PixelFormat32bppRGB);
}

Bitmap::Bitmap(HICON) : m_format(PixelFormat32bppARGB)
{
    m_status = InvalidParameter;
}

Bitmap::Bitmap(const BITMAPINFO* info, void* bits) : m_format(PixelFormat32bppRGB)
{
    if (!info || !bits) {
        m_status = InvalidParameter;
        return;
    }
    TakePicture(ui::detail::ImageFromDib(info, bits, DIB_RGB_COLORS),
                info->bmiHeader.biBitCount == 32 ? PixelFormat32bppRGB : PixelFormat24bppRGB);
}

Bitmap* Bitmap::FromResource(HINSTANCE module, const WCHAR* name)
{
    const HBITMAP handle = ::LoadBitmapW(module, name);
    auto* bitmap = new Bitmap(handle, nullptr);
    // The constructor has converted the pixels into its own image, so the handle can go. The
    // caller owns the returned bitmap and learns of a failed load from its status.
    if (handle)
        ::DeleteObject(handle);
    return bitmap;
}

Bitmap* Bitmap::Clone(const Rect& rect, PixelFormat format) const
{
    const QImage& image = m_data->image;
    // The rectangle must lie wholly inside the picture; anything else gives null, as does an empty
    // bitmap.
    if (image.isNull() || rect.X < 0 || rect.Y < 0 || rect.Width <= 0 || rect.Height <= 0 ||
        rect.X + rect.Width > image.width() || rect.Y + rect.Height > image.height())
        return nullptr;
    if (format != PixelFormat24bppRGB && format != PixelFormat32bppRGB && format != PixelFormat32bppARGB)
        return nullptr;
    auto* copy = new Bitmap(rect.Width, rect.Height, format);
    if (copy->m_status != Ok) {
        delete copy;
        return nullptr;
    }
    QImage part = image.copy(rect.X, rect.Y, rect.Width, rect.Height);
    // The detour through RGB32 sets every alpha to 255, so that a copy in a format without alpha
    // is really opaque.
    if (format != PixelFormat32bppARGB)
        part = part.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy->m_data->image = part;
    // The new bitmap started with default resolutions, so the source's are carried over.
    copy->m_data->dpiX = m_data->dpiX;
    copy->m_data->dpiY = m_data->dpiY;
    return copy;
}

Image* Bitmap::Clone() const
{
    // Uses the format recorded for this bitmap, so the copy reports the same one.
    return Clone(Rect(0, 0, m_data->image.width(), m_data->image.height()), m_format);
}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    // Only interface version 1 is accepted. No state is set up here, which is why GdiplusShutdown
    // has nothing to release.
    if (!token || !input || input->GdiplusVersion != 1)
        return InvalidParameter;
    *token = 1;
    if (output)
        *output = GdiplusStartupOutput{gdiplus_image::NotificationHook, gdiplus_image::NotificationUnhook};
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

}  // namespace Gdiplus
