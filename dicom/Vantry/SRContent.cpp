/*
 * Defines the shared concepts and the small helpers with which the report classes build and walk
 * content items. Including the header here matters: its extern declarations give these constants
 * external linkage, which a const at namespace scope lacks by default.
 */
#include "Vantry/SRContent.h"

#include "Ambrel/DcmObjectCommon.h"
#include "Ambrel/DcmSRItem.h"

namespace vantry {

const DcmCode kLanguage(L"121049", L"DCM", L"Language of Content Item and Descendents");
const DcmCode kObserverType(L"121005", L"DCM", L"Observer Type");
const DcmCode kPerson(L"121006", L"DCM", L"Person");
const DcmCode kPersonObserverName(L"121008", L"DCM", L"Person Observer Name");
const DcmCode kHistory(L"121060", L"DCM", L"History");
const DcmCode kFindings(L"121070", L"DCM", L"Findings");
const DcmCode kFinding(L"121071", L"DCM", L"Finding");
const DcmCode kBestIllustration(L"121080", L"DCM", L"Best illustration of finding");
const DcmCode kAddendum(L"121078", L"DCM", L"Addendum");
const DcmCode kConclusions(L"121076", L"DCM", L"Conclusions");
const DcmCode kConclusion(L"121077", L"DCM", L"Conclusion");

// ID 42 with name A^B becomes value 42 and meaning A^B; the importers split it the same way.
DcmCode PersonCode(const CString& id, const CString& name)
{
    return DcmCode(id, kPersonScheme, name);
}

bool IsConcept(const DcmCode& code, const DcmCode& conceptCode)
{
    return code.Compare(conceptCode) == 0;
}

// Takes the common base class so that it serves both CDcmItem and CDcmSRItem.
void WriteItemHeader(CDcmObjectCommon& item, const wchar_t* valueType, const wchar_t* relationship,
                     const DcmCode& conceptCode, Writes& writes)
{
    writes += item.SetValue(tag::ValueType, CString(valueType));
    writes += item.SetValue(tag::RelationshipType, CString(relationship));
    writes += item.SetCode(tag::ConceptNameCodeSequence, conceptCode);
}

void ForEachChild(CDcmSRItem* parent, const std::function<void(CDcmSRItem&)>& visit)
{
    // One handle is reused for all children, so visit must not keep a reference to it after
    // returning.
    CDcmSRItem child(1);
    int last = 0;
    for (DCMRESULT r = parent->GetFirstChild(&child, &last); r == DCM_SUCCESS;
         r = parent->GetNextChild(&child, &last)) {
        visit(child);
        // Tested after the visit, so the last child is still handled.
        if (last != 0)
            break;
    }
}

} // namespace vantry
