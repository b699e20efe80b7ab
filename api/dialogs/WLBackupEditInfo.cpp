#include "api/dialogs/WLBackupEditInfo.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/XStrTokenizer.h"
#include "Ylvane/XTime.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VAPIMLSupport.h"
#include "api/host/IXCommonModule.h"
#include "api/host/WorklistMsg.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DataExchange.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"

namespace wlbackupeditinfo {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kComboTheme = 902000122;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 907000022;
constexpr DWORD kListExtendedStyle = 0x2C33;
constexpr UINT kMsgStudySearch = 1509;
constexpr UINT kSingleStudyOkText = 112;

// Columns: language text, width, format; the last two only unless restricted.
struct StudyColumn {
    UINT text;
    int width;
    int format;
};
constexpr StudyColumn kColumns[] = {{108, 110, LVCFMT_LEFT}, {109, 120, LVCFMT_LEFT}, {110, 80, LVCFMT_LEFT},
                                    {111, 40, LVCFMT_CENTER}, {116, 120, LVCFMT_CENTER}, {120, 120, LVCFMT_CENTER}};
// The fields of a study, in column order.
constexpr LPCWSTR kFields[] = {L"patient_id", L"patient_name", L"patient_birth_dttm",
                               L"patient_sex", L"access_no", L"institution"};
constexpr LPCWSTR kSexLetters[] = {L"M", L"F", L"O"};
constexpr int kEditIds[] = {CWLBackupEditInfo::kEditID, CWLBackupEditInfo::kEditName,
                            CWLBackupEditInfo::kEditYear, CWLBackupEditInfo::kEditMonth,
                            CWLBackupEditInfo::kEditDay, CWLBackupEditInfo::kEditAccession,
                            CWLBackupEditInfo::kEditInstitution};
constexpr int kLabelIds[] = {CWLBackupEditInfo::kLabelID, CWLBackupEditInfo::kLabelName,
                             CWLBackupEditInfo::kLabelBirth, CWLBackupEditInfo::kLabelYear,
                             CWLBackupEditInfo::kLabelMonth, CWLBackupEditInfo::kLabelDay,
                             CWLBackupEditInfo::kLabelSex, CWLBackupEditInfo::kLabelAccession,
                             CWLBackupEditInfo::kLabelInstitution};
constexpr int kButtonIds[] = {CWLBackupEditInfo::kModeAll, CWLBackupEditInfo::kModeEach,
                              CWLBackupEditInfo::kAnonymize, CWLBackupEditInfo::kSave, IDOK, IDCANCEL,
                              CWLBackupEditInfo::kGroup};

CString BirthForList(const CString& text)
{
    if (text.IsEmpty())
        return CString();
    return CXTime(text, 0, 1, 0).GetZeltoTimeFormatYMD();
}

CString PaddedDatePart(const CString& part)
{
    if (part.GetLength() != 1)
        return part;
    CString padded;
    padded.Format(L"0%s", part.GetString());
    return padded;
}

} // namespace wlbackupeditinfo

