// The study details of the medium's burn.xml copied into an open document before it goes to
// the viewer: report texts, study status and comments, per-image annotations and switches.
#include "Marnoc/WLDlgCDPublisher.h"

#include "Marnoc/ResultStudyItem.h"
#include "api/host/XmlHelpers.h"
#include "xml/XMLDOMNodeList.h"

#include <cwchar>

namespace cd_publisher_burn {

// Values read once per AddSpecialInfo call from the property element of burn.xml and then applied
// alike to the studies of the document. Two are held as the T or F text that goes straight into an
// element; anonymize is a bool because it only steers which values are copied.
struct Switches {
    CString burnXml;  // "T" when the transfer syntax is 0
    bool anonymize = false;
    CString ignoreTomoOrientation;
};

Switches ReadSwitches(const IXMLDOMNodePtr& burn)
{
    IXMLDOMNodePtr property = SelectSingleNode(burn, L"//property");
    CString transfer, anonymize, ignore;
    GetNodeTextByXPath(property, L"./transfer_syntax", transfer);
    GetNodeTextByXPath(property, L"./anonymize", anonymize);
    GetNodeTextByXPath(property, L"./ignore_tomo_verified_orientation", ignore);
    Switches switches;
    // wcstol gives 0 for text without leading digits, so an empty transfer_syntax counts as 0 and
    // yields T just as "0" does, while "1" yields F.
    switches.burnXml = std::wcstol(transfer.GetString(), nullptr, 10) == 0 ? L"T" : L"F";
    // This comparison is exact, so "t" or an empty text leaves the flag off. The next switch
    // differs: it takes "f" as well as "F", and anything else, an empty text included, becomes T.
    switches.anonymize = anonymize == L"T";
    switches.ignoreTomoOrientation = ignore.CompareNoCase(L"F") == 0 ? L"F" : L"T";
    return switches;
}

CString TextOf(const IXMLDOMNodePtr& node, LPCWSTR xpath)
{
    CString text;
    GetNodeTextByXPath(node, xpath, text);
    return text;
}

// The element under the parent whose child named by keyPath has exactly that text; the
// text is compared, never put into an XPath.
IXMLDOMNodePtr FindByKey(const IXMLDOMNodePtr& parent, LPCWSTR keyPath, const CString& key)
{
    // The match is the key element itself, one level below the wanted one, so the result is its
    // parent: for ./series/series_instance_uid that is the series element.
    IXMLDOMNodePtr keyNode = FindNodeByText(parent, keyPath, key);
    return keyNode ? GetParentNode(keyNode) : IXMLDOMNodePtr();
}

// A copy of the entry's element, text only, when the entry has it.
void CopyWhenPresent(IXMLDOMNodePtr target, const IXMLDOMNodePtr& entry, LPCWSTR name)
{
    IXMLDOMNodePtr source = SelectSingleNode(entry, CString(L"./") + name);
    if (source)
        AppendChildElement(target, name, GetNodeText(source), 0);
}

// Unlike CopyWhenPresent, this adds the element even when the entry has none, with an empty text.
void AppendAlways(IXMLDOMNodePtr target, const IXMLDOMNodePtr& entry, LPCWSTR name)
{
    AppendChildElement(target, name, TextOf(entry, CString(L"./") + name), 0);
}

// Each report becomes a report_info under the study, and the report keys are joined with bars into
// a single lookup_report: keys 12 and 15 give 12|15. Without reports lookup_report is still added,
// empty.
void AppendReports(IXMLDOMNodePtr study, const IXMLDOMNodePtr& entry)
{
    CString lookup;
    IXMLDOMNodeListPtr reports = SelectNodes(entry, L"./report");
    while (reports) {
        IXMLDOMNodePtr report = reports->nextNode();
        if (!report)
            break;
        IXMLDOMNodePtr info = AppendChildElement(study, L"report_info", CString(), 0);
        MergeChildElements(info, report, FALSE, TRUE);
        const CString key = TextOf(report, L"./report_key");
        // An empty joined text stands for "no key yet", so the bar goes only between keys and not
        // ahead of the first.
        if (lookup.IsEmpty())
            lookup = key;
        else
            lookup += L"|" + key;
    }
    AppendChildElement(study, L"lookup_report", lookup, 0);
}

void AppendInstanceDetails(IXMLDOMNodePtr instance, const IXMLDOMNodePtr& burnInstance)
{
    for (LPCWSTR name : {L"image_info", L"annotation_lob", L"image_info_ex", L"region_calibration", L"report_dttm",
                         L"title_codes", L"complete_stat", L"verify_stat", L"acq_dttm"})
        AppendAlways(instance, burnInstance, name);
    // These two can occur several times for one image, so each occurrence is copied in document
    // order, whereas the names above take one text each.
    for (LPCWSTR name : {L"frame_info", L"frame_info_ex"}) {
        IXMLDOMNodeListPtr frames = SelectNodes(burnInstance, CString(L"./") + name);
        while (frames) {
            IXMLDOMNodePtr frame = frames->nextNode();
            if (!frame)
                break;
            AppendChildElement(instance, name, GetNodeText(frame), 0);
        }
    }
}

void AppendSeriesDetails(IXMLDOMNodePtr series, const IXMLDOMNodePtr& entry)
{
    const IXMLDOMNodePtr burnSeries =
        FindByKey(entry, L"./series/series_instance_uid", TextOf(series, L"./series_instance_uid"));
    AppendAlways(series, burnSeries, L"bodypart");
    AppendAlways(series, burnSeries, L"series_dttm");
    for (LPCWSTR name : {L"series_size", L"series_info", L"seriesinfoex_size", L"ordinal", L"filter"})
        CopyWhenPresent(series, burnSeries, name);
    // The images are those already in the open document; burn.xml only supplies details for them
    // and adds no images of its own.
    IXMLDOMNodeListPtr instances = SelectNodes(series, L"./instance");
    while (instances) {
        IXMLDOMNodePtr instance = instances->nextNode();
        if (!instance)
            break;
        AppendInstanceDetails(instance, FindByKey(burnSeries, L"./instance/sop_instance_uid",
                                                  TextOf(instance, L"./sop_instance_uid")));
    }
}

// The study element as the report reads it, in a document of its own and without its series:
// a handle on the element itself would keep the whole open document, elements for every
// image, alive for the life of the list.
IXMLDOMNodePtr ReportPart(const IXMLDOMNodePtr& study)
{
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    if (!document)
        return study;
    // The shallow import brings the study element with its attributes but no children. The loop
    // below then imports the children one by one with their whole subtree, leaving out the series
    // elements.
    IXMLDOMNodePtr copy = document->appendChild(document->importNode(study, VARIANT_FALSE));
    IXMLDOMNodeListPtr children = study->GetchildNodes();
    for (IXMLDOMNodePtr child = children->nextNode(); child; child = children->nextNode())
        if (child->GetnodeType() != NODE_ELEMENT || child->GetnodeName() != L"series")
            copy->appendChild(document->importNode(child, VARIANT_TRUE));
    return copy;
}

// The copy does not follow later changes to the study, so this has to run after the last element
// has been added to it.
void KeepReportPart(CResultStudyItem* record, const IXMLDOMNodePtr& study)
{
    if (record != nullptr)
        record->studyNode = ReportPart(study);
}

} // namespace cd_publisher_burn

