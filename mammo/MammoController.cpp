/*
 * Turns the host's step and quadrant calls into images on the shown units. The step calls all end
 * in Show, which remembers the step id and code, looks up the step's row and pairs its views with
 * the shown units by position. Calls that bring no id reuse the remembered one, so they depend on
 * an earlier call that did. Resets forget the step and end magnification, and the cell queries go
 * straight to the layout code.
 */
#include "mammo/MammoController.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "api/study/VDataStudyInfo.h"
#include "mammo/MammoCells.h"
#include "mammo/MammoEntry.h"
#include "mammo/MammoStepTable.h"
#include "mammo/MammoUnit.h"

namespace mammocontroller {

CString CurrentStudyUID()
{
    auto* data = GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
    return data != nullptr ? data->GetCurrentStudyUID() : CString();
}

// The data's images of the view: its row in the data, -1 when it has none. Data of another
// study than the current one holds the related exam's views.
int RowOfView(CVDataUnit& data, const zeltomammo::MammoView& view, const CString& current)
{
    const CVDataStudyInfo* study = data.GetBaseStudy();
    // Data counts as prior only when both its study and the current study are known and differ.
    // With either unknown it is treated as current, so it can match only views that are not prior.
    const bool prior = study != nullptr && !current.IsEmpty() && study->GetStudyUID() != current;
    if (prior != view.prior)
        return -1;
    // Both lists get one entry per instance, empty ones for a missing instance, so that a position
    // in them is still the row in the data.
    std::vector<CString> lateralities;
    std::vector<CString> positions;
    for (int i = 0; i < data.GetNumOfInstance(); ++i) {
        const CVDataInstanceInfo* instance = data.GetInstanceInfo(static_cast<unsigned int>(i));
        CString side = instance != nullptr ? instance->GetImageLaterality() : CString();
        if (instance != nullptr && side.IsEmpty())
            side = instance->Attributes().GetLaterality();
        lateralities.push_back(side);
        positions.push_back(instance != nullptr ? instance->Attributes().GetViewPos() : CString());
    }
    return zeltomammo::FindViewRow(view, lateralities, positions);
}

} // namespace mammocontroller

std::vector<CVMammoUnit*> CVMammoController::ShownUnits()
{
    // The position in this list picks the unit's view, so a hidden unit moves the later ones up:
    // of A, B and C with B hidden, C takes the second view.
    std::vector<CVMammoUnit*> shown;
    for (CVMammoUnit* unit : zeltomammo::Units())
        if (unit->IsShowFU() != 0)
            shown.push_back(unit);
    return shown;
}

void CVMammoController::Show(UINT id, int code)
{
    // Stored before the lookup, so a later call without an id refers to this step even when it has
    // no views.
    m_shownStep = id;
    m_shownCode = code;
    m_changed = 0;
    const zeltomammo::MammoStepRow* row = zeltomammo::FindStepRow(id);
    if (row == nullptr || row->views.empty()) {
        ZeltoTraceEx(L"Mammo: no views for step %u\n", id);
        return;
    }
    const bool quarter = code >= 0 && code <= 3;
    const CString current = mammocontroller::CurrentStudyUID();
    const std::vector<CVMammoUnit*> units = ShownUnits();
    for (std::size_t i = 0; i < units.size(); ++i) {
        CVDataUnit* data = units[i]->GetShownData();
        const int image = data != nullptr ? mammocontroller::RowOfView(*data, zeltomammo::ViewForUnit(*row, i), current) : -1;
        // A unit without the view keeps its image.
        if (image < 0 || units[i]->ShowRow(image) == 0)
            continue;
        // The quarter is asked for only once the row is shown. Codes outside 0 to 3 stop at the
        // whole view.
        if (quarter)
            units[i]->ShowQuarter(code);
        ++m_changed;
    }
}

void CVMammoController::StartOver()
{
    m_shownStep = 0;
    m_shownCode = 4;
    ++m_startOvers;
    // Goes through all registered units, not just the shown ones, since a hidden unit may still be
    // magnified.
    for (CVMammoUnit* unit : zeltomammo::Units())
        unit->EndQuarters();
}

void CVMammoController::ShowQuadrant(int, int code) { Show(m_shownStep, code); }

void CVMammoController::ShowStep(int, int code) { Show(m_shownStep, code); }

// The id given here becomes the remembered step, so a following ShowQuadrant continues from it.
void CVMammoController::ShowModuleQuadrant(HMODULE, UINT id, int, int code) { Show(id, code); }

void CVMammoController::ShowModuleStep(HMODULE, UINT id, int, int, int code) { Show(id, code); }

// The stand-in has no CAD marks: the step's views are shown as they are.
void CVMammoController::ShowCADStep(int, int code) { Show(m_shownStep, code); }

void CVMammoController::OnSequenceWrapped() { StartOver(); }

void CVMammoController::ResetSequence() { StartOver(); }

// The units of a layout being changed may go: none is left magnified.
void CVMammoController::BeginLayoutChange()
{
    for (CVMammoUnit* unit : zeltomammo::Units())
        unit->EndQuarters();
}

void CVMammoController::EndLayoutChange() {}

// Every quarter of a run is shown in turn.
int CVMammoController::IsQuadrantStepDone(int, int) { return 0; }

int CVMammoController::GetCellMonitorOffset(void* layout, int cell, int monitors)
{
    return zeltomammo::CellMonitorOffset(static_cast<const _MAMMO_LAYOUT_RECORD*>(layout), cell, monitors);
}

// The cells keep the unit's own property text.
CString CVMammoController::GetCellProperty(void*, int) { return CString(); }

void CVMammoController::GetCellRect(void* layout, int cell, int monitors, int rect[4])
{
    // With 2 rows, 4 columns and 2 monitors, cell 5 is row 1, column 1 on the first monitor, which
    // gives 50, 50, 100, 100.
    zeltomammo::CellRect(static_cast<const _MAMMO_LAYOUT_RECORD*>(layout), cell, monitors, rect);
}

// Forgets only the step id. The code, the counts and any magnified unit stay as they are, unlike
// in StartOver.
void CVMammoController::BeginProtocolApply() { m_shownStep = 0; }

void CVMammoController::EndPreset() { m_shownStep = 0; }
