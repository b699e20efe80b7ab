// A rectangle with the class library's operations; right and bottom are exclusive.
#pragma once

#include "ui/Point.h"
#include "ui/UiExport.h"

#include <algorithm>

// Adds no fields to RECT, so a pointer to it serves as a RECT pointer. Nothing here keeps left
// below right or top below bottom; a caller with swapped edges calls NormalizeRect first.
class PLATFORM_UI_EXPORT CRect : public RECT {
public:
    constexpr CRect() noexcept : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) noexcept : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) noexcept : RECT(r) {}
    // A null pointer gives the all-zero rectangle, unlike CopyRect and EqualRect, which read
    // through theirs unchecked.
    constexpr CRect(const RECT* r) noexcept : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    constexpr CRect(POINT p, SIZE s) noexcept : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    constexpr CRect(POINT tl, POINT br) noexcept : RECT{tl.x, tl.y, br.x, br.y} {}

    constexpr int Width() const noexcept { return right - left; }
    constexpr int Height() const noexcept { return bottom - top; }
    constexpr CSize Size() const noexcept { return CSize(Width(), Height()); }
    // Returns a reference into the rectangle itself, so writing through it moves the left and top
    // edges. The cast relies on left and top lying side by side in RECT, in the order CPoint keeps
    // x and y.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    constexpr CPoint TopLeft() const noexcept { return CPoint(left, top); }
    constexpr CPoint BottomRight() const noexcept { return CPoint(right, bottom); }
    // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    constexpr CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Negative sizes count as empty too. The rectangle 5,5,5,5 is empty but not null, since
    // IsRectNull wants all four edges zero.
    constexpr bool IsRectEmpty() const noexcept { return left >= right || top >= bottom; }
    constexpr bool IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    constexpr bool PtInRect(POINT p) const noexcept
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void SetRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    constexpr void SetRect(POINT tl, POINT br) noexcept { SetRect(tl.x, tl.y, br.x, br.y); }
    constexpr void SetRectEmpty() noexcept { SetRect(0, 0, 0, 0); }
    constexpr void CopyRect(LPCRECT r) noexcept { *static_cast<RECT*>(this) = *r; }
    constexpr bool EqualRect(LPCRECT r) const noexcept
    {
        return left == r->left && top == r->top && right == r->right && bottom == r->bottom;
    }

    constexpr void InflateRect(int dx, int dy) noexcept { left -= dx; top -= dy; right += dx; bottom += dy; }
    constexpr void InflateRect(SIZE s) noexcept { InflateRect(s.cx, s.cy); }
    // The fields of r are amounts for the four sides, not coordinates: left 2 and right 3 make the
    // rectangle 5 wider.
    constexpr void InflateRect(LPCRECT r) noexcept
    {
        left -= r->left; top -= r->top; right += r->right; bottom += r->bottom;
    }
    constexpr void InflateRect(int l, int t, int r, int b) noexcept
    {
        left -= l; top -= t; right += r; bottom += b;
    }
    // Shrinking does not stop at zero size: 0 to 10 deflated by 6 becomes left 6, right 4, which
    // IsRectEmpty reports as empty.
    constexpr void DeflateRect(int dx, int dy) noexcept { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(SIZE s) noexcept { InflateRect(-s.cx, -s.cy); }
    constexpr void DeflateRect(LPCRECT r) noexcept
    {
        left += r->left; top += r->top; right -= r->right; bottom -= r->bottom;
    }
    constexpr void DeflateRect(int l, int t, int r, int b) noexcept
    {
        left += l; top += t; right -= r; bottom -= b;
    }
    constexpr void OffsetRect(int dx, int dy) noexcept { left += dx; right += dx; top += dy; bottom += dy; }
    constexpr void OffsetRect(POINT p) noexcept { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(SIZE s) noexcept { OffsetRect(s.cx, s.cy); }
    // right is set first because Width() still needs the old left: 10 to 30 moved to 5 gives right
    // 20 + 5 = 25, then left 5.
    constexpr void MoveToX(int x) noexcept { right = Width() + x; left = x; }
    constexpr void MoveToY(int y) noexcept { bottom = Height() + y; top = y; }
    constexpr void MoveToXY(int x, int y) noexcept { MoveToX(x); MoveToY(y); }
    constexpr void MoveToXY(POINT p) noexcept { MoveToXY(p.x, p.y); }
    constexpr void NormalizeRect() noexcept
    {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // Windows' rules: an empty operand gives an empty result for intersection, is ignored by union.
    constexpr bool IntersectRect(LPCRECT a, LPCRECT b) noexcept
    {
        // The overlap is worked out in a local before this rectangle changes, so a or b may point
        // to it, as in operator&=. Operands that only touch, such as 0 to 10 and 10 to 20, give
        // left 10 and right 10, which is empty.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                std::min(a->bottom, b->bottom));
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        *this = r;
        return true;
    }
    constexpr bool UnionRect(LPCRECT a, LPCRECT b) noexcept
    {
        // The copies let a or b be this rectangle, as operator|= passes it.
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty()) {
            *this = rb.IsRectEmpty() ? CRect() : rb;
        } else if (rb.IsRectEmpty()) {
            *this = ra;
        } else {
            SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                    std::max(ra.bottom, rb.bottom));
        }
        return !IsRectEmpty();
    }
    // Takes b away from a only where one rectangle remains: the overlap must span a's full height
    // or width and reach one of its edges. With a at 0,0,10,10, b at 6,0,20,10 leaves 0,0,6,10,
    // while b at 6,0,20,5 leaves a whole.
    constexpr bool SubtractRect(LPCRECT a, LPCRECT b) noexcept
    {
        CRect r(a);
        const CRect sub(b);
        CRect inter;
        if (inter.IntersectRect(&r, &sub)) {
            if (inter.top == r.top && inter.bottom == r.bottom) {
                // When the overlap is all of a, this moves left onto right, so the result is empty
                // and the method returns false.
                if (inter.left == r.left) r.left = inter.right;
                else if (inter.right == r.right) r.right = inter.left;
            } else if (inter.left == r.left && inter.right == r.right) {
                if (inter.top == r.top) r.top = inter.bottom;
                else if (inter.bottom == r.bottom) r.bottom = inter.top;
            }
        }
        *this = r;
        return !IsRectEmpty();
    }

    constexpr bool operator==(const RECT& r) const noexcept { return EqualRect(&r); }
    constexpr bool operator!=(const RECT& r) const noexcept { return !EqualRect(&r); }
    // Exact overloads, so that C++20's reversed candidates never tie with the RECT ones.
    constexpr bool operator==(const CRect& r) const noexcept { return EqualRect(&r); }
    constexpr bool operator!=(const CRect& r) const noexcept { return !EqualRect(&r); }
    constexpr void operator+=(POINT p) noexcept { OffsetRect(p); }
    constexpr void operator-=(POINT p) noexcept { OffsetRect(-p.x, -p.y); }
    constexpr void operator&=(const RECT& r) noexcept { IntersectRect(this, &r); }
    constexpr void operator|=(const RECT& r) noexcept { UnionRect(this, &r); }
    constexpr CRect operator+(POINT p) const noexcept { CRect r(*this); r.OffsetRect(p); return r; }
    constexpr CRect operator-(POINT p) const noexcept { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    constexpr CRect operator&(const RECT& o) const noexcept { CRect r; r.IntersectRect(this, &o); return r; }
    constexpr CRect operator|(const RECT& o) const noexcept { CRect r; r.UnionRect(this, &o); return r; }
};
