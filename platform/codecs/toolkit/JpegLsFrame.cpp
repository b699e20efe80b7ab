/*
 * Wraps a bare JPEG-LS stream in the DICOM objects that DCMTK's decoder expects and has it write
 * the samples into the caller's buffer. A data set made from the header describes the image, and a
 * pixel sequence carries the stream as its second item. Both are built anew for each call, so
 * calls share only the once-flag of the log.
 */
#include "codecs/toolkit/JpegLsFrame.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmjpls/djcodecd.h>
#include <dcmtk/dcmjpls/djcparam.h>
#include <dcmtk/oflog/oflog.h>

#include <mutex>
#include <vector>

namespace codecs {
namespace {

void SilenceJpegLsLogOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { OFLog::getLogger("dcmtk.dcmjpls").setLogLevel(OFLogger::OFF_LOG_LEVEL); });
}

// The toolkit's decoder reads the image's description from a data set: one that says what
// the stream's header says, colour by pixel.
void DescribeJpegLsImage(DcmItem& image, const JpegLsHeader& header, int bytesPerSample)
{
    image.putAndInsertUint16(DCM_Rows, static_cast<Uint16>(header.height));
    image.putAndInsertUint16(DCM_Columns, static_cast<Uint16>(header.width));
    image.putAndInsertUint16(DCM_SamplesPerPixel, static_cast<Uint16>(header.components));
    image.putAndInsertUint16(DCM_BitsAllocated, static_cast<Uint16>(bytesPerSample * 8));
    image.putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(header.precision));
    // Bits count from 0: a 12-bit image in two-byte samples gets 16 allocated, 12 stored and high
    // bit 11.
    image.putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(header.precision - 1));
    image.putAndInsertUint16(DCM_PixelRepresentation, 0);
    image.putAndInsertString(DCM_PhotometricInterpretation, header.components == 3 ? "RGB" : "MONOCHROME2");
    // DICOM gives this attribute a meaning only with several samples per pixel; 0 says that they
    // are interleaved.
    if (header.components == 3)
        image.putAndInsertUint16(DCM_PlanarConfiguration, 0);
    image.putAndInsertString(DCM_NumberOfFrames, "1");
}

}  // namespace

CodecStatus JpegLsDecodeFrame(const std::uint8_t* data, std::size_t length, const JpegLsHeader& header,
                              std::uint8_t* out, std::size_t outLength, int bytesPerSample)
{
    SilenceJpegLsLogOnce();

    DcmItem image;
    DescribeJpegLsImage(image, header, bytesPerSample);
    // One frame in one fragment (padded to even length) after an empty offset table.
    DcmPixelSequence sequence(DcmTag(DCM_PixelData, EVR_OB));
    // The sequence owns the items inserted into it and deletes them, so neither new here needs a
    // delete.
    sequence.insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
    auto* fragment = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
    // The caller's bytes are const, so the padding goes to a copy: 1001 bytes become 1002.
    std::vector<Uint8> even(data, data + length);
    if (even.size() % 2 != 0)
        even.push_back(0);
    fragment->putUint8Array(even.data(), static_cast<unsigned long>(even.size()));
    sequence.insert(fragment);

    const DJLSCodecParameter parameters(EJLSUC_never, EJLSPC_colorByPixel, OFFalse, OFFalse);
    // The near-lossless decoder also takes lossless streams, which are those with an allowed error
    // of 0.
    const DJLSNearLosslessDecoder decoder;
    // Item 0 is the offset table, so the frame's data starts at item 1.
    Uint32 startFragment = 1;
    OFString colourModel;
    const OFCondition result = decoder.decodeFrame(nullptr, &sequence, &parameters, &image, 0, startFragment, out,
                                                   static_cast<Uint32>(outLength), colourModel);
    return result.good() ? CodecStatus::Ok : CodecStatus::DataError;
}

}  // namespace codecs
