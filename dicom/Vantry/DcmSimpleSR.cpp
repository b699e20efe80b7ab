/*
 * Maps a flat report record to and from a DICOM SR content tree. Export writes the document
 * attributes and the root container, then hands the root to the virtual OnExport, which appends
 * the content items. Import checks the root, clears the record and passes the children of the root
 * to the virtual OnImport. Both directions identify items by value type and concept, so a change
 * on one side needs the same change on the other. Results are gathered in a Writes object, so an
 * export that has begun runs to its end even after a failed write.
 */
#include "Vantry/DcmSimpleSR.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Ambrel/DcmSRItem.h"
#include "Vantry/SRContent.h"

using namespace vantry;

CDcmSimpleSR::CDcmSimpleSR() : Complete(0), Verified(0)
{
    // Qualified because a virtual call from a constructor would not reach a subclass's override;
    // CDcmSimpleSR001 runs its own Clear in its constructor.
    CDcmSimpleSR::Clear();
}

// Import calls this virtually, so an override has to call this version as well to get the base
// fields emptied.
void CDcmSimpleSR::Clear()
{
    DocumentTitle.Clear();
    Language.Clear();
    Complete = 0;
    Verified = 0;
    ObserverID.Empty();
    ObserverName.Empty();
    VerifyingOrganization.Empty();
    VerifyingObserverID.Empty();
    VerifyingObserverName.Empty();
    History.Empty();
    Findings.Empty();
    Addendum.Empty();
    Conclusions.Empty();
    ImageList.clear();
}

