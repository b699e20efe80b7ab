#include "Wendril/EXProgressCtrlTheme.h"

CEXProgressCtrlTheme::~CEXProgressCtrlTheme() = default;

void CEXProgressCtrlTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXProgressCtrlTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXProgressCtrlTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f) return;
    m_nInsetX = static_cast<int>(m_nInsetX * zoom);
    m_nInsetY = static_cast<int>(m_nInsetY * zoom);
    m_wBlockLength = static_cast<WORD>(m_wBlockLength * zoom);
    m_wBlockGap = static_cast<WORD>(m_wBlockGap * zoom);
}
