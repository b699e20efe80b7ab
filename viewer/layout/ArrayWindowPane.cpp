#include "viewer/layout/ArrayWindowPane.h"

#include "base/Exception.h"

int CArrayWindowPane::Add(const _WINDOWPANE_INFO& pane)
{
    m_panes.push_back(pane);
    return GetSize() - 1;
}

int CArrayWindowPane::AddFurther(const _WINDOWPANE_INFO& pane)
{
    m_further.push_back(pane);
    return GetFurtherSize() - 1;
}

_WINDOWPANE_INFO CArrayWindowPane::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        throw CInvalidArgException();
    return m_panes[static_cast<size_t>(index)];
}

_WINDOWPANE_INFO CArrayWindowPane::GetPane(int index) const
{
    if (index >= 0 && index < GetSize())
        return m_panes[static_cast<size_t>(index)];
    if (index >= GetSize() && index < GetSize() + GetFurtherSize())
        return m_further[static_cast<size_t>(index - GetSize())];
    return _WINDOWPANE_INFO();
}

void CArrayWindowPane::RemoveAll()
{
    m_panes.clear();
    m_further.clear();
}
