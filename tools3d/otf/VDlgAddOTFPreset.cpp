/*
 * Asks for a preset name and keeps the refused characters out of it at three points:
 * PreTranslateMessage drops them as they are typed, OnNameChange removes them from pasted or set
 * text, and OnOK filters once more before the name is stored. All three rest on
 * OnCheckSpecialChar. The dialog template is built in code and registered by the constructor, so
 * it exists before the dialog is opened.
 */
#include "otf/VDlgAddOTFPreset.h"

#include "Gorvane/GorvaneThemeIds.h"
#include "otf/OTFDialogSupport.h"

#include "Gorvane/GorvaneEntry.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/HostObjectIds.h"
#include "Ylvane/IXMonitorManager.h"
#include "ui/DialogTemplate.h"
#include "ui/Edit.h"
#include "ui/WinUserConst.h"

#include <cwchar>
#include <mutex>

namespace otfpreset {

// The characters Windows does not allow in file names. The tip below lists them for the user, so
// both must change together.
constexpr wchar_t kRefused[] = L"\\/:*?\"<>|";
constexpr wchar_t kTip[] = L"Don`t use \\ / : * ? \" < > |";

void RegisterTemplate()
{
    // Each dialog object calls this, but the template is registered once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        CDialogTemplate t(L"OTF preset", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 186, 62, L"Tahoma",
                          8);
        t.LText(L"OTF preset name", CVDlgAddOTFPreset::kLabel, 7, 8, 172, 9)
            .EditText(CVDlgAddOTFPreset::kName, 7, 19, 172, 13, ES_AUTOHSCROLL)
            .DefPushButton(L"OK", IDOK, 75, 40, 50, 14)
            .PushButton(L"Cancel", IDCANCEL, 129, 40, 50, 14);
        AfxRegisterDialogTemplate(CVDlgAddOTFPreset::kTemplate, t);
    });
}

// Falls back to 100 percent when the monitor manager or the monitor is not found.
int ZoomAt(POINT screen)
{
    auto* monitors = static_cast<IXMonitorManager*>(GetGlobalObjectUI2(hostobject::kGlobalMonitorManager));
    IXMonitor* monitor = monitors != nullptr ? monitors->GetMonitorAtPoint(screen.x, screen.y) : nullptr;
    return monitor != nullptr ? monitor->GetZoomPercent() : 100;
}

} // namespace otfpreset

BEGIN_MESSAGE_MAP(CVDlgAddOTFPreset, CEXDialog)
    ON_EN_CHANGE(CVDlgAddOTFPreset::kName, OnNameChange)
END_MESSAGE_MAP()

CVDlgAddOTFPreset::CVDlgAddOTFPreset(const CString& name, CWnd* parent) : CEXDialog(kTemplate, parent), m_name(name)
{
    otfpreset::RegisterTemplate();
}

CVDlgAddOTFPreset::~CVDlgAddOTFPreset() = default;

// Returns 1 for an allowed character and 0 for a refused one.
int CVDlgAddOTFPreset::OnCheckSpecialChar(wchar_t c)
{
    // Zero is tested first because wcschr also finds the terminator and would report it as
    // refused.
    return c != 0 && std::wcschr(otfpreset::kRefused, c) != nullptr ? 0 : 1;
}

CString CVDlgAddOTFPreset::Filtered(const CString& text)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i)
        if (OnCheckSpecialChar(text[i]) != 0)
            out += text[i];
    return out;
}

CString CVDlgAddOTFPreset::ToolTipText(UINT controlId)
{
    if (controlId != kName)
        return CString();
    return CString(otfpreset::kTip).Left(kTipLength);
}

