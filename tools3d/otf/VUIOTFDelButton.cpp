/*
 * Removes the selected line through the parameter set and tells of the change only if the removal
 * reports 2.
 */
#include "otf/VUIOTFDelButton.h"

#include "Gorvane/VGorvaneBitmaps.h"
#include "otf/OTFView.h"

#include "api/framework/IVParameter.h"
#include "api/framework/OTFParamIds.h"

CVUIOTFDelButton::CVUIOTFDelButton()
    : CVUIOTFLineButton(4, CVGorvaneBitmaps::kOTFDeleteLine, CVGorvaneBitmaps::kOTFDeleteLinePressed)
{
}

int CVUIOTFDelButton::Act()
{
    IVParameter* params = CVOTFView::FindParamSet(this);
    if (params == nullptr)
        return 2;
    int lines = 0;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFLineCount), &lines, nullptr);
    // The last line is refused with a message and result 0.
    if (lines == 1) {
        Inform(9);
        return 0;
    }
    int selected = -1;
    params->GetParam(CVOTFView::CurrentId(params, corbant::kOTFSelectedLine), &selected, nullptr);
    // The starting value of -1 stands for no selection, so nothing is removed then.
    if (selected >= 0 &&
        params->SetParam(CVOTFView::CurrentId(params, corbant::kOTFRemoveLine), &selected, nullptr) == 2)
        TellChanged(params);
    return 2;
}
