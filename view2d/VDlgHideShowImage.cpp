/*
 * Offers two radio choices in a modal dialog and hands the pick back as IDOK or IDCANCEL plus
 * m_nMode. The constructor registers the in-memory template before the base class is given its
 * name, and DoModal changes the resource module around the base call. OnInitDialog dresses the
 * controls, enables those the rights and hidden count allow, then scales and centres the window.
 * OnCommand keeps m_nMode in step with the clicks, and OnOK checks the rights again before it
 * closes.
 */
#include "view2d/VDlgHideShowImage.h"

#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "ui/ResourceModule.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "view2d/PlimsorEntry.h"

namespace vdlghideshowimage {

using Dialog = CVDlgHideShowImage;

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kStaticTheme = 912000022;

const CDialogTemplate& HideShowTemplate()
{
    static const CDialogTemplate dialog = [] {
        CDialogTemplate t(L"Hide/Show image", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 200, 112,
                          L"Tahoma", 9);
        t.AutoRadioButton(L"Hide selected images", Dialog::kHideSelected, 16, 18, 160, 12, WS_GROUP | WS_TABSTOP);
        t.AutoRadioButton(L"Show all images", Dialog::kShowAll, 16, 34, 160, 12);
        t.LText(L"", Dialog::kHiddenLabel, 28, 48, 150, 12);
        t.LText(L"* To apply change, this study should be reopen.", -1, 8, 70, 184, 12);
        t.DefPushButton(L"OK", IDOK, 86, 90, 52, 15, WS_TABSTOP);
        t.PushButton(L"Cancel", IDCANCEL, 142, 90, 52, 15, WS_TABSTOP);
        // The frame follows what it frames: it draws over the dialog's pixels.
        t.GroupBox(L"Select", Dialog::kSelectGroup, 8, 4, 186, 60);
        return t;
    }();
    return dialog;
}

void RegisterHideShowTemplate()
{
    // The static's initialiser runs once per process, so later dialogs find the template
    // registered already.
    static const bool registered = [] {
        v2dsettings::RegisterTemplate(Dialog::kTemplate, HideShowTemplate());
        return true;
    }();
    (void)registered;
}

// The plug-in's module is the resource module while the dialog runs.
class HideShowResourceScope {
public:
    HideShowResourceScope() : m_previous(AfxGetResourceHandle())
    {
        // With a null module the handle stays as it was, and the destructor then puts back the
        // same value.
        if (HINSTANCE module = ::Get2DModuleInstance())
            AfxSetResourceHandle(module);
    }
    ~HideShowResourceScope() { AfxSetResourceHandle(m_previous); }
    HideShowResourceScope(const HideShowResourceScope&) = delete;
    HideShowResourceScope& operator=(const HideShowResourceScope&) = delete;

private:
    HINSTANCE m_previous;
};

} // namespace vdlghideshowimage

// The comma operator registers the template first: the base constructor runs before this class's
// body, so registering there would come too late.
CVDlgHideShowImage::CVDlgHideShowImage(int hiddenCount, CWnd* parent)
    : CEXDialog((vdlghideshowimage::RegisterHideShowTemplate(), v2dsettings::TemplateName(kTemplate)), parent),
      m_nHiddenCount(hiddenCount)
{
}

CVDlgHideShowImage::~CVDlgHideShowImage() = default;

INT_PTR CVDlgHideShowImage::DoModal()
{
    vdlghideshowimage::HideShowResourceScope resources;
    return CEXDialog::DoModal();
}

int CVDlgHideShowImage::HasPrivilege(int code) { return CheckPrivilege(code); }

CString CVDlgHideShowImage::HiddenText(int count)
{
    CString text;
    // Counts of 1 and 3 give "( Hidden : 1 image )" and "( Hidden : 3 images )"; 0 or less gives
    // an empty text.
    if (count > 0)
        text.Format(L"( Hidden : %d %s )", count, count > 1 ? L"images" : L"image");
    return text;
}

bool CVDlgHideShowImage::IsOffered(int mode, bool mayHide, bool mayShow, int hiddenCount)
{
    // Reads as mode 1 ? mayHide : (mode 0 and the rest). Mode 0 with the right but a hidden count
    // of 0 is refused, as is a mode other than 0 or 1.
    return mode == 1 ? mayHide : mode == 0 && mayShow && hiddenCount > 0;
}

BOOL CVDlgHideShowImage::OnInitDialog()
{
    namespace d = vdlghideshowimage;
    CEXDialog::OnInitDialog();
    m_fRatio = v2dsettings::RatioUnder(this);
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    if (resources != nullptr)
        SetTheme(resources->GetTheme(d::kDialogTheme));
    for (int id : {IDOK, IDCANCEL, static_cast<int>(kSelectGroup), static_cast<int>(kHideSelected),
                   static_cast<int>(kShowAll)})
        m_controls.Button(this, id, resources, d::kButtonTheme);
    m_controls.Label(this, kHiddenLabel, resources, d::kStaticTheme);
    const bool mayHide = HasPrivilege(kPrivilegeHide) != 0;
    const bool mayShow = HasPrivilege(kPrivilegeShowHidden) != 0 && m_nHiddenCount > 0;
    // All three start disabled, and the steps below enable only what is allowed, so a failed right
    // needs no step of its own.
    for (int id : {kHideSelected, kShowAll, kHiddenLabel})
        if (CWnd* child = GetDlgItem(id))
            child->EnableWindow(FALSE);
    if (CWnd* hide = GetDlgItem(kHideSelected); hide != nullptr && mayHide)
        hide->EnableWindow(TRUE);
    for (int id : {kShowAll, kHiddenLabel})
        if (CWnd* child = GetDlgItem(id); child != nullptr && mayShow)
            child->EnableWindow(TRUE);
    m_strHidden = HiddenText(m_nHiddenCount);
    SetDlgItemText(kHiddenLabel, m_strHidden);
    if (m_fRatio != 1.0F) {
        // The size is taken before the children move. At a ratio of 1.5 a window 400 wide becomes
        // 600, its frame and caption counted in.
        CRect rect;
        GetWindowRect(&rect);
        RegChildInfo();
        MoveChildByChildInfo(m_fRatio);
        SetWindowPos(nullptr, 0, 0, static_cast<int>(rect.Width() * m_fRatio),
                     static_cast<int>(rect.Height() * m_fRatio), SWP_NOMOVE | SWP_NOZORDER);
    }
    // Comes after the scaling, which keeps the top left corner and would leave the larger window
    // off centre.
    CenterWindow();
    return TRUE;
}

BOOL CVDlgHideShowImage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kHideSelected)
        m_nMode = 1;
    else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kShowAll)
        m_nMode = 0;
    return CEXDialog::OnCommand(wParam, lParam);
}

void CVDlgHideShowImage::OnOK()
{
    const bool offered = IsOffered(m_nMode, HasPrivilege(kPrivilegeHide) != 0,
                                   HasPrivilege(kPrivilegeShowHidden) != 0, m_nHiddenCount);
    // Pressing OK with a mode that is not offered ends as IDCANCEL, so IDOK comes from here only
    // with a mode that passed the check.
    EndDialog(offered ? IDOK : IDCANCEL);
}
