/*
 * Fills a series from worklist XML or from DICOM files on disk, and later adds to it or refreshes
 * it from newer XML. Each reading path makes instances, lists them with the series as their owner,
 * then sets the counts, since listing alone does not. ReadWorklist and ReadFiles share Finish,
 * which builds the UID index and settles the series UID; sequences are made only after that, in
 * ReadWorklist and CreateInstance. The open mode decides whether an instance is described by its
 * XML node alone or also by a header asked of the loader. The list is filled while holding the
 * instances' lock.
 */
#include "api/study/seriesinfo/reader/VSeriesReader.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/NumberText.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/LHeaderData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "base/ComError.h"
#include "base/File.h"
#include "xml/MsXml.h"
#include "xml/XmlChildren.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <mutex>
#include <string_view>
#include <utility>

namespace seriesreader {

using Lock = std::lock_guard<std::recursive_mutex>;

constexpr wchar_t kPresentationStateClass[] = L"1.2.840.10008.5.1.4.1.1.11.1";
constexpr const wchar_t* kOphthalmicClasses[] = {
    L"1.2.840.10008.5.1.4.1.1.77.1.5.4",
    L"1.2.840.10008.5.1.4.1.1.77.1.5.1",
    L"1.2.840.10008.5.1.4.1.1.77.1.5.2",
};
// The tag just below Pixel Data (7FE0,0010), so a read up to it covers the header and stops short
// of the pixels.
constexpr unsigned long kBeforePixelData = 0x7FE0000F;
constexpr unsigned long kSOPClassUID = 0x00080016;
constexpr unsigned long kSOPInstanceUID = 0x00080018;
constexpr int kChunkBytes = 16384;

// The file image that ReadMemoryStream hands to the toolkit in chunks.
struct MemoryStream {
    const unsigned char* start = nullptr;
    unsigned long length = 0;
    unsigned long position = 0;
    unsigned long delivered = 0;
};

// The chunks are handed out in place: the file image outlives the read, so nothing is copied.
MC_STATUS ReadMemoryStream(char* fileName, void* userInfo, int* dataSize, void** dataBuffer, int isFirst, int* isLast)
{
    auto* stream = static_cast<MemoryStream*>(userInfo);
    if (stream == nullptr || stream->start == nullptr)
        return MC_CANNOT_COMPLY;
    if (isFirst) {
        stream->position = 0;
        stream->delivered = 0;
    }
    // A file of 40000 bytes goes out as 16384, 16384 and 7232 bytes, the last flagged as final.
    // When exactly 16384 remain, that full chunk is already the final one, so no empty chunk
    // follows.
    const unsigned long remaining = stream->length - stream->position;
    const unsigned long bytes = std::min<unsigned long>(remaining, kChunkBytes);
    *dataBuffer = const_cast<unsigned char*>(stream->start + stream->position);
    *dataSize = static_cast<int>(bytes);
    *isLast = remaining <= static_cast<unsigned long>(kChunkBytes) ? 1 : 0;
    stream->position += bytes;
    stream->delivered += bytes;
    return MC_NORMAL_COMPLETION;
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

} // namespace seriesreader

void CVSeriesReader::ReadWorklist(const IXMLDOMNodePtr& seriesNode, int openMode, const CString& onlyInstanceUID,
                                  int skipMultiFrameInstances)
{
    CVSeriesInstances& instances = m_series.Instances();
    if (CVDataStudyInfo* study = m_series.GetParentStudy())
        m_series.Attributes().SetVerifyTime(study->GetVerifyTime());
    // Starts from an empty index: building it keeps entries that are already there, so positions
    // from an earlier read would otherwise survive.
    instances.NewSOPIndex();
    seriesreader::Lock lock(instances.Mutex());
    int presentationStates = 0;
    try {
        if (seriesNode)
            ReadWorklistSeries(seriesNode, openMode, onlyInstanceUID, skipMultiFrameInstances, &presentationStates);
    } catch (const _com_error& error) {
        // What was read stays: the series is finished from the instances listed so far.
        DumpComError(error);
        ZeltoTraceEx(L"[ CVDataSeriesInfo ] XML error while reading the series; %d instances kept.\n",
                     instances.GetListedCount());
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[ CVDataSeriesInfo ] Error while reading the series; %d instances kept.\n",
                     instances.GetListedCount());
    }
    // Placed after the handlers, so a read that broke off is counted as well. Lookups by position
    // refuse anything beyond this count, so it has to be set before the sequences are made.
    instances.SetInstanceCount(instances.GetListedCount());
    Finish();
    m_series.Sequences().MakeSequenceData();
}

