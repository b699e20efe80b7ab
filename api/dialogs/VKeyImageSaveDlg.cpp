#include "api/dialogs/VKeyImageSaveDlg.h"

#include "Wendril/EXResMngr.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/framework/ApiHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/ListViewConst.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"

namespace vkeyimagesavedlg {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListTheme = 907000022;
constexpr UINT kComboTheme = 902000022;
constexpr UINT kEditTheme = 904000022;
constexpr UINT kButtonTheme = 901000022;
constexpr int kDropRoom = 300;
constexpr int kRejectedTitle = 1;
constexpr int kBestInSetTitle = 11;

constexpr const wchar_t* kTitles[CVKeyImageSaveDlg::kTitleCount] = {
    L"Of Interest", L"Rejected for Quality Reasons", L"For Referring Provider", L"For Surgery", L"For Teaching",
    L"For Conference", L"For Therapy", L"For Patient", L"For Peer Review", L"For Research", L"Quality Issue",
    L"Best In Set", L"For Printing"};

constexpr const wchar_t* kRejectedReasons[] = {
    L"None", L"Image artifact(s)", L"Grid artifact(s)", L"Positioning", L"Motion blur", L"Under exposed",
    L"Over exposed", L"No image", L"Detector artifact(s)", L"Artifact(s) other than grid or detector artifact",
    L"Mechanical failure", L"Electrical failure", L"Software failure", L"Inappropriate image processing",
    L"Other failure", L"Unknown failure", L"Double exposure"};

constexpr const wchar_t* kBestInSet[] = {L"None", L"Study", L"Series", L"Performed", L"Stage-View"};

} // namespace vkeyimagesavedlg

CVKeyImageSaveDlg::CVKeyImageSaveDlg(CWnd* parent) : CEXDialog(RegisteredTemplate(), parent) {}

CVKeyImageSaveDlg::~CVKeyImageSaveDlg() = default;

UINT CVKeyImageSaveDlg::RegisteredTemplate()
{
    static const bool registered = [] {
        CDialogTemplate dialog(L"Key Image", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 227, 235,
                               L"Tahoma", 9);
        dialog.Control(L"", kImageList, L"SysListView32",
                       LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 7, 213, 84)
            .GroupBox(L"Key Image Note", kNoteGroup, 7, 96, 213, 112)
            .LText(L"Title :", -1, 14, 112, 50, 8)
            .ComboBox(kTitle, 66, 110, 146, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
            .LText(L"Sub Title :", -1, 14, 130, 50, 8)
            .ComboBox(kSubTitle, 66, 128, 146, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)
            .LText(L"Description :", -1, 14, 148, 50, 8)
            .EditText(kDescription, 66, 146, 146, 54, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL)
            .DefPushButton(L"Save", IDOK, 110, 214, 50, 14)
            .PushButton(L"Cancel", IDCANCEL, 170, 214, 50, 14);
        AfxRegisterDialogTemplate(static_cast<UINT>(IDD), dialog);
        return true;
    }();
    (void)registered;
    return IDD;
}

INT_PTR CVKeyImageSaveDlg::DoModal()
{
    return CEXDialog::DoModal();
}

const wchar_t* CVKeyImageSaveDlg::TitleText(int index)
{
    return index >= 0 && index < kTitleCount ? vkeyimagesavedlg::kTitles[index] : L"";
}

std::vector<CString> CVKeyImageSaveDlg::SubTitlesOf(int titleIndex)
{
    namespace k = vkeyimagesavedlg;
    std::vector<CString> texts;
    if (titleIndex == k::kRejectedTitle)
        texts.assign(std::begin(k::kRejectedReasons), std::end(k::kRejectedReasons));
    else if (titleIndex == k::kBestInSetTitle)
        texts.assign(std::begin(k::kBestInSet), std::end(k::kBestInSet));
    return texts;
}

void CVKeyImageSaveDlg::AddDataToSelectedImageList(const CString& series, const CString& image)
{
    m_rows.emplace_back(series, image);
    if (m_imageList.GetSafeHwnd() == nullptr)
        return;
    const int row = m_imageList.InsertItem(m_imageList.GetItemCount(), series, -1);
    m_imageList.SetItemText(row, 1, image);
}

void CVKeyImageSaveDlg::AddKeyImage(const CVDataInstanceInfo& instance, const CString& frameNumber)
{
    const CVDataSeriesInfo* series = instance.GetParentSeries();
    CString image;
    image.Format(L"%d", instance.GetInstanceNo());
    if (!frameNumber.IsEmpty())
        image += L" : " + frameNumber;
    AddDataToSelectedImageList(series != nullptr ? series->GetSeriesNO() : CString(), image);
}

void CVKeyImageSaveDlg::InitSelectedImageList()
{
    m_imageList.InsertColumn(0, L"Series", LVCFMT_RIGHT, 100);
    m_imageList.InsertColumn(1, L"Image", LVCFMT_RIGHT, 100);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int row = m_imageList.InsertItem(static_cast<int>(i), m_rows[i].first, -1);
        m_imageList.SetItemText(row, 1, m_rows[i].second);
    }
}

