// A named zoom step of the 2D view's menu and its settings list.
#pragma once

#include "base/CString.h"

// zoom is a factor: 0.5 shows an image at half size.
struct _ZOOM_TO {
    CString name;
    float zoom = 0.0F;
};
