// The magic glass: a square of the pane's raw image around the glass centre, mapped like the
// picture, magnified, flipped and turned into its own bitmap.
#include "api/render2d/V2DRenderer.h"

#include "api/framework/ApiHelpers.h"
#include "api/framework/IVParameter.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/WindowingParamIds.h"
#include "api/render2d/VView.h"
#include "imaging/Resize.h"
#include "ui/User.h"

#include <algorithm>
#include <cstring>

namespace v2drenderer_glass {

// What the crop routines read of the pane's settings.
struct GlassSettings {
    // The table is borrowed from the pane's parameters and not freed here. When it is null, grey
    // pixels map to 0.
    const unsigned char* table = nullptr;
    int tableSize = 0;
    // Pixel value that the first table entry stands for. A negative start also tells MapGrey to
    // read 16-bit pixels as signed.
    int tableStart = 0;
    int padding = 0;
    // Padding runs from paddingValue to paddingLimit, both ends included, and counts only while
    // padding is non-zero.
    unsigned short paddingValue = 0;
    unsigned short paddingLimit = 0;
    // Empty means no shutter; otherwise there is one byte for each raw pixel, and non-zero means
    // covered.
    std::vector<unsigned char> shutter;
    int shutterValue = 0;
    int bottomUpBGR = 0;
};

// One grey pixel as the picture maps it: shutter, padding, then the clamped table entry.
unsigned char MapGrey(const _RAW_IMAGE_INFO& raw, const GlassSettings& s, int x, int y)
{
    // x and y must lie inside the image, as neither the pixel nor the shutter is range-checked
    // here. CropRegion skips outside positions before calling.
    const size_t source = static_cast<size_t>(y) * raw.width + x;
    if (!s.shutter.empty() && s.shutter[source] != 0)
        return static_cast<unsigned char>(s.shutterValue);
    int value;
    if (raw.bytesPerPixel == 2) {
        // The copy reads the word without assuming that the pixel buffer is aligned for 16-bit
        // access.
        std::uint16_t word;
        std::memcpy(&word, static_cast<const unsigned char*>(raw.pixels) + 2 * source, 2);
        // With a start of -1024 the word 65436 is read as -100 and lands on table entry 924. With
        // a start of 0 the same word stays 65436.
        value = s.tableStart < 0 ? static_cast<std::int16_t>(word) : word;
    } else {
        value = static_cast<const unsigned char*>(raw.pixels)[source];
    }
    // Padding is judged on the stored value, before the table, so a change of windowing cannot
    // brighten it.
    if (s.padding != 0 && value >= s.paddingValue && value <= s.paddingLimit)
        return 0;
    if (s.table == nullptr || s.tableSize < 1)
        return 0;
    // Values beyond the table take its first or last entry: with start -1024 and 4096 entries,
    // 4000 would be entry 5024 and becomes 4095.
    return s.table[std::clamp(value - s.tableStart, 0, s.tableSize - 1)];
}

// The region (left, top, columns x rows, clipped to the image) as a bottom-up buffer.
std::vector<unsigned char> CropRegion(const _RAW_IMAGE_INFO& raw, const GlassSettings& s, int left, int top,
                                      int columns, int rows, int channels)
{
    // Zero-filled, so the parts of the region that lie off the image stay black and the loops can
    // simply skip them.
    std::vector<unsigned char> out(static_cast<size_t>(columns) * rows * channels, 0);
    for (int ry = 0; ry < rows; ++ry) {
        const int y = top + ry;
        if (y < 0 || y >= raw.height)
            continue;
        // Colour data already in bitmap order holds the picture's rows bottom-up.
        const int sy = channels == 3 && s.bottomUpBGR != 0 ? raw.height - 1 - y : y;
        unsigned char* line = out.data() + static_cast<size_t>(rows - 1 - ry) * columns * channels;
        for (int rx = 0; rx < columns; ++rx) {
            const int x = left + rx;
            if (x < 0 || x >= raw.width)
                continue;
            unsigned char* o = line + static_cast<size_t>(rx) * channels;
            if (channels == 1) {
                *o = MapGrey(raw, s, x, sy);
                continue;
            }
            const size_t source = static_cast<size_t>(sy) * raw.width + x;
            if (!s.shutter.empty() && s.shutter[source] != 0) {
                o[0] = o[1] = o[2] = static_cast<unsigned char>(s.shutterValue);
                continue;
            }
            // The output is blue first. Data already in bitmap order is copied channel by channel,
            // other data has its first and third channel swapped.
            const unsigned char* in = static_cast<const unsigned char*>(raw.pixels) + 3 * source;
            for (int c = 0; c < 3; ++c)
                o[c] = in[s.bottomUpBGR != 0 ? c : 2 - c];
        }
    }
    return out;
}

} // namespace v2drenderer_glass

