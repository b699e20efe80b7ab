#pragma once

// Marks the plug-in's entry points, the only names the library exports.
#define PLIMSOR_EXPORT __attribute__((visibility("default")))
