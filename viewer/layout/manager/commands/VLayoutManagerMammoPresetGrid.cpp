// Mammography layout presets: the grid of the preset on the monitors of the exam under the
// cursor, each cell showing the exam or one of its priors as the cell's selector and patterns
// choose.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVMammoController.h"
#include "api/host/ViewCommandIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/HPValueReaders.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/MammoLayoutRecord.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/protocol/HPValueIds.h"
#include "viewer/protocol/VHP.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/render2d/VWnd.h"

#include <functional>

namespace vlayoutmanagermammopresetgrid {

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

// A related exam that is not loaded has no series records yet: its listed modality stands for
// them.
bool HasSeriesOf(const CVDataStudyInfo& study, const CString& modality)
{
    if (study.GetNumOfSeries() == 0)
        return CVLayoutProtocols::MatchSelectorPattern(modality, study.GetModality()) != 0;
    // Null records are skipped and one matching series is enough, so a study of mixed modalities
    // passes for each of them. The study's own listed modality is not consulted here.
    for (int s = 0; s < study.GetNumOfSeries(); ++s)
        if (const CVDataSeriesInfo* series = study.GetSeriesInfoByIndex(s))
            if (CVLayoutProtocols::MatchSelectorPattern(modality, series->GetModality()) != 0)
                return true;
    return false;
}

// Study dates are compared as texts: an equal date is not older.
bool IsOlder(const CVDataStudyInfo& exam, const CVDataStudyInfo& than)
{
    // The text order follows the calendar when both dates are written year first, as 20230105
    // comes before 20230110. An empty date sorts before a filled one, so an undated related exam
    // counts as older than a dated exam.
    return exam.GetStudyDate().Compare(than.GetStudyDate()) < 0;
}

// The opened study of the related exam, opened for the base study when it is not yet.
CVDataStudyInfo* OpenedRelated(CVDataManager& data, CVDataStudyInfo& base, int index)
{
    CVDataStudyInfo* related = base.GetRelatedExam(index);
    if (related == nullptr)
        return nullptr;
    // A study that is already open is handed back without a new request.
    if (CVDataStudyInfo* opened = data.GetStudyInfoByKey(related->GetStudyUID()))
        return opened;
    if (data.RequestOpenRelatedExam(index, 0, CString(), 0, &base) == -1)
        return nullptr;
    // The request yields just a status, so the study is looked up again by its UID. The result can
    // still be null, and callers have to test it.
    return data.GetStudyInfoByKey(related->GetStudyUID());
}

// What a preset cell asks of a study. Both methods demand a series of the modality and then accept
// a match of either text pattern. They differ in empty patterns: EitherPattern passes them on to
// the matcher, SetPattern leaves them out.
struct CellTest {
    CString modality;
    CString description;
    CString request;
    bool EitherPattern(const CVDataStudyInfo& study) const
    {
        return HasSeriesOf(study, modality) &&
               (CVLayoutProtocols::MatchSelectorPattern(description, study.GetStudyDescription()) != 0 ||
                CVLayoutProtocols::MatchSelectorPattern(request, study.Record().GetRequestName()) != 0);
    }
    bool SetPattern(const CVDataStudyInfo& study) const
    {
        if (!HasSeriesOf(study, modality))
            return false;
        // With neither pattern set the modality alone decides. With one set, the other is kept
        // away from the matcher by the emptiness tests below.
        if (description.IsEmpty() && request.IsEmpty())
            return true;
        return (!request.IsEmpty() &&
                CVLayoutProtocols::MatchSelectorPattern(request, study.Record().GetRequestName()) != 0) ||
               (!description.IsEmpty() &&
                CVLayoutProtocols::MatchSelectorPattern(description, study.GetStudyDescription()) != 0);
    }
};

// The position in the exam's related list of the prior the cell's selector chooses; -1 for
// none, -2 for the exam itself.
int ChosenPrior(const CVDataStudyInfo& exam, int selector, const CellTest& test)
{
    const bool patterned = !test.description.IsEmpty() || !test.request.IsEmpty();
    if (selector == 0)
        return -2;
    // Selector -100 prefers the exam itself and turns to the related list when a pattern is set
    // and the exam fails the test. Dates play no part in this search, so a newer related exam can
    // be chosen.
    if (selector == -100) {
        if (!patterned || test.EitherPattern(exam))
            return -2;
        for (int i = 0; i < exam.GetRelatedExamCount(); ++i)
            if (const CVDataStudyInfo* r = exam.GetRelatedExam(i); r != nullptr && test.EitherPattern(*r))
                return i;
        return -1;
    }
    if (selector == -200) {
        // Selector -200 walks the whole list and keeps the last older match. That is the last one
        // in list order; the priors' dates are not compared with each other.
        int last = -1;
        for (int i = 0; i < exam.GetRelatedExamCount(); ++i)
            if (const CVDataStudyInfo* r = exam.GetRelatedExam(i);
                r != nullptr && IsOlder(*r, exam) && test.SetPattern(*r))
                last = i;
        return last;
    }
    if (selector < 0)
        return -1;
    // A positive selector counts the older matching priors from 1, and one more is passed over
    // when patterns are set that the exam itself fails. With matches at positions 0, 3 and 4,
    // selector 2 gives position 3, or position 4 in the shifted case.
    const int wanted = selector + (patterned && !test.EitherPattern(exam) ? 1 : 0);
    for (int i = 0, counted = 0; i < exam.GetRelatedExamCount(); ++i)
        if (const CVDataStudyInfo* r = exam.GetRelatedExam(i); r != nullptr && IsOlder(*r, exam) && test.SetPattern(*r))
            if (++counted == wanted)
                return i;
    return -1;
}

} // namespace vlayoutmanagermammopresetgrid

