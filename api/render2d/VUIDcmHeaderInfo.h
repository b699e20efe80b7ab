// The DICOM header panel of a 2D view.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CVUIDcmHeaderInfo : public CVUIComponent {
public:
    CVUIDcmHeaderInfo();
    ~CVUIDcmHeaderInfo() override;
};
