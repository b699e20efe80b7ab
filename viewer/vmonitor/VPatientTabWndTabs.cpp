// The strip's tabs: which studies the main tabs show, their captions, the expanded tab's exams
// and the tooltips.
#include "viewer/vmonitor/VPatientTabWnd.h"

#include "viewer/vmonitor/PatientTabServices.h"

#include "Ylvane/XTooltipWnd.h"
#include "Ylvane/XTreeTab.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/ZeltoTrace.h"
#include "api/study/VDataSeriesInfo.h"

#include <algorithm>
#include <set>

namespace patienttab {

// Series are walked in index order and the first spelling of a body part wins, as the comparison
// ignores case: "CHEST", "Chest", "ABDOMEN" gives "CHEST/ABDOMEN". A missing series counts as an
// empty part and is skipped, so no stray slash appears.
CString BodyParts(const CVDataStudyInfo& study)
{
    CString joined;
    std::vector<CString> seen;
    for (int i = 0; i < study.GetSeriesCount(); ++i) {
        const CVDataSeriesInfo* series = study.GetSeriesInfo(i);
        const CString part = series != nullptr ? series->GetBodyPart() : CString();
        if (part.IsEmpty() ||
            std::any_of(seen.begin(), seen.end(), [&](const CString& s) { return s.CompareNoCase(part) == 0; }))
            continue;
        seen.push_back(part);
        joined += joined.IsEmpty() ? part : L"/" + part;
    }
    return joined;
}

// The text of one study field of the exam-tab lines; empty for an id without a field.
CString StudyFieldText(const CVDataStudyInfo& study, int id)
{
    // The ids reach this switch from the toolbox's tab configuration through GetExamTabLine. An id
    // without a case, such as 7, yields an empty text, which that caller drops together with its
    // separator.
    switch (id) {
    case 0: return study.Record().GetStudyStatus();
    case 5: return study.GetModality();
    case 6: return BodyParts(study);
    case 8: return study.Record().GetStudyID();
    case 9: return study.GetStudyDate();
    case 10: return study.Record().GetAccessionNo();
    case 11: return study.GetStudyDescription();
    case 12: return study.Record().GetReasonOfEXam();
    case 15: return study.Record().GetRequestName();
    case 16: return study.Record().GetSpecialty();
    case 17: return study.Record().GetPerformDoc();
    case 18: return study.Record().GetReferDoctor();
    case 19: return study.Record().GetRequestDoctor();
    case 20: return study.Record().GetDepartment();
    case 21: return study.Record().GetStudyComment();
    default: return CString();
    }
}

// A single related exam with a different patient ID replaces the whole caption by the compare
// text. That text starts with a line break, which the tooltip code has to trim again.
CString MainCaption(const CVDataStudyInfo& study)
{
    for (int i = 0; i < study.GetRelatedExamCount(); ++i)
        if (const CVDataStudyInfo* exam = study.GetRelatedExam(i);
            exam != nullptr && exam->GetPatientID() != study.GetPatientID())
            return L"\nCompare mode";
    CString caption;
    // The age and sex line always holds at least the "|", so it is kept even when both values are
    // empty; only the ID and name lines can drop out.
    const CString lines[] = {study.GetPatientID(), study.GetPatientName(),
                             study.Record().GetPatientAge() + L"|" + study.Record().GetPatientSex()};
    for (const CString& line : lines)
        if (!line.IsEmpty())
            caption += line + L"\n";
    return caption;
}

// A caption as a tooltip: line breaks as commas, the trailing ones (and leading ones) dropped.
CString TipText(CString caption, bool trimLeading)
{
    caption.Replace(L"\n", L",");
    // Exam lines already end in ", " before their line break, so both characters are trimmed: "CT,
    // CHEST, \nA1, \n" becomes "CT, CHEST, ,A1, ," and then "CT, CHEST, ,A1".
    caption.TrimRight(L", ");
    if (trimLeading)
        caption.TrimLeft(L",");
    return caption;
}

} // namespace patienttab

