/*
 * Fills a tab control with pages of tool-information windows made by the GUI controllers. A page's
 * own window is created first, because its handle is the parent each controller's window is
 * created on. The general page gathers what every controller offers, while the protocol page holds
 * one window from a single module's controller. The controller manager is looked up on each call,
 * so no state is kept here between calls.
 */
#include "viewer/toolbox/ToolsInfoTabs.h"

#include "Ylvane/XTabCtrl.h"
#include "api/config/VGUIControllerManager.h"
#include "api/host/ObjectIds.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VToolsInfoPage.h"
#include "viewer/module/ViewerTextIds.h"

#include <memory>

namespace toolsinfo {

namespace {

constexpr const wchar_t* kProtocolTab = L"Protocol";

CVGUIControllerManager* ToolsInfoControllers()
{
    return static_cast<CVGUIControllerManager*>(GetViewerObject(corbant::kViewerGUIControllerManager));
}

} // namespace

void AddGeneralTab(CXTabCtrl& tabs, int zoomPercent, bool disabled)
{
    auto made = std::make_unique<CVToolsInfoPage>();
    if (!made->CreatePage(&tabs))
        return;
    // The control takes the page, and frees it itself when it cannot add the tab.
    CVToolsInfoPage* page = made.release();
    if (tabs.AddItem(CVViewerMLSupport::GetString(viewer_texts::kTextTools), page) < 0)
        return;
    CVGUIControllerManager* controllers = ToolsInfoControllers();
    // Without a controller manager the tab stays in place but empty, and a controller that gives
    // no window is passed over.
    for (int i = 0; controllers != nullptr && i < controllers->GetGUIControllerSize(); ++i) {
        CVGUIController* controller = controllers->GetGUIController(i);
        CWnd* window =
            controller != nullptr ? controller->CreateToolsInfoWnd(page->GetSafeHwnd(), 0, zoomPercent) : nullptr;
        if (window == nullptr)
            continue;
        if (disabled && window->GetSafeHwnd() != nullptr)
            window->EnableWindow(FALSE);
        page->AddWindow(window);
    }
}

int AddProtocolTab(CXTabCtrl& tabs, HINSTANCE module, int zoomPercent)
{
    CVGUIControllerManager* controllers = ToolsInfoControllers();
    CVGUIController* controller =
        module != nullptr && controllers != nullptr ? controllers->GetGUIController(module) : nullptr;
    if (controller == nullptr)
        return 0;
    auto made = std::make_unique<CVToolsInfoPage>();
    if (!made->CreatePage(&tabs))
        return 0;
    CWnd* window = controller->CreateToolsInfoWnd(made->GetSafeHwnd(), 1, zoomPercent);
    // The tab control has not seen this page yet, so its window is destroyed here and the
    // unique_ptr then frees the object.
    if (window == nullptr) {
        made->DestroyWindow();
        return 0;
    }
    made->AddWindow(window);
    // The old tab goes only once its replacement has a window, so the earlier failures leave it
    // untouched. Removing it before the add also keeps a single tab under this caption, which is
    // the key RemoveProtocolTab searches by.
    RemoveProtocolTab(tabs);
    // The control takes the page with its window, and frees both itself when it cannot add
    // the tab.
    const int index = tabs.AddItem(kProtocolTab, made.release());
    if (index < 0)
        return 0;
    tabs.Reposition(index);
    tabs.SetCurItem(index);
    return 1;
}

// Answers 1 whether or not the tab was there, so callers need not check first.
int RemoveProtocolTab(CXTabCtrl& tabs)
{
    if (tabs.GetItemWnd(CString(kProtocolTab)) != nullptr)
        tabs.RemoveItem(kProtocolTab);
    return 1;
}

int EnableTabTools(CXTabCtrl& tabs, int enable)
{
    for (int i = 0; i < tabs.GetPageCount(); ++i) {
        // The cast passes over tabs whose window is of another class.
        auto* page = dynamic_cast<CVToolsInfoPage*>(tabs.GetItemWnd(i));
        if (page == nullptr || page->GetSafeHwnd() == nullptr)
            continue;
        for (int w = 0; w < page->GetWindowCount(); ++w)
            if (CWnd* window = page->GetWindowAt(w); window != nullptr && window->GetSafeHwnd() != nullptr)
                window->EnableWindow(enable != 0 ? TRUE : FALSE);
    }
    return 1;
}

} // namespace toolsinfo
