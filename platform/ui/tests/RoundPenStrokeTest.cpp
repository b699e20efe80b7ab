// Polylines of a two-pixel round pen: the layer sets their pixels itself for short segments,
// and must set exactly those the painter's stroked outline sets (drawn here with QPainter as
// the layer did before, same pen, transform and clip).
#include "ui/Gdi.h"
#include "ui/GdiConst.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace roundpenstroke {

constexpr int kWidth = 48;
constexpr int kHeight = 40;
// Red and blue differ in both colours, so swapped channels would show up as differing pixels.
constexpr COLORREF kInk = RGB(200, 30, 90);
constexpr COLORREF kGround = RGB(5, 60, 7);

// One way to set up the target: the row order in memory, a shift of the origin, and whether kClip
// applies. Both drawing functions read the same values, so their results can be compared pixel by
// pixel.
struct Surface {
    bool bottomUp = false;
    POINT viewportOrg{0, 0};
    bool clipped = false;  // clip to a rectangle inside the surface
    const char* name = "";
};

// Right and bottom are exclusive, so the clip is 31 pixels wide and 29 high.
const RECT kClip{6, 4, 37, 33};

// The layer's pixels in memory order, drawn with a pen of style and width.
std::vector<uint32_t> DrawWithLayer(const Surface& s, const std::vector<POINT>& points, int style = PS_SOLID,
                                    int width = 2)
{
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = kWidth;
    // A negative height makes the first row in memory the top one; a positive height makes it the
    // bottom one.
    bmi.bmiHeader.biHeight = s.bottomUp ? kHeight : -kHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, dib);
    HBRUSH ground = CreateSolidBrush(kGround);
    RECT all{0, 0, kWidth, kHeight};
    FillRect(dc, &all, ground);
    // Clipping comes before the origin is moved. IntersectClipRect takes logical coordinates,
    // which still equal pixels here; after the move the rectangle would shift along with the
    // drawing.
    if (s.clipped) IntersectClipRect(dc, kClip.left, kClip.top, kClip.right, kClip.bottom);
    SetViewportOrgEx(dc, s.viewportOrg.x, s.viewportOrg.y, nullptr);
    HPEN pen = CreatePen(style, width, kInk);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polyline(dc, points.data(), static_cast<int>(points.size()));
    std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
    // The pixel memory belongs to the bitmap, so it is copied out before the bitmap is deleted.
    std::memcpy(out.data(), bits, out.size() * sizeof(uint32_t));
    // The old pen and bitmap go back first, because an object should not be deleted while it is
    // selected into a context.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBitmap);
    DeleteObject(pen);
    DeleteObject(ground);
    DeleteDC(dc);
    DeleteObject(dib);
    return out;
}

// The painter's pixels for the same drawing, in memory order.
std::vector<uint32_t> DrawWithPainter(const Surface& s, const std::vector<POINT>& points, Qt::PenCapStyle cap)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(GetRValue(kGround), GetGValue(kGround), GetBValue(kGround)));
    QPainter painter(&image);
    QTransform device;
    // Maps y to 40 - y, so logical row 0 lands in the image's last row, just as it does in the
    // memory of a bottom-up bitmap.
    if (s.bottomUp) device = QTransform(1, 0, 0, -1, 0, kHeight);
    painter.setWorldTransform(device);
    // Set before the translation, in the same order as in DrawWithLayer, so that the moved origin
    // does not move the clip.
    if (s.clipped) painter.setClipRegion(QRegion(kClip.left, kClip.top, kClip.right - kClip.left, kClip.bottom - kClip.top));
    painter.translate(s.viewportOrg.x, s.viewportOrg.y);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(GetRValue(kInk), GetGValue(kInk), GetBValue(kInk)));
    pen.setWidth(2);
    pen.setCapStyle(cap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPolygon polygon;
    for (const POINT& p : points) polygon << QPoint(p.x, p.y);
    painter.drawPolyline(polygon);
    painter.end();
    std::vector<uint32_t> out(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * kWidth, image.constScanLine(y), kWidth * sizeof(uint32_t));
    return out;
}

// Counts the pixels that differ in colour. The top byte of a 32-bit pixel carries no colour and
// may differ between the two sources, so it is masked out. Both pictures must have the same size.
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    return n;
}

// Counts the pixels in the pen's colour. It keeps a comparison from passing merely because both
// pictures stayed empty.
int Inked(const std::vector<uint32_t>& a)
{
    int n = 0;
    const uint32_t ink = qRgb(GetRValue(kInk), GetGValue(kInk), GetBValue(kInk)) & 0xFFFFFF;
    for (uint32_t v : a) n += (v & 0xFFFFFF) == ink;
    return n;
}

// Both row orders, each once plain and once with a moved origin and a clip.
const Surface kSurfaces[] = {
    {false, {0, 0}, false, "top-down"},
    {true, {0, 0}, false, "bottom-up"},
    {false, {3, -2}, true, "top-down, moved origin, clipped"},
    {true, {-4, 5}, true, "bottom-up, moved origin, clipped"},
};

struct Case {
    const char* name;
    std::vector<POINT> points;
};

