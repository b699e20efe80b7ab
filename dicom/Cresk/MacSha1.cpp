#include "Cresk/MacSha1.h"

#include <openssl/evp.h>
#include <openssl/obj_mac.h>

static_assert(NID_sha1 == 64, "the type id is the crypto library's id of the digest");

CMacSha1::CMacSha1() : CMacAlgorithm(EVP_sha1()) {}