void CVSeriesReader::Finish()
{
    CVSeriesInstances& instances = m_series.Instances();
    // Recounted from the instances themselves, which replaces the plain file count that ReadFiles
    // has set just before.
    instances.CalcConcateImageCount();
    instances.BuildSOPIndexFrom(0);
    m_series.State().SetKeyObject(0);
    // Comes last, when the series UID, the study UID and the series key have all been read,
    // because the repair compares and combines them.
    m_series.Attributes().FixSeriesUID();
}

void CVSeriesReader::ReadWorklistSeries(const IXMLDOMNodePtr& seriesNode, int openMode, const CString& onlyInstanceUID,
                                        int skipMultiFrameInstances, int* presentationStates)
{
    CVSeriesAttributes& attributes = m_series.Attributes();
    CVSeriesState& state = m_series.State();
    // The UID is kept as original here, before Finish may lengthen it. Without a UID among the
    // elements the original stays as it was.
    if (ReadSeriesElements(seriesNode))
        attributes.SetOriginalSeriesUID(attributes.GetSeriesUID(0));
    CString text;
    if (IXMLDOMNodePtr info = SelectSingleNode(seriesNode, L"series_info"))
        attributes.ParseSeriesInfo(GetNodeText(info));
    if (GetNodeTextByXPath(seriesNode, L"seriesinfoex_size", text))
        attributes.SetSeriesInfoExSize(text);
    if (IXMLDOMNodePtr filter = SelectSingleNode(seriesNode, L"filter")) {
        state.ParseSeriesFilter(GetNodeText(filter));
        state.KeepFilterAsOriginal();
    }
    CVDataStudyInfo* study = m_series.GetParentStudy();
    const int burn = study != nullptr ? study->ExistBurnXml() : 0;
    IXMLDOMNodeListPtr nodes = SelectNodes(seriesNode, L"instance");
    if (!nodes || nodes->Getlength() == 0)
        return;
    // Mode 1 reads headers in any case, mode 3 only when the study has no burn XML; every other
    // combination relies on the nodes. The UID and multi-frame filters apply to the plain path
    // only.
    if (openMode == 1 || (openMode == 3 && burn == 0))
        ReadHeaderInstances(nodes, openMode);
    else
        ReadPlainInstances(nodes, openMode, onlyInstanceUID, skipMultiFrameInstances, presentationStates);
}

bool CVSeriesReader::ReadSeriesElements(const IXMLDOMNodePtr& seriesNode)
{
    CString text;
    // Only an "open" attribute of exactly "N" gives 0; a missing attribute or any other text
    // counts as opened.
    m_series.State().SetOpened(GetAttribute(seriesNode, L"open", text) && text == L"N" ? 0 : 1);
    return m_series.Attributes().ReadWorklistElements(seriesNode);
}

std::unique_ptr<CVDataInstanceInfo> CVSeriesReader::NewWorklistInstance(int index, const IXMLDOMNodePtr& node,
                                                                        int openMode)
{
    auto instance = std::make_unique<CVDataInstanceInfo>(index, node, &m_series, openMode);
    instance->Identity().SetParentStudy(m_series.GetParentStudy());
    return instance;
}

void CVSeriesReader::ReadPlainInstances(const IXMLDOMNodeListPtr& nodes, int openMode, const CString& onlyInstanceUID,
                                        int skipMultiFrameInstances, int* presentationStates)
{
    using seriesreader::NodeText;
    CVSeriesInstances& instances = m_series.Instances();
    // Counts accepted instances, not nodes: if the second of four nodes is left out, the others
    // get the indices 0, 1 and 2.
    int running = 0;
    // A modality that merely contains "SR" is enough to keep the non-image classes, whereas the
    // header path below asks for exactly "SR".
    const bool keepNonImage = m_series.GetModality().Find(L"SR") >= 0;
    for (long i = 0; i < nodes->Getlength(); ++i) {
        const IXMLDOMNodePtr node = nodes->Getitem(i);
        const CString sopClass = NodeText(node, "sop_class_uid");
        if (!onlyInstanceUID.IsEmpty() && NodeText(node, "sop_instance_uid") != onlyInstanceUID)
            continue;
        // Nodes with one frame_info child or none stay; two or more count as multi-frame.
        if (skipMultiFrameInstances != 0 && GetNodeCountByName(node, L"./frame_info") > 1)
            continue;
        if (!keepNonImage && IsNonImageSOPClass(sopClass))
            continue;
        std::unique_ptr<CVDataInstanceInfo> instance = NewWorklistInstance(running, node, openMode);
        if (seriesreader::IsPresentationState(sopClass))
            ++*presentationStates;
        // Done while the instance is still held here, since listing it moves the pointer away.
        ParseOphthalmicHeader(instance.get(), sopClass);
        instances.SetShownImageCount(instances.GetShownImageCount() + 1);
        instances.ListOwn(std::move(instance));
        ++running;
    }
    instances.SetMinOrdinal();
    // The series becomes "PR" only when nothing else is shown: three presentation states among
    // three instances change the modality, three among four do not.
    if (*presentationStates > 0 && *presentationStates == instances.GetShownImageCount())
        m_series.SetModality(L"PR");
}

