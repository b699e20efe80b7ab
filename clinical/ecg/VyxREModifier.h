// The editing front end of a report file: one operation per editable field, each adding the
// field's change items to the modification in progress, which the caller begins and commits.
#pragma once

#include "ecg/DraskenExport.h"

class VyxREFile;
class VyxXMLName;
class VyxXMLStatement;

class DRASKEN_EXPORT VyxREModifier {
public:
    explicit VyxREModifier(VyxREFile* file = nullptr) : m_pFile(file) {}
    VyxREModifier(const VyxREModifier&) = default;
    VyxREModifier& operator=(const VyxREModifier&) = default;
    virtual ~VyxREModifier();

    void SetREFile(VyxREFile* file) { m_pFile = file; }

    int BeginModify(const wchar_t* uid, const wchar_t* userID, const wchar_t* userName);
    int CommitModify();
    void CancelModify();

    // Each 1 when every item it adds is taken, 0 at the first refused (no modification begun,
    // no file bound).
    int Modify_PatientInfo_ID(const wchar_t* id);
    int Modify_PatientInfo_Name(VyxXMLName& name);
    // Gender 1, 2, 3: codes "M", "F", "U", the text defaulting when null; 0: no code; others
    // add nothing.
    int Modify_PatientInfo_Gender(int gender, const wchar_t* text);
    int Modify_PatientInfo_Gender(const wchar_t* text) { return Modify_PatientInfo_Gender(0, text); }
    int Modify_PatientInfo_Age(const wchar_t* age, const wchar_t* unit);
    int Modify_PatientInfo_Age(unsigned age, const wchar_t* unit);
    int Modify_PatientInfo_BirthDate(const wchar_t* date);
    int Modify_StudyInfo_Status(const wchar_t* status);
    int Modify_Examination_HeartRate(int value);
    int Modify_Examination_PRInterval(int value);
    int Modify_Examination_QRSDuration(int value);
    int Modify_Examination_QTInterval(int value);
    int Modify_Examination_QTCorrected(int value);
    int Modify_Examination_PAxis(int value);
    int Modify_Examination_RAxis(int value);
    int Modify_Examination_TAxis(int value);
    int Modify_Examination_ConfirmedDiagnosis(VyxXMLStatement& list);
    int Modify_Examination_Severity(const wchar_t* severity);

private:
    int AddText(const wchar_t* code, const wchar_t* node, const wchar_t* attribute, const wchar_t* value);
    int AddNumber(const wchar_t* code, const wchar_t* node, int value);

    VyxREFile* m_pFile;
};
