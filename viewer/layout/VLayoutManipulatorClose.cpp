// Closing exams and patients on screen. A monitor that showed a closed exam is given another
// opened exam by the replacement rules, or is emptied when none is left; the closed exam's
// thumbnails, tabs, presentations and measurements go with it.
#include "viewer/layout/VLayoutManipulator.h"

#include "api/annotation/VVolumeMeasureManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VSubject.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/LayoutDataCommandIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VTICManager.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/LayoutLockGuard.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/thumbnail/VThumbnailContainer.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <algorithm>
#include <functional>

namespace vlayoutmanipulatorclose {

CVLayoutManager* Layout()
{
    return GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
}

CVDataManager* Data()
{
    return GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
}

CVPresentationStateManager* States()
{
    return GetViewerObject<CVPresentationStateManager>(corbant::kViewerPresentationStateManager);
}

// An opened study named by the viewer's key (its UID) or by the study list's own key.
CVDataStudyInfo* FindStudy(CVDataManager& data, const CString& key)
{
    // The viewer's own key is tried first. A study found by the other key counts just when its UID
    // is also known to GetStudyInfoByKey, so one that is loaded without being opened gives null.
    if (key.IsEmpty())
        return nullptr;
    CVDataStudyInfo* study = data.GetStudyInfoByKey(key);
    if (study == nullptr) {
        CVDataStudyInfo* loaded = data.FindStudyByKey(key);
        if (loaded != nullptr && data.GetStudyInfoByKey(loaded->GetStudyUID()) != nullptr)
            study = loaded;
    }
    return study;
}

// Either name of the study may match, without regard to case. An empty key matches nothing, not
// even a study whose own key is empty.
bool SameStudy(const CVDataStudyInfo* study, const CString& key)
{
    return study != nullptr && !key.IsEmpty() &&
           (study->GetStudyKey().CompareNoCase(key) == 0 || study->GetStudyUID().CompareNoCase(key) == 0);
}

// Ignores case like SameStudy, so a UID is found in the closing list however its letters were
// written.
bool Contains(const std::vector<CString>& uids, const CString& uid)
{
    return std::any_of(uids.begin(), uids.end(), [&uid](const CString& u) { return u.CompareNoCase(uid) == 0; });
}

CVDataStudyInfo* OpenedAt(CVDataManager& data, int position)
{
    return data.GetStudyInfoByKey(data.GetStudyKeyAt(position));
}

// Goes from the study opened last to the first: with three opened studies the positions tried are
// 2, 1, 0. Positions that give no study are skipped, and null means that none was wanted.
CVDataStudyInfo* ScanDown(CVDataManager& data, const std::function<bool(const CVDataStudyInfo&)>& wanted)
{
    for (int i = data.GetOpenedStudyCount() - 1; i >= 0; --i)
        if (CVDataStudyInfo* study = OpenedAt(data, i); study != nullptr && wanted(*study))
            return study;
    return nullptr;
}

// The opposite direction, 0, 1, 2, used after a wrap to find the earliest opened study that
// qualifies.
CVDataStudyInfo* ScanUp(CVDataManager& data, const std::function<bool(const CVDataStudyInfo&)>& wanted)
{
    for (int i = 0; i < data.GetOpenedStudyCount(); ++i)
        if (CVDataStudyInfo* study = OpenedAt(data, i); study != nullptr && wanted(*study))
            return study;
    return nullptr;
}

// The chain of next studies from the monitor's study while the candidate is still closing, at
// most (opened - 1) steps; wrapped when the chain reached the first opened study.
CVDataStudyInfo* FollowChain(CVDataManager& data, const CVDataStudyInfo& shown,
                             const std::function<bool(const CVDataStudyInfo&)>& closing, bool& wrapped)
{
    // Wrapped is set just when the first opened study is reached and is itself closing, and that
    // closing study is then the answer, so callers have to test the flag before using the result.
    // A first study that stays ends the loop as an ordinary candidate with the flag false.
    wrapped = false;
    CVDataStudyInfo* candidate = data.GetStudyInfoByKey(data.GetNextOpenedStudyKey(shown.GetStudyUID()));
    // Bounds the walk in case the chain circles without meeting the first study. With three opened
    // studies the bound is 2: two closing candidates may be stepped over, and a third closing one
    // gives null.
    const int bound = data.GetOpenedStudyCount() - 1;
    for (int steps = 0; candidate != nullptr && closing(*candidate); ++steps) {
        if (steps >= bound)
            return nullptr;
        if (candidate->GetStudyUID().CompareNoCase(data.GetStudyKeyAt(0)) == 0) {
            wrapped = true;
            return candidate;
        }
        candidate = data.GetStudyInfoByKey(data.GetNextOpenedStudyKey(candidate->GetStudyUID()));
    }
    return candidate;
}

// Close one exam: the next study of the monitor's, else the last opened one of another key.
CVDataStudyInfo* ReplacementForExam(CVDataManager& data, const CVDataStudyInfo& shown, const CString& closedKey)
{
    // The scan from the end is used just when there is no next key. A next key that leads to no
    // study gives null, and RelayClosedMonitor then goes on to its own fallbacks.
    const CString next = data.GetNextOpenedStudyKey(shown.GetStudyUID());
    if (!next.IsEmpty())
        return data.GetStudyInfoByKey(next);
    return ScanDown(data, [&closedKey](const CVDataStudyInfo& s) { return !SameStudy(&s, closedKey); });
}

// Close a patient: the first study of another patient along the chain, from the first opened
// one when the chain wrapped, else from the last.
CVDataStudyInfo* ReplacementForPatient(CVDataManager& data, const CVDataStudyInfo& shown, const CString& patient)
{
    // Example: a of patient P1, b of P2 and c of P1 are opened in that order, c is shown and P1
    // closes. If the study after c is a, the chain stops there as wrapped, and the scan from the
    // start picks b. Null comes back when no opened study belongs to another patient.
    auto ofPatient = [&patient](const CVDataStudyInfo& s) { return s.GetPatientID() == patient; };
    auto ofAnother = [&patient](const CVDataStudyInfo& s) { return s.GetPatientID() != patient; };
    bool wrapped = false;
    CVDataStudyInfo* candidate = FollowChain(data, shown, ofPatient, wrapped);
    if (wrapped)
        candidate = ScanUp(data, ofAnother);
    return candidate != nullptr ? candidate : ScanDown(data, ofAnother);
}

// Close listed exams. After a wrap the first opened study that stays replaces a closing
// candidate: a study being closed must not be laid out again.
CVDataStudyInfo* ReplacementForList(CVDataManager& data, const CVDataStudyInfo& shown,
                                    const std::vector<CString>& closing)
{
    auto isClosing = [&closing](const CVDataStudyInfo& s) { return Contains(closing, s.GetStudyUID()); };
    bool wrapped = false;
    CVDataStudyInfo* candidate = FollowChain(data, shown, isClosing, wrapped);
    // The shown study is left out by address as well as by the closing list, so the scan cannot
    // hand the monitor back the study it is giving up.
    if (wrapped && candidate != nullptr && isClosing(*candidate))
        candidate = ScanUp(data, [&](const CVDataStudyInfo& s) { return &s != &shown && !isClosing(s); });
    // Reached when the chain ran out or the scan above found nothing. If this gives null too,
    // every opened study that can be looked up is on the closing list, which RelayListedMonitor
    // takes as the sign to delete all data.
    if (candidate == nullptr)
        candidate = ScanDown(data, [&](const CVDataStudyInfo& s) { return !isClosing(s); });
    return candidate;
}

// This is a request to the data manager and not a plain test, so callers put it last in their
// conditions, after the mode and patient checks. A null study counts as refused, which lets them
// pass a replacement that was not found.
bool Accepted(CVDataManager& data, CVDataStudyInfo* study)
{
    return study != nullptr && data.ChangeOpenedStudy(study->GetStudyUID(), 1) != 0;
}

// The whole screen for the study, from its stored presentation when there is one.
void LayOutScreen(CVLayoutManager& layout, CVDataStudyInfo* study, int refresh)
{
    // The study must not be null; callers reach this after Accepted has said yes. ReloadStudy
    // reads its study through a pointer to pointers, hence the local array.
    CVPresentationStateManager* states = States();
    CVDataStudyInfo* shown[] = {study, nullptr};
    if (states != nullptr && states->HasPresentation(study->GetStudyUID()) != 0)
        layout.DisplayStudy(shown, 1, refresh);
    else
        layout.ReloadStudy(shown, 1, refresh);
}

// Null stands both for a monitor without a viewer frame and for a frame without a bar, so callers
// need one check.
CVThumbnailContainer* BarOf(CVLayoutManager& layout, int monitor)
{
    CVViewerFrm* frame = layout.FindViewerFrame(monitor);
    return frame != nullptr ? frame->GetThumbnailContainer() : nullptr;
}

void RemoveStudyTabEverywhere(CVLayoutManager& layout, const CString& uid)
{
    for (int m = 0; m < layout.GetMonitorsInUse(); ++m)
        if (CVThumbnailContainer* bar = BarOf(layout, m))
            bar->RemoveStudyMode(uid);
}

// The call fills four keys at once and the study's alone is kept. Callers compare it with a study
// UID to see whether the virtual monitor shows that study.
CString FirstKeyOf(CVVirtualMonitor& monitor)
{
    CString study;
    CString series;
    CString sequence;
    CString dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    return study;
}

// Checked before a monitor close changes anything, so a close does not stop halfway with the panes
// emptied and the measurements still there.
bool MeasurementManagersPresent()
{
    return GetViewerObject<CVVolumeMeasureManager>(corbant::kViewerVolumeMeasureManager) != nullptr &&
           GetViewerObject<CVTICManager>(corbant::kViewerTICManager) != nullptr;
}

void DeleteMeasurements(CVDataManager& data, const CString& uid)
{
    // Both managers are addressed by the study's own key, while callers hold the UID. The
    // translation needs the study to be still known to the data manager, so this has to run before
    // the close is reported.
    const CVDataStudyInfo* study = data.GetStudyInfoByKey(uid);
    const CString key = study != nullptr ? study->GetStudyKey() : CString();
    if (auto* volumes = GetViewerObject<CVVolumeMeasureManager>(corbant::kViewerVolumeMeasureManager))
        volumes->RemoveStudy(key);
    if (auto* curves = GetViewerObject<CVTICManager>(corbant::kViewerTICManager))
        curves->DeleteTICInfoforStudyKey(key);
}

void ResetActiveScoutData()
{
    auto* scouts = dynamic_cast<CVScoutManager*>(GetViewerObject<IVScoutManager>(corbant::kViewerScoutManager));
    if (scouts != nullptr)
        scouts->SetActiveData(nullptr);
}

// The monitor's layout presentation of the study goes with the monitor's data.
void DropLayoutPresentation(CVVirtualMonitor& monitor, const CString& uid)
{
    // The map and the index are read before DeleteData, so that the removal afterwards still names
    // the presentation the monitor had. Without a map there is nothing to remove.
    CVPresentationMap* map = monitor.Core().GetLayoutPS();
    const int index = monitor.GetMonitorWnd();
    monitor.DeleteData();
    if (CVPresentationStateManager* states = States(); states != nullptr && map != nullptr)
        states->RemoveLayoutPresentation(uid, index, map);
}

} // namespace vlayoutmanipulatorclose

