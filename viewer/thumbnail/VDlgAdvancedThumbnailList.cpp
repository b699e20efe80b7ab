// The advanced thumbnail dialog's modality conditions, kept in the viewer configuration, and
// its list of the current study with its related exams.
#include "viewer/thumbnail/VDlgAdvancedThumbnail.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/dialogs/SearchCondition.h"
#include "api/dialogs/VDlgSearchConditionConfig.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/WindowHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IXSettingManager.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/ClientDC.h"
#include "ui/ListCtrl.h"
#include "ui/SelectedObject.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/vmonitor/VMonitorLookups.h"
#include "viewer/module/ViewerTextIds.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace advthumbnaillist {

// The series count, image count and request name headers have ids (1354, 1355, 1340) that the
// viewer's table gives to other texts, so they are worded here.
constexpr UINT kColumnTexts[7] = {1339, 1096, 1101, 0, 0, 1097, 0};
// The room the list keeps on each side of a cell's text.
constexpr int kCellMargin = 3;
// Fills the gaps in kColumnTexts: a column has a word here just where its id there is 0, and
// InitColumns picks between the two by that 0. Both tables must change together.
const wchar_t* const kColumnWords[7] = {nullptr, nullptr, nullptr, L"Series", L"Images", nullptr, L"Request"};
// Nine captions for the boxes from index 2 on, so box 2 gets CT, box 10 gets ES and box 11 stays
// blank and hidden in DefaultConditions.
const wchar_t* const kDefaultCaptions[] = {L"CT", L"MR", L"CR", L"DR", L"DX", L"US", L"XA", L"MG", L"ES"};

IXSettingManager* Settings()
{
    return GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
}

// Null when there is no setting manager, so callers test the node before they read from it.
IXMLDOMNodePtr AttributesNode()
{
    CString xpath;
    xpath.Format(L"//%s/%s/%s", L"General", L"GUI_Option", L"Adv_TN_attributes");
    IXSettingManager* settings = Settings();
    return settings != nullptr ? settings->GetSettingNode(xpath) : IXMLDOMNodePtr();
}

// The pieces of "a|b|c|"; no empty last piece.
std::vector<CString> Split(const CString& text)
{
    std::vector<CString> pieces;
    int start = 0;
    // Two bars in a row give an empty piece, which keeps later pieces at their positions:
    // "CT||MR|" gives "CT", "" and "MR". LoadConditions pairs names with checks by position.
    for (int bar = text.Find(L'|'); bar >= 0; start = bar + 1, bar = text.Find(L'|', start))
        pieces.push_back(text.Mid(start, bar - start));
    if (start < text.GetLength())
        pieces.push_back(text.Mid(start));
    return pieces;
}

// The study the whole list is built around. The layout manager's current study goes first; the
// data manager's stands in when there is no layout manager or it has no current study. Null when
// neither has one.
CVDataStudyInfo* BaseStudy()
{
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    CVDataStudyInfo* study = layout != nullptr ? layout->GetCurrentStudy() : nullptr;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    return study != nullptr ? study : data != nullptr ? data->GetCurrentStudy() : nullptr;
}

// The loaded record of the study when there is one: a related exam's own record keeps the
// series and instances the study list first reported, often none.
CVDataStudyInfo* CountedStudy(CVDataStudyInfo& study)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* loaded = data != nullptr ? data->FindStudyByUID(study.GetStudyUID()) : nullptr;
    return loaded != nullptr ? loaded : &study;
}

// The instances of the study's series; before any is known, the count the study list gave.
int ImageCount(CVDataStudyInfo& study)
{
    int count = 0;
    for (int i = 0; i < study.GetSeriesCount(); ++i)
        if (CVDataSeriesInfo* series = study.GetSeriesInfo(i))
            count += series->GetInstanceCount();
    // The study list gives its count as text. Text that is no number reads as 0, and a negative
    // one is raised to 0.
    if (count == 0)
        count = std::max(0, static_cast<int>(std::wcstol(study.Record().GetCountOfImage().GetString(), nullptr, 10)));
    return count;
}

} // namespace advthumbnaillist

