/*
 * Exports marked symbols even when the build hides symbols by default.
 */
#pragma once

#define LISANDR_EXPORT __attribute__((visibility("default")))