CWLBackupEditInfo::CWLBackupEditInfo(CWnd* parent) : m_template(MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CWLBackupEditInfo::~CWLBackupEditInfo() = default;

CDialogTemplate CWLBackupEditInfo::MakeTemplate()
{
    CDialogTemplate dialog(L"Edit info", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 251, 285);
    dialog.GroupBox(L"", kGroup, 5, 3, 241, 150)
        .AutoRadioButton(L"All", kModeAll, 12, 13, 50, 10, WS_GROUP)
        .AutoRadioButton(L"Each study", kModeEach, 70, 13, 70, 10)
        .Control(L"", kList, L"SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
                 10, 27, 231, 120)
        .LText(L"Patient ID", kLabelID, 10, 160, 55, 10)
        .EditText(kEditID, 70, 158, 170, 12, ES_AUTOHSCROLL)
        .LText(L"Patient Name", kLabelName, 10, 175, 55, 10)
        .EditText(kEditName, 70, 173, 170, 12, ES_AUTOHSCROLL)
        .LText(L"Birth Date", kLabelBirth, 10, 190, 55, 10)
        .LText(L"y:", kLabelYear, 70, 190, 8, 10)
        .EditText(kEditYear, 80, 188, 30, 12, ES_NUMBER)
        .LText(L"m:", kLabelMonth, 116, 190, 10, 10)
        .EditText(kEditMonth, 128, 188, 20, 12, ES_NUMBER)
        .LText(L"d:", kLabelDay, 154, 190, 8, 10)
        .EditText(kEditDay, 164, 188, 20, 12, ES_NUMBER)
        .LText(L"Sex", kLabelSex, 10, 205, 55, 10)
        .ComboBox(kSex, 70, 203, 40, 60, CBS_DROPDOWNLIST | WS_VSCROLL)
        .LText(L"Access No.", kLabelAccession, 10, 220, 55, 10)
        .EditText(kEditAccession, 70, 218, 170, 12, ES_AUTOHSCROLL)
        .LText(L"Institution", kLabelInstitution, 10, 235, 55, 10)
        .EditText(kEditInstitution, 70, 233, 170, 12, ES_AUTOHSCROLL)
        .AutoCheckBox(L"Anonymize", kAnonymize, 10, 252, 80, 10)
        .PushButton(L"Save", kSave, 190, 250, 50, 14)
        .DefPushButton(L"OK", IDOK, 135, 267, 50, 14)
        .PushButton(L"Cancel", IDCANCEL, 190, 267, 50, 14);
    return dialog;
}

void CWLBackupEditInfo::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Text(dx, kEditID, m_strPatientID);
    DDX_Text(dx, kEditName, m_strPatientName);
    DDX_Text(dx, kEditYear, m_strBirthYear);
    DDX_Text(dx, kEditMonth, m_strBirthMonth);
    DDX_Text(dx, kEditDay, m_strBirthDay);
    DDX_CBIndex(dx, kSex, m_nSexIndex);
    DDX_Text(dx, kEditAccession, m_strAccessionNo);
    DDX_Text(dx, kEditInstitution, m_strInstitution);
    DDX_Check(dx, kAnonymize, m_bAnonymize);
    DDX_Radio(dx, kModeAll, m_nModeIndex);
}

void CWLBackupEditInfo::ApplyThemes()
{
    namespace w = wlbackupeditinfo;
    m_list.SubclassDlgItem(kList, this);
    for (int i = 0; i < 7; ++i)
        m_edits[i].SubclassDlgItem(static_cast<UINT>(w::kEditIds[i]), this);
    for (int i = 0; i < 9; ++i)
        m_labels[i].SubclassDlgItem(static_cast<UINT>(w::kLabelIds[i]), this);
    for (int i = 0; i < 7; ++i)
        m_buttons[i].SubclassDlgItem(static_cast<UINT>(w::kButtonIds[i]), this);
    m_sex.SubclassDlgItem(kSex, this);
    for (LPCWSTR letter : w::kSexLetters)
        m_sex.AddString(letter);
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(w::kDialogTheme));
    for (int i = 0; i < 7; ++i)
        m_edits[i].SetTheme(resources->GetTheme(w::kEditTheme));
    for (int i = 0; i < 9; ++i)
        m_labels[i].SetTheme(resources->GetTheme(w::kStaticTheme));
    for (CEXButton& button : m_buttons)
        button.SetTheme(resources->GetTheme(w::kButtonTheme));
    m_sex.SetTheme(resources->GetTheme(w::kComboTheme));
    m_list.SetTheme(resources->GetTheme(w::kListTheme));
}

void CWLBackupEditInfo::CreateColumns()
{
    namespace w = wlbackupeditinfo;
    const int count = m_nRestricted ? 4 : 6;
    for (int i = 0; i < count; ++i)
        m_list.InsertColumn(i, CVAPIMLSupport::GetString(w::kColumns[i].text), w::kColumns[i].format,
                            w::kColumns[i].width);
    const int show = m_nRestricted ? SW_HIDE : SW_SHOW;
    for (int id : {kLabelAccession, kEditAccession, kLabelInstitution, kEditInstitution})
        if (CWnd* control = GetDlgItem(id))
            control->ShowWindow(show);
    m_list.SetExtendedStyle(w::kListExtendedStyle);
}

BOOL CWLBackupEditInfo::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    ApplyThemes();
    m_bAnonymize = 0;
    // The handlers read the controls first: they start from the caller's members.
    UpdateData(FALSE);
    OnChkAnonimize();
    CreateColumns();
    OnChkEachStudy();
    InsertStudyInfo();
    OnRePositionDateTimeUI();
    UpdateData(FALSE);
    GotoDlgCtrl(GetDlgItem(kEditID));
    if (m_nRestricted == 1) {
        for (int id : {kEditID, kEditName, kEditYear, kEditMonth, kEditDay, kEditAccession, kEditInstitution, kSex,
                       kList, kModeAll, kModeEach})
            SetEnabled(id, FALSE);
    }
    CenterWindow();
    return FALSE;
}

