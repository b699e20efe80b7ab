// The windowing of one thumbnail: window, stored-value range, rescale, VOI LUTs, an optional
// palette, pixel padding and inversion, folded into one 8-bit output entry per stored value
// that the thumbnail renderer applies to every pixel. Every operation runs under the
// parameter's own lock, so renderer threads read a consistent table while the window moves.
#pragma once

#include "api/framework/VParameter.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <cstdint>
#include <mutex>
#include <vector>

class CDcmItem;
class CVThumbnailGSPSInfo;
struct _GSPS_VOILUT;

class HALVEX_EXPORT CVThumbnailParamWindowing : public CVParameter {
public:
    // Ids of the windowing (packed with "THUMBNAIL", "2D" or no name).
    static constexpr unsigned int kPaddingFlag = 10498;
    static constexpr unsigned int kPaddingRange = 10499;
    static constexpr unsigned int kInvert = 10422;
    static constexpr unsigned int kTable = 10700;
    static constexpr unsigned int kWidth = 10701;
    static constexpr unsigned int kCentre = 10702;
    static constexpr unsigned int kWindow = 10703;
    static constexpr unsigned int kTableSize = 10704;
    static constexpr unsigned int kRangeMinimum = 10708;
    // The largest table: one entry per 16-bit stored value.
    static constexpr int kMaxTableSize = 65536;
    // LUT Data longer than this is read no further.
    static constexpr int kLutDataBuffer = 196608;

    CVThumbnailParamWindowing();
    ~CVThumbnailParamWindowing() override;

    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // -1 at once while the width is 0.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    int Reset(int flag) override;
    int Refresh() override { return 2; }
    IVParameter* Duplicate() override;
    CVParameter& operator=(const CVParameter& source) override;

    void SetPixelPaddingInfo(int flag, short value, short limit);
    void SetRescale(int flag, double slope, double intercept);
    void SetValueOffset(double offset);
    int PrepareColorProcessing(CVThumbnailGSPSInfo* info, int inversion);
    int PrepareGrayProcessing(CVThumbnailGSPSInfo* info, int bytesPerPixel, const BYTE* pixels, int width,
                              int height, int minimum, int maximum, int multiFrame);
    // 1 with the item's LUT in entry, 0 (VOI off) when the item holds no usable LUT.
    int MakeVOITable(CDcmItem* item, _GSPS_VOILUT* entry, int makeCurrent);

    int GetCentre() const { return m_centre; }
    int GetWidth() const { return m_width; }
    int GetRangeMinimum() const { return m_rangeMin; }
    int GetRangeMaximum() const { return m_rangeMax; }
    int GetBitDepth() const { return m_bitDepth; }
    int IsVOIEnabled() const { return m_voiEnabled; }
    CString GetCurrentExplanation() const { return m_explanation; }
    // A copy of the output table (the renderer reads it through kTable).
    std::vector<BYTE> GetTable() const;

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    void UpdateWindowingTable();
    void FindSuitableWindowingValue(int minimum, int maximum, int bytesPerPixel, int multiFrame);
    void PrepareWindowingTable(CVThumbnailGSPSInfo* info);
    void BuildVOITable(CVThumbnailGSPSInfo* info, const _GSPS_VOILUT& entry);
    void BuildPaletteTable(CVThumbnailGSPSInfo* info);
    void SetRange(int minimum, int maximum);
    int Step() const;
    int ChangeWidth(int delta);
    int ChangeCentre(int delta);
    static int GetLUTData(CDcmItem* item, int& entries, int& firstMapped, int& bits, std::vector<WORD>& data);

    int m_invertToggle = 0;
    int m_bitDepth = 12;
    int m_centre = 0;
    int m_width = 0;
    int m_rangeMax = 4095;
    int m_rangeMin = 0;
    // Kept with the windowing, which takes the sign of its tables from the presentation info.
    [[maybe_unused]] short m_pixelRepresentation = 0;
    int m_reservedTableSize = 4096;
    int m_tableSize = 4096;
    int m_inversionBase = 0;
    int m_allocatedSize = 0;
    int m_rescale = 0;
    double m_slope = 1.0;
    double m_intercept = 0.0;
    double m_valueOffset = 0.0;
    std::vector<WORD> m_voiTable;
    std::vector<BYTE> m_paletteTable;
    std::vector<BYTE> m_table;
    int m_voiEnabled = 0;
    int m_useVOILUT = 1;
    CString m_explanation;
    CString m_voiExplanation;
    mutable std::recursive_mutex m_lock;
    short m_paddingValue = 0;
    short m_paddingLimit = 0;
    int m_paddingFlag = 0;
    int m_previousMin = -1;
    int m_previousMax = -1;
    int m_rangeChanged = 0;
};
