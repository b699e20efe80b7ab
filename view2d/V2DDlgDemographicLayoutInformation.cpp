/*
 * Asks for a modality and a layout name and closes with IDOK once both names are valid and no
 * settings it can reach hold that layout yet. The constructor registers the dialog template,
 * DoModal runs it with the plug-in's resources, and OnInitDialog themes and scales the controls.
 * While the user types, OnCommand has UpdateOkButton do a coarse check for empty fields; the full
 * check waits until OnOK.
 */
#include "view2d/V2DDlgDemographicLayoutInformation.h"

#include "Wendril/EXResMngr.h"
#include "api/config/Layout4Demographic.h"
#include "api/config/VProperties.h"
#include "ui/DataExchange.h"
#include "ui/ResourceModule.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/PlimsorEntry.h"

namespace v2ddlglayoutinfo {

using Dialog = CV2DDlgDemographicLayoutInformation;

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;

const CDialogTemplate& LayoutInformationTemplate()
{
    static const CDialogTemplate dialog = [] {
        constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
        CDialogTemplate t(L"Demographic Layout Information", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
                          0, 219, 92, L"Tahoma", 9);
        t.LText(L"Modality", -1, 15, 18, 51, 12);
        t.EditText(Dialog::kModalityEdit, 69, 18, 132, 15, kEdit);
        t.LText(L"Layout Name", -1, 15, 37, 51, 12);
        t.EditText(Dialog::kLayoutEdit, 69, 37, 132, 15, kEdit);
        // Disabled from the start; UpdateOkButton enables it once both fields hold text.
        t.DefPushButton(L"OK", IDOK, 108, 66, 51, 15, WS_DISABLED | WS_TABSTOP);
        t.PushButton(L"Cancel", IDCANCEL, 162, 66, 51, 15, WS_TABSTOP);
        // The frame follows what it frames: it draws over the dialog's pixels.
        t.GroupBox(L"Demographic Layout Information", Dialog::kGroup, 6, 3, 204, 57);
        return t;
    }();
    return dialog;
}

// Registered once: a dialog that is open keeps using the template it was made from.
void RegisterLayoutInformationTemplate()
{
    static const bool registered = [] {
        v2dsettings::RegisterTemplate(Dialog::kTemplate, LayoutInformationTemplate());
        return true;
    }();
    (void)registered;
}

// The plug-in's module is the resource module while the dialog runs.
class PluginResourceScope {
public:
    // Without a module handle the current resource module stays; the destructor then just sets the
    // saved handle again.
    PluginResourceScope() : m_previous(AfxGetResourceHandle())
    {
        if (HINSTANCE module = ::Get2DModuleInstance())
            AfxSetResourceHandle(module);
    }
    ~PluginResourceScope() { AfxSetResourceHandle(m_previous); }
    PluginResourceScope(const PluginResourceScope&) = delete;
    PluginResourceScope& operator=(const PluginResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};

} // namespace v2ddlglayoutinfo

// The comma operator registers the template before the base class receives its name; the
// constructor's body would run too late for that.
CV2DDlgDemographicLayoutInformation::CV2DDlgDemographicLayoutInformation(CWnd* parent)
    : CEXDialog((v2ddlglayoutinfo::RegisterLayoutInformationTemplate(), v2dsettings::TemplateName(kTemplate)),
                parent)
{
}

INT_PTR CV2DDlgDemographicLayoutInformation::DoModal()
{
    v2ddlglayoutinfo::PluginResourceScope resources;
    return CEXDialog::DoModal();
}

// Works on a trimmed copy, so the caller's text keeps its spaces. " CT" passes, while "3D" and a
// text of blanks fail; the test for empty comes first because it guards name[0].
bool CV2DDlgDemographicLayoutInformation::IsValidName(const CString& text)
{
    CString name = text;
    name.Trim();
    return !name.IsEmpty() && (name[0] < L'0' || name[0] > L'9');
}

void CV2DDlgDemographicLayoutInformation::DoDataExchange(CDataExchange* dx)
{
    CEXDialog::DoDataExchange(dx);
    DDX_Text(dx, kModalityEdit, m_strModality);
    DDX_Text(dx, kLayoutEdit, m_strLayoutName);
}

BOOL CV2DDlgDemographicLayoutInformation::OnInitDialog()
{
    namespace d = v2ddlglayoutinfo;
    CEXDialog::OnInitDialog();
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    if (resources != nullptr)
        SetTheme(resources->GetTheme(d::kDialogTheme));
    for (int id : {kModalityEdit, kLayoutEdit})
        m_controls.Edit(this, id, resources, d::kEditTheme);
    for (int id : {static_cast<int>(kGroup), IDOK, IDCANCEL})
        m_controls.Button(this, id, resources, d::kButtonTheme);
    const float ratio = v2dsettings::RatioUnder(this);
    if (ratio != 1.0F) {
        CRect rect;
        GetWindowRect(&rect);
        // Has to run while the window and its children still have their unscaled size, since
        // MoveChildByChildInfo works from it afterwards. At a ratio of 1.5 a window 400 wide
        // becomes 600; fractions are cut off.
        RegChildInfo();
        SetWindowPos(nullptr, 0, 0, static_cast<int>(rect.Width() * ratio), static_cast<int>(rect.Height() * ratio),
                     SWP_NOMOVE | SWP_NOZORDER);
        MoveChildByChildInfo(ratio);
    }
    // Comes after the resize, which leaves the top left corner in place and would put a window
    // centred earlier off the middle.
    CenterWindow();
    UpdateData(FALSE);
    UpdateOkButton();
    return TRUE;
}

// Looks only for empty fields, so "3D" enables OK although OnOK will refuse it. The members follow
// the edits at each change and so hold typed text even after Cancel; use them only when DoModal
// gives IDOK.
void CV2DDlgDemographicLayoutInformation::UpdateOkButton()
{
    CString modality, layout;
    GetDlgItemText(kModalityEdit, modality);
    GetDlgItemText(kLayoutEdit, layout);
    m_strModality = modality;
    m_strLayoutName = layout;
    if (CWnd* ok = GetDlgItem(IDOK))
        ok->EnableWindow(!modality.IsEmpty() && !layout.IsEmpty());
}

BOOL CV2DDlgDemographicLayoutInformation::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT code = HIWORD(wParam);
    if ((code == EN_UPDATE || code == EN_CHANGE) && (LOWORD(wParam) == kModalityEdit || LOWORD(wParam) == kLayoutEdit))
        UpdateOkButton();
    return CEXDialog::OnCommand(wParam, lParam);
}

