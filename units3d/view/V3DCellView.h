// One cell of a 3D unit's view: its place in the view and what it shows (a reslice plane, a
// maximum projection or a rendering). The unit's view draws and steers the cells.
#pragma once

#include "api/render2d/VView.h"

class CV3DCellView : public CVView {
public:
    enum Kind { kAxial, kCoronal, kSagittal, kOblique, kProjection, kRendering };

    CV3DCellView(int componentId, Kind kind) : CVView(componentId), m_kind(kind) {}

    Kind GetKind() const { return m_kind; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }

private:
    Kind m_kind;
};
