#pragma once

// Marks what Gorvane exports; everything else stays inside the library.
#define GORVANE_EXPORT __attribute__((visibility("default")))
