// The mark a view shows over an image marked as deleted.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIDeleteImage : public CVUIComponent {
public:
    CVUIDeleteImage();
    ~CVUIDeleteImage() override;
};