// One monitor that showed the closed exam, by display mode: the replacement, else with one
// study left the exam's data over every monitor, else the previous study.
void CVLayoutManipulator::RelayClosedMonitor(CVLayoutManager& layout, int monitor, CVDataStudyInfo& closed,
                                             CVDataStudyInfo* replacement, bool removeTabs)
{
    using namespace vlayoutmanipulatorclose;
    CVDataManager* data = Data();
    const int mode = layout.GetDisplayMode();
    // In mode 0 one layout covers the whole screen, so monitor 0 does the work and the others
    // return at once. In mode 1 each monitor is handled by itself. Other modes change nothing.
    if (data == nullptr || (mode != 0 && mode != 1) || (mode == 0 && monitor != 0))
        return;
    // Copies, because the closed study may no longer exist once its data has been deleted, and
    // both values are used up to that point and handed to other calls.
    const CString uid = closed.GetStudyUID();
    const CString patient = closed.GetPatientID();
    // The order matters: the new study is laid out first, then the tabs go, and the closed study's
    // data goes last, when the monitor has already moved to another study.
    auto show = [&](CVDataStudyInfo* study) {
        if (mode == 1)
            layout.ResetThumbnail(monitor, study->GetStudyUID(), 1);
        else
            LayOutScreen(layout, study, 0);
        if (removeTabs)
            RemovePatientTabs(patient);
        layout.DeleteStudyData(uid);
    };
    if (replacement != nullptr && Accepted(*data, replacement)) {
        layout.DisplayStudyInMonitor(monitor, replacement->GetStudyUID());
        show(replacement);
        return;
    }
    // At most the closing exam itself is opened, so there is no other study to show and its data
    // is removed without a new layout.
    if (data->GetOpenedStudyCount() <= 1) {
        if (removeTabs)
            RemovePatientTabs(patient);
        layout.DeleteExamData(uid);
        return;
    }
    // Reached when others are opened but the replacement was null or refused. The monitor gets the
    // previous study's key, or an empty one, even if the data manager then refuses that study. In
    // that case the closed exam's data is not deleted here, and the callers do it after their
    // walk.
    CVDataStudyInfo* previous = data->GetStudyInfoByKey(data->GetPrevOpenedStudyKey(uid));
    layout.DisplayStudyInMonitor(monitor, previous != nullptr ? previous->GetStudyUID() : CString());
    if (previous != nullptr && Accepted(*data, previous))
        show(previous);
}

