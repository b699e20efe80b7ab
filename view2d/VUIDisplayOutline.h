// The outline of a 2D view's image.
#pragma once

#include "api/render2d/VUIComponent.h"

class CVUIDisplayOutline : public CVUIComponent {
public:
    CVUIDisplayOutline();
    ~CVUIDisplayOutline() override;
};
