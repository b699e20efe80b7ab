// Attribute reads, copies and writes of the new-object makers; the writes remember whether
// every one went through.
#pragma once

#include "Ambrel/DcmObjectCommon.h"

#include "base/CString.h"

class CxDcmWrites {
public:
    void operator+=(DCMRESULT result) { m_bOk = m_bOk && result == DCM_SUCCESS; }
    bool Ok() const { return m_bOk; }

    // Every value of the attribute, as text, when the source has it; an empty source value
    // stays empty, so that type 2 attributes keep their presence.
    void CopyText(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag, bool everyValue = false);
    // The value's bytes as they are (lookup table data, other binary values).
    void CopyBytes(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag);
    // Every item of the sequence with every attribute in it, nested sequences included.
    void CopySequence(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag);
    void SetText(CDcmObjectCommon& to, unsigned long tag, const CString& value) { *this += to.SetValue(tag, value); }

private:
    void CopyItems(CDcmObjectCommon& from, CDcmObjectCommon& to, unsigned long tag);
    void CopyAttributes(CDcmObjectCommon& from, CDcmObjectCommon& to);

    bool m_bOk = true;
};

namespace ostrel {

// The image pixel attributes that the makers read and write.
namespace tag {
constexpr unsigned long SamplesPerPixel = 0x00280002;
constexpr unsigned long Photometric = 0x00280004;
constexpr unsigned long PlanarConfiguration = 0x00280006;
constexpr unsigned long NumberOfFrames = 0x00280008;
constexpr unsigned long Rows = 0x00280010;
constexpr unsigned long Columns = 0x00280011;
constexpr unsigned long PixelSpacing = 0x00280030;
constexpr unsigned long BitsAllocated = 0x00280100;
constexpr unsigned long BitsStored = 0x00280101;
constexpr unsigned long HighBit = 0x00280102;
constexpr unsigned long PixelRepresentation = 0x00280103;
constexpr unsigned long WindowCenter = 0x00281050;
constexpr unsigned long WindowWidth = 0x00281051;
constexpr unsigned long RescaleIntercept = 0x00281052;
constexpr unsigned long RescaleSlope = 0x00281053;
constexpr unsigned long LossyImageCompression = 0x00282110;
constexpr unsigned long PixelData = 0x7FE00010;
} // namespace tag

// The first value, or the fallback (an empty text) when the object lacks it.
int ReadInt(CDcmObjectCommon& object, unsigned long tag, int fallback = -1);
CString ReadText(CDcmObjectCommon& object, unsigned long tag);
// Both values of Pixel Spacing: row spacing, then column spacing (empty without a second).
void ReadSpacing(CDcmObjectCommon& object, CString& row, CString& column);

// The palette lookup tables: descriptors, data and segmented data of red, green and blue.
inline constexpr unsigned long kPaletteTables[] = {0x00281101, 0x00281102, 0x00281103, 0x00281201, 0x00281202,
                                                   0x00281203, 0x00281221, 0x00281222, 0x00281223};

} // namespace ostrel
