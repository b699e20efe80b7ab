// The volume of voxels built from a data unit's frames: ordered from the loader, installed from
// the record the loader builds (the slices stay the loader's; index tables address each voxel),
// announced to the data unit's parameters, with which instance each slice comes from, the
// blocks of value ranges and the volume's coordinate converter.
#pragma once

#include "api/framework/VVect4D.h"
#include "api/host/CorbantExport.h"
#include "api/render3d/VCoordinateConverter.h"
#include "base/CString.h"

#include <memory>
#include <mutex>
#include <vector>

class CDcmObject;
class CLVolume;
class CVBlockData;
class CVDataSeriesInfo;
class CVDataUnit;

// The samples of a volume and their geometry, copied together under the volume lock.
struct VOLUME_SAMPLE_VIEW {
    const unsigned char* samples = nullptr;
    const int* x = nullptr;
    const int* y = nullptr;
    const int* z = nullptr;
    int columns = -1;
    int rows = -1;
    int slices = 0;
    int bytesPerVoxel = -1;
    int minValue = 0;
    int maxValue = 1;
    double ratioZ = 1.0;
    int possible3D = 0;
};

class CORBANT_EXPORT CVVolumeData {
public:
    CVVolumeData();
    CVVolumeData(CVDataUnit* unit, CVDataSeriesInfo* series, unsigned int volumeId);
    CVVolumeData(const CVVolumeData&) = delete;
    CVVolumeData& operator=(const CVVolumeData&) = delete;
    virtual ~CVVolumeData();

    // The number of slices (images) of the volume.
    virtual int GetSliceNum() { return m_sliceCount; }
    void SetImageCount(int count) { m_imageCount = count; }
    int GetImageCount() const { return m_imageCount; }
    void SetFrameCount(int count) { m_frameCount = count; }
    int GetFrameCount() const { return m_frameCount; }
    virtual int IsVolumeLoaded();
    // The data unit's row of image i: i itself until the loader gives its own table; -1 for an
    // image outside a table that was given.
    virtual int GetInstanceIndex(int image) const;
    void SetInstanceIndices(std::vector<int> rows) { m_instanceIndices = std::move(rows); }
    // Writes row into the given table; an image outside it is ignored.
    void SetInstanceIndex(int image, int row);
    // At least 4 frames of a CT, MR or PT series whose first image is not of 3 samples, with a
    // pixel spacing that is not 0 (a spacing of 0 would make the slice ratio infinite).
    int Is3DPossible();
    // The first slice's samples while the volume is loaded and can be shown in 3D, else null.
    virtual const void* GetRawVolume(unsigned int x, unsigned int y, unsigned int z);
    // Installs the loader's volume record and announces it to the parameters of the data
    // unit (the sizes are the record's, the arguments are not read). The record is taken and
    // deleted, unless the volume is already loaded (then it stays the caller's). 2; -1 without
    // a data unit; 0, the record deleted, for one that describes no volume.
    virtual int SetRawVolume(unsigned int width, unsigned int height, unsigned int depth, CLVolume* volume,
                             int complete);
    CVCoordinateConverter* GetCoordinateConverter() { return &m_converter; }

    // Geometry. X and Y are the voxels of a row and a column; Z the planes of the volume
    // corrected for the slice interval, (int)(z ratio x (slices - 1)) + 1.
    void GetVolumeDimension(int& cx, int& cy, int& cz) const;
    // The row and the column direction of the slices; 1.
    int GetOrientationVector(CVVect4D* dirs) const;
    // The direction in which the slices follow each other; 2.
    int GetVolumeOrientation(CVVect4D& dir) const;
    // pos[1] the patient position of the volume's first slice, pos[0] that of its last: the
    // slices the loader stacked, whose order in space the instances' order need not follow
    // (numbers out of order, part of a series); before a loaded volume, the first frame of the
    // first instance and the last frame of the last. 2, or -1 (pos unchanged) without them.
    int GetPatientBoundingBox(CVVect4D* pos) const;
    // Slice interval over pixel spacing; 1 while the pixel spacing is 0.
    double GetRatioZ() const { return m_ratioZ; }
    // Row spacing over pixel spacing: how much taller than wide a voxel is.
    double GetRatioY() const { return m_ratioY; }
    // The spacing between columns, in which the gantry space counts its units.
    double GetPixelSpace() const { return m_pixelSpacing; }
    // The spacing between rows.
    double GetRowSpace() const { return m_pixelSpacing * m_ratioY; }
    double GetSliceInterval() const { return m_sliceInterval; }
    // Takes the geometry of the slices the loader stacked, and refreshes the converter; a row
    // spacing of 0 is the pixel spacing (square pixels).
    void SetVolumeGeometry(double pixelSpacing, double sliceInterval, CVVect4D rowDir, CVVect4D colDir,
                           CVVect4D orientation, double rowSpacing = 0.0);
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
    int m_volX = -1;
    int m_volY = -1;
    double m_ratioZ = 1.0;
    double m_ratioY = 1.0;
    double m_pixelSpacing = 1.0;
    double m_sliceInterval = 1.0;
    CVVect4D m_rowDir{1.0, 0.0, 0.0};
    CVVect4D m_colDir{0.0, 1.0, 0.0};
    CVVect4D m_orientation{0.0, 0.0, 1.0};
    // The positions of the first and the last stacked slice, when a loaded volume gave them.
    bool m_hasEnds = false;
    CVVect4D m_firstSlice;
    CVVect4D m_lastSlice;
    CVCoordinateConverter m_converter;
    std::mutex m_commonLock;
    std::shared_ptr<CDcmObject> m_commonObject;

public:
    // Asks the loader (viewer object 5023) for the volume on behalf of a view: 1 asked (or
    // installed at once), 0 when already loaded or requested, not 3D, or refused.
    virtual int SendVolumeORD(int first, int second, int viewID, CString text);
    virtual int IsVolumeRequested();
    // The loader could not build the requested volume (it has told the layout so).
    void SetVolumeFailed();
    // Returns once an announcement of a new volume in progress has ended; 0.
    virtual int StopVolumeProcessing();
    // The view ids of the calls of SendVolumeORD so far, asked or not.
    const std::vector<int>& GetRequestViews() const { return m_requestViews; }
    int GetStopCount() const { return m_nStops; }
    int IsCompleteVolume() const { return m_complete; }
    int IsRescale() const { return m_rescale; }
    double GetRescaleSlope() const { return m_rescaleSlope; }
    double GetRescaleIntercept() const { return m_rescaleIntercept; }
    double GetPostIntercept() const { return m_postIntercept; }
    int SetRescale(int flag, double slope, double intercept);
    int GetWindowingLevel() const { return m_windowLevel; }
    void SetWindowingLevel(int level) { m_windowLevel = level; }
    int GetWindowingWidth() const { return m_windowWidth; }
    void SetWindowingWidth(int width) { m_windowWidth = width; }

