// Drawing of themed elements: every draw loads its bitmap from the resource module, so the
// cost of a nine-grid button face or a caption is what each control paint pays.
#include "Wendril/EXResMngr.h"
#include "Wendril/RFont.h"
#include "Wendril/RImage.h"
#include "Wendril/RImageMap.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/ResourceModule.h"

#include "common/RatioReporter.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <benchmark/benchmark.h>

#include <memory>

#include <vector>

namespace {

// A 24-bit BMP of w x h with a gradient.
std::vector<unsigned char> Bmp(int w, int h)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
    // while the widths used here, 96 and 24, give 288 and 72 without padding.
    const int stride = (w * 3 + 3) & ~3;
    // The 54 bytes are the 14-byte file header and the 40-byte info header. The 96 x 24 bitmap
    // takes 54 + 288 * 24 = 6966 bytes. Header fields not set below stay 0, which for the
    // compression field means plain pixels.
    std::vector<unsigned char> out(54 + static_cast<size_t>(stride) * h, 0);
    // Writes the low byte first, as BMP fields require, whatever the byte order of the machine.
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<unsigned>(out.size()));
    // The pixels start right after the headers, at the offset the loop below writes to.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<unsigned>(w));
    // A positive height means that rows are stored from the bottom up, so y = 0 in the loop is the
    // lowest row of the picture.
    put32(22, static_cast<unsigned>(h));
    out[26] = 1;
    out[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &out[54 + static_cast<size_t>(y) * stride + x * 3];
            // Bytes are in blue, green, red order. The cast wraps: blue climbs to 252 at x = 63
            // and starts again from 0 at x = 64.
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
        // The entries point into the vectors of bitmaps, so those are filled first and are not
        // resized afterwards.
        const ResourceBitmap entries[] = {{1, bitmaps[0].data(), bitmaps[0].size()},
                                          {2, bitmaps[1].data(), bitmaps[1].size()}};
        // The module is registered under its name before the manager is asked for images from it
        // by that name.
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
    // canvas is declared after dc and so is destroyed before it. Selecting the earlier bitmap back
    // first means that the canvas is no longer in use by the device context when it is deleted.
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

// Built on first use and then shared, so the setup runs once, outside the timed loops when a
// benchmark fetches it first. All the benchmarks of our side draw over the same canvas.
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
    // Created once before the loop, so that the figure is the fill alone and not the making of a
    // brush.
    CBrush brush(RGB(40, 40, 200));
    for (auto _ : state)
        f.dc.FillRect(CRect(2, 2, 42, 38), &brush);
}
BENCHMARK(BM_SolidRectByBrush);

// The peers: Qt's painter drawing the same pixels straight into an image of the canvas's size.
// Each draw decodes its bitmap from the same bytes, as ours loads it from the resource module.
struct QtFixture {
    QtFixture() : canvas(200, 40, QImage::Format_ARGB32_Premultiplied)
    {
        // Completes the shared fixture before this one, so it is destroyed after it; decode reads
        // the bitmaps that it owns.
        Shared();
        if (!QCoreApplication::instance()) {
            // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
            // both are static and not locals of this block.
            static int argc = 1;
            static char name[] = "bench_controls";
            static char* argv[] = {name, nullptr};
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
        canvas.fill(Qt::white);
        font.setFamily(QStringLiteral("DejaVu Sans"));
    }

    QImage decode(int index) const
    {
        const auto& bytes = Shared().bitmaps[static_cast<size_t>(index)];
        return QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
    }

    // Declared first and so destroyed last, after the image and the font.
    std::unique_ptr<QGuiApplication> app;
    QImage canvas;
    QFont font;
};

QtFixture& SharedQt()
{
    static QtFixture fixture;
    return fixture;
}

// The second of four 24 x 24 faces stretched to 120 x 28 with its 4-pixel corners kept.
void DrawNineGrid(QPainter& painter, const QImage& strip, const QRect& target)
{
    const QRect face(24, 0, 24, 24);
    const int m = 4;
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 to get the edge. For
    // the 120 x 28 target, xs is 24, 28, 44, 48 and xd is 0, 4, 116, 120, so the middle 16 columns
    // stretch to 112 and the corners keep their size.
    const int xs[] = {face.left(), face.left() + m, face.right() + 1 - m, face.right() + 1};
    const int ys[] = {face.top(), face.top() + m, face.bottom() + 1 - m, face.bottom() + 1};
    const int xd[] = {target.left(), target.left() + m, target.right() + 1 - m, target.right() + 1};
    const int yd[] = {target.top(), target.top() + m, target.bottom() + 1 - m, target.bottom() + 1};
    // A QRect made from two points includes both, so 1 is taken off the far edge: the middle
    // column covers 4 to 115 and the next starts at 116, with neither gap nor overlap.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawImage(QRect(QPoint(xd[col], yd[row]), QPoint(xd[col + 1] - 1, yd[row + 1] - 1)), strip,
                              QRect(QPoint(xs[col], ys[row]), QPoint(xs[col + 1] - 1, ys[row + 1] - 1)));
}