// Gathers the counts for PatientTabSlots, lets it compute the layout and copies the result into
// the members that FitMainTabCount, RebuildTabs and FillSubTabs read. It returns the index of the
// first opened study to show. Without data or a study on the monitor it returns 0 and leaves those
// members as they were.
int CVPatientTabWnd::CalcStartIndex()
{
    using namespace patienttab;
    CVDataManager* data = Data();
    const CString key = MonitorStudyKey();
    CVDataStudyInfo* study = FindStudy(key);
    if (data == nullptr || study == nullptr)
        return 0;
    PatientTabSlots slots;
    slots.opened = data->GetOpenedStudyCount();
    slots.bookmarked = static_cast<int>(BookmarkedExams(*study).size());
    int existing = 0;
    int position = -1;
    // The position counts only keys that resolve to a study. With three keys, the second
    // unresolved and the monitor's study third, the position is 1, not 2. The loop ends at the
    // match, so existing is the full count only when the study is not among the opened ones, and
    // it then serves as the position.
    for (int i = 0; i < slots.opened && position < 0; ++i) {
        const CVDataStudyInfo* opened = FindStudy(data->GetStudyKeyAt(i));
        if (opened == nullptr)
            continue;
        if (opened == study)
            position = existing;
        ++existing;
    }
    slots.position = position >= 0 ? position : existing;
    slots.storedStart = StoredStart();
    slots.maxTabs = m_nMaxTabCount;
    slots.maxSubTabs = m_nMaxSubTabCount;
    // The previous count has to be read here, before the computed one overwrites m_nMainTabCount
    // below.
    slots.previousMainTabs = m_nMainTabCount;
    slots.Compute();
    m_nMainTabCount = slots.mainTabs;
    m_nSubTabCount = slots.subTabs;
    m_nActiveTab = slots.position;
    StoreStart(slots.start);
    return slots.start;
}

// The window is created with an empty rectangle and without a caption or key; RebuildTabs supplies
// those and the size later. The caller owns the returned tab.
std::unique_ptr<CXTreeTab> CVPatientTabWnd::NewMainTab(float ratio)
{
    auto tab = std::make_unique<CXTreeTab>();
    tab->SetResRatio(ratio);
    tab->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kMainTabId);
    tab->SetFontSize(14);
    tab->SetExpandColor(RGB(177, 179, 190), RGB(132, 137, 163), RGB(132, 137, 163), RGB(0, 0, 0), RGB(139, 139, 139),
                        RGB(90, 90, 90), RGB(0, 0, 0), RGB(255, 255, 0));
    tab->SetCollapseColor(RGB(0, 0, 0), RGB(28, 29, 35), RGB(131, 132, 139), RGB(112, 113, 123), RGB(75, 77, 93),
                          RGB(167, 169, 185));
    tab->SetDisplayedNumOfChild(m_nSubTabCount);
    return tab;
}

// The index must be valid. The tab leaves the list before its window is destroyed, and the object
// itself is freed when the local pointer goes out of scope.
void CVPatientTabWnd::DropMainTab(size_t index)
{
    const std::unique_ptr<CXTreeTab> tab = std::move(m_listTab[index]);
    m_listTab.erase(m_listTab.begin() + static_cast<std::ptrdiff_t>(index));
    // Tools are registered on windows inside the tabs, so they go before the window does. This
    // removes the tools of the remaining tabs too, and RebuildTooltips has to run before those
    // show tips again.
    if (m_pTooltip != nullptr && m_pTooltip->GetSafeHwnd() != nullptr)
        m_pTooltip->DelAllTool();
    if (tab->GetSafeHwnd() != nullptr)
        tab->DestroyWindow();
}

void CVPatientTabWnd::DropAllMainTabs()
{
    while (!m_listTab.empty())
        DropMainTab(m_listTab.size() - 1);
}

