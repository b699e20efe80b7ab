#pragma once

// Marks what platform_ui exports; everything else stays inside the library.
#define PLATFORM_UI_EXPORT __attribute__((visibility("default")))
