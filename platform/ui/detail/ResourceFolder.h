// The folder on disk that a resource module was loaded from (empty for built-in modules), and
// the extension modules' place in the resource search.
#pragma once

#include "ui/WinDef.h"

#include <QString>

namespace ui::detail {

QString ResourceModuleFolder(HINSTANCE module);
// Extension modules: searched by AfxFindResourceHandle after the current resource module and
// before the program's, in the order they joined.
void JoinResourceSearch(HINSTANCE module);
void LeaveResourceSearch(HINSTANCE module);

}  // namespace ui::detail
