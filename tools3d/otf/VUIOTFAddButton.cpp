#include "otf/VUIOTFAddButton.h"

#include "otf/OTFView.h"

#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"

CVUIOTFAddButton::CVUIOTFAddButton() : CVUIOTFLineButton(29, 7014, 7015) {}

int CVUIOTFAddButton::Act()
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return 2;
    int lines = 0;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLineCount), &lines, nullptr);
    if (lines >= kMaxLines) {
        Inform(8);
        return 0;
    }
    int trapezoid = 3;
    if (params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFAddLine), &trapezoid, nullptr) == 2)
        TellChanged(params);
    return 2;
}