// A monitor without a known study takes the study of the monitor before it (display mode 1).
void CVLayoutManipulator::FillEmptyMonitor(CVLayoutManager& layout, int monitor)
{
    // Monitor 0 has no monitor before it. The callers walk upwards, so with monitors 1 and 2 both
    // empty, monitor 1 is handled before monitor 2 asks for its study.
    if (layout.GetDisplayMode() != 1 || monitor < 1)
        return;
    const CString before = layout.GetMonitorStudyKey(monitor - 1);
    if (!before.IsEmpty())
        layout.DisplayStudyInMonitor(monitor, before);
}

int CVLayoutManipulator::ActionCloseCurrentExam(CString studyKey)
{
    using namespace vlayoutmanipulatorclose;
    ZeltoTraceEx(L"ActionCloseCurrentExam S\n");
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    // The managers are tested in the loop condition, so without them the walk is skipped and the
    // answer is still 2.
    for (int m = 0; layout != nullptr && data != nullptr && m < layout->GetMonitorsInUse(); ++m) {
        CVDataStudyInfo* shown = data->GetStudyInfoByKey(layout->GetMonitorStudyKey(m));
        if (shown == nullptr) {
            FillEmptyMonitor(*layout, m);
            continue;
        }
        // A monitor showing another study may hold the closing exam as a related one. The layout
        // is asked to take it out, and a filled answer names the study whose tab leaves this
        // monitor's bar. The keys are local copies because the call takes pointers it could write
        // through.
        if (!SameStudy(shown, studyKey)) {
            CString related = studyKey;
            CString own = shown->GetStudyKey();
            CString answer;
            layout->ApplyDataLayout(corbant::kDataRemoveRelatedExam, &related, &own, &answer);
            if (!answer.IsEmpty())
                if (CVThumbnailContainer* bar = BarOf(*layout, m))
                    bar->RemoveStudyMode(answer);
            continue;
        }
        // The last argument also removes the tabs of the whole patient; closing from a tab passes
        // false and removes a single study's tab instead.
        RelayClosedMonitor(*layout, m, *shown, ReplacementForExam(*data, *shown, studyKey), true);
    }
    // An exam that no monitor showed closes too; other display modes close nothing.
    const bool relays = layout != nullptr && (layout->GetDisplayMode() == 0 || layout->GetDisplayMode() == 1);
    // The lookup gives null for an exam that the walk has already removed from the opened studies,
    // so it is not deleted twice. The mode test also covers a null layout, which makes the call
    // below valid.
    if (CVDataStudyInfo* exam = data != nullptr && relays ? FindStudy(*data, studyKey) : nullptr)
        layout->DeleteStudyData(exam->GetStudyUID());
    ZeltoTraceEx(L"ActionCloseCurrentExam E\n");
    return 2;
}

