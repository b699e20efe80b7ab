/*
 * The descriptive texts of one series are gathered here from several sources: a worklist XML node,
 * a colon-separated text, a DICOMDIR record and the header of a file. A reader overwrites just the
 * fields for which its source gives a value, so sources can be applied one after another and the
 * latest value wins. Magnetic field strength and frame of reference UID can also be fetched on
 * demand through the series' instances, with a marker text telling a value not yet looked up from
 * an empty one. CVSeriesReader is asked for a header when the image data has none.
 */
#include "api/study/seriesinfo/attributes/VSeriesAttributes.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVLoader.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/seriesinfo/instances/VSeriesInstances.h"
#include "api/study/seriesinfo/reader/VSeriesReader.h"

#include <iterator>

namespace seriesattributes {

// Marks a field that has not been looked up yet. An empty text cannot serve for that, since empty
// is a valid final answer for the frame of reference UID.
constexpr wchar_t kNotRead[] = L"___N/A";

// Each value is a DICOM tag with the group in the upper and the element in the lower 16 bits:
// 0x00080060 is (0008,0060), Modality.
enum SeriesTag : unsigned long {
    kSeriesDate = 0x00080021,
    kSeriesTime = 0x00080031,
    kModality = 0x00080060,
    kManufacturer = 0x00080070,
    kReferringPhysician = 0x00080090,
    kStationName = 0x00081010,
    kSeriesDescription = 0x0008103E,
    kModelName = 0x00081090,
    kBodyPart = 0x00180015,
    kMagneticFieldStrength = 0x00180087,
    kProtocolName = 0x00181030,
    kSpatialResolution = 0x00181050,
    kPatientPosition = 0x00185100,
    kViewPosition = 0x00185101,
    kSeriesInstanceUID = 0x0020000E,
    kSeriesNumber = 0x00200011,
    kFrameOfReferenceUID = 0x00200052,
    kLaterality = 0x00200060,
};

// Copies an attribute's text into field; an absent attribute leaves it as it was.
void ReadText(CDcmObject* object, unsigned long tag, CString& field)
{
    // The value goes through a local, so a failed GetValue cannot disturb field.
    CString value;
    if (object->GetValue(tag, value) == DCM_SUCCESS)
        field = value;
}

// The text between the running position and the next colon (the rest for the last field).
CString NextField(const CString& text, int& position, bool last)
{
    // A position beyond the end means the final field was already taken. A position equal to the
    // length still stands for a field, an empty one, as after the colon in "A:".
    if (position > text.GetLength())
        return CString();
    const int colon = last ? -1 : text.Find(L':', position);
    const int end = colon < 0 ? text.GetLength() : colon;
    CString field = text.Mid(position, end - position);
    // Without a further colon the position goes one past the length, which makes later calls
    // return empty. "A:B" gives "A" with position 2, then "B" with position 4.
    position = colon < 0 ? text.GetLength() + 1 : colon + 1;
    return field;
}

} // namespace seriesattributes

// The two fields that are fetched on demand must start with the marker; left empty, they would
// pass for already looked up.
CVSeriesAttributes::CVSeriesAttributes(CVSeriesInstances& instances)
    : m_instances(instances), m_strMagneticFieldStrength(seriesattributes::kNotRead),
      m_strFrameOfReferenceUID(seriesattributes::kNotRead)
{
}

int CVSeriesAttributes::GetKOInfo(CString& title, CString& modifier, CString& observer, CString& description,
                                  CString& observationTime) const
{
    title = m_strKOTitle;
    modifier = m_strKOModifier;
    observer = m_strKOObserver;
    description = m_strKODescription;
    observationTime = m_strKOObservationTime;
    return 2;
}

// All five texts are replaced together, so an empty argument clears its field, unlike an absent
// value in the readers below.
void CVSeriesAttributes::SetKOInfo(const CString& title, const CString& modifier, const CString& observer,
                                   const CString& description, const CString& observationTime)
{
    m_strKOTitle = title;
    m_strKOModifier = modifier;
    m_strKOObserver = observer;
    m_strKODescription = description;
    m_strKOObservationTime = observationTime;
}

