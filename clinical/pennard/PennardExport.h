#pragma once

// Marks what Pennard exports; everything else stays inside the library.
#define PENNARD_EXPORT __attribute__((visibility("default")))
