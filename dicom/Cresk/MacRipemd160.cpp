#include "Cresk/MacRipemd160.h"

#include <openssl/evp.h>
#include <openssl/obj_mac.h>

static_assert(NID_ripemd160 == 117, "the type id is the crypto library's id of the digest");

CMacRipemd160::CMacRipemd160() : CMacAlgorithm(EVP_ripemd160()) {}
