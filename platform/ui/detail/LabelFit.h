// A check of captions against their controls' room, for runs with debug output: a label,
// check box, radio or push button or group box whose text is wider (or, wrapped, taller) than
// its control is named on the debug channel when it is first shown, with its window's caption
// and the pixels it needs, so that a run on a small screen lists every cut caption it meets.
#pragma once

namespace ui::detail {

void InstallLabelFitCheck();

} // namespace ui::detail
