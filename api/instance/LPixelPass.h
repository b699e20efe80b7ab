// One pass over a single-sample frame's pixels in place: overlay bits moved to the bit plane,
// values clamped to the image's pixel value range, stored bits masked and signed values
// extended, the modality transform applied, and the range of the results outside the padding.
#pragma once

#include "base/Types.h"

#include <cstddef>
#include <cstdint>

class CLData;
struct CLMlutTable;

class CLPixelPass {
public:
    // Fixes the layout from the record; false when the pixels do not fit the record (or the
    // table was built for another depth) and the pass must leave them alone.
    bool Prepare(const CLData& frame, const CLMlutTable* table);
    // Deeper data than a table covers is rescaled value by value.
    bool Computed() const { return m_bCompute; }
    void SetClamp(bool clamp, int low, int high);
    void SetPadding(int flag, int vr, WORD value, WORD limit);
    void SetPostLutIntercept(double intercept) { m_dPostIntercept = intercept; }
    void Run(CLData& frame);
    bool Counted() const { return m_bCounted; }
    int Minimum() const { return m_nMinimum; }
    int Maximum() const { return m_nMaximum; }

private:
    template <typename T, bool kTable>
    void Loop(T* pixels, BYTE* plane);
    // Masking, the table and the range alone, for 8- and 16-bit samples.
    template <typename T, bool kTable, bool kPadding>
    void FastLoop(T* pixels);
    // 16-bit samples through a rescale's table: masked with their range first, then mapped.
    template <typename T>
    void RescaleLoop16(T* pixels);
    template <typename T>
    void RunTyped(T* pixels, BYTE* plane);
    // The value as the range counts it; padding values are passed over.
    void Count(std::int64_t value);

    std::size_t m_nCount = 0;
    int m_nBytesPerPixel = 0;
    bool m_bSigned = false;
    std::uint64_t m_nMask = 0;
    std::uint64_t m_nSign = 0;
    bool m_bMask = true;
    const CLMlutTable* m_pTable = nullptr;
    bool m_bCompute = false;
    double m_dSlope = 1.0;
    double m_dIntercept = 0.0;
    bool m_bClampInt16 = false;  // signed 16-bit results through a table
    bool m_bShift = false;       // that table adds m_nShift to every value
    std::int16_t m_nShift = 0;
    bool m_bRescaleTable = false;  // a 16-bit table of a rescale alone: monotonic in the value
    bool m_bWrap = false;          // that table, unsigned, adds m_nWrap to every value modulo 2^16
    std::uint16_t m_nWrap = 0;
    double m_dPostIntercept = 0.0;
    bool m_bPlane = false;
    std::uint64_t m_nOverlayMask = 0;
    bool m_bClamp = false;
    std::int64_t m_nClampLow = 0;
    std::int64_t m_nClampHigh = 0;
    int m_nPaddingKind = 0;  // 0 none, 1 signed, 2 unsigned
    WORD m_nPaddingValue = 0;
    WORD m_nPaddingLimit = 0;
    bool m_bCounted = false;
    int m_nMinimum = 0;
    int m_nMaximum = 0;
};
