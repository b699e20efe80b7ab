#include "api/render2d/VUIMpegControl.h"

CVUIMpegControl::CVUIMpegControl() : CVUIComponent(0) {}

CVUIMpegControl::~CVUIMpegControl() = default;
