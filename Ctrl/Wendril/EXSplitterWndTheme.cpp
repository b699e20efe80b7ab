#include "Wendril/EXSplitterWndTheme.h"

CEXSplitterWndTheme::~CEXSplitterWndTheme() = default;

void CEXSplitterWndTheme::Empty() {}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXSplitterWndTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXSplitterWndTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f) return;
    for (int* size : {&m_cxSplitter, &m_cySplitter, &m_cxBorderShare, &m_cyBorderShare, &m_cxBorder, &m_cyBorder,
                      &m_cxSplitterGap, &m_cySplitterGap})
        *size = static_cast<int>(*size * zoom);
}
