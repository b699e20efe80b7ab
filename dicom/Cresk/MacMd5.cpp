#include "Cresk/MacMd5.h"

#include <openssl/evp.h>
#include <openssl/obj_mac.h>

static_assert(NID_md5 == 4, "the type id is the crypto library's id of the digest");

CMacMd5::CMacMd5() : CMacAlgorithm(EVP_md5()) {}
