/*
 * Turns key object documents into reference instances listed in the series. Both constructors run
 * StartEmpty, import each document into a CDcmSimpleKO, resolve its references against the parent
 * study into a KOReferenceTree, make instances from that tree and end with Finish, which sets the
 * counts and the SOP index. A tree serves one document, while m_referencedSeries gathers the
 * series UIDs of all of them for lookup by index. A reference whose instance the study does not
 * hold is left out, so the referenced series must be in the study before construction.
 * ParseKeyImageObject stands apart: it fills a CDcmSimpleKO from a file.
 */
#include "api/study/VDataKOSeriesInfo.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/NumberText.h"
#include "Keldra/DcmSimpleKO.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLoader.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VShareLogin.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VAVLTree.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/seriesinfo/reader/VSeriesReader.h"
#include "base/Exception.h"
#include "base/File.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace datakoseries {
// DICOM tags with the group in the high 16 bits and the element in the low 16: 0x0008103E is
// (0008,103E).
constexpr unsigned long kContentDate = 0x00080023;
constexpr unsigned long kModality = 0x00080060;
constexpr unsigned long kSeriesDescription = 0x0008103E;
constexpr unsigned long kSeriesInstanceUID = 0x0020000E;
constexpr unsigned long kSeriesNumber = 0x00200011;

using corbant::ToInt;

// The frame numbers of one reference: an empty number, or "0", is frame 1.
std::vector<int> FrameNumbers(const CString& text)
{
    // The text is a backslash-separated list, as DICOM writes multiple values: "2\0\5" gives 2, 1,
    // 5. Text without a separator gives one number, so empty text gives just frame 1. Order and
    // duplicates are kept here; AddReferenceFrame does the sorting.
    std::vector<int> frames;
    int start = 0;
    while (true) {
        const int end = text.Find(L'\\', start);
        CString piece = text.Mid(start, end < 0 ? text.GetLength() - start : end - start);
        piece.Trim();
        frames.push_back(piece.IsEmpty() || piece.CompareNoCase(L"0") == 0 ? 1 : ToInt(piece));
        if (end < 0)
            return frames;
        start = end + 1;
    }
}

// The common shape of the three reference lists of a key object. Composite and waveform references
// carry no frame text, which FrameNumbers turns into frame 1, so they pass through the same code
// as images.
struct Reference {
    CString seriesUID;
    CString sopClassUID;
    CString sopInstanceUID;
    CString frames;
};

// Image references with their frames, then the other composite and waveform references.
std::vector<Reference> ReferencesOf(const CDcmSimpleKO& ko)
{
    std::vector<Reference> references;
    for (const KIObject& image : ko.ImageList)
        references.push_back({image.SeriesUID, image.SOPClassUID, image.SOPInstanceUID, image.FrameNumbers});
    for (const KCObject& composite : ko.CompositeList)
        references.push_back({composite.SeriesUID, composite.SOPClassUID, composite.SOPInstanceUID, CString()});
    for (const KWObject& waveform : ko.WaveformList)
        references.push_back({waveform.SeriesUID, waveform.SOPClassUID, waveform.SOPInstanceUID, CString()});
    return references;
}

CString ValueOf(CDcmObject* object, unsigned long tag)
{
    // A tag that cannot be read counts as empty text, so the constructor can copy every attribute
    // without checking each one.
    CString text;
    if (object->GetValue(tag, text) != DCM_SUCCESS)
        text.Empty();
    return text;
}
} // namespace datakoseries

CVDataKOSeriesInfo::CVDataKOSeriesInfo(IXMLDOMNodePtr seriesNode, CVDataStudyInfo* study)
{
    // Must come first: it sets the parent study, which ReadDocument asks for the open type and
    // AddReferenceFrame searches for the marked instances.
    StartEmpty(study);
    if (seriesNode) {
        ReadWorklistElements(seriesNode);
        // Each "instance" child is one key object document. Its references are appended to those
        // of the documents before it, so the list follows document order first.
        IXMLDOMNodeListPtr documents = SelectNodes(seriesNode, L"instance");
        for (long i = 0; documents && i < documents->Getlength(); ++i)
            ReadDocument(documents->Getitem(i));
    }
    // Runs for a null node too, which leaves a finished key object series with no instances.
    Finish();
}

