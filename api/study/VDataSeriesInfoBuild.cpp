// Building a series from the worklist XML, from Part 10 files and from a DICOMDIR record.
#include "api/study/VDataSeriesInfo.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/SeriesRowKeys.h"
#include "api/study/VAVLTree.h"
#include "api/study/VDataStudyInfo.h"
#include "base/ComError.h"
#include "base/File.h"
#include "xml/MsXml.h"
#include "xml/XmlChildren.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>

namespace dataseriesbuild {

constexpr wchar_t kPresentationStateClass[] = L"1.2.840.10008.5.1.4.1.1.11.1";
constexpr const wchar_t* kOphthalmicClasses[] = {
    L"1.2.840.10008.5.1.4.1.1.77.1.5.4",
    L"1.2.840.10008.5.1.4.1.1.77.1.5.1",
    L"1.2.840.10008.5.1.4.1.1.77.1.5.2",
};
constexpr unsigned long kBeforePixelData = 0x7FE0000F;
constexpr int kChunkBytes = 16384;

enum SeriesTag : unsigned long {
    kSOPClassUID = 0x00080016,
    kSOPInstanceUID = 0x00080018,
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

// The file image that ReadMemoryStream hands to the toolkit in chunks.
struct MemoryStream {
    const unsigned char* start = nullptr;
    unsigned long length = 0;
    unsigned long position = 0;
    unsigned long delivered = 0;
};

// The chunks are handed out in place: the file image outlives the read, so nothing is copied.
MC_STATUS ReadMemoryStream(char* fileName, void* userInfo, int* dataSize, void** dataBuffer, int isFirst,
                           int* isLast)
{
    auto* stream = static_cast<MemoryStream*>(userInfo);
    if (stream == nullptr || stream->start == nullptr)
        return MC_CANNOT_COMPLY;
    if (isFirst) {
        stream->position = 0;
        stream->delivered = 0;
    }
    const unsigned long remaining = stream->length - stream->position;
    const unsigned long bytes = std::min<unsigned long>(remaining, kChunkBytes);
    *dataBuffer = const_cast<unsigned char*>(stream->start + stream->position);
    *dataSize = static_cast<int>(bytes);
    *isLast = remaining <= static_cast<unsigned long>(kChunkBytes) ? 1 : 0;
    stream->position += bytes;
    stream->delivered += bytes;
    return MC_NORMAL_COMPLETION;
}

// Copies an attribute's text into field; an absent attribute leaves it as it was.
void ReadText(CDcmObject* object, unsigned long tag, CString& field)
{
    CString value;
    if (object->GetValue(tag, value) == DCM_SUCCESS)
        field = value;
}

bool IsOphthalmic(const CString& sopClass)
{
    return std::any_of(std::begin(kOphthalmicClasses), std::end(kOphthalmicClasses),
                       [&](const wchar_t* c) { return sopClass == c; });
}

bool IsPresentationState(const CString& sopClass)
{
    return sopClass.CompareNoCase(kPresentationStateClass) == 0;
}

// The text between the running position and the next colon (the rest for the last field).
CString NextField(const CString& text, int& position, bool last)
{
    if (position > text.GetLength())
        return CString();
    const int colon = last ? -1 : text.Find(L':', position);
    const int end = colon < 0 ? text.GetLength() : colon;
    CString field = text.Mid(position, end - position);
    position = colon < 0 ? text.GetLength() + 1 : colon + 1;
    return field;
}

using corbant::ToInt;

// The text of the node's first child of that name; empty without one. Read once per listed
// instance: a walk over its children costs less than a path query.
CString NodeText(const IXMLDOMNodePtr& node, std::string_view name)
{
    const CXmlChildren children(node);
    CString text;
    if (const int at = children.Find(name); at >= 0)
        children.ReadText(at, text);
    return text;
}

} // namespace dataseriesbuild

CVDataSeriesInfo::CVDataSeriesInfo(IXMLDOMNodePtr seriesNode, CVDataStudyInfo* study, int openMode,
                                   CString onlyInstanceUID, int skipMultiFrameInstances)
{
    SetDefaults();
    m_pParentStudy = study;
    if (study != nullptr)
        m_strVerifyTime = study->GetVerifyTime();
    NewSOPIndex();
    Lock lock(m_lock);
    int presentationStates = 0;
    try {
        if (seriesNode)
            ReadWorklistSeries(seriesNode, openMode, onlyInstanceUID, skipMultiFrameInstances, &presentationStates);
    } catch (const _com_error& error) {
        // What was read stays: the series is finished from the instances listed so far.
        DumpComError(error);
        ZeltoTraceEx(L"[ CVDataSeriesInfo ] XML error while reading the series; %d instances kept.\n",
                     static_cast<int>(m_instances.size()));
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[ CVDataSeriesInfo ] Error while reading the series; %d instances kept.\n",
                     static_cast<int>(m_instances.size()));
    }
    m_nInstanceCount = static_cast<int>(m_instances.size());
    CalcConcateImageCount();
    BuildSOPIndexFrom(0);
    m_nKeyObject = 0;
    FixSeriesUID();
    MakeSequenceData();
}

