// The multi-slider's theme: background, channel and the three grip pictures, with the
// channel's margins. The elements are owned; Empty frees them, the destructor does not, and a
// copy shares them (only one copy may be emptied).
#pragma once

#include "Pandrel/RFont.h"
#include "Pandrel/RGrip.h"
#include "Pandrel/Theme.h"

namespace pandrel {

class PANDREL_EXPORT COMultiSlider_Theme : public ITheme {
public:
    COMultiSlider_Theme() = default;
    COMultiSlider_Theme(const COMultiSlider_Theme&) = default;
    COMultiSlider_Theme& operator=(const COMultiSlider_Theme&) = default;
    ~COMultiSlider_Theme() override = default;

    void Empty() override;
    // The channel of a client rectangle.
    CRect GetChannelRect(const CRect& client) const;

    IImage* m_pBackground = nullptr;
    int m_nMargin = 5;
    int m_nTopMargin = 5;
    CRFont* m_pFont = nullptr;
    UINT m_nHeightAbove = 0;
    int m_nGap = 5;
    IImage* m_pChannel = nullptr;
    int m_nChannelHeight = 3;
    CRGrip* m_pStartGrip = nullptr;
    CRGrip* m_pEndGrip = nullptr;
    CRGrip* m_pSelGrip = nullptr;
};

} // namespace pandrel
