// The magnifying glass of a view.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIMagicGlass : public CVUIComponent {
public:
    CVUIMagicGlass();
    ~CVUIMagicGlass() override;
};
