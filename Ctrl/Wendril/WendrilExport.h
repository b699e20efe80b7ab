#pragma once

// Marks what Wendril exports; everything else stays inside the library.
#define WENDRIL_EXPORT __attribute__((visibility("default")))
