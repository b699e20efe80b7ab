#include "Shell/XCaptureSet.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmMaker.h"
#include "Shell/HostGlobals.h"
#include "base/FileSystem.h"

#include <cstring>
#include <memory>
#include <new>

namespace xcaptureset {

constexpr unsigned long kSopInstanceUid = 0x00080018;
constexpr unsigned long kSeriesDescription = 0x0008103E;
constexpr unsigned long kSeriesNumber = 0x00200011;
constexpr unsigned long kRescaleIntercept = 0x00281052;
constexpr unsigned long kRescaleSlope = 0x00281053;
constexpr unsigned long kRescaleType = 0x00281054;
constexpr unsigned long kStudyInstanceUid = 0x0020000D;
constexpr unsigned long kSeriesInstanceUid = 0x0020000E;
constexpr unsigned long kCineRate = 0x00180040;

size_t FrameBytes(const _FRAME_INFO& record)
{
    return static_cast<size_t>(record.nRows) * record.nColumns *
           static_cast<size_t>(record.nSamplesPerPixel > 0 ? record.nSamplesPerPixel : 1) *
           static_cast<size_t>(record.nBitsAllocated > 8 ? 2 : 1);
}

CDcmApp* CaptureDcmApp()
{
    return static_cast<CDcmApp*>(GetHostGlobalObjectFn(pelidor::kDcmApp));
}

} // namespace xcaptureset

CXCaptureSet::CXCaptureSet(CString name, CString folder, int seriesNumber)
    : m_name(std::move(name)), m_folder(std::move(folder)), m_seriesNumber(seriesNumber)
{
}

CXCaptureSet::~CXCaptureSet()
{
    m_pMaker.reset();
    while (!m_images.empty())
        RemoveImage(static_cast<int>(m_images.size()) - 1);
}

void CXCaptureSet::ShareSeries(CDcmObject& object)
{
    CString study, series;
    object.GetValue(xcaptureset::kStudyInstanceUid, study);
    object.GetValue(xcaptureset::kSeriesInstanceUid, series);
    const auto known = m_seriesByStudy.find(study);
    if (known != m_seriesByStudy.end())
        object.SetValue(xcaptureset::kSeriesInstanceUid, known->second.GetString());
    else if (!series.IsEmpty())
        m_seriesByStudy.emplace(study, series);
}

int CXCaptureSet::Keep(const CString& label, CDcmObject& object, int frames)
{
    CDcmApp* app = xcaptureset::CaptureDcmApp();
    CString uid;
    if (app == nullptr || m_folder.IsEmpty() || object.GetValue(xcaptureset::kSopInstanceUid, uid) != DCM_SUCCESS ||
        uid.IsEmpty() || uid.FindOneOf(L"/\\") >= 0)
        return 0;
    CString number;
    number.Format(L"%d", m_seriesNumber);
    object.SetValue(xcaptureset::kSeriesNumber, number.GetString());
    ShareSeries(object);
    const CString path = m_folder + uid + L".DCM";
    if (object.RenameFile(path) != DCM_SUCCESS || object.WriteFile(*app) != DCM_SUCCESS) {
        DeleteFile(path);
        return 0;
    }
    m_images.push_back(Image{label, path, uid, frames, nullptr, 0});
    return 1;
}

int CXCaptureSet::AddCapturedImage(CString label, CDcmObject* header, void* settings, _FRAME_INFO* record,
                                   unsigned char* pixels, int, int, int, int, int, int)
{
    if (header == nullptr || record == nullptr || pixels == nullptr)
        return 0;
    const size_t bytes = xcaptureset::FrameBytes(*record);
    if (bytes == 0)
        return 0;
    // The maker frees the frame it is given; the caller keeps its own pixels.
    BYTE* frame = new (std::nothrow) BYTE[bytes];
    if (frame == nullptr)
        return 0;
    std::memcpy(frame, pixels, bytes);
    _USER_SETTING_INFO plain;
    plain.strSeriesDescription = L"Captured Image";
    plain.strInstanceNumber.Format(L"%d", GetImageCount() + 1);
    CxDcmMaker maker;
    CDcmObject* made = nullptr;
    if (maker.MakeDcmObject(header, settings != nullptr ? static_cast<_USER_SETTING_INFO*>(settings) : &plain, record,
                            frame, made) != DTM_SUCCESS) {
        delete made;
        return 0;
    }
    std::unique_ptr<CDcmObject> object(made);
    object->SetValue(xcaptureset::kRescaleSlope, L"1.0");
    object->SetValue(xcaptureset::kRescaleIntercept, L"0.0");
    // The identity rescale of a secondary capture names its unit, as the image's module asks.
    object->SetValue(xcaptureset::kRescaleType, L"US");
    return Keep(label, *object);
}

