/*
 * Keeps the panes of a layout in two lists, the shown ones and the further, parked ones. Some
 * methods address both lists with one running index, in which the parked panes follow the shown
 * ones. SetPane and ReplacePane move units between the lists by function-unit name, ignoring case,
 * and mark a parked record with Index -1. Reads return copies, so a change takes effect only when
 * the record is written back.
 */
#include "viewer/layout/ArrayWindowPane.h"

#include "base/Exception.h"

#include <algorithm>

int CArrayWindowPane::Add(const _WINDOWPANE_INFO& pane)
{
    m_panes.push_back(pane);
    return GetSize() - 1;
}

// Unlike ParkPane, neither looks for a record of the same unit nor changes Index.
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
    // With 3 shown and 2 further panes, index 4 is further pane 4 - 3 = 1, and index 5 is past
    // both.
    if (index >= GetSize() && index < GetSize() + GetFurtherSize())
        return m_further[static_cast<size_t>(index - GetSize())];
    return _WINDOWPANE_INFO();
}

void CArrayWindowPane::RemoveAll()
{
    m_panes.clear();
    m_further.clear();
}

void CArrayWindowPane::SetPaneAt(int index, const _WINDOWPANE_INFO& pane)
{
    if (index >= 0 && index < GetSize())
        m_panes[static_cast<size_t>(index)] = pane;
    else if (index >= GetSize() && index < GetSize() + GetFurtherSize())
        m_further[static_cast<size_t>(index - GetSize())] = pane;
}

_WINDOWPANE_INFO CArrayWindowPane::GetParkedPane(int index) const
{
    return index >= 0 && index < GetFurtherSize() ? m_further[static_cast<size_t>(index)] : _WINDOWPANE_INFO();
}

_WINDOWPANE_INFO CArrayWindowPane::GetLastPane() const
{
    return m_panes.empty() ? _WINDOWPANE_INFO() : m_panes.back();
}

std::vector<int> CArrayWindowPane::GetViewerFrames() const
{
    std::vector<int> frames;
    // Frames 2, 0, 2 give 2, 0.
    for (const _WINDOWPANE_INFO& pane : m_panes)
        if (std::find(frames.begin(), frames.end(), pane.ViewerFrmIndex) == frames.end())
            frames.push_back(pane.ViewerFrmIndex);
    return frames;
}

int CArrayWindowPane::ParkPane(_WINDOWPANE_INFO pane)
{
    // The record parked first wins; the new one is dropped, not merged.
    for (const _WINDOWPANE_INFO& parked : m_further)
        if (parked.FUName.CompareNoCase(pane.FUName) == 0)
            return 0;
    pane.Index = -1;
    m_further.push_back(pane);
    return GetFurtherSize() - 1;
}

void CArrayWindowPane::SetPane(const _WINDOWPANE_INFO& pane)
{
    if (pane.Index == -1) {
        ParkPane(pane);
        return;
    }
    if (pane.Index >= 0 && pane.Index < GetSize())
        m_panes[static_cast<size_t>(pane.Index)] = pane;
    else
        m_panes.push_back(pane);
    // A parked record left behind would make ParkPane drop the newer one when the unit leaves
    // again.
    const auto parked = std::find_if(m_further.begin(), m_further.end(), [&pane](const _WINDOWPANE_INFO& each) {
        return each.FUName.CompareNoCase(pane.FUName) == 0;
    });
    if (parked != m_further.end())
        m_further.erase(parked);
}

void CArrayWindowPane::ReplacePane(int position, const _WINDOWPANE_INFO& pane)
{
    if (position < 0 || position >= GetSize())
        return;
    // Copied before the slot is overwritten, because the old pane is parked at the end.
    _WINDOWPANE_INFO old = m_panes[static_cast<size_t>(position)];
    m_panes[static_cast<size_t>(position)] = pane;
    // A unit that comes back to the pane is shown, no longer parked: its parked record would
    // keep the settings it had when it left.
    if (old.FUName.CompareNoCase(pane.FUName) != 0) {
        const auto parked = std::find_if(m_further.begin(), m_further.end(), [&pane](const _WINDOWPANE_INFO& each) {
            return each.FUName.CompareNoCase(pane.FUName) == 0;
        });
        if (parked != m_further.end())
            m_further.erase(parked);
    }
    old.Index = -1;
    old.Show = pane.Show;
    ParkPane(old);
}
