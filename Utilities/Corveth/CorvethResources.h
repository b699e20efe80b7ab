// The EKG viewer's resources: the about box, the frame's accelerators and the bitmaps of the
// program's own module.
#pragma once

#include "base/CString.h"

#include <cstddef>

struct ResourceBitmap;

// Registers them once; the bitmaps go under the module name of the program's path, the one
// resource manager 2 names.
void RegisterCorvethResources(const CString& programPath);
// The bitmaps (drawn at build time by the bitmap script).
const ResourceBitmap* CorvethBitmaps(std::size_t& count);
