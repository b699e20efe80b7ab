#include "api/instance/VDataInstanceInfo.h"

#include "Ambrel/DcmObject.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VShareLogin.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace datainstanceinfo {

constexpr unsigned long kSOPClassUID = 0x00080016;
constexpr unsigned long kSOPInstanceUID = 0x00080018;
constexpr unsigned long kInstanceNumber = 0x00200013;
constexpr unsigned long kImagePosition = 0x00200032;
constexpr unsigned long kConcatenationUID = 0x00209161;
constexpr unsigned long kImageOrientation = 0x00200037;
constexpr unsigned long kNumberOfFrames = 0x00280008;
constexpr unsigned long kPixelSpacing = 0x00280030;
constexpr unsigned long kRows = 0x00280010;
constexpr unsigned long kColumns = 0x00280011;

// Leading digits as _wtoi reads them; 0 when there are none.
int ToInt(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// The values of a multi-valued number attribute as a DICOM text ("a\\b\\c"); empty when absent.
CString NumbersText(CDcmObject* header, unsigned long tag, int count)
{
    std::wstring text;
    double value = 0.0;
    wchar_t number[40];
    for (int i = 0; i < count; ++i) {
        const DCMRESULT read = i == 0 ? header->GetValue(tag, &value) : header->GetNextValue(tag, &value);
        if (read != DCM_SUCCESS)
            break;
        std::swprintf(number, 40, i == 0 ? L"%.17g" : L"\\%.17g", value);
        text += number;
    }
    return CString(std::move(text));
}

} // namespace datainstanceinfo

CVDataInstanceInfo::CVDataInstanceInfo() : m_pImage(std::make_unique<CLImage>())
{
    InitValue();
    MakeFrames(1);
}

CVDataInstanceInfo::CVDataInstanceInfo(int index, IXMLDOMNodePtr instanceNode, CVDataSeriesInfo* series, int openMode)
    : m_nIndex(index), m_pParentSeries(series), m_pImage(std::make_unique<CLImage>())
{
    InitValue();
    m_nOpenType = openMode;
    ReadInstanceNode(instanceNode);
}

CVDataInstanceInfo::CVDataInstanceInfo(int index, CDcmObject* header, unsigned char* fileImage, unsigned long length,
                                       unsigned long headerEnd, CVDataSeriesInfo* series, int openType)
    : m_nIndex(index), m_pParentSeries(series), m_pImage(std::make_unique<CLImage>())
{
    InitValue();
    m_nOpenType = openType;
    if (header != nullptr)
        ReadHeader(header);
    else
        MakeFrames(1);
}

CVDataInstanceInfo::CVDataInstanceInfo(CVDataInstanceInfo* source, CVDataSeriesInfo* series, int index, int keyObject,
                                       const std::vector<int>* frameNumbers)
    : m_nIndex(index), m_pParentSeries(series), m_pImage(std::make_unique<CLImage>())
{
    InitValue();
    m_nKOMarked = keyObject != 0 ? 1 : 0;
    m_nKOState = keyObject != 0 ? 2 : 0;
    if (source == nullptr) {
        MakeFrames(1);
        return;
    }
    m_pParentStudy = source->m_pParentStudy;
    m_strSOPInstanceUID = source->m_strSOPInstanceUID;
    m_strSOPClassUID = source->m_strSOPClassUID;
    m_strSOPInstanceUIDForEnhance = source->m_strSOPInstanceUIDForEnhance;
    m_strInstanceKey = source->m_strInstanceKey;
    m_strLocalFullPath = source->m_strLocalFullPath;
    m_strConcateUID = source->m_strConcateUID;
    m_nColumns = source->m_nColumns;
    m_nRows = source->m_nRows;
    m_nInstanceNo = source->m_nInstanceNo;
    m_nOrdinal = source->m_nOrdinal;
    m_filePaths = source->m_filePaths;
    m_dAspectHorizontal = source->m_dAspectHorizontal;
    m_dAspectVertical = source->m_dAspectVertical;
    m_nOldRotate = source->m_nOldRotate;
    m_nOldFlip = source->m_nOldFlip;
    if (keyObject == 0 || frameNumbers == nullptr) {
        for (const auto& frame : source->m_frames) {
            m_frames.push_back(std::make_unique<CVDataFrameInfo>(this, frame->GetFrameIndex(), frame->GetFrameNumber()));
            m_frames.back()->SetPixelSpace(frame->GetPixelSpace());
        }
    } else {
        for (const int number : *frameNumbers) {
            for (const auto& frame : source->m_frames) {
                if (frame->GetFrameNumber() != number)
                    continue;
                auto copy = std::make_unique<CVDataFrameInfo>(this, static_cast<int>(m_frames.size()), number);
                CVPoint3D<double> position;
                frame->Get3DPosition(&position);
                copy->Set3DPosition(position);
                copy->SetPixelSpace(frame->GetPixelSpace());
                m_frames.push_back(std::move(copy));
                break;
            }
        }
    }
    m_nFrameCount = static_cast<int>(m_frames.size());
    m_nTomoSlabLast = m_nFrameCount - 1;
    m_shareLogins = source->m_shareLogins;
}

