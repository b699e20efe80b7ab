#pragma once

// Marks what platform_dicomkit exports; everything else stays inside the library.
#define PLATFORM_DICOMKIT_EXPORT __attribute__((visibility("default")))