// As many main tabs as slots: new ones appended; tabs of closed studies go first, then the
// front or the back.
void CVPatientTabWnd::FitMainTabCount()
{
    // A negative count is raised to 0 first, as the cast would otherwise turn it into a huge size
    // and the loop below would keep adding tabs.
    const size_t wanted = static_cast<size_t>(std::max(m_nMainTabCount, 0));
    const float ratio = Ratio();
    while (m_listTab.size() < wanted)
        m_listTab.push_back(NewMainTab(ratio));
    // Walking backwards keeps the indexes still to be visited valid after an erase. With five
    // tabs, three wanted, and the studies of tabs 1 and 4 closed, tab 4 goes first and then tab 1;
    // the loop stops as soon as the count fits.
    for (size_t i = m_listTab.size(); i-- > 0 && m_listTab.size() > wanted;)
        if (patienttab::FindStudy(m_listTab[i]->GetKey()) == nullptr)
            DropMainTab(i);
    // An expanded tab at the back is spared by dropping the front one instead.
    while (m_listTab.size() > wanted)
        DropMainTab(m_listTab.back()->IsExpand() ? 0 : m_listTab.size() - 1);
}

// A slot is a tenth of the strip or what the configuration says; where fewer slots are in use, a
// tab whose texts need more takes it, sharing the strip evenly at most.
void CVPatientTabWnd::WidenTabsToTheirTexts(int shownTabs, int slotWidth, int height)
{
    CRect client;
    GetClientRect(&client);
    int used = 0;
    // Each main tab takes one slot and an expanded one adds its visible children: three tabs, one
    // of them expanded with five children of which four are displayed, use 3 + 4 = 7 slots.
    for (int i = 0; i < shownTabs; ++i)
        if (CXTreeTab* tab = GetMainTab(i))
            used += 1 + (tab->IsExpand() != 0 ? std::min(tab->GetNumOfChildTab(), tab->GetDisplayedNumOfChild()) : 0);
    if (used == 0)
        return;
    const int room = static_cast<int>(client.Width() - Ratio() * 20 * 2 - m_nMainTabCount * 3);
    // The larger of the two values keeps the upper bound from falling below slotWidth, which
    // std::clamp requires. With a client width of 1000, ratio 1 and four main tabs, room is 1000 -
    // 40 - 12 = 948; six used slots then allow 158 each.
    const int most = std::max(slotWidth, room / used);
    // A child gives up its share of the room for the scroll arrows and the gaps.
    const int childMargin = static_cast<int>(Ratio() * 20) + 9;
    for (int i = 0; i < shownTabs; ++i) {
        CXTreeTab* tab = GetMainTab(i);
        if (tab == nullptr)
            continue;
        // Given a slot width of 94 and a limit of 158, a text of 60 gets 94, one of 120 gets 120
        // and one of 200 is held at 158.
        const int caption = std::clamp(tab->CaptionTextWidth(), slotWidth, most);
        const int child = std::clamp(tab->ChildTextWidth() + childMargin, slotWidth, most);
        tab->SetTabSize(CSize(caption, height), CSize(child, static_cast<int>(height * 0.8)));
    }
}

