// The unit's own patient step: Shift+Ctrl+Alt+F6 (next) and F5 (previous) among the viewer's
// dedicated keys, run on the unit's key target, which the viewer hands the dedicated patient
// keys to while its move mode is 1. A step asks the viewer frame under the cursor for the next
// or previous exam, as its toolbox's exam buttons do.
#pragma once

#include "api/render2d/VView.h"
#include "api/host/ActionInfo.h"
#include "base/Types.h"

#include <vector>

class CVMammoKeyTarget : public CVView {
public:
    // The frame's toolbar message and its exam steps.
    static constexpr UINT kToolbarMessage = 10435;
    static constexpr WPARAM kPrevExam = 5002;
    static constexpr WPARAM kNextExam = 5003;

    // 2 when a frame was asked, 0 when no frame lies under the cursor.
    int ActionMovePatientNext(UINT key, int info);
    int ActionMovePatientPrev(UINT key, int info);

    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }

private:
    int Step(WPARAM code);
};

namespace zeltomammo {

constexpr UINT kActionMovePatientPrev = 48001;
constexpr UINT kActionMovePatientNext = 48002;

// The two declarations with their default key words.
void BuildPatientActions(std::vector<_ACTIONINFO>& actions, std::vector<UINT>& keys);
// Adds them to the viewer's key map; 0 without one.
int RegisterPatientActions();

} // namespace zeltomammo