BOOL CVKeyImageSaveDlg::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_imageList.SubclassDlgItem(kImageList, this);
    m_title.SubclassDlgItem(kTitle, this);
    m_subTitle.SubclassDlgItem(kSubTitle, this);
    m_description.SubclassDlgItem(kDescription, this);
    m_group.SubclassDlgItem(kNoteGroup, this);
    m_save.SubclassDlgItem(IDOK, this);
    m_cancel.SubclassDlgItem(IDCANCEL, this);
    InitSelectedImageList();
    CRect rect;
    GetWindowRect(&rect);
    ApplyThemes();
    ScaleControls(GetResRatio(rect.CenterPoint()));
    CenterWindow();
    FillDataToTitleCmb();
    FillDataToSubTitleCmb(m_title.GetCurSel());
    return TRUE;
}

void CVKeyImageSaveDlg::ApplyThemes()
{
    namespace k = vkeyimagesavedlg;
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources == nullptr)
        return;
    SetTheme(resources->GetTheme(k::kDialogTheme));
    m_imageList.SetTheme(resources->GetTheme(k::kListTheme));
    m_title.SetTheme(resources->GetTheme(k::kComboTheme));
    m_subTitle.SetTheme(resources->GetTheme(k::kComboTheme));
    m_description.SetTheme(resources->GetTheme(k::kEditTheme));
    m_group.SetTheme(resources->GetTheme(k::kButtonTheme));
    m_save.SetTheme(resources->GetTheme(k::kButtonTheme));
    m_cancel.SetTheme(resources->GetTheme(k::kButtonTheme));
}

// Every child by the ratio, each combo box with the room of its drop-down list besides; then
// the dialog itself, its top-left corner kept.
void CVKeyImageSaveDlg::ScaleControls(float ratio)
{
    for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) {
        CRect place;
        child->GetWindowRect(&place);
        ScreenToClient(&place);
        const int width = static_cast<int>(place.Width() * ratio);
        int height = static_cast<int>(place.Height() * ratio);
        if (child == &m_title || child == &m_subTitle)
            height += static_cast<int>(vkeyimagesavedlg::kDropRoom * ratio);
        child->MoveWindow(static_cast<int>(place.left * ratio), static_cast<int>(place.top * ratio), width, height);
    }
    CRect own;
    GetWindowRect(&own);
    SetWindowPos(nullptr, 0, 0, static_cast<int>(own.Width() * ratio), static_cast<int>(own.Height() * ratio),
                 SWP_NOMOVE | SWP_NOZORDER);
}

int CVKeyImageSaveDlg::ItemHeight() const
{
    if (m_save.GetSafeHwnd() == nullptr)
        return m_title.GetItemHeight(0);
    CRect button;
    m_save.GetWindowRect(&button);
    return button.Height();
}

void CVKeyImageSaveDlg::FillDataToTitleCmb()
{
    if (m_title.GetSafeHwnd() == nullptr)
        return;
    const int height = ItemHeight();
    m_title.ResetContent();
    for (int i = 0; i < kTitleCount; ++i)
        m_title.AddString(TitleText(i));
    m_title.SetItemHeight(-1, static_cast<UINT>(height));
    m_title.SetItemHeight(0, static_cast<UINT>(height));
    m_title.SetCurSel(0);
}

void CVKeyImageSaveDlg::FillDataToSubTitleCmb(int titleIndex)
{
    if (m_subTitle.GetSafeHwnd() == nullptr)
        return;
    const int height = ItemHeight();
    m_subTitle.SetRedraw(FALSE);
    m_subTitle.ResetContent();
    if (titleIndex >= 0 && titleIndex < m_title.GetCount()) {
        m_subTitle.EnableWindow(TRUE);
        const std::vector<CString> texts = SubTitlesOf(titleIndex);
        for (const CString& text : texts)
            m_subTitle.AddString(text);
        m_subTitle.SetItemHeight(-1, static_cast<UINT>(height));
        m_subTitle.SetItemHeight(0, static_cast<UINT>(height));
        if (texts.empty())
            m_subTitle.EnableWindow(FALSE);
        else
            m_subTitle.SetCurSel(0);
    }
    m_subTitle.SetRedraw(TRUE);
    m_subTitle.Invalidate();
}

void CVKeyImageSaveDlg::OnSelchangeCmbTitle()
{
    FillDataToSubTitleCmb(m_title.GetCurSel());
}

void CVKeyImageSaveDlg::OnOk()
{
    const int title = m_title.GetCurSel();
    m_strTitle.Empty();
    m_strSubTitle.Empty();
    if (title >= 0)
        m_title.GetLBText(title, m_strTitle);
    const int subTitle = m_subTitle.IsWindowEnabled() ? m_subTitle.GetCurSel() : -1;
    if (subTitle >= 0)
        m_subTitle.GetLBText(subTitle, m_strSubTitle);
    m_description.GetWindowText(m_strDescription);
    EndDialog(IDOK);
}

BOOL CVKeyImageSaveDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kTitle && HIWORD(wParam) == CBN_SELCHANGE) {
        OnSelchangeCmbTitle();
        return TRUE;
    }
    if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) {
        OnOk();
        return TRUE;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}