// The mammography exam of the monitor's study: itself with MG images, else its first older
// prior with them that opens, else any related exam with them, else the study itself.
CVDataStudyInfo* CVLayoutCommands::ChooseMammoExam(CVDataStudyInfo& shown)
{
    using namespace vlayoutmanagermammopresetgrid;
    CVDataManager* data = Data();
    // Without the data manager no related exam could be opened, so the shown study is the answer
    // at once.
    if (HasSeriesOf(shown, L"MG") || data == nullptr)
        return &shown;
    // The second pass drops the date condition but still walks the whole list, so older priors
    // that failed to open in the first pass are tried once more.
    for (bool olderOnly : {true, false})
        for (int i = 0; i < shown.GetRelatedExamCount(); ++i) {
            const CVDataStudyInfo* related = shown.GetRelatedExam(i);
            if (related == nullptr || !HasSeriesOf(*related, L"MG") || (olderOnly && !IsOlder(*related, shown)))
                continue;
            // An exam that cannot be opened does not end the search; the next candidate gets its
            // turn.
            if (CVDataStudyInfo* opened = OpenedRelated(*data, shown, i))
                return opened;
        }
    return &shown;
}

// Returns 2 when the preset was applied, 0 when it does not apply here, and -1 when the study of
// the monitor under the cursor is not found. The grid is built first and
// ApplyDataMammoLayoutPreset then fills it.
int CVLayoutCommands::ApplyMammoLayoutPreset(const _MAMMO_LAYOUT_RECORD* record)
{
    using namespace vlayoutmanagermammopresetgrid;
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    auto* mammo = GetViewerObject<IVMammoController>(corbant::kViewerMammoController);
    auto* protocols = GetViewerObject<CVHPManager>(corbant::kViewerHPManager);
    CVDataManager* data = Data();
    if (record == nullptr || monitors == nullptr || protocols == nullptr)
        return 0;
    const POINT cursor = m_core.CursorPoint();
    const int under = monitors->GetMonitorIndexAtPoint(cursor.x, cursor.y, 1);
    CString function;
    if (CVHP* protocol = protocols->GetCurrentHPinMonitor(under))
        protocol->GetValue(corbant::kHPDedicatedFunctionName, &function, nullptr);
    // The preset needs a protocol with a dedicated function name on the monitor under the cursor,
    // as well as a grouped study.
    if (function.IsEmpty() || m_manager.Studies().IsAnyStudyGrouped(CString()) == 0 || mammo == nullptr)
        return 0;
    CVDataStudyInfo* shown = data != nullptr ? data->GetStudyInfoByKey(m_manager.GetMonitorStudyKey(under)) : nullptr;
    if (shown == nullptr) {
        ZeltoTraceEx(L"Error occured in ApplyMammoLayoutPreset 0\n");
        return -1;
    }
    // From here on, each way out has to call EndLayoutChange, including the early return for an
    // empty range.
    mammo->BeginLayoutChange();
    CVDataStudyInfo* exam = ChooseMammoExam(*shown);
    CVHP* current = protocols->GetCurrentHP();
    const CString screens = m_core.m_nDisplayMode == 1 || current == nullptr
                                ? CString()
                                : vlayoutmanagerhp::Text(current, corbant::kHPScreenLayout);
    int used = m_core.m_nDisplayMode == 1 ? 1 : m_core.GetMonitorsInUse();
    // The screen layout text counts one monitor per character, so a text of four characters gives
    // 4. The protocol's own screen count serves when the text is empty. Display mode 1 bypasses
    // both and works with a single monitor.
    if (m_core.m_nDisplayMode != 1 && current != nullptr)
        used = screens.IsEmpty() ? vlayoutmanagerhp::Count(current, corbant::kHPScreenCount) : screens.GetLength();
    const int span = m_core.m_nDisplayMode == 1 ? 1 : 2;
    // A screen is set aside only with three or more monitors in use; -1 means none.
    const int reserved = used >= 3 ? FindScreenBeforeMammoBoxes() : -1;
    const MammoRange range = FindMammoRange(under, used, reserved, span, 1);
    if (range.firstVM < 0 || range.lastVM < range.firstVM || range.last < range.first) {
        mammo->EndLayoutChange();
        return 0;
    }
    m_core.m_nHoverIndex = -1;
    if (m_core.m_nDisplayMode != 1) {
        monitors->PlaceMonitorFrames();
        if (m_manager.Studies().IsAcceptedScreenLayout(screens))
            m_manager.Studies().MergeScreens(screens, -1);
        PlaceFramesForMammo(screens, used, true);
    }
    // The old contents of the range are released before the lock is taken and the new grid is
    // built in their place.
    ReleaseMammoRange(range);
    ZeltoTraceEx(L"----------------ApplyMammoLayoutPreset Lock ---------------\n");
    {
        // The guard lives for this block alone, so it is gone before the cross link command below
        // is sent.
        CVLayoutLockGuard guard(m_manager, true);
        BuildMammoGrid(range, *record, *mammo, {});
        guard.StartLoading();
        auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
        // The subject is fetched only when the toolbox has its container data. It stays null
        // otherwise, and both notifications are skipped.
        CVSubject* subject =
            toolbox != nullptr && toolbox->GetTBContainerData() != nullptr ? toolbox->GetChangeSubject() : nullptr;
        if (subject != nullptr)
            subject->Notify(103);
        ClearMammoThumbnails(range.first, range.last);
        // The cells exist by now, because BuildMammoGrid ran above. The first argument is a
        // virtual monitor index, while the last is a monitor number that bounds the filling.
        ApplyDataMammoLayoutPreset(exam, record, L"MG", range.firstVM, range.last);
        mammo->EndLayoutChange();
        mammo->EndPreset();
        if (m_core.m_nDisplayMode == 0)
            m_manager.Monitors().AddDefaultMonitorLayouts(m_core.GetMonitorsInUse(), used);
        if (subject != nullptr)
            subject->Notify(173);
        ZeltoTraceEx(L"----------------ApplyMammoLayoutPreset Unlock ---------------\n");
    }
    if (m_core.m_nDisplayMode == 0) {
        // The command takes its values by address, so they are held in locals that outlive the
        // call.
        int off = 0;
        int flag = 1;
        DoCommand(corbant::kLayoutCrossLink, &off, &flag, nullptr);
    }
    return 2;
}

