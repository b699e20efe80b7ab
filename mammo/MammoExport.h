#pragma once

// Marks the plug-in's entry points, the only names the library exports.
#define ZELTOMAMMO_EXPORT __attribute__((visibility("default")))