// Puts the opened studies from index first on into the main tabs and expands the active one. It
// depends on the tab counts set by CalcStartIndex, so that has to run beforehand. An empty
// activeKey means the study on the monitor. If the data, the active study or the strip's window is
// missing, nothing changes.
void CVPatientTabWnd::RebuildTabs(int first, CString activeKey)
{
    using namespace patienttab;
    CVDataManager* data = Data();
    CVDataStudyInfo* active = FindStudy(activeKey.IsEmpty() ? MonitorStudyKey() : activeKey);
    if (data == nullptr || active == nullptr || GetSafeHwnd() == nullptr)
        return;
    FitMainTabCount();
    CRect client;
    GetClientRect(&client);
    const float ratio = Ratio();
    // The basic slot divides the room by the configured maximum, not by the tabs in use, so
    // m_nMaxTabCount must be above zero.
    const int width = static_cast<int>((client.Width() - ratio * 20 * 2 - m_nMainTabCount * 3) / m_nMaxTabCount);
    const int height = client.Height();
    // Tabs are matched by study UID below, so the default key is taken in that form; a key passed
    // in is compared as it stands.
    if (activeKey.IsEmpty())
        activeKey = active->GetStudyUID();
    const CString group = active->Record().GetStudyGroupID();
    CVLayoutManager* layout = Layout();
    // With this setting at 1, shown studies that share the active study's group ID are expanded as
    // well.
    const bool byGroup = layout != nullptr && layout->GetOpenRelatedExam() == 1;
    for (int i = first; i < first + m_nMainTabCount; ++i) {
        CVDataStudyInfo* study = FindStudy(data->GetStudyKeyAt(i));
        // Studies are counted over the whole opened list, tabs from the start of the strip: with
        // first at 2, study 2 goes into tab 0.
        CXTreeTab* tab = GetMainTab(i - first);
        if (study == nullptr || tab == nullptr)
            continue;
        tab->SetMainTabText(MainCaption(*study));
        tab->SetKey(study->GetStudyUID());
        tab->SetTabSize(CSize(width, height), CSize(width, static_cast<int>(height * 0.8)));
        tab->SetLogFont(study->Record().GetDemoFolderKey().IsEmpty() ? 0 : 1);
        const bool expand =
            study->GetStudyUID() == activeKey || (byGroup && study->Record().GetStudyGroupID() == group);
        if (!expand) {
            tab->Collapse();
            continue;
        }
        tab->SetDisplayedNumOfChild(m_nSubTabCount);
        FillSubTabs(*tab, *study, false);
        tab->Expand();
    }
    // Widening measures the captions, so it follows the loop that sets them, and RecalcTabs comes
    // after it to use the new sizes. The count leaves out slots without a study: five main tabs,
    // six opened studies and first at 3 give three. Tooltips come last because they copy the
    // captions and child tabs built here.
    WidenTabsToTheirTexts(std::min(m_nMainTabCount, data->GetOpenedStudyCount() - first), width, height);
    RecalcTabs();
    Repaint();
    RebuildTooltips();
}

// The exams of the patient in sub-tab order: the bookmarked ones as listed, the study itself
// before the first that is older; the flag tells whether it found such a place.
static std::vector<CVDataStudyInfo*> ExamOrder(CVDataStudyInfo& study, bool* placed)
{
    std::vector<CVDataStudyInfo*> order = patienttab::BookmarkedExams(study);
    // Dates are compared as text, so the order holds only for a format that sorts as text. With
    // exams 20240301 and 20240105, a study of 20240210 goes between them. An exam of the same date
    // is not older and stays in front of the study.
    const auto older = std::find_if(order.begin(), order.end(), [&](const CVDataStudyInfo* exam) {
        return exam->GetStudyDate().Compare(study.GetStudyDate()) < 0;
    });
    *placed = older != order.end();
    // Where no exam is older, the study is left out of the list and FillSubTabs must find it a
    // place itself.
    if (*placed)
        order.insert(older, &study);
    return order;
}

