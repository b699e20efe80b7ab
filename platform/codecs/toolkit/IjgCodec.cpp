/*
 * Decodes and encodes single JPEG frames through DCMTK's builds of the IJG library. The entry
 * functions range-check their arguments, silence the toolkit's log, make the parameter set and run
 * a decoder or encoder for the sample width. The encoders end in one helper that takes over the
 * toolkit's buffer and fills the caller's vector. Toolkit conditions become a CodecStatus, and the
 * flag guarding the log setting is the one state that calls share.
 */
#include "codecs/IjgCodec.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmjpeg/djcparam.h>
#include <dcmtk/dcmjpeg/djdijg12.h>
#include <dcmtk/dcmjpeg/djdijg16.h>
#include <dcmtk/dcmjpeg/djdijg8.h>
#include <dcmtk/dcmjpeg/djeijg12.h>
#include <dcmtk/dcmjpeg/djeijg16.h>
#include <dcmtk/dcmjpeg/djeijg8.h>
#include <dcmtk/oflog/oflog.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace codecs {
namespace {

// The toolkit's JPEG messages go nowhere; failures are reported by status.
void SilenceToolkitOnce()
{
    // Threads that arrive together wait here until the first has set the level, so none goes on to
    // the library with the log still open.
    static std::once_flag once;
    std::call_once(once, [] {
        OFLog::getLogger("dcmtk.dcmjpeg").setLogLevel(OFLogger::OFF_LOG_LEVEL);
    });
}

// Colour of lossy streams is converted when the library takes it for YCbCr; lossless
// streams are delivered as coded.
DJCodecParameter MakeParameters()
{
    return DJCodecParameter(ECC_lossyYCbCr, EDC_guessLossyOnly, EUC_never, EPC_colorByPixel);
}

// Each IJG build handles one sample width, so the precision picks the smallest that holds it: 8
// takes the first, 10 the 12-bit one, 13 the 16-bit one. The decoder keeps a pointer to the
// parameters, which must therefore outlive it.
std::unique_ptr<DJDecoder> MakeDecoder(const DJCodecParameter& parameters, int precision)
{
    if (precision <= 8)
        return std::make_unique<DJDecompressIJG8Bit>(parameters, OFFalse);
    if (precision <= 12)
        return std::make_unique<DJDecompressIJG12Bit>(parameters, OFFalse);
    return std::make_unique<DJDecompressIJG16Bit>(parameters, OFFalse);
}

CodecStatus TakeStream(OFCondition result, Uint8* bytes, Uint32 length,
                       std::vector<std::uint8_t>& stream)
{
    // The toolkit allocates the stream with new[] and leaves it to its caller, so it is owned
    // before the checks and freed on the failing return too. The caller's vector is then still
    // untouched.
    std::unique_ptr<Uint8[]> owned(bytes);
    if (result.bad() || !bytes || length == 0)
        return CodecStatus::EncodeError;
    stream.assign(bytes, bytes + length);
    return CodecStatus::Ok;
}

}  // namespace

CodecStatus IjgDecode(const std::uint8_t* data, std::size_t length, const JpegHeader& header,
                      std::uint8_t* out, std::size_t outLength)
{
    // The toolkit takes 32-bit lengths; 4294967296 would be cast to 0.
    if (length > 0xFFFFFFFFu || outLength > 0xFFFFFFFFu)
        return CodecStatus::Unsupported;
    SilenceToolkitOnce();
    const DJCodecParameter parameters = MakeParameters();
    std::unique_ptr<DJDecoder> decoder = MakeDecoder(parameters, header.precision);
    if (decoder->init().bad())
        return CodecStatus::DataError;
    // The toolkit's source manager only reads the stream; its signature is not const.
    const OFCondition result =
        decoder->decode(const_cast<Uint8*>(data), static_cast<Uint32>(length), out,
                        static_cast<Uint32>(outLength), OFFalse);
    return result.good() ? CodecStatus::Ok : CodecStatus::DataError;
}

CodecStatus IjgEncodeExtended12(const std::uint16_t* pixels, int width, int height,
                                int quality, std::vector<std::uint8_t>& stream)
{
    // Width and height reach the library as 16-bit numbers, where 65536 would become 0.
    if (!pixels || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return CodecStatus::EncodeError;
    SilenceToolkitOnce();
    const DJCodecParameter parameters = MakeParameters();
    // Quality is brought into 1 to 100 before the cast to a byte: 300 becomes 100, where the cast
    // alone would give 44.
    DJCompressIJG12Bit encoder(parameters, EJM_sequential,
                               static_cast<Uint8>(quality < 1 ? 1 : quality > 100 ? 100 : quality));
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    const OFCondition result =
        encoder.encode(static_cast<Uint16>(width), static_cast<Uint16>(height), EPI_Monochrome2,
                       1, const_cast<Uint16*>(pixels), bytes, length);
    return TakeStream(result, bytes, length, stream);
}

CodecStatus IjgEncodeLossless(const std::uint8_t* pixels, int width, int height,
                              int components, int bytesPerSample,
                              std::vector<std::uint8_t>& stream, int predictor,
                              int pointTransform)
{
    if (!pixels || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return CodecStatus::EncodeError;
    if ((components != 1 && components != 3) || (bytesPerSample != 1 && bytesPerSample != 2))
        return CodecStatus::EncodeError;
    // The point transform drops that many low bits, so it stays below the sample's width: at most
    // 7 for one byte, 15 for two. Only 0 keeps samples exact; with 2, 0x57 is coded as 0x15 and
    // comes back as 0x54.
    if (predictor < 1 || predictor > 7 || pointTransform < 0 || pointTransform >= bytesPerSample * 8)
        return CodecStatus::EncodeError;
    SilenceToolkitOnce();
    const DJCodecParameter parameters = MakeParameters();
    const EP_Interpretation colour = components == 3 ? EPI_RGB : EPI_Monochrome2;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    OFCondition result;
    if (bytesPerSample == 1) {
        DJCompressIJG8Bit encoder(parameters, EJM_lossless, predictor, pointTransform);
        result = encoder.encode(static_cast<Uint16>(width), static_cast<Uint16>(height), colour,
                                static_cast<Uint16>(components), const_cast<Uint8*>(pixels),
                                bytes, length);
    } else {
        // The encoder reads whole words; give it an aligned copy of the samples.
        const std::size_t samples = static_cast<std::size_t>(width) * height * components;
        // The count is a size_t because width is cast before the product: 40000 x 40000 x 3 is 4.8
        // billion, more than an int holds.
        std::vector<Uint16> words(samples);
        std::memcpy(words.data(), pixels, samples * 2);
        DJCompressIJG16Bit encoder(parameters, EJM_lossless, predictor, pointTransform);
        result = encoder.encode(static_cast<Uint16>(width), static_cast<Uint16>(height), colour,
                                static_cast<Uint16>(components), words.data(), bytes, length);
    }
    return TakeStream(result, bytes, length, stream);
}

}  // namespace codecs