int CVLayoutManipulator::CloseExamFromTab(CString tabKey, CString examKey)
{
    using namespace vlayoutmanipulatorclose;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    // All conditions are checked before the walk, so an answer of 0 means that no monitor was
    // changed.
    if (tabKey.IsEmpty() || examKey.IsEmpty() || layout == nullptr || data == nullptr || States() == nullptr ||
        GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager) == nullptr)
        return 0;
    CString lastClosed;
    for (int m = 0; m < layout->GetMonitorsInUse(); ++m) {
        CVDataStudyInfo* shown = data->GetStudyInfoByKey(layout->GetMonitorStudyKey(m));
        if (shown == nullptr) {
            FillEmptyMonitor(*layout, m);
            continue;
        }
        // Tested before the tab's study: with a click on the patient tab both keys are the same,
        // and the monitor then has to get a replacement rather than lose a related exam.
        if (SameStudy(shown, examKey)) {
            const int mode = layout->GetDisplayMode();
            // The same condition under which RelayClosedMonitor acts, so the UID is noted just for
            // monitors it handles. It is noted beforehand because that call may delete the study.
            if (mode == 1 || (mode == 0 && m == 0))
                lastClosed = shown->GetStudyUID();
            RelayClosedMonitor(*layout, m, *shown, ReplacementForExam(*data, *shown, examKey), false);
            continue;
        }
        if (SameStudy(shown, tabKey))
            DropRelatedExamOfMonitor(*layout, *shown, examKey, lastClosed);
    }
    // Closed once the walk is over: a monitor further on that shows the exam is still to be
    // given its replacement.
    if (CVDataStudyInfo* exam = FindStudy(*data, examKey))
        layout->DeleteStudyData(exam->GetStudyUID());
    // The UID was collected during the walk, and its tab now leaves the bars of all monitors in
    // use, not just the one where the exam was shown.
    if (!lastClosed.IsEmpty())
        RemoveStudyTabEverywhere(*layout, lastClosed);
    return 1;
}