void CVSeriesReader::ReadHeaderInstances(const IXMLDOMNodeListPtr& nodes, int openMode)
{
    using seriesreader::NodeText;
    CVSeriesInstances& instances = m_series.Instances();
    CVDataStudyInfo* study = m_series.GetParentStudy();
    int running = 0;
    const bool lumeq = study != nullptr && study->IsLumeq() != 0;
    for (long i = 0; i < nodes->Getlength(); ++i) {
        const IXMLDOMNodePtr node = nodes->Getitem(i);
        const CString sopClass = NodeText(node, "sop_class_uid");
        if (m_series.GetModality() != L"SR" && IsNonImageSOPClass(sopClass))
            continue;
        std::unique_ptr<CVDataInstanceInfo> instance = NewWorklistInstance(running, node, openMode);
        // An instance whose header does not come is listed all the same, with what its node gave.
        if (CDcmObject* header = RequestHeader(instance.get(), corbant::kLoaderRequestHeaderForInstance)) {
            if (openMode == 1) {
                instance->ParseDICOMInstanceInfo(header);
            } else if (openMode == 3 && lumeq) {
                instance->ParseDICOMDIRInfo(header);
            } else {
                // Mode 3 for a study that is not Lumeq: the series and study texts are taken at
                // the first accepted instance only, while the instance's own data is read for the
                // ophthalmic classes alone.
                if (running == 0) {
                    m_series.Attributes().ParseSeriesDICOMDIRInfo(header);
                    if (study != nullptr)
                        study->ParseStudyDICOMDIRInfo(header);
                }
                // A refresh that failed leaves the record to be read again.
                if (seriesreader::IsOphthalmic(sopClass) && instance->Identity().IsInfoUpdatedFromHeader() == 0 &&
                    instance->ParseDICOMDIRInfo(header) == 2)
                    instance->Identity().SetInfoUpdatedFrameHeader(1);
            }
        }
        instances.SetShownImageCount(instances.GetShownImageCount() + 1);
        instances.ListOwn(std::move(instance));
        ++running;
    }
    instances.SetMinOrdinal();
}

void CVSeriesReader::ParseOphthalmicHeader(CVDataInstanceInfo* instance, const CString& sopClass)
{
    if (!seriesreader::IsOphthalmic(sopClass))
        return;
    CDcmObject* header = RequestHeader(instance, corbant::kLoaderRequestHeader);
    // The flag keeps a header from being parsed twice, and it is set only after the parse has
    // answered 2, so a failed one can be repeated.
    if (header != nullptr && instance->Identity().IsInfoUpdatedFromHeader() == 0 && instance->ParseDICOMDIRInfo(header) == 2)
        instance->Identity().SetInfoUpdatedFrameHeader(1);
}

CDcmObject* CVSeriesReader::RequestHeader(CVDataInstanceInfo* instance, int code)
{
    auto* loader = GetViewerObject<IVLoader>(corbant::kViewerLoader);
    if (loader == nullptr || instance == nullptr)
        return nullptr;
    CString first;
    CString second;
    // Stays null when there is no loader or it hands nothing back; callers take null as "no
    // header" and go on with the data they have.
    void* result = nullptr;
    loader->Request(code, instance, first, second, &result, 0, 0, 1);
    return static_cast<CDcmObject*>(result);
}

bool CVSeriesReader::ReadFirstFile(const CString& path)
{
    CDcmApp* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    if (app == nullptr)
        return false;
    CDcmObject first;
    const bool read = first.Open(path) == DCM_SUCCESS && first.ReadFile(*app) == DCM_SUCCESS;
    // The attributes are taken while the object is still open, as it is closed before returning
    // and is gone afterwards.
    if (read)
        m_series.Attributes().ReadFirstFileAttributes(&first);
    first.Close();
    return read;
}

