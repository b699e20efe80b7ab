#include "TestSupport.h"
#include "Wendril/EXResMngr.h"
#include "Wendril/EXResourceImage.h"
#include "Wendril/RGrip.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "Wendril/ResClassCode.h"
#include "ui/DC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr COLORREF kBackground = RGB(0, 0, 255);

// What a pixel of the destination must show: a source pixel of a bitmap, or nothing (the
// background) for a transparent or uncovered pixel.
using Expectation = std::function<COLORREF(int x, int y)>;

// Compares every canvas pixel with the expectation and reports the first few differences.
void ExpectPixels(const Canvas& canvas, const Expectation& expected)
{
    int failures = 0;
    for (int y = 0; y < canvas.Height() && failures < 5; ++y) {
        for (int x = 0; x < canvas.Width() && failures < 5; ++x) {
            const COLORREF want = expected(x, y);
            const COLORREF got = canvas.Pixel(x, y);
            if (want != got) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): expected 0x" << std::hex << want
                              << ", got 0x" << got << std::dec;
                ++failures;
            }
        }
    }
}

// Source pixel, with magenta seen as transparent.
COLORREF Keyed(UINT id, int x, int y, COLORREF transparent = kTestMagenta)
{
    const COLORREF c = TestBitmapPixel(id, x, y);
    return c == transparent ? kBackground : c;
}

int Zoomed(int size, float zoom) { return static_cast<int>(std::lround(size * zoom)); }

class ImageTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_mngr.SetResModuleNm(TestBitmapLibraryName()), 1);
        m_mngr.SetZoom(GetParam());
    }

    CEXResMngr m_mngr;
    MessageBoxLog m_messages;
};

TEST_P(ImageTest, PlacedCellLandsUnscaled)
{
    const float zoom = GetParam();
    CRImage* image = m_mngr.RegRImageAfterCreate(CString(), 501u, kBitmapStates, 4, 1, 1, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSize(), CSize(10, 10));
    const CRect dest(4, 3, 4 + Zoomed(30, zoom), 3 + Zoomed(20, zoom));
    struct Case {
        UINT align;
        int x; // offset of the cell inside the destination
        int y;
    };
    const Case cases[] = {
        {0x22, (dest.Width() - 10) / 2, (dest.Height() - 10) / 2},
        {0x11, 0, 0},
        {0x44, dest.Width() - 10, dest.Height() - 10},
        {0x41, 0, dest.Height() - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        image->SetAlign(c.align);
        Canvas canvas(60, 50, kBackground);
        ASSERT_EQ(image->Draw(canvas.dc(), dest, 2, 0), 1); // state column 2: third cell
        const int left = dest.left + c.x;
        const int top = dest.top + c.y;
        ExpectPixels(canvas, [&](int x, int y) {
            if (x < left || x >= left + 10 || y < top || y >= top + 10)
                return kBackground;
            return Keyed(kBitmapStates, 30 + x - left, y - top);
        });
    }
}

TEST_P(ImageTest, StretchedCellFillsTheDestination)
{
    const float zoom = GetParam();
    CRImage* image = m_mngr.RegRImageAfterCreate(CString(), 501u, kBitmapStates, CSize(10, 10), 0, 0);
    ASSERT_NE(image, nullptr);
    image->SetAlign(0x00);
    image->SetMaskMode(MASK_MODE_NONE);
    const CRect dest(2, 2, 2 + Zoomed(30, zoom), 2 + Zoomed(20, zoom));
    Canvas canvas(dest.right + 4, dest.bottom + 4, kBackground);
    ASSERT_EQ(image->Draw(canvas.dc(), dest, 1, 0), 1);
    EXPECT_EQ(canvas.InkBox(), dest);
    // The centre of each stretched source pixel shows that pixel (magenta drawn opaque).
    for (int sy = 0; sy < 10; ++sy) {
        for (int sx = 0; sx < 10; ++sx) {
            const int x = dest.left + static_cast<int>((sx + 0.5) * dest.Width() / 10);
            const int y = dest.top + static_cast<int>((sy + 0.5) * dest.Height() / 10);
            ASSERT_EQ(canvas.Pixel(x, y), TestBitmapPixel(kBitmapStates, 10 + sx, sy))
                << "source (" << sx << ", " << sy << ")";
        }
    }
}

TEST_P(ImageTest, LargerCellShowsItsTopLeftPart)
{
    const float zoom = GetParam();
    CRImage* image = m_mngr.RegRImageAfterCreate(CString(), 501u, kBitmapLarge, 2, 1, 1, 0);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetSize(), CSize(40, 40));
    const CRect dest(1, 1, 1 + Zoomed(30, zoom), 1 + Zoomed(20, zoom));
    // Centred where the cell is narrower than the destination, else the full extent with
    // the cell cut to it: never scaled either way.
    const int tw = std::min(40, dest.Width());
    const int th = std::min(40, dest.Height());
    const CRect target(CPoint(dest.left + (dest.Width() - tw) / 2, dest.top + (dest.Height() - th) / 2),
                       CSize(tw, th));
    Canvas canvas(90, 50, kBackground);
    ASSERT_EQ(image->Draw(canvas.dc(), dest, 0, 0), 1);
    ExpectPixels(canvas, [&](int x, int y) {
        if (!target.PtInRect(CPoint(x, y)))
            return kBackground;
        return Keyed(kBitmapLarge, 40 + (x - target.left), y - target.top);
    });
}

