// The stacking order of the top-level windows, kept by the layer because Qt does not tell it.
// As on Windows, a window stays above the window that owns it.
#pragma once

#include "ui/WinDef.h"

#include <vector>

namespace ui::detail {

class TopLevelStack {
public:
    using OwnerOf = HWND (*)(HWND);

    // Every window in the order, topmost first.
    const std::vector<HWND>& Order() const { return m_order; }

    void Remove(HWND hwnd);
    void PutAtBottom(HWND hwnd);
    // Puts the window on top and the windows it owns, directly or through others, above it,
    // each above its owner and otherwise in their present order. The windows moved, bottom
    // first, the order in which to raise them on the screen.
    std::vector<HWND> Raise(HWND hwnd, OwnerOf ownerOf);

private:
    void Group(HWND hwnd, OwnerOf ownerOf, std::vector<HWND>& seen, std::vector<HWND>& out) const;

    std::vector<HWND> m_order;
};

}  // namespace ui::detail
