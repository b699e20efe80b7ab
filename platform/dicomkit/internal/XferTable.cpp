/*
 * Translates between the toolkit's transfer-syntax numbers and DCMTK's enumeration by scanning one
 * constant table in either direction. A UID is first parsed by DcmXfer and then takes the same
 * reverse lookup. A miss comes back as EXS_Unknown or 0, so callers have to test for those values.
 * The table is constant, so lookups need no lock.
 */
#include "dicomkit/internal/XferTable.h"

#include "dicomkit/McTransferSyntax.h"

#include <cstring>
#include <iterator>

namespace dicomkit {

namespace {

struct XferCode {
    int code;
    E_TransferSyntax xfer;
};

// Both lookups stop at the first matching row, so a syntax entered twice would always report the
// code of its earlier row. The pairing counts, not the likeness of names: JPEG_LOSSLESS_HIER_14
// goes with EXS_JPEGProcess14SV1, and JPEG_LOSSLESS_NON_HIER_14 with EXS_JPEGProcess14.
constexpr XferCode kTable[] = {
    {IMPLICIT_LITTLE_ENDIAN, EXS_LittleEndianImplicit},
    {EXPLICIT_LITTLE_ENDIAN, EXS_LittleEndianExplicit},
    {EXPLICIT_BIG_ENDIAN, EXS_BigEndianExplicit},
    {IMPLICIT_BIG_ENDIAN, EXS_BigEndianImplicit},
    {DEFLATED_EXPLICIT_LITTLE_ENDIAN, EXS_DeflatedLittleEndianExplicit},
    {RLE, EXS_RLELossless},
    {JPEG_BASELINE, EXS_JPEGProcess1},
    {JPEG_EXTENDED_2_4, EXS_JPEGProcess2_4},
    {JPEG_EXTENDED_3_5, EXS_JPEGProcess3_5},
    {JPEG_SPEC_NON_HIER_6_8, EXS_JPEGProcess6_8},
    {JPEG_SPEC_NON_HIER_7_9, EXS_JPEGProcess7_9},
    {JPEG_FULL_PROG_NON_HIER_10_12, EXS_JPEGProcess10_12},
    {JPEG_FULL_PROG_NON_HIER_11_13, EXS_JPEGProcess11_13},
    {JPEG_LOSSLESS_NON_HIER_14, EXS_JPEGProcess14},
    {JPEG_LOSSLESS_NON_HIER_15, EXS_JPEGProcess15},
    {JPEG_EXTENDED_HIER_16_18, EXS_JPEGProcess16_18},
    {JPEG_EXTENDED_HIER_17_19, EXS_JPEGProcess17_19},
    {JPEG_SPEC_HIER_20_22, EXS_JPEGProcess20_22},
    {JPEG_SPEC_HIER_21_23, EXS_JPEGProcess21_23},
    {JPEG_FULL_PROG_HIER_24_26, EXS_JPEGProcess24_26},
    {JPEG_FULL_PROG_HIER_25_27, EXS_JPEGProcess25_27},
    {JPEG_LOSSLESS_HIER_28, EXS_JPEGProcess28},
    {JPEG_LOSSLESS_HIER_29, EXS_JPEGProcess29},
    {JPEG_LOSSLESS_HIER_14, EXS_JPEGProcess14SV1},
    {JPEG_2000_LOSSLESS_ONLY, EXS_JPEG2000LosslessOnly},
    {JPEG_2000, EXS_JPEG2000},
    {JPEG_LS_LOSSLESS, EXS_JPEGLSLossless},
    {JPEG_LS_LOSSY, EXS_JPEGLSLossy},
    {JPEG_2000_MC_LOSSLESS_ONLY, EXS_JPEG2000MulticomponentLosslessOnly},
    {JPEG_2000_MC, EXS_JPEG2000Multicomponent},
    {MPEG2_MPML, EXS_MPEG2MainProfileAtMainLevel},
    {MPEG2_MPHL, EXS_MPEG2MainProfileAtHighLevel},
    {MPEG4_AVC_H264_HP_LEVEL_4_1, EXS_MPEG4HighProfileLevel4_1},
    {MPEG4_AVC_H264_BD_HP_LEVEL_4_1, EXS_MPEG4BDcompatibleHighProfileLevel4_1},
    {HEVC_H265_MP_LEVEL_5_1, EXS_HEVCMainProfileLevel5_1},
    {HEVC_H265_M10P_LEVEL_5_1, EXS_HEVCMain10ProfileLevel5_1},
};

} // namespace

E_TransferSyntax xferFromCode(int code)
{
    for (const auto& entry : kTable)
        if (entry.code == code)
            return entry.xfer;
    return EXS_Unknown;
}

int codeFromXfer(E_TransferSyntax xfer)
{
    for (const auto& entry : kTable)
        if (entry.xfer == xfer)
            return entry.code;
    return 0;
}

int codeFromUid(const char* uid)
{
    if (uid == nullptr || *uid == '\0')
        return 0;
    // The implicit big-endian form has no UID of its own.
    const DcmXfer xfer(uid);
    // The table does have a row for implicit big endian, so without the second test that syntax
    // would come back as IMPLICIT_BIG_ENDIAN instead of 0. An ordinary UID passes:
    // 1.2.840.10008.1.2.1 parses to EXS_LittleEndianExplicit and yields EXPLICIT_LITTLE_ENDIAN.
    if (xfer.getXfer() == EXS_Unknown || xfer.getXfer() == EXS_BigEndianImplicit)
        return 0;
    return codeFromXfer(xfer.getXfer());
}

} // namespace dicomkit
