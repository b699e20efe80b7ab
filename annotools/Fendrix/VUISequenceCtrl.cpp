#include "Fendrix/VUISequenceCtrl.h"

CVUISequenceCtrl::CVUISequenceCtrl() : CVUIComponent(0) {}

CVUISequenceCtrl::~CVUISequenceCtrl() = default;

int CVUISequenceCtrl::ChangeSequence(int step)
{
    (void)step;
    return 0;
}

int CVUISequenceCtrl::ChangeSequenceMode()
{
    return 0;
}
