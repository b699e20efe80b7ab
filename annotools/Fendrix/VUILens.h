// The lens of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUILens : public CVUIComponent {
public:
    CVUILens();
    ~CVUILens() override;
};
