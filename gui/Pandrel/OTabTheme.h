// The older tab control's theme: three owned elements, none at first. Empty frees them; a
// copy shares them.
#pragma once

#include "Pandrel/IImage.h"
#include "Pandrel/Theme.h"

namespace pandrel {

class PANDREL_EXPORT COTab_Theme : public ITheme {
public:
    COTab_Theme() = default;
    COTab_Theme(const COTab_Theme&) = default;
    COTab_Theme& operator=(const COTab_Theme&) = default;
    ~COTab_Theme() override = default;

    void Empty() override;

    IImage* m_pElements[3] = {nullptr, nullptr, nullptr};
};

} // namespace pandrel