// Adds to the study elements in place and leaves a copy for the report on the matching list
// record. The callers run it before AppendRelatedStudies, because the //study search takes in each
// study of the document, and related ones added earlier would be processed too.
int CWLDlgCDPublisher::AddSpecialInfo(IXMLDOMDocumentPtr burn, IXMLDOMDocumentPtr document)
{
    using namespace cd_publisher_burn;
    const Switches switches = ReadSwitches(burn);
    IXMLDOMNodeListPtr studies = SelectNodes(document, L"//study");
    if (!studies)
        return 0;
    while (IXMLDOMNodePtr study = studies->nextNode()) {
        const CString uid = TextOf(study, L"./study_instance_uid");
        CResultStudyItem* record = FindStudyByUid(uid);
        // This is the live element, held only for the duration of the pass; KeepReportPart
        // replaces it by the detached copy on both ways out.
        if (record != nullptr)
            record->studyNode = study;
        const IXMLDOMNodePtr entry = FindByKey(burn, L"//study/study_instance_uid", uid);
        // The first study that burn.xml does not know ends the call with 0. Its report part is
        // kept without burn details, and the studies after it are left as they were.
        if (!entry) {
            KeepReportPart(record, study);
            return 0;
        }
        CString version;
        GetAttribute(entry, L"ver", version);

        for (LPCWSTR name : {L"refer_doctor", L"study_reason", L"source_aetitle", L"request_name", L"study_size",
                             L"patient_weight", L"institution", L"operator", L"specialty", L"perform_doctor",
                             L"study_comments", L"bodypart", L"user_comments", L"verify_dttm", L"department",
                             L"reqeust_doctor"})
            CopyWhenPresent(study, entry, name);
        const CString age = switches.anonymize ? CString() : TextOf(entry, L"./patient_age");
        AppendChildElement(study, L"burnxml", switches.burnXml, 0);
        AppendChildElement(study, L"patient_age", age, 0);
        AppendChildElement(study, L"lumeq", version == L"p" ? L"T" : L"F", 0);
        AppendChildElement(study, L"ignore_tomo_verified_orientation", switches.ignoreTomoOrientation, 0);

        IXMLDOMNodePtr info = AppendChildElement(study, L"study_info", CString(), 0);
        // With anonymize on and a list record at hand, the accession number is the one from the
        // record and not the one in burn.xml.
        const CString accession = switches.anonymize && record != nullptr ? record->strAccessNo : TextOf(entry, L"./access_no");
        // ID, name, sex and birth date come from the list record, not from burn.xml, and are empty
        // without a record. The age is the value worked out above, blank when anonymize is on.
        const CString fromRecord[][2] = {
            {L"patient_id", record != nullptr ? record->strPatientID : CString()},
            {L"patient_name", record != nullptr ? record->strPatientName : CString()},
            {L"patient_sex", record != nullptr ? record->strPatientSex : CString()},
            {L"patient_birth_dttm", record != nullptr ? record->strPatientBirthDttm : CString()},
            {L"patient_age", age},
        };
        for (const auto& [name, value] : fromRecord)
            AppendChildElement(info, name, value, 0);
        for (LPCWSTR name : {L"study_dttm", L"study_stat", L"addendum_stat", L"study_comments", L"user_comments",
                             L"modality"})
            AppendAlways(info, entry, name);
        AppendChildElement(info, L"bodyparts", TextOf(entry, L"./bodypart"), 0);
        AppendAlways(info, entry, L"study_desc");
        AppendChildElement(info, L"access_no", accession, 0);

        AppendReports(study, entry);
        IXMLDOMNodeListPtr seriesNodes = SelectNodes(study, L"./series");
        while (seriesNodes) {
            IXMLDOMNodePtr series = seriesNodes->nextNode();
            if (!series)
                break;
            AppendSeriesDetails(series, entry);
        }
        KeepReportPart(record, study);
    }
    return 1;
}
