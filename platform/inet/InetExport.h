#pragma once

// Marks what platform_inet exports; everything else stays inside the library.
#define PLATFORM_INET_EXPORT __attribute__((visibility("default")))
