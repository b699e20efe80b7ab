// One DICOM lookup table given by a descriptor attribute and a data attribute, normal or
// segmented; the palette-colour conversions use one per colour.
#pragma once

#include "Ostrel/OstrelExport.h"
#include "base/Types.h"

#include <vector>

class CDcmObjectCommon;

class OSTREL_EXPORT CDcmLUT {
public:
    // Status of the segmented decoder when the data do not make the declared table.
    static constexpr int kDecodeError = 4011;

    explicit CDcmLUT(int signedFlag);
    virtual ~CDcmLUT();
    CDcmLUT(const CDcmLUT&) = default;
    CDcmLUT& operator=(const CDcmLUT&) = default;

    // Reads the descriptor and the data; 1 on success, 0 on failure.
    int Load(CDcmObjectCommon* object, unsigned long descriptorTag, unsigned long dataTag, int segmented);
    // The 16-bit entry for a stored value.
    WORD Lookup(int value, int signedFirst);
    WORD GetBitsPerEntry() const { return m_nBitsPerEntry; }

    DWORD GetEntryCount() const { return m_nEntries; }
    int GetFirstMapped() const { return m_nFirstMapped; }

    // Expands segmented LUT data (words of the data attribute) into exactly `entries`
    // values; 0 on success, kDecodeError when the data do not make that table.
    static int DecodeSegmented(const WORD* data, size_t words, DWORD entries, std::vector<WORD>& out);

    // Takes entries already read (the data attribute as words) as the table, as Load does
    // after reading; dataLength is the data attribute's length in bytes.
    int SetTable(DWORD entries, int firstMapped, WORD bits, const WORD* data, size_t words,
                 int dataLength, int segmented);

private:
    int m_nSigned = 0;
    DWORD m_nEntries = 0;
    int m_nFirstMapped = 0;
    WORD m_nBitsPerEntry = 0;
    std::vector<WORD> m_entries;
    int m_nDataLength = 0;
};
