// The user's language id: one definition, in UiLanguage.
#pragma once

#include "base/UiLanguage.h"