// Only the first slash splits, so "CT/A/B" gives "CT" and the keyword "A/B". Without a slash the
// whole caption is the modality and the keyword is empty, which MatchConditions takes as "any
// description".
std::pair<CString, CString> CVDlgAdvancedThumbnail::SplitCaption(const CString& caption)
{
    const int slash = caption.Find(L'/');
    CString modality = slash >= 0 ? caption.Left(slash) : caption;
    modality.Remove(L' ');
    CString keyword = slash >= 0 ? caption.Mid(slash + 1) : CString();
    keyword.Trim();
    return {modality, keyword};
}

int CVDlgAdvancedThumbnail::CompareItems(const CString& a, const CString& b)
{
    // A text is whole only if its number prints back as the very same text. "12" passes; "007",
    // "12 " and "1.5" do not, nor does a number too large for the type, since wcstol clamps it and
    // it prints differently.
    const auto whole = [](const CString& text, long& value) {
        wchar_t* end = nullptr;
        value = std::wcstol(text.GetString(), &end, 10);
        CString back;
        back.Format(L"%d", static_cast<int>(value));
        return !text.IsEmpty() && back == text;
    };
    long x = 0, y = 0;
    // Both sides must be whole: "9" comes before "10" as numbers, while "10" against "9a" is
    // compared as text and "10" comes first.
    if (whole(a, x) && whole(b, y))
        return x < y ? -1 : x > y ? 1 : 0;
    return a.CompareNoCase(b);
}

// Returns 1 once the boxes show the stored conditions, 0 when nothing usable is stored. On 0 the
// condition boxes are untouched, though the layout box may already have been set.
int CVDlgAdvancedThumbnail::LoadConditions()
{
    IXMLDOMNodePtr node = advthumbnaillist::AttributesNode();
    if (!node)
        return 0;
    CString names, checks;
    // SaveConditions writes the Condition child. Settings without that child are read from two
    // attributes on the node itself, and the next save that writes adds the child, which is then
    // preferred.
    if (IXMLDOMNodePtr condition = SelectSingleNode(node, L"Condition")) {
        names = GetAttributeText(condition, L"Name");
        checks = GetAttributeText(condition, L"Check");
    } else {
        names = GetAttributeText(node, L"set_modality");
        checks = GetAttributeText(node, L"checked_status");
    }
    if (names.IsEmpty() || checks.IsEmpty())
        return 0;
    // Only a stored "F", in either case, unticks the box; a missing node or any other text leaves
    // it ticked.
    IXMLDOMNodePtr layout = SelectSingleNode(node, L"MonitorLayout");
    CheckDlgButton(kShowLayout,
                   layout && GetAttributeText(layout, L"Show").CompareNoCase(L"F") == 0 ? BST_UNCHECKED : BST_CHECKED);
    const std::vector<CString> name = advthumbnaillist::Split(names);
    const std::vector<CString> check = advthumbnaillist::Split(checks);
    // Names and checks belong together by position, so lists of different lengths cannot be paired
    // and are refused whole, as are more names than there are boxes.
    if (name.size() != check.size() || name.size() > static_cast<size_t>(kBoxCount))
        return 0;
    for (int i = 0; i < kBoxCount; ++i) {
        // Piece 0 belongs to box 0, piece 1 to box 1 and so on. Boxes beyond the last piece are
        // emptied as well as hidden, because the other methods recognise an unused box by its
        // empty caption, not by its visibility.
        const bool named = i < static_cast<int>(name.size());
        SetDlgItemText(kBoxIds[i], named ? name[static_cast<size_t>(i)].GetString() : L"");
        CheckDlgButton(kBoxIds[i], named && check[static_cast<size_t>(i)] == L"T" ? BST_CHECKED : BST_UNCHECKED);
        GetDlgItem(kBoxIds[i])->ShowWindow(named ? SW_SHOW : SW_HIDE);
    }
    return 1;
}

