/*
 * Turns edits of a report's fields into change items on the bound VyxREFile. BeginModify,
 * CommitModify and CancelModify go straight to the file; in between, the Modify_ methods add items
 * under fixed codes and node paths. Plain text goes through AddText, and whole numbers through
 * AddNumber and on to AddText, while the name and the diagnosis list reach the file by calls of
 * their own. The file pointer is the one state, and with no file bound nothing is added.
 */
#include "ecg/VyxREModifier.h"

#include "ecg/VyxREFile.h"

#include "common/VyxGF.h"
#include "xmldata/VyxXMLChangeItem.h"

// The file is not deleted here: the pointer is borrowed, and a copied modifier shares it.
VyxREModifier::~VyxREModifier() = default;

int VyxREModifier::BeginModify(const wchar_t* uid, const wchar_t* userID, const wchar_t* userName)
{
    if (!m_pFile)
        return 0;
    return m_pFile->BeginModify(_bstr_t(uid ? uid : L""), _bstr_t(userID ? userID : L""),
                                _bstr_t(userName ? userName : L""));
}

int VyxREModifier::CommitModify() { return m_pFile ? m_pFile->CommitModify() : 0; }

void VyxREModifier::CancelModify()
{
    if (m_pFile)
        m_pFile->CancelModify();
}

int VyxREModifier::AddText(const wchar_t* code, const wchar_t* node, const wchar_t* attribute, const wchar_t* value)
{
    if (!m_pFile)
        return 0;
    // The file answers with a number, and 0 or more counts as taken; the comparison turns that
    // into 1 or 0. A null value is sent as an empty text, not skipped.
    return m_pFile->AddChangeItem(_bstr_t(code), _bstr_t(node), _bstr_t(attribute), VYXXML_VTYPE_STRING,
                                  _bstr_t(value ? value : L"")) >= 0;
}

int VyxREModifier::AddNumber(const wchar_t* code, const wchar_t* node, int value)
{
    CString text;
    text.Format(L"%d", value);
    return AddText(code, node, L"", text);
}

int VyxREModifier::Modify_PatientInfo_ID(const wchar_t* id) { return AddText(L"PI001", L"PatientInfo/ID", L"", id); }

int VyxREModifier::Modify_PatientInfo_Name(VyxXMLName& name)
{
    return m_pFile && m_pFile->AddChangeItemName(_bstr_t(L"PI002"), _bstr_t(L"PatientInfo/Name"), name) >= 0;
}

int VyxREModifier::Modify_PatientInfo_Gender(int gender, const wchar_t* text)
{
    static const wchar_t* const codes[] = {L"", L"M", L"F", L"U"};
    static const wchar_t* const defaults[] = {L"", L"Male", L"Female", L"Unknown"};
    const wchar_t* code = L"";
    const wchar_t* shown = L"";
    // Gender 1 with a null text gives code M and text Male, and both items are added. A gender
    // outside 0 to 3 leaves both strings empty, so nothing is added and the result is still 1.
    if (gender >= 0 && gender <= 3) {
        code = codes[gender];
        shown = text ? text : defaults[gender];
    }
    // The text item goes with a code and the code item with a text, as the stored files have it.
    if (*code && !AddText(L"PI003", L"PatientInfo/Gender", L"", shown))
        return 0;
    if (*shown && !AddText(L"PI003A1", L"PatientInfo/Gender", L"code", code))
        return 0;
    return 1;
}

int VyxREModifier::Modify_PatientInfo_Age(const wchar_t* age, const wchar_t* unit)
{
    if (!AddText(L"PI004", L"PatientInfo/Age", L"", age))
        return 0;
    // A missing unit is no failure: the age stands alone. When a unit is given but refused, the
    // result is 0 with the age item already added.
    if (!unit || VyxGF::IsEmpty(unit))
        return 1;
    return AddText(L"PI004A1", L"PatientInfo/Age", L"Unit", unit);
}

int VyxREModifier::Modify_PatientInfo_Age(unsigned age, const wchar_t* unit)
{
    CString text;
    text.Format(L"%d", static_cast<int>(age));
    return Modify_PatientInfo_Age(text.GetString(), unit);
}

int VyxREModifier::Modify_PatientInfo_BirthDate(const wchar_t* date)
{
    return AddText(L"PI005", L"PatientInfo/BirthDate", L"", date);
}

int VyxREModifier::Modify_StudyInfo_Status(const wchar_t* status)
{
    return AddText(L"SI001", L"StudyInfo/Status", L"", status);
}

int VyxREModifier::Modify_Examination_HeartRate(int value) { return AddNumber(L"EX001", L"Examination/HeartRate", value); }
int VyxREModifier::Modify_Examination_PRInterval(int value) { return AddNumber(L"EX002", L"Examination/PRInterval", value); }
int VyxREModifier::Modify_Examination_QRSDuration(int value) { return AddNumber(L"EX003", L"Examination/QRSDuration", value); }
int VyxREModifier::Modify_Examination_QTInterval(int value) { return AddNumber(L"EX004", L"Examination/QTInterval", value); }
int VyxREModifier::Modify_Examination_QTCorrected(int value) { return AddNumber(L"EX005", L"Examination/QTCorrected", value); }
int VyxREModifier::Modify_Examination_PAxis(int value) { return AddNumber(L"EX006", L"Examination/PAxis", value); }
int VyxREModifier::Modify_Examination_RAxis(int value) { return AddNumber(L"EX007", L"Examination/RAxis", value); }
int VyxREModifier::Modify_Examination_TAxis(int value) { return AddNumber(L"EX008", L"Examination/TAxis", value); }

int VyxREModifier::Modify_Examination_ConfirmedDiagnosis(VyxXMLStatement& list)
{
    return m_pFile &&
           m_pFile->AddChangeItemStatement(_bstr_t(L"EX009"), _bstr_t(L"Examination/ConfirmedDiagnosis"), list) >= 0;
}

int VyxREModifier::Modify_Examination_Severity(const wchar_t* severity)
{
    return AddText(L"EX010", L"Examination/Severity", L"", severity);
}
