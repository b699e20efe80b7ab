#pragma once

// Marks what Tolvask exports; everything else stays inside the library.
#define TOLVASK_EXPORT __attribute__((visibility("default")))
