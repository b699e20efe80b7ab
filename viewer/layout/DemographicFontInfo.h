// The demographic font record lives with the overlay that draws with it.
#pragma once

#include "api/config/DemographicFontInfo.h"
