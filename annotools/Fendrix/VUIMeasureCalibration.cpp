#include "Fendrix/VUIMeasureCalibration.h"

CVUIMeasureCalibration::CVUIMeasureCalibration() : CVUIComponent(0) {}

CVUIMeasureCalibration::~CVUIMeasureCalibration() = default;
