/*
 * Passes OpenSSL its start-up flags; the library itself remembers what is already loaded.
 */
#include "crypto/Library.h"

#include <openssl/crypto.h>

namespace crypto {

void InitLibrary()
{
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS,
                        nullptr);
}

} // namespace crypto
