// Drawing of themed elements: every draw loads its bitmap from the resource module, so the
// cost of a nine-grid button face or a caption is what each control paint pays.
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/ResourceModule.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A 24-bit BMP of w x h with a gradient.
std::vector<unsigned char> Bmp(int w, int h)
{
    const int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> out(54 + static_cast<size_t>(stride) * h, 0);
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<unsigned>(out.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(w));
    put32(22, static_cast<unsigned>(h));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &out[54 + static_cast<size_t>(y) * stride + x * 3];
            p[0] = static_cast<unsigned char>(x * 4);
            p[1] = static_cast<unsigned char>(y * 4);
            p[2] = 128;
        }
    return out;
}

struct Fixture {
    Fixture()
    {
        bitmaps = {Bmp(96, 24), Bmp(24, 24)};
        const ResourceBitmap entries[] = {{1, bitmaps[0].data(), bitmaps[0].size()},
                                          {2, bitmaps[1].data(), bitmaps[1].size()}};
        AfxRegisterResourceModule(L"BenchBitmaps.dll", entries, 2);
        mngr.SetResModuleNm(L"BenchBitmaps.dll");
        face = mngr.RegRImageMapAfterCreate(L"BenchBitmaps.dll", 501u, 1, 4, 1, 0, 0);
        icon = mngr.RegRImageAfterCreate(L"BenchBitmaps.dll", 502u, 2, 1, 1, 0, 0);
        dc.CreateCompatibleDC(nullptr);
        canvas.CreateBitmap(200, 40, 1, 32, nullptr);
        // The handle, not the wrapper: a temporary wrapper dies with the thread, before this.
        CBitmap* old = dc.SelectObject(&canvas);
        previous = old ? old->GetSafeHandle() : nullptr;
        font.SetFontName(L"DejaVu Sans");
        font.SetAlign(0x22);
    }
    ~Fixture()
    {
        if (previous)
            ::SelectObject(dc.GetSafeHdc(), previous);
    }

    std::vector<std::vector<unsigned char>> bitmaps;
    CEXResMngr mngr;
    CRImageMap* face = nullptr;
    CRImage* icon = nullptr;
    CDC dc;
    CBitmap canvas;
    HGDIOBJ previous = nullptr;
    CRFont font;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_NineGridButtonFace(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.face->Draw(&f.dc, CRect(0, 0, 120, 28), 1, 0));
}
BENCHMARK(BM_NineGridButtonFace);

void BM_PlacedIcon(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.icon->Draw(&f.dc, CRect(0, 0, 40, 40), 0, 0));
}
BENCHMARK(BM_PlacedIcon);

void BM_CaptionText(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            f.font.Draw(&f.dc, CRect(0, 0, 120, 28), L"Window level", 0, 1, 1, 1, 0));
}
BENCHMARK(BM_CaptionText);

// A solid rectangle as controls fill their faces and grip dots (FillSolidRect), beside its peer:
// the same rectangle filled through a solid brush, which the painter draws.
void BM_SolidRect(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        f.dc.FillSolidRect(CRect(2, 2, 42, 38), RGB(40, 40, 200));
}
BENCHMARK(BM_SolidRect);

void BM_SolidRectByBrush(benchmark::State& state)
{
    Fixture& f = Shared();
    CBrush brush(RGB(40, 40, 200));
    for (auto _ : state)
        f.dc.FillRect(CRect(2, 2, 42, 38), &brush);
}
BENCHMARK(BM_SolidRectByBrush);

} // namespace
