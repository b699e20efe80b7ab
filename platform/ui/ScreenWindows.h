// The X server's top-level windows, other programs' among them, for the actions that switch
// the user to another application by its window title.
#pragma once

#include "ui/UiExport.h"

#include <string>
#include <vector>

struct ScreenWindow {
    unsigned long id = 0; // the client's X window
    std::wstring title;
    bool minimised = false; // iconic, or not mapped at all
    bool maximised = false;
};

// The titled top-level windows of every client, bottom of the stacking order first (under a
// reparenting window manager, the clients inside its frames); empty without an X server.
PLATFORM_UI_EXPORT std::vector<ScreenWindow> ListScreenWindows();

// Maps the window again when it is minimised or hidden, raises it and gives it the input
// focus: through the window manager when it supports _NET_ACTIVE_WINDOW, else directly.
// False when the window is gone or there is no X server.
PLATFORM_UI_EXPORT bool ActivateScreenWindow(unsigned long id);

// The dock or panel that reserves a screen edge, the X counterpart of a taskbar: the reserved
// area in root coordinates and its edge (0 left, 1 top, 2 right, 3 bottom).
struct ScreenTaskbar {
    long left = 0, top = 0, right = 0, bottom = 0;
    int edge = -1;
};

// The first top-level window (or client inside a manager's frame) whose _NET_WM_STRUT_PARTIAL,
// else _NET_WM_STRUT, reserves an edge; its widest reservation names the edge. False when
// none does or there is no X server.
PLATFORM_UI_EXPORT bool FindScreenTaskbar(ScreenTaskbar& out);
