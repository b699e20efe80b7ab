/*
 * Gives the base class a SHA-1 digest to compute with.
 */
#include "Cresk/MacSha1.h"

CMacSha1::CMacSha1() : CMacAlgorithm(std::make_unique<crypto::CDigest>(crypto::DigestKind::Sha1)) {}
