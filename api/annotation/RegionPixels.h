// The image pixels a rectangle or an ellipse drawn between two image points covers: those whose
// centres (x + 0.5, y + 0.5) lie inside the drawn outline, edges included. The region's
// statistics, its time-intensity curve and a state read back all take their pixels from here,
// so they agree at every zoom.
#pragma once

#include "api/host/CorbantExport.h"

class CORBANT_EXPORT CVRegionPixels {
public:
    // The corners in any order, in image pixels (a pixel's top-left corner is its index).
    static CVRegionPixels Rectangle(double x1, double y1, double x2, double y2);
    static CVRegionPixels Ellipse(double x1, double y1, double x2, double y2);

    // The pixel box of the covered centres, both ends included; left > right (or top > bottom)
    // when no centre is covered. On the image or not.
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Right() const { return m_right; }
    int Bottom() const { return m_bottom; }
    bool Empty() const { return m_left > m_right || m_top > m_bottom; }
    // The run from..to of covered pixels of row y; false when the row holds none.
    bool Row(int y, int& from, int& to) const;

private:
    CVRegionPixels(bool elliptic, double x1, double y1, double x2, double y2);

    bool m_elliptic = false;
    double m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
    int m_left = 0, m_top = 0, m_right = -1, m_bottom = -1;
};
