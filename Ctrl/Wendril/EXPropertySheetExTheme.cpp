#include "Wendril/EXPropertySheetExTheme.h"

CEXPropertySheetExTheme::~CEXPropertySheetExTheme() = default;

void CEXPropertySheetExTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXPropertySheetExTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXPropertySheetExTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f)
        return;
    m_nPageListWidth = static_cast<int>(m_nPageListWidth * zoom);
}
