#pragma once

// Marks what Pandrel exports; everything else stays inside the library.
#define PANDREL_EXPORT __attribute__((visibility("default")))
