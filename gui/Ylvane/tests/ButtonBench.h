// A parent window with bitmap strips for the button tests, and what its buttons notify.
#pragma once

#include "TestSupport.h"

#include "ui/Wnd.h"

#include <vector>

namespace ylvane_test {

constexpr UINT kFiveCellStrip = 7001;   // 100 x 20: red, green, blue, yellow, grey
constexpr UINT kOneCellStrip = 7002;    // 20 x 20 cyan
constexpr UINT kStackedStrip = 7003;    // 20 x 100: the five cells stacked
constexpr UINT kToolbarStrip = 7004;    // 48 x 24: two 24-pixel icons on magenta
constexpr UINT kToggleStrip = 7005;     // 80 x 40: four toggle images, two image sets

constexpr std::uint32_t kCellColours[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x808080};
constexpr std::uint32_t kIconColour = 0x204080;
constexpr std::uint32_t kMagenta = 0xFF00FF;

class CButtonBench : public CWnd {
public:
    // Registers the strips (once) and opens the parent at that screen position.
    CButtonBench(int x, int y, int width, int height);
    ~CButtonBench() override;

    HINSTANCE Strips() const { return m_strips; }
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    std::vector<NMHDR> notes;

private:
    HINSTANCE m_strips;
};

} // namespace ylvane_test
