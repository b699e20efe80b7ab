#include "viewer/workflow/VDlgExamInfo.h"

#include "Wendril/EXListCtrlTheme.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/IImage.h"
#include "Wendril/RFont.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IXSettingManager.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ObjectIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/ClientDC.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/workflow/VDialogRatio.h"

#include <algorithm>
#include <cwchar>

namespace vdlgexaminfo {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kListTheme = 907000222;
constexpr UINT kListGround = 101001250;
constexpr int kColumnCount = 22;
constexpr DWORD kGridLines = 0x00000001;
constexpr const wchar_t* kInformation = L"//viewer_config/General/Exam_Information";

// Each column's name text, by column id.
constexpr UINT kNameTexts[kColumnCount] = {1091, 1092, 1093, 1094, 1095, 1096, 1097, 1106, 1098, 1099, 1100,
                                           1101, 1102, 1103, 1104, 1105, 1181, 1182, 1254, 1255, 1256, 1293};

struct Kind {
    const wchar_t* list;
    const wchar_t* order;
    UINT caption;
};
constexpr Kind kKinds[3] = {{L"Opened_Exam", L"Opened_Exam_Order", 1088},
                            {L"Related_Exam", L"Related_Exam_Order", 1089},
                            {L"IS_Titlebar", L"IS_Titlebar_Order", 1090}};

const Kind& KindOf(int kind)
{
    return kKinds[kind >= 0 && kind <= 2 ? kind : 0];
}

void RegisterTemplate()
{
    static const bool registered = [] {
        CDialogTemplate box(L"", WS_CHILD | DS_CONTROL, 0, 0, 120, 150, L"Tahoma", 9);
        box.Control(L"", CVDlgExamInfo::kList, L"SysListView32",
                    LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP |
                        WS_VISIBLE,
                    0, 0, 120, 150);
        AfxRegisterDialogTemplate(CVDlgExamInfo::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

CVToolboxDataManager* Toolbox()
{
    return GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
}

CString ColumnName(int id)
{
    return id >= 0 && id < kColumnCount ? CVViewerMLSupport::GetString(kNameTexts[id]) : CString();
}

// The stored list form: each token's leading digits, 0 for a token without.
std::vector<int> ParseIdList(const CString& text)
{
    std::vector<int> ids;
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L'/', start);
        if (end < 0)
            end = text.GetLength();
        const CString token = text.Mid(start, end - start);
        if (!(end == text.GetLength() && token.IsEmpty()))
            ids.push_back(static_cast<int>(std::wcstol(token.GetString(), nullptr, 10)));
        start = end + 1;
    }
    return ids;
}

bool Has(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The element's text replaced, or the element made with it; handed back to the configuration.
void StoreText(IXMLDOMNodePtr information, const wchar_t* name, const CString& text)
{
    SetNodeTextByXPath(information, name, text, TRUE);
    if (IXSettingManager* settings = Settings())
        if (IXMLDOMNodePtr element = SelectSingleNode(information, name))
            settings->SetSettingNode(L"Exam_Information", name, element);
}

// The stored section; made under General when missing, so that the manager's list and the
// configuration agree.
IXMLDOMNodePtr InformationForApply()
{
    IXSettingManager* settings = Settings();
    if (settings == nullptr)
        return CreateXMLDocument(L"Exam_Information", FALSE);
    if (IXMLDOMNodePtr information = settings->GetSettingNode(kInformation))
        return information;
    IXMLDOMNodePtr general = settings->GetSettingNode(L"//viewer_config/General");
    if (!general)
        return CreateXMLDocument(L"Exam_Information", FALSE);
    IXMLDOMNodePtr made = AppendChildElement(general, L"Exam_Information", CString(), 0);
    settings->SetSettingNode(L"General", L"Exam_Information", made);
    IXMLDOMNodePtr stored = settings->GetSettingNode(kInformation);
    return stored ? stored : made;
}

} // namespace vdlgexaminfo

CVDlgExamInfo::CVDlgExamInfo(int kind, CWnd* parent, int divisor)
    : CEXDialog((vdlgexaminfo::RegisterTemplate(), kTemplateId), parent), m_kind(kind >= 0 && kind <= 2 ? kind : 0),
      m_divisor(divisor > 0 ? divisor : 1)
{
}

CVDlgExamInfo::~CVDlgExamInfo() = default;

bool CVDlgExamInfo::IsOffered(int kind, int id)
{
    if (id < 0 || id >= vdlgexaminfo::kColumnCount)
        return false;
    switch (kind) {
    case 0: return id != 13 && id != 14 && id != 21;
    case 1: return !vdlgexaminfo::Has({1, 2, 3, 4, 7, 13, 14, 16, 17}, id);
    default: return true;
    }
}

std::vector<int> CVDlgExamInfo::CandidateIds(int kind, const CString* order, bool& upgraded)
{
    using vdlgexaminfo::Has;
    upgraded = false;
    std::vector<int> ids;
    if (order == nullptr) {
        for (int id = 0; id < vdlgexaminfo::kColumnCount; ++id)
            if (IsOffered(kind, id))
                ids.push_back(id);
        return ids;
    }
    // A repeated or unknown id would give a second row or none: each known id once.
    for (const int id : vdlgexaminfo::ParseIdList(*order))
        if (IsOffered(kind, id) && !Has(ids, id))
            ids.push_back(id);
    const auto append = [&](std::initializer_list<int> added) {
        for (const int id : added)
            ids.push_back(id);
        upgraded = true;
    };
    if (!Has(ids, 18) && !Has(ids, 19) && !Has(ids, 20))
        append({18, 19, 20});
    if (!Has(ids, 16) && !Has(ids, 17) && (kind == 0 || kind == 2))
        append({16, 17});
    if (!Has(ids, 21) && (kind == 1 || kind == 2))
        append({21});
    return ids;
}

BOOL CVDlgExamInfo::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    CRect rect;
    GetWindowRect(&rect);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()))) {
        SetTheme(resources->GetTheme(vdlgexaminfo::kDialogTheme));
        if (auto* source = dynamic_cast<CEXListCtrlTheme*>(resources->GetTheme(vdlgexaminfo::kListTheme))) {
            m_listTheme = std::make_unique<CEXListCtrlTheme>(*source);
            m_listTheme->m_crBk = resources->GetColor(vdlgexaminfo::kListGround);
            m_list.SetTheme(m_listTheme.get());
        }
    }
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | vdlgexaminfo::kGridLines);
    vdialogratio::ScaleChildren(*this, vdialogratio::RatioOf(*this));
    FillList();
    LayoutList();
    Invalidate();
    return TRUE;
}

