#include "Wendril/EXScrollBarTheme.h"

CEXScrollBarTheme::~CEXScrollBarTheme() = default;

void CEXScrollBarTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXScrollBarTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXScrollBarTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f)
        return;
    m_nSizeX = static_cast<int>(m_nSizeX * zoom);
    m_nSizeY = static_cast<int>(m_nSizeY * zoom);
}
