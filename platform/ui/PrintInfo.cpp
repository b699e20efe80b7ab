/*
 * Settles the page range of a run: the dialog's numbers count only under PrintRange, and a 0 there
 * falls back to the run's own limit.
 */
#include "ui/PrintInfo.h"

#include "ui/PrintDialog.h"

CPrintInfo::CPrintInfo() : m_pPD(std::make_unique<CPrintDialog>(FALSE)) {}

// Defined here because unique_ptr needs the complete CPrintDialog to delete it.
CPrintInfo::~CPrintInfo() = default;

UINT CPrintInfo::GetFromPage() const
{
    if (m_pPD != nullptr && m_pPD->PrintRange())
        return m_pPD->GetFromPage() > 0 ? static_cast<UINT>(m_pPD->GetFromPage()) : m_nMinPage;
    return m_nMinPage;
}

UINT CPrintInfo::GetToPage() const
{
    if (m_pPD != nullptr && m_pPD->PrintRange())
        return m_pPD->GetToPage() > 0 ? static_cast<UINT>(m_pPD->GetToPage()) : m_nMaxPage;
    return m_nMaxPage;
}
