/*
 * Gives the base class a RIPEMD-160 digest to compute with.
 */
#include "Cresk/MacRipemd160.h"

CMacRipemd160::CMacRipemd160() : CMacAlgorithm(std::make_unique<crypto::CDigest>(crypto::DigestKind::Ripemd160)) {}
