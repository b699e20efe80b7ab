/*
 * Writes and reads a technologist's note as a flat list of items in the Content Sequence, with the
 * document itself as the root container. It works on the object directly and does not use the SR
 * root and child handles of CDcmSimpleSR. Export and Import recognise the same combinations of
 * value type, relationship and concept, so the two have to change together. Import adds to what
 * the record already holds, so a caller reusing a record calls Clear first if old values must not
 * remain.
 */
#include "Vantry/DcmSimpleSR011.h"

#include "Ambrel/DcmItem.h"
#include "Ambrel/DcmObject.h"
#include "Vantry/SRContent.h"

using namespace vantry;

namespace {
// Doubles as the document title on export and as the test on import that decides whether a
// document is a note at all.
const DcmCode kNoteTitle(L"011", L"Qxv_T", L"Technologist's Note");
const DcmCode kNoteText(L"011001", L"Qxv_T", L"Technologist's Note Text");
} // namespace

CDcmSimpleSR011::CDcmSimpleSR011()
{
    CDcmSimpleSR011::Clear();
}

void CDcmSimpleSR011::Clear()
{
    Language.Clear();
    ObserverID.Empty();
    ObserverName.Empty();
    NoteText.Empty();
}

DCMRESULT CDcmSimpleSR011::Export(CDcmObject* object)
{
    if (object == nullptr || object->GetType() == DCMOBJECT_NONE)
        return DCM_FAILURE;
    Writes writes;
    writes += object->SetValue(tag::SOPClassUID, CString(kBasicTextSRClass));
    writes += object->SetValue(tag::Modality, CString(L"SR"));
    CDcmItem templ(1);
    writes += object->CreateItem(tag::ContentTemplateSequence, CString(), &templ);
    writes += templ.SetValue(tag::MappingResource, CString(L"QXMR"));
    writes += templ.SetValue(tag::TemplateIdentifier, CString(L"011"));
    // These three attributes describe the root container; they go on the object itself because no
    // separate root item exists here.
    writes += object->SetValue(tag::ValueType, CString(L"CONTAINER"));
    writes += object->SetCode(tag::ConceptNameCodeSequence, kNoteTitle);
    writes += object->SetValue(tag::ContinuityOfContent, CString(L"SEPARATE"));
    // The flags are required of every SR document; a note has no completion or
    // verification of its own, so it states neither unless the caller did.
    if (ReadText(*object, tag::CompletionFlag).IsEmpty())
        writes += object->SetValue(tag::CompletionFlag, CString(L"PARTIAL"));
    if (ReadText(*object, tag::VerificationFlag).IsEmpty())
        writes += object->SetValue(tag::VerificationFlag, CString(L"UNVERIFIED"));

    // Rebuilt from scratch, so that a second export does not append to the first.
    object->DeleteAttribute(tag::ContentSequence);
    // Appends the item to the sequence first and fills it through the handle afterwards, so the
    // order of the calls below is the order in the document. The caller then writes the value into
    // the same item.
    auto add = [&](const wchar_t* valueType, const wchar_t* relationship, const DcmCode& conceptCode,
                   CDcmItem& item) {
        writes += object->CreateNextItem(tag::ContentSequence, CString(), &item);
        WriteItemHeader(item, valueType, relationship, conceptCode, writes);
    };
    if (!Language.IsEmpty()) {
        CDcmItem item(1);
        add(L"CODE", L"HAS CONCEPT MOD", kLanguage, item);
        writes += item.SetCode(tag::ConceptCodeSequence, Language);
    }
    // An observer is written only if there is a name. A name alone gives two items, type and
    // PNAME; a name with an ID gives a third, a CODE item under the same concept as the PNAME.
    if (!ObserverName.IsEmpty()) {
        CDcmItem type(1);
        add(L"CODE", L"HAS OBS CONTEXT", kObserverType, type);
        writes += type.SetCode(tag::ConceptCodeSequence, kPerson);
        CDcmItem name(1);
        add(L"PNAME", L"HAS OBS CONTEXT", kPersonObserverName, name);
        writes += name.SetValue(tag::PersonName, ObserverName);
        if (!ObserverID.IsEmpty()) {
            CDcmItem code(1);
            add(L"CODE", L"HAS OBS CONTEXT", kPersonObserverName, code);
            writes += code.SetCode(tag::ConceptCodeSequence, PersonCode(ObserverID, ObserverName));
        }
    }
    // An empty note still exports as a valid call: the title and flags are written and the text
    // item is left out.
    if (!NoteText.IsEmpty()) {
        CDcmItem item(1);
        add(L"TEXT", L"CONTAINS", kNoteText, item);
        writes += item.SetValue(tag::TextValue, NoteText);
    }
    return writes.Ok() ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmSimpleSR011::Import(CDcmObject* object)
{
    if (object == nullptr || object->GetType() == DCMOBJECT_NONE)
        return DCM_FAILURE;
    DcmCode title;
    object->GetCode(tag::ConceptNameCodeSequence, title);
    // The comparison ignores the wording of the title, so a note whose title has the same code but
    // another meaning text is still read.
    if (!IsConcept(title, kNoteTitle))
        return DCM_FAILURE;
    CDcmItem item(1);
    // One item handle is moved along the sequence, so values must be copied out before the next
    // step. With no content items the loop body never runs and the import still succeeds.
    for (DCMRESULT r = object->GetValue(tag::ContentSequence, &item); r == DCM_SUCCESS;
         r = object->GetNextValue(tag::ContentSequence, &item)) {
        const CString valueType = ReadText(item, tag::ValueType);
        const CString relationship = ReadText(item, tag::RelationshipType);
        DcmCode conceptCode;
        item.GetCode(tag::ConceptNameCodeSequence, conceptCode);
        // The relationship has to match as well as the type and concept; an item that differs in
        // one of the three is skipped.
        if (valueType == L"CODE" && relationship == L"HAS CONCEPT MOD" && IsConcept(conceptCode, kLanguage)) {
            item.GetCode(tag::ConceptCodeSequence, Language);
        } else if (valueType == L"PNAME" && relationship == L"HAS OBS CONTEXT" &&
                   IsConcept(conceptCode, kPersonObserverName)) {
            // For a note exported without an observer ID this is the only source of the name.
            ObserverName = ReadText(item, tag::PersonName);
        } else if (valueType == L"CODE" && relationship == L"HAS OBS CONTEXT" &&
                   IsConcept(conceptCode, kPersonObserverName)) {
            DcmCode person;
            // Export puts this item after the PNAME, so when both are present the name in the code
            // replaces the one read before. If the code cannot be read, the earlier name stays.
            if (item.GetCode(tag::ConceptCodeSequence, person) == DCM_SUCCESS) {
                ObserverID = person.CodeValue;
                ObserverName = person.CodeMeaning;
            }
        } else if (valueType == L"TEXT" && relationship == L"CONTAINS" && IsConcept(conceptCode, kNoteText)) {
            NoteText = ReadText(item, tag::TextValue);
        }
    }
    return DCM_SUCCESS;
}
