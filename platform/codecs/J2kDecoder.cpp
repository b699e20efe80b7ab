/*
 * Turns a JPEG 2000 stream in memory into interleaved samples through OpenJPEG. Open recognises
 * the format, builds codec and stream in a fresh State and reads the header into m_info; Decode
 * then checks the caller's layout against m_info, decodes into the same State and interleaves the
 * components. Decode therefore depends on a successful Open, and the input bytes are read again
 * during it. Failures come back as statuses, and State releases whatever was created.
 */
#include "codecs/J2kDecoder.h"

#include "codecs/DecoderThreads.h"
#include "codecs/J2kStream.h"
#include "imaging/Bands.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace codecs {
namespace {

constexpr std::uint8_t kCodestream[4] = {0xFF, 0x4F, 0xFF, 0x51};
constexpr std::uint8_t kJp2[8] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20};

template <typename T>
inline void Store(std::uint8_t* at, OPJ_INT32 value)
{
    // The cast keeps the low bits, so a negative sample comes out in two's complement: -5 stored
    // as uint16_t is 0xFFFB. memcpy is used because the address need not be aligned for T.
    const T v = static_cast<T>(value);
    std::memcpy(at, &v, sizeof(T));
}

// Pixels [first, end) to the output, samples in little-endian order whatever its alignment.
template <typename T>
void InterleaveRange(const opj_image_t* image, int components, std::size_t first, std::size_t end, std::uint8_t* out)
{
    const std::size_t stride = sizeof(T) * static_cast<std::size_t>(components);
    for (int c = 0; c < components; ++c) {
        const OPJ_INT32* in = image->comps[c].data;
        // With three uint16_t components the stride is 6, so component 2 of pixel 10 starts at
        // byte 10 * 6 + 2 * 2 = 64.
        std::uint8_t* dst = out + first * stride + sizeof(T) * static_cast<std::size_t>(c);
        for (std::size_t i = first; i < end; ++i, dst += stride)
            Store<T>(dst, in[i]);
    }
}

// Pixels below this many are not worth a thread of their own.
constexpr std::size_t kPixelsPerBand = std::size_t{1} << 20;

// The decoded components into the output, in bands on the cores: a detector's frame holds
// millions of samples, and the picture waits for the last of them.
template <typename T>
void Interleave(const opj_image_t* image, int components, std::size_t pixels, std::uint8_t* out)
{
    // Separate pixel ranges write separate bytes, so bands need no lock between them.
    imaging::RunInBands(pixels, kPixelsPerBand, [&](std::size_t first, std::size_t end) {
        InterleaveRange<T>(image, components, first, end, out);
    });
}

}  // namespace

struct J2kDecoder::State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    DecoderThreadShare share;
    // The stream keeps a pointer to this member, so it must stay at one address for as long as the
    // stream lives.
    J2kMemorySource source;
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;

    // Open can stop halfway, so each pointer may still be null here.
    ~State()
    {
        if (image)
            opj_image_destroy(image);
        if (stream)
            opj_stream_destroy(stream);
        if (codec)
            opj_destroy_codec(codec);
    }
};

J2kDecoder::J2kDecoder() = default;
J2kDecoder::~J2kDecoder() = default;

bool J2kAvailable()
{
    static std::once_flag once;
    static bool available = false;
    std::call_once(once, [] {
        opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
        available = codec != nullptr;
        if (codec)
            opj_destroy_codec(codec);
    });
    return available;
}

