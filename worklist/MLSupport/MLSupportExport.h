#pragma once

// Marks what Marnoc_MLSupport exports; everything else stays inside the library.
#define MARNOC_MLSUPPORT_EXPORT __attribute__((visibility("default")))