void CVSeriesReader::ReadFiles(const CString* filePaths, int fileCount)
{
    CVSeriesAttributes& attributes = m_series.Attributes();
    CVSeriesInstances& instances = m_series.Instances();
    if (CVDataStudyInfo* study = m_series.GetParentStudy()) {
        attributes.SetVerifyTime(study->GetVerifyTime());
        attributes.SetStudyUID(study->GetStudyUID());
    }
    instances.NewSOPIndex();
    // A null path array or a count of 0 skips both this read and the loop; the series is then
    // empty but still passes through Finish.
    bool firstRead = filePaths != nullptr && fileCount > 0 && ReadFirstFile(filePaths[0]);
    seriesreader::Lock lock(instances.Mutex());
    int presentationStates = 0;
    for (int i = 0; filePaths != nullptr && i < fileCount; ++i) {
        // Indexed by list position: files left out leave no gap.
        std::unique_ptr<CVDataInstanceInfo> instance =
            ReadInstanceFile(instances.GetListedCount(), filePaths[i], &presentationStates);
        if (instance == nullptr)
            continue;
        // The series takes its attributes from the first file that reads.
        if (!firstRead) {
            // Each GetImageData is matched by a ReleaseImageData, and the header is used only
            // between the two.
            CLImage* image = instance->GetImageData();
            if (CDcmObject* header = image->GetDcmObject()) {
                attributes.ReadFirstFileAttributes(header);
                firstRead = true;
            }
            instance->ReleaseImageData();
        }
        instances.ListOwn(std::move(instance));
    }
    instances.SetMinOrdinal();
    const int listed = instances.GetListedCount();
    // Files that could not be read do not count against this: two presentation states and one
    // unreadable file still make the series "PR".
    if (presentationStates > 0 && presentationStates == listed)
        attributes.SetModality(L"PR");
    instances.SetInstanceCount(listed);
    instances.SetConcateImageCount(listed);
    instances.SetShownImageCount(listed);
    Finish();
}

std::unique_ptr<CVDataInstanceInfo> CVSeriesReader::ReadInstanceFile(int index, const CString& path,
                                                                     int* presentationStates)
{
    using namespace seriesreader;
    CDcmApp* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    unsigned char* data = nullptr;
    unsigned long length = 0;
    if (app == nullptr || !ReadDICOMAsRaw(path, data, length)) {
        ZeltoTraceToFile(L"[ CVDataSeriesInfo ] Cannot read the file %s; it is left out.", path.GetString());
        return nullptr;
    }
    // Takes over the buffer that ReadDICOMAsRaw has let go of, so the early return below frees it
    // too. It has to live through the header read, whose chunks point straight into it.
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
    // Counted only once the header has been read, so a file that is left out does not add to the
    // number ReadFiles compares with the list.
    if (IsPresentationState(sopClassUID))
        ++*presentationStates;
    // A stop position of zero or less is passed on as 0, because a negative one would turn into a
    // huge unsigned offset.
    const unsigned long headerEnd = stop > 0 ? static_cast<unsigned long>(stop) : 0;
    CVDataStudyInfo* study = m_series.GetParentStudy();
    auto instance = std::make_unique<CVDataInstanceInfo>(index, header.get(), image.get(), length, headerEnd, &m_series,
                                                         study != nullptr ? study->GetOpenType() : 0);
    instance->Identity().SetParentStudy(study);
    instance->Identity().SetInstanceInfo(sopInstanceUID, sopClassUID);
    instance->ViewState().SetLocalFullPath(path);
    CLImage* store = instance->GetImageData();
    // The header moves into the store only now, since the constructor above still needed it. If
    // the store already has an object, the one parsed here is freed on return.
    if (store->GetDcmObject() == nullptr)
        store->SetHeaderData(std::make_unique<CLHeaderData>(L"CVLOADER", std::move(header)));
    instance->ReleaseImageData();
    return instance;
}

