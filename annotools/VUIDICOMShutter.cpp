#include "annotools/VUIDICOMShutter.h"

CVUIDICOMShutter::CVUIDICOMShutter() : CVUIComponent(0) {}

CVUIDICOMShutter::~CVUIDICOMShutter() = default;
