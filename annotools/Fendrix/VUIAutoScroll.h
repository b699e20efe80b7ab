// The automatic scroll tool of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIAutoScroll : public CVUIComponent {
public:
    CVUIAutoScroll();
    ~CVUIAutoScroll() override;
};
