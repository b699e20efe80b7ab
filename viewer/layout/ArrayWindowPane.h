// The window panes of one virtual monitor as the layout parameter returns them: the panes of
// its layout and further panes.
#pragma once

#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class HALVEX_EXPORT CArrayWindowPane {
public:
    CArrayWindowPane() = default;
    virtual ~CArrayWindowPane() = default;

    int Add(const _WINDOWPANE_INFO& pane);
    int AddFurther(const _WINDOWPANE_INFO& pane);
    // Raises the invalid-argument exception for an index outside the layout's panes.
    _WINDOWPANE_INFO GetAt(int index) const;
    // Counts over both arrays; past both a record with the construction values.
    _WINDOWPANE_INFO GetPane(int index) const;
    // Counts over both arrays; an index past both does nothing.
    void SetPaneAt(int index, const _WINDOWPANE_INFO& pane);
    // A new record outside the parked panes.
    _WINDOWPANE_INFO GetParkedPane(int index) const;
    // A new record when no pane is shown.
    _WINDOWPANE_INFO GetLastPane() const;
    // The frames of the shown panes, in order of first appearance.
    std::vector<int> GetViewerFrames() const;
    // Keeps one parked pane per function-unit name (any case), so that a returning unit gets
    // its property and shown flag back. The position in the parked panes, 0 when one of the
    // unit was parked already.
    int ParkPane(_WINDOWPANE_INFO pane);
    // Index -1 parks; otherwise replaces the shown pane at Index or appends, and the unit's
    // parked pane goes.
    void SetPane(const _WINDOWPANE_INFO& pane);
    // Parks the replaced pane with the new pane's shown flag; nothing outside the shown panes.
    void ReplacePane(int position, const _WINDOWPANE_INFO& pane);
    int GetSize() const { return static_cast<int>(m_panes.size()); }
    int GetFurtherSize() const { return static_cast<int>(m_further.size()); }
    void RemoveAll();

private:
    // Part of the record the layout parameter hands out; nothing counts with it.
    [[maybe_unused]] int m_nCounter = 0;
    std::vector<_WINDOWPANE_INFO> m_panes;
    std::vector<_WINDOWPANE_INFO> m_further;
};
