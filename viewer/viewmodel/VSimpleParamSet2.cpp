/*
 * Supplies fusion image parameters to the base set and reaches their mark flags and view reset
 * through a checked downcast; a parameter of another type yields 0 and ignores writes.
 */
#include "viewer/viewmodel/VSimpleParamSet2.h"

#include "viewer/viewmodel/VSimpleParam2.h"

CVSimpleParamSet2::CVSimpleParamSet2() = default;

CVSimpleParamSet2::~CVSimpleParamSet2() = default;

void CVSimpleParamSet2::CreateParam()
{
    // The count before the append is the new index: 0, then 1.
    AddComponent(new CVSimpleParam2(GetComponentCount()));
}

int CVSimpleParamSet2::GetMarkFlag(CVParameter& param)
{
    auto* image = dynamic_cast<CVSimpleParam2*>(&param);
    return image != nullptr ? image->GetMarkFlag() : 0;
}

void CVSimpleParamSet2::SetMarkFlag(CVParameter& param, int mark)
{
    if (auto* image = dynamic_cast<CVSimpleParam2*>(&param))
        image->SetMarkFlag(mark);
}

int CVSimpleParamSet2::ResetImage(CVParameter& param, int kind, int redraw)
{
    auto* image = dynamic_cast<CVSimpleParam2*>(&param);
    return image != nullptr ? image->ResetView(kind, redraw) : 0;
}
