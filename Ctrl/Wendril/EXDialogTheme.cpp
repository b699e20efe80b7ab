#include "Wendril/EXDialogTheme.h"

CEXDialogTheme::~CEXDialogTheme() = default;

void CEXDialogTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXDialogTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXDialogTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f)
        return;
    m_nBorderWidth = static_cast<UINT>(m_nBorderWidth * zoom);
    m_nCaptionHeight = static_cast<UINT>(m_nCaptionHeight * zoom);
    m_nSysButtonGap = static_cast<UINT>(m_nSysButtonGap * zoom);
    m_nSysButtonRightMargin = static_cast<UINT>(m_nSysButtonRightMargin * zoom);
}
