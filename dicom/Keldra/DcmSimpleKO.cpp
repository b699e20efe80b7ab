/*
 * Turns a key object record into the attributes of a DICOM object and back. Export writes the
 * document header, then the content items, then the evidence tree of study, series and instance.
 * Import reads the content items before the evidence, because the evidence only adds study and
 * series UIDs to references already in the lists. The writing helpers share one Writes object, so
 * a failed write surfaces in the result of Export. Sequences are read with a first call such as
 * GetValue and then its Next counterpart until that stops returning DCM_SUCCESS.
 */
#include "Keldra/DcmSimpleKO.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/ObjectText.h"
#include "Keldra/SOPClassKind.h"

#include <algorithm>

namespace {

using ambrel::ReadText;

namespace tag {
// The upper 16 bits are the group and the lower 16 the element, so 0x0040A730 stands for
// (0040,A730).
constexpr unsigned long SOPClassUID = 0x00080016;
constexpr unsigned long SOPInstanceUID = 0x00080018;
constexpr unsigned long RetrieveAETitle = 0x00080054;
constexpr unsigned long Modality = 0x00080060;
constexpr unsigned long MappingResource = 0x00080105;
constexpr unsigned long ReferencedSeriesSequence = 0x00081115;
constexpr unsigned long ReferencedSOPClassUID = 0x00081150;
constexpr unsigned long ReferencedSOPInstanceUID = 0x00081155;
constexpr unsigned long ReferencedFrameNumber = 0x00081160;
constexpr unsigned long ReferencedSOPSequence = 0x00081199;
constexpr unsigned long StudyInstanceUID = 0x0020000D;
constexpr unsigned long SeriesInstanceUID = 0x0020000E;
constexpr unsigned long RelationshipType = 0x0040A010;
constexpr unsigned long ObservationDateTime = 0x0040A032;
constexpr unsigned long ValueType = 0x0040A040;
constexpr unsigned long ConceptNameCodeSequence = 0x0040A043;
constexpr unsigned long ContinuityOfContent = 0x0040A050;
constexpr unsigned long ReferencedWaveformChannels = 0x0040A0B0;
constexpr unsigned long PersonName = 0x0040A123;
constexpr unsigned long TextValue = 0x0040A160;
constexpr unsigned long ConceptCodeSequence = 0x0040A168;
constexpr unsigned long CurrentRequestedProcedureEvidenceSequence = 0x0040A375;
constexpr unsigned long ContentTemplateSequence = 0x0040A504;
constexpr unsigned long ContentSequence = 0x0040A730;
constexpr unsigned long TemplateIdentifier = 0x0040DB00;
} // namespace tag

constexpr wchar_t kKeyObjectSOPClass[] = L"1.2.840.10008.5.1.4.1.1.88.59";

// Arguments are code value, coding scheme and meaning. Export writes these as concept names and
// ReadContentItem recognises items by them, so a changed value breaks reading of documents already
// written. kObserverType and kPerson are used for writing only.
const DcmCode kTitleModifier(L"113011", L"DCM", L"Document Title Modifier");
const DcmCode kLanguage(L"121049", L"DCM", L"Language of Content Item and Descendents");
const DcmCode kObserverType(L"121005", L"DCM", L"Observer Type");
const DcmCode kPerson(L"121006", L"DCM", L"Person");
const DcmCode kPersonObserverName(L"121008", L"DCM", L"Person Observer Name");
const DcmCode kDescription(L"113012", L"DCM", L"Key Object Description");

// Remembers whether every write went through.
class Writes {
public:
    // The call on the right has already run when m_ok is looked at, so later writes still happen
    // after a failure. Once false, the result stays false.
    void operator+=(DCMRESULT result) { m_ok = m_ok && result == DCM_SUCCESS; }
    bool Ok() const { return m_ok; }

private:
    bool m_ok = true;
};

// A multi-valued text ("1\2\3") as separate values, and back.
void WriteValues(CDcmObjectCommon& object, unsigned long tagValue, const CString& text, Writes& writes)
{
    int start = 0;
    bool first = true;
    // For "1\2\3" (length 5) start takes the values 0, 2 and 4, and then 6 ends the loop. The
    // comparison includes the length itself, so an empty text writes one empty value and a
    // trailing backslash adds an empty last one.
    while (start <= text.GetLength()) {
        int end = text.Find(L'\\', start);
        if (end < 0)
            end = text.GetLength();
        const CString value = text.Mid(start, end - start);
        // The first value goes through SetValue, the following ones are added behind it with
        // SetNextValue.
        writes += first ? object.SetValue(tagValue, value) : object.SetNextValue(tagValue, value);
        first = false;
        start = end + 1;
    }
}

CString ReadValues(CDcmObjectCommon& object, unsigned long tagValue)
{
    // Joins the values in the order read, so "1", "2" and "3" give "1\2\3" again. If the first
    // read fails, the result is an empty string.
    CString all;
    CString value;
    if (object.GetValue(tagValue, value) != DCM_SUCCESS)
        return all;
    all = value;
    while (object.GetNextValue(tagValue, value) == DCM_SUCCESS)
        all += L"\\" + value;
    return all;
}

// Fills in what the content items have in common. Callers attach the item to its sequence first
// and fill it afterwards. A null conceptCode leaves the concept name out, as the reference items
// do.
void BeginContentItem(CDcmItem& item, const wchar_t* valueType, const wchar_t* relationship,
                      const DcmCode* conceptCode, Writes& writes)
{
    writes += item.SetValue(tag::ValueType, CString(valueType));
    writes += item.SetValue(tag::RelationshipType, CString(relationship));
    if (conceptCode != nullptr)
        writes += item.SetCode(tag::ConceptNameCodeSequence, *conceptCode);
}

// The scheme compared is fixed to DCM, which the constants above carry as well.
bool IsConcept(const DcmCode& code, const DcmCode& conceptCode)
{
    return code.Compare(conceptCode.CodeValue, L"DCM", L"") == 0;
}

// Appends one content item per reference, behind the descriptive items Export has already added.
// The study and series UIDs are not written here; they appear only in the evidence.
void WriteReferenceItems(CDcmObject& object, const CDcmSimpleKO& record, Writes& writes)
{
    for (const KCObject& ref : record.CompositeList) {
        CDcmItem item(1);
        writes += object.CreateNextItem(tag::ContentSequence, CString(), &item);
        BeginContentItem(item, L"COMPOSITE", L"CONTAINS", nullptr, writes);
        writes += item.SetRefSOP(tag::ReferencedSOPSequence, ref.SOPClassUID, ref.SOPInstanceUID);
    }
    for (const KIObject& ref : record.ImageList) {
        CDcmItem item(1);
        writes += object.CreateNextItem(tag::ContentSequence, CString(), &item);
        BeginContentItem(item, L"IMAGE", L"CONTAINS", nullptr, writes);
        // The reference item is built by hand instead of with SetRefSOP, because frames,
        // presentation state and AE title have to go into that same item.
        CDcmItem sop(1);
        writes += item.CreateItem(tag::ReferencedSOPSequence, CString(), &sop);
        writes += sop.SetValue(tag::ReferencedSOPClassUID, ref.SOPClassUID);
        writes += sop.SetValue(tag::ReferencedSOPInstanceUID, ref.SOPInstanceUID);
        // Tested here because WriteValues would write an empty value for an empty text.
        if (!ref.FrameNumbers.IsEmpty())
            WriteValues(sop, tag::ReferencedFrameNumber, ref.FrameNumbers, writes);
        // The presentation state is a reference nested inside the reference to the image. It is
        // written only when both its class and its instance UID are set.
        if (!ref.PresentationSOPClassUID.IsEmpty() && !ref.PresentationSOPInstanceUID.IsEmpty())
            writes += sop.SetRefSOP(tag::ReferencedSOPSequence, ref.PresentationSOPClassUID,
                                    ref.PresentationSOPInstanceUID);
        if (!ref.RetrieveAETitle.IsEmpty())
            writes += sop.SetValue(tag::RetrieveAETitle, ref.RetrieveAETitle);
    }
    for (const KWObject& ref : record.WaveformList) {
        CDcmItem item(1);
        writes += object.CreateNextItem(tag::ContentSequence, CString(), &item);
        BeginContentItem(item, L"WAVEFORM", L"CONTAINS", nullptr, writes);
        CDcmItem sop(1);
        writes += item.CreateItem(tag::ReferencedSOPSequence, CString(), &sop);
        writes += sop.SetValue(tag::ReferencedSOPClassUID, ref.SOPClassUID);
        writes += sop.SetValue(tag::ReferencedSOPInstanceUID, ref.SOPInstanceUID);
        // Without channels the attribute is left out, as with the frame numbers of an image.
        if (!ref.WaveformChannels.IsEmpty())
            WriteValues(sop, tag::ReferencedWaveformChannels, ref.WaveformChannels, writes);
    }
}

// Builds the tree in one pass over a sorted list, opening a new item when a UID differs from the
// one before. Within one study, two instances in series A and one in series B give one study item,
// two series items and 2 + 1 references.
void WriteEvidence(CDcmObject& object, const CDcmSimpleKO& record, Writes& writes)
{
    // The copies are plain KCObject values, so the three lists fit into one vector. Frames,
    // channels and presentation state are dropped, and the record itself keeps its order.
    std::vector<KCObject> evidence(record.CompositeList.begin(), record.CompositeList.end());
    evidence.insert(evidence.end(), record.ImageList.begin(), record.ImageList.end());
    evidence.insert(evidence.end(), record.WaveformList.begin(), record.WaveformList.end());
    // Sorting brings references of the same study and series together. Without it, a UID that
    // comes back later in the lists would open a second item for the same study or series.
    std::stable_sort(evidence.begin(), evidence.end());

    CDcmItem study(1);
    CDcmItem series(1);
    // The flags make the first reference open its items even if its UIDs are empty and therefore
    // equal to the initial strings.
    bool haveStudy = false;
    bool haveSeries = false;
    CString studyUID;
    CString seriesUID;
    for (const KCObject& ref : evidence) {
        if (!haveStudy || ref.StudyUID != studyUID) {
            writes += object.CreateNextItem(tag::CurrentRequestedProcedureEvidenceSequence, CString(), &study);
            writes += study.SetValue(tag::StudyInstanceUID, ref.StudyUID);
            studyUID = ref.StudyUID;
            haveStudy = true;
        }
        // A new study alone does not start a new series item.
        if (!haveSeries || ref.SeriesUID != seriesUID) {
            writes += study.CreateNextItem(tag::ReferencedSeriesSequence, CString(), &series);
            writes += series.SetValue(tag::SeriesInstanceUID, ref.SeriesUID);
            // The AE title takes no part in the sort order, so the series gets the title of
            // whichever reference opens it.
            if (!ref.RetrieveAETitle.IsEmpty())
                writes += series.SetValue(tag::RetrieveAETitle, ref.RetrieveAETitle);
            seriesUID = ref.SeriesUID;
            haveSeries = true;
        }
        // Runs for every reference, including the one that has just opened the series.
        writes += series.SetNextRefSOP(tag::ReferencedSOPSequence, ref.SOPClassUID, ref.SOPInstanceUID);
    }
}

// Adds one entry to the matching list for each reference in the content item. Study and series are
// passed as null because a content item does not hold them; ReadEvidence supplies them later.
void ReadReferences(CDcmItem& item, const CString& valueType, CDcmSimpleKO& record)
{
    CDcmItem sop(1);
    for (DCMRESULT r = item.GetValue(tag::ReferencedSOPSequence, &sop); r == DCM_SUCCESS;
         r = item.GetNextValue(tag::ReferencedSOPSequence, &sop)) {
        const CString sopClass = ReadText(sop, tag::ReferencedSOPClassUID);
        const CString sopInstance = ReadText(sop, tag::ReferencedSOPInstanceUID);
        if (valueType == L"COMPOSITE") {
            record.CompositeList.emplace_back(nullptr, nullptr, sopClass, sopInstance, nullptr);
        } else if (valueType == L"IMAGE") {
            KIObject image(nullptr, nullptr, sopClass, sopInstance,
                           ReadValues(sop, tag::ReferencedFrameNumber), nullptr, nullptr,
                           ReadText(sop, tag::RetrieveAETitle));
            // The result is not checked, since the presentation state is optional and the image is
            // added either way.
            sop.GetRefSOP(tag::ReferencedSOPSequence, image.PresentationSOPClassUID,
                          image.PresentationSOPInstanceUID);
            record.ImageList.push_back(image);
        } else {
            // ReadContentItem passes on only three value types, so what remains here is WAVEFORM.
            record.WaveformList.emplace_back(nullptr, nullptr, sopClass, sopInstance,
                                             ReadValues(sop, tag::ReferencedWaveformChannels), nullptr);
        }
    }
}

// Value type and relationship must both fit, and for the descriptive items the concept name too.
// An item that fits no branch is skipped without an error, for instance the Observer Type item
// that Export writes. A second description replaces the first, while references accumulate.
void ReadContentItem(CDcmItem& item, CDcmSimpleKO& record)
{
    const CString valueType = ReadText(item, tag::ValueType);
    const CString relationship = ReadText(item, tag::RelationshipType);
    DcmCode conceptCode;
    // The result is ignored because reference items come without a concept name and are recognised
    // by value type and relationship alone.
    item.GetCode(tag::ConceptNameCodeSequence, conceptCode);
    if (valueType == L"CODE" && relationship == L"HAS CONCEPT MOD" && IsConcept(conceptCode, kTitleModifier))
        item.GetCode(tag::ConceptCodeSequence, record.TitleModifier);
    else if (valueType == L"CODE" && relationship == L"HAS CONCEPT MOD" && IsConcept(conceptCode, kLanguage))
        item.GetCode(tag::ConceptCodeSequence, record.Language);
    else if (valueType == L"PNAME" && relationship == L"HAS OBS CONTEXT" &&
             IsConcept(conceptCode, kPersonObserverName))
        record.ObserverName = ReadText(item, tag::PersonName);
    else if (valueType == L"TEXT" && relationship == L"CONTAINS" && IsConcept(conceptCode, kDescription))
        record.Description = ReadText(item, tag::TextValue);
    else if ((valueType == L"COMPOSITE" || valueType == L"IMAGE" || valueType == L"WAVEFORM") &&
             relationship == L"CONTAINS")
        ReadReferences(item, valueType, record);
}

// The first reference of the lists (composites, images, waveforms) naming the instance.
KCObject* FindReference(CDcmSimpleKO& record, const CString& sopInstance)
{
    // The loops bind to the elements and not to copies, since the caller writes through the
    // returned pointer. That pointer holds only until the list it points into is changed.
    for (KCObject& ref : record.CompositeList)
        if (ref.SOPInstanceUID == sopInstance)
            return &ref;
    for (KIObject& ref : record.ImageList)
        if (ref.SOPInstanceUID == sopInstance)
            return &ref;
    for (KWObject& ref : record.WaveformList)
        if (ref.SOPInstanceUID == sopInstance)
            return &ref;
    // A normal outcome: the evidence may name an instance that no content item refers to, and
    // ReadEvidence then passes over it.
    return nullptr;
}

// Carries the study and series UIDs down from the outer levels of the tree to the matching
// reference in the record.
void ReadEvidence(CDcmObject& object, CDcmSimpleKO& record)
{
    CDcmItem study(1);
    for (DCMRESULT s = object.GetValue(tag::CurrentRequestedProcedureEvidenceSequence, &study);
         s == DCM_SUCCESS; s = object.GetNextValue(tag::CurrentRequestedProcedureEvidenceSequence, &study)) {
        const CString studyUID = ReadText(study, tag::StudyInstanceUID);
        CDcmItem series(1);
        for (DCMRESULT r = study.GetValue(tag::ReferencedSeriesSequence, &series); r == DCM_SUCCESS;
             r = study.GetNextValue(tag::ReferencedSeriesSequence, &series)) {
            const CString seriesUID = ReadText(series, tag::SeriesInstanceUID);
            CString sopClass;
            CString sopInstance;
            // The SOP class is delivered by the call but not compared; the instance UID alone
            // decides the match.
            for (DCMRESULT p = series.GetRefSOP(tag::ReferencedSOPSequence, sopClass, sopInstance);
                 p == DCM_SUCCESS; p = series.GetNextRefSOP(tag::ReferencedSOPSequence, sopClass, sopInstance)) {
                if (KCObject* ref = FindReference(record, sopInstance)) {
                    ref->StudyUID = studyUID;
                    ref->SeriesUID = seriesUID;
                }
            }
        }
    }
}

// The null test has to come first, as the type is asked through the pointer.
bool IsUsable(const CDcmObject* object)
{
    return object != nullptr && object->GetType() != DCMOBJECT_NONE;
}

} // namespace

