// The crypto library as a whole.
#pragma once

#include "crypto/CryptoExport.h"

namespace crypto {

// Loads the library's algorithms and error texts; once per process is enough, more do no harm.
PLATFORM_CRYPTO_EXPORT void InitLibrary();

} // namespace crypto
