#pragma once

// Marks the plug-in's entry points, the only names the library exports.
#define UNITS3D_EXPORT __attribute__((visibility("default")))