void CVDlgExamInfo::FillList()
{
    const vdlgexaminfo::Kind& kind = vdlgexaminfo::KindOf(m_kind);
    IXSettingManager* settings = vdlgexaminfo::Settings();
    IXMLDOMNodePtr information = settings != nullptr ? settings->GetSettingNode(vdlgexaminfo::kInformation) : nullptr;
    if (!information)
        return;
    CString caption;
    caption.Format(L"  %s", CVViewerMLSupport::GetString(kind.caption).GetString());
    SetWindowText(caption);
    CString order;
    const bool hasOrder = GetNodeTextByXPath(information, kind.order, order) != FALSE;
    bool upgraded = false;
    const std::vector<int> ids = CandidateIds(m_kind, hasOrder ? &order : nullptr, upgraded);
    m_list.DeleteAllItems();
    if (m_list.GetCountOfColumn() == 0)
        m_list.InsertColumn(0, L"", LVCFMT_LEFT, 100);
    for (const int id : ids) {
        const CString name = vdlgexaminfo::ColumnName(id);
        if (name.IsEmpty())
            continue;
        const int row = m_list.InsertItem(m_list.GetItemCount(), L" " + name, 0);
        if (row >= 0)
            m_list.SetItemData(row, static_cast<DWORD_PTR>(id));
    }
    if (CVToolboxDataManager* toolbox = vdlgexaminfo::Toolbox()) {
        const int count = m_kind == 0   ? toolbox->GetExamInfoCount()
                          : m_kind == 1 ? toolbox->GetRelatedExamInfoCount()
                                        : toolbox->GetISTitleBarInfoCount();
        for (int position = 0; position < count; ++position) {
            const int id = m_kind == 0   ? toolbox->GetExamInfo(position)
                           : m_kind == 1 ? toolbox->GetRelatedExamInfo(position)
                                         : toolbox->GetISTitleBarInfo(position);
            if (!IsOffered(m_kind, id))
                continue;
            for (int row = 0; row < m_list.GetItemCount(); ++row)
                if (static_cast<int>(m_list.GetItemData(row)) == id)
                    m_list.SetCheck(row, TRUE);
        }
    }
    if (upgraded)
        ApplyColumnSelection(FALSE);
}