void CWLBackupEditInfo::SetEnabled(int id, BOOL enable)
{
    if (CWnd* control = GetDlgItem(id))
        control->EnableWindow(enable);
}

void CWLBackupEditInfo::AddRow(const CString (&values)[6])
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), values[0], -1);
    const int count = m_nRestricted ? 4 : 6;
    for (int i = 1; i < count; ++i)
        m_list.SetItemText(row, i, values[i]);
}

int CWLBackupEditInfo::InsertStudyInfo()
{
    int result = 1;
    if (m_pStudyKeys != nullptr && !m_pStudyKeys->empty())
        result = InsertFromWorklist();
    else if (m_studyListNode)
        InsertFromStudyList(m_studyListNode);
    else if (m_studyListDocument)
        InsertFromStudyList(m_studyListDocument);
    else
        InsertFromMembers();
    if (result == 0)
        return 0;
    AfterFill();
    return 1;
}

// Asks the worklist for the listed studies; each key's row is found by comparing texts.
int CWLBackupEditInfo::InsertFromWorklist()
{
    namespace w = wlbackupeditinfo;
    CString joined;
    for (const CString& key : *m_pStudyKeys)
        joined += (joined.IsEmpty() ? L"" : L",") + key;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    IXMLDOMNodePtr request = AppendChildElement(root, L"request", L"", 6, L"step", L"0", L"object", L"STUDY",
                                                L"action", L"SEARCH");
    IXMLDOMNodePtr condition = AppendChildElement(request, L"condition", L"", 2, L"type", L"AND");
    AppendChildElement(condition, L"study_key", joined, 2, L"type", L"MATCH_ALL");
    for (LPCWSTR field : {L"patient_id", L"patient_name", L"patient_sex", L"patient_birth_dttm", L"study_key"})
        AppendChildElement(request, field, L"", 0);
    if (!m_nRestricted) {
        AppendChildElement(request, L"access_no", L"", 0);
        AppendChildElement(request, L"institution", L"", 0);
    }
    auto* module = GetGlobalObject<IXCommonModule>(hostobject::kGlobalStudyListModule);
    if (module == nullptr)
        return 0;
    _WORKLIST_MSG message;
    message.context = GetGlobalObjectAPI(hostobject::kGlobalSettingManager);
    message.request = GetOwnerDocument(root);
    IXMLDOMDocumentPtr answer = CreateEmptyXMLDocument(TRUE);
    message.answer = answer;
    if (module->Send(w::kMsgStudySearch, nullptr, &message) == 0)
        return 0;
    IXMLDOMNodeListPtr studies = SelectNodes(answer, L"//study");
    for (const CString& key : *m_pStudyKeys) {
        for (long i = 0; studies && i < studies->Getlength(); ++i) {
            IXMLDOMNodePtr study = studies->Getitem(i);
            if (GetChildText(study, L"study_key") != key)
                continue;
            CString values[6];
            for (int f = 0; f < 6; ++f)
                values[f] = GetChildText(study, w::kFields[f]);
            values[2] = w::BirthForList(values[2]);
            AddRow(values);
            break;
        }
    }
    return 1;
}

void CWLBackupEditInfo::InsertFromStudyList(IXMLDOMNodePtr source)
{
    namespace w = wlbackupeditinfo;
    IXMLDOMNodeListPtr studies = SelectNodes(source, L"//study");
    for (long i = 0; studies && i < studies->Getlength(); ++i) {
        IXMLDOMNodePtr study = studies->Getitem(i);
        CString values[6];
        for (int f = 0; f < 6; ++f)
            values[f] = GetChildText(study, w::kFields[f]);
        values[2] = w::BirthForList(values[2]);
        AddRow(values);
        m_studyUIDs.push_back(GetChildText(study, L"study_instance_uid"));
    }
}

void CWLBackupEditInfo::InsertFromMembers()
{
    if (m_strPatientID.IsEmpty() && m_strPatientName.IsEmpty())
        return;
    const CString values[6] = {m_strPatientID, m_strPatientName, m_strBirth, SexLetter(), m_strAccessionNo,
                               m_strInstitution};
    AddRow(values);
}

