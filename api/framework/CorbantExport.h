#pragma once

// Marks what Corbant exports; everything else stays inside the library.
#define CORBANT_EXPORT __attribute__((visibility("default")))
