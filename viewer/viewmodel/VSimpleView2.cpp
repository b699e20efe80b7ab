/*
 * Draws the marks over the image, passes a percentage along when fitting, and asks the parameter
 * set whether window mode may change the cursor.
 */
#include "viewer/viewmodel/VSimpleView2.h"

#include "Fendrix/VUIConfidentialImage.h"
#include "Fendrix/VUIErrorImage.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VParamIDGen.h"
#include "api/render2d/V2DUIDisplayImage.h"
#include "viewer/viewmodel/SimpleViewIds.h"

CVSimpleView2::CVSimpleView2(int index) : CVSimpleViewBase(index)
{
    CVUIComponent* const topFirst[] = {m_confidential, m_error, m_display};
    AddMarks(topFirst, 3);
}

CVSimpleView2::~CVSimpleView2() = default;

bool CVSimpleView2::ShowsWindowCursor()
{
    int percent = 0;
    if (IVParameter* set = ParamSet())
        set->GetParam(CVParamIDGen::GenID(CString(L"2D"), simpleview::kBlendPercent, ParamIndex()), &percent, nullptr);
    // Only the cursor depends on this; Dragging sends the window step either way. Without a set,
    // percent stays 0 and the cursor is kept.
    return percent == 1 || percent == 100;
}

int CVSimpleView2::FitToView(int percent)
{
    RECT rect = m_position;
    return SendToSet(simpleview::kFit, &rect, &percent);
}
