#include "viewer/workflow/VDlgSimpleDictatedMerge.h"

#include "Wendril/EXButton.h"
#include "Wendril/EXResMngr.h"
#include "Ylvane/XTime.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXSettingManager.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "ui/CommonControls.h"
#include "ui/DialogTemplate.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "viewer/workflow/VDialogRatio.h"
#include "api/wlreport/ReportStatusCodes.h"

#include <algorithm>
#include <cwchar>

namespace vdlgsimpledictatedmerge {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr UINT kHeaderTheme = 905000022;
constexpr UINT kModalityLabel = 32823;
constexpr UINT kListLabel = 32824;
constexpr DWORD kGridLines = 0x00000001;

struct ColumnField {
    const wchar_t* text;
    const wchar_t* key;
};
constexpr ColumnField kColumns[] = {{L"Study Date", L"study_dttm"},     {L"Status", L"study_stat"},
                                    {L"Modality", L"modality"},         {L"Body Part", L"bodyparts"},
                                    {L"Request name", L"request_name"}, {L"Study desc", L"study_desc"},
                                    {L"Speciality", L"specialty"},      {L"Department", L"department"}};

// The exam a row shows: its key and status for the caller, and its stored time for sorting.
struct SMergeExam : CStringPair {
    CString studyTime;
};

void RegisterTemplate()
{
    static const bool registered = [] {
        using D = CVDlgSimpleDictatedMerge;
        CDialogTemplate box(L"Merge", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, 0, 330, 199, L"Tahoma", 9);
        box.LText(L"Modality :", kModalityLabel, 7, 9, 40, 10);
        box.AutoCheckBox(L"All", D::kAll, 48, 8, 28, 12, WS_TABSTOP);
        const wchar_t* names[8] = {L"CT", L"MR", L"US", L"CR", L"XA", L"NM", L"Others", L"MG"};
        const short x[8] = {78, 106, 134, 162, 190, 246, 274, 218};
        for (int i = 0; i < 8; ++i)
            box.AutoCheckBox(names[i], static_cast<int>(D::kModalityBoxes[i]), x[i], 8, i == 6 ? 40 : 28, 12,
                             WS_TABSTOP);
        box.LText(L"Select exam to apply current dictation", kListLabel, 7, 26, 200, 10);
        box.Control(L"", D::kList, L"SysListView32",
                    LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 38, 316, 134);
        box.DefPushButton(L"&Save", D::kSave, 216, 178, 50, 14, WS_TABSTOP);
        box.PushButton(L"Cancel", IDCANCEL, 273, 178, 50, 14, WS_TABSTOP);
        AfxRegisterDialogTemplate(D::kTemplateId, box);
        return true;
    }();
    (void)registered;
}

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

IXMLDOMNodePtr DictationOption()
{
    IXSettingManager* settings = Settings();
    IXMLDOMNodePtr general = settings != nullptr ? settings->GetSettingNode(L"//viewer_config/General") : nullptr;
    return general ? SelectSingleNode(general, L"Simple_dicated_option") : nullptr;
}

IXMLDOMNodeListPtr ColumnElements(IXMLDOMNodePtr option)
{
    IXMLDOMNodePtr merge = option ? SelectSingleNode(option, L"merge_option") : nullptr;
    return merge ? SelectNodes(merge, L"./column") : nullptr;
}

bool IsShown(IXMLDOMNodePtr column)
{
    return GetAttributeText(column, L"check").CompareNoCase(L"T") == 0;
}

CString KeyOfColumn(const CString& text)
{
    for (const ColumnField& column : kColumns)
        if (text == column.text)
            return column.key;
    return CString();
}

int ToNumber(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

} // namespace vdlgsimpledictatedmerge

CVDlgSimpleDictatedMerge::CVDlgSimpleDictatedMerge()
    : CEXDialog((vdlgsimpledictatedmerge::RegisterTemplate(), kTemplateId), nullptr)
{
}

CVDlgSimpleDictatedMerge::~CVDlgSimpleDictatedMerge() = default;

CString CVDlgSimpleDictatedMerge::StatusText(int code)
{
    switch (code) {
    case corbant::kReportExamined:
        return L"Examined";
    case corbant::kReportVerified:
        return L"Verified";
    case corbant::kReportDictating:
        return L"Dictating";
    case corbant::kReportDictated:
        return L"Dictated";
    case corbant::kReportTranscribing:
        return L"Transcribing";
    case corbant::kReportTranscribed:
        return L"Transcribed";
    case corbant::kReportApproved:
        return L"Approved";
    case corbant::kReportApprovedAgain:
        return L"Approved(2)";
    case corbant::kAddendumDictating:
        return L"Addendum_dictating";
    case corbant::kAddendumDictated:
        return L"Addendum_dictated";
    case corbant::kAddendumTranscribing:
        return L"Addendum_Transcribing";
    case corbant::kAddendumTranscribed:
        return L"Addendum_Transcribed";
    case corbant::kAddendumApproved:
        return L"Addendum_Approved";
    default:
        return CString();
    }
}

CString CVDlgSimpleDictatedMerge::FilterQuery(const CString& base, const bool flags[9])
{
    if (flags[0])
        return base;
    // The query's modalities in their order: CT, MR, US, CR, XA, MG, NM (flag positions).
    const struct {
        int flag;
        const wchar_t* modality;
    } order[] = {{1, L"CT"}, {2, L"MR"}, {3, L"US"}, {4, L"CR"}, {5, L"XA"}, {8, L"MG"}, {6, L"NM"}};
    CString conditions;
    const auto join = [&conditions](const CString& condition) {
        if (!conditions.IsEmpty())
            conditions += L" or ";
        conditions += condition;
    };
    CString none;
    for (const auto& entry : order) {
        CString condition;
        condition.Format(L" contains( modality/text(), '%s' ) ", entry.modality);
        if (flags[entry.flag])
            join(condition);
        none += (none.IsEmpty() ? L"" : L" and ") + CString(L"not(") + condition + L")";
    }
    if (flags[7])
        join(L" " + none + L" ");
    CString query;
    query.Format(L"%s[ %s ]", base.GetString(), conditions.GetString());
    return query;
}

bool CVDlgSimpleDictatedMerge::LoadColumns(bool withWidths)
{
    using namespace vdlgsimpledictatedmerge;
    IXMLDOMNodeListPtr columns = ColumnElements(DictationOption());
    if (columns && columns->Getlength() > 0) {
        int position = 0;
        for (long i = 0; i < columns->Getlength(); ++i) {
            IXMLDOMNodePtr column = columns->Getitem(i);
            if (!IsShown(column))
                continue;
            const int width = withWidths ? ToNumber(GetAttributeText(column, L"width")) : 100;
            m_list.InsertColumn(position++, GetAttributeText(column, L"text"), LVCFMT_LEFT, width);
        }
        return true;
    }
    int position = 0;
    for (const ColumnField& column : kColumns)
        m_list.InsertColumn(position++, column.text, LVCFMT_LEFT, 100);
    return false;
}

std::vector<CString> CVDlgSimpleDictatedMerge::GetColumnKeys() const
{
    using namespace vdlgsimpledictatedmerge;
    std::vector<CString> keys;
    IXMLDOMNodePtr option = DictationOption();
    IXMLDOMNodePtr merge = option ? SelectSingleNode(option, L"merge_option") : nullptr;
    if (!merge) {
        for (const ColumnField& column : kColumns)
            keys.emplace_back(column.key);
        return keys;
    }
    IXMLDOMNodeListPtr columns = SelectNodes(merge, L"./column");
    for (long i = 0; columns && i < columns->Getlength(); ++i)
        if (IXMLDOMNodePtr column = columns->Getitem(i); IsShown(column))
            keys.push_back(KeyOfColumn(GetAttributeText(column, L"text")));
    return keys;
}

BOOL CVDlgSimpleDictatedMerge::OnInitDialog()
{
    using namespace vdlgsimpledictatedmerge;
    CEXDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    CRect rect;
    GetWindowRect(&rect);
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    if (resources != nullptr) {
        SetTheme(resources->GetTheme(kDialogTheme));
        for (CWnd* child = GetWindow(GW_CHILD); child != nullptr; child = child->GetNextWindow(GW_HWNDNEXT))
            if (auto* button = dynamic_cast<CEXButton*>(CWnd::FromHandlePermanent(child->GetSafeHwnd())))
                button->SetTheme(resources->GetTheme(kButtonTheme));
    }
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | kGridLines);
    const bool configured = LoadColumns(true);
    vdialogratio::ScaleAndCentre(*this, vdialogratio::RatioOf(*this));
    ShowFilters();
    FillExamList();
    if (!m_headerThemed && resources != nullptr) {
        m_list.SetHeaderTheme(resources->GetTheme(kHeaderTheme));
        m_headerThemed = true;
    }
    if (!configured) {
        CRect client;
        m_list.GetClientRect(&client);
        const int count = m_list.GetCountOfColumn();
        for (int i = 0; count > 0 && i < count; ++i)
            m_list.SetColumnWidth(i, client.Width() / count);
        SaveColumns();
    }
    return TRUE;
}

