// The older tab control: the class library's tab control under a name of its own.
#pragma once

#include "Pandrel/PandrelExport.h"
#include "ui/TabCtrl.h"

namespace pandrel {

class PANDREL_EXPORT COTab : public CTabCtrl {
public:
    COTab() = default;
    ~COTab() override = default;
};

} // namespace pandrel
