// A volume for the 3D views: the slice table the loader fills from a series' decoded frames,
// sorted along the stacking axis, with the slice spacing taken from the distances between
// neighbouring slices. The pixel buffers stay the frames'; the volume only refers to them.
#pragma once

#include "api/host/CorbantExport.h"

#include <memory>

class CLData;

class CORBANT_EXPORT CLVolume {
public:
    struct _SLICE_INFO {
        const void* pData = nullptr;
        int nOrder = 0;
        unsigned int nKind = 0;
        double dOrientation[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        double dPosition[3] = {0.0, 0.0, 0.0};
        double dPixelSpacing[2] = {0.0, 0.0};
        int nColumns = 0;
        int nRows = 0;
        unsigned short nSamplesPerPixel = 0;
        unsigned short nBitsAllocated = 0;
        int nNormalAxis = 2;
    };
    // One class of neighbour distances.
    struct _CTP {
        int nCount = 0;
        double dSpacing = 0.0;
    };

    // The frame kind that never joins a volume (palette colour).
    static constexpr unsigned int kExcludedKind = 2;

    explicit CLVolume(int capacity);
    CLVolume(const CLVolume&) = delete;
    CLVolume& operator=(const CLVolume&) = delete;
    virtual ~CLVolume();

    // Adds the frame as the next slice; 0 (nothing changed) for an excluded kind, no data or
    // a full table.
    int AddSlice(const CLData* data, int order, unsigned int kind = 1);
    // Stores value when 0 <= index < capacity; returns index.
    int SetSliceIndex(int index, int value);
    int SetRescale(int modalityLutFlag, double slope, double intercept);
    // Sorts the slices and derives the spacing; 0, nothing changed, with fewer than 3 slices.
    int ComputeSpacing();
    void SetMinMax(int minimum, int maximum)
    {
        m_nMinValue = minimum;
        m_nMaxValue = maximum;
    }
    void SetIntercept(double intercept) { m_dIntercept = intercept; }

    // The axis (0 x, 1 y, 2 z) that neither the row nor the column direction mainly runs along.
    static int NormalAxis(const double orientation[6]);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetCapacity() const { return m_nCapacity; }
    int GetBytesPerPixel() const { return m_nBytesPerPixel; }
    int GetSliceSize() const { return m_nSliceSize; }
    // The spacing between columns, and that between rows (the column spacing times the pixel
    // aspect ratio where the slices give no spacing).
    double GetPixelSpacing() const { return m_dPixelSpacing; }
    double GetRowSpacing() const { return m_dRowSpacing; }
    const double* GetOrientation() const { return m_dOrientation; }
    const double* GetStackingDirection() const { return m_dStackDirection; }
    int GetSamplesPerPixel() const { return m_nSamplesPerPixel; }
    int IsUniformSpacing() const { return m_bUniformSpacing; }
    int GetSliceCount() const { return m_nSliceCount; }
    int GetMinValue() const { return m_nMinValue; }
    int GetMaxValue() const { return m_nMaxValue; }
    // Null outside the slices added.
    const _SLICE_INFO* GetSlice(int index) const;
    double GetSliceSpacing() const { return m_dSliceSpacing; }
    const void* GetFirstSliceData() const { return m_pFirstSliceData; }
    // -1 outside the table.
    int GetSliceIndex(int index) const;
    // The first count entries of the index table into destination; 0, nothing copied, when
    // count is negative or more than the slices added.
    int CopySliceIndices(int* destination, int count) const;
    double GetIntercept() const { return m_dIntercept; }
    int GetModalityLutFlag() const { return m_nModalityLutFlag; }
    double GetRescaleSlope() const { return m_dRescaleSlope; }
    double GetRescaleIntercept() const { return m_dRescaleIntercept; }

private:
    void SortSlices();
    double SpacingOfSortedSlices();

    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCapacity = 0;
    int m_nBytesPerPixel = 0;
    int m_nSliceSize = 0;
    double m_dPixelSpacing = 1.0;
    double m_dRowSpacing = 1.0;
    double m_dOrientation[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    double m_dStackDirection[3] = {0.0, 0.0, 0.0};
    int m_nSamplesPerPixel = 0;
    int m_bUniformSpacing = 1;
    int m_nSliceCount = 0;
    int m_nMinValue = 0;
    int m_nMaxValue = 0;
    std::unique_ptr<_SLICE_INFO[]> m_pSlices;
    double m_dSliceSpacing = 1.0;
    const void* m_pFirstSliceData = nullptr;
    std::unique_ptr<int[]> m_pSliceIndex;
    double m_dIntercept = 0.0;
    int m_nModalityLutFlag = 0;
    double m_dRescaleSlope = 1.0;
    double m_dRescaleIntercept = 0.0;
};