void CWLBackupEditInfo::AfterFill()
{
    const int rows = m_list.GetItemCount();
    const bool several = rows > 1 && !m_nRestricted;
    SetEnabled(kModeAll, several);
    SetEnabled(kModeEach, several);
    if (CWnd* save = GetDlgItem(kSave))
        save->ShowWindow(several ? SW_SHOW : SW_HIDE);
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->SetWindowText(several ? CString(L"OK")
                                  : CVAPIMLSupport::GetString(wlbackupeditinfo::kSingleStudyOkText));
    if (several && !m_bEachStudy) {
        for (int i = 0; i < rows; ++i)
            m_list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else if (rows > 0) {
        m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

CString CWLBackupEditInfo::SexLetter() const
{
    return m_nSexIndex >= 0 && m_nSexIndex < 3 ? CString(wlbackupeditinfo::kSexLetters[m_nSexIndex]) : CString();
}

void CWLBackupEditInfo::OnChkEachStudy()
{
    UpdateData(TRUE);
    SetEnabled(kSave, m_bEachStudy ? TRUE : FALSE);
}

void CWLBackupEditInfo::SwitchMode(int eachStudy)
{
    UpdateData(TRUE);
    m_bEachStudy = eachStudy;
    m_nModeIndex = eachStudy;
    CheckDlgButton(eachStudy ? kModeAll : kModeEach, BST_UNCHECKED);
    m_list.DeleteAllItems();
    m_studyUIDs.clear();
    InsertStudyInfo();
    OnChkEachStudy();
    m_nModeIndex = eachStudy;
    UpdateData(FALSE);
}

void CWLBackupEditInfo::OnEditAll()
{
    SwitchMode(0);
}

void CWLBackupEditInfo::OnEditEachStudy()
{
    SwitchMode(1);
}

void CWLBackupEditInfo::OnChkAnonimize()
{
    UpdateData(TRUE);
    if (m_nRestricted == 1)
        return;
    const BOOL enable = m_bAnonymize ? FALSE : TRUE;
    for (int id : {kEditYear, kEditMonth, kEditDay, kSex, kList})
        SetEnabled(id, enable);
    const BOOL modes = m_bAnonymize ? FALSE : (m_list.GetItemCount() > 1 ? TRUE : FALSE);
    SetEnabled(kModeAll, modes);
    SetEnabled(kModeEach, modes);
}

void CWLBackupEditInfo::OnItemchangedListStudyInfo(const NMLISTVIEW* change)
{
    if (m_list.GetSelectedCount() == 0 || change == nullptr || (change->uChanged & LVIF_STATE) == 0)
        return;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    m_strPatientID = m_list.GetItemText(row, 0);
    m_strPatientName = m_list.GetItemText(row, 1);
    CString birth = m_list.GetItemText(row, 2);
    birth.Replace(L'-', L'/');
    birth.Replace(L'.', L'/');
    birth.Replace(L':', L'/');
    const int blank = birth.Find(L' ');
    if (blank >= 0)
        birth = birth.Left(blank);
    CString parts[3];
    CXStrTokenizer tokens(birth, L"/", 1);
    for (CString& part : parts)
        if (!tokens.GetNext(&part))
            break;
    CString* order[3] = {&m_strBirthYear, &m_strBirthMonth, &m_strBirthDay};
    if (CXTime::g_timeFormat == ZELTO_TIME_MDY)
        order[0] = &m_strBirthMonth, order[1] = &m_strBirthDay, order[2] = &m_strBirthYear;
    else if (CXTime::g_timeFormat == ZELTO_TIME_DMY)
        order[0] = &m_strBirthDay, order[1] = &m_strBirthMonth, order[2] = &m_strBirthYear;
    for (int i = 0; i < 3; ++i)
        *order[i] = parts[i];
    const CString sex = m_list.GetItemText(row, 3);
    if (!sex.IsEmpty())
        m_nSexIndex = sex == L"M" ? 0 : sex == L"F" ? 1 : 2;
    if (!m_nRestricted) {
        m_strAccessionNo = m_list.GetItemText(row, 4);
        m_strInstitution = m_list.GetItemText(row, 5);
    }
    UpdateData(FALSE);
}

void CWLBackupEditInfo::PadBirthFields()
{
    m_strBirthMonth = wlbackupeditinfo::PaddedDatePart(m_strBirthMonth);
    m_strBirthDay = wlbackupeditinfo::PaddedDatePart(m_strBirthDay);
}

void CWLBackupEditInfo::OnBtnSave()
{
    UpdateData(TRUE);
    PadBirthFields();
    const bool noDate = m_strBirthYear.IsEmpty() && m_strBirthMonth.IsEmpty() && m_strBirthDay.IsEmpty();
    if (noDate)
        m_strBirth.Empty();
    else
        m_strBirth.Format(L"%s-%s-%s", m_strBirthYear.GetString(), m_strBirthMonth.GetString(),
                          m_strBirthDay.GetString());
    UpdateData(FALSE);
    const CString values[6] = {m_strPatientID, m_strPatientName, m_strBirth, SexLetter(), m_strAccessionNo,
                               m_strInstitution};
    const int count = m_nRestricted ? 4 : 6;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        for (int i = 0; i < count; ++i)
            m_list.SetItemText(row, i, values[i]);
}

// Lays the date fields out in the configured order; the template holds year, month, day.
void CWLBackupEditInfo::OnRePositionDateTimeUI()
{
    if (CXTime::g_timeFormat != ZELTO_TIME_MDY && CXTime::g_timeFormat != ZELTO_TIME_DMY)
        return;
    const int dmy[] = {kLabelDay, kEditDay, kLabelMonth, kEditMonth, kLabelYear, kEditYear};
    const int mdy[] = {kLabelMonth, kEditMonth, kLabelDay, kEditDay, kLabelYear, kEditYear};
    const int* sequence = CXTime::g_timeFormat == ZELTO_TIME_DMY ? dmy : mdy;
    CWnd* yearLabel = GetDlgItem(kLabelYear);
    if (yearLabel == nullptr)
        return;
    CRect start;
    yearLabel->GetWindowRect(&start);
    ScreenToClient(&start);
    int x = start.left;
    for (int i = 0; i < 6; ++i) {
        CWnd* control = GetDlgItem(sequence[i]);
        if (control == nullptr)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        control->SetWindowPos(nullptr, x, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        x += rect.Width() + (i % 2 == 0 ? 3 : 10);
    }
}

void CWLBackupEditInfo::BuildEachStudyDocument()
{
    IXMLDOMNodePtr root = CreateXMLDocument(L"viewer", TRUE);
    const int count = m_list.GetItemCount();
    const bool withKeys = m_pStudyKeys != nullptr && !m_pStudyKeys->empty();
    for (int row = 0; row < count; ++row) {
        IXMLDOMNodePtr edit;
        if (withKeys && row < static_cast<int>(m_pStudyKeys->size()))
            edit = AppendChildElement(root, L"editinfo", L"", 2, L"study_key", (*m_pStudyKeys)[row].GetString());
        else if (!withKeys && row < static_cast<int>(m_studyUIDs.size()))
            edit = AppendChildElement(root, L"editinfo", L"", 2, L"study_instance_uid", m_studyUIDs[row].GetString());
        if (!edit)
            continue;
        const LPCWSTR names[] = {L"pid", L"pname", L"birth", L"sex", L"accno", L"inst"};
        const int fields = m_nRestricted ? 4 : 6;
        for (int i = 0; i < fields; ++i)
            AppendChildElement(edit, names[i], m_list.GetItemText(row, i), 0);
    }
    m_result.editDocument = GetOwnerDocument(root);
}

void CWLBackupEditInfo::OnOK()
{
    UpdateData(TRUE);
    m_result = BACKUP_EDIT_RESULT();
    if (m_bAnonymize) {
        m_result.sex = L"O";
        m_result.anonymize = 1;
    } else if (m_bEachStudy) {
        BuildEachStudyDocument();
        m_result.eachStudy = 1;
    } else {
        PadBirthFields();
        if (!m_strBirthYear.IsEmpty() || !m_strBirthMonth.IsEmpty() || !m_strBirthDay.IsEmpty())
            m_result.birth.Format(L"%s/%s/%s", m_strBirthYear.GetString(), m_strBirthMonth.GetString(),
                                  m_strBirthDay.GetString());
        m_result.patientID = m_strPatientID;
        m_result.patientName = m_strPatientName;
        m_result.accessionNo = m_strAccessionNo;
        m_result.institution = m_strInstitution;
        m_result.sex = SexLetter();
    }
    EndDialog(IDOK);
}

BOOL CWLBackupEditInfo::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kAnonymize: OnChkAnonimize(); return TRUE;
        case kSave: OnBtnSave(); return TRUE;
        case kModeAll: OnEditAll(); return TRUE;
        case kModeEach: OnEditEachStudy(); return TRUE;
        default: break;
        }
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

BOOL CWLBackupEditInfo::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList && header->code == LVN_ITEMCHANGED) {
        OnItemchangedListStudyInfo(reinterpret_cast<const NMLISTVIEW*>(lParam));
        return TRUE;
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}
