// The spine labels of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class CVView;

class FENDRIX_EXPORT CVUISpineLabel : public CVUIComponent {
public:
    explicit CVUISpineLabel(CVView* view);
    ~CVUISpineLabel() override;
    int Property();
};
