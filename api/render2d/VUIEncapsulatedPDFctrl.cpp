#include "api/render2d/VUIEncapsulatedPDFctrl.h"

CVUIEncapsulatedPDFctrl::CVUIEncapsulatedPDFctrl() : CVUIComponent(0) {}

CVUIEncapsulatedPDFctrl::~CVUIEncapsulatedPDFctrl() = default;
