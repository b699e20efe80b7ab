// The display shutter of a view read from the image's DICOM shutter attributes.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "api/render2d/VUIComponent.h"

class FENDRIX_EXPORT CVUIDICOMShutter : public CVUIComponent {
public:
    CVUIDICOMShutter();
    ~CVUIDICOMShutter() override;
};
