// The volume of voxels built from a data unit's frames: which instance each image comes from,
// the raw volume once the loader made it, and the volume's coordinate converter. The voxels
// themselves come with the volume rendering.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VCoordinateConverter.h"
#include "api/render3d/VVect4D.h"
#include "base/CString.h"

#include <memory>
#include <mutex>
#include <vector>

class CDcmObject;
class CLVolume;
class CVDataSeriesInfo;
class CVDataUnit;

class CORBANT_EXPORT CVVolumeData {
public:
    CVVolumeData() : m_converter(this) {}
    CVVolumeData(CVDataUnit* unit, CVDataSeriesInfo* series, unsigned int volumeId);
    CVVolumeData(const CVVolumeData&) = delete;
    CVVolumeData& operator=(const CVVolumeData&) = delete;
    virtual ~CVVolumeData() = default;

    // The number of slices (images) of the volume.
    virtual int GetSliceNum() { return m_sliceCount; }
    void SetImageCount(int count) { m_imageCount = count; }
    int GetImageCount() const { return m_imageCount; }
    void SetFrameCount(int count) { m_frameCount = count; }
    int GetFrameCount() const { return m_frameCount; }
    virtual int IsVolumeLoaded() { return m_pRawVolume != nullptr || m_pSamples != nullptr ? 1 : 0; }
    // The data unit's row of image i: i itself until the loader gives its own table.
    virtual int GetInstanceIndex(int image) const;
    void SetInstanceIndices(std::vector<int> rows) { m_instanceIndices = std::move(rows); }
    virtual CLVolume* GetRawVolume(unsigned int /*x*/, unsigned int /*y*/, unsigned int /*z*/) { return m_pRawVolume; }
    // Takes the loader's volume (not owned) of that many slices; 2.
    virtual int SetRawVolume(unsigned int width, unsigned int height, unsigned int depth, CLVolume* volume, int flag);
    CVCoordinateConverter* GetCoordinateConverter() { return &m_converter; }

    // Geometry. X and Y are the voxels of a row and a column; Z the planes of the volume
    // corrected for the slice interval, (int)(z ratio x (slices - 1)) + 1.
    void GetVolumeDimension(int& cx, int& cy, int& cz) const;
    // The row and the column direction of the slices; 1.
    int GetOrientationVector(CVVect4D* dirs) const;
    // The direction in which the slices follow each other; 2.
    int GetVolumeOrientation(CVVect4D& dir) const;
    // pos[1] the patient position of the first frame of the first instance, pos[0] that of
    // the last frame of the last instance; 2, or -1 (pos unchanged) without them.
    int GetPatientBoundingBox(CVVect4D* pos) const;
    // Slice interval over pixel spacing.
    double GetRatioZ() const { return m_ratioZ; }
    double GetPixelSpace() const { return m_pixelSpacing; }
    double GetSliceInterval() const { return m_sliceInterval; }
    // Takes the geometry of the slices the loader stacked, and refreshes the converter.
    void SetVolumeGeometry(double pixelSpacing, double sliceInterval, CVVect4D rowDir, CVVect4D colDir,
                           CVVect4D orientation);
    CVDataUnit* GetDataUnit() const { return m_pUnit; }
    CVDataSeriesInfo* GetSeries() const { return m_pSeries; }
    unsigned int GetVolumeID() const { return m_nVolumeID; }
    // A copy of the first instance's DICOM object that stands for the whole volume, made on
    // first use and kept; null without a data unit or an image. Callers must not change it.
    CDcmObject* GetCommonDcmObject();

protected:
    int m_sliceCount = 0;

private:
    CVDataUnit* m_pUnit = nullptr;
    CVDataSeriesInfo* m_pSeries = nullptr;
    unsigned int m_nVolumeID = 0;
    int m_imageCount = 0;
    int m_frameCount = 0;
    std::vector<int> m_instanceIndices;
    CLVolume* m_pRawVolume = nullptr;
    int m_volX = -1;
    int m_volY = -1;
    double m_ratioZ = 1.0;
    double m_pixelSpacing = 1.0;
    double m_sliceInterval = 1.0;
    CVVect4D m_rowDir{1.0, 0.0, 0.0};
    CVVect4D m_colDir{0.0, 1.0, 0.0};
    CVVect4D m_orientation{0.0, 0.0, 1.0};
    CVCoordinateConverter m_converter;
    std::mutex m_commonLock;
    std::shared_ptr<CDcmObject> m_commonObject;

public:
    // The request of the volume from the loader on behalf of a view and the stop of its
    // processing; until the volume loading lands they only record the call. 1.
    virtual int SendVolumeORD(int first, int second, int viewID, CString text);
    virtual int IsVolumeRequested() { return m_bRequested ? 1 : 0; }
    virtual int StopVolumeProcessing();
    // The view ids of the requests so far, and how often processing was stopped.
    const std::vector<int>& GetRequestViews() const { return m_requestViews; }
    int GetStopCount() const { return m_nStops; }

    // The samples of the loaded volume, read in place: the sample of voxel (x, y, k) lies at
    // the raw samples plus X[x] + Y[y] + Z[k] bytes (k counts slices). The tables hold the
    // whole axis; null before samples are set.
    const unsigned char* GetRawSamples() const { return m_pSamples; }
    const long long* GetXIndexTable64() const { return m_xTable.empty() ? nullptr : m_xTable.data(); }
    const long long* GetYIndexTable64() const { return m_yTable.empty() ? nullptr : m_yTable.data(); }
    const long long* GetZIndexTable64() const { return m_zTable.empty() ? nullptr : m_zTable.data(); }
    // 1 for unsigned 8-bit samples; otherwise samples are signed 16-bit values.
    int GetBytePerVoxel() const { return m_bytesPerVoxel; }
    int GetMinValue() const { return m_minValue; }
    int GetMaxValue() const { return m_maxValue; }
    // The series' modality code, empty without a series.
    CString GetModality() const;
    // Takes samples kept by their owner (not copied, not freed): slices of columns x rows,
    // each starting sliceOffsets[k] bytes after the first; the value range is the caller's.
    // 2, or 0 (nothing changed) for sizes that do not describe a volume.
    int SetSamples(const unsigned char* first, int columns, int rows, int bytesPerVoxel, int minValue, int maxValue,
                   std::vector<long long> sliceOffsets);

private:
    const unsigned char* m_pSamples = nullptr;
    int m_bytesPerVoxel = -1;
    int m_minValue = 0;
    int m_maxValue = 1;
    std::vector<long long> m_xTable;
    std::vector<long long> m_yTable;
    std::vector<long long> m_zTable;
    bool m_bRequested = false;
    std::vector<int> m_requestViews;
    int m_nStops = 0;
};
