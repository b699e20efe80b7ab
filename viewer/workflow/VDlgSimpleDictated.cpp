#include "viewer/workflow/VDlgSimpleDictated.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStatic.h"
#include "Ylvane/XMsgBox.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/study/VDataStudyInfo.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/workflow/VDialogRatio.h"
#include "viewer/workflow/VDlgSimpleDictatedMerge.h"

namespace vdlgsimpledictated {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kListTheme = 902000022;
constexpr UINT kDictatedGroup = 7302;
constexpr UINT kRightToDictate = 1706;
constexpr UINT kPriorSearch = 1509;
constexpr int kDictatePrivilege = 103;
constexpr UINT kSaved = 1347;
constexpr UINT kNotSaved = 1348;

void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgSimpleDictated;
        CDialogTemplate box(L" Tape dictated", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 263, 170,
                            L"Tahoma", 10);
        box.LText(L"Name: ", D::kName, 16, 20, 230, 10);
        box.LText(L"Study date:", D::kStudyDate, 16, 34, 230, 10);
        box.LText(L"Modality: ", D::kModality, 16, 48, 230, 10);
        box.LText(L"Study desc:", D::kDescription, 16, 62, 230, 10);
        box.GroupBox(L" Mark this exam as dictated?", kDictatedGroup, 7, 6, 249, 74);
        box.AutoCheckBox(L" Save image changes(verified)", D::kSaveChanges, 10, 88, 140, 12, WS_TABSTOP);
        box.ComboBox(D::kCloseMode, 152, 87, 104, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        box.ComboBox(D::kNextOperation, 152, 108, 104, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        box.PushButton(L"Merge", D::kMerge, 7, 148, 50, 15, WS_TABSTOP);
        box.DefPushButton(L"OK", IDOK, 150, 148, 50, 15, WS_TABSTOP);
        box.PushButton(L"Cancel", IDCANCEL, 206, 148, 50, 15, WS_TABSTOP);
        AfxRegisterDialogTemplate(D::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

CVTBContainerData* Container()
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    return toolbox != nullptr ? toolbox->GetTBContainerData() : nullptr;
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// The study of the key when the viewer holds it, else none.
CVDataStudyInfo* LoadedStudy(const CString& key)
{
    CVDataManager* data = Data();
    if (data == nullptr || GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager) == nullptr)
        return nullptr;
    return data->FindStudyByKey(key);
}

struct RightToDictate {
    int first = 0;
    int privilege = kDictatePrivilege;
    int granted = 0;
};

} // namespace vdlgsimpledictated

CVDlgSimpleDictated::CVDlgSimpleDictated(const CString& studyKey, CWnd* parent)
    : CEXDialog((vdlgsimpledictated::RegisterTemplate(), kTemplateId), parent), m_studyKey(studyKey)
{
}

void CVDlgSimpleDictated::ApplyThemes()
{
    using namespace vdlgsimpledictated;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(kDialogTheme));
    for (const int id : {IDOK, IDCANCEL, static_cast<int>(vdlgsimpledictated::kDictatedGroup),
                         static_cast<int>(kSaveChanges), static_cast<int>(kMerge)})
        if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id))))
            button->SetTheme(resources->GetTheme(kButtonTheme));
    for (const UINT id : {kName, kStudyDate, kModality, kDescription})
        if (auto* label =
                dynamic_cast<CEXStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id)))))
            label->SetTheme(resources->GetTheme(kStaticTheme));
    m_closeList.SetTheme(resources->GetTheme(kListTheme));
    m_nextList.SetTheme(resources->GetTheme(kListTheme));
    if (CWnd* group = GetDlgItem(vdlgsimpledictated::kDictatedGroup))
        group->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CVDlgSimpleDictated::ShowStoredOptions()
{
    const struct {
        UINT text;
        int value;
    } modes[] = {{1086, 0}, {1111, 0}, {1113, 1}, {1112, 2}};
    m_closeList.ResetContent();
    for (const auto& mode : modes) {
        const int row = m_closeList.AddString(CVViewerMLSupport::GetString(mode.text));
        m_closeList.SetItemData(row, static_cast<DWORD_PTR>(mode.value));
    }
    m_nextList.ResetContent();
    for (const UINT text : {1086u, 1087u, 1175u})
        m_nextList.AddString(CVViewerMLSupport::GetString(text));
    if (CVTBContainerData* container = vdlgsimpledictated::Container()) {
        m_nextList.SetCurSel(container->GetSimpleDictatedNextOP());
        m_closeMode = container->GetSimpleDictatedMode();
        m_closeList.SetCurSel(m_closeMode + 1);
        CheckDlgButton(kSaveChanges, container->GetSimpleDictatedSaveImageChanges() != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CVDlgSimpleDictated::ShowExam()
{
    const CVDataStudyInfo* study = vdlgsimpledictated::LoadedStudy(m_studyKey);
    if (study == nullptr)
        return;
    const struct {
        UINT id;
        UINT text;
        CString value;
    } rows[] = {{kName, 1093, study->GetPatientName()},
                {kStudyDate, 1099, study->GetStudyDate()},
                {kModality, 1096, study->GetModality()},
                {kDescription, 1262, study->GetStudyDescription()}};
    for (const auto& row : rows) {
        CString text;
        text.Format((CVViewerMLSupport::GetString(row.text) + L": %s").GetString(), row.value.GetString());
        SetDlgItemText(row.id, text);
    }
}

void CVDlgSimpleDictated::PlaceMergeButton()
{
    CWnd* merge = GetDlgItem(kMerge);
    if (merge == nullptr)
        return;
    auto* server = GetGlobalObject<IXInfoFromServer>(corbant::kGlobalInfoFromServer);
    if (server == nullptr || server->IsDictationMergeEnabled() == 0) {
        merge->ShowWindow(SW_HIDE);
        return;
    }
    const CVDataStudyInfo* study = vdlgsimpledictated::LoadedStudy(m_studyKey);
    if (study == nullptr)
        return;
    if (study->Record().GetStudyStatusCode() >= 220)
        merge->ShowWindow(SW_HIDE);
    else if (study->GetAllRelatedExamCount() == 0)
        merge->EnableWindow(FALSE);
}

BOOL CVDlgSimpleDictated::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_closeList.SubclassDlgItem(kCloseMode, this);
    m_nextList.SubclassDlgItem(kNextOperation, this);
    ApplyThemes();
    ShowStoredOptions();
    ShowExam();
    m_nextOperation = m_nextList.GetCurSel();
    vdialogratio::ScaleAndCentre(*this, vdialogratio::RatioOf(*this));
    PlaceMergeButton();
    return TRUE;
}

IXMLDOMNodePtr CVDlgSimpleDictated::GetPriorExams() const
{
    CVDataManager* data = vdlgsimpledictated::Data();
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    const CVDataStudyInfo* study = data != nullptr ? data->FindStudyByKey(m_studyKey) : nullptr;
    IXMLDOMNodePtr root = CreateXMLDocument(L"worklist", TRUE);
    if (studyList == nullptr || !root)
        return nullptr;
    IXMLDOMNodePtr request = AppendChildElement(root, L"request", CString(), 6, L"object", L"REPORT", L"action",
                                                L"PRIOR_SEARCH", L"type", L"");
    IXMLDOMNodePtr studyNode = AppendChildElement(request, L"study", CString(), 0);
    AppendChildElement(studyNode, L"study_key", m_studyKey, 0);
    _WORKLIST_MSG record;
    record.context = study != nullptr ? study->GetWDataObject() : nullptr;
    record.request = GetOwnerDocument(root);
    record.answer = CreateEmptyXMLDocument(FALSE);
    if (studyList->Send(vdlgsimpledictated::kPriorSearch, nullptr, &record) == 0 || !record.answer)
        return nullptr;
    return record.answer;
}

void CVDlgSimpleDictated::OnMerge()
{
    CVDlgSimpleDictatedMerge merge;
    merge.SetPriorExams(GetPriorExams());
    merge.SetCurrentStudyKey(m_studyKey);
    m_mergeResult = DOMODAL(&merge) == IDOK ? merge.GetResult() : CString();
}

bool CVDlgSimpleDictated::MayDictate()
{
    auto* studyList = GetGlobalObject<IXCommonModule>(corbant::kGlobalStudyListModule);
    vdlgsimpledictated::RightToDictate right;
    if (studyList != nullptr)
        studyList->Send(vdlgsimpledictated::kRightToDictate, nullptr, &right);
    return right.granted != 0;
}

int CVDlgSimpleDictated::StoreOptions(int next, int mode, int save)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    IXMLDOMNodePtr general = settings != nullptr ? settings->GetSettingNode(L"//viewer_config/General") : nullptr;
    if (!general)
        return 0;
    IXMLDOMNodePtr option = SelectSingleNode(general, L"Simple_dicated_option");
    if (!option)
        return 1;
    const struct {
        const wchar_t* name;
        int value;
    } values[] = {{L"Next_operation", next}, {L"Close_mode", mode}, {L"Save_change_images", save}};
    for (const auto& value : values) {
        CString text;
        text.Format(L"%d", value.value);
        SetAttribute(option, value.name, text);
    }
    settings->SetSettingNode(L"General", L"Simple_dicated_option", option);
    settings->SaveSetting();
    return 2;
}

void CVDlgSimpleDictated::OnOK()
{
    if (!MayDictate()) {
        CXMsgBox box(L"You don't have authority to dictate.", 2, this);
        DOMODAL(&box);
        return;
    }
    CEXDialog::OnOK();
    m_nextOperation = m_nextList.GetCurSel();
    const int entry = m_closeList.GetCurSel();
    m_closeMode = entry <= 0 ? -1 : static_cast<int>(m_closeList.GetItemData(entry));
    const bool save = IsDlgButtonChecked(kSaveChanges) == BST_CHECKED;
    if (CVTBContainerData* container = vdlgsimpledictated::Container()) {
        container->SetSimpleDictatedNextOP(m_nextOperation);
        container->SetSimpleDictatedMode(m_closeMode);
        container->SetSimpleDictatedSaveImageChanges(save ? 1 : 0);
    }
    if (StoreOptions(m_nextOperation, m_closeMode, save ? 1 : 0) == 0)
        return;
    SaveImageChanges(save);
}

void CVDlgSimpleDictated::SaveImageChanges(bool save)
{
    CVDataManager* data = vdlgsimpledictated::Data();
    if (data == nullptr || !save)
        return;
    CString message;
    const int allowed = data->CheckSaveStatus(m_closeMode, message);
    if (allowed < 1) {
        ShowViewerTimedMessage(message);
        return;
    }
    const int saved = data->SaveExam(m_closeMode == 1 || m_closeMode == 2 ? m_closeMode : 0);
    message += L" ( " +
               CVViewerMLSupport::GetString(saved != 0 ? vdlgsimpledictated::kSaved : vdlgsimpledictated::kNotSaved) +
               L" )";
    if (allowed == 1)
        ShowViewerTimedMessage(message);
}

LRESULT CVDlgSimpleDictated::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && LOWORD(wParam) == kMerge && HIWORD(wParam) == BN_CLICKED) {
        OnMerge();
        return 0;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