// The related exam leaves the panes of its main study's monitor and loses its bookmark.
void CVLayoutManipulator::DropRelatedExamOfMonitor(CVLayoutManager& layout, CVDataStudyInfo& shown,
                                                   const CString& examKey, CString& lastClosed)
{
    CVDataStudyInfo* related = nullptr;
    for (int i = 0; i < shown.GetRelatedExamCount() && related == nullptr; ++i)
        if (CVDataStudyInfo* exam = shown.GetRelatedExam(i); vlayoutmanipulatorclose::SameStudy(exam, examKey))
            related = exam;
    // When the exam is not among the related ones, the key goes on as the caller gave it, and
    // there is no bookmark to clear.
    CString key = related != nullptr ? related->GetStudyKey() : examKey;
    CString own = shown.GetStudyKey();
    layout.ApplyDataLayout(corbant::kDataRemoveRelatedExam, &key, &own, &lastClosed);
    // The bookmark is cleared just when the layout has related exams switched to open; otherwise
    // it keeps its value.
    if (related != nullptr && layout.GetOpenRelatedExam() != 0)
        related->SetBookmark(0);
}

int CVLayoutManipulator::ActionCloseCurrentPatient(CString studyKey)
{
    using namespace vlayoutmanipulatorclose;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    CVDataStudyInfo* study = data != nullptr ? FindStudy(*data, studyKey) : nullptr;
    if (layout == nullptr || study == nullptr)
        return 0;
    // The patient ID and the UIDs below are copies, since the studies they come from are closed
    // step by step while the values are still needed.
    const CString patient = study->GetPatientID();
    std::vector<CString> closing;
    bool otherPatient = false;
    for (int i = 0; i < data->GetOpenedStudyCount(); ++i) {
        const CVDataStudyInfo* opened = OpenedAt(*data, i);
        if (opened == nullptr)
            continue;
        // The flag decides later how much of a monitor is emptied. The closing list keeps the
        // opening order and holds each UID once.
        if (opened->GetPatientID() != patient)
            otherPatient = true;
        else if (!Contains(closing, opened->GetStudyUID()))
            closing.push_back(opened->GetStudyUID());
    }
    if (closing.empty())
        return 0;
    ZeltoTraceEx(L"ActionCloseCurrentPatient S\n");
    // The replacements are laid out before any of the patient's data goes, so the monitors have
    // left the closing studies by then.
    const std::vector<bool> relaid = RelayPatientMonitors(*layout, closing, patient);
    RemovePatientTabs(patient);
    if (layout->GetDisplayMode() == 1) {
        CVLayoutManipulator second;
        for (size_t k = 0; k < closing.size(); ++k) {
            for (int m = layout->GetMonitorsInUse() - 1; m >= 0; --m) {
                // With another patient opened, a monitor may already show that patient's study, so
                // just the virtual monitors showing the closing one are emptied. With no other
                // patient, everything on the monitor can go.
                if (otherPatient)
                    second.CloseStudyInMonitor(m, closing[k]);
                else
                    second.DeleteDataInMonitor(m, closing[k]);
            }
            CVDataStudyInfo* last =
                data->GetOpenedStudyCount() > 0 ? OpenedAt(*data, data->GetOpenedStudyCount() - 1) : nullptr;
            if ((relaid.empty() || k >= relaid.size() || !relaid[k]) && last != nullptr &&
                last->GetPatientID() != patient && Accepted(*data, last))
                layout->ResetThumbnail(static_cast<int>(k), last->GetStudyUID(), 1);
        }
    } else if (layout->GetDisplayMode() == 0) {
        // Exams go from the last opened to the first. With two exams of one patient and nothing
        // else opened, the second goes by DeleteStudyData; if that leaves one opened study, the
        // first goes by DeleteExamData.
        for (auto uid = closing.rbegin(); uid != closing.rend(); ++uid) {
            if (data->GetOpenedStudyCount() > 1)
                layout->DeleteStudyData(*uid);
            else
                layout->DeleteExamData(*uid);
        }
        CVDataStudyInfo* last =
            data->GetOpenedStudyCount() > 0 ? OpenedAt(*data, data->GetOpenedStudyCount() - 1) : nullptr;
        // Monitor 0 stands for the whole screen in this mode. If it was not laid out again
        // earlier, the last study still opened is shown now, provided the data manager accepts it.
        if ((relaid.empty() || !relaid[0]) && last != nullptr && Accepted(*data, last))
            LayOutScreen(*layout, last, 0);
    }
    // Comes after the layout work, because the steps above still look the studies up. There is one
    // call for each closed exam, by its UID.
    for (const CString& uid : closing)
        data->RemovePatient(uid);
    ZeltoTraceEx(L"ActionCloseCurrentPatient E\n");
    return 2;
}

