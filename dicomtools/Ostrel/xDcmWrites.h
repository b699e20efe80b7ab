// Attribute reads, copies and writes of the new-object makers; the writes remember whether
// every one went through.
#pragma once

#include "Ostrel/DcmTags.h"

#include "Ambrel/DcmObjectCommon.h"
#include "Ambrel/ObjectText.h"

#include "Ostrel/OstrelExport.h"
#include "base/CString.h"

class OSTREL_EXPORT CxDcmWrites {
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

// The first value, or the fallback (an empty text) when the object lacks it.
OSTREL_EXPORT int ReadInt(CDcmObjectCommon& object, unsigned long tag, int fallback = -1);
using ambrel::ReadText;
// Both values of Pixel Spacing: row spacing, then column spacing (empty without a second).
OSTREL_EXPORT void ReadSpacing(CDcmObjectCommon& object, CString& row, CString& column);

// The palette lookup tables: descriptors, data and segmented data of red, green and blue.
inline constexpr unsigned long kPaletteTables[] = {
    tag::RedPaletteColorLookupTableDescriptor,    tag::GreenPaletteColorLookupTableDescriptor,
    tag::BluePaletteColorLookupTableDescriptor,   tag::RedPaletteColorLookupTableData,
    tag::GreenPaletteColorLookupTableData,        tag::BluePaletteColorLookupTableData,
    tag::SegmentedRedPaletteColorLookupTableData, tag::SegmentedGreenPaletteColorLookupTableData,
    tag::SegmentedBluePaletteColorLookupTableData};

} // namespace ostrel
