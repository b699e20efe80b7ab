// The volume of voxels built from a data unit's frames: which instance each image comes from,
// the raw volume once the loader made it, and the volume's coordinate converter. The voxels
// themselves come with the volume rendering.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/framework/VCoordinateConverter.h"
#include "base/CString.h"

#include <vector>

class CLVolume;
class CVDataSeriesInfo;
class CVDataUnit;

class CORBANT_EXPORT CVVolumeData {
public:
    CVVolumeData() = default;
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
    virtual int IsVolumeLoaded() { return m_pRawVolume != nullptr ? 1 : 0; }
    // The data unit's row of image i: i itself until the loader gives its own table.
    virtual int GetInstanceIndex(int image) const;
    void SetInstanceIndices(std::vector<int> rows) { m_instanceIndices = std::move(rows); }
    virtual CLVolume* GetRawVolume(unsigned int /*x*/, unsigned int /*y*/, unsigned int /*z*/) { return m_pRawVolume; }
    // Takes the loader's volume (not owned) of that many slices; 2.
    virtual int SetRawVolume(unsigned int width, unsigned int height, unsigned int depth, CLVolume* volume, int flag);
    CVCoordinateConverter* GetCoordinateConverter() { return &m_converter; }
    CVDataUnit* GetDataUnit() const { return m_pUnit; }
    CVDataSeriesInfo* GetSeries() const { return m_pSeries; }
    unsigned int GetVolumeID() const { return m_nVolumeID; }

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
    CVCoordinateConverter m_converter;

public:
    // The request of the volume from the loader on behalf of a view and the stop of its
    // processing; until the volume loading lands they only record the call. 1.
    virtual int SendVolumeORD(int first, int second, int viewID, CString text);
    virtual int IsVolumeRequested() { return m_bRequested ? 1 : 0; }
    virtual int StopVolumeProcessing();
    // The view ids of the requests so far, and how often processing was stopped.
    const std::vector<int>& GetRequestViews() const { return m_requestViews; }
    int GetStopCount() const { return m_nStops; }

private:
    bool m_bRequested = false;
    std::vector<int> m_requestViews;
    int m_nStops = 0;
};
