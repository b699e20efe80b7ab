#pragma once

// Marks what Sendrel exports; everything else stays inside the library.
#define SENDREL_EXPORT __attribute__((visibility("default")))
