// The "OPTION" property set; its values wait for the options work.
#pragma once

#include "api/config/VProperties.h"

class CVOptionProperties : public CVProperties {
public:
    CVOptionProperties() : CVProperties(L"OPTION") {}
};
