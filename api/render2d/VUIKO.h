// The key-object marks of a 2D view.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CVUIKO : public CVUIComponent {
public:
    CVUIKO();
    ~CVUIKO() override;
};
