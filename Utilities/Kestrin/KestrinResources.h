// The waveform viewer's resources: the bars' and dialogs' templates, the accelerators of the
// main frame and the buttons' icons.
#pragma once

// Registers them with the program's module (once; later calls do nothing).
void RegisterKestrinResources();
// The buttons' 32 x 32 icons (drawn at build time by the bitmap script).
void RegisterKestrinIcons();
