#pragma once

// Marks what Cresk exports; everything else stays inside the library.
#define CRESK_EXPORT __attribute__((visibility("default")))
