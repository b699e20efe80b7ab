#include "viewer/workflow/VDlgExamClose.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/Button.h"
#include "ui/DialogTemplate.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTimedMessage.h"
#include "viewer/workflow/VDialogRatio.h"

#include <cwchar>

namespace vdlgexamclose {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kListTheme = 902000022;
constexpr UINT kNoNextOperation = 1086;
constexpr UINT kStudyListNext = 1087;
constexpr UINT kSaved = 1347;
constexpr UINT kNotSaved = 1348;

void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgExamClose;
        CDialogTemplate box(L"Close exam", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 180, 118,
                            L"Tahoma", 9);
        box.AutoRadioButton(L" Close current exam only", D::kCloseExam, 14, 16, 150, 12, WS_GROUP | WS_TABSTOP);
        box.AutoRadioButton(L" Close all exams", D::kCloseAll, 14, 30, 150, 12);
        box.AutoRadioButton(L" Close current patient's exams", D::kClosePatient, 14, 44, 150, 12);
        box.GroupBox(L" Mode", D::kModeGroup, 7, 4, 166, 58);
        box.AutoCheckBox(L" Save image changes(verified)", D::kSaveChanges, 14, 64, 150, 12, WS_TABSTOP);
        box.ComboBox(D::kNextList, 7, 78, 166, 14, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
        box.DefPushButton(L"OK", IDOK, 36, 98, 50, 14, WS_TABSTOP);
        box.PushButton(L"Cancel", IDCANCEL, 94, 98, 50, 14, WS_TABSTOP);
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

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// Edits, combo boxes and rich edits keep their keys.
bool FocusTakesKeys()
{
    HWND focus = ::GetFocus();
    if (focus == nullptr)
        return false;
    wchar_t name[64] = {};
    ::GetClassNameW(focus, name, 63);
    return std::wcscmp(name, L"Edit") == 0 || std::wcscmp(name, L"ComboBox") == 0 ||
           std::wcsncmp(name, L"RichEdit", 8) == 0 || std::wcscmp(name, L"ComboLBox") == 0;
}

UINT LiveModifierSum()
{
    auto down = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
    return (down(VK_SHIFT) ? 0x10u : 0u) + (down(VK_CONTROL) ? 0x11u : 0u) + (down(VK_MENU) ? 0x12u : 0u);
}

} // namespace vdlgexamclose

// The stored options stand from the start, so that a caller reads them whatever ends the run.
CVDlgExamClose::CVDlgExamClose(CWnd* parent) : CEXDialog((vdlgexamclose::RegisterTemplate(), kTemplateId), parent)
{
    if (const CVTBContainerData* container = vdlgexamclose::Container()) {
        m_scope = container->GetExamCloseMode();
        m_nextOperation = container->GetExamCloseNextOP();
    }
}

void CVDlgExamClose::ApplyThemes()
{
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(vdlgexamclose::kDialogTheme));
    for (const UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), kModeGroup, kCloseExam, kCloseAll,
                          kClosePatient, kSaveChanges})
        if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id)))))
            button->SetTheme(resources->GetTheme(vdlgexamclose::kButtonTheme));
    m_next.SetTheme(resources->GetTheme(vdlgexamclose::kListTheme));
    // A themed group box paints its whole rectangle: it stays beneath the buttons it frames.
    if (CWnd* group = GetDlgItem(kModeGroup))
        group->SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CVDlgExamClose::ShowStoredOptions()
{
    CheckDlgButton(kCloseExam, BST_CHECKED);
    m_next.ResetContent();
    m_next.AddString(CVViewerMLSupport::GetString(vdlgexamclose::kNoNextOperation));
    m_next.AddString(CVViewerMLSupport::GetString(vdlgexamclose::kStudyListNext));
    if (CWnd* save = GetDlgItem(kSaveChanges))
        save->ShowWindow(SW_HIDE);
    if (CVTBContainerData* container = vdlgexamclose::Container()) {
        m_next.SetCurSel(container->GetExamCloseNextOP());
        m_scope = container->GetExamCloseMode();
        CheckDlgButton(kSaveChanges, container->GetExamCloseSaveImageChanges() != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (m_scope >= 0 && m_scope <= 2)
        CheckRadioButton(kCloseExam, kClosePatient, static_cast<int>(kCloseExam) + m_scope);
    m_nextOperation = m_next.GetCurSel();
}

BOOL CVDlgExamClose::OnInitDialog()
{
    ZeltoTraceEx(L"CVDlgExamClose::OnInitDialog() Start \n");
    CEXDialog::OnInitDialog();
    m_next.SubclassDlgItem(kNextList, this);
    ApplyThemes();
    ShowStoredOptions();
    CRect before;
    GetWindowRect(&before);
    vdialogratio::ScaleAndCentre(*this, vdialogratio::RatioOf(*this));
    CRect after;
    GetWindowRect(&after);
    ZeltoTraceEx(L"CVDlgExamClose rect (%d,%d,%d,%d) -> (%d,%d,%d,%d)\n", before.left, before.top, before.right,
                 before.bottom, after.left, after.top, after.right, after.bottom);
    ZeltoTraceEx(L"CVDlgExamClose::OnInitDialog() End \n");
    return TRUE;
}

LRESULT CVDlgExamClose::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const UINT id = LOWORD(wParam);
        if (id >= kCloseExam && id <= kClosePatient)
            m_scope = static_cast<int>(id - kCloseExam);
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kNextList && HIWORD(wParam) == CBN_SELCHANGE)
        m_nextOperation = m_next.GetCurSel();
    return CEXDialog::WindowProc(message, wParam, lParam);
}