void CVDlgExamInfo::ApplyColumnSelection(BOOL close)
{
    const vdlgexaminfo::Kind& kind = vdlgexaminfo::KindOf(m_kind);
    IXMLDOMNodePtr information = vdlgexaminfo::InformationForApply();
    CVToolboxDataManager* toolbox = vdlgexaminfo::Toolbox();
    if (toolbox != nullptr)
        m_kind == 0 ? toolbox->ResetExamInfo() : m_kind == 1 ? toolbox->ResetRelatedExamInfo()
                                                             : toolbox->ResetISTitleBarInfo();
    CString shown;
    CString order;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        const int id = static_cast<int>(m_list.GetItemData(row));
        CString token;
        token.Format(L"%d/", id);
        order += token;
        if (!m_list.GetCheck(row))
            continue;
        shown += token;
        if (toolbox != nullptr)
            m_kind == 0 ? toolbox->AddExamInfo(id) : m_kind == 1 ? toolbox->AddRelatedExamInfo(id)
                                                                 : toolbox->AddISTitleBarInfo(id);
    }
    vdlgexaminfo::StoreText(information, kind.list, shown);
    vdlgexaminfo::StoreText(information, kind.order, order);
    if (auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager)) {
        int what = m_kind == 0 ? 0 : m_kind == 1 ? 4 : 1;
        if (m_kind == 0)
            layout->DoCommand(corbant::kLayoutStudyDataChanged, nullptr, nullptr, nullptr);
        layout->ApplyDataLayout(corbant::kDataRefreshToolbars, &what, nullptr, nullptr);
    }
    if (IXSettingManager* settings = vdlgexaminfo::Settings())
        settings->SaveSetting();
    if (close)
        EndDialog(IDOK);
}

void CVDlgExamInfo::SwapRows(int a, int b)
{
    const CString textA = m_list.GetItemText(a, 0);
    const CString textB = m_list.GetItemText(b, 0);
    const DWORD_PTR dataA = m_list.GetItemData(a);
    const DWORD_PTR dataB = m_list.GetItemData(b);
    const BOOL checkA = m_list.GetCheck(a);
    const BOOL checkB = m_list.GetCheck(b);
    m_list.SetItemText(a, 0, textB);
    m_list.SetItemText(b, 0, textA);
    m_list.SetItemData(a, dataB);
    m_list.SetItemData(b, dataA);
    m_list.SetCheck(a, checkB);
    m_list.SetCheck(b, checkA);
    m_list.SetItemState(a, 0, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetItemState(b, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(b, FALSE);
    m_list.Invalidate();
}

void CVDlgExamInfo::MoveSelectedUp()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected > 0)
        SwapRows(selected, selected - 1);
}

void CVDlgExamInfo::MoveSelectedDown()
{
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected >= 0 && selected < m_list.GetItemCount() - 1)
        SwapRows(selected, selected + 1);
}

void CVDlgExamInfo::LayoutList()
{
    CRect client;
    CWnd::GetClientRect(&client);
    if (client.Width() <= 0 || client.Height() <= 0 || m_list.GetSafeHwnd() == nullptr)
        return;
    m_list.MoveWindow(0, 0, client.Width(), client.Height());
    // The divisor's share of the width, widened up to the whole width where a row would not
    // read whole in it: the pop-up's half cut "Accession number" and the doctors' columns.
    m_list.SetColumnWidth(0, std::min(client.Width(), std::max(client.Width() / m_divisor, WidestRow())));
}

int CVDlgExamInfo::WidestRow()
{
    // As the list draws a row: its cell margins, the check box and the text in the theme's font.
    if (m_listTheme == nullptr || m_listTheme->m_pFont == nullptr)
        return 0;
    CClientDC dc(&m_list);
    int widest = 0;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        widest = std::max(widest,
                          static_cast<int>(m_listTheme->m_pFont->GetTextSize(&dc, m_list.GetItemText(row, 0), 0).cx));
    const IImage* check = m_listTheme->m_pImageCheckBox;
    return widest + (check != nullptr ? check->GetSize().cx + 2 : 0) + 2 * m_list.GetCellMargin() + 2;
}

// Escape and Enter never end the hosted list.
BOOL CVDlgExamInfo::PreTranslateMessage(MSG* msg)
{
    if ((msg->message == WM_KEYDOWN || msg->message == WM_KEYUP || msg->message == WM_CHAR) &&
        (msg->wParam == 27 || msg->wParam == 13))
        return TRUE;
    return CEXDialog::PreTranslateMessage(msg);
}

LRESULT CVDlgExamInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && lParam == 0)
        return 0;
    if (message == WM_SIZE) {
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        if (LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            LayoutList();
        return result;
    }
    if (message == WM_DESTROY) {
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        m_list.SetTheme(static_cast<CEXListCtrlTheme*>(nullptr));
        m_listTheme.reset();
        return result;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
