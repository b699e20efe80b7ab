// The scout line of an OCT series over its fundus image.
#pragma once

#include "api/render2d/VUIComponent.h"

class CVUIOPTScoutLine : public CVUIComponent {
public:
    CVUIOPTScoutLine();
    ~CVUIOPTScoutLine() override;
};