// Fills the virtual monitors from firstVM up to the last one that starts on lastMonitor, then
// activates the first filled one. A null exam fills nothing but still leads to the activation at
// the end.
void CVLayoutCommands::ApplyDataMammoLayoutPreset(CVDataStudyInfo* exam, const _MAMMO_LAYOUT_RECORD* record,
                                                  const CString& modality, int firstVM, int lastMonitor)
{
    using namespace vlayoutmanagermammopresetgrid;
    if (record == nullptr)
        return;
    CVDataManager* data = Data();
    int filled = -1;
    for (int q = firstVM; exam != nullptr && q >= 0 && q < m_manager.GetVirtualMonitorCount(); ++q) {
        CVVirtualMonitor* cell = m_manager.GetVirtualMonitor(q);
        // Stopping here relies on the virtual monitors being ordered by their first monitor.
        if (cell->GetFirstMonitor() > lastMonitor)
            break;
        // Record entries count from the start of the range: with firstVM 4, virtual monitor 6
        // takes entry 2. Cells past the end of the record keep the exam's own UID and show the
        // exam.
        const int e = q - firstVM;
        CString uid = exam->GetStudyUID();
        if (e < static_cast<int>(record->Cells.size())) {
            const _MAMMO_CELL_ENTRY& entry = record->Cells[static_cast<size_t>(e)];
            const CellTest test{modality, entry.DescriptionPattern, entry.RequestPattern};
            const int chosen = ChosenPrior(*exam, entry.Values[3], test);
            // Emptied first, so that a selector without a result leaves the cell blank instead of
            // showing the exam.
            uid.Empty();
            if (chosen == -2) {
                uid = exam->GetStudyUID();
            } else if (CVDataStudyInfo* prior = chosen >= 0 ? exam->GetRelatedExam(chosen) : nullptr) {
                uid = prior->GetStudyUID();
                // Opening is requested just for a prior that has series records and is not open
                // yet. If the request fails, the cell is left blank; a prior without series
                // records keeps its UID with no request made here.
                if (prior->GetNumOfSeries() > 0 && data != nullptr && data->GetStudyInfoByKey(uid) == nullptr &&
                    data->RequestOpenRelatedExam(chosen, 0, CString(), 0, exam) == -1)
                    uid.Empty();
            }
        }
        // A blank cell loses its old keys too, or it would go on naming the study it showed
        // before.
        if (uid.IsEmpty()) {
            cell->SetImageSetKeys(CString(), CString(), CString(), CString());
            cell->SetLoadingStatus(CVWnd::kNoImage);
            continue;
        }
        cell->SetDataByKeys(uid, uid);
        filled = filled == -1 ? q : filled;
    }
    // When no cell received a study, the first cell of the range becomes the active one.
    if (filled == -1)
        filled = firstVM;
    const int active = m_manager.GetActiveIndex();
    // If the cell to activate is active already, its mark and toolbars are renewed in place and
    // the change is announced as one of data, not of activation.
    if (active != -1 && active == filled) {
        if (CVVirtualMonitor* cell = m_manager.GetVirtualMonitor(filled)) {
            cell->SetActive(1);
            cell->RedrawToolbars();
        }
        DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    } else {
        DoCommand(corbant::kLayoutActivateVirtualMonitor, &filled, nullptr, nullptr);
    }
    m_manager.Studies().ResetOtherThumbnails();
    m_manager.DisableToolButton32833();
}
