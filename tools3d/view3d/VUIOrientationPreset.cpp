/*
 * Offers six preset buttons and writes the index of the pressed one, 0 to 5, as parameter 10057 in
 * the root view's parameter set. Whether the row shows is asked of IsEnableFromProperty, which
 * looks at the root view's property first and then at its batch and cine state.
 */
#include "view3d/VUIOrientationPreset.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/config/VProperties.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VUIBatch.h"
#include "api/render2d/VView.h"
#include "base/CodePage.h"
#include "base/UiLanguage.h"
#include "ui/GdiConst.h"

namespace voipreset {
constexpr unsigned int kPreset = 10057;
} // namespace voipreset

CVUIOrientationPreset::CVUIOrientationPreset() : CVUIVOIButtonRow({L"A", L"P", L"L", L"R", L"H", L"F"}, 16, 16) {}

BYTE CVUIOrientationPreset::CharSet() const
{
    return GetACP() == 932 || GetUserDefaultLangID() == 1041 ? SHIFTJIS_CHARSET : DEFAULT_CHARSET;
}

int CVUIOrientationPreset::IsEnableFromProperty(unsigned int id)
{
    CVView* root = RootView();
    // Starts at 1, so a missing manager, root view or property set leaves the row enabled.
    int enabled = 1;
    auto* manager = static_cast<IVPropertyManager*>(GetViewerObjectUI2(corbant::kViewerPropertyManager));
    CVProperties* properties = manager != nullptr && root != nullptr ? manager->GetProperties(root->GetStateName()) : nullptr;
    if (properties != nullptr)
        properties->GetProperty(id, &enabled, nullptr);
    if (enabled == 0)
        return 0;
    // While batch controls or cine are on, the property is not enough: the batch must also report
    // state 1.
    if (root == nullptr || (root->IsShowBatchControl() == 0 && root->GetCineFlag() == 0))
        return 1;
    CVUIBatch* batch = root->GetUIBatch();
    return batch != nullptr && batch->GetBatchState() == 1 ? 1 : 0;
}

void CVUIOrientationPreset::SelectButton(int index)
{
    CVParameter* parameter = ParameterOf(RootView());
    CVView* parent = ParentView();
    if (parameter == nullptr || index < 0 || index > 5)
        return;
    // The id is built for the parent view's component, not the root's.
    const int component = parent != nullptr ? parent->GetComponentID() : 0;
    int value = index;
    parameter->SetParam(CVParamIDGen::GenID(CString(), 0, voipreset::kPreset, component), &value, nullptr);
}