// Boxes 0 and 1 keep the captions they already have; only the modality boxes from index 2 are
// given new ones. The second loop must come after the first, since it ticks exactly the boxes that
// have a caption by then.
void CVDlgAdvancedThumbnail::DefaultConditions()
{
    for (int i = 2; i < kBoxCount; ++i) {
        const int k = i - 2;
        const bool named = k < static_cast<int>(std::size(advthumbnaillist::kDefaultCaptions));
        SetDlgItemText(kBoxIds[i], named ? advthumbnaillist::kDefaultCaptions[k] : L"");
        GetDlgItem(kBoxIds[i])->ShowWindow(named ? SW_SHOW : SW_HIDE);
    }
    for (int i = 0; i < kBoxCount; ++i) {
        CString caption;
        GetDlgItemText(kBoxIds[i], caption);
        CheckDlgButton(kBoxIds[i], caption.IsEmpty() ? BST_UNCHECKED : BST_CHECKED);
    }
    CheckDlgButton(kShowLayout, BST_CHECKED);
}

// Gives the captions, or the matching ticks, in the form LoadConditions splits again: CT ticked
// and MR unticked give "CT|MR|" and "T|F|". Both calls skip the same empty boxes, so the two texts
// stay paired by position.
CString CVDlgAdvancedThumbnail::ConditionText(bool names) const
{
    CString text;
    for (int i = 0; i < kBoxCount; ++i) {
        CString caption;
        GetDlgItemText(kBoxIds[i], caption);
        if (caption.IsEmpty())
            continue;
        text += names ? caption + L"|" : CString(IsDlgButtonChecked(kBoxIds[i]) == BST_CHECKED ? L"T|" : L"F|");
    }
    return text;
}

void CVDlgAdvancedThumbnail::SaveConditions()
{
    IXSettingManager* settings = advthumbnaillist::Settings();
    // The conditions are read from the controls themselves, so this has to run while the dialog
    // window still exists.
    if (settings == nullptr || GetSafeHwnd() == nullptr)
        return;
    const CString names = ConditionText(true);
    const CString checks = ConditionText(false);
    const CString show = IsDlgButtonChecked(kShowLayout) == BST_CHECKED ? L"T" : L"F";
    IXMLDOMNodePtr node = advthumbnaillist::AttributesNode();
    // With nothing stored yet a new node is started; it reaches the configuration only through
    // SetSettingNode at the end.
    if (!node)
        node = CreateXMLDocument(L"Adv_TN_attributes", FALSE);
    if (!node)
        return;
    IXMLDOMNodePtr condition = SelectSingleNode(node, L"Condition");
    if (!condition)
        condition = AppendChildElement(node, L"Condition", CString(), 0);
    IXMLDOMNodePtr layout = SelectSingleNode(node, L"MonitorLayout");
    if (!layout)
        layout = AppendChildElement(node, L"MonitorLayout", CString(), 0);
    // Unchanged conditions are not written back. The comparison ignores case, so captions that
    // differ in letter case alone count as unchanged.
    if (GetAttributeText(condition, L"Name").CompareNoCase(names) == 0 &&
        GetAttributeText(condition, L"Check").CompareNoCase(checks) == 0 &&
        GetAttributeText(layout, L"Show").CompareNoCase(show) == 0)
        return;
    SetAttribute(condition, L"Name", names);
    SetAttribute(condition, L"Check", checks);
    SetAttribute(layout, L"Show", show);
    settings->SetSettingNode(L"GUI_Option", L"Adv_TN_attributes", node);
}

