#pragma once

// Marks what platform_crypto exports; everything else stays inside the library.
#define PLATFORM_CRYPTO_EXPORT __attribute__((visibility("default")))
