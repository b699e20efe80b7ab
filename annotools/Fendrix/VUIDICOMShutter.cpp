#include "Fendrix/VUIDICOMShutter.h"

CVUIDICOMShutter::CVUIDICOMShutter() : CVUIComponent(0) {}

CVUIDICOMShutter::~CVUIDICOMShutter() = default;
