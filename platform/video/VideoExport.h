#pragma once

// Marks what platform_video exports; everything else stays inside the library.
#define PLATFORM_VIDEO_EXPORT __attribute__((visibility("default")))
