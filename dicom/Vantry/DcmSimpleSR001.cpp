/*
 * Adds a consumer to the simple report, stored as one more CODE item below the root. Both hooks
 * run the base version first, so on export the consumer follows the base items. Two inherited
 * texts are also reachable through reference members, which is why copying is spelled out.
 */
#include "Vantry/DcmSimpleSR001.h"

#include "Ambrel/DcmSRItem.h"
#include "Vantry/SRContent.h"

using namespace vantry;

namespace {
const DcmCode kConsumer(L"001001", L"Qxv_T", L"Consumer");
// Recognised on import only; export writes kConsumer.
const DcmCode kConsumerSecondForm(L"101", L"TESSARIN", L"Consumer");
} // namespace

CDcmSimpleSR001::CDcmSimpleSR001() : FindingsRef(Findings), AddendumRef(Addendum)
{
    CDcmSimpleSR001::Clear();
    // Has to follow Clear, which empties the title.
    DocumentTitle = DcmCode(L"001", L"Qxv_T", L"Radiology Report");
}

// A defaulted copy would bind the references to the other object's texts and leave them dangling
// once that object is gone.
CDcmSimpleSR001::CDcmSimpleSR001(const CDcmSimpleSR001& other)
    : CDcmSimpleSR(other), ConsumerID(other.ConsumerID), ConsumerName(other.ConsumerName),
      FindingsRef(Findings), AddendumRef(Addendum)
{
}

void CDcmSimpleSR001::Clear()
{
    CDcmSimpleSR::Clear();
    ConsumerID.Empty();
    ConsumerName.Empty();
}

DCMRESULT CDcmSimpleSR001::OnExport(CDcmSRItem* root)
{
    Writes writes;
    writes += CDcmSimpleSR::OnExport(root);
    // ID and name form one code, so the item is left out unless both are set.
    if (!ConsumerID.IsEmpty() && !ConsumerName.IsEmpty()) {
        CDcmSRItem item(1);
        writes += AddContentItem(root, L"CODE", L"HAS OBS CONTEXT", kConsumer, item);
        writes += item.SetCode(tag::ConceptCodeSequence, PersonCode(ConsumerID, ConsumerName));
    }
    return writes.Ok() ? DCM_SUCCESS : DCM_FAILURE;
}

DCMRESULT CDcmSimpleSR001::OnImport(CDcmSRItem* child)
{
    CDcmSimpleSR::OnImport(child);
    DcmCode conceptCode;
    child->GetCode(tag::ConceptNameCodeSequence, conceptCode);
    if (ReadText(*child, tag::ValueType) == L"CODE" &&
        (IsConcept(conceptCode, kConsumer) || IsConcept(conceptCode, kConsumerSecondForm))) {
        DcmCode person;
        if (child->GetCode(tag::ConceptCodeSequence, person) == DCM_SUCCESS) {
            ConsumerID = person.CodeValue;
            ConsumerName = person.CodeMeaning;
        }
    }
    return DCM_SUCCESS;
}
