#pragma once

// Marks what Drasken exports; everything else stays inside the library.
#define DRASKEN_EXPORT __attribute__((visibility("default")))
