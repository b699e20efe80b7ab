// Result codes, output formats, transfer-syntax codes and the frame description shared by
// every public operation of the pixel tools (parser, codecs, maker, display pipeline).
#pragma once

#include "Ostrel/OstrelExport.h"
#include "base/CString.h"
#include "base/Types.h"

// Result of every public operation. 0 is success; any other value names the first check
// that failed. The numbers are stored and compared by callers, so they never change.
enum DCM_TOOLS_MESSAGE : int {
    DTM_SUCCESS = 0,
    DTM_ERROR_FAILED_TO_DECOMPRESS = 1,
    DTM_ERROR_FAILED_TO_COMPRESS = 2,
    DTM_ERROR_CODEC_START = 3,
    DTM_ERROR_NOT_THREE_SAMPLES = 7,
    DTM_ERROR_FAILED_TO_SET_PIXEL_DATA = 8,
    DTM_ERROR_FAILED_TO_GET_FRAME = 9,
    DTM_ERROR_FAILED_TO_READ_FILE = 10,
    DTM_ERROR_FAILED_TO_PARSE_DICOM = 11,
    DTM_ERROR_UNSUPPORTED_JPEG = 12,
    DTM_ERROR_JPEG_LAYOUT = 13,
    DTM_ERROR_UNSUPPORTED_PRECISION = 14,
    DTM_ERROR_INVALID_PIXEL_REPRESENTATION = 15,
    DTM_ERROR_INVALID_HIGH_BIT = 16,
    DTM_ERROR_INVALID_BITS_STORED = 17,
    DTM_ERROR_INVALID_BITS_ALLOCATED = 18,
    DTM_ERROR_INVALID_COLUMNS = 19,
    DTM_ERROR_INVALID_ROWS = 20,
    DTM_ERROR_INVALID_PHOTOMETRIC = 21,
    DTM_ERROR_INVALID_PLANAR_CONFIGURATION = 22,
    DTM_ERROR_INVALID_SAMPLES_PER_PIXEL = 23,
    DTM_ERROR_INVALID_TRANSFER_SYNTAX = 24,
    DTM_ERROR_INVALID_DCMAPP = 25,
    DTM_ERROR_NO_MAKER_PARAM = 26,
    DTM_ERROR_NO_FRAME_INFO = 28,
    DTM_ERROR_INVALID_IMAGE_FORMAT = 29,
    DTM_ERROR_INVALID_SIZE = 32,
    DTM_ERROR_NO_DATA = 33,
    DTM_ERROR_INVALID_FRAME_INDEX = 34,
    DTM_ERROR_NO_SOURCE_OBJECT = 35,
    DTM_ERROR_UNSUPPORTED_TRANSFER_SYNTAX = 36,
    DTM_ERROR_UNSUPPORTED_FORMAT = 37,
    DTM_NOT_COMPRESSED = 38,  // native data copied, not decoded: callers treat it as success
    DTM_ERROR_NO_IMAGE_MEMORY = 39,
};

// An output format (thumbnails) or, with the same numbers, a compression kind (codecs, maker).
enum DCM_TOOLS_XFERSYNTAX : int {
    DTX_NONE = 0,
    DTX_RAW = 1,
    DTX_IMPLICIT_VR_LITTLE_ENDIAN = 2,
    DTX_EXPLICIT_VR_LITTLE_ENDIAN = 3,
    DTX_RLE = 4,
    DTX_JPEG_BASELINE = 5,
    DTX_JPEG_EXTENDED = 6,
    DTX_JPEG_LOSSLESS = 7,
    DTX_JPEG2000 = 8,
    DTX_JPEG2000_LOSSLESS = 9,
};

// The DICOM toolkit's transfer-syntax codes that the pixel tools test. They travel as plain
// 32-bit ints so that this header does not pull in the toolkit layer.
enum : int {
    DTS_NONE = 0,
    DTS_IMPLICIT_VR_LITTLE_ENDIAN = 100,  // 1.2.840.10008.1.2
    DTS_EXPLICIT_VR_LITTLE_ENDIAN = 101,  // 1.2.840.10008.1.2.1
    DTS_EXPLICIT_VR_BIG_ENDIAN = 102,     // 1.2.840.10008.1.2.2
    DTS_IMPLICIT_VR_BIG_ENDIAN = 103,     // toolkit-only form, no DICOM UID
    DTS_DEFLATED_EXPLICIT_VR_LITTLE_ENDIAN = 104,  // 1.2.840.10008.1.2.1.99
    DTS_RLE_LOSSLESS = 105,               // 1.2.840.10008.1.2.5
    DTS_JPEG_BASELINE = 106,              // 1.2.840.10008.1.2.4.50
    DTS_JPEG_EXTENDED_2_4 = 107,          // 1.2.840.10008.1.2.4.51
    DTS_JPEG_LOSSLESS_14 = 113,           // 1.2.840.10008.1.2.4.57
    DTS_JPEG_LOSSLESS_14_SV1 = 123,       // 1.2.840.10008.1.2.4.70
    DTS_JPEG2000_LOSSLESS = 124,          // 1.2.840.10008.1.2.4.90
    DTS_JPEG2000 = 125,                   // 1.2.840.10008.1.2.4.91
    DTS_JPEG_LS_LOSSLESS = 126,           // 1.2.840.10008.1.2.4.80
    DTS_JPEG_LS_LOSSY = 127,              // 1.2.840.10008.1.2.4.81
};

// True for the transfer syntaxes whose Pixel Data is stored native (not encapsulated).
constexpr bool DtsIsNative(int ts)
{
    return ts >= DTS_IMPLICIT_VR_LITTLE_ENDIAN && ts <= DTS_IMPLICIT_VR_BIG_ENDIAN;
}

// True for the big-endian native forms, whose 16-bit samples need swapping.
constexpr bool DtsIsBigEndian(int ts)
{
    return ts == DTS_EXPLICIT_VR_BIG_ENDIAN || ts == DTS_IMPLICIT_VR_BIG_ENDIAN;
}

// Bytes of one decoded sample: 1 up to 8 bits allocated (1-bit samples are unpacked to one
// byte each), 2 up to 16, 4 for 32; 0 for a size that the tools do not hand out.
constexpr int DtsSampleBytes(int bitsAllocated)
{
    if (bitsAllocated >= 1 && bitsAllocated <= 8)
        return 1;
    if (bitsAllocated > 8 && bitsAllocated <= 16)
        return 2;
    return bitsAllocated == 32 ? 4 : 0;
}

// Description of one frame as the parser, the colour conversion, the codecs and the maker
// hand it to one another. "Not set" is -1; Rows and Columns are unsigned (DICOM US) so that
// large images keep their size, and "not set" reads 0xFFFF there.
struct OSTREL_EXPORT _IMAGE_PROCESS_PARAM {
    int nTransferSyntax = DTS_NONE;  // toolkit transfer-syntax code of the data handed in
    short nSamplesPerPixel = -1;
    CString strPhotometric;
    short nPlanarConfiguration = -1;
    WORD nRows = 0xFFFF;
    WORD nColumns = 0xFFFF;
    short nBitsAllocated = -1;
    short nQuality = 0;  // JPEG baseline quality; compression ratio for JPEG 2000
    short nPixelRepresentation = -1;
    int nCompressionKind = DTX_NONE;  // DCM_TOOLS_XFERSYNTAX number
    // 1: the data are the first part of a JPEG 2000 code stream that loads in steps.
    int bPartialData = 0;
};
using IMAGE_PROCESS_PARAM = _IMAGE_PROCESS_PARAM;
