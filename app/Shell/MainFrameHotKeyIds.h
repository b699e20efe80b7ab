// Ids of the hot keys the main frame registers with the system, and what each key does.
#pragma once

namespace main_frame_hotkey {

enum HotKeyId : int {
    kLockMonitors = 330,        // Ctrl+Shift+Delete, only while the program is in front
    kToggleWorklist = 333,      // Alt+V
    kToggleVMTitlebars = 335,   // no key of its own
    kToggleViewTitlebars = 336, // Alt+W
    kToggleToolPanel = 338,     // Alt+T
    kTogglePresetBoxes = 339,   // Alt+D
    kToggleThumbnails = 340,    // Alt+H
    kMinimiseOrRestore = 341,   // Win+A
};

} // namespace main_frame_hotkey