CVDataInstanceInfo::~CVDataInstanceInfo() = default;

void CVDataInstanceInfo::ReadHeader(CDcmObject* header)
{
    using namespace datainstanceinfo;
    CString text;
    if (header->GetValue(kSOPInstanceUID, text) == DCM_SUCCESS) {
        m_strSOPInstanceUID = text;
        m_strSOPInstanceUIDForEnhance = text;
    }
    if (header->GetValue(kSOPClassUID, text) == DCM_SUCCESS)
        m_strSOPClassUID = text;
    if (header->GetValue(kInstanceNumber, text) == DCM_SUCCESS)
        m_nInstanceNo = ToInt(text.Trim());
    if (header->GetValue(kConcatenationUID, text) == DCM_SUCCESS)
        m_strConcateUID = text;
    const struct {
        unsigned long tag;
        int* field;
    } numbers[] = {
        {kRows, &m_nRows},
        {kColumns, &m_nColumns},
        {0x00280002, &m_nSamplesPerPixel},
        {0x00280100, &m_nBitsAllocated},
    };
    for (const auto& number : numbers) {
        int value = 0;
        if (header->GetValue(number.tag, &value) == DCM_SUCCESS)
            *number.field = value;
    }
    if (header->GetValue(0x00200052, text) == DCM_SUCCESS)
        m_strFrameOfReferenceUID = text;
    int frames = 1;
    if (header->GetValue(kNumberOfFrames, text) == DCM_SUCCESS)
        frames = ToInt(text.Trim());
    // Frames already made keep their records: orders and views hold them, and the loader has
    // filled in where their bytes lie.
    if (m_frames.empty()) {
        MakeFrames(frames > 1 ? frames : 1);
    } else {
        for (int i = static_cast<int>(m_frames.size()); i < frames; ++i)
            m_frames.push_back(std::make_unique<CVDataFrameInfo>(this, i, i + 1));
        m_nFrameCount = static_cast<int>(m_frames.size());
        m_nTomoSlabLast = m_nFrameCount - 1;
    }
    const CString position = NumbersText(header, kImagePosition, 3);
    const CString orientation = NumbersText(header, kImageOrientation, 6);
    double spacing[2] = {0.0, 0.0};
    if (header->GetValue(kPixelSpacing, &spacing[0]) == DCM_SUCCESS)
        header->GetNextValue(kPixelSpacing, &spacing[1]);
    for (const auto& frame : m_frames) {
        frame->FillImagePosition(position);
        if (!orientation.IsEmpty())
            frame->FillImageOrientation(orientation);
        frame->SetPixelSpace(CVPoint2D<double>{spacing[1], spacing[0]});
        frame->CalcMainAxis();
    }
}

int CVDataInstanceInfo::GetViewedFrameCount() const
{
    int viewed = 0;
    for (const auto& frame : m_frames)
        viewed += frame->IsViewed() != 0 ? 1 : 0;
    return viewed;
}

void CVDataInstanceInfo::MakeFrames(int count)
{
    m_frames.clear();
    for (int i = 0; i < count; ++i)
        m_frames.push_back(std::make_unique<CVDataFrameInfo>(this, i, i + 1));
    m_nFrameCount = count;
    m_nTomoSlabFirst = 0;
    m_nTomoSlabLast = count - 1;
}

CVDataFrameInfo* CVDataInstanceInfo::GetFrameInfo(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_frames.size()))
        return nullptr;
    return m_frames[static_cast<size_t>(index)].get();
}

void CVDataInstanceInfo::SetInstanceInfo(CString sopInstanceUID, CString sopClassUID)
{
    m_strSOPInstanceUID = sopInstanceUID;
    m_strSOPInstanceUIDForEnhance = sopInstanceUID;
    m_strSOPClassUID = sopClassUID;
}

int CVDataInstanceInfo::ParseDICOMInstanceInfo(CDcmObject* header)
{
    if (header == nullptr)
        return 0;
    ReadHeader(header);
    return 1;
}

int CVDataInstanceInfo::ParseDICOMDIRInfo(CDcmObject* header)
{
    return ParseDICOMInstanceInfo(header);
}

int CVDataInstanceInfo::PutGSPSLink(int first, int second)
{
    m_nGSPSLink[0] = first;
    m_nGSPSLink[1] = second;
    return 1;
}

