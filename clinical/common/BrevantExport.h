#pragma once

// Marks what Brevant exports; everything else stays inside the library.
#define BREVANT_EXPORT __attribute__((visibility("default")))
