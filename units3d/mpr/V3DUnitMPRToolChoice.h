// The tools a user chooses on the MPR unit's views, in one table: the key that picks each and
// the mouse action it sets, so keys and toolbox buttons choose alike. Freehand and polyline
// share their action; the unit keeps one of them in the view at a time.
#pragma once

#include "base/Types.h"

enum class V3DMPRTool { Pointer, Freehand, Polyline, DefinePath };

struct V3DMPRToolChoice {
    V3DMPRTool tool;
    unsigned int key; // virtual-key code, 0 for none
    DWORD action;
    const wchar_t* name;
};

namespace v3dmprtool {

// The choices, the pointer first; count receives their number.
const V3DMPRToolChoice* Choices(int& count);
// The choice of a virtual key, null for a key that chooses nothing.
const V3DMPRToolChoice* ForKey(unsigned int key);
const V3DMPRToolChoice& Of(V3DMPRTool tool);

} // namespace v3dmprtool
