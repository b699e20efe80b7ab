/*
 * Decodes a JPEG stream into interleaved samples, choosing a decoder by process and precision.
 * Open parses and vets the header; Decode checks the output buffer, tries large images as stripes
 * on several threads, and otherwise, or if a stripe fails, decodes the whole stream in one go.
 * Both ways go through DecodeStream, which sends 8-bit DCT to libjpeg, single-component lossless
 * first to DecodeLosslessGrey, and the rest to IjgDecode.
 */
#include "codecs/JpegDecoder.h"

#include "codecs/DecoderThreads.h"
#include "codecs/IjgCodec.h"
#include "codecs/JpegLosslessGrey.h"
#include "codecs/JpegStripes.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace codecs {
namespace {

// libjpeg reports errors by longjmp; warnings that mean lost image data fail the decode too,
// so that a truncated or damaged stream never passes for a good one.
struct ErrorSink {
    // Must stay the first member: the callbacks cast cinfo->err, a pointer to it, back to
    // ErrorSink.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool dataLost;
};

void OnError(j_common_ptr cinfo)
{
    // error_exit must not return to the library, so control goes to the setjmp in RunDct8.
    std::longjmp(reinterpret_cast<ErrorSink*>(cinfo->err)->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level)
{
    // Warnings have a negative level; trace messages are zero or above.
    if (level >= 0)
        return;
    auto* sink = reinterpret_cast<ErrorSink*>(cinfo->err);
    const int code = sink->manager.msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC ||
        code == JWRN_HUFF_BAD_CODE)
        sink->dataLost = true;
}

void Quiet(j_common_ptr) {}

bool ComponentsSubsampled(const jpeg_decompress_struct& cinfo)
{
    // Only differences between components count: 2x2 for all three is not subsampled, 2x2 beside
    // 1x1 is.
    for (int c = 1; c < cinfo.num_components; ++c) {
        if (cinfo.comp_info[c].h_samp_factor != cinfo.comp_info[0].h_samp_factor ||
            cinfo.comp_info[c].v_samp_factor != cinfo.comp_info[0].v_samp_factor)
            return true;
    }
    return false;
}

// The library guesses the colour model of a stream without JFIF or Adobe markers from its
// component ids; the image's label is the better guide there (PS3.5 8.2.1), except that
// subsampled colour is always YCbCr. Markers, when present, say what the stream is.
J_COLOR_SPACE CodedColourSpace(const jpeg_decompress_struct& cinfo, JpegColourLabel label)
{
    if (cinfo.num_components != 3 || label == JpegColourLabel::None || cinfo.saw_JFIF_marker ||
        cinfo.saw_Adobe_marker)
        return cinfo.jpeg_color_space;
    if (ComponentsSubsampled(cinfo))
        return JCS_YCbCr;
    return label == JpegColourLabel::Rgb ? JCS_RGB : JCS_YCbCr;
}

// Plain C state only: nothing here may own resources across the longjmp.
CodecStatus RunDct8(const std::uint8_t* data, std::size_t length, std::uint8_t* out,
                    std::size_t rowBytes, int height, JpegColourLabel label)
{
    jpeg_decompress_struct cinfo;
    ErrorSink sink;
    cinfo.err = jpeg_std_error(&sink.manager);
    sink.manager.error_exit = OnError;
    sink.manager.emit_message = OnMessage;
    sink.manager.output_message = Quiet;
    sink.dataLost = false;
    // Changed between setjmp and longjmp, so without volatile its value after the jump would be
    // indeterminate.
    volatile bool headerRead = false;
    if (setjmp(sink.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return headerRead ? CodecStatus::DataError : CodecStatus::HeaderError;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(length));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return CodecStatus::HeaderError;
    }
    headerRead = true;
    // The colour spaces must be set between the header and the start of decompression, which sets
    // up the conversion from them.
    cinfo.jpeg_color_space = CodedColourSpace(cinfo, label);
    cinfo.out_color_space =
        cinfo.jpeg_color_space == JCS_YCbCr ? JCS_RGB : cinfo.jpeg_color_space;
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_calc_output_dimensions(&cinfo);
    // Compared before the first row is written, because the row pointers below rely on height and
    // rowBytes to stay inside out.
    if (static_cast<int>(cinfo.output_height) != height ||
        static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components != rowBytes) {
        jpeg_destroy_decompress(&cinfo);
        return CodecStatus::SizeMismatch;
    }
    jpeg_start_decompress(&cinfo);
    JSAMPROW rows[16];
    // jpeg_read_scanlines may return fewer rows than asked, so the loop goes by output_scanline.
    // It stops at the first lost data, leaving earlier rows in out.
    while (cinfo.output_scanline < cinfo.output_height && !sink.dataLost) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(16, cinfo.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = out + (first + i) * rowBytes;
        if (jpeg_read_scanlines(&cinfo, rows, count) == 0)
            break;
    }
    const bool complete = cinfo.output_scanline == cinfo.output_height && !sink.dataLost;
    jpeg_destroy_decompress(&cinfo);
    return complete ? CodecStatus::Ok : CodecStatus::DataError;
}

void Widen(const std::uint8_t* in, std::size_t samples, std::uint8_t* out)
{
    for (std::size_t i = 0; i < samples; ++i) {
        out[2 * i] = in[i];
        out[2 * i + 1] = 0;
    }
}

}  // namespace