// Series of another modality get an empty text without any image being touched. For MR, an
// unsuccessful lookup leaves the marker in place, so the next call tries again.
CString CVSeriesAttributes::GetMagneticFieldStrength()
{
    if (m_strModality.CompareNoCase(L"MR") != 0)
        return CString();
    if (m_strMagneticFieldStrength == seriesattributes::kNotRead) {
        CVDataInstanceInfo* instance = m_instances.GetInstanceInfo(0);
        if (instance != nullptr) {
            CLImage* image = instance->GetImageData();
            CDcmObject* header = image != nullptr ? image->GetDcmObject() : nullptr;
            CString value;
            if (header != nullptr && header->GetValue(seriesattributes::kMagneticFieldStrength, value) == DCM_SUCCESS)
                SetMagneticFieldStrength(value);
            // The header was reached through the image, so its value is taken before this release;
            // afterwards the pointer is only compared with null.
            instance->ReleaseImageData();
            // The loader refreshes the instance itself; the value is read on a later call.
            if (header == nullptr)
                CVSeriesReader::RequestHeader(instance, corbant::kLoaderRequestHeader);
        }
    }
    // The marker stays internal: callers see an empty text instead.
    return m_strMagneticFieldStrength == seriesattributes::kNotRead ? CString() : m_strMagneticFieldStrength;
}

// The first value wins. Once a UID was set, or GetFrameOfReferenceUID has finished its lookup,
// even with an empty result, a later call changes nothing.
void CVSeriesAttributes::SetFrameOfReferenceUID(const CString& uid)
{
    if (m_strFrameOfReferenceUID == seriesattributes::kNotRead)
        m_strFrameOfReferenceUID = uid;
}

// Tries the header of the instance's own image data first and asks the loader only when that gives
// no UID. A null instance, a missing attribute and an exception all end in an empty text, so the
// caller can go on to another instance.
CString CVSeriesAttributes::LoadFrameOfReferenceUID(CVDataInstanceInfo* instance)
{
    if (instance == nullptr)
        return CString();
    try {
        CString uid;
        CLImage* image = instance->GetImageData();
        CDcmObject* header = image != nullptr ? image->GetDcmObject() : nullptr;
        if (header != nullptr && header->GetValue(seriesattributes::kFrameOfReferenceUID, uid) != DCM_SUCCESS)
            uid.Empty();
        instance->ReleaseImageData();
        if (uid.IsEmpty()) {
            CDcmObject* loaded = CVSeriesReader::RequestHeader(instance, corbant::kLoaderRequestHeader);
            if (loaded == nullptr || loaded->GetValue(seriesattributes::kFrameOfReferenceUID, uid) != DCM_SUCCESS)
                uid.Empty();
        }
        return uid;
    } catch (...) {
        if (auto* log = GetGlobalObject<IXLogManager>(corbant::kGlobalLogManager))
            log->WriteLog(2, 2, L"API", L"DataSeriesInfo::LoadFrameOfReferenceUID",
                          L"Exception during LoadFrameOfReferenceUID.");
        return CString();
    }
}

CString CVSeriesAttributes::GetFrameOfReferenceUID()
{
    if (m_strFrameOfReferenceUID != seriesattributes::kNotRead)
        return m_strFrameOfReferenceUID;
    auto* profile = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    // Emptying the field removes the marker, which makes the outcome below final: even an empty
    // result is returned by later calls without another search.
    m_strFrameOfReferenceUID.Empty();
    const int count = m_instances.GetInstanceCount();
    // The search may have to request headers, so it is left out unless the profile says that
    // frames of reference are compared.
    if (profile == nullptr || profile->IsFrameOfReferenceCompared() == 0 || count == 0)
        return m_strFrameOfReferenceUID;
    // First, middle and last instance are sampled instead of the whole series: 10 instances give
    // the indexes 0, 5 and 9. The count is not 0 here, so count - 1 does not fall below the first
    // index; a single instance gives 0 three times.
    const int tries[] = {0, count / 2, count - 1};
    for (int index : tries) {
        m_strFrameOfReferenceUID = LoadFrameOfReferenceUID(m_instances.GetInstanceInfo(index));
        if (!m_strFrameOfReferenceUID.IsEmpty())
            break;
    }
    return m_strFrameOfReferenceUID;
}

