// The XML helpers' error reporter lives with them in api/xmlhelpers; this name stays for its
// callers.
#pragma once

#include "api/xmlhelpers/XmlComError.h"