// Decides whether a study gets a row: one series that satisfies one ticked box is enough. A null
// study never matches, and a ticked kAll box accepts any other study without looking at its
// series.
bool CVDlgAdvancedThumbnail::MatchConditions(CVDataStudyInfo* study) const
{
    if (study == nullptr)
        return false;
    if (IsDlgButtonChecked(kAll) == BST_CHECKED)
        return true;
    struct Box {
        CString modality;
        CString keyword;
        bool checked;
    };
    std::vector<Box> boxes;
    // The modalities of the boxes without a keyword, ticked or not, for the "others" test. With
    // the boxes "CT" and "MR /HEAD" it is "CT|", so an MR series counts as one of the others,
    // whatever its description says.
    CString plain;
    for (int i = 2; i < kBoxCount; ++i) {
        CString caption;
        GetDlgItemText(kBoxIds[i], caption);
        if (caption.IsEmpty())
            continue;
        auto [modality, keyword] = SplitCaption(caption);
        if (keyword.IsEmpty())
            plain += modality + L"|";
        keyword.MakeUpper();
        boxes.push_back({modality, keyword, IsDlgButtonChecked(kBoxIds[i]) == BST_CHECKED});
    }
    const bool others = IsDlgButtonChecked(kOthers) == BST_CHECKED;
    CString description = study->GetStudyDescription();
    description.MakeUpper();
    for (int s = 0; s < study->GetSeriesCount(); ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfo(s);
        const CString modality = series != nullptr ? series->GetModality() : CString();
        // A series without a modality satisfies no box, not even the others one. A study whose
        // series all lack it is therefore listed only under kAll.
        if (modality.IsEmpty())
            continue;
        // A whole piece of the joined list, so "C" is not found inside "CT|".
        if (others && (L"|" + plain).Find(L"|" + modality + L"|") < 0)
            return true;
        // Keyword and description are both in upper case here, so a ticked "CT /chest" accepts a
        // study described as "Chest routine" if it has a CT series. The keyword is looked for in
        // the study's description, not in the series.
        for (const Box& box : boxes)
            if (box.checked && box.modality.CompareNoCase(modality) == 0 &&
                (box.keyword.IsEmpty() || description.Find(box.keyword) >= 0))
                return true;
    }
    return false;
}

void CVDlgAdvancedThumbnail::OnBoxClicked(int index)
{
    const UINT state = IsDlgButtonChecked(kBoxIds[index]);
    // Box 0 is kAll and passes its new state on to every box with a caption. Unticking another box
    // unticks kAll too, since MatchConditions would otherwise still accept every study; ticking
    // the others one by one does not tick kAll.
    if (index == 0) {
        for (int i = 1; i < kBoxCount; ++i) {
            CString caption;
            GetDlgItemText(kBoxIds[i], caption);
            if (!caption.IsEmpty())
                CheckDlgButton(kBoxIds[i], state);
        }
    } else if (state != BST_CHECKED) {
        CheckDlgButton(kAll, BST_UNCHECKED);
    }
    RefreshRelatedExams();
}

// Turns the captioned boxes from index 2 on into conditions, lets the dialog edit that vector in
// place and writes the result back to the boxes. The boxes change only after IDOK, so a cancelled
// dialog leaves both them and the list as they were.
void CVDlgAdvancedThumbnail::OnConditionConfig()
{
    CVDlgSearchConditionConfig::Conditions conditions;
    for (int i = 2; i < kBoxCount; ++i) {
        CString caption;
        GetDlgItemText(kBoxIds[i], caption);
        if (caption.IsEmpty())
            continue;
        auto condition = std::make_unique<SSearchCondition>();
        std::tie(condition->modality, condition->description) = SplitCaption(caption);
        condition->active = IsDlgButtonChecked(kBoxIds[i]) == BST_CHECKED ? 1 : 0;
        conditions.push_back(std::move(condition));
    }
    CVDlgSearchConditionConfig dialog(&conditions, this);
    if (DOMODAL(&dialog) != IDOK)
        return;
    for (int i = 2; i < kBoxCount; ++i) {
        // Conditions return by position, the first one to box 2, which closes any gap the empty
        // boxes had left.
        const size_t k = static_cast<size_t>(i - 2);
        CString caption;
        // Joined with " /" so that SplitCaption takes it apart again: "CT" and "CHEST" become "CT
        // /CHEST". A condition without a description is its modality alone.
        if (k < conditions.size())
            caption = conditions[k]->description.IsEmpty()
                          ? conditions[k]->modality
                          : conditions[k]->modality + L" /" + conditions[k]->description;
        SetDlgItemText(kBoxIds[i], caption);
        CheckDlgButton(kBoxIds[i], k < conditions.size() && conditions[k]->active != 0 ? BST_CHECKED : BST_UNCHECKED);
        GetDlgItem(kBoxIds[i])->ShowWindow(k < conditions.size() ? SW_SHOW : SW_HIDE);
    }
    RefreshRelatedExams();
}

