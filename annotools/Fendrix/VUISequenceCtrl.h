// The sequence control of a view: the previous and next sequence of a multi-sequence series.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUISequenceCtrl : public CVUIComponent {
public:
    CVUISequenceCtrl();
    ~CVUISequenceCtrl() override;
    int ChangeSequence(int step);
    int ChangeSequenceMode();
};
