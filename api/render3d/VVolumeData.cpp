#include "api/render3d/VVolumeData.h"

#include "api/framework/ZeltoTrace.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VBlockData.h"
#include "api/render3d/VDataUnit.h"

#include <cstddef>

CVVolumeData::CVVolumeData() : m_converter(this), m_blockData(std::make_unique<CVBlockData>()) {}

CVVolumeData::CVVolumeData(CVDataUnit* unit, CVDataSeriesInfo* series, unsigned int volumeId)
    : m_pUnit(unit), m_pSeries(series), m_nVolumeID(volumeId), m_converter(this),
      m_blockData(std::make_unique<CVBlockData>())
{
    ZeltoTraceEx(L"[BlockData] CVVolumeData(%p)\n", static_cast<void*>(m_blockData.get()));
    if (unit == nullptr)
        ZeltoTraceEx(L"### Warning : CVDataUnit is NULL!!!\n");
}

CVVolumeData::~CVVolumeData()
{
    ZeltoTraceEx(L"[BlockData] ~CVVolumeData(%p)\n", static_cast<void*>(m_blockData.get()));
}

void CVVolumeData::SetInstanceIndex(int image, int row)
{
    if (image >= 0 && image < static_cast<int>(m_instanceIndices.size()))
        m_instanceIndices[static_cast<size_t>(image)] = row;
}

int CVVolumeData::Is3DPossible()
{
    double spacing = 0.0;
    {
        const std::lock_guard<std::mutex> guard(m_volumeLock);
        spacing = m_pixelSpacing;
    }
    if (m_frameCount < 4 || !(spacing > 0.0))
        return 0;
    const CString modality = GetModality();
    if (modality != L"CT" && modality != L"MR" && modality != L"PT")
        return 0;
    CVDataInstanceInfo* first = m_pUnit != nullptr && m_pUnit->GetNumOfInstance() > 0 ? m_pUnit->GetInstanceInfo(0u) : nullptr;
    return first != nullptr && first->GetSamplePerPixel() != 3 ? 1 : 0;
}

int CVVolumeData::GetVolZ() const
{
    int cx = 0, cy = 0, cz = 0;
    GetVolumeDimension(cx, cy, cz);
    return cz;
}

int CVVolumeData::GetInstanceIndex(int image) const
{
    if (m_instanceIndices.empty())
        return image;
    return image >= 0 && image < static_cast<int>(m_instanceIndices.size())
               ? m_instanceIndices[static_cast<size_t>(image)]
               : -1;
}

void CVVolumeData::GetVolumeDimension(int& cx, int& cy, int& cz) const
{
    cx = m_volX;
    cy = m_volY;
    cz = m_sliceCount > 0 ? static_cast<int>(m_ratioZ * (m_sliceCount - 1)) + 1 : -1;
}

int CVVolumeData::GetOrientationVector(CVVect4D* dirs) const
{
    dirs[0] = m_rowDir;
    dirs[1] = m_colDir;
    return 1;
}

int CVVolumeData::GetVolumeOrientation(CVVect4D& dir) const
{
    dir = m_orientation;
    return 2;
}

int CVVolumeData::GetPatientBoundingBox(CVVect4D* pos) const
{
    if (m_pUnit == nullptr)
        return -1;
    if (m_hasEnds) {
        pos[1] = m_firstSlice;
        pos[0] = m_lastSlice;
        return 2;
    }
    const int count = m_pUnit->GetNumOfInstance();
    const CVDataInstanceInfo* first = count > 0 ? m_pUnit->GetInstanceInfo(0u) : nullptr;
    const CVDataInstanceInfo* last = count > 0 ? m_pUnit->GetInstanceInfo(static_cast<unsigned int>(count - 1)) : nullptr;
    const CVDataFrameInfo* firstFrame = first != nullptr ? first->GetFrameInfo(0) : nullptr;
    const CVDataFrameInfo* lastFrame = last != nullptr ? last->GetFrameInfo(last->GetFrameCount() - 1) : nullptr;
    if (firstFrame == nullptr || lastFrame == nullptr)
        return -1;
    const CVPoint3D<double> a = firstFrame->Get3DPosition();
    const CVPoint3D<double> b = lastFrame->Get3DPosition();
    pos[1] = CVVect4D(a.x, a.y, a.z, 1.0);
    pos[0] = CVVect4D(b.x, b.y, b.z, 1.0);
    return 2;
}

void CVVolumeData::SetVolumeGeometry(double pixelSpacing, double sliceInterval, CVVect4D rowDir, CVVect4D colDir,
                                     CVVect4D orientation, double rowSpacing)
{
    {
        const std::lock_guard<std::mutex> guard(m_volumeLock);
        AssignGeometry(pixelSpacing, sliceInterval, rowDir, colDir, orientation, rowSpacing);
    }
    m_converter.RefreshConverter();
}

void CVVolumeData::AssignGeometry(double pixelSpacing, double sliceInterval, CVVect4D rowDir, CVVect4D colDir,
                                  CVVect4D orientation, double rowSpacing)
{
    m_pixelSpacing = pixelSpacing;
    m_sliceInterval = sliceInterval;
    // Without a pixel spacing the slices have no known shape: the volume is not shown in 3D.
    m_ratioZ = pixelSpacing > 0.0 ? sliceInterval / pixelSpacing : 1.0;
    m_ratioY = pixelSpacing > 0.0 && rowSpacing > 0.0 ? rowSpacing / pixelSpacing : 1.0;
    if (!(pixelSpacing > 0.0))
        ZeltoTraceEx(L"CVVolumeData: pixel spacing %g, the volume is not shown in 3D\n", pixelSpacing);
    m_rowDir = CVVect4D(rowDir.x, rowDir.y, rowDir.z, 1.0);
    m_colDir = CVVect4D(colDir.x, colDir.y, colDir.z, 1.0);
    m_orientation = CVVect4D(orientation.x, orientation.y, orientation.z, 1.0);
}
