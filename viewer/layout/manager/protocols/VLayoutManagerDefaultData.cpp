// Which study and series every virtual monitor shows once the default layout has built the
// image sets: by the monitor sequence's matching type, or spread over the related exams, or
// the same study everywhere.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/module/ViewerTextIds.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "api/framework/FunctionUnitValueIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/render2d/VWnd.h"

#include <cwchar>
#include <vector>

namespace vlayoutmanagerdefaultdata {

// A study with the series chosen from it. The pointers are borrowed and either may be null; the
// UID is then empty, which is how the code below recognises that there is nothing to show.
struct Choice {
    CVDataStudyInfo* study = nullptr;
    CVDataSeriesInfo* series = nullptr;
    CString StudyUID() const { return study != nullptr ? study->GetStudyUID() : CString(); }
    CString SeriesUID() const { return series != nullptr ? series->GetSeriesUID(0, -1) : CString(); }
};

// A null study gives a choice with neither part, so the result of a failed lookup can be passed in
// directly.
Choice FirstSeriesOf(CVDataStudyInfo* study)
{
    return Choice{study, study != nullptr ? study->GetSeriesInfoByIndex(0) : nullptr};
}

// Text that is empty or does not begin with a number gives 0.
int Number(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

// The d-th selected related exam (from 1), opened through the data manager.
Choice SelectedRelatedExam(CVDataManager* data, CVDataStudyInfo* current, int d)
{
    // Only selected exams are counted, since the increment comes last in the condition. With exams
    // 0 and 3 selected, d = 2 opens the one at index 3.
    int counted = 0;
    for (int i = 0; data != nullptr && current != nullptr && i < current->GetRelatedExamCount(); ++i) {
        CVDataStudyInfo* exam = current->GetRelatedExam(i);
        if (exam == nullptr || exam->GetSelectedFlag() == 0 || ++counted != d)
            continue;
        // The exam is opened by its index in the whole list, not by d. A failure ends the search
        // with an empty choice instead of moving on to the next exam.
        if (data->OpenRelatedExamByIndex(i, 0, L"", 0, 0) == -1)
            return {};
        // The study is looked up again by UID, so the series comes from the study the data manager
        // holds and not from the related-exam entry.
        return FirstSeriesOf(data->FindStudyByUID(exam->GetStudyUID()));
    }
    return {};
}

} // namespace vlayoutmanagerdefaultdata

// Opens the n-th related exam, from 1, that is older than the current study and has the modality
// of its first series. Null comes back when the current study has no such modality, fewer than n
// exams qualify, or the opening fails.
CVDataStudyInfo* CVLayoutProtocols::OpenOlderRelatedExam(CVDataStudyInfo* current, int n)
{
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    const CVDataSeriesInfo* first = current != nullptr ? current->GetSeriesInfoByIndex(0) : nullptr;
    const CString modality = first != nullptr ? first->GetModality() : CString();
    int counted = 0;
    for (int i = 0; data != nullptr && !modality.IsEmpty() && i < current->GetRelatedExamCount(); ++i) {
        CVDataStudyInfo* exam = current->GetRelatedExam(i);
        // The dates are compared as text, so the format has to sort chronologically. An exam of
        // the same date is not older and is skipped.
        if (exam == nullptr || current->GetStudyDate().Compare(exam->GetStudyDate()) <= 0)
            continue;
        // A study already loaded describes the exam better than the list entry does, so its first
        // series decides the modality; the entry is the fallback.
        CVDataStudyInfo* loaded = data->FindStudyByUID(exam->GetStudyUID());
        const CVDataStudyInfo* described = loaded != nullptr ? loaded : exam;
        const CVDataSeriesInfo* examFirst = described->GetSeriesInfoByIndex(0);
        // The increment comes last, so only full matches count: with an older CT, an older MR and
        // another older CT, n = 2 gives the third one to a CT study.
        if (examFirst == nullptr || examFirst->GetModality().CompareNoCase(modality) != 0 || ++counted != n)
            continue;
        // The data manager opens related exams by their place in its current study's list; the
        // exams of a study shown on a monitor of its own are asked for with that study.
        const int opened = current == data->GetCurrentStudy()
                               ? data->OpenRelatedExamByIndex(i, 0, L"", 0, 0)
                               : data->RequestOpenRelatedExam(i, 0, exam->GetStudyUID(), 0, current);
        return opened == -1 ? nullptr : data->FindStudyByUID(exam->GetStudyUID());
    }
    return nullptr;
}

// An option that is missing, "0" or not numeric counts as off; another number counts as on. The
// modalities may be a single one or a list such as "CT|MR|".
bool CVLayoutProtocols::IsOptionSet(const CString& modalities, int option)
{
    CString value;
    GetDefaultLayoutOption(value, modalities, option);
    return !value.IsEmpty() && vlayoutmanagerdefaultdata::Number(value) != 0;
}

// Writes the combined data of the monitor's 2D unit, with the series' real modality and the cell's
// span. It does nothing while that unit is absent or not shown. The callers run it before they
// give the monitor its data.
void CVLayoutProtocols::SetCellOfChoice(CVVirtualMonitor* monitor, CVDataStudyInfo* study, CVDataSeriesInfo* series)
{
    CVFunctionUnit* unit = monitor->FindFUByName(L"2D");
    if (unit == nullptr || unit->IsShowFU() == 0 || study == nullptr || series == nullptr)
        return;
    monitor->SetCombinedData(L"2D", series->GetRealModality(), 1, CellSpan(monitor));
}

// Reads the merge text one character per monitor: "21" gives 2 for monitor 0 and 1 for monitor 1.
// A text that reads as the number 1 gives 1 for every monitor.
int CVLayoutProtocols::CellSpan(CVVirtualMonitor* monitor)
{
    // Past the merge text (or on a character that is no digit) the cell spans one monitor.
    const CString spans = GetCurrentHPName();
    const int index = monitor->GetFirstMonitor();
    if (!spans.IsEmpty() && vlayoutmanagerdefaultdata::Number(spans) != 1 && index >= 0 && index < spans.GetLength() &&
        spans[index] >= L'0' && spans[index] <= L'9')
        return spans[index] - L'0';
    return 1;
}

// Only a multi-frame series whose modality has option 5 set is changed; for another series, or
// null, the call has no effect.
void CVLayoutProtocols::Unfold(CVDataSeriesInfo* series)
{
    if (series != nullptr && series->IsMultiFrameSeries() != 0 && IsOptionSet(series->GetModality(), 5))
        series->SetSeriesFoldMode(0);
}

// Gives the first sequence's UID when option 2 is 1, option 4 is an explicit 0 and the series has
// more than one sequence. Otherwise the empty result leaves the sequence open.
CString CVLayoutProtocols::SequenceOf(CVDataSeriesInfo* series)
{
    if (series == nullptr)
        return CString();
    CString useSequence;
    CString selectAll;
    GetDefaultLayoutOption(useSequence, series->GetModality(), 2);
    GetDefaultLayoutOption(selectAll, series->GetModality(), 4);
    using vlayoutmanagerdefaultdata::Number;
    // An unset option 4 would also read as 0, so the check for empty text keeps it from passing as
    // a set one.
    if (Number(useSequence) == 1 && !selectAll.IsEmpty() && Number(selectAll) == 0 && series->GetSequenceCount() > 1)
        return series->GetSequenceUID(0);
    return CString();
}

// Joins the modalities of the series, repeats included and each followed by a bar: CT, CT and MR
// give "CT|CT|MR|". A null study gives an empty list.
CString CVLayoutProtocols::ModalityListOf(CVDataStudyInfo* study)
{
    CString list;
    for (int s = 0; study != nullptr && s < study->GetNumOfSeries(); ++s) {
        CVDataSeriesInfo* series = study->GetSeriesInfoByIndex(s);
        if (series == nullptr)
            continue;
        // The function is more than a query: asking for the list also unfolds the series that
        // qualify.
        Unfold(series);
        list += series->GetModality() + L"|";
    }
    return list;
}

// Gives each virtual monitor its data by the first rule that applies: spread, then sameStudy, then
// the matching type. worklistMonitor is a place in the virtual monitor list, or -1 for none.
// Without a study no data is assigned, but the activation and refresh at the end still run.
void CVLayoutProtocols::ApplyDataDefaultLayout(CVDataStudyInfo* study, int matching, int worklistMonitor, int,
                                               int spread, int sameStudy)
{
    using namespace vlayoutmanagerdefaultdata;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    // Keys that do exist are still written, so a study without series leaves its study UID on the
    // blank monitor.
    auto empty = [](CVVirtualMonitor* monitor, const Choice& choice) {
        monitor->SetImageSetKeys(choice.StudyUID(), choice.SeriesUID(), L"", L"");
        monitor->SetLoadingStatus(CVWnd::kNoImage);
    };
    auto isEmpty = [](const Choice& choice) { return choice.StudyUID().IsEmpty() || choice.SeriesUID().IsEmpty(); };
    const CString layoutChoice = CVViewerMLSupport::GetString(viewer_texts::kTextLayoutChoice);
    // A monitor whose layout name equals the localized choice text is to show the layout picker
    // instead of images.
    auto offersChoice = [&](CVVirtualMonitor* monitor) {
        return m_core.m_pParamLayout != nullptr &&
               m_core.m_pParamLayout->GetISLayoutName(monitor->GetFirstMonitor()) == layoutChoice;
    };
    const int count = m_manager.GetVirtualMonitorCount();
    if (study != nullptr && spread != 0) {
        // Counts the monitors other than the worklist one. The first shows the current study and
        // later ones the related exams from 1. With the worklist at place 0, places 0 and 1 both
        // show the current study and place 2 shows related exam 1.
        int d = 0;
        for (int i = 0; i < count; ++i) {
            CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
            const Choice choice =
                d == 0 || i == worklistMonitor ? FirstSeriesOf(study) : SelectedRelatedExam(data, study, d);
            if (i != worklistMonitor)
                ++d;
            if (isEmpty(choice)) {
                empty(monitor, choice);
                continue;
            }
            SetCellOfChoice(monitor, choice.study, choice.series);
            // For a combined study the study UID also stands in place of the series UID, here and
            // in the branches below.
            if (IsOptionSet(ModalityListOf(choice.study), 0))
                monitor->SetDataFromLayoutPS(choice.StudyUID(), choice.StudyUID(), L"", L"", -1);
            else
                monitor->SetDataFromLayoutPS(choice.StudyUID(), choice.SeriesUID(), L"", SequenceOf(choice.series), -1);
        }
    } else if (study != nullptr && sameStudy != 0) {
        // The choice does not depend on the monitor, so it is made once before the loop.
        const Choice choice = FirstSeriesOf(study);
        for (int i = 0; i < count; ++i) {
            CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
            if (isEmpty(choice)) {
                empty(monitor, choice);
                continue;
            }
            SetCellOfChoice(monitor, choice.study, choice.series);
            const CString sequence = SequenceOf(choice.series);
            Unfold(choice.series);
            monitor->SetDataFromLayoutPS(choice.StudyUID(), choice.SeriesUID(), L"", sequence, -1);
        }
    } else if (study != nullptr && (matching == 0 || matching == 1)) {
        // The series cursor. It stands still on picker and worklist monitors: with series A, B, C,
        // matching 1 and the worklist at place 1, places 0 to 3 show A, A, B, C.
        int s = 0;
        for (int i = 0; i < count; ++i) {
            CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(i);
            if (offersChoice(monitor)) {
                monitor->SetImageSetKeys(study->GetStudyUID(), L"", L"", L"");
                monitor->SetLoadingStatus(CVWnd::kAutoLayoutPicker);
                continue;
            }
            const bool onWorklist = worklistMonitor != -1 && i == worklistMonitor;
            const Choice choice = onWorklist ? FirstSeriesOf(study) : Choice{study, study->GetSeriesInfoByIndex(s)};
            if (!onWorklist) {
                // Has to be worked out before the cursor moves. Matching 0 fills only the monitors
                // reached while the cursor is at 0; matching 1 goes on until the series run out.
                const bool show = s == 0 || (matching == 1 && !isEmpty(choice));
                // The cells of an enhanced monitor show one series' dimension groups: the cursor
                // moves on at the monitor's last cell, not at each cell.
                if (!IsEnhancedMonitor(monitor->GetFirstMonitor()))
                    ++s;
                if (!show) {
                    // Unlike the empty helper, this sets only the status and leaves the keys
                    // alone.
                    monitor->SetLoadingStatus(CVWnd::kNoImage);
                    continue;
                }
                if (isEmpty(choice)) {
                    empty(monitor, choice);
                    continue;
                }
            }
            SetCellOfChoice(monitor, choice.study, choice.series);
            if (onWorklist) {
                if (IsOptionSet(choice.series != nullptr ? choice.series->GetModality() : CString(), 0))
                    monitor->SetDataFromLayoutPS(choice.StudyUID(), choice.StudyUID(), L"", L"", -1);
                else
                    monitor->SetDataFromLayoutPS(choice.StudyUID(), choice.SeriesUID(), L"", SequenceOf(choice.series),
                                                 -1);
                continue;
            }
            const bool combine = IsOptionSet(choice.series != nullptr ? choice.series->GetModality() : CString(), 0);
            Unfold(choice.series);
            if (IsEnhancedMonitor(monitor->GetFirstMonitor())) {
                // The cursor moves on only after the monitor's last cell, so its other cells stay
                // on the same step.
                if (ShowEnhancedCell(monitor, i, choice.study))
                    ++s;
            } else if (combine) {
                monitor->SetDataFromLayoutPS(choice.StudyUID(), choice.StudyUID(), L"", L"", -1);
                ShowFirstImageOfCombined(monitor, choice.series);
            } else {
                monitor->SetDataFromLayoutPS(choice.StudyUID(), choice.SeriesUID(), L"", SequenceOf(choice.series), -1);
            }
        }
    } else if (study != nullptr && matching == 2) {
        // Counts the monitors filled outside the worklist one: 0 is the current study, 1 and up
        // the matching older exams in list order. Picker monitors use up no number.
        int n = 0;
        for (int m = 0; m < count; ++m) {
            CVVirtualMonitor* monitor = m_manager.GetVirtualMonitor(m);
            if (offersChoice(monitor)) {
                monitor->SetImageSetKeys(study->GetStudyUID(), L"", L"", L"");
                monitor->SetLoadingStatus(CVWnd::kAutoLayoutPicker);
                continue;
            }
            Choice choice;
            if (worklistMonitor == -1 || m != worklistMonitor) {
                choice = n == 0 ? FirstSeriesOf(study) : FirstSeriesOf(OpenOlderRelatedExam(study, n));
                ++n;
            } else {
                choice = FirstSeriesOf(study);
            }
            if (isEmpty(choice)) {
                empty(monitor, choice);
                continue;
            }
            SetCellOfChoice(monitor, choice.study, choice.series);
            // Building the list also unfolds the study's series, so this branch needs no Unfold
            // call of its own.
            const bool combine = IsOptionSet(ModalityListOf(choice.study), 0);
            if (IsEnhancedMonitor(monitor->GetFirstMonitor())) {
                // The last cell of an enhanced monitor passes over the next position as well.
                if (ShowEnhancedCell(monitor, m, choice.study))
                    ++m;
                continue;
            }
            monitor->SetDataFromLayoutPS(choice.StudyUID(), combine ? choice.StudyUID() : choice.SeriesUID(), L"", L"",
                                         -1);
        }
    }
    ZeltoTraceEx(L"ApplyDataDefaultLayout End\r\n");
    // When the study list occupies place 0 and there is another virtual monitor, place 1 is
    // activated in its stead.
    int active = worklistMonitor == 0 && count > 1 ? 1 : 0;
    m_manager.DoCommand(corbant::kLayoutActivateVirtualMonitor, &active, nullptr, nullptr);
    m_manager.Studies().ResetOtherThumbnails();
    DisableToolButton32833();
}

// A monitor counts as enhanced when an extra layout name is stored for it; ShowEnhancedCell uses
// the same name to look up the cells.
bool CVLayoutProtocols::IsEnhancedMonitor(int monitor) const
{
    CString name;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kLayoutExtra, 0, &monitor, &name);
    return !name.IsEmpty();
}

