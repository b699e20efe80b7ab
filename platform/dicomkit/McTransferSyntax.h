// Transfer syntaxes: the toolkit's codes, their UIDs, and the transfer syntax kept
// with a message.
#pragma once

#include "dicomkit/DicomkitExport.h"
#include "dicomkit/McTypes.h"

// Codes of the compressed and other syntaxes, after the three plain ones of McTypes.h.
// 103 is the implicit VR big-endian form that has no DICOM transfer syntax.
enum : int {
    IMPLICIT_BIG_ENDIAN = 103,
    DEFLATED_EXPLICIT_LITTLE_ENDIAN = 104,
    RLE = 105,
    JPEG_BASELINE = 106,
    JPEG_EXTENDED_2_4 = 107,
    JPEG_EXTENDED_3_5 = 108,
    JPEG_SPEC_NON_HIER_6_8 = 109,
    JPEG_SPEC_NON_HIER_7_9 = 110,
    JPEG_FULL_PROG_NON_HIER_10_12 = 111,
    JPEG_FULL_PROG_NON_HIER_11_13 = 112,
    JPEG_LOSSLESS_NON_HIER_14 = 113,
    JPEG_LOSSLESS_NON_HIER_15 = 114,
    JPEG_EXTENDED_HIER_16_18 = 115,
    JPEG_EXTENDED_HIER_17_19 = 116,
    JPEG_SPEC_HIER_20_22 = 117,
    JPEG_SPEC_HIER_21_23 = 118,
    JPEG_FULL_PROG_HIER_24_26 = 119,
    JPEG_FULL_PROG_HIER_25_27 = 120,
    JPEG_LOSSLESS_HIER_28 = 121,
    JPEG_LOSSLESS_HIER_29 = 122,
    JPEG_LOSSLESS_HIER_14 = 123,
    JPEG_2000_LOSSLESS_ONLY = 124,
    JPEG_2000 = 125,
    JPEG_LS_LOSSLESS = 126,
    JPEG_LS_LOSSY = 127,
    JPEG_2000_MC_LOSSLESS_ONLY = 128,
    JPEG_2000_MC = 129,
    MPEG2_MPML = 130,
    MPEG2_MPHL = 131,
    MPEG4_AVC_H264_HP_LEVEL_4_1 = 132,
    MPEG4_AVC_H264_BD_HP_LEVEL_4_1 = 133,
    HEVC_H265_MP_LEVEL_5_1 = 134,
    HEVC_H265_M10P_LEVEL_5_1 = 135,
};

// The code of a transfer syntax UID; MC_INVALID_PARAMETER for an unknown UID.
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Get_Enum_From_Transfer_Syntax(const char* uid, TRANSFER_SYNTAX* syntax);
// The UID of a code into the buffer; MC_BUFFER_TOO_SMALL when it does not fit.
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Get_Transfer_Syntax_From_Enum(TRANSFER_SYNTAX syntax, char* buffer, int bufferSize);

// The transfer syntax that a message (or a file object) is encoded in when it is
// streamed or sent.
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Set_Message_Transfer_Syntax(int msgId, TRANSFER_SYNTAX syntax);
PLATFORM_DICOMKIT_EXPORT MC_STATUS MC_Get_Message_Transfer_Syntax(int msgId, TRANSFER_SYNTAX* syntax);
