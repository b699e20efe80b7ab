// One step through the mammography sequence in use: which step comes next, and what the
// mammography controller is asked to show for it.
#include "viewer/layout/VMammoHPSeqManager.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVMammoController.h"
#include "api/host/ObjectIds.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/module/ViewerToolCommandIds.h"

// An id outside these four cases does nothing, although ApplySequenceStep has already moved onto
// the step.
void CVMammoHPSeqManager::RunOwnAction(unsigned int id)
{
    CVSysHotKeyActionProcessor& actions = CVViewerObjectSet::Get().HotKeyActions();
    switch (id) {
    case corbant::kViewerToolDictate: actions.ActionDictate(0u, 0u); break;
    case corbant::kViewerToolTapeDictated: actions.ActionTapeDictated(0u, 0u); break;
    case corbant::kViewerToolReport: actions.ActionReport(0u, 0u); break;
    case corbant::kViewerToolCloseExam: actions.ActionCloseExam(0u, 0u); break;
    default: break;
    }
}

// Moves the position first and looks at the step afterwards, so a step that shows nothing still
// counts as passed. An own action leaves m_nLastID unchanged: it keeps the id of the last step
// handled by StepForward or StepBackward.
void CVMammoHPSeqManager::ApplySequenceStep(int currentOnly, int forward)
{
    // Tested before the position changes, so a call without a controller does not use up a step.
    auto* controller = GetViewerObject<IVMammoController>(corbant::kViewerMammoController);
    if (controller == nullptr)
        return;
    const _MAMMO_HPSEQ_ITEMS items = GetSequenceItems(GetDefaultSequenceIndex(), currentOnly != 0 ? 0 : 1);
    const int count = items.GetCount();
    // With three steps, forward from 2 gives 0 and tells the controller of the wrap; back from 0
    // gives 2 without telling it.
    if (forward != 0) {
        if (++m_nCurrentStep >= count) {
            m_nCurrentStep = 0;
            controller->OnSequenceWrapped();
        }
    } else if (--m_nCurrentStep < 0) {
        m_nCurrentStep = count - 1;
    }
    // Stops an empty group, where a step back leaves -1 and a step forward leaves 0 with a count
    // of 0.
    if (m_nCurrentStep < 0 || m_nCurrentStep >= count)
        return;
    const size_t step = static_cast<size_t>(m_nCurrentStep);
    const unsigned int id = items.ids[step];
    if (id == static_cast<unsigned int>(-1))
        return;
    // Null when the module was not loaded as the sequences were read. The null test below keeps
    // such a step from matching a failed lookup of Halvex.dll.
    HMODULE module = items.modules[step];
    // Steps of the viewer's own library run its hot-key actions.
    if (module != nullptr && module == ::GetModuleHandleW(L"Halvex.dll")) {
        RunOwnAction(id);
        return;
    }
    auto* controllers = GetViewerObject<IVGUIControllerManager>(corbant::kViewerGUIControllerManager);
    if (controllers == nullptr || controllers->GetGUIController(module) == nullptr)
        return;
    if (forward != 0)
        StepForward(currentOnly, items, *controller);
    else
        StepBackward(items, *controller);
}

void CVMammoHPSeqManager::StepForward(int currentOnly, const _MAMMO_HPSEQ_ITEMS& items, IVMammoController& controller)
{
    const size_t step = static_cast<size_t>(m_nCurrentStep);
    const unsigned int id = items.ids[step];
    const int code = items.quadrantCodes[step];
    if (items.quad[step] != 0) {
        if (controller.IsQuadrantStepDone(code, 1) == 0) {
            controller.ShowQuadrant(1, code);
            m_nLastID = id;
            return;
        }
        // The run is left: the first step of another id follows, and a step back returns to
        // the quadrant before the one left.
        size_t next = step + 1;
        while (next < items.ids.size() && items.ids[next] == id)
            ++next;
        // The run ends the list, so the position stays on this quadrant and the sequence does not
        // wrap.
        if (next == items.ids.size()) {
            m_nLastID = id;
            return;
        }
        // Take ids 10, 20, 20, 20, 20, 30 with codes 5, 0, 1, 2, 3, 4. Leaving at step 2, code 1,
        // gives next 5 and sets the position to 4, from where the nested call moves on to step 5.
        // m_skip[4] becomes 0, and a step back from 5 lands on 4 and finds that entry. The run's
        // end and the code are held in locals because the nested call changes m_nCurrentStep.
        const int lastOfRun = static_cast<int>(next) - 1;
        m_nCurrentStep = lastOfRun;
        ApplySequenceStep(currentOnly, 1);
        m_skip[lastOfRun] = code - 1;
        return;
    }
    // The module and id are passed only when an ordinary step has another id than the last one;
    // otherwise the controller gets just the code.
    if (items.cad[step] != 0)
        controller.ShowStep(1, code);
    else if (id == m_nLastID)
        controller.ShowStep(0, code);
    else
        controller.ShowModuleStep(items.modules[step], id, 0, 1, code);
    m_nLastID = id;
}

// An id equal to m_nLastID means moving within what is already shown; another id means entering it
// from a later step, so its module is named.
void CVMammoHPSeqManager::StepBackward(const _MAMMO_HPSEQ_ITEMS& items, IVMammoController& controller)
{
    const size_t step = static_cast<size_t>(m_nCurrentStep);
    const unsigned int id = items.ids[step];
    const int code = items.quadrantCodes[step];
    HMODULE module = items.modules[step];
    if (items.quad[step] != 0) {
        if (id == m_nLastID) {
            controller.ShowQuadrant(0, code);
        } else {
            // Step 0 has no step before it, so 0 is passed.
            const int previousCAD = step > 0 ? items.cad[step - 1] : 0;
            const auto skipped = m_skip.find(m_nCurrentStep);
            if (skipped == m_skip.end()) {
                controller.ShowModuleQuadrant(module, id, previousCAD, code);
            } else {
                const int stored = skipped->second;
                controller.ShowModuleQuadrant(module, id, previousCAD, stored);
                // Moves the position onto the quadrant just shown. In the example of StepForward
                // the entry 0 at step 4 leads back to step 1, so the next step forward goes to
                // quadrant 1.
                for (int k = m_nCurrentStep; k >= 0; --k)
                    if (items.ids[static_cast<size_t>(k)] == id && items.quadrantCodes[static_cast<size_t>(k)] == stored) {
                        m_nCurrentStep = k;
                        break;
                    }
            }
        }
    } else if (items.cad[step] != 0) {
        if (id == m_nLastID)
            controller.ShowCADStep(1, code);
        else
            controller.ShowModuleStep(module, id, 1, 0, code);
    } else if (id == m_nLastID) {
        controller.ShowStep(0, code);
    } else {
        controller.ShowModuleStep(module, id, 0, 0, code);
    }
    m_nLastID = id;
}
