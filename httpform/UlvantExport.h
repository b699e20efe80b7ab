#pragma once

// Marks what Ulvant exports; everything else stays inside the library.
#define ULVANT_EXPORT __attribute__((visibility("default")))