void CDcmSimpleKO::Clear()
{
    DocumentTitle.Clear();
    TitleModifier.Clear();
    Language.Clear();
    ObserverName.Empty();
    Description.Empty();
    CompositeList.clear();
    ImageList.clear();
    WaveformList.clear();
}

// Reads the identifying UIDs from the object and lets its SOP class choose the list. There is no
// check for duplicates, so adding the same object twice gives two references.
DCMRESULT CDcmSimpleKO::AddReference(CDcmObject* object)
{
    if (!IsUsable(object))
        return DCM_FAILURE;
    const CString sopClass = ReadText(*object, tag::SOPClassUID);
    const CString study = ReadText(*object, tag::StudyInstanceUID);
    const CString series = ReadText(*object, tag::SeriesInstanceUID);
    const CString instance = ReadText(*object, tag::SOPInstanceUID);
    switch (GetSOPClassKind(sopClass)) {
    case SOPCLASS_COMPOSITE: CompositeList.emplace_back(study, series, sopClass, instance, nullptr); break;
    case SOPCLASS_IMAGE:
        // Frames and presentation state start out empty, so Export omits them unless the entry in
        // the public list is filled in afterwards. Only image references take the AE title from
        // the object.
        ImageList.emplace_back(study, series, sopClass, instance, nullptr, nullptr, nullptr,
                               ReadText(*object, tag::RetrieveAETitle));
        break;
    case SOPCLASS_WAVEFORM: WaveformList.emplace_back(study, series, sopClass, instance, nullptr, nullptr); break;
    case SOPCLASS_UNKNOWN: break;
    }
    return DCM_SUCCESS;
}

