#include "Wendril/RFontSet.h"

#include "Wendril/EXResMngr.h"
#include "base/Archive.h"

namespace {
bool ValidState(int state) { return state >= 0 && state < CRFontSet::STATE_COUNT; }
} // namespace

void CRFontSet::SetFontID(int state, UINT id)
{
    if (ValidState(state))
        m_fontIds[state] = id;
}

UINT CRFontSet::GetFontID(int state) const { return ValidState(state) ? m_fontIds[state] : 0; }

void CRFontSet::SetFont(int state, CRFont* font)
{
    if (ValidState(state))
        m_fonts[state] = font;
}

CRFont* CRFontSet::GetFont(int state) const
{
    return ValidState(state) ? m_fonts[state] : nullptr;
}

void CRFontSet::ResolveFonts(const CEXResMngr* resMngr)
{
    for (int i = 0; i < STATE_COUNT; ++i)
        m_fonts[i] = resMngr ? resMngr->GetFont(m_fontIds[i]) : nullptr;
}

int CRFontSet::Serialize(CArchive& ar, CEXResMngr* resMngr)
{
    if (ar.IsStoring()) {
        for (const UINT id : m_fontIds)
            ar << id;
        return 1;
    }
    for (UINT& id : m_fontIds)
        ar >> id;
    ResolveFonts(resMngr);
    return 1;
}
