// Concepts and content-item helpers shared by the report classes (internal).
#pragma once

#include "Ambrel/DcmCode.h"
#include "Ambrel/DcmCommon.h"
#include "Ambrel/ObjectText.h"
#include "Vantry/VantryExport.h"
#include "base/CString.h"

#include <functional>

VANTRY_EXPORT_BEGIN

class CDcmObjectCommon;
class CDcmSRItem;

namespace vantry {

namespace tag {
constexpr unsigned long SOPClassUID = 0x00080016;
constexpr unsigned long Modality = 0x00080060;
constexpr unsigned long MappingResource = 0x00080105;
constexpr unsigned long ReferencedSOPSequence = 0x00081199;
constexpr unsigned long RelationshipType = 0x0040A010;
constexpr unsigned long VerifyingOrganization = 0x0040A027;
constexpr unsigned long VerificationDateTime = 0x0040A030;
constexpr unsigned long ValueType = 0x0040A040;
constexpr unsigned long ConceptNameCodeSequence = 0x0040A043;
constexpr unsigned long ContinuityOfContent = 0x0040A050;
constexpr unsigned long VerifyingObserverSequence = 0x0040A073;
constexpr unsigned long VerifyingObserverName = 0x0040A075;
constexpr unsigned long VerifyingObserverIdentificationCodeSequence = 0x0040A088;
constexpr unsigned long PersonName = 0x0040A123;
constexpr unsigned long TextValue = 0x0040A160;
constexpr unsigned long ConceptCodeSequence = 0x0040A168;
constexpr unsigned long CompletionFlag = 0x0040A491;
constexpr unsigned long VerificationFlag = 0x0040A493;
constexpr unsigned long ContentTemplateSequence = 0x0040A504;
constexpr unsigned long ContentSequence = 0x0040A730;
constexpr unsigned long TemplateIdentifier = 0x0040DB00;
} // namespace tag

constexpr wchar_t kBasicTextSRClass[] = L"1.2.840.10008.5.1.4.1.1.88.11";
constexpr wchar_t kPersonScheme[] = L"Qxv_I";

// The concepts of the report tree (code meaning as written; reading compares scheme,
// version and value only).
extern const DcmCode kLanguage;
extern const DcmCode kObserverType;
extern const DcmCode kPerson;
extern const DcmCode kPersonObserverName;
extern const DcmCode kHistory;
extern const DcmCode kFindings;
extern const DcmCode kFinding;
extern const DcmCode kBestIllustration;
extern const DcmCode kAddendum;
extern const DcmCode kConclusions;
extern const DcmCode kConclusion;

// Remembers whether every write went through.
class Writes {
public:
    void operator+=(DCMRESULT result) { m_ok = m_ok && result == DCM_SUCCESS; }
    bool Ok() const { return m_ok; }

private:
    bool m_ok = true;
};

DcmCode PersonCode(const CString& id, const CString& name);
bool IsConcept(const DcmCode& code, const DcmCode& conceptCode);
using ambrel::ReadText;

// Value Type, Relationship Type and Concept Name Code Sequence of a content item.
void WriteItemHeader(CDcmObjectCommon& item, const wchar_t* valueType, const wchar_t* relationship,
                     const DcmCode& conceptCode, Writes& writes);

// Calls visit for each child content item of parent, in order.
void ForEachChild(CDcmSRItem* parent, const std::function<void(CDcmSRItem&)>& visit);

} // namespace vantry

VANTRY_EXPORT_END
