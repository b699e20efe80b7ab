// The imaging library's dialogs grow with the display ratio of the monitor they stand on:
// the window and every child by the ratio of the window's centre, when that is not 1.
#pragma once

class CEXDialog;

namespace dialogscaling {

void ScaleByDisplayRatio(CEXDialog& dialog);

} // namespace dialogscaling
