/*
 * Offers four check boxes for what a view reset restores and keeps them as numbered properties.
 * Values travel from the sheet's properties into m_flags and from there to the boxes when the page
 * opens, and back the same way on Apply. One index links box, flag and property throughout.
 */
#include "view2d/V2DPageForResetProperty.h"

#include "api/config/VProperties.h"
#include "ui/DataExchange.h"
#include "ui/WinStyles.h"

IMPLEMENT_DYNCREATE(CV2DPageForResetProperty, CEXPropertyPage)

namespace v2dpageforreset {

constexpr UINT kButtonTheme = 901000022;
constexpr UINT kFirstProperty = 10300;
// The position gives the property number, not the control id: annotation (4004) is index 2 and
// property 10302, filter (4003) is index 3 and property 10303. Reordering would mix up stored
// settings.
constexpr int kChecks[4] = {CV2DPageForResetProperty::kWindowing, CV2DPageForResetProperty::kArea,
                            CV2DPageForResetProperty::kAnnotation, CV2DPageForResetProperty::kFilter};

void RegisterResetTemplate()
{
    static const bool registered = [] {
        CDialogTemplate page(L"Reset", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 219, 92, L"Tahoma", 9);
        page.AutoCheckBox(L"Windowing", CV2DPageForResetProperty::kWindowing, 20, 22, 120, 12, WS_TABSTOP);
        page.AutoCheckBox(L"Display area", CV2DPageForResetProperty::kArea, 20, 37, 120, 12, WS_TABSTOP);
        page.AutoCheckBox(L"Annotation", CV2DPageForResetProperty::kAnnotation, 20, 52, 120, 12, WS_TABSTOP);
        page.AutoCheckBox(L"Filter", CV2DPageForResetProperty::kFilter, 20, 67, 120, 12, WS_TABSTOP);
        // The frame follows what it frames: it draws over the page's pixels.
        page.GroupBox(L"Reset", CV2DPageForResetProperty::kGroup, 7, 7, 205, 78);
        v2dsettings::RegisterTemplate(CV2DPageForResetProperty::kTemplate, page);
        return true;
    }();
    (void)registered;
}

} // namespace v2dpageforreset

// The template is registered inside the argument so that it exists before the base constructor
// gets its name.
CV2DPageForResetProperty::CV2DPageForResetProperty()
    : CEXPropertyPage((v2dpageforreset::RegisterResetTemplate(), v2dsettings::TemplateName(kTemplate)), 0)
{
}

CV2DPageForResetProperty::CV2DPageForResetProperty(const CString& caption) : CV2DPageForResetProperty()
{
    m_strCaption = caption;
    // The header stores just the pointer, so the text must live in the member.
    m_psp.pszTitle = m_strCaption.GetString();
}

BOOL CV2DPageForResetProperty::OnInitDialog()
{
    namespace r = v2dpageforreset;
    CEXPropertyPage::OnInitDialog();
    CEXResMngr* resources = v2dsettings::ResourcesUnder(this);
    m_controls.Button(this, kGroup, resources, r::kButtonTheme);
    for (int id : r::kChecks)
        m_controls.Button(this, id, resources, r::kButtonTheme);
    if (CVProperties* properties = v2dsettings::SheetProperties(this))
        for (int i = 0; i < 4; ++i)
            m_flags[i] = v2dsettings::ReadSetting(properties, r::kFirstProperty + static_cast<UINT>(i), m_flags[i]);
    // Runs after the flags are read, since it copies them into the boxes through DoDataExchange.
    UpdateData(FALSE);
    return TRUE;
}

void CV2DPageForResetProperty::DoDataExchange(CDataExchange* dx)
{
    CEXPropertyPage::DoDataExchange(dx);
    for (int i = 0; i < 4; ++i)
        DDX_Check(dx, v2dpageforreset::kChecks[i], m_flags[i]);
}

BOOL CV2DPageForResetProperty::OnApply()
{
    if (CVProperties* properties = v2dsettings::SheetProperties(this)) {
        // Fetches the boxes into m_flags first; otherwise the loop would write the values from
        // before the user's clicks.
        UpdateData(TRUE);
        for (int i = 0; i < 4; ++i)
            v2dsettings::WriteSetting(properties, v2dpageforreset::kFirstProperty + static_cast<UINT>(i), m_flags[i]);
        v2dsettings::ReportChange(this);
    }
    return CEXPropertyPage::OnApply();
}
