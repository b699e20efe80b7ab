#include "Ostrel/xSourceIdentity.h"

#include "Ostrel/DcmTags.h"
#include "Ostrel/xDcmWrites.h"

#include "Ambrel/DcmObjectCommon.h"

namespace {

// The patient module and the general study module (with the patient study module's values),
// as the source holds them.
constexpr unsigned long kPatientTexts[] = {
    0x00100010,  // Patient's Name
    0x00100020,  // Patient ID
    0x00100021,  // Issuer of Patient ID
    0x00100030,  // Patient's Birth Date
    0x00100032,  // Patient's Birth Time
    0x00100040,  // Patient's Sex
    0x00101001,  // Other Patient Names
    0x00102160,  // Ethnic Group
    0x00104000,  // Patient Comments
};
constexpr unsigned long kStudyTexts[] = {
    0x0020000D,  // Study Instance UID
    0x00080020,  // Study Date
    0x00080030,  // Study Time
    0x00080090,  // Referring Physician's Name
    0x00200010,  // Study ID
    0x00080050,  // Accession Number
    0x00081030,  // Study Description
    0x00081048,  // Physician(s) of Record
    0x00081060,  // Name of Physician(s) Reading Study
    0x00081080,  // Admitting Diagnoses Description
    0x00101010,  // Patient's Age
    0x00101020,  // Patient's Size
    0x00101030,  // Patient's Weight
    0x00102180,  // Occupation
    0x001021B0,  // Additional Patient History
};
constexpr unsigned long kStudySequences[] = {
    0x00080051,  // Issuer of Accession Number Sequence
    0x00080096,  // Referring Physician Identification Sequence
    0x00081032,  // Procedure Code Sequence
};
// Type 2 in the patient and general study modules: present, if only empty.
constexpr unsigned long kPresentEvenEmpty[] = {0x00100010, 0x00100020, 0x00100030, 0x00100040,
                                               0x00080020, 0x00080030, 0x00080090, 0x00200010, 0x00080050};

bool Has(CDcmObjectCommon& object, unsigned long tag)
{
    MC_VR vr{};
    int count = 0;
    return object.GetAttributeInfo(tag, &vr, &count) == DCM_SUCCESS;
}

} // namespace

bool CxSourceIdentity::CopyPatientAndStudy(CDcmObjectCommon& source, CDcmObjectCommon& object)
{
    // The texts are encoded in the character set they are declared with, first of all.
    int code = 0;
    if (source.GetAutoNLS(&code) == DCM_SUCCESS)
        object.SetAutoNLS(code);
    CxDcmWrites writes;
    writes.CopyText(source, object, ostrel::tag::SpecificCharacterSet, true);
    for (const unsigned long tag : kPatientTexts)
        writes.CopyText(source, object, tag, true);
    for (const unsigned long tag : kStudyTexts)
        writes.CopyText(source, object, tag, true);
    for (const unsigned long tag : kStudySequences)
        writes.CopySequence(source, object, tag);
    for (const unsigned long tag : kPresentEvenEmpty)
        if (!Has(object, tag))
            writes += object.SetNullValue(tag);
    return writes.Ok();
}