CodecStatus JpegDecoder::Open(const std::uint8_t* data, std::size_t length)
{
    m_data = data;
    m_length = length;
    if (!ReadJpegHeader(data, length, m_header))
        return CodecStatus::HeaderError;
    if (m_header.width <= 0 || m_header.height <= 0)
        return CodecStatus::HeaderError;
    if (m_header.process == JpegProcess::Other || m_header.precision < 2 || m_header.precision > 16)
        return CodecStatus::Unsupported;
    if (m_header.IsDct() && m_header.precision != 8 && m_header.precision != 12)
        return CodecStatus::Unsupported;
    return CodecStatus::Ok;
}

std::size_t JpegDecoder::OutputLength(int bytesPerSample) const
{
    return static_cast<std::size_t>(m_header.width) * m_header.height * m_header.components *
           bytesPerSample;
}

CodecStatus JpegDecoder::Decode(std::uint8_t* out, std::size_t outLength, int bytesPerSample,
                                std::size_t& written) const
{
    written = 0;
    if (!m_data || m_header.width <= 0)
        return CodecStatus::HeaderError;
    if (bytesPerSample != 1 && bytesPerSample != 2)
        return CodecStatus::LayoutRefused;
    // Precision 8 fits either sample size; 9 to 16 bits need two bytes, so decoded samples are
    // never narrowed.
    if (m_header.precision > 8 && bytesPerSample < 2)
        return CodecStatus::LayoutRefused;
    const std::size_t needed = OutputLength(bytesPerSample);
    if (!out || outLength < needed)
        return CodecStatus::SizeMismatch;
    const CodecStatus status =
        DecodeStripes(out, bytesPerSample) ? CodecStatus::Ok : DecodeStream(m_data, m_length, m_header, out, bytesPerSample);
    if (status == CodecStatus::Ok)
        written = needed;
    return status;
}

bool JpegDecoder::DecodeStripes(std::uint8_t* out, int bytesPerSample) const
{
    // Below about a million pixels a decode is over before threads would pay.
    constexpr long long kStripedPixels = 1 << 20;
    // 1024 x 1024 is just large enough; 1000 x 1000 is not. The product is formed in long long.
    if (static_cast<long long>(m_header.width) * m_header.height < kStripedPixels)
        return false;
    const DecoderThreadShare share;
    const std::vector<JpegStripe> stripes = CutJpegStripes(m_data, m_length, m_header, share.Threads());
    if (stripes.empty())
        return false;
    const std::size_t rowBytes =
        static_cast<std::size_t>(m_header.width) * static_cast<std::size_t>(m_header.components * bytesPerSample);
    // Starts as DataError, so a stripe counts as good only once it has been decoded.
    std::vector<CodecStatus> results(stripes.size(), CodecStatus::DataError);
    // Each call writes its own element of results, and rows from the stripe's firstRow on: with
    // rowBytes 4000, a firstRow of 512 starts at byte 2,048,000.
    const auto decode = [&](std::size_t i) {
        const JpegStripe& stripe = stripes[i];
        results[i] = DecodeStream(stripe.stream.data(), stripe.stream.size(), stripe.header,
                                  out + static_cast<std::size_t>(stripe.firstRow) * rowBytes, bytesPerSample);
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < stripes.size(); ++i) {
        try {
            threads.emplace_back(decode, i);
        } catch (const std::system_error&) {
            // When the system refuses a thread, the stripe is decoded here instead.
            decode(i);
        }
    }
    // The calling thread takes stripe 0, so n stripes start at most n - 1 threads.
    decode(0);
    // Joined before results is read and before the locals that decode captures by reference go
    // away.
    for (std::thread& thread : threads)
        thread.join();
    // False makes Decode run the whole stream again over the same buffer.
    return std::all_of(results.begin(), results.end(), [](CodecStatus r) { return r == CodecStatus::Ok; });
}

CodecStatus JpegDecoder::DecodeStream(const std::uint8_t* data, std::size_t length, const JpegHeader& header,
                                      std::uint8_t* out, int bytesPerSample) const
{
    const std::size_t samples = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height) *
                                static_cast<std::size_t>(header.components);
    const bool dct8 = header.IsDct() && header.precision == 8;
    const int decoderBytes = header.precision > 8 ? 2 : 1;
    // Writes samples in the decoder's own size, one byte up to 8 bits and two above, to the target
    // it is given.
    const auto run = [&](std::uint8_t* target) {
        if (dct8)
            return RunDct8(data, length, target, static_cast<std::size_t>(header.width) * header.components,
                           header.height, m_label);
        const std::size_t bytes = samples * static_cast<std::size_t>(decoderBytes);
        if (header.process == JpegProcess::Lossless && header.components == 1) {
            const CodecStatus fast = DecodeLosslessGrey(data, length, target, bytes);
            // Unsupported passes the stream on to IjgDecode; any other status is final.
            if (fast != CodecStatus::Unsupported)
                return fast;
        }
        return IjgDecode(data, length, header, target, bytes);
    };
    if (decoderBytes == bytesPerSample)
        return run(out);
    // Reached only for one-byte samples wanted as two, since Decode refuses the reverse.
    std::vector<std::uint8_t> narrow(samples);
    const CodecStatus status = run(narrow.data());
    // Widened even after a failure, so rows decoded before it still reach out; bytes never written
    // are zero from the vector's initial value.
    Widen(narrow.data(), narrow.size(), out);
    return status;
}

}  // namespace codecs
