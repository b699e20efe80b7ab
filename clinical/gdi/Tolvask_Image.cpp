#include "gdi/Tolvask_Image.h"

#include "base/CodePage.h"
#include "codecs/JpegDecoder.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/GdiConst.h"

#include <fstream>
#include <iterator>

namespace tolvask_image {

// Larger pictures are not thumbnails' sources: refused before anything is allocated.
constexpr int kMaxSide = 16384;

} // namespace tolvask_image

void Tolvask_Image::FromFile(const wchar_t* path, int)
{
    m_bgra.clear();
    m_width = m_height = 0;
    if (path == nullptr)
        return;
    std::ifstream in(base::ToNarrow(path, CP_UTF8), std::ios::binary);
    const std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    codecs::JpegDecoder decoder;
    if (data.empty() || decoder.Open(data.data(), data.size()) != codecs::CodecStatus::Ok)
        return;
    const int width = decoder.Header().width, height = decoder.Header().height;
    const int components = decoder.OutputComponents();
    if (width <= 0 || height <= 0 || width > tolvask_image::kMaxSide || height > tolvask_image::kMaxSide ||
        (components != 1 && components != 3))
        return;
    std::vector<std::uint8_t> samples(decoder.OutputLength(1));
    std::size_t written = 0;
    if (decoder.Decode(samples.data(), samples.size(), 1, written) != codecs::CodecStatus::Ok)
        return;
    m_bgra.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
        const std::uint8_t* s = &samples[i * components];
        std::uint8_t* d = &m_bgra[i * 4];
        d[0] = s[components == 3 ? 2 : 0];
        d[1] = s[components == 3 ? 1 : 0];
        d[2] = s[0];
        d[3] = 255;
    }
    m_width = width;
    m_height = height;
}

int Tolvask_Image::DrawImageEx2(CDC* dc, int x, int y, int width, int height, int sx, int sy, int swidth,
                                int sheight) const
{
    if (dc == nullptr || !IsLoaded())
        return 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    ::SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
    return ::StretchDIBits(dc->GetSafeHdc(), x, y, width, height, sx, sy, swidth, sheight, m_bgra.data(), &info,
                           DIB_RGB_COLORS, SRCCOPY) != 0
               ? 1
               : 0;
}
