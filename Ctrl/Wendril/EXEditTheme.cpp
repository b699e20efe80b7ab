#include "Wendril/EXEditTheme.h"

CEXEditTheme::~CEXEditTheme() = default;

void CEXEditTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXEditTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXEditTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f) return;
    m_nBorderWidth = static_cast<int>(m_nBorderWidth * zoom);
    m_nBorderHeight = static_cast<int>(m_nBorderHeight * zoom);
}
