#include "Wendril/EXButtonTheme.h"

CEXButtonTheme::~CEXButtonTheme() = default;

void CEXButtonTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXButtonTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXButtonTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f) return;
    m_nMarginX = static_cast<int>(m_nMarginX * zoom);
    m_nMarginY = static_cast<int>(m_nMarginY * zoom);
}