// Builds the glass bitmap for the picture at index, stores it as a parameter and asks the pane to
// redraw. It returns 2 once that is done; each 0 comes before the parameter is set, so an earlier
// bitmap is not replaced by a half-made one.
int CV2DRenderer::CreateMagicGlassImg(int index, int pane)
{
    IVParameter* viewParam = ViewParam();
    CVView* view = View();
    if (viewParam == nullptr || view == nullptr)
        return 0;
    // Most calls below ignore the result, so each local is first given a value that works if
    // nothing is written to it.
    auto get = [viewParam, index](unsigned int id, void* value, void* extra = nullptr) {
        return viewParam->GetParam(CVParamIDGen::GenID(CString(), 0, id, index), value, extra);
    };
    _RAW_IMAGE_INFO raw;
    if (get(corbant::kImage2DPixels, &raw) != 2 || raw.pixels == nullptr)
        return 0;
    // Takes ownership of the pixel array straight after it was fetched, so the many early returns
    // below all free it. raw.pixels keeps pointing into it and is valid until the function ends.
    const std::unique_ptr<unsigned char[]> copy(static_cast<unsigned char*>(raw.pixels));
    if (raw.width <= 0 || raw.height <= 0 || raw.bytesPerPixel < 1 || raw.bytesPerPixel > 3)
        return 0;
    POINT centre{0, 0};
    get(corbant::kImage2DGlassCentre, &centre);
    double zoom = 1.0;
    get(corbant::kImage2DZoom, &zoom);
    int base = 0;
    get(corbant::kGlassSize, &base);
    int magnification = 0;
    get(corbant::kGlassMagnification, &magnification);
    double aspect[2] = {1.0, 1.0};
    get(corbant::kImage2DAspect, aspect);
    // The aspect factors are divisors further down. If either is zero, both are reset, so that the
    // pair stays consistent.
    if (aspect[0] == 0.0 || aspect[1] == 0.0)
        aspect[0] = aspect[1] = 1.0;

    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    const float ratio = GetResRatio(cursor);
    const int size = static_cast<int>(ratio * 200 + base);
    // Cut down to a multiple of four: a size of 210 gives a width of 208, while the height stays
    // 210.
    const int width = size / 4 * 4;
    // The glass enlarges relative to the picture as shown, twice at magnification 0. A
    // magnification of 50 at zoom 2 and ratio 1 gives 2.5 x 2 = 5.
    const double factor = (magnification * 0.01 + 2.0) * zoom * ratio;
    if (width <= 0 || factor <= 0.0)
        return 0;
    // The source region shrinks as the factor grows: size 200 with factor 5 and square pixels
    // covers 40 rows and 40 columns. A very large factor can bring either to 0, which is refused
    // below.
    const int rows = static_cast<int>(size / (factor * aspect[1]));
    const int columns = static_cast<int>(width / (factor * aspect[0])) / 4 * 4;
    if (rows < 1 || columns < 1)
        return 0;

    v2drenderer_glass::GlassSettings settings;
    // The converter is given 16-bit pixels, so calibration applies only to those. It writes three
    // channels, which makes a calibrated grey image follow the colour path from here on.
    const bool calibrated = m_calibrationMode == 3 && m_converter != nullptr && raw.bytesPerPixel == 2;
    const int channels = raw.bytesPerPixel == 3 || calibrated ? 3 : 1;
    if (raw.bytesPerPixel != 3) {
        get(corbant::kWindowTableSize, &settings.tableSize, &settings.tableStart);
        unsigned char* table = nullptr;
        get(corbant::kWindowTableAddress, &table);
        settings.table = table;
        get(corbant::kWindowPadding, &settings.padding);
        get(corbant::kWindowPaddingValue, &settings.paddingValue, &settings.paddingLimit);
    } else {
        get(corbant::kImage2DColourRowOrder, &settings.bottomUpBGR);
    }
    int rotation = 0;
    int flip = 0;
    get(corbant::kImage2DRotation, &rotation);
    get(corbant::kImage2DFlip, &flip);
    int shutter = 0;
    get(corbant::kImage2DHasShutterMask, &shutter);
    // The mask is sized to the whole raw image before its address is handed out, because the call
    // carries no length.
    if (shutter != 0) {
        settings.shutter.assign(static_cast<size_t>(raw.width) * raw.height, 0);
        get(corbant::kImage2DShutterMask, settings.shutter.data());
        get(corbant::kImage2DShutterGrey, &settings.shutterValue);
    }

    // Centre 100 with 40 columns gives left 80. Near an edge left or top can be negative; the
    // calibrated branch clips that, and CropRegion skips it.
    const int left = centre.x - columns / 2;
    const int top = centre.y - rows / 2;
    std::vector<unsigned char> scaled(static_cast<size_t>(width) * size * channels);
    if (calibrated) {
        // The converter maps and scales the part of the region that lies on the image.
        const RECT part = {std::max(left, 0), std::max(top, 0), std::min(left + columns, raw.width),
                           std::min(top + rows, raw.height)};
        if (part.right <= part.left || part.bottom <= part.top ||
            m_converter(static_cast<const unsigned short*>(raw.pixels), scaled.data(), raw.width, raw.height, &part,
                        width, size, settings.table, settings.tableStart, settings.tableSize) == 0)
            return 0;
        // The mask is scaled over the same part and to the same size as the pixels, so that the
        // shutter stays on the anatomy it covers. It is painted after the conversion, as the
        // converter is not given it.
        const std::vector<unsigned char> mask = ScaleMaskRegion(settings.shutter, raw.width, part, width, size);
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i] != 0)
                std::memset(scaled.data() + 3 * i, settings.shutterValue, 3);
    } else {
        const std::vector<unsigned char> region =
            v2drenderer_glass::CropRegion(raw, settings, left, top, columns, rows, channels);
        // The shrinking filter is used only when both directions get smaller. 40 columns drawn 200
        // wide are enlarged and go to the cubic one.
        const bool shrink = static_cast<double>(width) / columns < 1.0 && static_cast<double>(size) / rows < 1.0;
        const bool scaledOk = shrink ? imaging::ResizeSuper8u(region.data(), columns, rows, columns * channels,
                                                              scaled.data(), width, size, width * channels, channels)
                                     : imaging::ResizeCubic8u(region.data(), columns, rows, columns * channels,
                                                              scaled.data(), width, size, width * channels, channels);
        if (!scaledOk)
            return 0;
    }
    // The turn can change the dimensions, so the bitmap is sized from outW and outH as they stand
    // afterwards, not from width and size.
    int outW = width;
    int outH = size;
    TurnPicture(scaled, outW, outH, channels, flip, rotation);
    if (outW <= 0 || outH <= 0)
        return 0;
    auto dib = std::make_unique<CVDib>(CSize(outW, outH), channels == 3 ? 24 : 8);
    if (dib->GetBitCount() < 0)
        return 0;
    // Copied line by line because the bitmap's line length, Bpl(), may be longer than the packed
    // pixels of scaled.
    for (int y = 0; y < outH; ++y)
        std::memcpy(dib->GetBMPImage() + static_cast<size_t>(y) * dib->Bpl(),
                    scaled.data() + static_cast<size_t>(y) * outW * channels, static_cast<size_t>(outW) * channels);
    int pseudo = 0;
    get(corbant::kImage2DColourTableOn, &pseudo);
    // The palette is applied only to one-channel pictures and last, since it replaces the finished
    // 8-bit bitmap.
    if (pseudo != 0 && channels == 1) {
        std::vector<unsigned char> palette(corbant::kColourTableBytes, 0);
        get(corbant::kImage2DColourTable, palette.data());
        dib = ApplyPseudoPalette(*dib, palette);
    }
    // Stored before the redraw is requested, so that the repaint can find the new picture.
    viewParam->SetParam(CVParamIDGen::GenID(CString(), 0, corbant::kGlassPicture, index), dib.get(), nullptr);
    view->ReDrawView(pane);
    return 2;
}