void CVDlgAdvancedThumbnail::InitColumns()
{
    if (!m_list)
        return;
    CRect client;
    m_list->GetClientRect(&client);
    // The date and modality columns fit their texts in the list's font: fixed widths cut the
    // date short in wider faces.
    CVDataStudyInfo* current = advthumbnaillist::BaseStudy();
    // The base study's date serves as the sample to measure; without a study the column gets only
    // its margins, 12 pixels.
    const CString date = current != nullptr ? current->GetStudyDate() : CString();
    int dateWidth = 0;
    int modalityWidth = 0;
    {
        CClientDC dc(m_list.get());
        CFont* font = m_list->GetFont();
        // A new device context starts with the system font, so the list's own must be selected
        // before measuring. Declared after dc, this object is destroyed before it.
        const CSelectedObject fontScope(dc.GetSafeHdc(), font != nullptr ? font->GetSafeHandle() : nullptr);
        dateWidth = static_cast<int>(dc.GetTextExtent(date).cx) + 4 * advthumbnaillist::kCellMargin;
        modalityWidth =
            static_cast<int>(dc.GetTextExtent(CVViewerMLSupport::GetString(viewer_texts::kTextModality)).cx) +
            8 * advthumbnaillist::kCellMargin;
    }
    // The description, body part and request columns share what the date and modality leave: a
    // client width of 600 with 80 and 70 taken gives 150 each. In a narrow list the floor of 40
    // keeps them visible.
    const int third = std::max(40, (static_cast<int>(client.Width()) - dateWidth - modalityWidth) / 3);
    const int widths[7] = {dateWidth, modalityWidth, third, 50, 50, third, third};
    for (int i = 0; i < 7; ++i)
        m_list->InsertColumn(i,
                             advthumbnaillist::kColumnTexts[i] != 0
                                 ? CVViewerMLSupport::GetString(advthumbnaillist::kColumnTexts[i])
                                 : CString(advthumbnaillist::kColumnWords[i]),
                             LVCFMT_LEFT, widths[i]);
}

// Adds a row to m_rows if the study passes the conditions; the list control shows it only after
// FillList. Null is accepted, so callers can pass what they were handed. The indexes of texts are
// the column numbers set up by InitColumns.
void CVDlgAdvancedThumbnail::InsertStudy(CVDataStudyInfo* study)
{
    if (study == nullptr || !MatchConditions(study))
        return;
    Row row;
    row.studyUID = study->GetStudyUID();
    row.texts[0] = study->GetStudyDate();
    row.texts[1] = study->GetModality();
    row.texts[2] = study->GetStudyDescription();
    SetCounts(row, *study);
    row.texts[5] = study->Record().GetBodyPart();
    row.texts[6] = study->Record().GetRequestName();
    m_rows.push_back(row);
}

void CVDlgAdvancedThumbnail::SetCounts(Row& row, CVDataStudyInfo& study)
{
    CVDataStudyInfo& counted = *advthumbnaillist::CountedStudy(study);
    row.texts[3].Format(L"%d", counted.GetSeriesCount());
    row.texts[4].Format(L"%d", advthumbnaillist::ImageCount(counted));
}

// A study loaded since the list was filled now knows its series and images.
void CVDlgAdvancedThumbnail::UpdateCounts(int row, CVDataStudyInfo& study)
{
    // The rows may have been refilled while the study was asked for.
    if (row < 0 || row >= static_cast<int>(m_rows.size()) ||
        m_rows[static_cast<size_t>(row)].studyUID != study.GetStudyUID())
        return;
    Row& shown = m_rows[static_cast<size_t>(row)];
    SetCounts(shown, study);
    // List item and m_rows entry share one index, because FillList inserts the rows in their
    // order. Only the two count columns can have changed.
    if (m_list && m_list->GetSafeHwnd() != nullptr && row < m_list->GetItemCount())
        for (int c = 3; c <= 4; ++c)
            m_list->SetItemText(row, c, shown.texts[c]);
}