    // The samples of the loaded volume, read in place: the sample of voxel (x, y, k) lies at
    // the raw samples plus X[x] + Y[y] + Z[k] bytes (k counts slices). Each table can be read
    // from index -4 to its length + 3, the guard entries reading 0; null before samples are
    // set. The contiguous Z table gives the offsets of slices stored one after the other.
    const unsigned char* GetRawSamples() const { return m_pSamples; }
    const long long* GetXIndexTable64() const { return m_tables.x64.Entries(); }
    const long long* GetYIndexTable64() const { return m_tables.y64.Entries(); }
    const long long* GetZIndexTable64() const { return m_tables.z64.Entries(); }
    const long long* GetContiguousZIndexTable64() const { return m_tables.contiguous64.Entries(); }
    const int* GetXIndexTable() const { return m_tables.x.Entries(); }
    const int* GetYIndexTable() const { return m_tables.y.Entries(); }
    const int* GetZIndexTable() const { return m_tables.z.Entries(); }
    const int* GetContiguousZIndexTable() const { return m_tables.contiguous.Entries(); }
    long long GetXIndexTable_64(int i) const { return m_tables.x64.Entries()[i]; }
    long long GetYIndexTable_64(int i) const { return m_tables.y64.Entries()[i]; }
    long long GetZIndexTable_64(int i) const { return m_tables.z64.Entries()[i]; }
    // The byte offset of voxel (x, y, k) from the raw samples.
    long long GetIndexTableSum(int x, int y, int k) const
    {
        return GetXIndexTable_64(x) + GetYIndexTable_64(y) + GetZIndexTable_64(k);
    }
    int GetVolX() const { return m_volX; }
    int GetVolY() const { return m_volY; }
    int GetVolZ() const;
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

    // The block value ranges of the volume, made once from the samples: 2 made (now or
    // before), 0 without samples, -1 out of memory.
    int BlockInitialize();
    // The samples with their tables and geometry as one copy, for a render pass.
    VOLUME_SAMPLE_VIEW GetSampleView();
    CVBlockData* GetBlockData() const { return m_blockData.get(); }

private:
    // One index table with 4 zero guard entries on either side.
    template <typename T>
    struct GuardedTable {
        std::vector<T> values;
        const T* Entries() const { return values.empty() ? nullptr : values.data() + 4; }
    };
    struct IndexTables {
        GuardedTable<int> x, y, z, contiguous;
        GuardedTable<long long> x64, y64, z64, contiguous64;
    };
    void MakeIndexTable(int columns, int rows, int bytesPerVoxel, const std::vector<long long>& sliceOffsets);
    // Copies what the renderers need of a record, under the volume lock; false (nothing
    // changed) for a record that describes no volume.
    bool InstallRecord(const CLVolume& record, int complete);
    // The setters' bodies; the volume lock is held.
    void AssignGeometry(double pixelSpacing, double sliceInterval, CVVect4D rowDir, CVVect4D colDir,
                        CVVect4D orientation, double rowSpacing);
    bool AssignSamples(const unsigned char* first, int columns, int rows, int bytesPerVoxel, int minValue,
                       int maxValue, const std::vector<long long>& sliceOffsets);
    // The old volume is gone, a new one is there: tells the related parameters.
    void AnnounceVolume();
    void NotifyParameters(bool askFirst);

    // Guards the samples, their tables, the flags and the blocks.
    mutable std::mutex m_volumeLock;
    std::unique_ptr<CVBlockData> m_blockData;
    bool m_blocksReady = false;
    IndexTables m_tables;
    const unsigned char* m_pSamples = nullptr;
    int m_bytesPerVoxel = -1;
    int m_minValue = 0;
    int m_maxValue = 1;
    bool m_bRequested = false;
    bool m_loaded = false;
    bool m_failed = false;
    int m_complete = 0;
    int m_rescale = 0;
    double m_rescaleSlope = 1.0;
    double m_rescaleIntercept = 0.0;
    double m_postIntercept = 0.0;
    int m_windowLevel = 200;
    int m_windowWidth = 1000;
    std::vector<int> m_requestViews;
    int m_nStops = 0;
    // Held while a new volume is announced.
    std::mutex m_processingLock;
};
