// The study list's trace: a wide printf-style line to the debugger output.
#pragma once

#include "Marnoc/MarnocExport.h"

// Formats into at most 1024 characters (longer results are cut).
MARNOC_EXPORT void WLTrace(const wchar_t* format, ...);
