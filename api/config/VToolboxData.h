// One toolbox of the toolbox data manager: its items in order.
#pragma once

#include "api/framework/CorbantExport.h"

struct _TOOLBOXITEM;

class CORBANT_EXPORT CVToolboxData {
public:
    virtual ~CVToolboxData() = default;
    // Inserts a copy of the item at the position (appended past the end); 1.
    virtual int AddToolboxItem(const _TOOLBOXITEM& item, int position) = 0;
};
