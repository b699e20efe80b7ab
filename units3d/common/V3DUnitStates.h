// The tool state of one 3D unit's view, kept for it by the group of its unit name
// (CV3DUnitPaneStates): it takes the tools the toolbox or the view's keys select, and the view
// and its overlays read the current one back.
#pragma once

#include "api/framework/VStateVariables.h"

class CV3DUnitStates : public CVStateVariables {
public:
    // On the rendered and projected views the toolbox's capture button (10115) reads as a capture
    // as shown (10117): their picture is the view as drawn.
    explicit CV3DUnitStates(bool captureAsShown = false);

    // State id 1: the current group into value and its state into extra.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // A tool of a group the views know becomes its group's state; others are left alone.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    IVParameter* Duplicate() override { return new CV3DUnitStates(m_captureAsShown); }
    int EnableState(int, int) override { return 0; }

private:
    unsigned int Shown(unsigned int state) const;

    bool m_captureAsShown;
    unsigned int m_currentGroup = 10100;
};
