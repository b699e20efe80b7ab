// The base of the lines laid vertex by vertex on a view: the line in view pixels and its copy
// from before the last edit, and the part the pointer hit, which the line answers as selected
// while enabled. Showing only shows or hides it.
#pragma once

#include "api/framework/VFreehandLine.h"
#include "api/host/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CVUIVertexLine : public CVUIComponent {
public:
    explicit CVUIVertexLine(int componentId) : CVUIComponent(componentId) {}
    ~CVUIVertexLine() override = default;

    int Show(int show) override;
    int IsSelected() override { return m_enabled ? m_hit : 0; }

protected:
    CVFreehandLine m_line;
    CVFreehandLine m_previous;
    int m_hit = 0;
};