CVDataKOSeriesInfo::CVDataKOSeriesInfo(CDcmObject* keyObject, CVDataStudyInfo* study)
{
    StartEmpty(study);
    if (keyObject != nullptr) {
        using namespace datakoseries;
        CVSeriesAttributes& attributes = Attributes();
        if (study != nullptr)
            attributes.SetStudyUID(study->GetStudyUID());
        attributes.SetSeriesNo(ValueOf(keyObject, kSeriesNumber));
        attributes.SetModality(ValueOf(keyObject, kModality));
        attributes.SetSeriesUID(ValueOf(keyObject, kSeriesInstanceUID));
        // Read back from the attribute just set, so this has to follow SetSeriesUID.
        attributes.SetOriginalSeriesUID(attributes.GetSeriesUID(0));
        // The series date is taken from the document's content date.
        attributes.SetSeriesDate(ValueOf(keyObject, kContentDate));
        attributes.SetSeriesDescription(ValueOf(keyObject, kSeriesDescription));
        CDcmSimpleKO ko;
        ko.Import(keyObject);
        TakeKOTexts(ko);
        KOReferenceTree tree;
        MakeReferenceSeriesInfo(ko, &tree);
        // No document source: the object was handed in directly, so there is no file location,
        // login or instance key to record on the reference instances.
        MakeReferenceInstances(tree, nullptr);
    }
    Finish();
}

// The reference instances belong to this series and go with it.
CVDataKOSeriesInfo::~CVDataKOSeriesInfo()
{
    m_referencedSeries.clear();
}

CString CVDataKOSeriesInfo::GetSeriesUID(int original, int index)
{
    // The base class answers for the series itself, and there original picks the UID. For a
    // referenced series original has no effect: with two of them, index 0 and 1 give their UIDs,
    // while 2 or -2 throws.
    if (index == -1)
        return CVDataSeriesInfo::GetSeriesUID(original, index);
    if (index < 0 || index >= static_cast<int>(m_referencedSeries.size()))
        throw CInvalidArgException();
    return m_referencedSeries[static_cast<size_t>(index)];
}

CString CVDataKOSeriesInfo::GetRealModality()
{
    CVDataStudyInfo* study = GetParentStudy();
    if (study == nullptr || m_referencedSeries.empty())
        return CString();
    // Looked up in the study at each call rather than stored, so the answer follows what the study
    // holds at that moment.
    CVDataSeriesInfo* series = study->GetSeriesInfo(m_referencedSeries.front(), 0);
    return series != nullptr ? series->GetModality() : CString();
}

void CVDataKOSeriesInfo::StartEmpty(CVDataStudyInfo* study)
{
    SetParentStudy(study);
    State().SetStatus(0);
    State().SetOpened(1);
    CVSeriesInstances& instances = Instances();
    instances.SetInstanceCount(0);
    instances.SetConcateImageCount(0);
    instances.SetShownImageCount(0);
    instances.NewSOPIndex();
}

void CVDataKOSeriesInfo::TakeKOTexts(const CDcmSimpleKO& ko)
{
    Attributes().SetKOInfo(ko.DocumentTitle.CodeMeaning, ko.TitleModifier.CodeMeaning, ko.ObserverName, ko.Description,
                           ko.ObservationDateTime);
}

void CVDataKOSeriesInfo::ReadWorklistElements(const IXMLDOMNodePtr& seriesNode)
{
    CVSeriesReader(*this).ReadSeriesElements(seriesNode);
    // The original UID is copied from the one the reader has just taken from the element, so the
    // order of these two calls matters.
    Attributes().SetOriginalSeriesUID(Attributes().GetSeriesUID(0));
    if (IXMLDOMNodePtr info = SelectSingleNode(seriesNode, L"series_info"))
        Attributes().ParseSeriesInfo(GetNodeText(info));
}

void CVDataKOSeriesInfo::ReadDocument(const IXMLDOMNodePtr& instanceNode)
{
    DocumentSource source;
    GetNodeTextByXPath(instanceNode, L"file_location", source.fileLocation);
    GetNodeTextByXPath(instanceNode, L"sop_instance_uid", source.sopInstanceUID);
    CString loginInfo;
    GetNodeTextByXPath(instanceNode, L"login_info", loginInfo);
    GetNodeTextByXPath(instanceNode, L"instance_key", source.instanceKey);

    // Without a parent study the open type counts as 0, which takes the ParseFilePathInfo way
    // below.
    const int openType = GetParentStudy() != nullptr ? GetParentStudy()->GetOpenType() : 0;
    // A temporary instance that exists only to fetch the document's header. It is never listed in
    // the series, so it does not show up in the counts or the SOP index.
    auto document = std::make_unique<CVDataInstanceInfo>(0, IXMLDOMNodePtr(), this, openType);
    // With open type 3 the location is used unparsed as the instance's first file path; with the
    // others it is path information that has to be parsed.
    if (openType == 3) {
        std::vector<CString>& paths = document->Identity().GetFilePathList();
        if (paths.empty())
            paths.push_back(source.fileLocation);
        else
            paths.front() = source.fileLocation;
    } else {
        document->Locations().ParseFilePathInfo(source.fileLocation);
    }
    // The login text becomes shared login objects at once; no copy of it is kept.
    document->Locations().ParseLoginInfo(loginInfo);
    // Copies the shared pointers, so the logins outlive the temporary document and can be handed
    // to the reference instances after it is gone.
    source.logins = document->Locations().GetShareLogins();
    CVShareLogin::Wipe(loginInfo);
    CDcmObject* header = CVSeriesReader::RequestHeader(document.get(), corbant::kLoaderRequestHeader);
    if (header == nullptr) {
        ZeltoTraceEx(L"[ CVDataKOSeriesInfo ] Error - Header is NULL! Skip current series!!!\n");
        // Only this document is skipped; the loop in the constructor goes on with the next one.
        return;
    }
    // The header belongs to the document's image store: read it before the document goes.
    CDcmSimpleKO ko;
    ko.Import(header);
    // From here on only ko and source are used, and neither points into the document or its
    // header.
    document.reset();
    TakeKOTexts(ko);
    KOReferenceTree tree;
    MakeReferenceSeriesInfo(ko, &tree);
    MakeReferenceInstances(tree, &source);
}

