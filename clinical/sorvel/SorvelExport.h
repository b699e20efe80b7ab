#pragma once

// Marks what Sorvel exports; everything else stays inside the library.
#define SORVEL_EXPORT __attribute__((visibility("default")))
