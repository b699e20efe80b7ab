#pragma once

// Marks what Saltrek exports; everything else stays inside the library.
#define SALTREK_EXPORT __attribute__((visibility("default")))
