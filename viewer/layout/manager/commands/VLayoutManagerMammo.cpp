// The mammography commands of the layout manager: presets and layouts handed on, stepping the
// mammography virtual monitors through the prior exams of a modality, and switching the
// function unit of the monitor under a point.
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/monitors/VLayoutMonitors.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/ZeltoTrace.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/host/FrameMessageIds.h"
#include "api/host/ViewCommandIds.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/User.h"
#include "viewer/layout/MammoLayoutRecord.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/module/ToolbarActionIds.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/vmonitor/VVirtualMonitor.h"

namespace vlayoutmanagermammo {

// Only the modality is put in upper case, so the wanted text must already be: "mg" contains "MG",
// but nothing contains "mg". StepMammoPriors converts it before use. It is a substring test, so a
// study with several modalities matches on one of them.
bool Contains(const CString& modality, const CString& wanted)
{
    CString upper = modality;
    upper.MakeUpper();
    return upper.Find(wanted) >= 0;
}

} // namespace vlayoutmanagermammo

// Returns 1 for each id, known or not, and also when a needed pointer is null and nothing is done.
// What ApplyMammoLayout returns is dropped here.
int CVLayoutCommands::DoMammoCommand(UINT id, void* p1, void* p2, void* p3)
{
    switch (id) {
    case corbant::kLayoutMammoPreset:
        if (p1 != nullptr)
            ApplyMammoLayoutPreset(static_cast<const _MAMMO_LAYOUT_RECORD*>(p1));
        return 1;
    case corbant::kLayoutMammoStepPrior:
        if (p1 != nullptr && p2 != nullptr)
            StepMammoPriors(*static_cast<int*>(p1), *static_cast<CString*>(p2));
        return 1;
    case corbant::kLayoutMammoLayout: {
        // p1 points to a pointer to the request, one level more than in the other cases, so both
        // levels are tested before the kind is read.
        const auto* request = p1 != nullptr ? *static_cast<const _MAMMO_LAYOUT_REQUEST* const*>(p1) : nullptr;
        if (request != nullptr && request->Kind == 2 && p2 != nullptr)
            ApplyMammoLayout(&request->Placements, static_cast<const _MAMMO_LAYOUT_RECORD*>(p2));
        return 1;
    }
    case corbant::kLayoutSwitchMonitorUnit:
        if (p1 != nullptr && p3 != nullptr)
            SwitchMonitorUnit(*static_cast<CString*>(p1), *static_cast<const POINT*>(p3));
        return 1;
    default:
        return 1;
    }
}

void CVLayoutCommands::SwitchMonitorUnit(const CString& name, const POINT& point)
{
    using namespace vlayoutmanagermammo;
    // The name is turned into a number for the message: 0 for "2D", 1 for "Mammo" and 255 for
    // other names. The comparison is exact, so "MAMMO" gives 255.
    const LPARAM code = name == L"2D" ? 0 : (name == L"Mammo" ? 1 : 255);
    // Posted, not sent, so this returns before the frame acts on it. No pointer to the name or the
    // point may travel with the message, as they belong to the caller.
    if (CVViewerFrm* frame = FrameUnderPoint(&point); frame != nullptr && frame->GetSafeHwnd() != nullptr)
        ::PostMessageW(frame->GetSafeHwnd(), corbant::kFrameToolbarMessage, corbant::kToolbarContextToolbar, code);
}