CodecStatus J2kDecoder::Open(const std::uint8_t* data, std::size_t length)
{
    m_state = std::make_unique<State>();
    m_info = J2kInfo{};
    if (!data)
        return CodecStatus::HeaderError;
    OPJ_CODEC_FORMAT format;
    // The length test comes first, so short input is never compared past its end.
    if (length >= 4 && std::memcmp(data, kCodestream, 4) == 0)
        format = OPJ_CODEC_J2K;
    else if (length >= 8 && std::memcmp(data, kJp2, 8) == 0)
        format = OPJ_CODEC_JP2;
    else
        return CodecStatus::HeaderError;
    m_info.isJp2 = format == OPJ_CODEC_JP2;

    State& s = *m_state;
    // Filled before the stream is made, because MakeJ2kReadStream takes the length from it.
    s.source = {data, length, 0};
    s.codec = opj_create_decompress(format);
    s.stream = MakeJ2kReadStream(s.source);
    if (!s.codec || !s.stream)
        return CodecStatus::HeaderError;
    SilenceJ2kCodec(s.codec);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(s.codec, &parameters))
        return CodecStatus::HeaderError;
    // A code stream cut short is an error, not an image with missing detail, unless it is
    // known to be the first part of one.
    opj_decoder_set_strict_mode(s.codec, m_partial ? OPJ_FALSE : OPJ_TRUE);
    // A pool of one is a thread openjpeg starts and ends with every frame, of no use beside
    // the calling thread, which decodes by itself without a pool.
    const int threads = m_threads > 0 ? m_threads : s.share.Threads();
    // OpenJPEG takes the thread count after the decoder's setup and before the header is read.
    if (opj_has_thread_support())
        opj_codec_set_threads(s.codec, threads > 1 ? threads : 0);
    if (!opj_read_header(s.stream, s.codec, &s.image) || !s.image || s.image->numcomps == 0)
        return CodecStatus::HeaderError;

    const opj_image_comp_t& first = s.image->comps[0];
    m_info.width = static_cast<int>(first.w);
    m_info.height = static_cast<int>(first.h);
    m_info.components = static_cast<int>(s.image->numcomps);
    m_info.precision = static_cast<int>(first.prec);
    m_info.isSigned = first.sgnd != 0;
    // A component with dx 2 in a picture 512 wide has w 256. Open still succeeds then; Decode
    // refuses the stream, since it needs one sample per pixel.
    for (OPJ_UINT32 c = 0; c < s.image->numcomps; ++c) {
        const opj_image_comp_t& comp = s.image->comps[c];
        if (comp.dx != 1 || comp.dy != 1 || comp.w != first.w || comp.h != first.h)
            m_info.subsampled = true;
    }
    // A size above the range of int turns negative in the casts and is refused here too.
    if (m_info.width <= 0 || m_info.height <= 0)
        return CodecStatus::HeaderError;
    return CodecStatus::Ok;
}

CodecStatus J2kDecoder::Decode(std::uint8_t* out, std::size_t outLength, int components,
                               int bytesPerSample)
{
    if (!m_state || !m_state->image || m_info.width <= 0)
        return CodecStatus::HeaderError;
    if (m_info.subsampled || m_info.precision > 16)
        return CodecStatus::Unsupported;
    if (bytesPerSample != 1 && bytesPerSample != 2)
        return CodecStatus::LayoutRefused;
    if (bytesPerSample == 1 && m_info.precision > 8)
        return CodecStatus::LayoutRefused;
    // The first factor is widened so that the product is not formed in int, which 50000 x 50000
    // would overflow.
    const std::size_t pixels = static_cast<std::size_t>(m_info.width) * m_info.height;
    if (!out || components != m_info.components ||
        outLength != pixels * components * bytesPerSample)
        return CodecStatus::SizeMismatch;

    State& s = *m_state;
    if (!opj_decode(s.codec, s.stream, s.image) || !opj_end_decompress(s.codec, s.stream))
        return CodecStatus::DataError;
    // InterleaveRange reads width x height values from each component unchecked, so the decoded
    // sizes must still match the header's.
    for (int c = 0; c < components; ++c) {
        const opj_image_comp_t& comp = s.image->comps[c];
        if (!comp.data || static_cast<int>(comp.w) != m_info.width ||
            static_cast<int>(comp.h) != m_info.height)
            return CodecStatus::DataError;
    }
    if (bytesPerSample == 1)
        Interleave<std::uint8_t>(s.image, components, pixels, out);
    else
        Interleave<std::uint16_t>(s.image, components, pixels, out);
    return CodecStatus::Ok;
}

}  // namespace codecs
