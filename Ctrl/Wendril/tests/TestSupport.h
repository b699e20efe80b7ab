// Helpers of the control library's tests: a theme with one scaled size, a log of message
// boxes, the test bitmap library and a canvas whose pixels can be read back.
#pragma once

#include "TestBitmaps.h"
#include "Wendril/ITheme.h"
#include "base/CString.h"
#include "ui/Rect.h"

#include <memory>
#include <ostream>
#include <vector>

class CDC;
class CBitmap;

class CTestTheme : public ITheme {
public:
    explicit CTestTheme(int* alive = nullptr) : m_alive(alive)
    {
        if (m_alive)
            ++*m_alive;
    }
    ~CTestTheme() override
    {
        if (m_alive)
            --*m_alive;
    }
    void Empty() override {}
    void Serialize(CArchive&, CEXResMngr*) override {}
    void FitToZoom(float zoom) override
    {
        if (zoom != 1.0f)
            m_margin = static_cast<int>(static_cast<float>(m_margin) * zoom);
    }

    int m_margin = 2;

private:
    int* m_alive;
};

// Collects the texts of message boxes shown while it lives (none is shown on screen).
class MessageBoxLog {
public:
    MessageBoxLog();
    ~MessageBoxLog();
    std::vector<CString> Texts() const;
};

// The bitmap library built beside the test program, by bare name and by full path.
CString TestBitmapLibraryName();
CString TestBitmapLibraryPath();

// A 32-bit memory bitmap selected into a memory device context.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background);
    ~Canvas();
    CDC* dc();
    COLORREF Pixel(int x, int y) const;
    // Bounding box of the pixels that differ from the background; empty when none.
    CRect InkBox() const;
    // Bounding box of pixels within distance of a colour (sum of channel differences).
    CRect ColorBox(COLORREF color, int distance) const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF Background() const { return m_background; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    int m_width;
    int m_height;
    COLORREF m_background;
};

inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