// The exam the virtual monitor steps to: from nothing shown, the first prior (the last later
// exam going back); from a shown exam, the next (the previous) one of the modality.
int CVLayoutCommands::NextMammoExam(CVDataStudyInfo* current, const CString& shown, int direction,
                                    const CString& modality) const
{
    using vlayoutmanagermammo::Contains;
    const int count = current->GetRelatedExamCount();
    auto matches = [&](int i) {
        CVDataStudyInfo* exam = current->GetRelatedExam(i);
        return exam != nullptr && Contains(exam->GetModality(), modality);
    };
    if (shown.IsEmpty()) {
        // Walks the list forwards or backwards by direction and compares dates as text. With a
        // current study of 20220101 and exams 20230501, 20210301 and 20190201, direction 1 skips
        // index 0 and returns 1, while direction 0 starts at index 2 and returns 0. An equal date
        // is accepted both ways.
        for (int step = 0; step < count; ++step) {
            const int i = direction != 0 ? step : count - 1 - step;
            if (!matches(i))
                continue;
            const int order = current->GetRelatedExam(i)->GetStudyDate().Compare(current->GetStudyDate());
            if ((direction != 0 && order <= 0) || (direction == 0 && order >= 0))
                return i;
        }
        return -1;
    }
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
        if (matches(i) && current->GetRelatedExam(i)->GetStudyUID() == shown)
            at = i;
    // The shown exam is not a related exam of this modality, so there is no place to step from and
    // the virtual monitor stays as it is.
    if (at < 0)
        return -1;
    // The search does not wrap round: at the last matching exam a further step gives -1 and the
    // virtual monitor keeps what it shows.
    if (direction != 0) {
        for (int i = at + 1; i < count; ++i)
            if (matches(i))
                return i;
    } else {
        for (int i = at - 1; i >= 0; --i)
            if (matches(i))
                return i;
    }
    return -1;
}

void CVLayoutCommands::StepMammoPriors(int direction, CString modality)
{
    using vlayoutmanagermammo::Contains;
    auto* data = GetViewerObject<CVDataManager>(corbant::kViewerDataManager);
    CVDataStudyInfo* current = data != nullptr ? data->GetCurrentStudy() : nullptr;
    if (current == nullptr)
        return;
    modality.MakeUpper();
    CVDataStudyInfo* first = nullptr;
    CVDataStudyInfo* second = nullptr;
    // If the current study is of another modality, the first two matching related exams are looked
    // up and the first of them takes the place of the current study below. If the current study
    // matches, both stay null.
    if (!Contains(current->GetModality(), modality))
        for (int i = 0; i < current->GetRelatedExamCount() && second == nullptr; ++i) {
            CVDataStudyInfo* exam = current->GetRelatedExam(i);
            if (exam == nullptr || exam->GetModality().IsEmpty() || !Contains(exam->GetModality(), modality))
                continue;
            (first == nullptr ? first : second) = exam;
        }
    const CString kept = first != nullptr ? first->GetStudyUID() : current->GetStudyUID();
    const CString keptSecond = second != nullptr ? second->GetStudyUID() : CString();
    int openResult = 0;
    bool changed = false;
    for (const auto& monitor : m_core.m_virtualMonitors) {
        CVFunctionUnit* unit = monitor->FindFUByName(L"Mammo");
        if (unit == nullptr || unit->IsShowFU() == 0)
            continue;
        CString shown, series, sub, sequence;
        monitor->GetImageSetKeys(shown, series, sub, sequence);
        // Virtual monitors showing the kept study are never stepped. Going back, those on the
        // second exam stay too, so they do not step onto the first, which is already the kept one.
        if (shown == kept || (direction == 0 && !keptSecond.IsEmpty() && shown == keptSecond))
            continue;
        const int next = NextMammoExam(current, shown, direction, modality);
        if (next < 0)
            continue;
        // The exam is opened before the virtual monitor is given its UID. The first result other
        // than 0 is remembered: results of 0, 2 and 1 leave 2, and the study list is then sent
        // once after the loop.
        const int result = data->OpenRelatedExamByIndex(next, 0, L"", 0, 0);
        if (openResult == 0)
            openResult = result;
        monitor->SetCurrentTool(0, 1, 0);
        monitor->SetDataByStudyKey(current->GetRelatedExam(next)->GetStudyUID(), L"", L"", L"", 0, 0);
        changed = true;
    }
    if (openResult == 2)
        data->SendOpenedStudyList();
    // If no virtual monitor moved, the thumbnails and buttons are still right and the refresh is
    // left out.
    if (!changed)
        return;
    DoCommand(corbant::kLayoutActiveDataChanged, nullptr, nullptr, nullptr);
    m_manager.Studies().ResetOtherThumbnails();
    RefreshToolboxButtons({173});
}
