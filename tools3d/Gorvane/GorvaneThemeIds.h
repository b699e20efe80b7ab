// Keys of the resource manager's themes and colours that the 3D tools' dialogs and panes take.
#pragma once

namespace gorvane {
constexpr unsigned int kThemeButton = 901000022;
constexpr unsigned int kThemeDialog = 903000022;
constexpr unsigned int kThemeEdit = 904000022;
constexpr unsigned int kThemeStatic = 912000022;
constexpr unsigned int kColourPage = 100001200; // the ground of a page or a tree
} // namespace gorvane