void BM_NineGridButtonFaceQt(benchmark::State& state)
{
    QtFixture& f = SharedQt();
    for (auto _ : state) {
        // The painter is made and ended within each iteration, so its setup is part of the Qt
        // figure, here and in the other Qt benchmarks.
        QPainter painter(&f.canvas);
        DrawNineGrid(painter, f.decode(0), QRect(0, 0, 120, 28));
    }
}
BENCHMARK(BM_NineGridButtonFaceQt);

void BM_PlacedIconQt(benchmark::State& state)
{
    QtFixture& f = SharedQt();
    for (auto _ : state) {
        QPainter painter(&f.canvas);
        const QImage icon = f.decode(1);
        // Centres the icon in the 40 x 40 area: a 24-pixel icon starts at (40 - 24) / 2 = 8.
        painter.drawImage(QPoint((40 - icon.width()) / 2, (40 - icon.height()) / 2), icon);
    }
}
BENCHMARK(BM_PlacedIconQt);

void BM_CaptionTextQt(benchmark::State& state)
{
    QtFixture& f = SharedQt();
    // The string is made before the loop, so only setting up the painter and drawing the text are
    // timed.
    const QString text = QStringLiteral("Window level");
    for (auto _ : state) {
        QPainter painter(&f.canvas);
        painter.setFont(f.font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, 120, 28), Qt::AlignCenter, text);
    }
}
BENCHMARK(BM_CaptionTextQt);

void BM_SolidRectQt(benchmark::State& state)
{
    QtFixture& f = SharedQt();
    for (auto _ : state) {
        QPainter painter(&f.canvas);
        // Position and size here, against edges in BM_SolidRect: from 2 to 42 and from 2 to 38 is
        // the same 40 x 36 area.
        painter.fillRect(QRect(2, 2, 40, 36), QColor(40, 40, 200));
    }
}
BENCHMARK(BM_SolidRectQt);

void BM_SolidRectByBrushQt(benchmark::State& state)
{
    QtFixture& f = SharedQt();
    // Made outside the loop, like the CBrush of BM_SolidRectByBrush, so both sides time only the
    // use of a ready brush.
    const QBrush brush(QColor(40, 40, 200));
    for (auto _ : state) {
        QPainter painter(&f.canvas);
        painter.fillRect(QRect(2, 2, 40, 36), brush);
    }
}
BENCHMARK(BM_SolidRectByBrushQt);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchkit::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* names = "ours / QPainter";
    // The names must equal the registered ones exactly; these carry no suffix because the
    // benchmarks are registered without options. A pair with a side left out by a filter prints no
    // line.
    reporter.printRatio("nine-grid button face", names, "BM_NineGridButtonFace", "BM_NineGridButtonFaceQt");
    reporter.printRatio("placed icon", names, "BM_PlacedIcon", "BM_PlacedIconQt");
    reporter.printRatio("caption text", names, "BM_CaptionText", "BM_CaptionTextQt");
    reporter.printRatio("solid rectangle", names, "BM_SolidRect", "BM_SolidRectQt");
    reporter.printRatio("solid rectangle by brush", names, "BM_SolidRectByBrush", "BM_SolidRectByBrushQt");
    benchmark::Shutdown();
    return 0;
}
