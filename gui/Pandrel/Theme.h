// The abstract theme of the older controls: a set of owned elements that Empty frees.
#pragma once

#include "Pandrel/PandrelExport.h"

namespace pandrel {

class PANDREL_EXPORT ITheme {
public:
    ITheme() = default;
    ITheme(const ITheme&) = default;
    ITheme& operator=(const ITheme&) = default;
    virtual ~ITheme() = default;
    virtual void Empty() = 0;
};

} // namespace pandrel