BOOL CVDlgAddOTFPreset::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    const POINT centre = window.CenterPoint();
    const int zoom = otfpreset::ZoomAt(centre);
    CEXResMngr* resources = otfdialog::ResManagerAt(centre);
    // A control is themed only after it has been subclassed, since the theme is set on the member
    // object.
    const auto themed = [&](auto& control, UINT id, unsigned int themeId) {
        if (control.SubclassDlgItem(id, this))
            if (ITheme* theme = otfdialog::ThemeOf(resources, themeId))
                control.SetTheme(theme);
    };
    themed(m_field, kName, gorvane::kThemeEdit);
    themed(m_label, kLabel, gorvane::kThemeStatic);
    themed(m_ok, IDOK, gorvane::kThemeButton);
    themed(m_cancel, IDCANCEL, gorvane::kThemeButton);
    if (ITheme* theme = otfdialog::ThemeOf(resources, gorvane::kThemeDialog))
        SetTheme(theme);
    SetDlgItemText(kName, m_name);
    // The children's places are recorded before they are moved, as the scaling starts from the
    // recorded layout.
    RegChildInfo();
    const float factor = zoom > 0 ? static_cast<float>(zoom) / 100.0f : 1.0f;
    MoveChildByChildInfo(factor);
    if (factor > 1.0f) {
        // Half of the growth goes to each side: at 150 percent a window 300 wide gets 75 on the
        // left and on the right, 450 in all.
        const int dx = static_cast<int>((factor - 1.0f) / 2.0f * static_cast<float>(window.Width()));
        const int dy = static_cast<int>((factor - 1.0f) / 2.0f * static_cast<float>(window.Height()));
        window.InflateRect(dx, dy);
        MoveWindow(&window, FALSE);
    }
    CenterWindow();
    if (m_tips.Create(this)) {
        if (CWnd* field = GetDlgItem(kName))
            m_tips.AddTool(field, ToolTipText(kName));
        m_tips.Activate(TRUE);
    }
    if (CWnd* field = GetDlgItem(kName)) {
        field->SetFocus();
        // Puts the caret behind the given name with nothing selected, so typing adds to it.
        field->SendMessage(EM_SETSEL, static_cast<WPARAM>(m_name.GetLength()), m_name.GetLength());
    }
    // FALSE tells Windows that the focus was set here; TRUE would let it move the focus to its
    // default control.
    return FALSE;
}

void CVDlgAddOTFPreset::OnNameChange()
{
    // Pasted or set text: the refused characters go, the caret stays where the text was edited.
    CWnd* field = GetDlgItem(kName);
    // SetWindowText below raises the change message again; the flag stops that nested call.
    if (m_filtering || field == nullptr)
        return;
    CString text;
    field->GetWindowText(text);
    const CString kept = Filtered(text);
    if (kept == text)
        return;
    DWORD start = 0, end = 0;
    field->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Counts the removed characters before the caret, because setting the text loses the caret.
    // With "a:b*c" and the caret at 4, two go, so it lands at 2 in "abc", still between b and c.
    int removedBefore = 0;
    for (int i = 0; i < text.GetLength() && i < static_cast<int>(end); ++i)
        removedBefore += OnCheckSpecialChar(text[i]) == 0 ? 1 : 0;
    m_filtering = true;
    field->SetWindowText(kept);
    const int caret = std::max(0, static_cast<int>(end) - removedBefore);
    field->SendMessage(EM_SETSEL, static_cast<WPARAM>(caret), caret);
    m_filtering = false;
}

BOOL CVDlgAddOTFPreset::PreTranslateMessage(MSG* msg)
{
    // The Enter key is swallowed for the whole dialog, so it does not press the default button.
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        return TRUE;
    CWnd* field = GetDlgItem(kName);
    // Only characters meant for the name field are checked; the rest go on to the base class.
    if (msg != nullptr && msg->message == WM_CHAR && field != nullptr && msg->hwnd == field->GetSafeHwnd() &&
        OnCheckSpecialChar(static_cast<wchar_t>(msg->wParam)) == 0)
        return TRUE;
    return CEXDialog::PreTranslateMessage(msg);
}

// The only place where the stored name changes, so after Cancel it is still the one given to the
// constructor.
void CVDlgAddOTFPreset::OnOK()
{
    CString text;
    GetDlgItemText(kName, text);
    // Whatever reached the field, the name never holds a refused character.
    m_name = Filtered(text);
    CEXDialog::OnOK();
}
