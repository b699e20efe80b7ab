// The document pane of a view that shows an encapsulated PDF instance; idle until the view holds one.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"

class CORBANT_EXPORT CVUIEncapsulatedPDFctrl : public CVUIComponent {
public:
    CVUIEncapsulatedPDFctrl();
    ~CVUIEncapsulatedPDFctrl() override;
};