void CVDlgSimpleDictatedMerge::ReadFilters()
{
    if (GetSafeHwnd() == nullptr)
        return;
    m_filters[0] = IsDlgButtonChecked(kAll) == BST_CHECKED;
    for (int i = 0; i < 8; ++i)
        m_filters[i + 1] = IsDlgButtonChecked(kModalityBoxes[i]) == BST_CHECKED;
}

void CVDlgSimpleDictatedMerge::ShowFilters()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CheckDlgButton(kAll, m_filters[0] ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 8; ++i)
        CheckDlgButton(kModalityBoxes[i], m_filters[i + 1] ? BST_CHECKED : BST_UNCHECKED);
}

void CVDlgSimpleDictatedMerge::FillExamList()
{
    using namespace vdlgsimpledictatedmerge;
    ReadFilters();
    m_list.DeleteAllItems();
    m_records.clear();
    if (!m_answer)
        return;
    const CString base = SelectSingleNode(m_answer, L"//study_info") ? CString(L"//study_info") : CString(L"//study");
    IXMLDOMNodeListPtr exams = SelectNodes(m_answer, FilterQuery(base, m_filters));
    const std::vector<CString> keys = GetColumnKeys();
    if (!exams || keys.empty())
        return;
    m_list.SetRedraw(FALSE);
    for (long i = 0; i < exams->Getlength(); ++i) {
        IXMLDOMNodePtr exam = exams->Getitem(i);
        const int status = ToNumber(GetChildText(exam, L"study_stat"));
        const CString studyKey = GetChildText(exam, L"study_key");
        if (status < 200 || status > 210 || studyKey.CompareNoCase(m_currentKey) == 0)
            continue;
        int row = -1;
        for (size_t column = 0; column < keys.size(); ++column) {
            const CString& key = keys[column];
            CString text = key.IsEmpty() ? CString() : GetChildText(exam, key);
            if (key == L"study_dttm")
                text = text.IsEmpty() ? text : CXTime(text, 1, 1, 0).GetZeltoTimeFormatYMDHMS();
            else if (key == L"study_stat")
                text = StatusText(status);
            if (column == 0)
                row = m_list.InsertItem(m_list.GetItemCount(), text, 0);
            else if (row >= 0)
                m_list.SetItemText(row, static_cast<int>(column), text);
        }
        if (row < 0)
            continue;
        auto record = std::make_unique<SMergeExam>();
        record->first = studyKey;
        record->second.Format(L"%d", status);
        record->studyTime = GetChildText(exam, L"study_dttm");
        m_list.SetItemData(row, reinterpret_cast<DWORD_PTR>(static_cast<CStringPair*>(record.get())));
        m_records.push_back(std::move(record));
    }
    m_list.SetRedraw(TRUE);
}

