#include "Wendril/EXComboBoxTheme.h"

CEXComboBoxTheme::~CEXComboBoxTheme() = default;

void CEXComboBoxTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXComboBoxTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXComboBoxTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f) return;
    m_nMarginX = static_cast<int>(m_nMarginX * zoom);
    m_nMarginY = static_cast<int>(m_nMarginY * zoom);
}
