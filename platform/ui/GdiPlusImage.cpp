#include "ui/GdiPlusImage.h"

#include "ui/detail/GdiPlusData.h"

#include <QImageWriter>

#include <cstring>
#include <cwchar>

namespace Gdiplus {

namespace gdiplus_image {

struct Encoder {
    ImageCodecInfo info;
    const char* qtFormat;
};

// Class ids of the system's built-in encoders, so that saved ids stay recognisable.
const Encoder* Encoders(UINT* count)
{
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
    };
    *count = 3;
    return encoders;
}

Status NotificationHook(ULONG_PTR* token)
{
    if (!token)
        return InvalidParameter;
    *token = 1;
    return Ok;
}

void NotificationUnhook(ULONG_PTR) {}

}  // namespace gdiplus_image

Status GetImageEncodersSize(UINT* count, UINT* size)
{
    if (!count || !size)
        return InvalidParameter;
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
    for (UINT i = 0; i < n; ++i)
        encoders[i] = all[i].info;
    return Ok;
}

Image::Image() : m_data(std::make_unique<detail::ImageData>()) {}

Image::~Image() = default;

UINT Image::GetWidth() const { return static_cast<UINT>(m_data->image.width()); }

UINT Image::GetHeight() const { return static_cast<UINT>(m_data->image.height()); }

REAL Image::GetHorizontalResolution() const { return m_data->dpiX; }

REAL Image::GetVerticalResolution() const { return m_data->dpiY; }

Status Image::Save(const WCHAR* path, const CLSID* encoder, const EncoderParameters*) const
{
    if (!path || !encoder)
        return InvalidParameter;
    UINT n = 0;
    const gdiplus_image::Encoder* all = gdiplus_image::Encoders(&n);
    for (UINT i = 0; i < n; ++i) {
        if (!(all[i].info.Clsid == *encoder))
            continue;
        QImageWriter writer(QString::fromWCharArray(path), all[i].qtFormat);
        QImage image = m_data->image;
        image.setDotsPerMeterX(static_cast<int>(m_data->dpiX / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(m_data->dpiY / 0.0254 + 0.5));
        if (std::strcmp(all[i].qtFormat, "PNG") != 0)
            image = image.convertToFormat(QImage::Format_RGB32);
        return writer.write(image) ? Ok : Win32Error;
    }
    return FileNotFound;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) {
        m_status = InvalidParameter;
        return;
    }
    m_data->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (m_data->image.isNull()) {
        m_status = OutOfMemory;
        return;
    }
    m_data->image.fill(Qt::transparent);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const
{
    if (!color || !m_data->image.valid(x, y))
        return InvalidParameter;
    *color = Color(static_cast<ARGB>(m_data->image.pixelColor(x, y).rgba()));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color)
{
    if (!m_data->image.valid(x, y))
        return InvalidParameter;
    m_data->image.setPixelColor(x, y, QColor::fromRgba(color.GetValue()));
    return Ok;
}

Status Bitmap::SetResolution(REAL dpiX, REAL dpiY)
{
    if (!(dpiX > 0) || !(dpiY > 0))
        return InvalidParameter;
    m_data->dpiX = dpiX;
    m_data->dpiY = dpiY;
    return Ok;
}

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input || input->GdiplusVersion != 1)
        return InvalidParameter;
    *token = 1;
    if (output)
        *output = GdiplusStartupOutput{gdiplus_image::NotificationHook, gdiplus_image::NotificationUnhook};
    return Ok;
}

void GdiplusShutdown(ULONG_PTR) {}

}  // namespace Gdiplus