TEST_P(ImageTest, TiledCellIsCutNeverScaled)
{
    const float zoom = GetParam();
    CRImage* image = m_mngr.RegRImageAfterCreate(CString(), 501u, kBitmapTile, 1, 1, 0, 0);
    ASSERT_NE(image, nullptr);
    image->SetDrawTileStyle(1);
    const CRect dest(3, 2, 3 + Zoomed(20, zoom), 2 + Zoomed(12, zoom));
    Canvas canvas(dest.right + 5, dest.bottom + 5, kBackground);
    ASSERT_EQ(image->Draw(canvas.dc(), dest, 0, 0), 1);
    ExpectPixels(canvas, [&](int x, int y) {
        if (!dest.PtInRect(CPoint(x, y)))
            return kBackground;
        return Keyed(kBitmapTile, (x - dest.left) % 7, (y - dest.top) % 5);
    });
}

// Where a nine-grid destination pixel takes its source from, along one axis of a 10-pixel
// cell: 3-pixel edges kept, the 4-pixel centre repeated.
int NineGridSource(int d, int length)
{
    if (d < 3)
        return d;
    if (d >= length - 3)
        return 7 + d - (length - 3);
    return 3 + (d - 3) % 4;
}

TEST_P(ImageTest, NineGridKeepsEdgesAndTilesTheCentre)
{
    const float zoom = GetParam();
    CRImageMap* map = m_mngr.RegRImageMapAfterCreate(CString(), 502u, kBitmapFrame, CSize(10, 10), 0, 0);
    ASSERT_NE(map, nullptr);
    const CRect dest(2, 3, 2 + Zoomed(25, zoom), 3 + Zoomed(17, zoom));
    Canvas canvas(dest.right + 3, dest.bottom + 3, kBackground);
    ASSERT_EQ(map->Draw(canvas.dc(), dest, 1, 0), 1);
    ExpectPixels(canvas, [&](int x, int y) {
        if (!dest.PtInRect(CPoint(x, y)))
            return kBackground;
        return Keyed(kBitmapFrame, 10 + NineGridSource(x - dest.left, dest.Width()),
                     NineGridSource(y - dest.top, dest.Height()));
    });
}

INSTANTIATE_TEST_SUITE_P(Zoom, ImageTest, ::testing::Values(1.0f, 1.25f, 2.0f));

class ImageElementTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_mngr.SetResModuleNm(TestBitmapLibraryName()), 1); }

    CEXResMngr m_mngr;
    MessageBoxLog m_messages;
};

TEST_F(ImageElementTest, NineGridTooShortForBothEdgeRows)
{
    CRImageMap* map = m_mngr.RegRImageMapAfterCreate(CString(), 502u, kBitmapFrame, CSize(10, 10), 0, 0);
    ASSERT_NE(map, nullptr);
    const CRect dest(0, 0, 12, 4);
    Canvas canvas(14, 6, kBackground);
    ASSERT_EQ(map->Draw(canvas.dc(), dest, 0, 0), 1);
    // The top row, then one row that spans the rest, its source starting where the skipped
    // middle row would have.
    ExpectPixels(canvas, [&](int x, int y) {
        if (!dest.PtInRect(CPoint(x, y)))
            return kBackground;
        return Keyed(kBitmapFrame, NineGridSource(x, 12), y < 3 ? y : 3 + (y - 3) % 3);
    });
}

