#include "viewer/loading/VDecompress.h"

#include "Ambrel/DcmObject.h"
#include "Ostrel/xImageProcessor.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "base/VirtualMemory.h"
#include "dicomkit/McTransferSyntax.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLazySingleton.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

namespace decompressagent {

CVLazySingleton<CVDecompress> g_agent;

constexpr int kHiddenImagePrivilege = 302;

int TransferSyntaxCode(const CString& uid)
{
    if (uid.IsEmpty())
        return DTS_IMPLICIT_VR_LITTLE_ENDIAN;
    const std::string narrow(uid.GetString(), uid.GetString() + uid.GetLength());
    TRANSFER_SYNTAX code{};
    if (MC_Get_Enum_From_Transfer_Syntax(narrow.c_str(), &code) != MC_NORMAL_COMPLETION)
        return DTS_NONE;
    return static_cast<int>(code);
}

// The instance's attribute, or the header's when the instance record holds none.
int Attribute(int fromInstance, CDcmObject* header, unsigned long tag, int fallback)
{
    if (fromInstance > 0 || header == nullptr)
        return fromInstance > 0 ? fromInstance : fallback;
    int value = 0;
    return header->GetValue(tag, &value) == DCM_SUCCESS ? value : fallback;
}

CString TextAttribute(const CString& fromInstance, CDcmObject* header, unsigned long tag)
{
    if (!fromInstance.IsEmpty() || header == nullptr)
        return fromInstance;
    CString value;
    header->GetValue(tag, value);
    return value.Trim();
}

bool ContainsNoCase(const CString& text, LPCWSTR part)
{
    CString upper = text;
    upper.MakeUpper();
    return upper.Find(part) >= 0;
}

void HideSamples(CLData* data, int minimum)
{
    if (data->m_pPixels == nullptr)
        return;
    const int sampleBytes = (data->m_nBitsAllocated + 7) / 8;
    if (sampleBytes == 1) {
        std::fill(data->m_pPixels, data->m_pPixels + data->m_nPixelLength, static_cast<BYTE>(minimum));
    } else if (sampleBytes == 2) {
        auto* samples = reinterpret_cast<WORD*>(data->m_pPixels);
        std::fill(samples, samples + data->m_nPixelLength / 2, static_cast<WORD>(minimum));
    }
}

// Gives a frame read into its data buffer a raw buffer of its own holding the same bytes.
bool SplitRawBlock(CLData* data)
{
    auto* raw = static_cast<BYTE*>(VirtualAlloc(nullptr, std::max<DWORD>(data->m_nSecondBufferLength, 1),
                                                MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (raw == nullptr)
        return false;
    std::memcpy(raw, data->m_pPixels, std::min(data->m_nRawFilled, data->m_nSecondBufferLength));
    data->m_pSecondBuffer = raw;
    data->m_bRawInPixels = 0;
    return true;
}

// The raw buffer decoded into the data buffer.
DCM_TOOLS_MESSAGE RunDecoder(_IMAGE_PROCESS_PARAM& param, CLData* data, int colourFlip)
{
    try {
        CxImageProcessor processor;
        processor.SetAllocMode(2);
        BYTE* output = data->m_pPixels;
        DWORD outputLength = data->m_nPixelLength;
        const DCM_TOOLS_MESSAGE result = processor.DecompressFrameData(&param, data->m_pSecondBuffer, data->m_nRawFilled,
                                                                       output, outputLength, colourFlip);
        if (output != data->m_pPixels)
            CxImageProcessor::FreeBuffer(output, 2);
        return result;
    } catch (...) {
        return DTM_ERROR_FAILED_TO_DECOMPRESS;
    }
}

// The decode parameters of the instance's frames: the instance's values, else the header's.
void FillParam(_IMAGE_PROCESS_PARAM& param, CVDataInstanceInfo* instance, CDcmObject* header)
{
    const SIZE size = instance->GetImageSize();
    param.nRows = static_cast<WORD>(Attribute(size.cy, header, 0x00280010, 0));
    param.nColumns = static_cast<WORD>(Attribute(size.cx, header, 0x00280011, 0));
    param.nSamplesPerPixel = static_cast<short>(Attribute(instance->GetSamplePerPixel(), header, 0x00280002, 1));
    param.nBitsAllocated = static_cast<short>(Attribute(instance->GetBitsAllocated(), header, 0x00280100, 0));
    // 0 is a real value of both: take the instance's only when it came from the header.
    param.nPixelRepresentation =
        static_cast<short>(Attribute(instance->Attributes().GetPixelRepresentation(), header, 0x00280103, 0));
    param.nPlanarConfiguration =
        static_cast<short>(Attribute(instance->Attributes().GetPlanarConfig(), header, 0x00280006, 0));
    param.strPhotometric = TextAttribute(instance->GetPhotometric(), header, 0x00280004);
    param.nTransferSyntax = TransferSyntaxCode(instance->GetTransferSyntax(instance->GetLocationID()));
    param.nCompressionKind = 1;
}

DWORD DecodedLength(const _IMAGE_PROCESS_PARAM& param)
{
    return static_cast<DWORD>(std::max(DtsSampleBytes(param.nBitsAllocated), 1)) * param.nRows * param.nColumns *
           static_cast<DWORD>(std::max<short>(param.nSamplesPerPixel, 1));
}

bool StoredAsDecoded(const _IMAGE_PROCESS_PARAM& param, DWORD decodedSize)
{
    const int ts = param.nTransferSyntax;
    const int bits = param.nBitsAllocated;
    return (ts == DTS_IMPLICIT_VR_LITTLE_ENDIAN || ts == DTS_EXPLICIT_VR_LITTLE_ENDIAN) && param.nSamplesPerPixel == 1 &&
           (bits == 8 || bits == 16 || bits == 32) && decodedSize != 0 && DecodedLength(param) == decodedSize;
}

} // namespace decompressagent

bool CVDecompress::PixelsAsStored(CVDataInstanceInfo* instance, CLImage* image, DWORD decodedSize)
{
    if (instance == nullptr)
        return false;
    _IMAGE_PROCESS_PARAM param;
    decompressagent::FillParam(param, instance, image != nullptr ? image->GetDcmObject() : nullptr);
    return decompressagent::StoredAsDecoded(param, decodedSize);
}

CVDecompress* GetDecompressAgent()
{
    return decompressagent::g_agent.Get();
}

void DestroyDecompressAgent()
{
    decompressagent::g_agent.Destroy();
}

CVDecompress::CVDecompress() = default;

CVDecompress::~CVDecompress() = default;

void CVDecompress::SetPrivilegeCheck(PrivilegeCheck check)
{
    m_privilegeCheck.store(check);
}

int CVDecompress::StartDecompressAgent()
{
    ZeltoTraceEx(L"[ CVDecompress ] StartDecompressAgent\n");
    ZeltoTraceEx(L"[ CVDecompress ] StartDecompressAgent not start in 32bit\n");
    return 1;
}

int CVDecompress::Stop()
{
    return 0;
}

int CVDecompress::StopDecompressAgent()
{
    ZeltoTraceEx(L"[ CVDecompress ] StopDecompressAgent\n");
    return 0;
}

void CVDecompress::SetState(int state)
{
    CSingleLock lock(&m_stateLock, TRUE);
    m_nState = state;
}

int CVDecompress::DecompressFrame(const DECOMPRESS_REQUEST& request)
{
    CLData* data = request.pData;
    CVDataFrameInfo* frame = request.pFrame;
    if (data == nullptr || frame == nullptr)
        return 0;
    const int state = data->m_nState;
    if (state == FDS_EMPTY || state == FDS_ERROR || state == FDS_ERROR_INSUFFICIENT_MEMORY)
        return 0;
    if (state == FDS_PARTIAL_DECODED || state == FDS_DECODED)
        return 1;
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    CLImage* image = request.pImage;
    CDcmObject* header = image != nullptr ? image->GetDcmObject() : nullptr;
    const int location = instance != nullptr ? instance->GetLocationID() : -1;

    auto fail = [&]() {
        CString text;
        text.Format(L"Err:Decompress failure - FrameOffset:%d", static_cast<int>(frame->GetFrameOffset(location)));
        frame->SetLoaderErrorMsg(text);
        data->m_nState = FDS_ERROR_RETRY_GET_HEADER;
        return -1;
    };
    if (instance == nullptr || data->m_pSecondBuffer == nullptr || data->m_pPixels == nullptr)
        return fail();

    _IMAGE_PROCESS_PARAM param;
    decompressagent::FillParam(param, instance, header);
    using decompressagent::Attribute;
    // A progressive step's bytes end inside the code stream.
    param.bPartialData = state == FDS_PARTIAL || state == FDS_PARTIAL_MORE ? 1 : 0;

    // The decoded size the buffer was made for must hold the frame; anything else would be
    // written past it.
    const DWORD needed = decompressagent::DecodedLength(param);
    if (needed == 0 || needed > data->m_nPixelLength)
        return fail();

    DCM_TOOLS_MESSAGE result = DTM_ERROR_FAILED_TO_DECOMPRESS;
    const bool inPlace = data->m_pSecondBuffer == data->m_pPixels;
    if (inPlace && decompressagent::StoredAsDecoded(param, data->m_nPixelLength)) {
        // Read into the data buffer as they stand: nothing to convert.
        result = DTM_NOT_COMPRESSED;
    } else if (inPlace) {
        // The header read since says the bytes need converting: from a raw block of their own.
        if (!decompressagent::SplitRawBlock(data))
            return fail();
    }
    if (result != DTM_NOT_COMPRESSED)
        result = decompressagent::RunDecoder(param, data, instance->IsColorFilp());
    if (result != DTM_SUCCESS && result != DTM_NOT_COMPRESSED)
        return fail();

    data->m_nColumns = param.nColumns;
    data->m_nRows = param.nRows;
    data->m_nPixelRepresentation = static_cast<WORD>(param.nPixelRepresentation);
    data->m_nSamplesPerPixel = static_cast<WORD>(param.nSamplesPerPixel);
    data->m_nBitsAllocated = static_cast<WORD>(param.nBitsAllocated);
    data->m_nBitsStored = static_cast<WORD>(Attribute(instance->GetBitsStored(), header, 0x00280101, param.nBitsAllocated));
    data->m_nHighBit =
        static_cast<WORD>(Attribute(instance->Attributes().GetHighBit(), header, 0x00280102, data->m_nBitsStored - 1));
    data->m_nPlanarConfiguration = static_cast<WORD>(param.nPlanarConfiguration);
    data->m_dRescaleIntercept = frame->GetRescaleIntercept();
    data->m_dRescaleSlope = frame->GetRescaleSlope();
    data->m_nWindowCenter = frame->GetOriginalWindowingCenter();
    data->m_nWindowWidth = frame->GetOriginalWindowingWidth();
    data->m_strPhotometric = param.strPhotometric;
    frame->GetOrientation(data->m_dOrientation);
    frame->GetPosition(&data->m_dPosition[0], &data->m_dPosition[1], &data->m_dPosition[2]);
    frame->GetPixelSpacing(&data->m_dColumnSpacing, &data->m_dRowSpacing);
    instance->Identity().GetAspectRatio(data->m_dAspectHorizontal, data->m_dAspectVertical);

    // Overlay bits kept in the pixel data.
    if (data->m_pOverlayBits != nullptr)
        VirtualFree(data->m_pOverlayBits, 0, MEM_RELEASE);
    data->m_pOverlayBits = nullptr;
    data->m_nOverlayBitsLength = 0;
    if (instance->GetOverlayType() == 2) {
        DWORD overlay = static_cast<DWORD>(static_cast<WORD>(instance->Attributes().GetOverlayRows())) *
                        static_cast<WORD>(instance->Attributes().GetOverlayCols());
        const int bytesPerPixel = data->m_nSamplesPerPixel * data->m_nBitsAllocated / 8;
        if (bytesPerPixel > 2)
            overlay *= static_cast<DWORD>(bytesPerPixel);
        overlay /= 8;
        data->m_nOverlayBitsLength = overlay;
        if (overlay > 0)
            data->m_pOverlayBits =
                static_cast<BYTE*>(VirtualAlloc(nullptr, overlay, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE));
        if (data->m_pOverlayBits != nullptr) {
            data->m_nOverlayBitPosition = instance->GetOverlayBitPosition();
            data->m_overlayFrames.clear();
            for (int n = 1; n <= std::max(1, instance->Attributes().GetOverlayNumberOfFrames()); ++n)
                if (data->m_overlayFrames.empty() || data->m_overlayFrames.back() != n)
                    data->m_overlayFrames.push_back(n);
        } else {
            data->m_nOverlayBitsLength = 0;
        }
    }

    const double slope = data->m_dRescaleSlope;
    CString modality;
    if (CVDataSeriesInfo* series = instance->GetParentSeries())
        modality = series->GetModality();
    if (slope >= 2.0 || slope < 0.1 || modality.CompareNoCase(L"PT") == 0 || modality.CompareNoCase(L"NM") == 0)
        data->m_nModalityLutFlag = 1;
    const bool palette = decompressagent::ContainsNoCase(data->m_strPhotometric, L"PALETTE");
    if (data->m_nSamplesPerPixel == 3 && !palette)
        data->m_nModalityLutFlag = 0;
    if (!palette && image != nullptr)
        image->NormalizeFrame(data);
    instance->SetPostProcessMLUTImage(data->m_nModalityLutFlag);

    if (state == FDS_PARTIAL || state == FDS_PARTIAL_MORE) {
        data->m_nState = FDS_PARTIAL_DECODED;
    } else if (state == FDS_DOWNLOADED || state == FDS_DOWNLOADED_AFTER_PARTIAL) {
        data->m_nState = FDS_DECODED;
        // The bytes read in place are the pixels now: only the raw buffer of its own goes.
        if (data->m_pSecondBuffer != data->m_pPixels)
            VirtualFree(data->m_pSecondBuffer, 0, MEM_RELEASE);
        data->m_pSecondBuffer = nullptr;
        data->m_nRawFilled = 0;
    }
    if ((data->m_nLoadFlags & FDF_ALL_STEPS_DOWNLOADED) != 0) {
        if (data->m_nState == FDS_DECODED)
            data->m_nLoadFlags = FDF_FINAL_DECODED;
        else
            data->m_nLoadFlags |= FDF_COMPLETE;
    }
    if ((data->m_nLoadFlags & 0x04) != 0)
        data->m_nLoadFlags |= 0x08;

    const PrivilegeCheck check = m_privilegeCheck.load();
    const int privileged = check != nullptr ? check(decompressagent::kHiddenImagePrivilege)
                                            : CheckPrivilege(decompressagent::kHiddenImagePrivilege);
    if (instance->GetOldHide() > 0 && image != nullptr && privileged == 0)
        decompressagent::HideSamples(data, image->GetMinValue());
    return 1;
}
