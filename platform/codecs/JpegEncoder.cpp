/*
 * Compresses pixels to JPEG streams in memory. The three baseline functions check their arguments
 * and share RunBaseline, which drives libjpeg with the sampling factors they choose; 12-bit
 * extended and lossless coding are handed to the Ijg functions. Each public function clears the
 * output vector first, and the baseline ones fill it only from a completed stream, so for them an
 * empty vector means failure.
 */
#include "codecs/JpegEncoder.h"

#include "codecs/IjgCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace codecs {
namespace {

struct ErrorJump {
    // Comes first because OnEncodeError casts a pointer to it back to ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void OnEncodeError(j_common_ptr cinfo)
{
    // Returning would let the library carry on after a fatal error; the jump lands at the setjmp
    // in RunBaseline.
    std::longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->jump, 1);
}

void QuietEncode(j_common_ptr) {}

// Plain C state only between setjmp and the end: the stream is copied out afterwards.
bool RunBaseline(const std::uint8_t* pixels, int width, int height, int components,
                 int quality, unsigned char** bytes, unsigned long* length, int verticalSampling = 1,
                 int horizontalSampling = 2, bool everyComponent = false)
{
    jpeg_compress_struct cinfo;
    ErrorJump sink;
    cinfo.err = jpeg_std_error(&sink.manager);
    sink.manager.error_exit = OnEncodeError;
    sink.manager.output_message = QuietEncode;
    if (setjmp(sink.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // The callers pass a null buffer, so libjpeg allocates one.
    jpeg_mem_dest(&cinfo, bytes, length);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    // The defaults depend on in_color_space and would overwrite a quality or sampling factors set
    // earlier, so this call stands between them.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the table entries to 255, as baseline requires.
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    // Equal factors on all components leave colour at full resolution. Raising only component 0
    // reduces the other two, whose default is 1x1: 2x1 halves colour across, 2x2 also down.
    if (everyComponent) {
        // 0 keeps the library's own factors.
        for (int c = 0; c < cinfo.num_components && horizontalSampling > 0 && verticalSampling > 0; ++c) {
            cinfo.comp_info[c].h_samp_factor = horizontalSampling;
            cinfo.comp_info[c].v_samp_factor = verticalSampling;
        }
    } else if (components == 3) {
        cinfo.comp_info[0].h_samp_factor = horizontalSampling;
        cinfo.comp_info[0].v_samp_factor = verticalSampling;
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library's row type is not const, but compression only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(pixels + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// IJG quality whose scaling of the Annex K tables comes nearest to multiplying them by n:
// below 50 the library scales by 5000 / quality percent.
int QualityForScale(int scale)
{
    // Quality 50 leaves the tables at 100 percent, so scales of 1 and below use it.
    if (scale <= 1)
        return 50;
    // Adding half of scale rounds to nearest: 3 gives 51 / 3 = 17, about 294 percent. Above 100
    // the division gives 0, which is raised to 1.
    return std::clamp((50 + scale / 2) / scale, 1, 50);
}

}  // namespace

CodecStatus EncodeJpegBaseline(const std::uint8_t* pixels, int width, int height,
                               int components, int quality, std::vector<std::uint8_t>& stream)
{
    stream.clear();
    // 65500 is the largest side libjpeg accepts.
    if (!pixels || width <= 0 || height <= 0 || width > 65500 || height > 65500)
        return CodecStatus::EncodeError;
    if (components != 1 && components != 3)
        return CodecStatus::Unsupported;
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    // The default factors apply, so RGB input is coded with colour halved across (2x1).
    const bool ok = RunBaseline(pixels, width, height, components,
                                std::clamp(quality, 1, 100), &bytes, &length);
    if (ok && bytes && length > 0)
        stream.assign(bytes, bytes + length);
    std::free(bytes);
    return stream.empty() ? CodecStatus::EncodeError : CodecStatus::Ok;
}

CodecStatus EncodeJpegBaseline420(const std::uint8_t* pixels, int width, int height, int quality,
                                  std::vector<std::uint8_t>& stream)
{
    stream.clear();
    if (!pixels || width <= 0 || height <= 0 || width > 65500 || height > 65500)
        return CodecStatus::EncodeError;
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    // The last argument makes the vertical factor 2 beside the default horizontal 2.
    const bool ok = RunBaseline(pixels, width, height, 3, std::clamp(quality, 1, 100), &bytes, &length, 2);
    if (ok && bytes && length > 0)
        stream.assign(bytes, bytes + length);
    std::free(bytes);
    return stream.empty() ? CodecStatus::EncodeError : CodecStatus::Ok;
}

CodecStatus EncodeJpegBaselineSampled(const std::uint8_t* pixels, int width, int height, int horizontalSampling,
                                      int verticalSampling, int quality, std::vector<std::uint8_t>& stream)
{
    stream.clear();
    if (!pixels || width <= 0 || height <= 0 || width > 65500 || height > 65500)
        return CodecStatus::EncodeError;
    // 0 is let through: if either factor is 0, RunBaseline keeps the library's defaults, 2x2 for
    // the first component.
    if (horizontalSampling < 0 || horizontalSampling > 4 || verticalSampling < 0 || verticalSampling > 4)
        return CodecStatus::Unsupported;
    unsigned char* bytes = nullptr;
    unsigned long length = 0;
    const bool ok = RunBaseline(pixels, width, height, 3, std::clamp(quality, 0, 100), &bytes, &length,
                                verticalSampling, horizontalSampling, true);
    if (ok && bytes && length > 0)
        stream.assign(bytes, bytes + length);
    std::free(bytes);
    return stream.empty() ? CodecStatus::EncodeError : CodecStatus::Ok;
}

CodecStatus EncodeJpegExtended12(const std::uint16_t* pixels, int width, int height,
                                 int tableScale, std::vector<std::uint8_t>& stream)
{
    stream.clear();
    // A larger tableScale means coarser tables and so a lower quality: 2 is passed on as 25.
    return IjgEncodeExtended12(pixels, width, height, QualityForScale(tableScale), stream);
}

CodecStatus EncodeJpegLossless(const std::uint8_t* pixels, int width, int height,
                               int components, int bytesPerSample,
                               std::vector<std::uint8_t>& stream)
{
    stream.clear();
    return IjgEncodeLossless(pixels, width, height, components, bytesPerSample, stream);
}

}  // namespace codecs