// One image of the study's dimension-sorted frames per cell of the enhanced monitor; true for
// the monitor's last cell.
bool CVLayoutProtocols::ShowEnhancedCell(CVVirtualMonitor* monitor, int index, CVDataStudyInfo* study)
{
    int frame = monitor->GetFirstMonitor();
    int firstOfMonitor = index;
    // Finds the first virtual monitor on the same monitor, to turn the list index into a cell
    // number: if that monitor starts at place 3, index 5 shows image 2.
    for (int i = 0; i < m_manager.GetVirtualMonitorCount(); ++i)
        if (m_manager.GetVirtualMonitor(i)->GetFirstMonitor() == frame) {
            firstOfMonitor = i;
            break;
        }
    const int image = index - firstOfMonitor > 0 ? index - firstOfMonitor : 0;
    const CString dimension = study->GetDimensionUID(0);
    CString keys[3];
    m_core.m_pParamLayout->GetParam(CVParamLayout::kLayoutTexts, 0, &frame, keys);
    // The first cell sorts the dimension and stores the keys for the monitor, and later cells find
    // them and reuse the same order. The joined text in the first slot marks the keys as present.
    if (keys[0].IsEmpty()) {
        study->SortDefaultDimension(dimension, keys[1], keys[2]);
        keys[0] = keys[1] + keys[2];
        m_core.m_pParamLayout->SetParam(CVParamLayout::kLayoutTexts, 0, &frame, keys);
    }
    monitor->SetDataByDimension(study->GetStudyUID(), dimension, keys[1], keys[2], image);
    CString name;
    m_core.m_pParamLayout->GetParam(CVParamLayout::kLayoutExtra, 0, &frame, &name);
    std::vector<RECT> cells;
    m_core.m_pParamLayout->GetStudyTypeISRects(name, cells);
    // Four cells hold images 0 to 3, so image 3 is the last. The caller relies on this to move on
    // by exactly one step per monitor.
    return static_cast<int>(cells.size()) == image + 1;
}

// A combined series starts at the first image its data unit holds.
void CVLayoutProtocols::ShowFirstImageOfCombined(CVVirtualMonitor* monitor, CVDataSeriesInfo* series)
{
    // The data unit is read from the monitor, so the data has to be assigned before this call.
    CVDataUnit* unit = monitor->GetDataUnit();
    if (unit == nullptr || series == nullptr)
        return;
    // The unit's first image goes back to 0 before an image is picked.
    if (CVFunctionUnit* cells = monitor->FindFUByName(L"2D")) {
        int zero = 0;
        cells->SetValue(corbant::kUnitFirstImage, &zero, nullptr);
    }
    // Places without instance info are passed over: if 0 and 1 have none, image 2 is shown. If
    // none has any, no image is set.
    for (int j = 0; j < unit->GetNumOfInstance(); ++j)
        if (unit->GetInstanceInfo(static_cast<unsigned int>(j)) != nullptr) {
            monitor->SetImageDataToFU(j);
            return;
        }
}