// Step 2 of closing a patient: each monitor of the patient shows its replacement (or nothing);
// which monitors were laid out again.
std::vector<bool> CVLayoutManipulator::RelayPatientMonitors(CVLayoutManager& layout,
                                                            const std::vector<CString>& closing, const CString& patient)
{
    using namespace vlayoutmanipulatorclose;
    CVDataManager* data = Data();
    std::vector<bool> relaid;
    for (int m = 0; data != nullptr && m < layout.GetMonitorsInUse(); ++m) {
        const CString uid = layout.GetMonitorStudyKey(m);
        // Added before any skip, so that the entry at index m belongs to monitor m even when that
        // monitor showed no closing study.
        relaid.push_back(false);
        CVDataStudyInfo* shown = data->GetStudyInfoByKey(uid);
        if (shown == nullptr || !Contains(closing, uid))
            continue;
        CVDataStudyInfo* replacement = ReplacementForPatient(*data, *shown, patient);
        // The monitor gets its new key, or an empty one, whatever the mode and before the data
        // manager is asked to accept the study. The flag is set just when a layout or thumbnail
        // reset followed.
        layout.DisplayStudyInMonitor(m, replacement != nullptr ? replacement->GetStudyUID() : CString());
        if (layout.GetDisplayMode() == 1 && Accepted(*data, replacement)) {
            layout.ResetThumbnail(m, replacement->GetStudyUID(), 1);
            relaid.back() = true;
        } else if (layout.GetDisplayMode() == 0 && m == 0 && Accepted(*data, replacement)) {
            // Loading stops before the screen changes over and starts again once the new study is
            // laid out. The closing study's presentation is handled in between, while it is still
            // the one on screen, and just if the study is still opened.
            data->StopLoading(0);
            if (CVPresentationStateManager* states = States(); states != nullptr && data->GetStudyInfoByKey(uid))
                states->NewStudyPresentation(uid);
            LayOutScreen(layout, replacement, 1);
            data->StartLoading(0);
            relaid.back() = true;
        }
    }
    return relaid;
}

int CVLayoutManipulator::CloseExams(CString keys, CString separators)
{
    using namespace vlayoutmanipulatorclose;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    if (layout == nullptr || data == nullptr)
        return 0;
    std::vector<CString> closing;
    std::vector<CString> unopened;
    // Each character of the separator text splits on its own, and empty pieces are dropped. For
    // "A;;B;" with ";" the pieces are A, an empty one and B; the start then equals the length 5
    // and the loop ends.
    for (int start = 0; start < keys.GetLength();) {
        int end = start;
        while (end < keys.GetLength() && separators.Find(keys[end]) < 0)
            ++end;
        const CString key = keys.Mid(start, end - start);
        start = end + 1;
        if (key.IsEmpty())
            continue;
        if (CVDataStudyInfo* study = FindStudy(*data, key)) {
            // The UID is stored whichever key named the study, so an exam listed by both of its
            // keys is closed once.
            if (!Contains(closing, study->GetStudyUID()))
                closing.push_back(study->GetStudyUID());
        } else {
            // A key without an opened study may still belong to a related exam, whose bookmark is
            // cleared during the walk.
            unopened.push_back(key);
        }
    }
    if (closing.empty())
        return 0;
    CString lastClosed;
    bool allGone = false;
    for (int m = 0; m < layout->GetMonitorsInUse() && !allGone; ++m) {
        CVDataStudyInfo* shown = data->GetStudyInfoByKey(layout->GetMonitorStudyKey(m));
        if (shown == nullptr)
            continue;
        // False from the relay means that all data is gone, so the walk ends there. A monitor
        // whose own study stays may still show listed exams as related ones.
        if (Contains(closing, shown->GetStudyUID()))
            allGone = !RelayListedMonitor(*layout, m, *shown, closing, lastClosed);
        else
            DropListedRelatedExams(*layout, *shown, closing, unopened, lastClosed);
    }
    // A listed exam that no monitor showed closes too: the user asked for it.
    const bool relays = layout->GetDisplayMode() == 0 || layout->GetDisplayMode() == 1;
    // Exams already removed by the relay are no longer found and are skipped. After DeleteData
    // nothing is left to delete, so the whole step is passed over.
    for (const CString& uid : closing)
        if (!allGone && relays && data->GetStudyInfoByKey(uid) != nullptr)
            layout->DeleteStudyData(uid);
    if (!lastClosed.IsEmpty())
        RemoveStudyTabEverywhere(*layout, lastClosed);
    return 2;
}

