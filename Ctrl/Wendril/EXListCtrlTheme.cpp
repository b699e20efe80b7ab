#include "Wendril/EXListCtrlTheme.h"

CEXListCtrlTheme::~CEXListCtrlTheme() = default;

void CEXListCtrlTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXListCtrlTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXListCtrlTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f)
        return;
    m_nCellMargin = static_cast<int>(m_nCellMargin * zoom);
}
