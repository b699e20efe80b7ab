// The tool state of the 3D units' views, one group per unit name ("MPR", "VR", "MIP"): the
// state-variable manager hands it every tool the toolbox selects, and the views and their
// overlays read the current one back.
#pragma once

#include "api/render3d/VStateVariables.h"

class CV3DUnitStates : public CVStateVariables {
public:
    CV3DUnitStates();

    // State id 1: the current group into value and its state into extra.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    // A tool of a group the views know becomes its group's state; others are left alone.
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    IVParameter* Duplicate() override { return new CV3DUnitStates(); }
    int EnableState(int, int) override { return 0; }

private:
    unsigned int m_currentGroup = 10100;
};