bool CVDataSeriesInfo::ReadSeriesElements(const IXMLDOMNodePtr& seriesNode)
{
    CString text;
    m_nOpened = GetAttribute(seriesNode, L"open", text) && text == L"N" ? 0 : 1;
    if (m_pParentStudy != nullptr)
        m_strStudyUID = m_pParentStudy->GetStudyUID();
    const struct {
        const wchar_t* name;
        CString* field;
    } elements[] = {
        {L"series_no", &m_strSeriesNo},         {L"modality", &m_strModality},
        {L"series_instance_uid", &m_strSeriesUID}, {L"series_dttm", &m_strSeriesDate},
        {L"series_key", &m_strSeriesKey},        {L"series_desc", &m_strSeriesDescription},
        {L"bodypart", &m_strBodyPart},
    };
    bool seriesUID = false;
    for (const auto& element : elements) {
        if (GetNodeTextByXPath(seriesNode, element.name, text)) {
            *element.field = text;
            seriesUID = seriesUID || element.field == &m_strSeriesUID;
        }
    }
    return seriesUID;
}

void CVDataSeriesInfo::ReadWorklistSeries(const IXMLDOMNodePtr& seriesNode, int openMode,
                                          const CString& onlyInstanceUID, int skipMultiFrameInstances,
                                          int* presentationStates)
{
    using dataseriesbuild::NodeText;
    if (ReadSeriesElements(seriesNode))
        m_strOriginalSeriesUID = m_strSeriesUID;
    CString text;
    if (IXMLDOMNodePtr info = SelectSingleNode(seriesNode, L"series_info"))
        ParseSeriesInfo(info);
    if (GetNodeTextByXPath(seriesNode, L"seriesinfoex_size", text))
        m_strSeriesInfoExSize = text;
    if (IXMLDOMNodePtr filter = SelectSingleNode(seriesNode, L"filter")) {
        ParseSeriesFilter(filter);
        m_nOriginalFilterType = m_nFilterType;
        m_nOriginalFilterStrength = m_nFilterStrength;
    }
    const int burn = m_pParentStudy != nullptr ? m_pParentStudy->ExistBurnXml() : 0;
    IXMLDOMNodeListPtr nodes = SelectNodes(seriesNode, L"instance");
    if (!nodes || nodes->Getlength() == 0)
        return;
    if (openMode == 1 || (openMode == 3 && burn == 0))
        ReadHeaderInstances(nodes, openMode);
    else
        ReadPlainInstances(nodes, openMode, onlyInstanceUID, skipMultiFrameInstances, presentationStates);
}

std::unique_ptr<CVDataInstanceInfo> CVDataSeriesInfo::NewWorklistInstance(int index, const IXMLDOMNodePtr& node,
                                                                           int openMode)
{
    auto instance = std::make_unique<CVDataInstanceInfo>(index, node, this, openMode);
    instance->Identity().SetParentStudy(m_pParentStudy);
    return instance;
}

void CVDataSeriesInfo::ReadPlainInstances(const IXMLDOMNodeListPtr& nodes, int openMode,
                                          const CString& onlyInstanceUID, int skipMultiFrameInstances,
                                          int* presentationStates)
{
    using dataseriesbuild::NodeText;
    int running = 0;
    const bool keepNonImage = m_strModality.Find(L"SR") >= 0;
    for (long i = 0; i < nodes->Getlength(); ++i) {
        const IXMLDOMNodePtr node = nodes->Getitem(i);
        const CString sopClass = NodeText(node, "sop_class_uid");
        if (!onlyInstanceUID.IsEmpty() && NodeText(node, "sop_instance_uid") != onlyInstanceUID)
            continue;
        if (skipMultiFrameInstances != 0 && GetNodeCountByName(node, L"./frame_info") > 1)
            continue;
        if (!keepNonImage && IsNonImageSOPClass(sopClass))
            continue;
        std::unique_ptr<CVDataInstanceInfo> instance = NewWorklistInstance(running, node, openMode);
        if (dataseriesbuild::IsPresentationState(sopClass))
            ++*presentationStates;
        ParseOphthalmicHeader(instance.get(), sopClass);
        ++m_nShownImageCount;
        ListOwn(std::move(instance));
        ++running;
    }
    SetMinOrdinal();
    if (*presentationStates > 0 && *presentationStates == m_nShownImageCount)
        m_strModality = L"PR";
}

