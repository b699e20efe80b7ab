#pragma once

// Marks what Feyrun exports; everything else stays inside the library.
#define FEYRUN_EXPORT __attribute__((visibility("default")))
