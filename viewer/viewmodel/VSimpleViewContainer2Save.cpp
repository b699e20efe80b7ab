// The fused picture saved as a secondary capture of its study.
#include "viewer/viewmodel/VSimpleViewContainer2.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmUIDGenerator.h"
#include "Ostrel/xDcmMaker.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VDib.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVLoader.h"
#include "api/host/IVUlvant.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/VNewSeriesNumbers.h"
#include "base/FileSystem.h"
#include "base/Volume.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/viewmodel/SimpleViewIds.h"

#include <algorithm>
#include <cwchar>
#include <memory>

namespace fusionsave {

constexpr int kHeaderRequest = 14;
// The series number every fused image is saved under.
constexpr int kFusedSeriesNumber = 1000;
constexpr UINT kUploaded = 1154, kUploadFailed = 1155, kNotMainDatabase = 1331;
constexpr unsigned long kSeriesNumber = 0x00200011, kSeriesInstanceUID = 0x0020000E, kRescaleSlope = 0x00281053,
                        kRescaleIntercept = 0x00281052, kSeriesDescription = 0x0008103E, kModality = 0x00080060,
                        kStudyInstanceUID = 0x0020000D, kConversionType = 0x00080064, kPatientOrientation = 0x00200020,
                        kInstanceNumber = 0x00200013, kLaterality = 0x00200060, kRescaleType = 0x00281054;

// The wait cursor for the scope's life.
class WaitCursor {
public:
    WaitCursor() { BEGINWAITCURSOR(); }
    ~WaitCursor() { ENDWAITCURSOR(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

CDcmObject* HeaderOf(IVLoader& loader, CVDataSeriesInfo* series)
{
    for (int i = 0; series != nullptr && i < series->GetInstanceCount(); ++i) {
        CVDataInstanceInfo* instance = series->GetInstanceInfo(i);
        if (instance == nullptr)
            continue;
        CString caller;
        CString type;
        void* header = nullptr;
        loader.Request(kHeaderRequest, instance, caller, type, &header, 0, 0, 1);
        if (header != nullptr)
            return static_cast<CDcmObject*>(header);
    }
    return nullptr;
}

// The first header the loader hands out, image series before the others; the loader keeps it.
CDcmObject* SourceHeader(CVDataStudyInfo& study)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (loader == nullptr)
        return nullptr;
    for (int i = 0; i < study.GetSeriesCount(); ++i)
        if (CDcmObject* header = HeaderOf(*loader, study.GetSeriesInfo(i)))
            return header;
    for (int i = 0; i < study.GetNumOfNonImageSeries(); ++i)
        if (CDcmObject* header = HeaderOf(*loader, study.GetNonImageSeriesInfoByIndex(i)))
            return header;
    return nullptr;
}

DWORD SystemDriveSerial()
{
    DWORD serial = 0;
    if (GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0) == FALSE)
        return 0;
    return serial;
}

void SetText(CDcmObject& object, unsigned long tag, const CString& text)
{
    object.SetValue(tag, text);
}

// What a secondary capture needs and a source of another class may not hold: made on a
// workstation, of no stated orientation and (empty: unknown) side, the first image of its series,
// its values of no unit.
void CompleteCapture(CDcmObject& object)
{
    CString value;
    if (object.GetValue(kConversionType, value) != DCM_SUCCESS || value.Trim().IsEmpty())
        SetText(object, kConversionType, L"WSD");
    if (object.GetValue(kPatientOrientation, value) != DCM_SUCCESS)
        object.SetNullValue(kPatientOrientation);
    if (object.GetValue(kLaterality, value) != DCM_SUCCESS)
        object.SetNullValue(kLaterality);
    if (object.GetValue(kInstanceNumber, value) != DCM_SUCCESS || value.Trim().IsEmpty())
        SetText(object, kInstanceNumber, L"1");
    SetText(object, kRescaleType, L"US");
}

// Nothing is saved: the user is told why, and the dialog stays as it was.
int Refuse(const CString& text)
{
    CXMsgBox box(text, 2, nullptr);
    box.DoModal();
    return 0;
}

CString SavedWhereText(UINT id, const CString& path)
{
    CString text = CVViewerMLSupport::GetString(id);
    text += L"\n";
    text += path;
    return text;
}

} // namespace fusionsave

unsigned CVSimpleViewContainer2::StudyUIDChecksum(const CString& studyUID)
{
    CString digits = studyUID;
    digits.Remove(L'.');
    unsigned sum = 0;
    for (int at = 0; at < digits.GetLength(); at += 5)
        sum += static_cast<unsigned>(std::wcstoul(digits.Mid(at, 5).GetString(), nullptr, 10));
    return sum;
}

CString CVSimpleViewContainer2::MakeUID(const CString& root, DWORD serial, const SYSTEMTIME& utc,
                                        const CString& studyUID)
{
    // The time as one number, so that no component starts with 0 before ten o'clock.
    const unsigned long long time =
        ((utc.wHour * 100ULL + utc.wMinute) * 100ULL + utc.wSecond) * 1000ULL + utc.wMilliseconds % 1000;
    CString uid;
    uid.Format(L"%s.%u.%04d%02d%02d.%llu.%u", root.GetString(), static_cast<unsigned>(serial), utc.wYear, utc.wMonth,
               utc.wDay, time, StudyUIDChecksum(studyUID));
    if (uid.GetLength() <= CDcmUIDGenerator::kMaxLength)
        return uid;
    CDcmUIDGenerator generator(root);
    return generator.Generate();
}

bool CVSimpleViewContainer2::FusedPixels(const CVDib& dib, _FRAME_INFO& frame, std::vector<unsigned char>& pixels)
{
    const CSize size = dib.GetDimensions();
    const int width = size.cx;
    const int height = size.cy < 0 ? -size.cy : size.cy;
    const unsigned char* bits = dib.GetBMPImage();
    const int stride = dib.Bpl();
    const int depth = dib.GetBitCount();
    if (width <= 0 || height <= 0 || bits == nullptr || width > 0xFFFF || height > 0xFFFF || stride <= 0)
        return false;
    const bool colour = depth >= 24;
    const int step = colour ? depth / 8 : 1;
    if (static_cast<long long>(stride) * height > dib.GetImageBitSize() || width * step > stride)
        return false;
    frame.nSamplesPerPixel = static_cast<short>(colour ? 3 : 1);
    frame.strPhotometric = colour ? L"RGB" : L"MONOCHROME2";
    frame.nRows = static_cast<WORD>(height);
    frame.nColumns = static_cast<WORD>(width);
    frame.nBitsAllocated = 8;
    frame.nBitsStored = 8;
    frame.nPixelRepresentation = 0;
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(frame.nSamplesPerPixel);
    const size_t total = rowBytes * static_cast<size_t>(height);
    // An odd count keeps every row: the data gets one pad byte to an even length.
    pixels.assign(total + total % 2, 0);
    for (int row = 0; row < height; ++row) {
        // A bottom-up bitmap holds the image's last row first.
        const int source = size.cy > 0 ? height - 1 - row : row;
        const unsigned char* in = bits + static_cast<size_t>(source) * static_cast<size_t>(stride);
        unsigned char* out = pixels.data() + static_cast<size_t>(row) * rowBytes;
        if (!colour) {
            std::copy(in, in + width, out);
            continue;
        }
        for (int x = 0; x < width; ++x, in += step, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return true;
}

int CVSimpleViewContainer2::SaveFusionImage(CVDataStudyInfo* study)
{
    using namespace fusionsave;
    if (study == nullptr)
        return 0;
    const WaitCursor wait;
    CDcmObject* source = SourceHeader(*study);
    if (source == nullptr)
        return Refuse(L"The image headers of the study could not be read: the fused image was not saved.");
    CVParameter* set = RelationSet();
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (set == nullptr || app == nullptr)
        return 0;
    CVDib fused;
    set->GetParam(CVParamIDGen::GenID(CString(), simpleview::kFusedBitmap, 0), &fused, nullptr);
    _FRAME_INFO frame;
    std::vector<unsigned char> pixels;
    if (!FusedPixels(fused, frame, pixels))
        return Refuse(L"There is no fused image to save yet.");
    CString studyUID;
    source->GetValue(kStudyInstanceUID, studyUID);
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    const CString uid = MakeUID(CDcmUIDGenerator::DefaultRoot(), SystemDriveSerial(), now, studyUID.Trim());
    if (uid.IsEmpty())
        return 0;
    // The maker frees the frame it is given.
    auto* copy = new BYTE[pixels.size()];
    std::copy(pixels.begin(), pixels.end(), copy);
    CxDcmMaker maker;
    CDcmObject* made = nullptr;
    const DCM_TOOLS_MESSAGE result = maker.MakeDcmObject(source, nullptr, &frame, copy, made);
    const std::unique_ptr<CDcmObject> object(made);
    if (result != DTM_SUCCESS || object == nullptr)
        return Refuse(L"The fused image could not be made into a DICOM image.");
    CString number;
    // A new series of the study, numbered as its other new series are (at least the fused
    // images' own number).
    number.Format(L"%d",
                  CVNewSeriesNumbers::Take(study->GetStudyUID(),
                                           std::max(CVNewSeriesNumbers::LargestHeld(*study), kFusedSeriesNumber - 1)));
    SetText(*object, kSeriesNumber, number);
    SetText(*object, kSeriesInstanceUID, uid);
    SetText(*object, kRescaleSlope, L"1.0");
    SetText(*object, kRescaleIntercept, L"0.0");
    SetText(*object, kSeriesDescription, L"Fusion Image");
    SetText(*object, kModality, L"SC");
    CompleteCapture(*object);
    CString path = study->GetDICOMSavePath();
    if (!path.IsEmpty() && path.Right(1) != L"/" && path.Right(1) != L"\\")
        path += L"/";
    path += uid + L".DCM";
    object->RenameFile(path);
    if (object->WriteFile(*app) != DCM_SUCCESS)
        return Refuse(L"The fused image could not be written to " + path + L".");
    auto* agent = GetViewerObject<IVUlvant>(corbant::kViewerUploadAgent);
    if (agent == nullptr)
        return 0;
    if (study->IsFromMainDB() == 0) {
        // Not sent: the file stays where it was written, and the user is told where.
        ShowViewerTimedMessage(SavedWhereText(kNotMainDatabase, path));
        return 2;
    }
    if (agent->UploadFiles({path}) != 0) {
        ShowViewerTimedMessage(CVViewerMLSupport::GetString(kUploaded));
        if (PathFileExists(path))
            DeleteFile(path);
        return 2;
    }
    // A failed upload keeps the fused image: the message names the file.
    CXMsgBox box(SavedWhereText(kUploadFailed, path), 2, nullptr);
    box.DoModal();
    return 2;
}