// False when no opened study is left to replace it: every exam's data then went.
bool CVLayoutManipulator::RelayListedMonitor(CVLayoutManager& layout, int monitor, CVDataStudyInfo& shown,
                                             const std::vector<CString>& closing, CString& lastClosed)
{
    using namespace vlayoutmanipulatorclose;
    CVDataManager* data = Data();
    CVDataStudyInfo* replacement = ReplacementForList(*data, shown, closing);
    if (replacement == nullptr) {
        layout.DeleteData();
        return false;
    }
    const int mode = layout.GetDisplayMode();
    // In mode 0 monitor 0 carries the layout for the whole screen, so other monitors need nothing.
    // True tells the caller to go on with its walk.
    if (mode != 1 && !(mode == 0 && monitor == 0))
        return true;
    // The UID is copied before the deletions below, which may end the study it came from, and is
    // also handed back for the tab removal after the walk.
    const CString uid = shown.GetStudyUID();
    lastClosed = uid;
    // There is a replacement but the data manager refused it. The closed exam's data still goes,
    // and the monitor is not given a new study.
    if (!Accepted(*data, replacement)) {
        layout.DeleteExamData(uid);
        return true;
    }
    // The monitor turns to the replacement before the old study's data is deleted, so it is not
    // left pointing at a study that is gone.
    layout.DisplayStudyInMonitor(monitor, replacement->GetStudyUID());
    if (mode == 1)
        layout.ResetThumbnail(monitor, replacement->GetStudyUID(), 1);
    else
        LayOutScreen(layout, replacement, 0);
    layout.DeleteStudyData(uid);
    return true;
}

void CVLayoutManipulator::DropListedRelatedExams(CVLayoutManager& layout, CVDataStudyInfo& shown,
                                                 const std::vector<CString>& closing,
                                                 const std::vector<CString>& unopened, CString& lastClosed)
{
    using namespace vlayoutmanipulatorclose;
    for (int i = 0; i < shown.GetRelatedExamCount(); ++i) {
        CVDataStudyInfo* exam = shown.GetRelatedExam(i);
        if (exam == nullptr)
            continue;
        // A listed exam that is not opened loses its bookmark. Leaving the panes, below, applies
        // to those on the closing list, which are opened.
        if (std::find(unopened.begin(), unopened.end(), exam->GetStudyKey()) != unopened.end())
            exam->SetBookmark(0);
        if (!Contains(closing, exam->GetStudyUID()))
            continue;
        // Local copies, because the command takes pointers to strings it could change.
        CString key = exam->GetStudyKey();
        CString own = shown.GetStudyKey();
        CString answer;
        layout.ApplyDataLayout(corbant::kDataRemoveRelatedExam, &key, &own, &answer);
        exam->SetBookmark(0);
        lastClosed = exam->GetStudyUID();
    }
}

void CVLayoutManipulator::CloseStudy(CString studyUID)
{
    using namespace vlayoutmanipulatorclose;
    CVLayoutManager* layout = Layout();
    if (layout == nullptr || studyUID.IsEmpty())
        return;
    // The viewer module names the study by the study list's key.
    if (CVDataManager* data = Data())
        if (CVDataStudyInfo* study = data->FindStudyByKey(studyUID))
            studyUID = study->GetStudyUID();
    // Goes over all viewer frames rather than the monitors in use, so a frame that is currently
    // not used lets go of the study too.
    for (int m = 0; m < layout->GetViewerFrameCount(); ++m) {
        CVThumbnailContainer* bar = BarOf(*layout, m);
        if (bar == nullptr)
            continue;
        bar->CloseStudy(studyUID);
        // The thumbnails are cleared just when the bar is on the closed study; a bar that is on
        // another one keeps its pictures.
        if (bar->GetCurrentStudyUID().CompareNoCase(studyUID) == 0)
            bar->ClearThumbnails();
    }
    ResetActiveScoutData();
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* monitor = layout->GetVirtualMonitor(i);
        // The UID is known not to be empty here, so a virtual monitor without a study does not
        // match and is left as it is.
        if (monitor == nullptr || FirstKeyOf(*monitor).CompareNoCase(studyUID) != 0)
            continue;
        // Read before ReleaseData, so that the layout presentation can still be named once the
        // monitor has let go of its study.
        CVPresentationMap* map = monitor->Core().GetLayoutPS();
        const int index = monitor->GetMonitorWnd();
        monitor->ReleaseData();
        if (CVPresentationStateManager* states = States(); states != nullptr && map != nullptr)
            states->RemoveLayoutPresentation(studyUID, index, map);
    }
}

