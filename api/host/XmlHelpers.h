// The shared XML helper set has a library of its own (api/xmlhelpers); this name stays for its
// callers.
#pragma once

#include "api/xmlhelpers/XmlHelpers.h"