int CVDataKOSeriesInfo::MakeReferenceSeriesInfo(CDcmSimpleKO& ko, KOReferenceTree* tree)
{
    if (tree == nullptr)
        return 0;
    // A reference lacking one of its three UIDs is skipped. The others are added once per frame:
    // an image with frames "3\1" makes two calls, which end up in one instance node with frames 1,
    // 3.
    for (const datakoseries::Reference& reference : datakoseries::ReferencesOf(ko)) {
        if (reference.seriesUID.IsEmpty() || reference.sopClassUID.IsEmpty() || reference.sopInstanceUID.IsEmpty())
            continue;
        for (const int frame : datakoseries::FrameNumbers(reference.frames))
            AddReferenceFrame(*tree, reference.seriesUID, reference.sopInstanceUID, frame);
    }
    return tree->empty() ? 0 : 1;
}

void CVDataKOSeriesInfo::AddReferenceFrame(KOReferenceTree& tree, const CString& seriesUID,
                                           const CString& sopInstanceUID, int frame)
{
    CVDataStudyInfo* study = GetParentStudy();
    CVDataSeriesInfo* series = study != nullptr ? study->GetSeriesInfo(seriesUID, sopInstanceUID) : nullptr;
    // The overload taking a SOP instance UID lets the study pick the series by both UIDs. If
    // study, series or instance is missing, the reference is dropped before any node is made, so
    // the tree holds no series without instances.
    CVDataInstanceInfo* instance = series != nullptr ? series->GetInstanceInfo(sopInstanceUID) : nullptr;
    if (instance == nullptr)
        return;
    // Series nodes keep the order in which they are first referenced; their number is stored but
    // not used for sorting. That order becomes the index order of GetSeriesUID.
    auto seriesNode = std::find_if(tree.begin(), tree.end(),
                                   [&](const auto& node) { return node->uid.CompareNoCase(seriesUID) == 0; });
    if (seriesNode == tree.end()) {
        auto node = std::make_unique<_KO_REFERENCE_INFO>();
        node->number = datakoseries::ToInt(series->GetSeriesNO());
        node->uid = seriesUID;
        tree.push_back(std::move(node));
        // Taken anew because push_back may move the vector's storage and invalidate the old
        // iterator.
        seriesNode = tree.end() - 1;
    }
    auto& instances = (*seriesNode)->instances;
    auto instanceNode = std::find_if(instances.begin(), instances.end(), [&](const auto& node) {
        return node->uid.CompareNoCase(sopInstanceUID) == 0;
    });
    if (instanceNode != instances.end()) {
        auto& frames = (*instanceNode)->frames;
        // Keeps the frames ascending: adding 2 to 1, 3 gives 1, 2, 3. A frame marked twice is
        // stored twice.
        frames.insert(std::upper_bound(frames.begin(), frames.end(), frame), frame);
        return;
    }
    auto node = std::make_unique<_KO_REFERENCE_INFO>();
    node->number = instance->GetInstanceNo();
    node->uid = sopInstanceUID;
    node->frames.push_back(frame);
    // Instances are kept in ascending instance number, and upper_bound puts a new one after those
    // with the same number, so equal numbers stay in order of reference.
    const auto before = std::upper_bound(instances.begin(), instances.end(), node->number,
                                         [](int number, const auto& other) { return number < other->number; });
    instances.insert(before, std::move(node));
}