void CVDataInstanceInfo::GetGSPSLink(int* first, int* second) const
{
    if (first != nullptr)
        *first = m_nGSPSLink[0];
    if (second != nullptr)
        *second = m_nGSPSLink[1];
}

CLImage* CVDataInstanceInfo::GetImageData()
{
    m_imageLock.lock();
    return m_pImage.get();
}

int CVDataInstanceInfo::AddFrame4OldDB()
{
    const int index = static_cast<int>(m_frames.size());
    auto frame = std::make_unique<CVDataFrameInfo>(this, index, index + 1);
    if (!m_frames.empty())
        frame->SetPixelSpace(m_frames.front()->GetPixelSpace());
    const int location = GetLocationID();
    auto data = std::make_unique<CLData>(CString(L"CVDataInstanceInfo"));
    CString key;
    const CVDataStudyInfo* study = GetParentStudyInfo();
    key.Format(L"%s_%s_%d", study != nullptr ? study->GetStudyUID().GetString() : L"", m_strSOPInstanceUID.GetString(),
               index);
    data->SetDataKey(key);
    data->m_nPixelLength = static_cast<DWORD>((m_nBitsAllocated < 9 ? 1 : 2) * std::max(m_nSamplesPerPixel, 1) *
                                              std::max(m_nRows, 0) * std::max(m_nColumns, 0));
    data->m_nRawSize = frame->GetFrameSize(location);
    data->m_nSecondBufferLength = data->m_nRawSize;
    m_frames.push_back(std::move(frame));
    m_nFrameCount = static_cast<int>(m_frames.size());
    m_nTomoSlabLast = m_nFrameCount - 1;
    std::lock_guard<std::recursive_mutex> lock(m_imageLock);
    if (m_pImage != nullptr && m_pImage->GetFrameDataCount() == index)
        m_pImage->AddFrameData(std::move(data), 0);
    return 1;
}

CLImage* CVDataInstanceInfo::TryGetImageData()
{
    if (!m_imageLock.try_lock())
        return nullptr;
    return m_pImage.get();
}

void CVDataInstanceInfo::ReleaseImageData()
{
    m_imageLock.unlock();
}

void CVDataInstanceInfo::UnloadImage()
{
}

void CVDataInstanceInfo::InitValue()
{
    m_nMammographyType = -1;
}

CVDataStudyInfo* CVDataInstanceInfo::GetParentStudyInfo() const
{
    if (m_pParentStudy != nullptr)
        return m_pParentStudy;
    return m_pParentSeries != nullptr ? m_pParentSeries->GetParentStudy() : nullptr;
}

const CVShareLogin* CVDataInstanceInfo::GetShareLogin(int location) const
{
    if (location < 0 || location >= static_cast<int>(m_shareLogins.size()))
        return nullptr;
    return m_shareLogins[static_cast<size_t>(location)].get();
}

int CVDataInstanceInfo::GetAspectRatio(double& horizontal, double& vertical) const
{
    horizontal = m_dAspectHorizontal;
    vertical = m_dAspectVertical;
    return 1;
}

void CVDataInstanceInfo::SetHeaderForEnhancedCRMR(const BYTE* bytes, int size)
{
    m_enhancedHeader.reset();
    m_nEnhancedHeaderSize = 0;
    if (bytes == nullptr || size <= 0)
        return;
    m_enhancedHeader = std::make_unique<BYTE[]>(static_cast<size_t>(size));
    std::memcpy(m_enhancedHeader.get(), bytes, static_cast<size_t>(size));
    m_nEnhancedHeaderSize = size;
}

_REGION_CALIBRATION* CVDataInstanceInfo::GetRegionCalInfo(int index) const
{
    if (index < 0 || index >= GetRegionCalCount())
        return nullptr;
    return m_regionCalibrations[static_cast<size_t>(index)].get();
}

void CVDataInstanceInfo::GetTomoSlabRange(int& first, int& last) const
{
    first = m_nTomoSlabFirst;
    last = m_nTomoSlabLast;
}

void CVDataInstanceInfo::SetTomoSlabRange(int first, int last)
{
    m_nTomoSlabFirst = first;
    m_nTomoSlabLast = last;
}

CString CVDataInstanceInfo::GetSpecialViewType(int index) const
{
    if (index < 0 || index >= GetNumOfSpecialViewType())
        return CString();
    return m_specialViewTypes[static_cast<size_t>(index)];
}

unsigned long CVDataInstanceInfo::CalculateImageSize() const
{
    const unsigned long bytesPerSample = m_nBitsAllocated > 8 ? 2 : 1;
    return bytesPerSample * static_cast<unsigned long>(m_nSamplesPerPixel) * static_cast<unsigned long>(m_nRows) *
           static_cast<unsigned long>(m_nColumns);
}
