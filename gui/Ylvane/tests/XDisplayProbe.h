// The test's own connection to the X server: what the screen shows and which cursor is on a
// point, read outside the program's window layer. Tests that need a real X server run
// themselves again on a fresh Xvfb display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ylvane_test {

// True in the process that runs on Xvfb.
bool UnderXvfb();
// Runs the current test again in a child process on its own Xvfb display and reports the
// child's result; skips when Xvfb cannot be used here.
void RunCurrentTestUnderXvfb();

struct CursorImage {
    int width = 0;
    int height = 0;
    std::string name;
    std::vector<std::uint32_t> argb;
    bool operator==(const CursorImage& other) const = default;
};

class XDisplayProbe {
public:
    XDisplayProbe();
    ~XDisplayProbe();
    XDisplayProbe(const XDisplayProbe&) = delete;
    XDisplayProbe& operator=(const XDisplayProbe&) = delete;

    bool Ok() const;
    // 0x00RRGGBB of a screen pixel.
    std::uint32_t Pixel(int x, int y) const;
    // A screen area, row by row.
    std::vector<std::uint32_t> Area(int x, int y, int width, int height) const;
    void MovePointer(int x, int y) const;
    CursorImage Cursor() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ylvane_test
