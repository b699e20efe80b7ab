// The time-intensity curve annotation of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIAnnotateTIC : public CVUIComponent {
public:
    CVUIAnnotateTIC();
    ~CVUIAnnotateTIC() override;
};
