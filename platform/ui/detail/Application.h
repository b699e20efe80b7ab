// The Qt application the layer runs on, made on first need so that drawing and windows work
// in programs and tests that never made one themselves.
#pragma once

namespace ui::detail {

void EnsureApplication();
bool OnUiThread();

}  // namespace ui::detail
