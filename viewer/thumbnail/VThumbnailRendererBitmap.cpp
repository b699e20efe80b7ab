// The bitmap of a windowed thumbnail: overlay planes and supplemental colours laid over the
// window buffer, then scaled to the cell, mirrored and turned.
#include "viewer/thumbnail/VThumbnailRenderer.h"

#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "imaging/Mirror.h"
#include "imaging/Resize.h"
#include "imaging/Rotate.h"
#include "viewer/thumbnail/VThumbnailParamSet.h"
#include "viewer/thumbnail/VThumbnailParameter.h"
#include "viewer/thumbnail/VThumbnailRelation.h"

#include <algorithm>
#include <cstring>

namespace thumbnailbitmap {

// Down to a smaller size on both axes by area averaging, otherwise by interpolation
// (linear, or cubic for a picture that is turned or mirrored afterwards).
bool ScalePicture(const unsigned char* src, int width, int height, int srcStep, unsigned char* dst, int outWidth,
                  int outHeight, int dstStep, int channels, bool cubic)
{
    // Averaging is tried only when both axes shrink. A picture going from 100 x 100 to 50 x 100 is
    // interpolated, and so is one for which the averaging call reports failure.
    if (outWidth < width && outHeight < height &&
        imaging::ResizeSuper8u(src, width, height, srcStep, dst, outWidth, outHeight, dstStep, channels))
        return true;
    return cubic ? imaging::ResizeCubic8u(src, width, height, srcStep, dst, outWidth, outHeight, dstStep, channels)
                 : imaging::ResizeLinear8u(src, width, height, srcStep, dst, outWidth, outHeight, dstStep, channels);
}

} // namespace thumbnailbitmap

