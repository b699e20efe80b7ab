#pragma once

// Marks what Gorvane_MLSupport exports; everything else stays inside the library.
#define GORVANE_MLSUPPORT_EXPORT __attribute__((visibility("default")))