TEST_F(ImageElementTest, MaskModes)
{
    CRImage* image = m_mngr.RegRImageAfterCreate(CString(), 501u, kBitmapStates, CSize(10, 10), 0, 0);
    ASSERT_NE(image, nullptr);
    const CRect dest(0, 0, 10, 10);
    struct Case {
        MASK_MODE mode;
        COLORREF transparent; // none for the opaque copy
        bool opaque;
    };
    const Case cases[] = {
        {MASK_MODE_COLOR, kTestMagenta, false},
        {MASK_MODE_TOPLEFT, TestBitmapPixel(kBitmapStates, 0, 0), false},
        {MASK_MODE_NONE, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        image->SetMaskMode(c.mode);
        Canvas canvas(10, 10, kBackground);
        ASSERT_EQ(image->Draw(canvas.dc(), dest, 0, 0), 1);
        ExpectPixels(canvas, [&](int x, int y) {
            const COLORREF source = TestBitmapPixel(kBitmapStates, x, y);
            return !c.opaque && source == c.transparent ? kBackground : source;
        });
    }
}

TEST_F(ImageElementTest, GripDrawsAroundItsHitSpot)
{
    CRGrip* grip = m_mngr.RegRGripAfterCreate(CString(), 503u, kBitmapGrip, CSize(10, 12),
                                              CPoint(5, 5), 0, 0);
    ASSERT_NE(grip, nullptr);
    ASSERT_EQ(grip->SetPosition(CPoint(100, 40)), 1);
    EXPECT_EQ(grip->GetGripRect(), CRect(95, 35, 105, 47));
    EXPECT_TRUE(grip->PtInGrip(CPoint(95, 35)));
    EXPECT_FALSE(grip->PtInGrip(CPoint(105, 40)));
    EXPECT_FALSE(grip->PtInGrip(CPoint(100, 47)));
    Canvas canvas(120, 60, kBackground);
    ASSERT_EQ(grip->Draw(canvas.dc(), CRect(0, 0, 1, 1), 0, 0), 1);
    ExpectPixels(canvas, [&](int x, int y) {
        if (x < 95 || x >= 105 || y < 35 || y >= 47)
            return kBackground;
        return Keyed(kBitmapGrip, x - 95, y - 35);
    });
}

TEST_F(ImageElementTest, GripHitSpotAndPositionLimits)
{
    CRGrip grip;
    grip.SetResource(CString(), kBitmapGrip, CSize(10, 12), 0, 0, kTestMagenta);
    EXPECT_EQ(grip.GetHitspot(), CPoint(5, 6));
    EXPECT_EQ(grip.SetHitspot(CPoint(10, 12)), 1);
    EXPECT_EQ(grip.SetHitspot(CPoint(11, 0)), 0);
    EXPECT_EQ(grip.SetHitspot(CPoint(0, 13)), 0);
    EXPECT_EQ(grip.SetHitspot(CPoint(-1, 0)), 0);
    EXPECT_EQ(grip.GetHitspot(), CPoint(10, 12));
    EXPECT_EQ(grip.SetPosition(CPoint(-1, 4)), 0);
    EXPECT_EQ(grip.GetPosition(), CPoint(0, 0));
}

TEST_F(ImageElementTest, DrawResults)
{
    CRImage* image = m_mngr.RegRImageAfterCreate(CString(), 501u, kBitmapStates, CSize(10, 10), 0, 0);
    CRImageMap* map = m_mngr.RegRImageMapAfterCreate(CString(), 502u, kBitmapFrame, CSize(10, 10), 0, 0);
    CRGrip* grip = m_mngr.RegRGripAfterCreate(CString(), 503u, kBitmapGrip, CSize(10, 12), 0, 0);
    Canvas canvas(20, 20, kBackground);
    for (IImage* element : {static_cast<IImage*>(image), static_cast<IImage*>(map),
                            static_cast<IImage*>(grip)}) {
        EXPECT_EQ(element->Draw(nullptr, CRect(0, 0, 10, 10), 0, 0), 0);
        EXPECT_EQ(element->Draw(canvas.dc(), CRect(0, 0, 10, 10), -1, 0), 0);
        EXPECT_EQ(element->Draw(canvas.dc(), CRect(0, 0, 10, 10), 0, -1), 0);
        EXPECT_EQ(element->Draw(canvas.dc(), CRect(5, 5, 5, 10), 0, 0), 1);
    }
    EXPECT_EQ(canvas.InkBox(), CRect());
    CRImage missing;
    missing.SetResource(CString(), 999, CSize(10, 10), 0, 0, MASK_MODE_COLOR, kTestMagenta);
    EXPECT_EQ(missing.Draw(canvas.dc(), CRect(0, 0, 10, 10), 0, 0), 0); // no module at all
    missing.SetResMngr(&m_mngr);
    EXPECT_EQ(missing.Draw(canvas.dc(), CRect(0, 0, 10, 10), 0, 0), 0); // no such bitmap
    missing.SetModuleName(L"no-such-library.so");
    EXPECT_EQ(missing.Draw(canvas.dc(), CRect(0, 0, 10, 10), 0, 0), 0);
    EXPECT_EQ(canvas.InkBox(), CRect());
}

TEST_F(ImageElementTest, AreaHelpersRefuseMissingTargets)
{
    CBitmap bitmap;
    ASSERT_EQ(IImage::LoadBitmapW(TestBitmapLibraryName(), kBitmapTile, &bitmap), 1);
    Canvas canvas(20, 20, kBackground);
    const CRect area(0, 0, 10, 10);
    EXPECT_EQ(IImage::DrawUnitImageToArea(nullptr, area, &bitmap, CRect(0, 0, 7, 5), kTestMagenta), 0);
    EXPECT_EQ(IImage::DrawUnitImageToArea(canvas.dc(), area, nullptr, CRect(0, 0, 7, 5), kTestMagenta), 0);
    EXPECT_EQ(IImage::DrawUnitImageToArea(canvas.dc(), CRect(), &bitmap, CRect(0, 0, 7, 5), kTestMagenta), 1);
    EXPECT_EQ(IImage::DrawUnitImageToArea(canvas.dc(), area, &bitmap, CRect(0, 0, -7, 5), kTestMagenta), 1);
    EXPECT_EQ(IImage::DrawImageToArea(nullptr, area, &bitmap, 2, 3, 2, 1, 3, 1, kTestMagenta, CPoint()), 0);
    EXPECT_EQ(IImage::DrawImageToArea(canvas.dc(), area, nullptr, 2, 3, 2, 1, 3, 1, kTestMagenta, CPoint()), 0);
    EXPECT_EQ(IImage::DrawImageToArea(canvas.dc(), CRect(3, 3, 3, 9), &bitmap, 2, 3, 2, 1, 3, 1, kTestMagenta,
                                      CPoint()),
              1);
    EXPECT_EQ(canvas.InkBox(), CRect());
    // Edges of 2 and 1 pixels around a 3 x 3 centre: the pieces tile from their own origins.
    EXPECT_EQ(IImage::DrawImageToArea(canvas.dc(), area, &bitmap, 2, 3, 2, 1, 3, 1, kTestMagenta, CPoint()), 1);
    EXPECT_EQ(canvas.Pixel(0, 0), TestBitmapPixel(kBitmapTile, 0, 0));
    EXPECT_EQ(canvas.Pixel(5, 0), TestBitmapPixel(kBitmapTile, 2 + (5 - 2) % 3, 0));
    EXPECT_EQ(canvas.Pixel(9, 9), TestBitmapPixel(kBitmapTile, 6, 4));
    EXPECT_EQ(canvas.Pixel(8, 5), TestBitmapPixel(kBitmapTile, 5, 1 + (5 - 1) % 3));
    EXPECT_EQ(canvas.InkBox(), area);
}

TEST_F(ImageElementTest, ResourceSizes)
{
    for (const TestBitmapSpec& bmpInfo : kTestBitmaps) {
        EXPECT_EQ(m_mngr.GetResourceSize(CString(), bmpInfo.id), CSize(bmpInfo.width, bmpInfo.height));
        EXPECT_EQ(IImage::GetResourceSize(TestBitmapLibraryName(), bmpInfo.id),
                  CSize(bmpInfo.width, bmpInfo.height));
    }
    EXPECT_EQ(m_mngr.GetResourceSize(CString(), 999), CSize(0, 0));
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(IImage::GetResourceSize(CString(), kBitmapStates), CSize(0, 0));
    EXPECT_EQ(m_messages.Texts(), std::vector<CString>{L"Resource file name must not empty!!"});

    CRImageMap map;
    map.SetResource(TestBitmapLibraryName(), kBitmapFrame, 2, 1, 1, 0, MASK_MODE_COLOR, kTestMagenta);
    EXPECT_EQ(map.GetSize(), CSize(10, 10));
    EXPECT_EQ(map.GetSrcOrigin(), CPoint(10, 0));
    CRGrip* grip = m_mngr.RegRGripAfterCreate(CString(), 503u, kBitmapGrip, 1, 1, 0, 0);
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->GetHitspot(), CPoint(5, 6));
}

