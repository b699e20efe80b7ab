// A thumbnail window on an X server of its own: a series of 25 test-time images in 2 x 5
// cells, the renderer's threads making each cell's bitmap, and a screenshot (ImageMagick's
// import) whose cells are probed against those bitmaps; the page strip shows three pages
// with the marker at the start of its track.
#include "viewer/thumbnail/tests/ThumbnailTestHost.h"
#include "viewer/thumbnail/tests/ScreenProbe.h"

#include "Gorvane/VUIDisplayImage2.h"
#include "api/framework/VDib.h"
#include "api/instance/VDataFrameInfo.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "ui/WinStyles.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/thumbnail/VThumbnailUIKO.h"
#include "viewer/thumbnail/VThumbnailView.h"
#include "viewer/thumbnail/VThumbnailWnd.h"

#include <cstdlib>
#include <cstring>
#include <thread>

using thumbnailhost::Host;

namespace thumbnailscreentest {

namespace fs = std::filesystem;

using screenprobe::Pump;
using screenprobe::Shot;

// The grey level of a bitmap's pixel (x, y from the top), 8-bit grey or 24-bit colour.
int DibGrey(CVDib& dib, int x, int y, int channel)
{
    const CSize size = dib.GetDimensions();
    const int bytes = dib.GetBitCount() / 8;
    const unsigned char* row = dib.GetBMPImage() + static_cast<size_t>(size.cy - 1 - y) * static_cast<size_t>(dib.Bpl());
    return bytes == 1 ? row[x] : row[x * bytes + (2 - channel)];
}

} // namespace thumbnailscreentest

