// The movie player of a view that shows an MPEG instance; idle until the view holds one.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CVUIMpegControl : public CVUIComponent {
public:
    CVUIMpegControl();
    ~CVUIMpegControl() override;
};
