// The accelerator table the utility programs' application wizard gave them: New, Open, Save,
// Print, the edit keys in both their Ctrl and their Shift/Alt forms, and F6 for the panes.
#pragma once

#include "base/Types.h"

// Registers that table as the accelerator resource `id`; the program decides which of the
// commands it handles.
void RegisterStandardAccelerators(UINT id);
