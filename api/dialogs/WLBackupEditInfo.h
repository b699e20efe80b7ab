// The dialog in which the demographics of studies about to be written out are checked, edited
// for all studies at once or for each study, or dropped ("Anonymize"). The caller fills the
// public members, runs it modally and, on OK, reads the result record.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXStatic.h"
#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "ui/DialogTemplate.h"
#include "xml/XMLDOMDocument.h"

#include <vector>

struct BACKUP_EDIT_RESULT {
    CString birth;
    CString patientID;
    CString patientName;
    CString sex;
    CString accessionNo;
    int anonymize = 0;
    IXMLDOMDocumentPtr editDocument;
    int eachStudy = 0;
    CString institution;
};

class CORBANT_EXPORT CWLBackupEditInfo : public CEXDialog {
public:
    enum {
        kTemplate = 961,
        kGroup = 30227,
        kModeAll = 708,
        kModeEach = 709,
        kList = 30225,
        kLabelID = 871,
        kEditID = 874,
        kLabelName = 872,
        kEditName = 875,
        kLabelBirth = 873,
        kLabelYear = 30249,
        kEditYear = 876,
        kLabelMonth = 30250,
        kEditMonth = 877,
        kLabelDay = 30251,
        kEditDay = 879,
        kLabelSex = 659,
        kSex = 878,
        kLabelAccession = 30231,
        kEditAccession = 30233,
        kLabelInstitution = 30232,
        kEditInstitution = 30234,
        kAnonymize = 711,
        kSave = 30226,
    };

    explicit CWLBackupEditInfo(CWnd* parent);
    ~CWLBackupEditInfo() override;

    // Filled by the caller before the dialog runs.
    CString m_strPatientID;
    CString m_strPatientName;
    CString m_strBirthYear;
    CString m_strBirthDay;
    CString m_strBirthMonth;
    int m_nSexIndex = -1; // 0 "M", 1 "F", 2 "O"
    CString m_strBirth;
    CString m_strAccessionNo;
    CString m_strInstitution;
    const std::vector<CString>* m_pStudyKeys = nullptr; // not owned
    int m_nRestricted = 0;
    IXMLDOMNodePtr m_studyListNode;
    IXMLDOMDocumentPtr m_studyListDocument;

    const BACKUP_EDIT_RESULT& GetResult() const { return m_result; }
    CEXListCtrl& GetList() { return m_list; }

    // 1 when the list was filled, 0 when the worklist search was not answered.
    int InsertStudyInfo();
    void OnChkEachStudy();
    void OnRePositionDateTimeUI();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    void OnChkAnonimize();
    void OnBtnSave();
    void OnItemchangedListStudyInfo(const NMLISTVIEW* change);
    void OnEditAll();
    void OnEditEachStudy();

private:
    static CDialogTemplate MakeTemplate();
    void ApplyThemes();
    void CreateColumns();
    int InsertFromWorklist();
    void InsertFromStudyList(IXMLDOMNodePtr source);
    void InsertFromMembers();
    void AddRow(const CString (&values)[6]);
    void AfterFill();
    void SwitchMode(int eachStudy);
    void SetEnabled(int id, BOOL enable);
    CString SexLetter() const;
    void PadBirthFields();
    void BuildEachStudyDocument();

    CDialogTemplate m_template;
    BACKUP_EDIT_RESULT m_result;
    int m_bAnonymize = 0;
    int m_bEachStudy = 0;
    int m_nModeIndex = 0;
    std::vector<CString> m_studyUIDs;

    CEXListCtrl m_list;
    CEXEdit m_edits[9];
    CEXStatic m_labels[10];
    CEXComboBox m_sex;
    CEXButton m_buttons[7];
};
