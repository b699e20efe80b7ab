// A point in some coordinate system, as the class library has it.
#pragma once

#include "ui/Size.h"
#include "ui/UiExport.h"

// Adds no data to POINT, so a CPoint pointer can be passed wherever a POINT pointer is expected.
class PLATFORM_UI_EXPORT CPoint : public POINT {
public:
    constexpr CPoint() noexcept : POINT{0, 0} {}
    constexpr CPoint(int x_, int y_) noexcept : POINT{x_, y_} {}
    // Implicit, so that a plain POINT converts by itself; the constructors from a SIZE and from
    // packed coordinates have to be asked for by name.
    constexpr CPoint(POINT p) noexcept : POINT(p) {}
    constexpr explicit CPoint(SIZE s) noexcept : POINT{s.cx, s.cy} {}
    // Packed signed 16-bit coordinates (mouse messages).
    constexpr explicit CPoint(LPARAM packed) noexcept
        : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}

    constexpr void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
    constexpr void Offset(POINT p) noexcept { Offset(p.x, p.y); }
    constexpr void Offset(SIZE s) noexcept { Offset(s.cx, s.cy); }
    constexpr void SetPoint(int x_, int y_) noexcept { x = x_; y = y_; }

    constexpr bool operator==(POINT p) const noexcept { return x == p.x && y == p.y; }
    constexpr bool operator!=(POINT p) const noexcept { return !(*this == p); }
    // Exact overloads, so that C++20's reversed candidates never tie with the POINT ones.
    constexpr bool operator==(const CPoint& p) const noexcept { return x == p.x && y == p.y; }
    constexpr bool operator!=(const CPoint& p) const noexcept { return !(*this == p); }
    constexpr void operator+=(SIZE s) noexcept { Offset(s); }
    constexpr void operator-=(SIZE s) noexcept { Offset(-s.cx, -s.cy); }
    constexpr void operator+=(POINT p) noexcept { Offset(p); }
    // Moves this point in place and leaves it a point, unlike the binary minus with a POINT, which
    // yields a CSize.
    constexpr void operator-=(POINT p) noexcept { Offset(-p.x, -p.y); }
    constexpr CPoint operator+(SIZE s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
    constexpr CPoint operator-(SIZE s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
    constexpr CPoint operator+(POINT p) const noexcept { return CPoint(x + p.x, y + p.y); }
    // The distance between two points is a size, not a point: (10, 20) minus (4, 5) gives 6 by 15.
    // Subtracting a SIZE instead gives the point moved back by it.
    constexpr CSize operator-(POINT p) const noexcept { return CSize(x - p.x, y - p.y); }
    constexpr CPoint operator-() const noexcept { return CPoint(-x, -y); }
};