DCMRESULT CDcmSimpleKO::DeleteReference(CDcmObject*)
{
    return DCM_FAILURE;
}

DCMRESULT CDcmSimpleKO::Export(CDcmObject* object) const
{
    if (!IsUsable(object))
        return DCM_FAILURE;
    // Checked before the first write, so the object is still untouched when this fails.
    if (CompositeList.empty() && ImageList.empty() && WaveformList.empty())
        return DCM_FAILURE;
    // From here on failures are collected and nothing stops early, so the object can be partly
    // written when the result is DCM_FAILURE.
    Writes writes;
    writes += object->SetValue(tag::SOPClassUID, CString(kKeyObjectSOPClass));
    writes += object->SetValue(tag::Modality, CString(L"KO"));
    writes += object->SetValue(tag::ObservationDateTime, ObservationDateTime);
    CDcmItem templ(1);
    writes += object->CreateItem(tag::ContentTemplateSequence, CString(), &templ);
    writes += templ.SetValue(tag::MappingResource, CString(L"DCMR"));
    writes += templ.SetValue(tag::TemplateIdentifier, CString(L"2010"));
    // The document root is itself a content item, a CONTAINER whose concept name is the document
    // title. Import takes the title from the same attribute.
    writes += object->SetValue(tag::ValueType, CString(L"CONTAINER"));
    writes += object->SetCode(tag::ConceptNameCodeSequence, DocumentTitle);
    writes += object->SetValue(tag::ContinuityOfContent, CString(L"SEPARATE"));

    // Rebuilt from scratch, so that a second export does not append to the first.
    object->DeleteAttribute(tag::ContentSequence);
    object->DeleteAttribute(tag::CurrentRequestedProcedureEvidenceSequence);
    // The modifier counts as present once it has a code value; the optional parts below are left
    // out when empty in the same way.
    if (!TitleModifier.CodeValue.IsEmpty()) {
        CDcmItem item(1);
        writes += object->CreateNextItem(tag::ContentSequence, CString(), &item);
        BeginContentItem(item, L"CODE", L"HAS CONCEPT MOD", &kTitleModifier, writes);
        writes += item.SetCode(tag::ConceptCodeSequence, TitleModifier);
    }
    if (!Language.IsEmpty()) {
        CDcmItem item(1);
        writes += object->CreateNextItem(tag::ContentSequence, CString(), &item);
        BeginContentItem(item, L"CODE", L"HAS CONCEPT MOD", &kLanguage, writes);
        writes += item.SetCode(tag::ConceptCodeSequence, Language);
    }
    // An observer takes two items: the first says that the observer is a person, the second gives
    // the name. Import reads only the second.
    if (!ObserverName.IsEmpty()) {
        CDcmItem type(1);
        writes += object->CreateNextItem(tag::ContentSequence, CString(), &type);
        BeginContentItem(type, L"CODE", L"HAS OBS CONTEXT", &kObserverType, writes);
        writes += type.SetCode(tag::ConceptCodeSequence, kPerson);
        CDcmItem name(1);
        writes += object->CreateNextItem(tag::ContentSequence, CString(), &name);
        BeginContentItem(name, L"PNAME", L"HAS OBS CONTEXT", &kPersonObserverName, writes);
        writes += name.SetValue(tag::PersonName, ObserverName);
    }
    if (!Description.IsEmpty()) {
        CDcmItem item(1);
        writes += object->CreateNextItem(tag::ContentSequence, CString(), &item);
        BeginContentItem(item, L"TEXT", L"CONTAINS", &kDescription, writes);
        writes += item.SetValue(tag::TextValue, Description);
    }
    WriteReferenceItems(*object, *this, writes);
    WriteEvidence(*object, *this, writes);
    return writes.Ok() ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmSimpleKO::Import(CDcmObject* object)
{
    if (!IsUsable(object))
        return DCM_FAILURE;
    // This test stands before Clear, the first step that changes the record, so a rejected
    // document costs the caller nothing.
    CDcmItem probe(1);
    if (object->GetValue(tag::CurrentRequestedProcedureEvidenceSequence, &probe) != DCM_SUCCESS)
        return DCM_FAILURE;

    Clear();
    // Clear does not touch the time, so it is assigned separately here.
    ObservationDateTime = ReadText(*object, tag::ObservationDateTime);
    object->GetCode(tag::ConceptNameCodeSequence, DocumentTitle);
    CDcmItem item(1);
    // The same item object is refilled on each round, so ReadContentItem takes what it needs
    // before the next call.
    for (DCMRESULT r = object->GetValue(tag::ContentSequence, &item); r == DCM_SUCCESS;
         r = object->GetNextValue(tag::ContentSequence, &item))
        ReadContentItem(item, *this);
    ReadEvidence(*object, *this);
    return DCM_SUCCESS;
}
