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

CDcmApp* CaptureDcmApp()
{
    return static_cast<CDcmApp*>(GetHostGlobalObjectFn(pelidor::kDcmApp));
}

} // namespace xcaptureset

CXCaptureSet::~CXCaptureSet()
{
    while (!m_images.empty())
        RemoveImage(static_cast<int>(m_images.size()) - 1);
}

int CXCaptureSet::Keep(const CString& label, CDcmObject& object)
{
    CDcmApp* app = xcaptureset::CaptureDcmApp();
    CString uid;
    if (app == nullptr || m_folder.IsEmpty() || object.GetValue(xcaptureset::kSopInstanceUid, uid) != DCM_SUCCESS ||
        uid.IsEmpty() || uid.FindOneOf(L"/\\") >= 0)
        return 0;
    CString number;
    number.Format(L"%d", m_seriesNumber);
    object.SetValue(xcaptureset::kSeriesNumber, number.GetString());
    const CString path = m_folder + uid + L".DCM";
    if (object.RenameFile(path) != DCM_SUCCESS || object.WriteFile(*app) != DCM_SUCCESS) {
        DeleteFile(path);
        return 0;
    }
    m_images.push_back(Image{label, path, nullptr, 0});
    return 1;
}

int CXCaptureSet::AddCapturedImage(CString label, CDcmObject* header, void* settings, _FRAME_INFO* record,
                                   unsigned char* pixels, int, int, int, int, int, int)
{
    if (header == nullptr || record == nullptr || pixels == nullptr)
        return 0;
    const size_t bytes = static_cast<size_t>(record->nRows) * record->nColumns *
                         static_cast<size_t>(record->nSamplesPerPixel > 0 ? record->nSamplesPerPixel : 1) *
                         static_cast<size_t>(record->nBitsAllocated > 8 ? 2 : 1);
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