// With refill false the number of child tabs is first fitted to the slots; with refill true the
// existing children are kept and only their keys, captions and states are rewritten.
void CVPatientTabWnd::FillSubTabs(CXTreeTab& tab, CVDataStudyInfo& study, bool refill)
{
    bool placed = false;
    const std::vector<CVDataStudyInfo*> order = ExamOrder(study, &placed);
    // The study is counted separately because order contains it only when a place was found.
    const int exams = static_cast<int>(patienttab::BookmarkedExams(study).size()) + 1;
    if (!refill) {
        int n = tab.GetNumOfChildTab();
        if (n >= m_nSubTabCount) {
            while (tab.GetNumOfChildTab() > m_nSubTabCount)
                tab.RemoveChildTab(tab.GetNumOfChildTab() - 1);
        } else if (n <= exams) {
            for (; n < m_nSubTabCount; ++n) {
                auto* child = new CXTreeTab;
                child->SetResRatio(tab.GetResRatio());
                child->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &tab, kSubTabId);
                child->SetFontSize(12);
                child->SetMaskColor(RGB(132, 137, 163));
                child->Leaf();
                tab.AddTab(child); // the parent tab takes its child
            }
        } else {
            while (tab.GetNumOfChildTab() > exams - 1 && tab.GetNumOfChildTab() > 0)
                tab.RemoveChildTab(tab.GetNumOfChildTab() - 1);
        }
        tab.SetMaxNumOfChild(exams);
    }
    // The start index is the scroll offset: at 2, exam 3 goes into child 1. Exams outside the
    // visible range get an index for which no child is returned, and fill skips them.
    const int t = tab.GetStartIndex();
    CRect rect;
    GetWindowRect(&rect);
    // This is a screen position, which the layout manager takes to tell how an exam is displayed
    // there.
    const CPoint centre = rect.CenterPoint();
    CVLayoutManager* layout = patienttab::Layout();
    auto fill = [&](int index, CVDataStudyInfo& exam) {
        CXTreeTab* child = tab.GetChildTab(index);
        if (child == nullptr)
            return;
        child->SetKey(exam.GetStudyUID());
        child->SetMainTabText(GetExamCaption(exam));
        SetSubTabState(*child, layout != nullptr ? layout->GetDisplayStateAtPoint(centre.x, centre.y, exam.GetStudyUID()) : 0);
    };
    for (int q = 0; q < static_cast<int>(order.size()); ++q)
        fill(q - t, *order[static_cast<size_t>(q)]);
    // A study without a place belongs behind all bookmarked exams, so it takes the last child and
    // may replace the exam just put there. After scrolling that could be wrong. With four exams,
    // four children and start 0, child 3 rightly holds the last exam, and a refill keeps it if it
    // is newer than the study. At start 1 the exams end at child 2, and the study goes into child
    // 3.
    if (!placed) {
        const int last = tab.GetNumOfChildTab() - 1;
        bool keep = false;
        if (refill && last == static_cast<int>(order.size()) - t - 1) {
            const CXTreeTab* child = tab.GetChildTab(last);
            const CVDataStudyInfo* there = child != nullptr ? patienttab::FindStudy(child->GetKey()) : nullptr;
            keep = there != nullptr && there->GetStudyDate().Compare(study.GetStudyDate()) > 0;
        }
        if (!keep)
            fill(last, study);
    }
}

// State 2 has its own colours. States 0 and 1 share the other set and differ only in the font,
// which is also reset to 0 for any state but 1.
void CVPatientTabWnd::SetSubTabState(CXTreeTab& tab, int state)
{
    if (state == 2)
        tab.SetCollapseColor(RGB(90, 90, 90), RGB(0, 0, 0), RGB(139, 139, 139), RGB(90, 90, 90), RGB(0, 0, 0),
                             RGB(255, 255, 255));
    else
        tab.SetCollapseColor(RGB(90, 90, 90), RGB(0, 0, 0), RGB(207, 208, 216), RGB(169, 171, 184),
                             RGB(122, 125, 145), RGB(0, 0, 0));
    tab.SetLogFont(state == 1 ? 1 : 0);
}

// The toolbox configuration lists the field ids for each line. Each field that is not empty is
// followed by ", ", the last one included, so a line might read "CT, 20240105, ". Without the
// toolbox the line is empty.
CString CVPatientTabWnd::GetExamTabLine(int line, CVDataStudyInfo& exam) const
{
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    CString text;
    for (int i = 0; toolbox != nullptr && i < toolbox->GetPatientTabInfoCount(line); ++i) {
        const CString field = patienttab::StudyFieldText(exam, toolbox->GetPatientTabInfo(line, i));
        if (!field.IsEmpty())
            text += field + L", ";
    }
    return text;
}

// Empty lines are left out, so a later line moves up instead of leaving a gap.
CString CVPatientTabWnd::GetExamCaption(CVDataStudyInfo& exam) const
{
    CString caption;
    for (int line = 0; line < 3; ++line) {
        const CString text = GetExamTabLine(line, exam);
        if (!text.IsEmpty())
            caption += text + L"\n";
    }
    return caption;
}

