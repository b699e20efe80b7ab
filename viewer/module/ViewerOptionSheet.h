// The viewer's option sheet: the pages registered with the setting manager, in the manager's
// list order as a tree, over the monitor of the given window.
#pragma once

#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/module/HalvexExport.h"

namespace viewer_options {

// Caption texts of the pages, which also name the page the sheet can be asked to show first.
constexpr UINT kGeneralPage = 1159;
constexpr UINT kMonitorsPage = 1160;
constexpr UINT kDefaultLayoutPage = 1161;
constexpr UINT kHotKeysPage = 1162;
constexpr UINT kAnnotationsPage = 1163;
constexpr UINT kToolbarsPage = 1164;
constexpr UINT kLoadingPage = 1165;
constexpr UINT kClipboardPage = 1174;
constexpr UINT kStudyInformationPage = 1284;

// The sheet run modally with the page of that caption text shown first (the first page when no
// page bears it); the sheet's answer, 0 when no page is registered.
HALVEX_EXPORT int RunOptionSheet(UINT page, HWND near);

} // namespace viewer_options
