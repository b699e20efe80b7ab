#pragma once

// Marks what platform_db exports; everything else stays inside the library.
#define PLATFORM_DB_EXPORT __attribute__((visibility("default")))
