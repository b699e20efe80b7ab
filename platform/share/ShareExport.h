#pragma once

// Marks what platform_share exports; everything else stays inside the library.
#define PLATFORM_SHARE_EXPORT __attribute__((visibility("default")))
