/*
 * Runs a modal dialog whose public members carry the values in and out. The constructor registers
 * the dialog template, and DoModal switches the resource module while the dialog runs.
 * OnInitDialog attaches the themed controls, scales the window and copies the members into the
 * controls; OnOK copies them back. The two edits are writable only in slab mode, which is set once
 * at the start and again on each mode click.
 */
#include "view3d/VUIDisplayVOI3DDlg.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/GorvaneThemeIds.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/ResourceModule.h"
#include "ui/WinUserConst.h"

#include <mutex>

namespace voidialog {

void RegisterTemplate()
{
    // The template is registered once per process, however many dialogs are constructed; a second
    // thread waits here until the registration has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        using D = CVUIDisplayVOI3DDlg;
        CDialogTemplate t(L"VOI Properties", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 218, 105,
                          L"Tahoma", 9);
        // WS_GROUP on the first radio button alone makes the three one group. Their order gives
        // m_nMode its meaning: 0 is Slab, 1 is Cut Plane and 2 is MPR.
        t.GroupBox(L"", D::kGroup, 7, 7, 204, 71)
            .LText(L"Mode", -1, 15, 16, 18, 8)
            .AutoRadioButton(L"Slab", D::kSlab, 57, 14, 30, 15, WS_GROUP)
            .AutoRadioButton(L"Cut Plane", D::kCutPlane, 105, 14, 45, 15)
            .AutoRadioButton(L"MPR", D::kMPR, 168, 14, 30, 15)
            .LText(L"Thickness", -1, 15, 35, 32, 8)
            .EditText(D::kThickness, 57, 32, 54, 15, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
            .LText(L"mm", -1, 118, 35, 14, 8)
            .LText(L"Step", -1, 15, 54, 16, 8)
            .EditText(D::kStep, 57, 53, 54, 15, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)
            .LText(L"mm", -1, 118, 54, 14, 8)
            .DefPushButton(L"OK", IDOK, 106, 84, 50, 14)
            .PushButton(L"Cancel", IDCANCEL, 161, 84, 50, 14);
        AfxRegisterDialogTemplate(D::kTemplate, t);
    });
}

// Restores the resource source on every way out of the modal loop.
class ResourceScope {
public:
    explicit ResourceScope(HINSTANCE module) : m_previous(AfxGetResourceHandle())
    {
        // With a null module the current resource handle stays in force, and the destructor merely
        // sets it again.
        if (module != nullptr)
            AfxSetResourceHandle(module);
    }
    ~ResourceScope() { AfxSetResourceHandle(m_previous); }
    // A copy would restore the handle a second time, possibly after another scope had changed it.
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};

} // namespace voidialog

BEGIN_MESSAGE_MAP(CVUIDisplayVOI3DDlg, CEXDialog)
    ON_COMMAND_RANGE(CVUIDisplayVOI3DDlg::kSlab, CVUIDisplayVOI3DDlg::kMPR, OnBtnVOIMode)
END_MESSAGE_MAP()

CVUIDisplayVOI3DDlg::CVUIDisplayVOI3DDlg(CWnd* parent) : CEXDialog(kTemplate, parent)
{
    voidialog::RegisterTemplate();
}

CVUIDisplayVOI3DDlg::~CVUIDisplayVOI3DDlg() = default;

INT_PTR CVUIDisplayVOI3DDlg::DoModal()
{
    const voidialog::ResourceScope scope(GetLibraryModuleUI2());
    return CEXDialog::DoModal();
}

void CVUIDisplayVOI3DDlg::DoDataExchange(CDataExchange* dx)
{
    // Serves both directions: UpdateData(FALSE) fills the controls from the members and
    // UpdateData(TRUE) reads them back.
    CEXDialog::DoDataExchange(dx);
    DDX_Radio(dx, kSlab, m_nMode);
    DDX_Text(dx, kStep, m_nStep);
    DDX_Text(dx, kThickness, m_fThickness);
}

BOOL CVUIDisplayVOI3DDlg::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()));
    // The order matters: m_buttons[0] must be the group box, which is moved to the bottom below,
    // and the list must be as long as m_buttons.
    const UINT buttons[6] = {kGroup, kSlab, kCutPlane, kMPR, IDOK, IDCANCEL};
    for (size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i].SubclassDlgItem(buttons[i], this);
    m_edits[0].SubclassDlgItem(kThickness, this);
    m_edits[1].SubclassDlgItem(kStep, this);
    // The themed frame paints its whole face: it goes beneath the controls it frames.
    m_buttons[0].SetWindowPos(reinterpret_cast<const CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                              SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Without a resource manager the zoom stays 1, so the dialog keeps its size and is only
    // centred.
    float zoom = 1.0f;
    if (resources != nullptr) {
        if (ITheme* theme = resources->GetTheme(gorvane::kThemeDialog))
            SetTheme(theme);
        if (ITheme* theme = resources->GetTheme(gorvane::kThemeButton))
            for (CEXButton& button : m_buttons)
                button.SetTheme(theme);
        RegChildInfo();
        if (ITheme* theme = resources->GetTheme(gorvane::kThemeEdit))
            for (CEXEdit& edit : m_edits)
                edit.SetTheme(theme);
        zoom = resources->GetZoom();
        MoveChildByChildInfo(zoom);
    }
    // A zoomed interface grows the dialog by half of (zoom - 1) of its size on each side.
    const double a = (zoom - 1.0) * 0.5;
    CRect place = window;
    place.InflateRect(static_cast<int>(a * window.Width()), static_cast<int>(a * window.Height()));
    MoveWindow(&place, FALSE);
    CenterWindow(GetParent());
    UpdateData(FALSE);
    // No click has happened yet, so the edits' state has to follow the mode the caller set.
    SetEditReadonly(m_nMode != 0 ? 1 : 0);
    return TRUE;
}

void CVUIDisplayVOI3DDlg::SetEditReadonly(int readonly)
{
    // Read-only edits keep their text, so OnOK still reads and converts both numbers in the other
    // modes.
    for (UINT id : {kThickness, kStep})
        if (CWnd* edit = GetDlgItem(id))
            edit->SendMessage(EM_SETREADONLY, readonly != 0 ? TRUE : FALSE, 0);
}

void CVUIDisplayVOI3DDlg::OnBtnVOIMode(UINT id)
{
    // Uses the clicked id because m_nMode keeps its old value until OnOK transfers the data.
    SetEditReadonly(id == kSlab ? 0 : 1);
}

void CVUIDisplayVOI3DDlg::OnOK()
{
    // When a field cannot be converted, the dialog stays open for correction.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}
