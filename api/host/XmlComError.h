// The XML helpers' error reporter lives with them in the viewer module; this name stays for
// its callers.
#pragma once

#include "viewer/module/xmlhelpers/XmlComError.h"
