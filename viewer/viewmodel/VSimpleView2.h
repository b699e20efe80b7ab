// The fusion view: two images blended in one cell; drags in window mode window the image the
// blend shows alone.
#pragma once

#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/VSimpleViewBase.h"

class HALVEX_EXPORT CVSimpleView2 : public CVSimpleViewBase {
public:
    explicit CVSimpleView2(int index = 0);
    ~CVSimpleView2() override;

    int FitToView(int percent);

protected:
    CVSimpleViewBase* MakeCell(int index) override { return new CVSimpleView2(index); }
    bool ShowsWindowCursor() override;
};
