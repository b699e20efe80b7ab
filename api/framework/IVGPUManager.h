// What the imaging library asks of the viewer shell's graphics-card manager (viewer object 5025).
#pragma once

#include "api/host/ObjectIds.h"
#include "base/CString.h"

class IVGPUManager {
public:
    virtual ~IVGPUManager() = default;
    // Releases the card's half-float volume of the series, if it has one.
    virtual void DestroyHalfVolume(CString seriesUID) = 0;
};
