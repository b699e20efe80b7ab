#pragma once

// Marks what Nembra exports; everything else stays inside the library.
#define NEMBRA_EXPORT __attribute__((visibility("default")))
