// The older slider of the demo's controls window: the library's default theme over the skin
// module the demo registers as "ZeltoSkin.DLL", a start, an end and a selection grip.
#pragma once

#include "Pandrel/OMultiSlider.h"
#include "Pandrel/ResourceManager.h"

namespace old_slider_demo {

// Colours of the skin's pictures, for the screen test.
constexpr COLORREF kChannel = RGB(30, 40, 120);
constexpr COLORREF kSelectionGrip = RGB(250, 210, 40);

// Registers the skin's bitmaps 129, 130, 132, 133 and 134 once.
void RegisterSkin();
bool MakeSlider(CWnd* parent, const RECT& place, UINT id, pandrel::CResourceManager& manager,
                pandrel::COMultiSlider& slider);

} // namespace old_slider_demo
