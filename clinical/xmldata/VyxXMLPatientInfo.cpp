/*
 * Carries a patient record between its text fields and an XML element, and hands out single fields
 * by numeric code. Reading and writing both return 1 on success and 0 when the document or element
 * cannot be used, when the nested name fails or when a COM error is caught. Neither is undone on
 * failure, so fields or nodes handled before the failing step keep their new content. The gender
 * code ties the two directions together: both derive it from the gender text when the stored code
 * does not pass their test.
 */
#include "xmldata/VyxXMLPatientInfo.h"

#include "xmldata/VyxXMLFields.h"

#include "common/VyxGF.h"
#include "xmldata/VyxXMLFieldIds.h"

#include <cwctype>

VyxXMLPatientInfo::~VyxXMLPatientInfo() = default;

void VyxXMLPatientInfo::Clear()
{
    const _bstr_t empty(L"");
    ID = BirthDate = Gender = GenderCode = Age = AgeUnit = Race = empty;
    Height = HeightUnit = Weight = WeightUnit = BackupID = empty;
    Name.Clear();
}

int VyxXMLPatientInfo::GetValue(unsigned code, _bstr_t& out) const
{
    switch (code) {
    case vyxxmlfields::kPatientFieldID:
        out = ID;
        return 1;
    case vyxxmlfields::kPatientFieldName:
        // The name is the one value built on request, from its parts; the other codes copy a field
        // as it stands.
        out = Name.GetFullName(VYX_NAME_GIVEN_FIRST, 1);
        return 1;
    case vyxxmlfields::kPatientFieldBirthDate:
        out = BirthDate;
        return 1;
    case vyxxmlfields::kPatientFieldGender:
        out = Gender;
        return 1;
    case vyxxmlfields::kPatientFieldGenderCode:
        out = GenderCode;
        return 1;
    case vyxxmlfields::kPatientFieldAge:
        out = Age;
        return 1;
    case vyxxmlfields::kPatientFieldAgeUnit:
        out = AgeUnit;
        return 1;
    case vyxxmlfields::kPatientFieldRace:
        out = Race;
        return 1;
    case vyxxmlfields::kPatientFieldHeight:
        out = Height;
        return 1;
    case vyxxmlfields::kPatientFieldHeightUnit:
        out = HeightUnit;
        return 1;
    case vyxxmlfields::kPatientFieldWeight:
        out = Weight;
        return 1;
    case vyxxmlfields::kPatientFieldWeightUnit:
        out = WeightUnit;
        return 1;
    case vyxxmlfields::kPatientFieldBackupID:
        out = BackupID;
        return 1;
    default:
        // An unknown code leaves out untouched, so callers must check the result before using it.
        return 0;
    }
}

// The index is ignored because a patient has one value for each code; any index gives the same
// answer as GetValue.
int VyxXMLPatientInfo::GetValueEx(unsigned code, int, _bstr_t& out) const
{
    return GetValue(code, out);
}

_bstr_t VyxXMLPatientInfo::GetGenderCode(const _bstr_t& gender)
{
    CString text = vyxxmlfields::Str(gender);
    VyxGF::Trim(text);
    // Text that is blank after trimming gives "U". Returning here also keeps text[0] below from
    // being read on an empty string.
    if (text.IsEmpty())
        return _bstr_t(L"U");
    // Only the first letter counts, in either case: " female" is trimmed and gives "F", while
    // "other" starts with O and falls through to "U".
    const wchar_t first = static_cast<wchar_t>(towupper(text[0]));
    if (first == L'M')
        return _bstr_t(L"M");
    if (first == L'F')
        return _bstr_t(L"F");
    return _bstr_t(L"U");
}

void VyxXMLPatientInfo::GetGenderCode(_bstr_t& gender, _bstr_t& code)
{
    // The code must match as a whole: "m" becomes "M", but "male" matches none of the three and is
    // replaced by a code derived from the gender.
    CString upper = vyxxmlfields::Str(code);
    upper.MakeUpper();
    if (upper == L"M" || upper == L"F" || upper == L"U")
        code = _bstr_t(upper);
    else
        code = GetGenderCode(gender);
}

int VyxXMLPatientInfo::ReadFromXML(VyxXml& xml, const IXMLDOMNodePtr& element)
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        ReadText(xml, element, L"ID", ID);
        // A missing Name element is accepted and the current name stays. One that is present but
        // cannot be read ends the whole read, after ID has already been taken over.
        if (IXMLDOMNodePtr name = FindChild(xml, element, L"Name"); name && !Name.ReadFromXML(xml, name))
            return 0;
        ReadText(xml, element, L"BirthDate", BirthDate);
        ReadText(xml, element, L"Gender", Gender);
        ReadAttribute(xml, element, L"Gender", L"code", GenderCode);
        // Older text without a code attribute still gets a code here. A code that is not blank is
        // kept exactly as read, without upper-casing.
        if (IsBlank(GenderCode))
            GenderCode = GetGenderCode(Gender);
        ReadText(xml, element, L"Age", Age);
        ReadAttribute(xml, element, L"Age", L"Unit", AgeUnit);
        ReadText(xml, element, L"Race", Race);
        ReadText(xml, element, L"Height", Height);
        ReadAttribute(xml, element, L"Height", L"Unit", HeightUnit);
        ReadText(xml, element, L"Weight", Weight);
        ReadAttribute(xml, element, L"Weight", L"Unit", WeightUnit);
        ReadText(xml, element, L"BackupID", BackupID);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}

int VyxXMLPatientInfo::WriteToXML(VyxXml& xml, const IXMLDOMNodePtr& element) const
{
    using namespace vyxxmlfields;
    if (!CanUse(xml, element))
        return 0;
    try {
        WriteText(xml, element, L"ID", ID);
        IXMLDOMNodePtr name = FindOrAddChild(xml, element, L"Name");
        if (!name || !Name.WriteToXML(xml, name))
            return 0;
        WriteText(xml, element, L"BirthDate", BirthDate);
        WriteText(xml, element, L"Gender", Gender);
        // The method is const, so the code is adjusted in a copy and the record keeps its own.
        // Only the length is tested: an empty or longer code is derived from the gender, and a
        // single character is written as it is.
        _bstr_t code = GenderCode;
        if (code.length() != 1)
            code = GetGenderCode(Gender);
        WriteAttribute(xml, element, L"Gender", L"code", code);
        WriteText(xml, element, L"Age", Age);
        WriteAttribute(xml, element, L"Age", L"Unit", AgeUnit);
        WriteText(xml, element, L"Race", Race);
        WriteText(xml, element, L"Height", Height);
        WriteAttribute(xml, element, L"Height", L"Unit", HeightUnit);
        WriteText(xml, element, L"Weight", Weight);
        WriteAttribute(xml, element, L"Weight", L"Unit", WeightUnit);
        WriteText(xml, element, L"BackupID", BackupID);
        return 1;
    } catch (const _com_error&) {
        xml.FlushLog();
        return 0;
    }
}
