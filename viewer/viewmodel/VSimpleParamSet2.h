// The parameter set of one fusion-view window: CVSimpleParamSet over fusion image parameters.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/VSimpleParamSet.h"

class HALVEX_EXPORT CVSimpleParamSet2 : public CVSimpleParamSet {
public:
    CVSimpleParamSet2();
    ~CVSimpleParamSet2() override;

protected:
    void CreateParam() override;
    int GetMarkFlag(CVParameter& param) override;
    void SetMarkFlag(CVParameter& param, int mark) override;
    int ResetImage(CVParameter& param, int kind, int redraw) override;
};
