// The mammography sequence's hot keys: the step uses the current exam's steps alone unless a
// second mammography exam is among the studies concerned.
#include "viewer/actions/VSysHotKeyActionProcessor.h"

#include "Ylvane/IXMonitorManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/VViewerObjectSet.h"

namespace sys_hotkey_mammo {

// A study without an object counts as no mammography, so callers may pass on a null related exam.
// The modality is searched as text, not compared whole: "CT\MG" gives index 3 and matches.
bool IsMammography(const CVDataStudyInfo* study)
{
    return study != nullptr && study->GetModality().Find(L"MG") >= 0;
}

// The study and its related exams of mammography, counted up to two.
int CountMammographyExams(const CVDataStudyInfo& study)
{
    int count = IsMammography(&study) ? 1 : 0;
    // Counting stops at two because the caller only asks whether there are fewer. A mammography
    // study with related exams CT, MG, MG counts 1, 1, 2 and leaves the last one unread.
    for (int i = 0; i < study.GetRelatedExamCount() && count < 2; ++i)
        count += IsMammography(study.GetRelatedExam(i)) ? 1 : 0;
    return count;
}

} // namespace sys_hotkey_mammo

int CVSysHotKeyActionProcessor::ActionMammoHPSeqPrev(UINT, UINT)
{
    return StepMammoSequence(0);
}

int CVSysHotKeyActionProcessor::ActionMammoHPSeqNext(UINT, UINT)
{
    return StepMammoSequence(1);
}

int CVSysHotKeyActionProcessor::StepMammoSequence(int forward)
{
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::StepMammoSequence Start(%d)\n", forward);
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    auto* monitors = GetGlobalObject<IXMonitorManager>(corbant::kGlobalMonitorManager);
    auto* layout = GetViewerObject<CVLayoutManager>(corbant::kViewerLayoutManager);
    POINT cursor{0, 0};
    ::GetCursorPos(&cursor);
    // A missing monitor manager ends as -1, the same value as a cursor outside the monitors, so
    // one test below covers both.
    const int monitor = monitors != nullptr ? monitors->GetMonitorIndexAtPoint(cursor.x, cursor.y, 1) : -1;
    if (data == nullptr || layout == nullptr || monitor == -1)
        return 0;
    if (const CVDataStudyInfo* study = data->FindStudyByUID(layout->GetMonitorStudyKey(monitor))) {
        // A CT study with one related mammography exam counts 1 and gives single = 1; a
        // mammography study with one such relative counts 2 and gives 0.
        const int single = sys_hotkey_mammo::CountMammographyExams(*study) < 2 ? 1 : 0;
        CVViewerObjectSet::Get().MammoHPSequences().ApplySequenceStep(single, forward);
    }
    ZeltoTraceEx(L"CVSysHotKeyActionProcessor::StepMammoSequence End\n");
    // Also reached when the monitor shows no known study; the key then counts as handled although
    // no step was applied.
    return 1;
}
