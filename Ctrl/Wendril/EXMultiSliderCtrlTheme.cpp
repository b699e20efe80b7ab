#include "Wendril/EXMultiSliderCtrlTheme.h"

#include "Wendril/IImage.h"
#include "Wendril/RFont.h"
#include "Wendril/RGrip.h"

CEXMultiSliderCtrlTheme::~CEXMultiSliderCtrlTheme() = default;

void CEXMultiSliderCtrlTheme::Empty()
{
    delete m_pImageBk;
    delete m_pFontLabel;
    delete m_pImageChannel;
    delete m_pGripStart;
    delete m_pGripEnd;
    delete m_pGripSel;
    m_pImageBk = nullptr;
    m_pFontLabel = nullptr;
    m_pImageChannel = nullptr;
    m_pGripStart = m_pGripEnd = m_pGripSel = nullptr;
}

// The theme has no contents in the registry file: it reads back default-constructed.
void CEXMultiSliderCtrlTheme::Serialize(CArchive&, CEXResMngr*) {}

void CEXMultiSliderCtrlTheme::FitToZoom(float zoom)
{
    if (zoom == 1.0f) return;
    m_nSideMargin = static_cast<int>(m_nSideMargin * zoom);
    m_nTopMargin = static_cast<int>(m_nTopMargin * zoom);
    m_nLabelHeight = static_cast<UINT>(m_nLabelHeight * zoom);
    m_nLabelGap = static_cast<UINT>(m_nLabelGap * zoom);
    m_nChannelHeight = static_cast<UINT>(m_nChannelHeight * zoom);
}

CRect CEXMultiSliderCtrlTheme::GetChannelRect(CRect client) const
{
    const int top = client.top + m_nTopMargin + static_cast<int>(m_nLabelHeight + m_nLabelGap);
    return CRect(client.left + m_nSideMargin, top, client.right - m_nSideMargin,
                 top + static_cast<int>(m_nChannelHeight));
}
