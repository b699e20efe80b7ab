// Reading back what the screen shows: the pixels of a rectangle of the virtual desktop, as the
// window system composes them from the shown windows.
#pragma once

#include "ui/UiExport.h"
#include "ui/WinDef.h"

#include <vector>

// The rectangle's pixels, top row first, four bytes per pixel in blue, green, red, reserved
// order; parts outside every screen are black. False, and nothing written, for an empty
// rectangle or when no screen can be read.
PLATFORM_UI_EXPORT bool GrabScreenArea(const RECT& area, std::vector<unsigned char>& pixels, int& width, int& height);
