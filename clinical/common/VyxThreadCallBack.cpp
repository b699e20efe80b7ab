#include "common/VyxThreadCallBack.h"

VyxThreadCallBack::~VyxThreadCallBack() = default;
