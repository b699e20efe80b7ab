// The object picker of a 2D view: the last component a click reaches.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CV2DUIObjectPick : public CVUIComponent {
public:
    CV2DUIObjectPick();
    ~CV2DUIObjectPick() override;
};
