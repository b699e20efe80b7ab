// How the windowing-preset editors reach the presets of a view: by the view's relation, its
// parameter set first and then the root parameter of its data unit, which holds the viewer's
// preset object. The preset texts of the list and the number rule of an applied preset.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <cstdint>

class CVParameter;
class CVView;
class IVRelationManager;

namespace windowingpresets {

CORBANT_EXPORT IVRelationManager* Relations();
// True when the relation has a parameter set or a data unit with a root parameter.
CORBANT_EXPORT bool HasTarget(unsigned int relation);
// A preset operation (packed with an empty function-unit name), or the plain id when asked;
// 2 when one of the two objects handled it.
CORBANT_EXPORT int Ask(unsigned int relation, bool set, unsigned int id, void* value, void* extra, bool plain = false);
// A level or width as it is applied: at most 255 characters read as a decimal integer; false
// when the text holds no number.
CORBANT_EXPORT bool ReadPresetNumber(const CString& text, int& value);

} // namespace windowingpresets
