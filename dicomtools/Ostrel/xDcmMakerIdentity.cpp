// The identification of new objects: Ostrel.INI, dates, times and UIDs, the attributes
// inherited from the source, and the caller's settings.
#include "Ostrel/xDcmMaker.h"

#include "Ostrel/DcmTags.h"
#include "Ostrel/XGSPSInfo.h"
#include "Ostrel/xDcmWrites.h"
#include "Ostrel/xSourceIdentity.h"

#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmUIDGenerator.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/Library.h"
#include "base/SystemTime.h"
#include "base/Volume.h"

#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace tag = ostrel::tag;

// Copied from the source after its patient and study (CxSourceIdentity); the new UIDs, dates,
// times and the equipment are written between them (see MakeDcmSkeleton).
constexpr unsigned long kSeries[] = {0x00080060, 0x00200060};
constexpr unsigned long kAcquisition[] = {0x0008103E, 0x00180015, 0x00185100, 0x00280108, 0x00280109,
                                          0x00400253, 0x00400244, 0x00400245, 0x00400254};
constexpr unsigned long kEquipment[] = {tag::InstitutionName, tag::PixelPaddingValue, tag::SOPClassUID};

constexpr wchar_t kPresentationStateClass[] = L"1.2.840.10008.5.1.4.1.1.11.1";
constexpr wchar_t kSecondaryCaptureClass[] = L"1.2.840.10008.5.1.4.1.1.7";
constexpr const wchar_t* kReportClasses[] = {
    L"1.2.840.10008.5.1.4.1.1.88.11", L"1.2.840.10008.5.1.4.1.1.88.22", L"1.2.840.10008.5.1.4.1.1.88.33",
    L"1.2.840.10008.5.1.4.1.1.88.50", L"1.2.840.10008.5.1.4.1.1.88.59", L"1.2.840.10008.5.1.4.1.1.88.65"};

// The object's identification could not be made or written: no valid UID under the
// configured prefix, or an attribute the toolkit refused.
constexpr DCM_TOOLS_MESSAGE kIdentificationFailed = DTM_ERROR_NO_MAKER_PARAM;

struct OstrelIni {
    CString strUIDPrefix;
    CString strManufacturer;
    CString strModelName;
};

std::vector<std::string> ReadLines(const CString& path, bool& opened)
{
    std::vector<std::string> lines;
    CFile file;
    opened = file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary) != FALSE;
    if (!opened)
        return lines;
    std::string text;
    try {
        char buffer[4096];
        for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
    } catch (const CException&) {
        opened = false;
        return lines;
    }
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Pairs of lines: a key and the value on the line after it.
OstrelIni ReadOstrelIni()
{
    const CString path = CString(base::ProgramFolder().c_str()) + L"/Ostrel.INI";
    bool opened = false;
    const std::vector<std::string> lines = ReadLines(path, opened);
    OstrelIni ini;
    if (!opened) {
        ini.strUIDPrefix = CDcmUIDGenerator::DefaultRoot();
        ini.strManufacturer = L"TESSARIN";
        ini.strModelName = L"TESSARIN PACS";
        return ini;
    }
    for (size_t i = 0; i < lines.size(); i += 2) {
        const CString value = i + 1 < lines.size() ? CString(lines[i + 1].c_str()) : CString();
        if (lines[i] == "[OSTREL_UID_PREFIX]")
            ini.strUIDPrefix = value;
        else if (lines[i] == "[OSTREL_MANUFACTURER]")
            ini.strManufacturer = value;
        else if (lines[i] == "[OSTREL_MODEL_NAME]")
            ini.strModelName = value;
    }
    return ini;
}

DWORD SystemVolumeSerial()
{
    DWORD serial = 0;
    if (!GetVolumeInformationW(L"C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
        serial = 0;
    return serial;
}

unsigned NextRandom()
{
    static std::mutex lock;
    static std::mt19937 engine(std::random_device{}());
    const std::lock_guard<std::mutex> guard(lock);
    return engine() & 0x7FFFFFFFU;
}

// PS3.5 9.1: digits and dots, no empty component, no leading zero but in "0", 64 at most.
bool IsValidUID(const CString& uid)
{
    if (uid.IsEmpty() || uid.GetLength() > CDcmUIDGenerator::kMaxLength)
        return false;
    int componentStart = 0;
    for (int i = 0; i <= uid.GetLength(); ++i) {
        const wchar_t c = i < uid.GetLength() ? uid[i] : L'.';
        if (c == L'.') {
            const int length = i - componentStart;
            if (length == 0 || (length > 1 && uid[componentStart] == L'0'))
                return false;
            componentStart = i + 1;
        } else if (c < L'0' || c > L'9') {
            return false;
        }
    }
    return true;
}

CString MakeUID(const CString& prefix, bool withFraction)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CString uid = prefix;
    if (!uid.IsEmpty())
        uid += L'.';
    // Each component as a plain decimal number: no leading zeros.
    uid.AppendFormat(L"%u.%u.%u", SystemVolumeSerial(),
                     unsigned(now.wYear % 100) * 10000U + now.wMonth * 100U + now.wDay,
                     now.wHour * 10000U + now.wMinute * 100U + now.wSecond);
    if (withFraction)
        uid.AppendFormat(L".%u", now.wMilliseconds * 1000U);
    uid.AppendFormat(L".%u", NextRandom());
    return IsValidUID(uid) ? uid : CString();
}

} // namespace

