/*
 * Compresses interleaved 8-bit or 16-bit samples to a JPEG 2000 code stream or JP2 file in memory.
 * EncodeJ2k validates the parameters, MakeImage spreads the pixels over OpenJPEG's component
 * planes, and the codec writes through a stream into a local vector. That vector reaches the
 * caller only after every step has succeeded; on failure the caller's vector is left empty.
 */
#include "codecs/J2kEncoder.h"

#include "codecs/J2kStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace codecs {
namespace {

// These deleters free the OpenJPEG objects on the early returns of EncodeJ2k.
struct CodecDeleter {
    void operator()(opj_codec_t* c) const { opj_destroy_codec(c); }
};
struct StreamDeleter {
    void operator()(opj_stream_t* s) const { opj_stream_destroy(s); }
};
struct ImageDeleter {
    void operator()(opj_image_t* i) const { opj_image_destroy(i); }
};

// Decomposition levels: the usual five, fewer for small pictures (each level halves).
int Resolutions(int width, int height)
{
    // A shorter side of 512 passes at 512, 256, 128 and 64, giving 4 levels and a result of 5;
    // below 64 the result is 1.
    int levels = 0;
    for (int side = std::min(width, height); side >= 64 && levels < 5; side /= 2)
        ++levels;
    // OpenJPEG counts resolutions, which are one more than the levels.
    return levels + 1;
}

template <typename T>
void Deinterleave(const std::uint8_t* pixels, std::size_t count, int components,
                  opj_image_t* image)
{
    for (int c = 0; c < components; ++c) {
        OPJ_INT32* out = image->comps[c].data;
        const std::uint8_t* in = pixels + sizeof(T) * static_cast<std::size_t>(c);
        const std::size_t stride = sizeof(T) * static_cast<std::size_t>(components);
        for (std::size_t i = 0; i < count; ++i, in += stride) {
            // Reading as T decides the sign: byte 0xFF becomes -1 for int8_t and 255 for uint8_t.
            // memcpy allows an unaligned input.
            T v;
            std::memcpy(&v, in, sizeof(T));
            out[i] = static_cast<OPJ_INT32>(v);
        }
    }
}

std::unique_ptr<opj_image_t, ImageDeleter> MakeImage(const std::uint8_t* pixels,
                                                     const J2kEncodeParams& p)
{
    // Room for three is enough because EncodeJ2k admits only 1 or 3 components before calling.
    opj_image_cmptparm_t parts[3];
    std::memset(parts, 0, sizeof(parts));
    for (int c = 0; c < p.components; ++c) {
        parts[c].dx = parts[c].dy = 1;
        parts[c].w = static_cast<OPJ_UINT32>(p.width);
        parts[c].h = static_cast<OPJ_UINT32>(p.height);
        parts[c].prec = static_cast<OPJ_UINT32>(p.precision);
        parts[c].sgnd = p.isSigned ? 1 : 0;
    }
    std::unique_ptr<opj_image_t, ImageDeleter> image(
        opj_image_create(static_cast<OPJ_UINT32>(p.components), parts,
                         p.components == 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY));
    if (!image)
        return image;
    // opj_image_create does not set the image area, and the encoder takes the picture's size from
    // it.
    image->x0 = image->y0 = 0;
    image->x1 = static_cast<OPJ_UINT32>(p.width);
    image->y1 = static_cast<OPJ_UINT32>(p.height);
    const std::size_t count = static_cast<std::size_t>(p.width) * p.height;
    if (p.bitsAllocated == 8) {
        if (p.isSigned)
            Deinterleave<std::int8_t>(pixels, count, p.components, image.get());
        else
            Deinterleave<std::uint8_t>(pixels, count, p.components, image.get());
    } else if (p.isSigned) {
        Deinterleave<std::int16_t>(pixels, count, p.components, image.get());
    } else {
        Deinterleave<std::uint16_t>(pixels, count, p.components, image.get());
    }
    return image;
}

}  // namespace

CodecStatus EncodeJ2k(const std::uint8_t* pixels, const J2kEncodeParams& p,
                      std::vector<std::uint8_t>& stream)
{
    stream.clear();
    if (!pixels || p.width <= 0 || p.height <= 0 || (p.components != 1 && p.components != 3))
        return CodecStatus::EncodeError;
    // MakeImage relies on the 8-or-16 test, because it treats whatever is not 8 as two-byte
    // samples.
    if ((p.bitsAllocated != 8 && p.bitsAllocated != 16) || p.precision < 1 ||
        p.precision > p.bitsAllocated)
        return CodecStatus::EncodeError;

    auto image = MakeImage(pixels, p);
    if (!image)
        return CodecStatus::EncodeError;

    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.cp_disto_alloc = 1;
    // A ratio of 10 asks for a tenth of the raw size; rate 0 sets no limit, as lossless coding
    // requires.
    parameters.tcp_rates[0] = (!p.lossless && p.ratio > 1.0) ? static_cast<float>(p.ratio) : 0.0f;
    parameters.irreversible = p.lossless ? 0 : 1;
    parameters.tcp_mct = 0;  // colour stays RGB, as DICOM labels it
    parameters.numresolution = Resolutions(p.width, p.height);

    std::unique_ptr<opj_codec_t, CodecDeleter> codec(
        opj_create_compress(p.jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    if (!codec)
        return CodecStatus::EncodeError;
    SilenceJ2kCodec(codec.get());
    if (!opj_setup_encoder(codec.get(), &parameters, image.get()))
        return CodecStatus::EncodeError;
    if (opj_has_thread_support())
        opj_codec_set_threads(codec.get(), opj_get_num_cpus());

    std::vector<std::uint8_t> bytes;
    J2kMemorySink sink{&bytes, 0};
    // Declared after bytes and sink, so an early return destroys the stream while both still
    // exist.
    std::unique_ptr<opj_stream_t, StreamDeleter> out(MakeJ2kWriteStream(sink));
    if (!out)
        return CodecStatus::EncodeError;
    if (!opj_start_compress(codec.get(), image.get(), out.get()) ||
        !opj_encode(codec.get(), out.get()) || !opj_end_compress(codec.get(), out.get()))
        return CodecStatus::EncodeError;
    out.reset();  // flushes what the stream still holds
    if (bytes.empty())
        return CodecStatus::EncodeError;
    stream.swap(bytes);
    return CodecStatus::Ok;
}

}  // namespace codecs
