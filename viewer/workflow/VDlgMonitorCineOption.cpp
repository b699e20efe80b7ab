/*
 * Shows the monitor cine options for editing and moves them between the record and the viewer
 * configuration. The dialog works on its own copy, m_option: the constructor takes the caller's
 * record, OnInitDialog shows it, OnOK reads the controls back and GetOption hands it out.
 * LoadOption and SaveOption are static and need no dialog; both walk the table kKeys, so an option
 * is read and written under the same name. OK alone stores nothing in the configuration: that
 * takes a call of SaveOption.
 */
#include "viewer/workflow/VDlgMonitorCineOption.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXStatic.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/DialogTemplate.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerTextIds.h"

#include <cwchar>

namespace vdlgmonitorcineoption {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kStaticTheme = 912000022;
constexpr UINT kSpeedLabel = 7592;
constexpr UINT kPositionLabel = 7593;
constexpr const wchar_t* kGeneral = L"//viewer_config/General";
constexpr const wchar_t* kSection = L"Monitor_Cine_Option";

// The local static runs the lambda on the first call only, so the template is registered once
// however many dialogs are made.
void RegisterTemplate()
{
    static const bool registered = [] {
        using Dialog = CVDlgMonitorCineOption;
        CDialogTemplate box(L"Monitor Cine Setting", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 180, 122,
                            L"Tahoma", 9);
        box.LText(L"Cine play speed (FPS 1-40)", kSpeedLabel, 8, 10, 100, 10);
        box.EditText(Dialog::kSpeedEdit, 112, 8, 56, 13, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP);
        box.LText(L"Controller position", kPositionLabel, 8, 28, 100, 10);
        // The box's face only, as high as the speed field: its list drops below it when opened,
        // over the check boxes rather than in their place.
        box.ComboBox(Dialog::kPositionList, 112, 26, 56, 13, CBS_DROPDOWNLIST | CBS_SORT | WS_TABSTOP);
        box.AutoCheckBox(L" Select All (default)", Dialog::kSelectAllBox, 8, 46, 160, 12, WS_TABSTOP);
        box.AutoCheckBox(L" Sync image number(default)", Dialog::kSyncBox, 8, 62, 160, 12, WS_TABSTOP);
        box.AutoCheckBox(L" Yoyo Play", Dialog::kYoyoBox, 8, 78, 160, 12, WS_TABSTOP);
        box.DefPushButton(L"OK", IDOK, 36, 100, 50, 14);
        box.PushButton(L"Cancel", IDCANCEL, 94, 100, 50, 14);
        AfxRegisterDialogTemplate(Dialog::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// The leading digits of the text; 0 when there are none.
int Number(const CString& text)
{
    // wcstol stops at the first character that is no digit: "25 fps" gives 25. It also skips
    // leading blanks and takes a sign, so " -5" gives -5.
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// One option and its element name. Exactly one of the two member pointers is set; the null one
// tells which kind the field is not.
struct Key {
    const wchar_t* name;
    int _MONITOR_CINE_OPTION::*number;
    bool _MONITOR_CINE_OPTION::*flag;
};

// A new option needs a row here and a field in the record. Loading and saving then pick it up,
// while its control is wired by hand in OnInitDialog and OnOK.
const Key kKeys[] = {
    {L"Play_Speed", &_MONITOR_CINE_OPTION::playSpeed, nullptr},
    {L"Control_Position", &_MONITOR_CINE_OPTION::controlPosition, nullptr},
    {L"Default_SelectAll", nullptr, &_MONITOR_CINE_OPTION::selectAll},
    {L"Default_SyncImagenumber", nullptr, &_MONITOR_CINE_OPTION::syncImageNumber},
    {L"YoYo_Play", nullptr, &_MONITOR_CINE_OPTION::yoyoPlay},
};

// A flag is stored as 1 or 0, the form LoadOption compares with.
int ValueOf(const _MONITOR_CINE_OPTION& option, const Key& key)
{
    return key.number != nullptr ? option.*key.number : (option.*key.flag ? 1 : 0);
}

// Labels, the speed field, the position list and the three boxes each in their control's theme.
void ThemeControls(CEXDialog& dialog, CEXResMngr& resources)
{
    HWND window = dialog.GetSafeHwnd();
    // FromHandlePermanent finds only windows already bound to a C++ object. A control without one,
    // or of another class, gives null after the cast and keeps its look.
    const auto themed = [window](int id) { return CWnd::FromHandlePermanent(::GetDlgItem(window, id)); };
    for (const UINT id : {vdlgmonitorcineoption::kSpeedLabel, vdlgmonitorcineoption::kPositionLabel})
        if (auto* label = dynamic_cast<CEXStatic*>(themed(static_cast<int>(id))))
            label->SetTheme(resources.GetTheme(vdlgmonitorcineoption::kStaticTheme));
    if (auto* edit = dynamic_cast<CEXEdit*>(themed(CVDlgMonitorCineOption::kSpeedEdit)))
        edit->SetTheme(resources.GetTheme(vdlgmonitorcineoption::kEditTheme));
    if (auto* list = dynamic_cast<CEXComboBox*>(themed(CVDlgMonitorCineOption::kPositionList)))
        list->SetTheme(resources.GetTheme(vdlgmonitorcineoption::kComboTheme));
    for (const UINT id :
         {CVDlgMonitorCineOption::kSelectAllBox, CVDlgMonitorCineOption::kSyncBox, CVDlgMonitorCineOption::kYoyoBox})
        if (auto* box = dynamic_cast<CEXButton*>(themed(static_cast<int>(id))))
            box->SetTheme(resources.GetTheme(vdlgmonitorcineoption::kButtonTheme));
}

} // namespace vdlgmonitorcineoption

// The comma expression registers the template before the base class is given its id; the
// constructor body would be too late.
CVDlgMonitorCineOption::CVDlgMonitorCineOption(const _MONITOR_CINE_OPTION& option, CWnd* parent)
    : CEXDialog((vdlgmonitorcineoption::RegisterTemplate(), kTemplateId), parent), m_option(option)
{
}

// Goes from the General node to the section below it. If either is missing it returns before the
// record is touched; otherwise each of the five fields is overwritten.
int CVDlgMonitorCineOption::LoadOption(_MONITOR_CINE_OPTION& option)
{
    using namespace vdlgmonitorcineoption;
    IXSettingManager* settings = Settings();
    IXMLDOMNodePtr general = settings != nullptr ? settings->GetSettingNode(kGeneral) : IXMLDOMNodePtr();
    IXMLDOMNodePtr section = general ? SelectSingleNode(general, kSection) : IXMLDOMNodePtr();
    if (!section)
        return 0;
    for (const Key& key : kKeys) {
        // A flag is true for the value 1 alone: 0, 2 or a text without digits reads as false.
        const int value = Number(GetChildText(section, key.name));
        if (key.number != nullptr)
            option.*key.number = value;
        else
            option.*key.flag = value == 1;
    }
    return 1;
}

// Writes the whole record and creates the section if there is none. The order matters: the texts
// go into the section, the section goes back to the manager, and only then is the setting saved.
bool CVDlgMonitorCineOption::SaveOption(const _MONITOR_CINE_OPTION& option)
{
    using namespace vdlgmonitorcineoption;
    IXSettingManager* settings = Settings();
    IXMLDOMNodePtr general = settings != nullptr ? settings->GetSettingNode(kGeneral) : IXMLDOMNodePtr();
    if (!general)
        return false;
    IXMLDOMNodePtr section = SelectSingleNode(general, kSection);
    if (!section)
        section = AppendChildElement(general, kSection, CString(), 0);
    if (!section)
        return false;
    for (const Key& key : kKeys) {
        CString text;
        text.Format(L"%d", ValueOf(option, key));
        SetNodeTextByXPath(section, key.name, text, TRUE);
    }
    settings->SetSettingNode(L"General", kSection, section);
    settings->SaveSetting();
    return true;
}

BOOL CVDlgMonitorCineOption::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    // The edit and the list are bound to their members before ThemeControls runs, because it looks
    // controls up by their C++ object and would pass these two over.
    m_speed.SubclassDlgItem(kSpeedEdit, this);
    m_positions.SubclassDlgItem(kPositionList, this);
    CRect rect;
    GetWindowRect(&rect);
    // The centre of the dialog picks the resource manager, so theme and zoom suit the place where
    // it opens. Without one the values below are still filled in.
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(vdlgmonitorcineoption::kDialogTheme));
        vdlgmonitorcineoption::ThemeControls(*this, *resources);
        RegChildInfo();
        MoveChildByChildInfo(resources->GetZoom());
    }
    CString speed;
    speed.Format(L"%d", m_option.playSpeed);
    SetDlgItemText(kSpeedEdit, speed);
    if (auto* positions = static_cast<CComboBox*>(GetDlgItem(kPositionList))) {
        positions->ResetContent();
        positions->AddString(CVViewerMLSupport::GetString(viewer_texts::kTextControllerBottom));
        positions->AddString(CVViewerMLSupport::GetString(viewer_texts::kTextControllerTop));
        positions->SetCurSel(m_option.controlPosition);
    }
    CheckDlgButton(kSelectAllBox, m_option.selectAll ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSyncBox, m_option.syncImageNumber ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kYoyoBox, m_option.yoyoPlay ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

// The speed is taken as typed: the caller limits it.
void CVDlgMonitorCineOption::OnOK()
{
    // The controls are read before the base class's OnOK, which ends the dialog. Cancel does not
    // come here, so m_option then keeps the values it was built with.
    CString speed;
    GetDlgItemText(kSpeedEdit, speed);
    m_option.playSpeed = vdlgmonitorcineoption::Number(speed);
    auto* positions = static_cast<CComboBox*>(GetDlgItem(kPositionList));
    // GetCurSel gives -1 when no entry is chosen, the same value as for a missing list.
    m_option.controlPosition = positions != nullptr ? positions->GetCurSel() : -1;
    m_option.selectAll = IsDlgButtonChecked(kSelectAllBox) == BST_CHECKED;
    m_option.syncImageNumber = IsDlgButtonChecked(kSyncBox) == BST_CHECKED;
    m_option.yoyoPlay = IsDlgButtonChecked(kYoyoBox) == BST_CHECKED;
    CEXDialog::OnOK();
}
