/*
 * Frees the theme's owned pictures and font, and places the channel in a client rectangle from the
 * theme's margins.
 */
#include "Pandrel/OMultiSliderTheme.h"

namespace pandrel {

void COMultiSlider_Theme::Empty()
{
    delete m_pBackground;
    delete m_pFont;
    delete m_pChannel;
    delete m_pStartGrip;
    delete m_pEndGrip;
    delete m_pSelGrip;
    // Nulled pointers make a second Empty delete nothing.
    m_pBackground = m_pChannel = nullptr;
    m_pFont = nullptr;
    m_pStartGrip = m_pEndGrip = m_pSelGrip = nullptr;
}

CRect COMultiSlider_Theme::GetChannelRect(const CRect& client) const
{
    // Top margin 10, height above 0 and gap 0 put the channel 10 below the client's top.
    const int top = client.top + m_nTopMargin + static_cast<int>(m_nHeightAbove) + m_nGap;
    return CRect(client.left + m_nMargin, top, client.right - m_nMargin, top + m_nChannelHeight);
}

} // namespace pandrel
