// One toolbox container of a viewer frame, as far as the layout manager uses it.
#pragma once

#include "viewer/module/HalvexExport.h"

class HALVEX_EXPORT CVToolboxContainer {
public:
    virtual ~CVToolboxContainer() = default;
    virtual bool IsWindow() { return true; }
    // 0 the default layout, 1 to 8 the protocol shortcuts.
    virtual void SelectComboItemByIndex(int /*index*/) {}
    virtual void SelectComboItemByData(int /*protocol*/, int /*step*/) {}
    virtual void SetToolboxPos(int /*position*/) {}
    virtual void SetToolboxType(int /*type*/) {}
    virtual void ShowToolbox(int /*show*/) {}
    virtual void UpdateState(int /*code*/, int, int) {}
};
