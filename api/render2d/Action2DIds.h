// The 2D view's commands as the command state variable (state 2 of the state-variable
// manager) carries them; the 2D renderer applies those that change every image of a view.
#pragma once

namespace corbant {

constexpr unsigned int kAction2DFlipOn = 10106;
constexpr unsigned int kAction2DFlipOff = 10107;
constexpr unsigned int kAction2DRotate90 = 10108;
constexpr unsigned int kAction2DRotate180 = 10109;
constexpr unsigned int kAction2DRotate270 = 10110;
constexpr unsigned int kAction2DInvert = 10112;
constexpr unsigned int kAction2DReset = 10121;         // applied on every monitor
// Three commands after which the view drops its image selection and shows its texts again
// (the third is applied on every monitor).
constexpr unsigned int kAction2DDropSelection1 = 10123;
constexpr unsigned int kAction2DDropSelection2 = 10124;
constexpr unsigned int kAction2DDropSelection3 = 10150;
constexpr unsigned int kAction2DFit = 10125;
constexpr unsigned int kAction2DFilterOn = 10126;
constexpr unsigned int kAction2DSharpen = 10131;
constexpr unsigned int kAction2DAveraging = 10132;
constexpr unsigned int kAction2DTrueSize = 10151;
constexpr unsigned int kAction2DZoomOne = 10152;

} // namespace corbant
