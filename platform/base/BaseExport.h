#pragma once

// Marks what platform_base exports; everything else stays inside the library.
#define PLATFORM_BASE_EXPORT __attribute__((visibility("default")))
