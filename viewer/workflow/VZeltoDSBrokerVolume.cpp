// The volume and image-information files of a series for the outside 3D workstation.
#include "viewer/workflow/VZeltoDSBroker.h"

#include "Ostrel/LData.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/Exception.h"
#include "base/File.h"
#include "base/FileSystem.h"
#include "base/NewFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vzeltodsbrokervolume {

// The volume is the patient's data: only the user may read or write it.
constexpr int kOwnerReadWrite = 0600;

void PutInt(BYTE* record, int offset, int value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        record[offset + i] = static_cast<BYTE>(bits >> (8 * i));
}

void PutFloat(BYTE* record, int offset, double value)
{
    const float narrow = static_cast<float>(value);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &narrow, 4);
    PutInt(record, offset, static_cast<int>(bits));
}

// UTF-16LE, zero-terminated within width bytes.
void PutText(BYTE* record, int offset, int width, const CString& text)
{
    const int room = width / 2 - 1;
    for (int i = 0; i < text.GetLength() && i < room; ++i) {
        const auto unit = static_cast<std::uint16_t>(text[i]);
        record[offset + 2 * i] = static_cast<BYTE>(unit & 0xFF);
        record[offset + 2 * i + 1] = static_cast<BYTE>(unit >> 8);
    }
}

int BytesPerSample(const CVDataInstanceInfo& instance)
{
    return instance.GetBitsAllocated() < 9 ? 1 : 2;
}

ULONGLONG FrameBytes(CVDataInstanceInfo& instance)
{
    const SIZE size = instance.GetImageSize();
    return static_cast<ULONGLONG>(BytesPerSample(instance)) * static_cast<ULONGLONG>(size.cx) *
           static_cast<ULONGLONG>(size.cy) * static_cast<ULONGLONG>(std::max(1, instance.GetSamplePerPixel()));
}

// Every frame of every image is in the store.
bool CompletelyLoaded(CVDataSeriesInfo& series)
{
    for (int i = 0; i < series.GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series.GetInstanceInfo(i);
        if (instance == nullptr)
            return false;
        CLImage* store = instance->GetImageData();
        const int frames = std::max(1, instance->GetFrameCount());
        bool complete = store != nullptr && store->GetFrameDataCount() >= frames;
        // A frame's record is made with the image's header; its pixels come with decoding.
        for (int f = 0; complete && f < frames; ++f) {
            const CLData* data = store->LockFrameData(f);
            complete = data->m_pPixels != nullptr && data->m_nPixelLength > 0;
            store->UnlockFrameData(f);
        }
        instance->ReleaseImageData();
        if (!complete)
            return false;
    }
    return true;
}

// A file only the user may read, created anew, then opened for writing.
bool CreatePrivate(CFile& file, const CString& path, ULONGLONG length)
{
    DeleteFile(path);
    if (WriteNewFile(path, nullptr, 0, vzeltodsbrokervolume::kOwnerReadWrite) == FALSE ||
        file.Open(path, CFile::modeWrite | CFile::typeBinary) == FALSE)
        return false;
    file.SetLength(length);
    return true;
}

} // namespace vzeltodsbrokervolume

int CVZeltoDSBroker::IsAxialVolume(CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    if (study == nullptr || series == nullptr || series->GetModality() != L"CT" || series->GetInstanceCount() <= 9)
        return 0;
    CVDataInstanceInfo* first = series->GetInstanceInfo(0);
    CVDataFrameInfo* frame = first != nullptr ? first->GetFrameInfo(0) : nullptr;
    if (frame == nullptr)
        return 0;
    double x = 0.0, y = 0.0;
    frame->GetPixelSpacing(&x, &y);
    if (!(x > 0.0 && y > 0.0))
        return 0;
    const CVVect4D row = frame->GetOrientationX();
    const CVVect4D column = frame->GetOrientationY();
    const double nx = row.y * column.z - row.z * column.y;
    const double ny = row.z * column.x - row.x * column.z;
    const double nz = row.x * column.y - row.y * column.x;
    return std::fabs(nz) >= std::fabs(nx) && std::fabs(nz) >= std::fabs(ny) ? 1 : 0;
}

