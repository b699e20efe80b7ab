#include "Wendril/EXTabCtrlTheme.h"

CEXTabCtrlTheme::~CEXTabCtrlTheme() = default;

void CEXTabCtrlTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXTabCtrlTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXTabCtrlTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f)
        return;
    m_nTabExtension = static_cast<int>(m_nTabExtension * zoom);
    m_nMarginX = static_cast<int>(m_nMarginX * zoom);
    m_nMarginY = static_cast<int>(m_nMarginY * zoom);
}
