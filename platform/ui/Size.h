// Extent of a rectangle or a text, as the class library has it.
#pragma once

#include "base/Types.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CSize : public SIZE {
public:
    constexpr CSize() noexcept : SIZE{0, 0} {}
    constexpr CSize(int x, int y) noexcept : SIZE{x, y} {}
    constexpr CSize(SIZE s) noexcept : SIZE(s) {}
    constexpr explicit CSize(POINT p) noexcept : SIZE{p.x, p.y} {}

    constexpr bool operator==(SIZE s) const noexcept { return cx == s.cx && cy == s.cy; }
    constexpr bool operator!=(SIZE s) const noexcept { return !(*this == s); }
    // Exact overloads, so that C++20's reversed candidates never tie with the SIZE ones.
    constexpr bool operator==(const CSize& s) const noexcept { return cx == s.cx && cy == s.cy; }
    constexpr bool operator!=(const CSize& s) const noexcept { return !(*this == s); }
    constexpr void operator+=(SIZE s) noexcept { cx += s.cx; cy += s.cy; }
    constexpr void operator-=(SIZE s) noexcept { cx -= s.cx; cy -= s.cy; }
    constexpr void SetSize(int x, int y) noexcept { cx = x; cy = y; }
    constexpr CSize operator+(SIZE s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
    constexpr CSize operator-(SIZE s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
    constexpr CSize operator-() const noexcept { return CSize(-cx, -cy); }
};