// Lists the related exams in their given order and puts the base study before the first one with
// an earlier date. With a base of 20240301 and exams of 20240510 and 20240115 the base comes
// second. If no exam is earlier, baseInserted stays false and adding the base is left to the
// caller.
void CVDlgAdvancedThumbnail::InsertWithRelated(CVDataStudyInfo* base, bool& baseInserted)
{
    for (int i = 0; i < base->GetRelatedExamCount(); ++i) {
        CVDataStudyInfo* related = base->GetRelatedExam(i);
        if (related == nullptr)
            continue;
        if (!baseInserted && related->GetStudyDate() < base->GetStudyDate()) {
            InsertStudy(base);
            // Set even when the conditions rejected the base, since the flag means its place has
            // been passed, not that a row exists.
            baseInserted = true;
        }
        InsertStudy(related);
    }
}

// Rebuilds m_rows from the base study, its related exams and last its CS related exams, then
// refills the list. InsertStudy filters each of them, so this runs again whenever a condition
// changes. Without a base study the old rows stay.
void CVDlgAdvancedThumbnail::RefreshRelatedExams()
{
    CVDataStudyInfo* base = advthumbnaillist::BaseStudy();
    if (base == nullptr)
        return;
    // The rows return in study order, so an earlier column sort does not outlast a refresh.
    m_rows.clear();
    bool inserted = false;
    InsertWithRelated(base, inserted);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    // When the base is not from the main database and the data manager's current study is another
    // one with a different number of related exams, that study and its exams are listed after the
    // base's.
    if (!base->IsFromMainDB() && current != nullptr && current != base &&
        current->GetRelatedExamCount() != base->GetRelatedExamCount()) {
        bool currentInserted = false;
        InsertWithRelated(current, currentInserted);
        if (!currentInserted)
            InsertStudy(current);
    } else if (base->GetRelatedExamCount() == 0 || !inserted) {
        InsertStudy(base);
    }
    for (int i = 0; i < base->GetCSRelatedExamCount(); ++i)
        InsertStudy(base->GetCSRelatedExam(i));
    FillList();
}

// Makes the list control a copy of m_rows, item r from row r. SortByColumn therefore sorts m_rows
// and refills, so that the item index posted on a selection still finds its study.
void CVDlgAdvancedThumbnail::FillList()
{
    if (!m_list || m_list->GetSafeHwnd() == nullptr)
        return;
    m_list->DeleteAllItems();
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const int item = m_list->InsertItem(static_cast<int>(r), m_rows[r].texts[0]);
        for (int c = 1; c < 7; ++c)
            m_list->SetItemText(item, c, m_rows[r].texts[c]);
    }
}

void CVDlgAdvancedThumbnail::SortByColumn(int column)
{
    if (column < 0 || column >= 7)
        return;
    // One direction serves all columns and flips with each click: the first click sorts ascending,
    // the next descending, even on another column.
    m_sortAscending = m_sortAscending != 0 ? 0 : 1;
    const bool ascending = m_sortAscending != 0;
    // The sort is stable and ties are never reversed, so rows with equal texts keep the order they
    // had: sorting by date and then by modality leaves the dates in order within each modality.
    std::stable_sort(m_rows.begin(), m_rows.end(), [column, ascending](const Row& a, const Row& b) {
        const int order = CompareItems(a.texts[column], b.texts[column]);
        return ascending ? order < 0 : order > 0;
    });
    FillList();
}

BOOL CVDlgAdvancedThumbnail::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList) {
        if (header->code == LVN_COLUMNCLICK) {
            SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
            return TRUE;
        }
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // A selection change also notifies for the item that loses the selection, so only the
            // step from unselected to selected counts. The message is posted, so loading a study
            // starts after the list has finished its own handling.
            if ((change->uNewState & LVIS_SELECTED) != 0 && (change->uOldState & LVIS_SELECTED) == 0)
                PostMessage(kShowStudy, static_cast<WPARAM>(change->iItem), 0);
            return TRUE;
        }
    }
    return CEXDialog::OnNotify(wParam, lParam, result);
}

