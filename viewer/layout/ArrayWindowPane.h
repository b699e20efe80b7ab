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
    int GetSize() const { return static_cast<int>(m_panes.size()); }
    int GetFurtherSize() const { return static_cast<int>(m_further.size()); }
    void RemoveAll();

private:
    int m_nCounter = 0;
    std::vector<_WINDOWPANE_INFO> m_panes;
    std::vector<_WINDOWPANE_INFO> m_further;
};
