// Ids of the property-manager settings ("2D", "Mammo") that the viewer module reads and sets.
#pragma once

#include "base/Types.h"

namespace viewer_properties {

// "2D": whether the synchronisation reaches the other exams too.
constexpr UINT kPropLockSyncOtherExam = 12131;
// "2D", read only: nonzero when sync_all differs from the value last read or written.
constexpr UINT kProp2DSyncAllChanged = 12037;
// "Mammo": the command that the mammography hot key sets.
constexpr UINT kPropMammoCommand = 11501;

} // namespace viewer_properties
