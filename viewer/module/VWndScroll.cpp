#include "viewer/module/VWndScroll.h"
