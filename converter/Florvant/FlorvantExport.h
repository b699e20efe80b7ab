#pragma once

// Marks what Florvant exports; everything else stays inside the library.
#define FLORVANT_EXPORT __attribute__((visibility("default")))
