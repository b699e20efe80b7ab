#include "Fendrix/VUIMagicGlass.h"

CVUIMagicGlass::CVUIMagicGlass() : CVUIComponent(0) {}

CVUIMagicGlass::~CVUIMagicGlass() = default;
