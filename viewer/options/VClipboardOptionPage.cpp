/*
 * Edits four stored numbers: resize mode, grey switch, ratio and size. Opening the page reads them
 * from the settings into the members, and the data exchange then carries the members to the
 * controls. The two radio buttons decide which of the two edit fields is enabled. On OK the
 * members, not the controls, are written back to the same node and the settings are saved.
 */
#include "viewer/options/VClipboardOptionPage.h"

#include "Wendril/EXPropertyPage.h"
#include "Wendril/EXResMngr.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "ui/DataExchange.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"

#include <cwchar>

IMPLEMENT_DYNCREATE(CVClipboardOptionPage, CXPropertyPage)

namespace vclipboardoptionpage {

constexpr UINT kPageTheme = 909000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kImageTypeText = 1277;
// The bounds of the resize ratio (per cent) and of the resized image's size (pixels).
constexpr int kLargestRatio = 500;
constexpr int kLargestSize = 1600;
constexpr wchar_t kSettingPath[] = L"//viewer_config/General/Clipboard_Setting";
// The order is shared with the arrays in ReadStored and OnOK, so a change here must be made in
// both. Image_type is paired with the resize mode there, not with the image type list.
constexpr const wchar_t* kKeys[] = {L"Image_type", L"Grayscale", L"Ratio", L"Size"};

void RegisterTemplate()
{
    // The static's initialiser runs once however many pages are built, so the template is
    // registered a single time.
    static const bool registered = [] {
        CDialogTemplate page(L"Clipboard", WS_CHILD | WS_CAPTION | DS_CONTROL, 0, 0, 250, 150, L"Tahoma", 9);
        // Each frame follows what it frames: it draws over the page's pixels.
        page.LText(L"Image Type", -1, 15, 21, 50, 10);
        page.ComboBox(CVClipboardOptionPage::kImageTypeList, 70, 19, 100, 13, CBS_DROPDOWNLIST | WS_TABSTOP);
        page.AutoCheckBox(L"grayscale", CVClipboardOptionPage::kGrayscale, 15, 36, 100, 12, WS_TABSTOP);
        page.GroupBox(L"Clipboard", -1, 7, 7, 236, 46);
        // WS_GROUP opens the radio group here and the one on the ratio field closes it. DDX_Radio
        // counts the buttons within the group, which gives 0 for Ratio and 1 for Size.
        page.AutoRadioButton(L"Ratio", CVClipboardOptionPage::kByRatio, 15, 74, 50, 12, WS_GROUP | WS_TABSTOP);
        page.AutoRadioButton(L"Size", CVClipboardOptionPage::kBySize, 15, 92, 50, 12);
        page.EditText(CVClipboardOptionPage::kRatioEdit, 70, 73, 50, 13, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP);
        page.LText(L"% ( 1 ~ 500 )", -1, 125, 75, 80, 10);
        page.EditText(CVClipboardOptionPage::kSizeEdit, 70, 91, 50, 13, ES_AUTOHSCROLL | WS_TABSTOP);
        page.LText(L"pix ( 1 ~ 1600 )", -1, 125, 93, 80, 10);
        page.GroupBox(L"Resize", -1, 7, 60, 236, 52);
        AfxRegisterDialogTemplate(CVClipboardOptionPage::kTemplateId, page);
        return true;
    }();
    (void)registered;
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// A stored decimal number; false for an empty text or one that is not a whole number, so the
// field keeps its value.
bool ReadNumber(const CString& text, int& value)
{
    const wchar_t* start = text.GetString();
    wchar_t* end = nullptr;
    const long number = std::wcstol(start, &end, 10);
    // The whole text must be a number: "80" is taken, while "80%" and an empty text leave the
    // value as it was.
    if (end == start || *end != L'\0' || number < -2147483647L || number > 2147483647L)
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace vclipboardoptionpage

// The comma expression registers the template before the base constructor is handed its id.
CVClipboardOptionPage::CVClipboardOptionPage() : CXPropertyPage((vclipboardoptionpage::RegisterTemplate(), kTemplateId))
{
}

CVClipboardOptionPage::CVClipboardOptionPage(int) : CVClipboardOptionPage() {}

BOOL CVClipboardOptionPage::OnInitDialog()
{
    namespace c = vclipboardoptionpage;
    CRect rect;
    CWnd* parent = GetParent();
    (parent != nullptr && parent->GetSafeHwnd() != nullptr ? parent : this)->GetWindowRect(&rect);
    m_ratio = ::GetResRatio(rect.CenterPoint());
    // The zoom is set before the base initialises the dialog. A resolution ratio of 1.25 gives 125
    // per cent.
    SetZoomPercent(static_cast<int>(m_ratio * 100));
    CXPropertyPage::OnInitDialog();
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources != nullptr)
        SetTheme(resources->GetTheme(c::kPageTheme));
    // A control can be subclassed only once, hence the test for a window handle.
    if (m_imageTypes.GetSafeHwnd() == nullptr)
        m_imageTypes.SubclassDlgItem(kImageTypeList, this);
    if (resources != nullptr)
        m_imageTypes.SetTheme(resources->GetTheme(c::kComboTheme));
    m_imageTypes.ResetContent();
    m_imageTypes.AddString(CVViewerMLSupport::GetString(c::kImageTypeText));
    m_imageTypes.SetCurSel(0);
    // Starts in ratio mode, because ReadStored returns early when there is no stored node and
    // would leave both fields enabled.
    EnableEdits(0);
    ReadStored();
    UpdateData(FALSE);
    return TRUE;
}

void CVClipboardOptionPage::ReadStored()
{
    namespace c = vclipboardoptionpage;
    IXSettingManager* settings = c::Settings();
    const IXMLDOMNodePtr element = settings != nullptr ? settings->GetSettingNode(c::kSettingPath) : nullptr;
    if (!element)
        return;
    // Same order as kKeys. A key that is absent or unreadable leaves its member at the default.
    int* fields[] = {&m_nResizeMode, &m_bGrayscale, &m_nRatio, &m_nSize};
    for (int i = 0; i < 4; ++i)
        if (const IXMLDOMNodePtr node = SelectSingleNode(element, c::kKeys[i]))
            c::ReadNumber(GetNodeText(node), *fields[i]);
    // The radio group knows two modes: any mode but 0 is by size.
    m_nResizeMode = m_nResizeMode != 0 ? 1 : 0;
    m_bGrayscale = m_bGrayscale != 0 ? 1 : 0;
    EnableEdits(m_nResizeMode);
}

// The mode is passed in because a click reaches the page before the exchange has updated
// m_nResizeMode.
void CVClipboardOptionPage::EnableEdits(int mode)
{
    if (CWnd* ratio = GetDlgItem(kRatioEdit))
        ratio->EnableWindow(mode == 0);
    if (CWnd* size = GetDlgItem(kSizeEdit))
        size->EnableWindow(mode != 0);
}

void CVClipboardOptionPage::DoDataExchange(CDataExchange* dx)
{
    CXPropertyPage::DoDataExchange(dx);
    DDX_Check(dx, kGrayscale, m_bGrayscale);
    DDX_Text(dx, kRatioEdit, m_nRatio);
    // Each range check follows the exchange of its own field, so that a failure is tied to that
    // field.
    DDV_MinMaxInt(dx, m_nRatio, 1, vclipboardoptionpage::kLargestRatio);
    DDX_Text(dx, kSizeEdit, m_nSize);
    DDV_MinMaxInt(dx, m_nSize, 1, vclipboardoptionpage::kLargestSize);
    DDX_Radio(dx, kByRatio, m_nResizeMode);
}

BOOL CVClipboardOptionPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Only the enabled state follows the click; the member changes with the next exchange from the
    // controls.
    if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == kByRatio || LOWORD(wParam) == kBySize))
        EnableEdits(LOWORD(wParam) == kByRatio ? 0 : 1);
    return CXPropertyPage::OnCommand(wParam, lParam);
}

void CVClipboardOptionPage::OnOK()
{
    namespace c = vclipboardoptionpage;
    CXPropertyPage::OnOK();
    IXSettingManager* settings = c::Settings();
    if (settings == nullptr)
        return;
    IXMLDOMNodePtr element = settings->GetSettingNode(c::kSettingPath);
    // With no stored node a new element is built, so a first OK can still store the four values.
    if (!element)
        element = CreateXMLDocument(L"Clipboard_Setting", FALSE);
    if (!element)
        return;
    // Same order as kKeys, matching what ReadStored expects.
    const int values[] = {m_nResizeMode, m_bGrayscale, m_nRatio, m_nSize};
    for (int i = 0; i < 4; ++i) {
        CString text;
        text.Format(L"%d", values[i]);
        SetNodeTextByXPath(element, c::kKeys[i], text, TRUE);
    }
    // The node is put into the settings first; SaveSetting comes after it so that the new values
    // are part of what is saved.
    settings->SetSettingNode(L"General", L"Clipboard_Setting", element);
    settings->SaveSetting();
}