// Only the virtual monitors of that monitor that show the study let go of it: a monitor laid
// out again for another patient keeps its new data.
void CVLayoutManipulator::CloseStudyInMonitor(int monitor, CString studyUID)
{
    using namespace vlayoutmanipulatorclose;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    CVThumbnailContainer* bar = layout != nullptr ? BarOf(*layout, monitor) : nullptr;
    // Nothing has been changed up to here, so a monitor without a frame or an absent manager
    // leaves the study entirely as it was.
    if (layout == nullptr || data == nullptr || layout->FindViewerFrame(monitor) == nullptr ||
        !MeasurementManagersPresent())
        return;
    if (bar != nullptr)
        bar->CloseStudy(studyUID);
    ResetActiveScoutData();
    bool shown = false;
    for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
        CVVirtualMonitor* cell = layout->GetVirtualMonitor(i);
        // The study key has to be compared before ReleaseData. Virtual monitors that already show
        // a replacement have another key and are passed over.
        if (cell == nullptr || cell->GetFirstMonitor() != monitor || FirstKeyOf(*cell).CompareNoCase(studyUID) != 0)
            continue;
        shown = true;
        cell->ReleaseData();
        DropLayoutPresentation(*cell, studyUID);
    }
    // Has to come before the close is reported, because it finds the measurements through the
    // study that is still known to the data manager.
    DeleteMeasurements(*data, studyUID);
    // When this monitor showed the study, its exams are closed as a group; otherwise the close is
    // just reported. The stored presentation is removed in both cases.
    if (shown)
        data->CloseExamsOfGroup(studyUID, 1);
    else
        data->SendExamClose(studyUID);
    if (CVPresentationStateManager* states = States())
        states->RemovePresentation(studyUID);
}

void CVLayoutManipulator::DeleteDataInMonitor(int monitor, CString studyUID)
{
    using namespace vlayoutmanipulatorclose;
    CVLayoutManager* layout = Layout();
    CVDataManager* data = Data();
    if (layout == nullptr || data == nullptr || layout->FindViewerFrame(monitor) == nullptr ||
        !MeasurementManagersPresent())
        return;
    ZeltoTraceEx(L"----------------DeleteData lock ---------------\n");
    {
        // The inner block sets how long the guard lives: it covers emptying the virtual monitors
        // and the bar, and ends before the close is reported and observers are notified.
        CVLayoutLockGuard guard(*layout, false);
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i) {
            CVVirtualMonitor* cell = layout->GetVirtualMonitor(i);
            // Unlike CloseStudyInMonitor there is no test of the study: everything on the monitor
            // goes, whichever study it shows. The UID serves for the presentation, the
            // measurements and the report.
            if (cell == nullptr || cell->GetFirstMonitor() != monitor)
                continue;
            cell->StopFUs(-1);
            cell->ReleaseData();
            DropLayoutPresentation(*cell, studyUID);
        }
        if (CVThumbnailContainer* bar = BarOf(*layout, monitor)) {
            bar->ClearThumbnails();
            bar->ClearCaptureList();
        }
        ZeltoTraceEx(L"----------------DeleteData Unlock ---------------\n");
    }
    DeleteMeasurements(*data, studyUID);
    data->SendExamClose(studyUID);
    if (CVPresentationStateManager* states = States())
        states->RemovePresentation(studyUID);
    auto* toolbox = GetViewerObject<CVToolboxDataManager>(corbant::kViewerToolboxDataManager);
    // Comes last, so observers that read the state in response find the data, measurements and
    // presentation already removed.
    if (CVSubject* subject = toolbox != nullptr ? toolbox->GetChangeSubject() : nullptr)
        subject->Notify(188);
}

// Works by patient ID and needs no study, so it can still be called when the patient's exams are
// closing. Monitors without a bar are skipped, and without a layout manager nothing happens.
void CVLayoutManipulator::RemovePatientTabs(CString patientID)
{
    CVLayoutManager* layout = vlayoutmanipulatorclose::Layout();
    for (int m = 0; layout != nullptr && m < layout->GetMonitorsInUse(); ++m)
        if (CVThumbnailContainer* bar = vlayoutmanipulatorclose::BarOf(*layout, m))
            bar->RemovePatientModes(patientID);
}
