// The shared XML helper set lives with the viewer module; this name stays for its callers.
#pragma once

#include "viewer/module/xmlhelpers/XmlHelpers.h"
