#include "Fendrix/VUIAnnotateTIC.h"

CVUIAnnotateTIC::CVUIAnnotateTIC() : CVUIComponent(0) {}

CVUIAnnotateTIC::~CVUIAnnotateTIC() = default;