void CVDlgSimpleDictatedMerge::OnAllFilter()
{
    ReadFilters();
    for (int i = 1; i < 9; ++i)
        m_filters[i] = m_filters[0];
    ShowFilters();
    FillExamList();
}

void CVDlgSimpleDictatedMerge::OnModalityFilter()
{
    ReadFilters();
    m_filters[0] = std::all_of(m_filters + 1, m_filters + 9, [](bool on) { return on; });
    ShowFilters();
    FillExamList();
}

void CVDlgSimpleDictatedMerge::OnColumnClick(int column)
{
    if (column < 0 || column >= m_list.GetCountOfColumn())
        return;
    if (column == m_sortColumn)
        m_ascending = !m_ascending;
    else
        m_sortColumn = column;
    SortRows();
    m_list.GetEXHeaderCtrl().SetSortMark(m_sortColumn, m_sortColumn < 0 ? 1 : m_ascending ? 3 : 2, TRUE);
}

void CVDlgSimpleDictatedMerge::SortRows()
{
    using vdlgsimpledictatedmerge::SMergeExam;
    struct Entry {
        std::vector<CString> cells;
        BOOL checked;
        DWORD_PTR data;
    };
    const int columns = m_list.GetCountOfColumn();
    std::vector<Entry> rows;
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        Entry entry{{}, m_list.GetCheck(row), m_list.GetItemData(row)};
        for (int column = 0; column < columns; ++column)
            entry.cells.push_back(m_list.GetItemText(row, column));
        rows.push_back(std::move(entry));
    }
    const std::vector<CString> keys = GetColumnKeys();
    const bool byTime =
        m_sortColumn < static_cast<int>(keys.size()) && keys[static_cast<size_t>(m_sortColumn)] == L"study_dttm";
    const int column = m_sortColumn;
    const bool ascending = m_ascending;
    std::stable_sort(rows.begin(), rows.end(), [&](const Entry& a, const Entry& b) {
        int order = 0;
        if (byTime) {
            const auto* left = reinterpret_cast<const SMergeExam*>(reinterpret_cast<const CStringPair*>(a.data));
            const auto* right = reinterpret_cast<const SMergeExam*>(reinterpret_cast<const CStringPair*>(b.data));
            order = CXTime(left->studyTime, 1, 1, 0).Compare(CXTime(right->studyTime, 1, 1, 0));
        } else {
            CString left = a.cells[static_cast<size_t>(column)];
            CString right = b.cells[static_cast<size_t>(column)];
            left.MakeUpper();
            right.MakeUpper();
            order = left.Compare(right);
        }
        return ascending ? order < 0 : order > 0;
    });
    m_list.SetRedraw(FALSE);
    m_list.DeleteAllItems();
    for (const Entry& entry : rows) {
        const int row = m_list.InsertItem(m_list.GetItemCount(), entry.cells.empty() ? CString() : entry.cells[0], 0);
        for (int c = 1; c < columns; ++c)
            m_list.SetItemText(row, c, entry.cells[static_cast<size_t>(c)]);
        m_list.SetItemData(row, entry.data);
        m_list.SetCheck(row, entry.checked);
    }
    m_list.SetRedraw(TRUE);
}

