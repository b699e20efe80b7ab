#include "Fendrix/VUIDeleteImage.h"

CVUIDeleteImage::CVUIDeleteImage() : CVUIComponent(0) {}

CVUIDeleteImage::~CVUIDeleteImage() = default;
