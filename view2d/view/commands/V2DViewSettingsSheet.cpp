// The 2D settings sheet of the view (command 101): the four settings pages over the 2D
// settings, and the display settings taken into the view's parameters after OK.
#include "view2d/V2DView.h"

#include "Wendril/EXResMngr.h"
#include "api/config/VProperties.h"
#include "api/dialogs/XSheetForProperties.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "ui/ResourceModule.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DPageForCommonProperty.h"
#include "view2d/V2DPageForCommonProperty2.h"
#include "view2d/V2DPageForDemographic.h"
#include "view2d/V2DPageForResetProperty.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DSyncManager.h"

namespace v2dviewsettingssheet {

// Shows a modal sheet of four settings pages and, after OK, copies the stored "2D" properties into
// the view's parameter set. The pages are built by SettingsPages, themed and added in a fixed
// order. The values are read back from the property manager and not from the pages, so the pages
// must have stored them by the time DoModal returns. Then come the parameters of the whole set,
// the per-image VOI value, a broadcast through the sync manager and a redraw.
constexpr UINT kSheetTheme = 916000022;
constexpr UINT kPageTheme = 909000022;

// Display settings and the view parameters they become, in the order they are set.
constexpr struct {
    UINT property;
    UINT param;
} kDisplaySettings[] = {{10104, 31082}, {10103, 31080}, {10105, 31078}, {10102, 31079}, {10101, 31081}, {10100, 31083},
                        {10136, 31085}, {10137, 31084}, {10135, 31076}, {10134, 31087}, {10133, 31088}};
constexpr UINT kVoiProperty = 10129;
constexpr UINT kVoiParam = 31112;
constexpr UINT kDemographicProperty = 10105;

int ReadSheetSetting(CVProperties& settings, UINT id)
{
    // An unknown property leaves the value at 0, which the caller then applies like any other
    // setting.
    int value = 0;
    settings.GetProperty(id, &value, nullptr);
    return value;
}

// The pages of the sheet, made with the plug-in's module in front.
struct SettingsPages {
    SettingsPages()
    {
        // The current resource handle is saved even when no plug-in module is found, so the
        // restore below is right in both cases. Without it, later resource lookups of the program
        // would go on searching the plug-in's module.
        const HINSTANCE previous = AfxGetResourceHandle();
        if (HINSTANCE module = ::Get2DModuleInstance())
            AfxSetResourceHandle(module);
        demographic = std::make_unique<CV2DPageForDemographic>(CString(L"DICOM Display"));
        common = std::make_unique<CV2DPageForCommonProperty>(CString(L"Common1"));
        common2 = std::make_unique<CV2DPageForCommonProperty2>(CString(L"Common2"));
        reset = std::make_unique<CV2DPageForResetProperty>(CString(L"Reset"));
        AfxSetResourceHandle(previous);
    }
    std::unique_ptr<CV2DPageForDemographic> demographic;
    std::unique_ptr<CV2DPageForCommonProperty> common;
    std::unique_ptr<CV2DPageForCommonProperty2> common2;
    std::unique_ptr<CV2DPageForResetProperty> reset;
};

} // namespace v2dviewsettingssheet

// Returns -1 without a window. Cancel, missing settings and a completed update all return 2, so
// the caller cannot tell them apart.
int CV2DView::ShowSettingsSheet()
{
    namespace s = v2dviewsettingssheet;
    CVWnd* window = Geometry().PaneWindow();
    if (window == nullptr)
        return -1;
    CRect rect;
    window->GetWindowRect(&rect);
    // The resource manager is looked up by the window's centre point. Without one the sheet opens
    // at zoom 1.0 and no themes are set.
    auto* resources = static_cast<CEXResMngr*>(GetResManager(rect.CenterPoint()));
    ZeltoTraceEx(L"01. Root : %x\n", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(GetRoot())));
    CString fuName;
    GetFUName(fuName);
    CXSheetForProperties sheet(fuName, GetStateName(), nullptr, 0, resources != nullptr ? resources->GetZoom() : 1.0F);
    if (resources != nullptr)
        sheet.SetTheme(resources->GetTheme(s::kSheetTheme));
    s::SettingsPages pages;
    // The array only borrows the pages; they stay owned by the pages object, which has to live
    // through DoModal.
    CEXPropertyPage* ordered[] = {pages.demographic.get(), pages.common.get(), pages.common2.get(), pages.reset.get()};
    for (CEXPropertyPage* page : ordered) {
        if (resources != nullptr)
            page->SetTheme(resources->GetTheme(s::kPageTheme));
        sheet.AddPage(page);
    }
    if (sheet.DoModal() != IDOK)
        return 2;
    auto* manager = static_cast<IVPropertyManager*>(::GetHostViewerObject(corbant::kViewerPropertyManager));
    CVProperties* settings = manager != nullptr ? manager->GetProperties(L"2D") : nullptr;
    CV2DParamSet* set = Geometry().GetRelatedParamSet();
    if (settings == nullptr || set == nullptr)
        return 2;
    // The eleven display parameters are set between lock and unlock. An early return added inside
    // this stretch would leave the set locked.
    set->LockNofify(1);
    for (const auto& setting : s::kDisplaySettings) {
        int value = s::ReadSheetSetting(*settings, setting.property);
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, setting.param, -1), &value, nullptr);
    }
    set->LockNofify(0);
    int voi = s::ReadSheetSetting(*settings, s::kVoiProperty);
    // The VOI setting is a parameter of each image, so the one value is written under every image
    // index, where the display settings use index -1.
    for (int i = 0; i < set->GetImageCount(); ++i)
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, s::kVoiParam, i), &voi, nullptr);
    // The same property was already set on this view through the table (10105 to 31078); this call
    // hands its value to the sync manager as well.
    CV2DSyncManager::Instance().BroadcastValue(s::ReadSheetSetting(*settings, s::kDemographicProperty), nullptr, 1);
    ReDrawView(-1);
    return 2;
}