void CVDlgSimpleDictatedMerge::OnSave()
{
    CString keys;
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (m_list.GetCheck(row))
            if (const auto* record = reinterpret_cast<const CStringPair*>(m_list.GetItemData(row)))
                keys += record->first + L",";
    if (!keys.IsEmpty())
        keys.Delete(keys.GetLength() - 1, 1);
    m_result = keys;
    EndDialog(IDOK);
}

void CVDlgSimpleDictatedMerge::SaveColumns()
{
    using namespace vdlgsimpledictatedmerge;
    ReadFilters();
    IXSettingManager* settings = Settings();
    IXMLDOMNodePtr option = DictationOption();
    if (settings == nullptr || !option || m_list.GetSafeHwnd() == nullptr)
        return;
    IXMLDOMNodePtr merge = SelectSingleNode(option, L"merge_option");
    if (merge) {
        IXMLDOMNodeListPtr columns = SelectNodes(merge, L"./column");
        int position = 0;
        for (long i = 0; columns && i < columns->Getlength(); ++i) {
            IXMLDOMNodePtr column = columns->Getitem(i);
            if (!IsShown(column))
                continue;
            CString width;
            if (GetAttribute(column, L"width", width) && position < m_list.GetCountOfColumn()) {
                width.Format(L"%d", m_list.GetColumnWidth(position));
                SetAttribute(column, L"width", width);
            }
            ++position;
        }
    } else {
        merge = AppendChildElement(option, L"merge_option", CString(), 0);
        for (int i = 0; i < m_list.GetCountOfColumn(); ++i) {
            CString index;
            index.Format(L"%d", i);
            CString width;
            width.Format(L"%d", m_list.GetColumnWidth(i));
            AppendChildElement(merge, L"column", CString(), 8, L"index", index.GetString(), L"text",
                               kColumns[i < 8 ? i : 0].text, L"width", width.GetString(), L"check", L"T");
        }
    }
    settings->SetSettingNode(L"General", L"Simple_dicated_option", option);
    settings->SaveSetting();
}

LRESULT CVDlgSimpleDictatedMerge::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        const UINT id = LOWORD(wParam);
        if (id == kSave) {
            OnSave();
            return 0;
        }
        if (id == kAll) {
            OnAllFilter();
            return 0;
        }
        if (std::find(std::begin(kModalityBoxes), std::end(kModalityBoxes), id) != std::end(kModalityBoxes)) {
            OnModalityFilter();
            return 0;
        }
    }
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header != nullptr && header->code == LVN_COLUMNCLICK) {
            OnColumnClick(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return 0;
        }
        if (header != nullptr && header->code == LVN_ITEMCHANGED)
            return 0;
    }
    if (message == WM_DESTROY) {
        SaveColumns();
        const LRESULT result = CEXDialog::WindowProc(message, wParam, lParam);
        m_records.clear();
        return result;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