// A model set on the dialog wins over the one of the sheet behind the parent page. The result can
// be null.
const CVProperties* CV2DDlgDemographicLayoutInformation::Model() const
{
    if (m_model != nullptr)
        return m_model;
    const CWnd* page = GetParent();
    return page != nullptr ? v2dsettings::SheetProperties(page) : nullptr;
}

void CV2DDlgDemographicLayoutInformation::FocusEdit(int id)
{
    if (CWnd* edit = GetDlgItem(id))
        edit->SetFocus();
}

// A refused name returns without EndDialog, so the dialog stays open with the focus in the field
// to correct.
void CV2DDlgDemographicLayoutInformation::OnOK()
{
    UpdateData(TRUE);
    if (!IsValidName(m_strModality)) {
        FocusEdit(kModalityEdit);
        return;
    }
    if (!IsValidName(m_strLayoutName)) {
        FocusEdit(kLayoutEdit);
        return;
    }
    const CVProperties* model = Model();
    // With no model, or a modality the model does not know, there is nothing to clash with and the
    // pair is accepted.
    const SModality4Demographic* modality = model != nullptr ? model->GetModality4Demographic(m_strModality) : nullptr;
    if (modality != nullptr && modality->GetLayout4Demographic(m_strLayoutName) != nullptr) {
        FocusEdit(kLayoutEdit);
        return;
    }
    EndDialog(IDOK);
}