CString CxDcmMaker::GetDate()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CString date;
    date.Format(L"%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    return date;
}

CString CxDcmMaker::GetTime()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    CString time;
    time.Format(L"%02d%02d%02d.%03d000", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return time;
}

CString CxDcmMaker::GetSeriesUID(const CString& prefix)
{
    return MakeUID(prefix, false);
}

CString CxDcmMaker::GetSOPInstanceUID(const CString& prefix)
{
    return MakeUID(prefix, true);
}

DCM_TOOLS_MESSAGE CxDcmMaker::MakeDcmSkeleton(CDcmObject* source, CDcmObject* object)
{
    if (source == nullptr || object == nullptr)
        return DTM_ERROR_NO_SOURCE_OBJECT;
    const OstrelIni ini = ReadOstrelIni();
    const CString seriesUID = GetSeriesUID(ini.strUIDPrefix);
    const CString instanceUID = GetSOPInstanceUID(ini.strUIDPrefix);
    if (seriesUID.IsEmpty() || instanceUID.IsEmpty())
        return kIdentificationFailed;
    if (object->SetTransferSyntax(EXPLICIT_LITTLE_ENDIAN) != DCM_SUCCESS)
        return DTM_ERROR_INVALID_TRANSFER_SYNTAX;

    CxDcmWrites writes;
    // The character set first: the inherited texts are encoded in the one they are declared with.
    if (!CxSourceIdentity::CopyPatientAndStudy(*source, *object))
        return kIdentificationFailed;
    const CString date = GetDate();
    const CString time = GetTime();
    writes.CopyText(*source, *object, tag::MediaStorageSOPClassUID);
    // The file meta information names this object, not the source.
    writes.SetText(*object, tag::MediaStorageSOPInstanceUID, instanceUID);
    writes.SetText(*object, tag::SeriesInstanceUID, seriesUID);
    for (const unsigned long t : kSeries)
        writes.CopyText(*source, *object, t);
    writes.SetText(*object, tag::SeriesDate, date);
    writes.SetText(*object, tag::SeriesTime, time);
    for (const unsigned long t : kAcquisition)
        writes.CopyText(*source, *object, t);
    writes.SetText(*object, tag::Manufacturer, ini.strManufacturer);
    writes.SetText(*object, tag::ManufacturerModelName, ini.strModelName);
    for (const unsigned long t : kEquipment)
        writes.CopyText(*source, *object, t);
    writes.SetText(*object, tag::SOPInstanceUID, instanceUID);
    writes.SetText(*object, tag::InstanceCreationDate, date);
    writes.SetText(*object, tag::InstanceCreationTime, time);
    return writes.Ok() ? DTM_SUCCESS : kIdentificationFailed;
}

DCM_TOOLS_MESSAGE CxDcmMaker::SetBasicInfo(CDcmObject* source, CDcmObject* object)
{
    CxDcmWrites writes;
    // Patient Orientation goes with the geometry (images without a plane need it), and a
    // secondary capture, the usual source of captures, needs its Conversion Type.
    for (const unsigned long t : {tag::ImageType, tag::RescaleIntercept, tag::RescaleSlope, tag::FrameOfReferenceUID,
                                  tag::PositionReferenceIndicator, tag::ImageOrientationPatient,
                                  tag::ImagePositionPatient, tag::PatientOrientation, tag::ConversionType})
        writes.CopyText(*source, *object, t, true);
    return writes.Ok() ? DTM_SUCCESS : kIdentificationFailed;
}

namespace {

// The SOP class with the copy in a file's meta information, so that both name the same
// class (a message has no meta information).
void SetSOPClass(CxDcmWrites& writes, CDcmObject& object, const CString& uid)
{
    writes.SetText(object, tag::SOPClassUID, uid);
    if (object.GetType() == DCMOBJECT_FILE)
        writes.SetText(object, tag::MediaStorageSOPClassUID, uid);
}

void SetWhenGiven(CxDcmWrites& writes, CDcmObject& object, unsigned long t, const CString& value)
{
    if (!value.IsEmpty())
        writes.SetText(object, t, value);
}

} // namespace