void CVDataKOSeriesInfo::MakeReferenceInstances(const KOReferenceTree& tree, const DocumentSource* source)
{
    CVDataStudyInfo* study = GetParentStudy();
    for (const auto& seriesNode : tree) {
        // One entry per series node of each document, so a series referenced by two documents
        // appears twice and the indexes count both.
        m_referencedSeries.push_back(seriesNode->uid);
        for (const auto& instanceNode : seriesNode->instances) {
            CVDataSeriesInfo* series =
                study != nullptr ? study->GetSeriesInfo(seriesNode->uid, instanceNode->uid) : nullptr;
            CVDataInstanceInfo* original = series != nullptr ? series->GetInstanceInfo(instanceNode->uid) : nullptr;
            if (original == nullptr)
                continue;
            // The copy takes the marked frames from the tree node and the current list length as
            // its index. It is a separate record with this series as parent; the original stays
            // with its own series.
            auto reference = std::make_unique<CVDataInstanceInfo>(original, this, Instances().GetListedCount(), 1,
                                                                  &instanceNode->frames);
            reference->Identity().SetParentStudy(study);
            if (source != nullptr) {
                reference->Identity().SetKOSeriesUID(seriesNode->uid);
                if (!source->instanceKey.IsEmpty())
                    reference->Identity().SetKOInstanceKey(source->instanceKey);
                if (!source->sopInstanceUID.IsEmpty())
                    reference->Identity().SetKOSOPInstanceUID(source->sopInstanceUID);
                reference->Identity().SetReferedFileLocation(source->fileLocation);
                reference->Identity().SetReferedShareLogins(source->logins);
            }
            // Marks the original's frames in the study. Marks count from 1 and f from 0: in an
            // image whose frames have no numbers, mark 3 matches f = 2. The study cannot be null
            // here, because original was found through it.
            for (const int number : instanceNode->frames)
                for (int f = 0; f < original->GetFrameCount(); ++f) {
                    const CVDataFrameInfo* frame = original->GetFrameInfo(f);
                    // A frame that no reader numbered (an image of a medium's directory)
                    // counts by its position, as the copy above takes it.
                    const int own = frame == nullptr ? 0 : frame->GetFrameNumber() > 0 ? frame->GetFrameNumber() : f + 1;
                    if (own == number)
                        study->SetAsKeyImage(instanceNode->uid, f);
                }
            // An original laid out from its own header (a medium's file) has no archive record
            // that the loader could lay the copy out by: the copy reads the header too.
            if (original->Identity().IsInfoUpdatedFromHeader() != 0)
                CVSeriesReader::RequestHeader(reference.get(), corbant::kLoaderRequestHeaderForInstance);
            // Ownership moves to the series here, so every use of reference has to come before
            // this line.
            Instances().ListOwn(std::move(reference));
        }
    }
}

void CVDataKOSeriesInfo::Finish()
{
    // The lock covers the counts and the index together, so another thread holding it never sees
    // new counts with an old index. Each reference instance counts as one image, however many
    // frames are marked in it.
    CVSeriesInstances& instances = Instances();
    Lock lock(instances.Mutex());
    State().SetKeyObject(1);
    const int listed = instances.GetListedCount();
    instances.SetInstanceCount(listed);
    instances.SetConcateImageCount(listed);
    instances.SetShownImageCount(listed);
    instances.NewSOPIndex();
    instances.BuildSOPIndexFrom(0);
}

int CVDataKOSeriesInfo::ParseKeyImageObject(CString folder, CString fileName, CString extra, CDcmSimpleKO& ko)
{
    // With an empty file name, folder is taken as the complete path.
    const CString path = fileName.IsEmpty() ? folder : folder + L"/" + fileName;
    char marker[4] = {};
    {
        CFile file;
        // A Part 10 file has a 128-byte preamble followed by the four letters "DICM", hence at
        // least 132 bytes. If the file is shorter or does not open, marker stays zero and the
        // branch for files without a preamble is taken.
        if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary) && file.GetLength() >= 132) {
            file.Seek(128, CFile::begin);
            file.Read(marker, 4);
        }
    }
    // The probing file above is closed at the end of its block, before the DICOM object opens the
    // same path.
    CDcmObject object;
    auto* app = GetGlobalObject<CDcmApp>(corbant::kGlobalDcmApp);
    // Compares exactly four characters, since marker has no terminating zero.
    if (std::equal(marker, marker + 4, "DICM")) {
        if (app != nullptr && object.Open(path) == DCM_SUCCESS)
            object.ReadFile(*app, nullptr, nullptr);
    } else if (object.Create() == DCM_SUCCESS) {
        unsigned long errorTag = 0;
        // Without the marker there is no file header to name a transfer syntax, so the data is
        // read as implicit little endian, DICOM's default.
        object.ReadStreamFile(0, 0xFFFFFFFF, IMPLICIT_LITTLE_ENDIAN, &errorTag, path);
    }
    ko.Import(&object);
    object.Close();
    return 2;
}