int CVZeltoDSBroker::FillImageRecord(CVDataInstanceInfo* instance, BYTE* record)
{
    namespace v = vzeltodsbrokervolume;
    CVDataFrameInfo* frame = instance != nullptr ? instance->GetFrameInfo(0) : nullptr;
    if (frame == nullptr || record == nullptr)
        return 0;
    std::memset(record, 0, kRecordSize);
    const SIZE size = instance->GetImageSize();
    v::PutInt(record, 0, instance->GetInstanceNo());
    v::PutText(record, 4, 256, instance->GetSOPInstanceUID());
    v::PutInt(record, 260, size.cx);
    v::PutInt(record, 264, size.cy);
    v::PutInt(record, 268, size.cx * size.cy * instance->GetBitsAllocated() / 8);
    v::PutInt(record, 272, frame->GetWindowingCenter());
    v::PutInt(record, 276, frame->GetWindowingWidth());
    double position[3] = {0.0, 0.0, 0.0};
    frame->GetPosition(&position[0], &position[1], &position[2]);
    const CVVect4D row = frame->GetOrientationX();
    const CVVect4D column = frame->GetOrientationY();
    const double floats[] = {position[0], position[1], position[2], row.x, row.y, row.z, column.x, column.y, column.z};
    for (int i = 0; i < 9; ++i)
        v::PutFloat(record, 280 + 4 * i, floats[i]);
    v::PutInt(record, 316, instance->GetSamplePerPixel());
    v::PutText(record, 320, 64, instance->GetPhotometric());
    v::PutInt(record, 384, instance->GetBitsAllocated());
    // The volume file holds the store's frames, which hold modality values in every bit
    // allocated: the record describes those, not the file's stored pixels.
    v::PutInt(record, 388, instance->GetBitsAllocated());
    v::PutInt(record, 392, instance->GetBitsAllocated() - 1);
    double spacingX = 0.0, spacingY = 0.0;
    frame->GetPixelSpacing(&spacingX, &spacingY);
    v::PutFloat(record, 396, spacingX);
    v::PutFloat(record, 400, spacingY);
    v::PutFloat(record, 404, 0.0);
    v::PutFloat(record, 408, 1.0);
    v::PutInt(record, 412, 1);
    v::PutInt(record, 416, instance->Attributes().GetPlanarConfig());
    v::PutText(record, 420, 80, instance->Identity().GetImageTime());
    return 1;
}

int CVZeltoDSBroker::WriteVolumeFiles(const CString& studyUID, const CString& seriesUID, const CString& volumePath,
                                      const CString& infoPath)
{
    namespace v = vzeltodsbrokervolume;
    auto* manager = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* study = manager != nullptr ? manager->GetCurrentStudy() : nullptr;
    if (study == nullptr || study->GetStudyUID() != studyUID)
        return 0;
    CVDataSeriesInfo* series = study->GetSeriesInfo(seriesUID, 0);
    if (series == nullptr || !v::CompletelyLoaded(*series) || IsAxialVolume(study, series) == 0)
        return 0;
    ULONGLONG length = 0;
    for (int i = 0; i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        length += v::FrameBytes(*instance) * static_cast<ULONGLONG>(std::max(1, instance->GetFrameCount()));
    }
    CFile volume;
    CFile info;
    const ULONGLONG records = static_cast<ULONGLONG>(kRecordSize) * static_cast<ULONGLONG>(series->GetInstanceCount());
    if (!v::CreatePrivate(volume, volumePath, length) || !v::CreatePrivate(info, infoPath, records))
        return 0;
    try {
        std::vector<BYTE> record(kRecordSize);
        for (int i = 0; i < series->GetInstanceCount(); ++i) {
            CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
            FillImageRecord(instance, record.data());
            info.Write(record.data(), kRecordSize);
            const ULONGLONG frameBytes = v::FrameBytes(*instance);
            std::vector<BYTE> pixels(static_cast<size_t>(frameBytes));
            CLImage* store = instance->GetImageData();
            for (int f = 0; f < std::max(1, instance->GetFrameCount()); ++f) {
                std::fill(pixels.begin(), pixels.end(), BYTE{0});
                if (CLData* data = store != nullptr ? store->LockFrameData(f) : nullptr) {
                    std::memcpy(pixels.data(), data->m_pPixels,
                                std::min<size_t>(pixels.size(), data->m_pPixels != nullptr ? data->m_nPixelLength : 0));
                    store->UnlockFrameData(f);
                }
                volume.Write(pixels.data(), static_cast<UINT>(pixels.size()));
            }
            instance->ReleaseImageData();
        }
        volume.Close();
        info.Close();
    } catch (const CException&) {
        volume.Abort();
        info.Abort();
        DeleteFile(volumePath);
        DeleteFile(infoPath);
        return 0;
    }
    return 1;
}
