/*
 * Shows the pages registered with the host's setting manager in one modal property sheet.
 * RunOptionSheet goes through the manager's list twice: the first pass counts the usable pages and
 * finds where to start, the second adds them to the sheet. The sheet takes the start index in its
 * constructor, so the first pass has to be complete before the sheet exists.
 */
#include "viewer/module/ViewerOptionSheet.h"

#include "Wendril/EXResMngr.h"
#include "Ylvane/XPropertySheet.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IXSettingManager.h"
#include "api/host/ObjectIds.h"
#include "ui/User.h"
#include "viewer/module/ViewerMLSupport.h"

namespace viewer_options {

namespace {

constexpr UINT kSheetTitle = 1133;
constexpr UINT kSheetTheme = 910000022;

// The point picks the monitor whose frame, scale and theme the sheet takes. A window from 100 to
// 500 across gives x = 300; without a usable window the cursor decides.
POINT CentreOfWindow(HWND window)
{
    RECT rect{};
    if (window != nullptr && ::GetWindowRect(window, &rect))
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    POINT cursor{};
    ::GetCursorPos(&cursor);
    return cursor;
}

} // namespace

int RunOptionSheet(UINT page, HWND near)
{
    auto* settings = GetGlobalObject<IXSettingManager>(corbant::kGlobalSettingManager);
    if (settings == nullptr || settings->GetPageCount() <= 0)
        return 0;
    CString wanted = CVViewerMLSupport::GetString(page);
    UINT start = 0;
    UINT added = 0;
    bool found = false;
    for (int i = 0; i < settings->GetPageCount(); ++i)
        if (const _PROPERTYPAGEINFO* info = settings->GetPageInfo(i); info != nullptr && info->pPage != nullptr) {
            // A page without a template of its own cannot be shown: the first page stands in.
            if (!found && !wanted.IsEmpty() && info->strTitle == wanted && info->pPage->ChildTemplate() != nullptr) {
                // An index among the usable pages, not the manager's own: with page A, an entry
                // without a page, and page B, the start for B is 1, not 2.
                start = added;
                found = true;
            }
            ++added;
        }
    // Without a match the title is dropped, so SetDefaultItem is skipped below and start stays 0.
    if (!found)
        wanted.Empty();
    if (added == 0)
        return 0;
    const POINT at = CentreOfWindow(near);
    CXPropertySheet sheet(CVViewerMLSupport::GetString(kSheetTitle).GetString(), CWnd::FromHandle(GetMonitorFrm(at)),
                          start);
    sheet.ChangeResRatio(static_cast<int>(GetResRatio(at) * 100));
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(at)))
        sheet.SetTheme(resources->GetTheme(kSheetTheme));
    // The same test as in the counting pass; if the two differed, start would point at another
    // page.
    for (int i = 0; i < settings->GetPageCount(); ++i)
        if (const _PROPERTYPAGEINFO* info = settings->GetPageInfo(i); info != nullptr && info->pPage != nullptr)
            sheet.AddPage(info->pPage, info->strTitle, info->nOrder, info->pParentPage);
    if (!wanted.IsEmpty())
        sheet.SetDefaultItem(wanted);
    return static_cast<int>(sheet.DoModal());
}

} // namespace viewer_options
