// The DICOM text overlay of a 2D view (patient, study and image values in the corners).
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CV2DUIDisplayDICOM : public CVUIComponent {
public:
    CV2DUIDisplayDICOM();
    ~CV2DUIDisplayDICOM() override;
};