DCM_TOOLS_MESSAGE CxDcmMaker::UpdateUserSettingInfo(_USER_SETTING_INFO* settings, CDcmObject* object)
{
    if (settings == nullptr || object == nullptr)
        return DTM_SUCCESS;
    CxDcmWrites writes;
    SetWhenGiven(writes, *object, tag::InstanceNumber, settings->strInstanceNumber);
    SetWhenGiven(writes, *object, tag::InstitutionName, settings->strInstitutionName);
    SetWhenGiven(writes, *object, tag::PatientName, settings->strPatientName);
    SetWhenGiven(writes, *object, tag::SeriesDescription, settings->strSeriesDescription);
    SetWhenGiven(writes, *object, tag::SeriesInstanceUID, settings->strSeriesInstanceUID);
    SetWhenGiven(writes, *object, tag::SeriesNumber, settings->strSeriesNumber);
    SetWhenGiven(writes, *object, tag::Modality, settings->strModality);
    if (settings->strModality == L"PR")
        SetSOPClass(writes, *object, kPresentationStateClass);
    else if (settings->strModality == L"SR" && settings->nDocumentKind >= 1 && settings->nDocumentKind <= 6)
        SetSOPClass(writes, *object, kReportClasses[settings->nDocumentKind - 1]);
    return writes.Ok() ? DTM_SUCCESS : kIdentificationFailed;
}

DCM_TOOLS_MESSAGE CxDcmMaker::SetCaptureClass(CDcmObject* object)
{
    CString uid;
    object->GetValue(tag::SOPClassUID, uid);
    // The secondary capture classes (single and multi-frame) stay; a CT or MR class would
    // describe pixels (RGB, windowed) that its IOD does not allow.
    const CString root(kSecondaryCaptureClass);
    if (uid == root || uid.Find(root + L".") == 0)
        return DTM_SUCCESS;
    CxDcmWrites writes;
    SetSOPClass(writes, *object, kSecondaryCaptureClass);
    CString conversion;
    if (object->GetValue(tag::ConversionType, conversion) != DCM_SUCCESS || conversion.IsEmpty())
        writes.SetText(*object, tag::ConversionType, L"WSD");
    return writes.Ok() ? DTM_SUCCESS : kIdentificationFailed;
}

DCM_TOOLS_MESSAGE CxDcmMaker::MarkLossyInstance(CDcmObject* object, int kind)
{
    const CString instanceUID = GetSOPInstanceUID(ReadOstrelIni().strUIDPrefix);
    if (instanceUID.IsEmpty())
        return kIdentificationFailed;
    CxDcmWrites writes;
    writes.SetText(*object, tag::SOPInstanceUID, instanceUID);
    if (object->GetType() == DCMOBJECT_FILE)
        writes.SetText(*object, tag::MediaStorageSOPInstanceUID, instanceUID);
    writes.SetText(*object, tag::LossyImageCompression, L"01");
    writes.SetText(*object, tag::LossyImageCompressionMethod, kind == DTX_JPEG2000 ? L"ISO_15444_1" : L"ISO_10918_1");
    return writes.Ok() ? DTM_SUCCESS : kIdentificationFailed;
}

int CxDcmMaker::UpdateUserSettingInfo(const CXGSPSInfo& info, CDcmObject* object)
{
    if (object == nullptr)
        return 0;
    CxDcmWrites writes;
    if (info.m_nObjectKind == 1) {
        writes.SetText(*object, tag::Modality, L"PR");
        SetSOPClass(writes, *object, kPresentationStateClass);
    } else if (info.m_nObjectKind >= 2 && info.m_nObjectKind <= 7) {
        writes.SetText(*object, tag::Modality, L"SR");
        SetSOPClass(writes, *object, kReportClasses[info.m_nObjectKind - 2]);
    }
    // Both are type 2: an empty number stays present without a value.
    for (const auto& [t, value] : {std::pair{tag::SeriesNumber, &info.m_strSeriesNumber},
                                   std::pair{tag::InstanceNumber, &info.m_strInstanceNumber}})
        writes += value->IsEmpty() ? object->SetNullValue(t) : object->SetValue(t, *value);
    SetWhenGiven(writes, *object, tag::PatientName, info.m_strPatientName);
    SetWhenGiven(writes, *object, tag::SeriesDescription, info.m_strSeriesDescription);
    SetWhenGiven(writes, *object, tag::InstitutionName, info.m_strInstitutionName);
    return writes.Ok() ? 1 : 0;
}