const std::vector<Case>& Cases()
{
    // The smallest LONG is written as -2147483647 - 1 because 2147483648 does not fit an int. From
    // there to x = 10 the distance is 2147483658, beyond 32 bits, so a segment's length must not
    // be worked out in 32-bit arithmetic.
    static const std::vector<Case> cases = {
        {"one step right", {{20, 20}, {21, 20}}},
        {"one step diagonal", {{20, 20}, {21, 21}}},
        {"knight's move", {{20, 20}, {22, 19}}},
        {"eight across, eight down", {{10, 10}, {18, 18}}},
        {"eight across, five up", {{10, 30}, {18, 25}}},
        {"longest straight runs", {{5, 20}, {13, 20}, {13, 28}, {5, 28}, {5, 20}}},
        {"repeated points inside", {{10, 10}, {10, 10}, {12, 11}, {12, 11}, {12, 11}, {15, 13}}},
        {"turning back on itself", {{20, 20}, {26, 23}, {20, 20}, {26, 17}}},
        {"sharp zigzag", {{8, 20}, {10, 12}, {12, 20}, {14, 12}, {16, 20}, {18, 12}}},
        {"leaving the surface", {{3, 3}, {-2, -1}, {-6, 4}, {1, 8}}},
        {"past the far corner", {{44, 36}, {49, 41}, {52, 38}}},
        // Past the short-segment bound the painter draws it; the result is the same either way.
        {"nine across", {{10, 10}, {19, 14}}},
        // Segments whose outline the painter rounds off a pixel centre the distance keeps.
        {"eleven across, five down", {{20, 20}, {31, 25}}},
        {"sixteen across, seven down", {{20, 20}, {36, 27}}},
        {"nine across, ten down", {{20, 20}, {29, 30}}},
        {"one long diagonal", {{2, 3}, {45, 37}}},
        {"short steps from far away", {{-2147483647 - 1, 20}, {-2147483647, 21}, {10, 10}, {12, 11}}},
        {"short then long", {{10, 10}, {12, 11}, {40, 30}}},
    };
    return cases;
}

TEST(RoundPenStroke, ShortSegmentsSetThePaintersPixels)
{
    for (const Surface& surface : kSurfaces)
        for (const Case& c : Cases()) {
            const std::vector<uint32_t> layer = DrawWithLayer(surface, c.points);
            EXPECT_EQ(Differing(layer, DrawWithPainter(surface, c.points, Qt::RoundCap)), 0)
                << c.name << " on " << surface.name;
            // A clipped surface may rightly stay empty. "leaving the surface" reaches x = 3 at
            // most, which the origin moves to 6 at y = 1, above the clip's top at 4.
            if (!surface.clipped) {
                EXPECT_GT(Inked(layer), 0) << c.name << " on " << surface.name;
            }
        }
}

// Two or three equal points give a line without length, which must leave the ground untouched even
// though the pen has round ends.
TEST(RoundPenStroke, PolylineOnOnePointDrawsNothing)
{
    for (const Surface& surface : kSurfaces)
        for (const std::vector<POINT>& points :
             {std::vector<POINT>{{20, 20}, {20, 20}}, std::vector<POINT>{{7, 9}, {7, 9}, {7, 9}}}) {
            const std::vector<uint32_t> layer = DrawWithLayer(surface, points);
            EXPECT_EQ(Inked(layer), 0) << surface.name;
            EXPECT_EQ(Differing(layer, DrawWithPainter(surface, points, Qt::RoundCap)), 0) << surface.name;
        }
}

TEST(RoundPenStroke, RandomShortPolylinesSetThePaintersPixels)
{
    // With a fixed seed the generator yields the same sequence on each run, so a failing trial can
    // be repeated.
    std::mt19937 random(20261219);
    for (int trial = 0; trial < 400; ++trial) {
        // The largest step per axis runs from 1 to 8 and starts over, which stays within the short
        // segments of the cases above.
        const int reach = 1 + trial % 8;
        std::vector<POINT> points;
        POINT p{static_cast<LONG>(random() % kWidth), static_cast<LONG>(random() % kHeight)};
        const int count = 2 + static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i) {
            points.push_back(p);
            // The remainder is cast to a signed type before reach is subtracted. For a reach of 2
            // it is 0 to 4, giving steps from -2 to 2. A step may be zero in both axes, so
            // repeated points occur, and the walk may leave the surface.
            p.x += static_cast<LONG>(random() % (2 * reach + 1)) - reach;
            p.y += static_cast<LONG>(random() % (2 * reach + 1)) - reach;
        }
        const Surface& surface = kSurfaces[trial % 4];
        std::string text;
        for (const POINT& q : points) text += " " + std::to_string(q.x) + "," + std::to_string(q.y);
        // Stops at the first mismatch; the message lists the points needed to draw it again.
        ASSERT_EQ(Differing(DrawWithLayer(surface, points), DrawWithPainter(surface, points, Qt::RoundCap)), 0)
            << surface.name << ":" << text;
    }
}

// Other ends and widths still go to the painter; a flat end must not take the round one's pixels.
TEST(RoundPenStroke, FlatEndsAndOtherWidthsAreNotTakenForIt)
{
    const std::vector<POINT> points{{10, 10}, {14, 12}, {18, 10}};
    const Surface& surface = kSurfaces[0];
    EXPECT_EQ(Differing(DrawWithLayer(surface, points, PS_SOLID | PS_GEOMETRIC | PS_ENDCAP_FLAT),
                        DrawWithPainter(surface, points, Qt::FlatCap)),
              0);
    // A width of 3 must not come out as the two-pixel line.
    EXPECT_NE(Differing(DrawWithLayer(surface, points, PS_SOLID, 3), DrawWithLayer(surface, points)), 0);
}

}  // namespace roundpenstroke