bool CVDlgExamClose::IsDedicatedKey(UINT modifierSum, UINT key, UINT flags, bool& ok)
{
    ok = false;
    if (modifierSum != 0x22 && modifierSum != 0x33)
        return false;
    auto* keys = dynamic_cast<CVUIMapManager*>(
        GetViewerObject<IVUIMapManager>(corbant::kViewerUIMapManager));
    if (keys == nullptr)
        return false;
    const UINT code = CVUIMapManager::MakeKeyCode(modifierSum, key, 0, flags);
    if (!keys->GetActionOfKey(modifierSum, code, L"DEDICATED_HOTKEY").IsSet())
        return false;
    ok = modifierSum == 0x33 && key == VK_END;
    return true;
}

BOOL CVDlgExamClose::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
        bool ok = false;
        const UINT key = static_cast<UINT>(msg->wParam);
        if (IsDedicatedKey(vdlgexamclose::LiveModifierSum(), key, HIWORD(msg->lParam), ok) &&
            !vdlgexamclose::FocusTakesKeys())
            PostMessage(WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
    }
    return CEXDialog::PreTranslateMessage(msg);
}

bool CVDlgExamClose::StoreCloseOptions(int next, int mode, int save)
{
    IXSettingManager* settings = vdlgexamclose::Settings();
    IXMLDOMNodePtr general = settings != nullptr ? settings->GetSettingNode(L"//viewer_config/General") : nullptr;
    IXMLDOMNodePtr option = general ? SelectSingleNode(general, L"Exam_close_option") : nullptr;
    if (!option)
        return false;
    const struct {
        const wchar_t* name;
        int value;
    } values[] = {{L"Next_operation", next}, {L"Close_mode", mode}, {L"Save_change_images", save}};
    bool writing = false;
    for (const auto& value : values) {
        CString text;
        text.Format(L"%d", value.value);
        CString stored;
        if (!writing && (!GetNodeTextByXPath(option, value.name, stored) || stored != text))
            writing = true;
        if (writing)
            SetNodeTextByXPath(option, value.name, text, TRUE);
    }
    if (!writing)
        return false;
    settings->SetSettingNode(L"General", L"Exam_close_option", option);
    settings->SaveSetting();
    return true;
}

void CVDlgExamClose::OnOK()
{
    ZeltoTraceEx(L"CVDlgExamClose::OnOK() Start \n");
    CEXDialog::OnOK();
    const bool save = IsDlgButtonChecked(kSaveChanges) == BST_CHECKED;
    m_nextOperation = m_next.GetCurSel();
    if (CVTBContainerData* container = vdlgexamclose::Container()) {
        container->SetExamCloseNextOP(m_nextOperation);
        container->SetExamCloseMode(m_scope);
        container->SetExamCloseSaveImageChanges(save ? 1 : 0);
    }
    ZeltoTraceEx(L"CVDlgExamClose::OnOK()\tSetCloseSetting\n");
    StoreCloseOptions(m_nextOperation, m_scope, save ? 1 : 0);
    ZeltoTraceEx(L"CVDlgExamClose::OnOK()\tSaveSetting\n");
    SaveImageChanges(save);
    ZeltoTraceEx(L"CVDlgExamClose::OnOK() End \n");
}

void CVDlgExamClose::SaveImageChanges(bool save)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (data == nullptr)
        return;
    CString status;
    const int count = data->CheckSaveStatus(m_scope, status);
    CString message;
    if (count >= 1 && save) {
        const int saved = data->SaveExam(m_scope >= 0 && m_scope <= 2 ? m_scope : 0);
        message = status + L" ( " + CVViewerMLSupport::GetString(saved != 0 ? vdlgexamclose::kSaved
                                                                             : vdlgexamclose::kNotSaved) +
                  L" )";
    } else if (count < 1 && save) {
        message = status;
    }
    if (!message.IsEmpty())
        ShowViewerTimedMessage(message);
}
