/*
 * Adds a trapezoid line to the current transfer function through the parameter set, unless the
 * line limit is reached.
 */
#include "otf/VUIOTFAddButton.h"

#include "Gorvane/VGorvaneBitmaps.h"
#include "otf/OTFView.h"

#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"

CVUIOTFAddButton::CVUIOTFAddButton()
    : CVUIOTFLineButton(29, CVGorvaneBitmaps::kOTFAddLine, CVGorvaneBitmaps::kOTFAddLinePressed)
{
}

int CVUIOTFAddButton::Act()
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return 2;
    int lines = 0;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLineCount), &lines, nullptr);
    // At the limit the user is informed and 0 is returned without any parameter being set.
    if (lines >= kMaxLines) {
        Inform(8);
        return 0;
    }
    int trapezoid = 3;
    // Listeners are told only when the set call reports 2.
    if (params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFAddLine), &trapezoid, nullptr) == 2)
        TellChanged(params);
    return 2;
}