// Opens the thumbnails of a row's study in the bar, loading the study first if need be. The row
// number arrives through a posted message and the list may have been refilled since, hence the
// range check.
void CVDlgAdvancedThumbnail::ShowStudyThumbnails(int row)
{
    ZeltoTraceEx(L"CVDlgAdvancedThumbnail::ShowStudyThumbnails row %d of %d\n", row, static_cast<int>(m_rows.size()));
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || !m_bar)
        return;
    // A copy, not a reference: the request below may refill m_rows, which would leave a reference
    // dangling.
    const CString uid = m_rows[static_cast<size_t>(row)].studyUID;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    if (data == nullptr)
        return;
    BEGINWAITCURSOR();
    // A related exam not loaded yet is asked of the study list first.
    CVDataStudyInfo* study = data->FindStudyByUID(uid);
    // A result below 0 means the request failed. After a successful one the study is looked up
    // again, and if it is still not found the bar keeps what it shows.
    if (study == nullptr && data->RequestOpenRelatedExam(0, 0, uid, 0, nullptr) >= 0)
        study = data->FindStudyByUID(uid);
    if (study != nullptr) {
        UpdateCounts(row, *study);
        CVDataSeriesInfo* first = study->GetSeriesInfo(0);
        m_bar->OpenThumbnail(uid, ThumbnailModeOf(first != nullptr ? first->GetModality() : CString(), 0), 0, nullptr);
    }
    ENDWAITCURSOR();
}

namespace advthumbnaillist {

// The default layout's Modality_sequence of the modality, else of the Default_layout one.
IXMLDOMNodePtr ModalityNode(const CString& modality)
{
    CVLayoutManager* layout = vmonitorlookups::LayoutManager();
    IXMLDOMNodePtr root = layout != nullptr ? layout->GetDefaultLayoutNode() : IXMLDOMNodePtr();
    if (!root)
        return nullptr;
    IXMLDOMNodeListPtr sequences = SelectNodes(root, L"Modality_sequence");
    const CString fallback = GetAttributeText(root, L"Default_layout");
    // An exact name match returns at once, while the first node with the fallback name is only
    // remembered, so a modality's own sequence wins even if it stands later. An empty modality
    // goes straight to the fallback; null when neither is there.
    IXMLDOMNodePtr chosen;
    for (long i = 0; sequences && i < sequences->Getlength(); ++i) {
        IXMLDOMNodePtr node = sequences->Getitem(i);
        const CString name = GetAttributeText(node, L"Name");
        if (!modality.IsEmpty() && name == modality)
            return node;
        if (!chosen && name == fallback)
            chosen = node;
    }
    return chosen;
}

} // namespace advthumbnaillist

// The layout keeps a separate entry for each number of monitors: with two monitors, monitor 0 is
// looked up under Monitor_Count 2 and Index 0. A missing node, entry or number gives 0.
int CVDlgAdvancedThumbnail::ThumbnailModeOf(const CString& modality, int monitor) const
{
    IXMLDOMNodePtr node = advthumbnaillist::ModalityNode(modality);
    IXMonitorManager* monitors = vmonitorlookups::Monitors();
    if (!node || monitors == nullptr)
        return 0;
    CString xpath;
    xpath.Format(L"Monitor_sequence[@Monitor_Count='%d']/Monitor[@Index='%d']", monitors->GetMonitorCount(), monitor);
    IXMLDOMNodePtr entry = SelectSingleNode(node, xpath);
    return entry ? static_cast<int>(std::wcstol(GetAttributeText(entry, L"Tumbnail_mode").GetString(), nullptr, 10))
                 : 0;
}

// Uses the same choice of node as ThumbnailModeOf, fallback included, but the value applies to the
// modality as a whole, not to one monitor. 0 when there is no node.
int CVDlgAdvancedThumbnail::CombineOf(const CString& modality) const
{
    IXMLDOMNodePtr node = advthumbnaillist::ModalityNode(modality);
    return node ? static_cast<int>(std::wcstol(GetAttributeText(node, L"Combine_series").GetString(), nullptr, 10)) : 0;
}
