/*
 * Supplies the runtime class information that DECLARE_DYNAMIC declares in the header.
 */
#include "Wendril/UItemData4TabCtrl.h"

IMPLEMENT_DYNAMIC(CUItemData4TabCtrl, CObject)