// The steps work on the job in place: overlays and colours change job.window and may raise
// job.channels, then the geometry below reads both. With imageKind 2 the window must therefore
// hold one byte a pixel on entry, so window the job afresh before another call. The shown sizes
// are written only when a bitmap is returned.
std::unique_ptr<CVDib> CVThumbnailRenderer::MakeBitmap(Job& job, int& shownWidth, int& shownHeight)
{
    using thumbnailbitmap::ScalePicture;
    if (job.window.empty() || job.width <= 0 || job.height <= 0)
        return nullptr;
    // The overlay is combined byte for byte without any flip, so it must be as long as the window
    // buffer and have its rows in the same bottom-up order.
    if (job.imageKind == 3 && job.overlay != nullptr)
        imaging::Or8u(job.overlay, job.window.data(), job.window.size());
    if (job.imageKind == 2) {
        BYTE* supplemental = nullptr;
        CVThumbnailParamSet* set = ParamSet();
        CVThumbnailParameter* thumbnail = set != nullptr ? set->GetThumbnail(job.index) : nullptr;
        if (thumbnail != nullptr)
            thumbnail->GetParam(CVParamIDGen::GenID(L"2D", 0, CVThumbnailParameter::kSupplementalPalette, job.index),
                                &supplemental, nullptr);
        if (supplemental != nullptr) {
            // Starting from zeros leaves the columns outside the rectangle black, because the loop
            // below fills only rect[0] up to rect[2].
            job.colour.assign(static_cast<size_t>(job.width) * static_cast<size_t>(job.height) * 3, 0);
            for (int y = 0; y < job.height; ++y) {
                // The supplemental layer lies top-down and the window bottom-up: with 100 rows,
                // window row 0 takes layer row 99.
                const unsigned char* layer = supplemental + static_cast<size_t>(job.height - 1 - y) * job.width * 3;
                const unsigned char* grey = job.window.data() + static_cast<size_t>(y) * job.width;
                unsigned char* out = job.colour.data() + static_cast<size_t>(y) * job.width * 3;
                for (int x = job.rect[0]; x < job.rect[2]; ++x) {
                    const unsigned char* rgb = layer + 3 * x;
                    const bool coloured = rgb[0] != 0 || rgb[1] != 0 || rgb[2] != 0;
                    // A black layer pixel counts as uncovered and lets the grey value through in
                    // all three channels. Reading rgb[2 - c] swaps red and blue, since a 24-bit
                    // DIB stores blue first.
                    for (int c = 0; c < 3; ++c)
                        out[3 * x + c] = coloured ? rgb[2 - c] : grey[x];
                }
            }
            // The channel count has to change together with the buffer, as the row step, the
            // source offset and the bitmap depth are all derived from it.
            job.window.swap(job.colour);
            job.channels = 3;
        }
    }
    const int sourceWidth = job.rect[2] - job.rect[0];
    const int sourceHeight = job.rect[3] - job.rect[1];
    // Adding 0.5 rounds to the nearest pixel: 201 columns at zoom 0.5 give 101. The turned or
    // mirrored path uses outWidth, cut down to 100, while the upright path keeps 101 columns in a
    // bitmap 104 wide.
    const int scaledWidth = static_cast<int>(sourceWidth * job.zoom + 0.5);
    const int outWidth = scaledWidth / 4 * 4;
    const int outHeight = static_cast<int>(job.zoom * job.rowAspect * sourceHeight + 0.5);
    if (scaledWidth <= 0 || outHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return nullptr;
    const int channels = job.channels;
    const int srcStep = job.width * channels;
    // The window buffer is bottom-up: the source rectangle starts that many rows from its end.
    const unsigned char* src = job.window.data() + static_cast<size_t>(job.height - job.rect[3]) * srcStep +
                               static_cast<size_t>(job.rect[0]) * channels;
    // Negative and large angles are brought into 0 to 3: -90 gives -1, then 3, and 450 gives 5,
    // then 1.
    const int turns = ((job.rotation / 90) % 4 + 4) % 4;
    std::unique_ptr<CVDib> dib;
    if (turns == 0 && job.flip == 0) {
        // Upright, the bitmap's rows are rounded up to a multiple of 4 pixels, black past the
        // picture: a narrow thumbnail keeps all its columns and so its shape.
        dib = std::make_unique<CVDib>(CSize((scaledWidth + 3) / 4 * 4, outHeight), channels == 3 ? 24 : 8);
        std::memset(dib->GetBMPImage(), 0, static_cast<size_t>(dib->GetImageBitSize()));
        if (!ScalePicture(src, sourceWidth, sourceHeight, srcStep, dib->GetBMPImage(), scaledWidth, outHeight,
                          dib->Bpl(), channels, false))
            return nullptr;
    } else {
        // A scaled width of 1 to 3 pixels is cut to 0 on this path, which leaves nothing to turn
        // or mirror.
        if (outWidth <= 0)
            return nullptr;
        const int step = outWidth * channels;
        std::vector<unsigned char> scaled(static_cast<size_t>(step) * outHeight, 0);
        if (!ScalePicture(src, sourceWidth, sourceHeight, srcStep, scaled.data(), outWidth, outHeight, step, channels, true))
            return nullptr;
        // Mirroring has to come before the turn: for a quarter turn, the reverse order would flip
        // the picture along the other axis.
        if (job.flip != 0)
            imaging::MirrorColumns8u(scaled.data(), outWidth, outHeight, static_cast<size_t>(step), channels);
        int finalWidth = outWidth;
        int finalHeight = outHeight;
        std::vector<unsigned char> turned = std::move(scaled);
        if (turns != 0) {
            // A quarter turn swaps the sides: 100 x 61 becomes 61 x 100, while a half turn keeps
            // 100 x 61.
            const int turnedWidth = turns % 2 == 0 ? outWidth : outHeight;
            const int turnedHeight = turns % 2 == 0 ? outHeight : outWidth;
            std::vector<unsigned char> rotated(static_cast<size_t>(turnedWidth) * turnedHeight * channels, 0);
            // Rows lie bottom-up: a clockwise turn on screen is a counter-clockwise one in memory.
            imaging::RotateQuarter8u(turned.data(), outWidth, outHeight, static_cast<size_t>(step), rotated.data(),
                                     static_cast<size_t>(turnedWidth) * channels, channels, 4 - turns);
            turned.swap(rotated);
            // After a quarter turn the width comes from the height and need not be a multiple of
            // 4. The excess is cropped, not rescaled: 61 columns become 60, and the copy below
            // still steps through the source by the full 61.
            finalWidth = turns % 2 == 0 ? turnedWidth : turnedWidth / 4 * 4;
            finalHeight = turnedHeight;
            if (finalWidth <= 0)
                return nullptr;
            dib = std::make_unique<CVDib>(CSize(finalWidth, finalHeight), channels == 3 ? 24 : 8);
            const int turnedStep = turnedWidth * channels;
            for (int y = 0; y < finalHeight; ++y)
                std::memcpy(dib->GetBMPImage() + static_cast<size_t>(y) * dib->Bpl(),
                            turned.data() + static_cast<size_t>(y) * turnedStep, static_cast<size_t>(finalWidth) * channels);
        } else {
            // Rows are copied one at a time because the bitmap's row length is its own, while the
            // scaled buffer is packed without padding.
            dib = std::make_unique<CVDib>(CSize(finalWidth, finalHeight), channels == 3 ? 24 : 8);
            for (int y = 0; y < finalHeight; ++y)
                std::memcpy(dib->GetBMPImage() + static_cast<size_t>(y) * dib->Bpl(),
                            turned.data() + static_cast<size_t>(y) * step, static_cast<size_t>(finalWidth) * channels);
        }
    }
    // The shown size covers the whole window buffer, not just the source rectangle, and ignores
    // the rounding to 4. For 200 x 100 with a row aspect of 1.5 at zoom 0.5 it is 100 x 75 upright
    // and 75 x 100 after a quarter turn.
    const bool sideways = turns % 2 != 0;
    const double shownRows = job.height * job.rowAspect;
    shownWidth = static_cast<int>((sideways ? shownRows : job.width) * job.zoom + 0.5);
    shownHeight = static_cast<int>((sideways ? job.width : shownRows) * job.zoom + 0.5);
    return dib;
}