TEST_F(ImageElementTest, LoadBitmapByModuleAndId)
{
    CBitmap bitmap;
    EXPECT_EQ(IImage::LoadBitmapW(TestBitmapLibraryName(), 0x10000 | kBitmapTile, &bitmap), 1);
    BITMAP info{};
    bitmap.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 7);
    EXPECT_EQ(IImage::LoadBitmapW(TestBitmapLibraryName(), 999, &bitmap), 0);
    EXPECT_EQ(bitmap.GetSafeHandle(), nullptr);
    auto* owned = new CBitmap;
    IImage::DeleteBitmap(&owned);
    EXPECT_EQ(owned, nullptr);
    IImage::DeleteBitmap(&owned);
}

TEST_F(ImageElementTest, ResourceImageHolder)
{
    CEXResourceImage holder;
    holder.SetModuleName(TestBitmapLibraryName());
    ASSERT_TRUE(holder.LoadBitmapResource(kBitmapStates, 4, 1));
    EXPECT_TRUE(holder.OwnsBitmap());
    EXPECT_EQ(holder.GetWidth(), 40);
    EXPECT_EQ(holder.GetHeight(), 10);
    Canvas canvas(30, 20, kBackground);
    holder.DrawUnitImage(*canvas.dc(), 5, 4, 3, 0, kTestMagenta);
    ExpectPixels(canvas, [&](int x, int y) {
        if (x < 5 || x >= 15 || y < 4 || y >= 14)
            return kBackground;
        return Keyed(kBitmapStates, 30 + x - 5, y - 4);
    });
    {
        const CEXResourceImage copy(holder);
        EXPECT_FALSE(copy.OwnsBitmap());
        EXPECT_EQ(copy.GetBitmap(), holder.GetBitmap());
    }
    // The copy did not take the bitmap with it.
    Canvas again(30, 20, kBackground);
    holder.DrawUnitImage(*again.dc(), 0, 0, 0, 0, kTestMagenta);
    EXPECT_EQ(again.Pixel(1, 1), TestBitmapPixel(kBitmapStates, 1, 1));
    // Taking a bitmap that its creator keeps owning.
    const CEXResourceImage borrowed(holder.GetBitmap(), false);
    EXPECT_EQ(borrowed.GetWidth(), 40);
    EXPECT_EQ(borrowed.GetColumns(), 1);
    Canvas stretched(50, 10, kBackground);
    borrowed.DrawImage(*stretched.dc(), 0, 0, 20, 10, 0, 0, 10, 10, kTestMagenta);
    EXPECT_EQ(stretched.Pixel(1, 0), TestBitmapPixel(kBitmapStates, 0, 0));
    EXPECT_EQ(stretched.Pixel(19, 9), TestBitmapPixel(kBitmapStates, 9, 9));
    EXPECT_EQ(stretched.Pixel(20, 0), kBackground);
    EXPECT_FALSE(holder.LoadBitmapResource(999, 1, 1));
    EXPECT_EQ(holder.GetBitmap(), nullptr);
}

TEST_F(ImageElementTest, ResourceImageLowerStretching)
{
    CEXResourceImage holder;
    holder.SetModuleName(TestBitmapLibraryName());
    ASSERT_TRUE(holder.LoadBitmapResource(kBitmapTile, 1, 1));
    Canvas canvas(10, 25, kBackground);
    // The source at its own height, then its last row stretched down (7 rows past the end).
    holder.DrawImageLowerStretching(*canvas.dc(), 0, 0, 7, 12, 0, 0, 7, 5, kTestMagenta);
    ExpectPixels(canvas, [&](int x, int y) {
        if (x >= 7 || y >= 19)
            return kBackground;
        return Keyed(kBitmapTile, x, std::min(y, 4));
    });
    EXPECT_EQ(canvas.dc()->GetStretchBltMode(), BLACKONWHITE);
}

} // namespace