void CVDataSeriesInfo::ReadHeaderInstances(const IXMLDOMNodeListPtr& nodes, int openMode)
{
    using dataseriesbuild::NodeText;
    int running = 0;
    const bool lumeq = m_pParentStudy != nullptr && m_pParentStudy->IsLumeq() != 0;
    for (long i = 0; i < nodes->Getlength(); ++i) {
        const IXMLDOMNodePtr node = nodes->Getitem(i);
        const CString sopClass = NodeText(node, "sop_class_uid");
        if (m_strModality != L"SR" && IsNonImageSOPClass(sopClass))
            continue;
        std::unique_ptr<CVDataInstanceInfo> instance = NewWorklistInstance(running, node, openMode);
        if (CDcmObject* header = RequestHeader(instance.get(), corbant::kLoaderRequestHeaderForInstance)) {
            if (openMode == 1) {
                instance->ParseDICOMInstanceInfo(header);
            } else if (openMode == 3 && lumeq) {
                instance->ParseDICOMDIRInfo(header);
            } else {
                if (running == 0) {
                    ParseSeriesDICOMDIRInfo(header);
                    if (m_pParentStudy != nullptr)
                        m_pParentStudy->ParseStudyDICOMDIRInfo(header);
                }
                // A refresh that failed leaves the record to be read again.
                if (dataseriesbuild::IsOphthalmic(sopClass) && instance->Identity().IsInfoUpdatedFromHeader() == 0 &&
                    instance->ParseDICOMDIRInfo(header) == 2)
                    instance->Identity().SetInfoUpdatedFrameHeader(1);
            }
        }
        ++m_nShownImageCount;
        ListOwn(std::move(instance));
        ++running;
    }
    SetMinOrdinal();
}

void CVDataSeriesInfo::ParseOphthalmicHeader(CVDataInstanceInfo* instance, const CString& sopClass)
{
    if (!dataseriesbuild::IsOphthalmic(sopClass))
        return;
    CDcmObject* header = RequestHeader(instance, corbant::kLoaderRequestHeader);
    if (header != nullptr && instance->Identity().IsInfoUpdatedFromHeader() == 0 &&
        instance->ParseDICOMDIRInfo(header) == 2)
        instance->Identity().SetInfoUpdatedFrameHeader(1);
}

CDcmObject* CVDataSeriesInfo::RequestHeader(CVDataInstanceInfo* instance, int code)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (loader == nullptr || instance == nullptr)
        return nullptr;
    CString first;
    CString second;
    void* result = nullptr;
    loader->Request(code, instance, first, second, &result, 0, 0, 1);
    return static_cast<CDcmObject*>(result);
}

void CVDataSeriesInfo::FixSeriesUID()
{
    if (m_strSeriesUID != m_strStudyUID)
        return;
    m_strSeriesUID += m_strSeriesKey.IsEmpty() ? CString(L".1") : m_strSeriesKey;
}

int CVDataSeriesInfo::ParseSeriesInfo(IXMLDOMNodePtr seriesInfoNode)
{
    const CString text = GetNodeText(seriesInfoNode);
    if (text.IsEmpty())
        return 2;
    CString* fields[] = {&m_strManufacturer,      &m_strStationName,  &m_strModelName,
                         &m_strReferringPhysician, &m_strSpatialResolution, &m_strPatientPosition,
                         &m_strLaterality,         &m_strViewPosition, &m_strProtocolName};
    int position = 0;
    const int count = static_cast<int>(std::size(fields));
    for (int i = 0; i < count; ++i) {
        const CString field = dataseriesbuild::NextField(text, position, i == count - 1);
        if (field.IsEmpty())
            continue;
        *fields[i] = fields[i] == &m_strPatientPosition ? L"PP:" + field : field;
    }
    return 2;
}

