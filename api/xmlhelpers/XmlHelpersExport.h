#pragma once

// The helpers are compiled into every library that links them and stay visible, so that one
// copy answers the whole process, whichever library calls.
#define XMLHELPERS_EXPORT __attribute__((visibility("default")))