// The result tells whether the node gave a series UID. Any other element may be missing and then
// keeps its earlier text. The study UID comes from the parent study, when there is one, and not
// from the node.
bool CVSeriesAttributes::ReadWorklistElements(const IXMLDOMNodePtr& seriesNode)
{
    if (m_pParentStudy != nullptr)
        m_strStudyUID = m_pParentStudy->GetStudyUID();
    const struct {
        const wchar_t* name;
        CString* field;
    } elements[] = {
        {L"series_no", &m_strSeriesNo},     {L"modality", &m_strModality},    {L"series_instance_uid", &m_strSeriesUID},
        {L"series_dttm", &m_strSeriesDate}, {L"series_key", &m_strSeriesKey}, {L"series_desc", &m_strSeriesDescription},
        {L"bodypart", &m_strBodyPart},
    };
    CString text;
    bool seriesUID = false;
    for (const auto& element : elements) {
        if (GetNodeTextByXPath(seriesNode, element.name, text)) {
            *element.field = text;
            // The entry is recognised by the address of its field, so the order of the table does
            // not matter.
            seriesUID = seriesUID || element.field == &m_strSeriesUID;
        }
    }
    return seriesUID;
}

int CVSeriesAttributes::ParseSeriesInfo(const CString& text)
{
    if (text.IsEmpty())
        return 2;
    // The array follows the order of the fields in the text and must not be rearranged. "A:B::D"
    // sets the manufacturer to A, the station name to B and the referring physician to D; the
    // model name and the five fields after D keep what they had.
    CString* fields[] = {&m_strManufacturer,       &m_strStationName,       &m_strModelName,
                         &m_strReferringPhysician, &m_strSpatialResolution, &m_strPatientPosition,
                         &m_strLaterality,         &m_strViewPosition,      &m_strProtocolName};
    int position = 0;
    const int count = static_cast<int>(std::size(fields));
    for (int i = 0; i < count; ++i) {
        // The final field takes the rest of the text, so a protocol name may itself contain
        // colons.
        const CString field = seriesattributes::NextField(text, position, i == count - 1);
        // Skipping empty fields before the prefix is added keeps a missing patient position from
        // becoming a bare "PP:"; "HFS" is stored as "PP:HFS".
        if (field.IsEmpty())
            continue;
        *fields[i] = fields[i] == &m_strPatientPosition ? L"PP:" + field : field;
    }
    return 2;
}

int CVSeriesAttributes::ParseSeriesDICOMDIRInfo(CDcmObject* record)
{
    using namespace seriesattributes;
    if (record == nullptr)
        return 2;
    CString text;
    if (record->GetValue(kSeriesNumber, text) == DCM_SUCCESS)
        m_strSeriesNo = text.TrimLeft();
    ReadText(record, kModality, m_strModality);
    // The original UID keeps the value as read, while m_strSeriesUID may still be extended by
    // FixSeriesUID below.
    if (record->GetValue(kSeriesInstanceUID, text) == DCM_SUCCESS)
        m_strSeriesUID = m_strOriginalSeriesUID = text;
    CString date;
    CString time;
    record->GetValue(kSeriesDate, date);
    record->GetValue(kSeriesTime, time);
    // Date and time are joined without a separator, and either may stand alone. With both empty
    // the earlier text stays.
    if (!date.IsEmpty() || !time.IsEmpty())
        m_strSeriesDate = date + time;
    ReadText(record, kSeriesDescription, m_strSeriesDescription);
    ReadText(record, kManufacturer, m_strManufacturer);
    ReadText(record, kStationName, m_strStationName);
    ReadText(record, kModelName, m_strModelName);
    ReadText(record, kReferringPhysician, m_strReferringPhysician);
    ReadText(record, kSpatialResolution, m_strSpatialResolution);
    ReadText(record, kPatientPosition, m_strPatientPosition);
    ReadText(record, kBodyPart, m_strBodyPart);
    // This has to follow the reading of the series UID, and m_strStudyUID must be set by then,
    // since the two are compared.
    FixSeriesUID();
    return 2;
}