int CVSeriesReader::ReadDICOMAsRaw(const CString& path, unsigned char*& data, unsigned long& length)
{
    data = nullptr;
    length = 0;
    CFile file;
    // Other writers are shut out while the file is open, so the length asked for next still fits
    // the bytes read after it.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return 0;
    const ULONGLONG size = file.GetLength();
    // An empty file is refused, and so is one of 2 GB or more: 0x7FFFFFFF bytes still pass, one
    // more does not. Within that range the casts to 32 bits below lose nothing.
    if (size == 0 || size > 0x7FFFFFFFull)
        return 0;
    auto bytes = std::make_unique_for_overwrite<unsigned char[]>(static_cast<size_t>(size));
    // A short read counts as failure; the buffer is freed here and the caller sees null and 0 as
    // set at the top.
    if (file.Read(bytes.get(), static_cast<UINT>(size)) != static_cast<UINT>(size))
        return 0;
    // Ownership goes to the caller, who has to free the buffer as an array.
    data = bytes.release();
    length = static_cast<unsigned long>(size);
    return 1;
}

int CVSeriesReader::CreateInstance(const IXMLDOMNodePtr& seriesNode, int openMode)
{
    using seriesreader::NodeText;
    CVSeriesInstances& instances = m_series.Instances();
    seriesreader::Lock lock(instances.Mutex());
    // Marks where this call's instances begin; at the end it shows whether any were added and from
    // where the index has to be extended.
    const int atEntry = instances.GetListedCount();
    IXMLDOMNodeListPtr nodes = SelectNodes(seriesNode, L"instance");
    if (!nodes || nodes->Getlength() == 0)
        return 0;
    try {
        for (long i = 0; i < nodes->Getlength(); ++i) {
            const IXMLDOMNodePtr node = nodes->Getitem(i);
            if (m_series.GetModality() != L"SR" && IsNonImageSOPClass(NodeText(node, "sop_class_uid")))
                continue;
            // Instances already listed are passed over, including a UID repeated within these
            // nodes. The search walks the list because the index learns of the new instances only
            // after the loop.
            if (instances.GetInstanceInfo(NodeText(node, "sop_instance_uid")) != nullptr)
                continue;
            std::unique_ptr<CVDataInstanceInfo> instance = NewWorklistInstance(atEntry, node, openMode);
            if (openMode == 1 || openMode == 3) {
                CDcmObject* header = RequestHeader(instance.get(), corbant::kLoaderRequestHeaderForInstance);
                if (openMode == 1 && header != nullptr)
                    instance->ParseDICOMInstanceInfo(header);
            }
            instances.SetShownImageCount(instances.GetShownImageCount() + 1);
            instances.ListOwn(std::move(instance));
            // Counted at once, so that the duplicate test sees the instances of this call.
            instances.SetInstanceCount(instances.GetListedCount());
        }
    } catch (const _com_error& error) {
        DumpComError(error);
        ZeltoTraceEx(L"[ CVDataSeriesInfo::CreateInstance ] XML error; the instances read so far are kept.\n");
    } catch (const std::exception&) {
        ZeltoTraceEx(L"[ CVDataSeriesInfo::CreateInstance ] Error; the instances read so far are kept.\n");
    }
    instances.SetMinOrdinal();
    instances.SetInstanceCount(instances.GetListedCount());
    // When every node was skipped, the index and the sequences stay untouched. Otherwise only the
    // appended positions are indexed, but the sequences are dropped and made anew from the whole
    // list.
    if (instances.GetInstanceCount() > atEntry) {
        instances.CalcConcateImageCount();
        instances.BuildSOPIndexFrom(atEntry);
        m_series.Sequences().RemoveSequenceInfo();
        m_series.Sequences().MakeSequenceData();
    }
    return 0;
}

void CVSeriesReader::RefreshSeriesInfo(const IXMLDOMNodePtr& seriesNode)
{
    CString text;
    // Only a value that reads as 0 stops the refresh; a node without the attribute is refreshed.
    if (GetAttribute(seriesNode, L"need_update", text) && corbant::ToInt(text) == 0)
        return;
    CVSeriesInstances& instances = m_series.Instances();
    seriesreader::Lock lock(instances.Mutex());
    if (CVDataStudyInfo* study = m_series.GetParentStudy())
        m_series.Attributes().SetVerifyTime(study->GetVerifyTime());
    IXMLDOMNodeListPtr nodes = SelectNodes(seriesNode, L"instance");
    if (!nodes)
        return;
    for (long i = 0; i < nodes->Getlength(); ++i) {
        const IXMLDOMNodePtr node = nodes->Getitem(i);
        // Updates instances already listed, matched by key; a node whose key is unknown is passed
        // over, as adding instances is left to CreateInstance.
        if (CVDataInstanceInfo* instance = instances.GetInstanceInfoByKey(seriesreader::NodeText(node, "instance_key")))
            instance->Readers().RefreshInstanceInfo(node);
    }
}
