/*
 * Gives the base class an MD5 digest to compute with.
 */
#include "Cresk/MacMd5.h"

CMacMd5::CMacMd5() : CMacAlgorithm(std::make_unique<crypto::CDigest>(crypto::DigestKind::Md5)) {}