// Tools are bound to the inner window that GetMainTab returns, and tabs without one are skipped.
// The list is built anew from the current captions, so it has to run after tabs or captions were
// replaced. Children of collapsed tabs get no tip.
void CVPatientTabWnd::RebuildTooltips()
{
    if (m_pTooltip == nullptr || m_pTooltip->GetSafeHwnd() == nullptr)
        return;
    m_pTooltip->DelAllTool();
    for (const auto& tab : m_listTab) {
        if (tab->IsExpand())
            for (int i = 0; i < tab->GetNumOfChildTab(); ++i)
                if (CXTreeTab* child = tab->GetChildTab(i); child != nullptr && child->GetMainTab() != nullptr)
                    m_pTooltip->AddTool(child->GetMainTab(), patienttab::TipText(child->GetMainTabText(), false));
        // Leading commas are trimmed for main tabs because the compare caption begins with a line
        // break: "\nCompare mode" becomes ",Compare mode" and then "Compare mode".
        if (tab->GetMainTab() != nullptr)
            m_pTooltip->AddTool(tab->GetMainTab(), patienttab::TipText(tab->GetMainTabText(), true));
    }
}

// Refills the expanded tabs with the exams of the study on the monitor, starting at each tab's own
// start index. Neither the main tabs nor the number of children changes.
void CVPatientTabWnd::RefreshSubTabs()
{
    CVDataStudyInfo* study = patienttab::FindStudy(MonitorStudyKey());
    if (study == nullptr)
        return;
    for (const auto& tab : m_listTab) {
        if (!tab->IsExpand())
            continue;
        FillSubTabs(*tab, *study, true);
        tab->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    RebuildTooltips();
}

// Recolours the children of the first expanded tab only; keys and captions stay. All children are
// asked about the same point, the centre of that tab, so only their keys make the states differ.
void CVPatientTabWnd::UpdateSubTabStates()
{
    CXTreeTab* tab = FirstExpandedTab();
    CVLayoutManager* layout = patienttab::Layout();
    if (tab == nullptr || layout == nullptr)
        return;
    CRect rect;
    tab->GetWindowRect(&rect);
    const CPoint centre = rect.CenterPoint();
    for (int i = 0; i < tab->GetNumOfChildTab(); ++i)
        if (CXTreeTab* child = tab->GetChildTab(i))
            SetSubTabState(*child, layout->GetDisplayStateAtPoint(centre.x, centre.y, child->GetKey()));
    tab->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Composes the captions again from the exams the children already hold. A child whose exam is no
// longer found keeps its old text, and one whose text is unchanged is not redrawn.
void CVPatientTabWnd::UpdateSubTabTexts()
{
    for (const auto& tab : m_listTab) {
        if (!tab->IsExpand())
            continue;
        for (int i = 0; i < tab->GetNumOfChildTab(); ++i) {
            CXTreeTab* child = tab->GetChildTab(i);
            CVDataStudyInfo* exam = child != nullptr ? patienttab::FindStudy(child->GetKey()) : nullptr;
            if (exam == nullptr)
                continue;
            const CString caption = GetExamCaption(*exam);
            if (caption != child->GetMainTabText()) {
                child->SetMainTabText(caption);
                child->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
            }
        }
    }
}

// With related exams opened together (setting 1), the first main tab whose study has this patient
// ID supplies the key; otherwise studyKey comes back unchanged. An empty studyKey gives an empty
// result even if such a tab exists.
CString CVPatientTabWnd::GetOriginalStudyKey(const CString& studyKey, const CString& patientId) const
{
    if (studyKey.IsEmpty())
        return CString();
    CVLayoutManager* layout = patienttab::Layout();
    if (layout != nullptr && layout->GetOpenRelatedExam() == 1) {
        for (const auto& tab : m_listTab) {
            const CVDataStudyInfo* study = patienttab::FindStudy(tab->GetKey());
            if (study != nullptr && study->GetPatientID() == patientId) {
                ZeltoTraceEx(L"CVPatientTabWnd::GetOriginalStudyKey - Original Study ID => %s.\n",
                             study->Record().GetStudyID().GetString());
                // The tab holds the study UID, so the study is looked up to return its study key
                // instead.
                return study->GetStudyKey();
            }
        }
    }
    ZeltoTraceEx(L"CVPatientTabWnd::GetOriginalStudyKey - Original Study ID => self.\n");
    return studyKey;
}
