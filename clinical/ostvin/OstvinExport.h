#pragma once

// Marks what Ostvin exports; everything else stays inside the library.
#define OSTVIN_EXPORT __attribute__((visibility("default")))
