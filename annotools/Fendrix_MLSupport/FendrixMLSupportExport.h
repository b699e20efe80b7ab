#pragma once

// Marks what Fendrix_MLSupport exports; everything else stays inside the library.
#define FENDRIX_MLSUPPORT_EXPORT __attribute__((visibility("default")))