TEST(ThumbnailScreen, TwentyFiveImagesInTwoByFiveCellsShowTheirBitmaps)
{
    using namespace thumbnailscreentest;
    if (!screenprobe::OnOwnServer("THUMBNAIL_TEST_XVFB")) {
        screenprobe::RunOnOwnServer("THUMBNAIL_TEST_XVFB");
        return;
    }
    ASSERT_TRUE(MakeUiThread());
    CVViewerMLSupport::LoadStringTable();
    Host host;
    ASSERT_TRUE(host.Started());
    const char* cases[] = {"ct512", "mr12", "mono8", "mono1", "rgb"};
    for (int i = 0; i < 25; ++i)
        ASSERT_NE(host.Add(cases[i % 5]), nullptr);
    host.Bind(2, 5);
    ASSERT_EQ(host.set->GetThumbnailCount(), 25);

    // The view with the page strip of 20 pixels, its window and the renderer, all on the relation.
    CVThumbnailView view(0, 20);
    host.relations.SetView(host.relation, &view, 0);
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"bar", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 440, nullptr, nullptr));
    CVThumbnailWnd window;
    ASSERT_TRUE(window.Create(nullptr, L"Thumbnails", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 440), &parent, 77));
    host.relations.SetWnd(host.relation, &window, 0);
    view.SetViewLayout(2, 5, 1);
    window.SetWindowPos(nullptr, 0, 0, 1000, 441, SWP_NOZORDER);
    window.SetWindowPos(nullptr, 0, 0, 1000, 440, SWP_NOZORDER);
    Pump(100);
    ASSERT_EQ(view.GetCellCount(), 10);
    host.set->Attach(&host.renderer);
    ASSERT_EQ(host.renderer.Start(), 2);
    for (int i = 0; i < 10; ++i)
        host.Show(i, 0, i);
    // Every cell gets its bitmap from the renderer's threads through the user-interface thread.
    auto drawn = [&]() {
        for (int c = 0; c < 10; ++c) {
            CVDib* dib = view.GetDib(c);
            if (dib == nullptr || dib->GetDimensions().cx <= 0)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(testkit::WaitUntil([&] {
        Pump(0);
        return drawn();
    }));
    window.Invalidate();
    window.RedrawWnd(-1, CRect());

    CRect client;
    window.GetWindowRect(&client);
    const CPoint origin = client.TopLeft();
    // The pixels of the cells' bitmaps the screen shows otherwise (a grey within 1).
    struct Probed {
        int probes = 0;
        int mismatches = 0;
    };
    auto probe = [&](const Shot& shot) {
        Probed seen;
        for (int c = 0; c < 10; ++c) {
            CVThumbnailView* cell = view.GetCellView(c);
            CVDib* dib = cell != nullptr ? cell->GetDib(0) : nullptr;
            if (dib == nullptr)
                continue;
            const CRect place = view.GetCellRectInView(c);
            const CPoint image = cell->GetPicture()->GetImageOrigin();
            const CSize size = dib->GetDimensions();
            for (int py = 1; py < 8; ++py)
                for (int px = 1; px < 8; ++px) {
                    const int x = size.cx * px / 8;
                    const int y = size.cy * py / 8;
                    const int sx = origin.x + view.GetPosition().left + place.left + image.x + x;
                    const int sy = origin.y + view.GetPosition().top + place.top + image.y + y;
                    if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
                        continue;
                    const unsigned char* at = shot.At(sx, sy);
                    ++seen.probes;
                    for (int ch = 0; ch < 3; ++ch)
                        if (std::abs(at[ch] - DibGrey(*dib, x, y, ch)) > 1) {
                            ++seen.mismatches;
                            break;
                        }
                }
        }
        return seen;
    };
    const fs::path file = thumbnailhost::Folder() / "screen.ppm";
    Shot shot;
    ASSERT_TRUE(screenprobe::TakeShot(file, shot));
    screenprobe::ShotShowing(file, shot, [&](const Shot& s) { return probe(s).mismatches == 0; });
    testkit::RunTool("convert " + testkit::Quote(file) + " " + testkit::Quote(thumbnailhost::Folder() / "screen.png"));
    for (int c = 0; c < 10; ++c) {
        CVThumbnailView* cell = view.GetCellView(c);
        ASSERT_NE(cell, nullptr);
        CVDib* dib = cell->GetDib(0);
        ASSERT_NE(dib, nullptr);
        // The cell holds what the renderer makes of the thumbnail's window buffer now.
        CVThumbnailRenderer::Job job;
        ASSERT_FALSE(host.Window(c, &job).empty());
        int shownWidth = 0;
        int shownHeight = 0;
        std::unique_ptr<CVDib> fresh = host.renderer.MakeBitmap(job, shownWidth, shownHeight);
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(fresh->GetDimensions(), dib->GetDimensions());
        EXPECT_EQ(std::memcmp(fresh->GetBMPImage(), dib->GetBMPImage(), static_cast<size_t>(dib->GetImageBitSize())), 0)
            << c;
    }
    const Probed seen = probe(shot);
    EXPECT_EQ(seen.probes, 10 * 49);
    EXPECT_EQ(seen.mismatches, 0);

    // Three pages; on the first the marker sits at the start of the track.
    const CVThumbnailView::PageStrip strip = view.CalcPageStrip();
    EXPECT_EQ(strip.pages, 3);
    EXPECT_LT(std::abs(strip.marker.CenterPoint().x - strip.track.left), 2);
    // The marker is a disc of the track's colour, wider than the track: above and below the
    // track it shows at the marker and not at the other end of the track.
    auto discPixels = [&](int left, int right) {
        int count = 0;
        for (int y = strip.marker.top; y < strip.marker.bottom; ++y) {
            if (y >= strip.track.top && y < strip.track.bottom)
                continue;
            for (int x = left; x < right; ++x) {
                const unsigned char* seen = shot.At(origin.x + x, origin.y + y);
                if (seen[0] == 108 && seen[1] == 111 && seen[2] == 133)
                    ++count;
            }
        }
        return count;
    };
    EXPECT_GT(discPixels(strip.marker.left, strip.marker.right), 100);
    EXPECT_EQ(discPixels(strip.track.right - strip.marker.Width(), strip.track.right), 0);

    // A thumbnail of a key-object series says "KEY"; the others their series text.
    int keyObject = 1;
    host.Thumb(3)->SetParam(CVParamIDGen::GenID(CString(), 0, CVThumbnailParameter::kKeyObject, 3), &keyObject, nullptr);
    auto textOf = [&](int c) {
        CVThumbnailView* cell = view.GetCellView(c);
        for (int i = 0; i < cell->GetComponentCount(); ++i)
            if (auto* text = dynamic_cast<CVThumbnailUIKO*>(cell->GetUIComponent(i)))
                return text->MakeTexts().label;
        return CString(L"(none)");
    };
    EXPECT_EQ(textOf(3), CString(L"KEY"));
    EXPECT_EQ(textOf(2), CString(L"/25"));

    // The viewed-frames bar of a series thumbnail: one box while some frames of the series are
    // viewed, two once all are.
    auto filledBoxes = [&](const Shot& viewedShot) {
        const CRect place = view.GetCellRectInView(0);
        const int o = place.Height();
        const int b = o / 10;
        const int y = o - b;
        int filled = 0;
        for (const CRect box : {CRect(4, y, 4 + b - 2, y + b - 4), CRect(b + 4, y, b + 4 + b - 2, y + b - 4)}) {
            const CPoint middle = box.CenterPoint();
            const unsigned char* seen = viewedShot.At(origin.x + view.GetPosition().left + place.left + middle.x,
                                                      origin.y + view.GetPosition().top + place.top + middle.y);
            filled += seen[0] == 192 && seen[1] == 192 && seen[2] == 192 ? 1 : 0;
        }
        return filled;
    };
    // The boxes once the screen shows as many as looked for: the redraw comes in its own time.
    auto boxes = [&](const char* name, int lookedFor) {
        window.Invalidate();
        window.RedrawWnd(-1, CRect());
        const fs::path picture = thumbnailhost::Folder() / (std::string(name) + ".ppm");
        Shot viewedShot;
        EXPECT_TRUE(
            screenprobe::ShotShowing(picture, viewedShot, [&](const Shot& s) { return filledBoxes(s) == lookedFor; }));
        testkit::RunTool("convert " + testkit::Quote(picture) + " " +
                         testkit::Quote(thumbnailhost::Folder() / (std::string(name) + ".png")));
        return filledBoxes(viewedShot);
    };
    EXPECT_EQ(boxes("none-viewed", 0), 0);
    for (int i = 0; i < 10; ++i)
        host.images[static_cast<size_t>(i)]->instance->GetFrameInfo(0)->Viewed();
    EXPECT_EQ(boxes("some-viewed", 1), 1);
    for (auto& image : host.images)
        image->instance->GetFrameInfo(0)->Viewed();
    EXPECT_EQ(boxes("all-viewed", 2), 2);

    host.renderer.Stop();
    host.set->Detach(&host.renderer);
    host.relations.RemoveWndFromRelations(&window);
    window.DestroyWindow();
    parent.DestroyWindow();
    host.relations.SetView(host.relation, nullptr, 0);
    CVViewerMLSupport::UnloadStringTable();
}