int CVDataSeriesInfo::ParseSeriesFilter(IXMLDOMNodePtr filterNode)
{
    const CString text = GetNodeText(filterNode);
    int position = 0;
    const CString type = dataseriesbuild::NextField(text, position, false);
    const CString strength = dataseriesbuild::NextField(text, position, true);
    if (!type.IsEmpty())
        m_nFilterType = m_nOriginalFilterType = dataseriesbuild::ToInt(type);
    if (!strength.IsEmpty())
        m_nFilterStrength = m_nOriginalFilterStrength = dataseriesbuild::ToInt(strength);
    return 2;
}

int CVDataSeriesInfo::ParseSeriesDICOMDIRInfo(CDcmObject* record)
{
    using namespace dataseriesbuild;
    if (record == nullptr)
        return 2;
    CString text;
    if (record->GetValue(kSeriesNumber, text) == DCM_SUCCESS)
        m_strSeriesNo = text.TrimLeft();
    ReadText(record, kModality, m_strModality);
    if (record->GetValue(kSeriesInstanceUID, text) == DCM_SUCCESS)
        m_strSeriesUID = m_strOriginalSeriesUID = text;
    CString date;
    CString time;
    record->GetValue(kSeriesDate, date);
    record->GetValue(kSeriesTime, time);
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
    FixSeriesUID();
    return 2;
}

void CVDataSeriesInfo::ReadFirstFileAttributes(CDcmObject* object)
{
    using namespace dataseriesbuild;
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
    ReadText(object, kMagneticFieldStrength, m_strMagneticFieldStrength);
    ReadText(object, kFrameOfReferenceUID, m_strFrameOfReferenceUID);
}

CVDataSeriesInfo::CVDataSeriesInfo(CString* filePaths, int fileCount, CVDataStudyInfo* study)
{
    SetDefaults();
    m_pParentStudy = study;
    if (study != nullptr) {
        m_strVerifyTime = study->GetVerifyTime();
        m_strStudyUID = study->GetStudyUID();
    }
    NewSOPIndex();
    CDcmApp* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    bool firstRead = false;
    if (app != nullptr && filePaths != nullptr && fileCount > 0) {
        CDcmObject first;
        if (first.Open(filePaths[0]) == DCM_SUCCESS && first.ReadFile(*app) == DCM_SUCCESS) {
            ReadFirstFileAttributes(&first);
            firstRead = true;
        }
        first.Close();
    }
    Lock lock(m_lock);
    int presentationStates = 0;
    for (int i = 0; filePaths != nullptr && i < fileCount; ++i) {
        // Indexed by list position: files left out leave no gap.
        std::unique_ptr<CVDataInstanceInfo> instance =
            ReadInstanceFile(static_cast<int>(m_instances.size()), filePaths[i], &presentationStates);
        if (instance == nullptr)
            continue;
        // The series takes its attributes from the first file that reads.
        if (!firstRead) {
            CLImage* image = instance->GetImageData();
            if (CDcmObject* header = image->GetDcmObject()) {
                ReadFirstFileAttributes(header);
                firstRead = true;
            }
            instance->ReleaseImageData();
        }
        ListOwn(std::move(instance));
    }
    SetMinOrdinal();
    if (presentationStates > 0 && presentationStates == static_cast<int>(m_instances.size()))
        m_strModality = L"PR";
    m_nInstanceCount = m_nConcateImageCount = m_nShownImageCount = static_cast<int>(m_instances.size());
    CalcConcateImageCount();
    BuildSOPIndexFrom(0);
    m_nKeyObject = 0;
    FixSeriesUID();
}

std::unique_ptr<CVDataInstanceInfo> CVDataSeriesInfo::ReadInstanceFile(int index, const CString& path,
                                                                   int* presentationStates)
{
    using namespace dataseriesbuild;
    CDcmApp* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    unsigned char* data = nullptr;
    unsigned long length = 0;
    if (app == nullptr || !ReadDICOMAsRaw(path, data, length)) {
        ZeltoTraceToFile(L"[ CVDataSeriesInfo ] Cannot read the file %s; it is left out.", path.GetString());
        return nullptr;
    }
    std::unique_ptr<unsigned char[]> image(data);
    auto header = std::make_unique<CDcmObject>();
    MemoryStream stream;
    stream.start = image.get();
    stream.length = length;
    long stop = 0;
    if (header->Open(path) != DCM_SUCCESS ||
        header->ReadFileUptoTag(*app, kBeforePixelData, &stop, &stream, &ReadMemoryStream) != DCM_SUCCESS) {
        ZeltoTraceToFile(L"[ CVDataSeriesInfo ] The file %s is no readable DICOM file (status %d); it is left out.",
                         path.GetString(), static_cast<int>(header->GetStatus()));
        return nullptr;
    }
    CString sopInstanceUID;
    CString sopClassUID;
    header->GetValue(kSOPInstanceUID, sopInstanceUID);
    header->GetValue(kSOPClassUID, sopClassUID);
    if (IsPresentationState(sopClassUID))
        ++*presentationStates;
    const unsigned long headerEnd = stop > 0 ? static_cast<unsigned long>(stop) : 0;
    auto instance = std::make_unique<CVDataInstanceInfo>(index, header.get(), image.get(), length, headerEnd, this,
                                                         m_pParentStudy != nullptr ? m_pParentStudy->GetOpenType() : 0);
    instance->Identity().SetParentStudy(m_pParentStudy);
    instance->Identity().SetInstanceInfo(sopInstanceUID, sopClassUID);
    instance->ViewState().SetLocalFullPath(path);
    CLImage* store = instance->GetImageData();
    if (store->GetDcmObject() == nullptr)
        store->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
    instance->ReleaseImageData();
    return instance;
}