int CXCaptureSet::AddCapturedDicom(CString label, CDcmObject* object, void*, _FRAME_INFO*, int, int, int, int, int, int)
{
    if (object == nullptr)
        return 0;
    object->SetValue(xcaptureset::kSeriesDescription, L"Captured Image");
    return Keep(label, *object);
}

CString CXCaptureSet::GetImageFilePath(int index)
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].path : CString();
}

int CXCaptureSet::RemoveImage(int index)
{
    if (index < 0 || index >= GetImageCount())
        return 0;
    DeleteFile(m_images[static_cast<size_t>(index)].path);
    m_images.erase(m_images.begin() + index);
    return 1;
}

int CXCaptureSet::SetImageValues(int index, void* first, int second)
{
    if (index < 0 || index >= GetImageCount())
        return 0;
    m_images[static_cast<size_t>(index)].first = first;
    m_images[static_cast<size_t>(index)].second = second;
    return 1;
}

int CXCaptureSet::AddCaptureFrame(CString name, CDcmObject* source, void* settings, _FRAME_INFO* frame,
                                  unsigned char* pixels, int shown, int, int totalFrames, int frameIndex, int cineRate,
                                  int restart)
{
    if (source == nullptr || frame == nullptr || pixels == nullptr)
        return 0;
    _FRAME_INFO record = *frame;
    if ((static_cast<long>(record.nRows) * record.nColumns) % 2 != 0 && record.nRows > 1)
        record.nRows = static_cast<WORD>(record.nRows - 1);
    if (frameIndex == -1)
        return AddCapturedImage(name, source, settings, &record, pixels, shown, 0, totalFrames, frameIndex, cineRate, 1);
    if (totalFrames <= 0 || frameIndex < 0 || frameIndex >= totalFrames)
        return 0;
    if (frameIndex == 0 || restart != 0) {
        // The frames keep the spacing the caller describes, which is the source's.
        m_pMaker = std::make_unique<CxDcmMaker>();
        _USER_SETTING_INFO plain;
        plain.strSeriesDescription = L"Captured Image";
        if (m_pMaker->DcmMakerInit(source, settings != nullptr ? static_cast<_USER_SETTING_INFO*>(settings) : &plain,
                                   &record) != DTM_SUCCESS) {
            m_pMaker.reset();
            return 0;
        }
        m_nFrameBytes = xcaptureset::FrameBytes(record);
    }
    // A frame without the first, or of another size than the first, starts nothing.
    if (!m_pMaker || m_nFrameBytes == 0 || xcaptureset::FrameBytes(record) != m_nFrameBytes)
        return 0;
    BYTE* copy = new (std::nothrow) BYTE[m_nFrameBytes];
    if (copy == nullptr)
        return 0;
    std::memcpy(copy, pixels, m_nFrameBytes);
    m_pMaker->AddFrame(copy);
    if (frameIndex + 1 < totalFrames)
        return 1;
    return FinishMultiFrame(name, totalFrames, cineRate);
}

int CXCaptureSet::FinishMultiFrame(const CString& name, int totalFrames, int cineRate)
{
    CDcmObject* made = nullptr;
    const DCM_TOOLS_MESSAGE result = m_pMaker->MakeDcmObject(made);
    m_pMaker.reset();
    std::unique_ptr<CDcmObject> object(made);
    if (result != DTM_SUCCESS || object == nullptr)
        return 0;
    object->SetValue(xcaptureset::kRescaleSlope, L"1.0");
    object->SetValue(xcaptureset::kRescaleIntercept, L"0.0");
    object->SetValue(xcaptureset::kRescaleType, L"US");
    object->SetValue(xcaptureset::kSeriesDescription, L"Captured Image");
    CString rate;
    rate.Format(L"%d", cineRate);
    object->SetValue(xcaptureset::kCineRate, rate.GetString());
    return Keep(name, *object, totalFrames);
}

CString CXCaptureSet::GetInstanceUID(int index)
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].instanceUid : CString();
}

int CXCaptureSet::GetFrameCount(int index)
{
    return index >= 0 && index < GetImageCount() ? m_images[static_cast<size_t>(index)].frames : 0;
}
