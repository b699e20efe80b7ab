#pragma once

// Marks what Ambrel exports; everything else stays inside the library.
#define AMBREL_EXPORT __attribute__((visibility("default")))