int CVDataSeriesInfo::ReadDICOMAsRaw(const CString& path, unsigned char*& data, unsigned long& length)
{
    data = nullptr;
    length = 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return 0;
    const ULONGLONG size = file.GetLength();
    if (size == 0 || size > 0x7FFFFFFFull)
        return 0;
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(size));
    if (file.Read(bytes.get(), static_cast<UINT>(size)) != static_cast<UINT>(size))
        return 0;
    data = bytes.release();
    length = static_cast<unsigned long>(size);
    return 1;
}

int CVDataSeriesInfo::CreateInstance(IXMLDOMNodePtr seriesNode, int openMode)
{
    using dataseriesbuild::NodeText;
    Lock lock(m_lock);
    const int atEntry = static_cast<int>(m_instances.size());
    IXMLDOMNodeListPtr nodes = SelectNodes(seriesNode, L"instance");
    if (!nodes || nodes->Getlength() == 0)
        return 0;
    try {
        for (long i = 0; i < nodes->Getlength(); ++i) {
            const IXMLDOMNodePtr node = nodes->Getitem(i);
            if (m_strModality != L"SR" && IsNonImageSOPClass(NodeText(node, "sop_class_uid")))
                continue;
            if (GetInstanceInfo(NodeText(node, "sop_instance_uid")) != nullptr)
                continue;
            std::unique_ptr<CVDataInstanceInfo> instance = NewWorklistInstance(atEntry, node, openMode);
            if (openMode == 1 || openMode == 3) {
                CDcmObject* header = RequestHeader(instance.get(), corbant::kLoaderRequestHeaderForInstance);
                if (openMode == 1 && header != nullptr)
                    instance->ParseDICOMInstanceInfo(header);
            }
            ++m_nShownImageCount;
            ListOwn(std::move(instance));
            // Counted at once, so that the duplicate test sees the instances of this call.
            m_nInstanceCount = static_cast<int>(m_instances.size());
        }
    } catch (const _com_error& error) {
        DumpComError(error);
        ZeltoTraceEx(L"[ CVDataSeriesInfo::CreateInstance ] XML error; the instances read so far are kept.\n");
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[ CVDataSeriesInfo::CreateInstance ] Error; the instances read so far are kept.\n");
    }
    SetMinOrdinal();
    m_nInstanceCount = static_cast<int>(m_instances.size());
    if (m_nInstanceCount > atEntry) {
        CalcConcateImageCount();
        BuildSOPIndexFrom(atEntry);
        RemoveSequenceInfo();
        MakeSequenceData();
    }
    return 0;
}

void CVDataSeriesInfo::RefreshSeriesInfo(IXMLDOMNodePtr seriesNode)
{
    CString text;
    if (GetAttribute(seriesNode, L"need_update", text) && dataseriesbuild::ToInt(text) == 0)
        return;
    Lock lock(m_lock);
    if (m_pParentStudy != nullptr)
        m_strVerifyTime = m_pParentStudy->GetVerifyTime();
    IXMLDOMNodeListPtr nodes = SelectNodes(seriesNode, L"instance");
    if (!nodes)
        return;
    for (long i = 0; i < nodes->Getlength(); ++i) {
        const IXMLDOMNodePtr node = nodes->Getitem(i);
        if (CVDataInstanceInfo* instance = GetInstanceInfoByKey(dataseriesbuild::NodeText(node, "instance_key")))
            instance->Readers().RefreshInstanceInfo(node);
    }
}
