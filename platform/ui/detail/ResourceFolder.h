// The folder on disk that a resource module was loaded from; empty for built-in modules.
#pragma once

#include "ui/WinDef.h"

#include <QString>

namespace ui::detail {

QString ResourceModuleFolder(HINSTANCE module);

}  // namespace ui::detail
