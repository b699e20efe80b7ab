// The movie player of a view that shows an MPEG instance; idle until the view holds one.
#pragma once

#include "api/framework/CorbantExport.h"
#include "api/render2d/VUIComponent.h"
#include "ui/WinDef.h"

class CORBANT_EXPORT CVUIMpegControl : public CVUIComponent {
public:
    CVUIMpegControl();
    ~CVUIMpegControl() override;
    // A slider window of the player reports its rounded grip value; 0 until the player has one.
    virtual int ProcessSliderAction(HWND slider, int value) { (void)slider; (void)value; return 0; }
};