// The caller must pass an object that is not null. Unlike ParseSeriesDICOMDIRInfo, this stores the
// series date without the time and leaves both series UID fields equal.
void CVSeriesAttributes::ReadFirstFileAttributes(CDcmObject* object)
{
    using namespace seriesattributes;
    ReadText(object, kSeriesNumber, m_strSeriesNo);
    ReadText(object, kModality, m_strModality);
    CString uid;
    if (object->GetValue(kSeriesInstanceUID, uid) == DCM_SUCCESS)
        m_strSeriesUID = m_strOriginalSeriesUID = uid;
    ReadText(object, kSeriesDate, m_strSeriesDate);
    ReadText(object, kSeriesDescription, m_strSeriesDescription);
    ReadText(object, kManufacturer, m_strManufacturer);
    ReadText(object, kStationName, m_strStationName);
    ReadText(object, kModelName, m_strModelName);
    ReadText(object, kReferringPhysician, m_strReferringPhysician);
    ReadText(object, kSpatialResolution, m_strSpatialResolution);
    ReadText(object, kPatientPosition, m_strPatientPosition);
    ReadText(object, kLaterality, m_strLaterality);
    ReadText(object, kViewPosition, m_strViewPosition);
    ReadText(object, kProtocolName, m_strProtocolName);
    // A value found for this or the next field replaces the marker and spares the getter its
    // lookup; an absent one leaves the field as it was.
    ReadText(object, kMagneticFieldStrength, m_strMagneticFieldStrength);
    ReadText(object, kFrameOfReferenceUID, m_strFrameOfReferenceUID);
}

void CVSeriesAttributes::FixSeriesUID()
{
    if (m_strSeriesUID != m_strStudyUID)
        return;
    m_strSeriesUID += m_strSeriesKey.IsEmpty() ? CString(L".1") : m_strSeriesKey;
}

// Only texts are copied; the target keeps its own parent study and instances. A marker is copied
// as well, so the target then does the lookup through its own instances. A text field added to the
// class needs its own line here to be carried over.
void CVSeriesAttributes::CopyTextsTo(CVSeriesAttributes& target) const
{
    target.m_strStudyUID = m_strStudyUID;
    target.m_strSeriesUID = m_strSeriesUID;
    target.m_strOriginalSeriesUID = m_strOriginalSeriesUID;
    target.m_strSeriesNo = m_strSeriesNo;
    target.m_strModality = m_strModality;
    target.m_strSeriesDate = m_strSeriesDate;
    target.m_strSeriesKey = m_strSeriesKey;
    target.m_strSeriesDescription = m_strSeriesDescription;
    target.m_strBodyPart = m_strBodyPart;
    target.m_strAccessionNumber = m_strAccessionNumber;
    target.m_strKOTitle = m_strKOTitle;
    target.m_strKOModifier = m_strKOModifier;
    target.m_strKOObserver = m_strKOObserver;
    target.m_strKODescription = m_strKODescription;
    target.m_strKOObservationTime = m_strKOObservationTime;
    target.m_strManufacturer = m_strManufacturer;
    target.m_strStationName = m_strStationName;
    target.m_strModelName = m_strModelName;
    target.m_strReferringPhysician = m_strReferringPhysician;
    target.m_strSpatialResolution = m_strSpatialResolution;
    target.m_strPatientPosition = m_strPatientPosition;
    target.m_strSeriesInfoExSize = m_strSeriesInfoExSize;
    target.m_strMagneticFieldStrength = m_strMagneticFieldStrength;
    target.m_strFrameOfReferenceUID = m_strFrameOfReferenceUID;
    target.m_strLaterality = m_strLaterality;
    target.m_strViewPosition = m_strViewPosition;
    target.m_strProtocolName = m_strProtocolName;
    target.m_strVerifyTime = m_strVerifyTime;
    target.m_strFMXTemplateType = m_strFMXTemplateType;
}