// The child gets its header attributes before it joins the parent; callers then write the value,
// such as TextValue, through the same child handle. Later steps still run after a failed one, and
// one failure is enough for DCM_FAILURE.
DCMRESULT CDcmSimpleSR::AddContentItem(CDcmSRItem* parent, const wchar_t* valueType,
                                       const wchar_t* relationship, const DcmCode& conceptCode,
                                       CDcmSRItem& child)
{
    Writes writes;
    writes += child.Create(CString());
    WriteItemHeader(child, valueType, relationship, conceptCode, writes);
    writes += parent->AddChild(&child);
    return writes.Ok() ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmSimpleSR::Export(CDcmObject* object)
{
    if (object == nullptr || object->GetType() == DCMOBJECT_NONE)
        return DCM_FAILURE;
    Writes writes;
    writes += object->SetValue(tag::SOPClassUID, CString(kBasicTextSRClass));
    writes += object->SetValue(tag::Modality, CString(L"SR"));
    CDcmItem templ(1);
    writes += object->CreateItem(tag::ContentTemplateSequence, CString(), &templ);
    writes += templ.SetValue(tag::MappingResource, CString(L"DCMR"));
    writes += templ.SetValue(tag::TemplateIdentifier, CString(L"2000"));

    CDcmSRItem root(1);
    // AddSRRoot and EndSR bracket the building of the tree. OnExport needs the attached root, and
    // an early return in between would skip EndSR.
    writes += object->AddSRRoot(root);
    // Any nonzero value counts as complete: a 5 is written as COMPLETE and comes back from Import
    // as 1.
    writes += object->SetValue(tag::CompletionFlag, CString(Complete ? L"COMPLETE" : L"PARTIAL"));
    // The verifier's details go out only with a verified report; on an unverified one they stay in
    // the record and out of the document.
    if (Verified) {
        writes += object->SetValue(tag::VerificationFlag, CString(L"VERIFIED"));
        CDcmItem observer(1);
        writes += object->CreateItem(tag::VerifyingObserverSequence, CString(), &observer);
        writes += observer.SetValue(tag::VerifyingOrganization, VerifyingOrganization);
        writes += observer.SetValue(tag::VerificationDateTime, VerificationDateTime);
        writes += observer.SetValue(tag::VerifyingObserverName, VerifyingObserverName);
        // The name is written a second time as the meaning of this code, and that is the copy
        // Import reads back.
        writes += observer.SetCode(tag::VerifyingObserverIdentificationCodeSequence,
                                   PersonCode(VerifyingObserverID, VerifyingObserverName));
    } else {
        writes += object->SetValue(tag::VerificationFlag, CString(L"UNVERIFIED"));
    }
    writes += root.SetValue(tag::ValueType, CString(L"CONTAINER"));
    writes += root.SetCode(tag::ConceptNameCodeSequence, DocumentTitle);
    writes += root.SetValue(tag::ContinuityOfContent, CString(L"SEPARATE"));
    writes += OnExport(&root);
    writes += object->EndSR();
    return writes.Ok() ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmSimpleSR::OnExport(CDcmSRItem* root)
{
    Writes writes;
    // The caller supplies the item because it needs the container afterwards, as the parent of the
    // texts and images.
    auto section = [&](const DcmCode& conceptCode, CDcmSRItem& item) {
        writes += AddContentItem(root, L"CONTAINER", L"CONTAINS", conceptCode, item);
        writes += item.SetValue(tag::ContinuityOfContent, CString(L"SEPARATE"));
    };
    // Takes the parent as an argument so that the text lands below its section, not below the
    // root: a history becomes root, CONTAINER kHistory, TEXT kHistory.
    auto text = [&](CDcmSRItem& parent, const DcmCode& conceptCode, const CString& value) {
        CDcmSRItem item(1);
        writes += AddContentItem(&parent, L"TEXT", L"CONTAINS", conceptCode, item);
        writes += item.SetValue(tag::TextValue, value);
    };
    if (!Language.IsEmpty()) {
        CDcmSRItem item(1);
        writes += AddContentItem(root, L"CODE", L"HAS CONCEPT MOD", kLanguage, item);
        writes += item.SetCode(tag::ConceptCodeSequence, Language);
    }
    // The name decides whether an observer is written at all; an ID alone leaves no trace. With
    // both, the PNAME and the second CODE item share one concept and differ by value type.
    if (!ObserverName.IsEmpty()) {
        CDcmSRItem type(1);
        writes += AddContentItem(root, L"CODE", L"HAS OBS CONTEXT", kObserverType, type);
        writes += type.SetCode(tag::ConceptCodeSequence, kPerson);
        CDcmSRItem name(1);
        writes += AddContentItem(root, L"PNAME", L"HAS OBS CONTEXT", kPersonObserverName, name);
        writes += name.SetValue(tag::PersonName, ObserverName);
        if (!ObserverID.IsEmpty()) {
            CDcmSRItem code(1);
            writes += AddContentItem(root, L"CODE", L"HAS OBS CONTEXT", kPersonObserverName, code);
            writes += code.SetCode(tag::ConceptCodeSequence, PersonCode(ObserverID, ObserverName));
        }
    }
    if (!History.IsEmpty()) {
        CDcmSRItem item(1);
        section(kHistory, item);
        text(item, kHistory, History);
    }
    // Images live in this section too, so they open it even without text: empty Findings and two
    // images give a container with two IMAGE children and no TEXT.
    if (!Findings.IsEmpty() || !ImageList.empty()) {
        CDcmSRItem item(1);
        section(kFindings, item);
        if (!Findings.IsEmpty())
            text(item, kFinding, Findings);
        for (const DcmSOP& sop : ImageList) {
            CDcmSRItem image(1);
            writes += AddContentItem(&item, L"IMAGE", L"CONTAINS", kBestIllustration, image);
            writes += image.SetRefSOP(tag::ReferencedSOPSequence, sop.SOPClassUID, sop.SOPInstanceUID);
        }
    }
    if (!Addendum.IsEmpty()) {
        CDcmSRItem item(1);
        section(kAddendum, item);
        // Uses the same text concept as the findings; only the enclosing container tells the two
        // apart on import.
        text(item, kFinding, Addendum);
    }
    if (!Conclusions.IsEmpty()) {
        CDcmSRItem item(1);
        section(kConclusions, item);
        text(item, kConclusion, Conclusions);
    }
    return writes.Ok() ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmSimpleSR::Import(CDcmObject* object)
{
    if (object == nullptr)
        return DCM_FAILURE;
    const dcmobject_t type = object->GetType();
    if (type != DCMOBJECT_MESSAGE && type != DCMOBJECT_FILE)
        return DCM_FAILURE;
    // The conversion changes the caller's object, and it stays converted even if the root check
    // below fails.
    if (type == DCMOBJECT_FILE && object->ToMessage() != DCM_SUCCESS)
        return DCM_FAILURE;

    // From here on both ways out have to pass EndSR, the failing one included.
    object->BeginSR();
    CDcmSRItem root(1);
    if (object->GetSRRoot(root) != DCM_SUCCESS || ReadText(root, tag::ValueType) != L"CONTAINER") {
        object->EndSR();
        return DCM_FAILURE;
    }
    // The virtual call also empties the fields of a subclass. It has to come before the first
    // read, or it would wipe what was just imported.
    Clear();
    root.GetCode(tag::ConceptNameCodeSequence, DocumentTitle);
    // Only the exact text COMPLETE gives 1; PARTIAL or anything else gives 0. The verification
    // flag works the same way.
    Complete = ReadText(*object, tag::CompletionFlag) == L"COMPLETE" ? 1 : 0;
    Verified = ReadText(*object, tag::VerificationFlag) == L"VERIFIED" ? 1 : 0;
    CDcmItem observer(1);
    if (object->GetValue(tag::VerifyingObserverSequence, &observer) == DCM_SUCCESS) {
        VerifyingOrganization = ReadText(observer, tag::VerifyingOrganization);
        VerificationDateTime = ReadText(observer, tag::VerificationDateTime);
        DcmCode person;
        if (observer.GetCode(tag::VerifyingObserverIdentificationCodeSequence, person) == DCM_SUCCESS) {
            VerifyingObserverID = person.CodeValue;
            VerifyingObserverName = person.CodeMeaning;
        }
    } else {
        VerifyingOrganization.Empty();
        // Clear leaves this field alone, so without this line the date of an earlier report would
        // survive the import of a document that names no verifier.
        VerificationDateTime.Empty();
    }
    // The results of OnImport are dropped, so a child that cannot be used does not fail the
    // import.
    ForEachChild(&root, [this](CDcmSRItem& child) { OnImport(&child); });
    object->EndSR();
    return DCM_SUCCESS;
}

// Children that match no branch are skipped, which lets a subclass call this first and then look
// for its own items.
DCMRESULT CDcmSimpleSR::OnImport(CDcmSRItem* child)
{
    const CString valueType = ReadText(*child, tag::ValueType);
    DcmCode conceptCode;
    child->GetCode(tag::ConceptNameCodeSequence, conceptCode);
    // If several texts in the section match, the last one wins; if none does, the target keeps its
    // value, which is empty after Clear.
    auto sectionText = [&](const DcmCode& textConcept, CString& target) {
        ForEachChild(child, [&](CDcmSRItem& item) {
            DcmCode itemConcept;
            item.GetCode(tag::ConceptNameCodeSequence, itemConcept);
            if (ReadText(item, tag::ValueType) == L"TEXT" && IsConcept(itemConcept, textConcept))
                target = ReadText(item, tag::TextValue);
        });
    };
    if (valueType == L"CODE" && IsConcept(conceptCode, kLanguage)) {
        child->GetCode(tag::ConceptCodeSequence, Language);
    } else if (valueType == L"CODE" && IsConcept(conceptCode, kPersonObserverName)) {
        // Undoes PersonCode: the code value is the ID and the meaning is the name. Both fields
        // change together, and only if the code could be read.
        DcmCode person;
        if (child->GetCode(tag::ConceptCodeSequence, person) == DCM_SUCCESS) {
            ObserverID = person.CodeValue;
            ObserverName = person.CodeMeaning;
        }
    } else if (valueType == L"CONTAINER" && IsConcept(conceptCode, kHistory)) {
        sectionText(kHistory, History);
    } else if (valueType == L"CONTAINER" && IsConcept(conceptCode, kFindings)) {
        // Has its own loop instead of sectionText because it collects images as well as the text;
        // images keep their document order.
        ForEachChild(child, [&](CDcmSRItem& item) {
            const CString itemType = ReadText(item, tag::ValueType);
            DcmCode itemConcept;
            item.GetCode(tag::ConceptNameCodeSequence, itemConcept);
            if (itemType == L"TEXT" && IsConcept(itemConcept, kFinding)) {
                Findings = ReadText(item, tag::TextValue);
            } else if (itemType == L"IMAGE") {
                DcmSOP sop;
                item.GetRefSOP(tag::ReferencedSOPSequence, sop.SOPClassUID, sop.SOPInstanceUID);
                ImageList.push_back(sop);
            }
        });
    } else if (valueType == L"CONTAINER" && IsConcept(conceptCode, kAddendum)) {
        sectionText(kFinding, Addendum);
    } else if (valueType == L"CONTAINER" && IsConcept(conceptCode, kConclusions)) {
        sectionText(kConclusion, Conclusions);
    }
    return DCM_SUCCESS;
}
