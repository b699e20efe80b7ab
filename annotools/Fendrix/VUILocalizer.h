// The localizer cross of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUILocalizer : public CVUIComponent {
public:
    CVUILocalizer();
    ~CVUILocalizer() override;
};
