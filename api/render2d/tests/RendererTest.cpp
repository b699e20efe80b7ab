/*
 * Drives the 2D renderer end to end, from a queued image to the bitmap a fake view receives, and
 * checks the pixels. The fixture's two parameter objects answer the renderer's queries for image
 * and view settings, and a global relation manager leads it to them through a lookup installed in
 * SetUp. A test fills in the image, calls RenderOnce and reads the delivered bitmap, whose rows
 * lie bottom first. Fixture state carries over between renders of one test, so a setting changed
 * for one picture has to be put back before the next. Two tests compare the result with dcmj2pnm's
 * output and need that tool and Python installed.
 */
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/V2DRenderer.h"
#include "api/framework/VDib.h"
#include "api/render2d/VView.h"
#include "ViewFixture.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/WindowingParamIds.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The image's parameter as the 2D plug-in will answer it: windowing through a real
// windowing parameter, the display settings from plain fields.
class ImageParam : public CVParameter {
public:
    std::unique_ptr<CV2DParamWindowing> windowing = std::make_unique<CV2DParamWindowing>();
    RECT area = {0, 0, 0, 0};
    double zoom = 1.0;
    int rotation = 0, flip = 0, error = 0, padding = 0, overlayKind = 0;
    std::vector<unsigned char> palette;
    unsigned short paddingValue = 0, paddingLimit = 0;

    // Answers 2 when the value was written and -1 for an id that is not handled. The typed casts
    // mean the caller has to pass storage of the matching type.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DDisplayArea:
            *static_cast<RECT*>(value) = area;
            return 2;
        case corbant::kImage2DZoom:
            *static_cast<double*>(value) = zoom;
            return 2;
        case corbant::kImage2DRotation:
            *static_cast<int*>(value) = rotation;
            return 2;
        case corbant::kImage2DFlip:
            *static_cast<int*>(value) = flip;
            return 2;
        case corbant::kImage2DReady:
            *static_cast<int*>(value) = error;
            return 2;
        case corbant::kWindowPadding:
            *static_cast<int*>(value) = padding;
            return 2;
        // Fills both pointers: the padding value goes to value and the end of the padding range to
        // extra, so extra must not be null here.
        case corbant::kWindowPaddingValue:
            *static_cast<unsigned short*>(value) = paddingValue;
            *static_cast<unsigned short*>(extra) = paddingLimit;
            return 2;
        case corbant::kImage2DStateOverlay:
            *static_cast<int*>(value) = overlayKind;
            return 2;
        case corbant::kImage2DRGBBuffer:
            if (palette.empty())
                return -1;
            // Copies the whole palette with no length from the caller, so the palette has to be
            // exactly as large as the destination buffer: width x height x 3 bytes in the overlay
            // test.
            std::memcpy(value, palette.data(), palette.size());
            return 2;
        // Table and presentation shape come from the real windowing object, so the tests exercise
        // its table and not a copy of the formula.
        case corbant::kWindowTableSize: case corbant::kWindowTableAddress:
        case corbant::kWindowPresentationShape:
            return windowing->GetParam(id, value, extra);
        default:
            return -1;
        }
    }
    // Makes an independent copy, windowing included, so a test may change the image while an
    // earlier entry is still queued. A field added to this class must be copied here too, or the
    // renderer will see its default value.
    IVParameter* Duplicate() override
    {
        auto* copy = new ImageParam;
        copy->overlayKind = overlayKind;
        copy->palette = palette;
        copy->area = area;
        copy->zoom = zoom;
        copy->rotation = rotation;
        copy->flip = flip;
        copy->error = error;
        copy->padding = padding;
        copy->paddingValue = paddingValue;
        copy->paddingLimit = paddingLimit;
        // The windowing's own Duplicate returns a pointer to the base type; the unique_ptr takes
        // ownership of the result.
        copy->windowing.reset(static_cast<CV2DParamWindowing*>(windowing->Duplicate()));
        return copy;
    }
};

// The view's parameter: lends the pixels, the segmentation mask and the overlay switch, and counts
// how often pixels are locked, released and reported as drawn.
class ViewParam : public CVParameter {
public:
    _RAW_IMAGE_INFO raw;
    std::vector<unsigned char> mask;
    int segmentation = 0;
    int overlaysShown = 1;
    // Atomic because the renderer's threads can raise them while the test thread reads them.
    std::atomic<int> locks{0}, releases{0}, drawn{0};

    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        // Hands out the description of the pixels, not the pixels: the buffer behind raw has to
        // stay alive and unmoved until the render is over.
        case corbant::kImage2DPixelsLock:
            ++locks;
            *static_cast<_RAW_IMAGE_INFO*>(value) = raw;
            return 2;
        case corbant::kView2DBasicSegmentEnable:
            *static_cast<int*>(value) = segmentation;
            return 2;
        case corbant::kImage2DByteMask:
            // As the 2D view parameter lends it: the address, and the width and height beside.
            *static_cast<unsigned char**>(value) = mask.empty() ? nullptr : mask.data();
            // The mask's height is derived from its size, so 16 bytes at a raw.width of 4 give 4
            // rows. The width test also keeps the division away from zero.
            if (extra != nullptr && !mask.empty() && raw.width > 0) {
                static_cast<int*>(extra)[0] = raw.width;
                static_cast<int*>(extra)[1] = static_cast<int>(mask.size()) / raw.width;
            }
            return 2;
        case corbant::kView2DFirstImage:
            *static_cast<int*>(value) = 0;
            return 2;
        case corbant::kView2DShowOverlay:
            *static_cast<int*>(value) = overlaysShown;
            return 2;
        default:
            return -1;
        }
    }
    // Accepts every id with 2 and ignores the values; two of the ids are counted.
    int SetParam(std::uint64_t id, void*, void*) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == corbant::kImage2DPixelsRelease)
            ++releases;
        if (param == corbant::kImage2DRenderedToo)
            ++drawn;
        return 2;
    }
};

// Records what the renderer delivers. The three vectors grow together under the lock, so the same
// index in each belongs to the same delivery.
class View : public CVView {
public:
    std::mutex lock;
    std::vector<CVDib> dibs;
    std::vector<_DISPLAY_INFO> infos;
    std::vector<std::thread::id> threads;
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
    int SetDibInfo(int, const _DISPLAY_INFO& info) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // Keeps its own copy of the bitmap, since the pointer in info is the renderer's. A null
        // dib is stored as an empty CVDib, so an error image still counts as a delivery and ends
        // the wait in RenderOnce.
        dibs.push_back(info.dib != nullptr ? CVDib(*info.dib) : CVDib());
        // The stored dib pointer is good only for a comparison with null; the pixels are to be
        // read from dibs.
        infos.push_back(info);
        threads.push_back(std::this_thread::get_id());
        return 2;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return dibs.size();
    }
};

// Gives the same parameter, data and view for any pair of ids. The pointers are borrowed from the
// running fixture.
struct Relations : IVRelationManager {
    CVParameter* viewParam = nullptr;
    CVView* view = nullptr;
    view_fixture::Data data;  // the renderer only needs a data object to exist
    CVParameter* GetParamSet(int, int) override { return viewParam; }
    IVData* GetData(int, int) override { return &data; }
    CVView* GetView(int, int) override { return view; }
};

// Global because ViewerLookup is a plain function and has no way to reach the fixture.
Relations g_relations;

void* ViewerLookup(int id)
{
    return id == corbant::kViewerRelationManager ? &g_relations : nullptr;
}

class Renderer2D : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs without
        // the UI thread that deliveries depend on.
        ASSERT_TRUE(MakeUiThread());
        g_relations.viewParam = &viewParam;
        g_relations.view = &view;
        SetViewerObjectInterface(ViewerLookup);
    }
    // Runs after the test body's locals are destroyed, so the lookup stays in place for as long as
    // the renderer exists.
    void TearDown() override { SetViewerObjectInterface(nullptr); }

    // A signed 16-bit image of width x height, windowed over the stored range.
    void Image16(int width, int height, int minimum, int maximum, int centre, int windowWidth)
    {
        // Sized before the pointer is taken below, as assign may move the buffer. The samples
        // start at zero, so a test writes its own values after this call.
        samples.assign(static_cast<size_t>(width) * height, 0);
        viewParam.raw = {2, samples.data(), width, height};
        image.area = {0, 0, width, height};
        CXGSPSInfo gsps;
        gsps.m_nWindowCenter = centre;
        gsps.m_nWindowWidth = windowWidth;
        image.windowing->PrepareGSPSProcessing(&gsps, nullptr, minimum, maximum, 0, 0);
    }

    // Renders one entry and waits for the bitmap to reach the view on this thread.
    const CVDib& RenderOnce(CV2DRenderer& renderer, int kind = 2, int index = 0)
    {
        // Counted afresh for each call, since a test may render several times with the same view.
        const size_t before = view.Count();
        _THREAD_QUEUE entry;
        entry.index = index;
        entry.level = kind;
        // The entry gets a snapshot of the image as it is now; changes made later affect only the
        // next render.
        entry.object = image.Duplicate();
        renderer.InsertQueue(entry);
        // Each poll also runs the queued UI work, because the picture is delivered on this thread
        // and would not arrive if the thread only slept.
        testkit::WaitUntil([&] {
            RunQueuedUiWork();
            return view.Count() != before;
        });
        EXPECT_GT(view.Count(), before);
        // Refers to an element of the view's vector. The next delivery may move the elements, so
        // finish with one bitmap before rendering another.
        return view.dibs.back();
    }

    std::vector<short> samples;
    ImageParam image;
    ViewParam viewParam;
    View view;
};

} // namespace

// The stored range -100 to 100 gives a table of 201 entries, and stored value v is found at index
// v + 100. Values outside the range take the first or last entry. The same results are expected
// from one thread and from four.
TEST_F(Renderer2D, WindowTableMappingClampsAndBlanksPadding)
{
    for (int threads : {1, 4}) {
        CV2DRenderer renderer(0, threads);
        ASSERT_EQ(renderer.Start(), 2);
        renderer.StartNewSequence(0, 0, 1);
        Image16(8, 4, -100, 100, 0, 201);
        // Row 0 (the top): below the table, inside, beyond it.
        const short top[8] = {-2000, -100, 0, 100, 3000, 5, 10, 11};
        std::memcpy(samples.data(), top, sizeof top);
        // Padding covers 0 to 10 with both ends included: 0, 5 and 10 come out blank, while 11 is
        // the first value to be windowed again, at index 111.
        image.padding = 1;
        image.paddingValue = 0;
        image.paddingLimit = 10;
        const CVDib& dib = RenderOnce(renderer);
        ASSERT_EQ(dib.GetDimensions(), CSize(8, 4));
        ASSERT_EQ(dib.GetBitCount(), 8);
        const unsigned char* row = dib.GetBMPImage() + 3 * dib.Bpl();  // the top row, last in memory
        // Has to hold the full table: 100 - (-100) + 1 = 201 entries.
        std::vector<unsigned char> table(201);
        image.windowing->GetParam(CVParamIDGen::GenID(CString(), 0, 10700, 0), table.data(), nullptr);
        EXPECT_EQ(row[0], table.front());
        EXPECT_EQ(row[1], table.front());
        EXPECT_EQ(row[3], table.back());
        EXPECT_EQ(row[4], table.back());
        // Stored 0 is the window's centre and would be a middle grey, so a 0 here can only come
        // from the padding.
        EXPECT_EQ(row[2], 0);  // padding
        EXPECT_EQ(row[5], 0);
        EXPECT_EQ(row[6], 0);
        EXPECT_EQ(row[7], table[111]);
        EXPECT_EQ(view.threads.back(), std::this_thread::get_id());  // the view hears on its own thread
        // Each lock on the pixels has to be matched by a release.
        EXPECT_EQ(viewParam.locks.load(), viewParam.releases.load());
        renderer.Stop();
    }
}

TEST_F(Renderer2D, KindsErrorImagesAndRotation)
{
    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    Image16(300, 201, 0, 4095, 2048, 4096);
    // Rotation 90 of a 300 x 201 picture: 200 wide (a multiple of 4) and 300 high.
    image.rotation = 90;
    const CVDib& turned = RenderOnce(renderer);
    EXPECT_EQ(turned.GetDimensions(), CSize(200, 300));
    // The view is told the full rotated size, 201, although the bitmap is trimmed to 200.
    EXPECT_EQ(view.infos.back().width, 201);
    EXPECT_EQ(view.infos.back().height, 300);
    image.rotation = 0;

    // Half resolution maps every second row and column at twice the zoom: the same size.
    const CVDib& half = RenderOnce(renderer, 1);
    // 201 rows halve to 100 and double back to 200; 300 columns halve to 150 and return to 300.
    EXPECT_EQ(half.GetDimensions(), CSize(300, 200));

    // An error image empties the pane.
    image.error = 1;
    const CVDib& none = RenderOnce(renderer);
    EXPECT_EQ(none.GetBitCount(), -1);
    image.error = 0;

    // A kind above 2 renders nothing.
    const size_t before = view.Count();
    _THREAD_QUEUE entry;
    entry.level = 3;
    entry.object = image.Duplicate();
    renderer.InsertQueue(entry);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RunQueuedUiWork();
    EXPECT_EQ(view.Count(), before);
    EXPECT_EQ(viewParam.locks.load(), viewParam.releases.load());
}

// What a view draws after a step is known by the image its last picture (or error) is of.
TEST_F(Renderer2D, PicturesAndErrorsNameTheirImage)
{
    CV2DRenderer renderer(0, 1);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(3, 3, 1);
    Image16(8, 4, 0, 4095, 2048, 4096);
    RenderOnce(renderer, 2, 3);
    EXPECT_EQ(view.infos.back().image, 3);
    image.error = 1;
    RenderOnce(renderer, 2, 3);
    EXPECT_EQ(view.infos.back().image, 3);
    // A null dib tells this delivery from the good picture before it, which carried the same image
    // number.
    EXPECT_EQ(view.infos.back().dib, nullptr);
    image.error = 0;
    renderer.Stop();
}

TEST_F(Renderer2D, SegmentationColoursBordersAndRegions)
{
    // With a thread count of 0 the renderer is still expected to deliver.
    CV2DRenderer renderer(0, 0);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    // The window lies around 1000, far above the largest stored value of 255, so any colour in the
    // result comes from the mask alone.
    Image16(4, 4, 0, 255, 1000, 10);  // every value below the window: grey 0
    viewParam.segmentation = 1;
    viewParam.mask.assign(16, 0);
    viewParam.mask[0] = 0x08;   // isolated region pixel: its own border
    viewParam.mask[1] = 0x10;
    viewParam.mask[2] = 0x02;
    viewParam.mask[3] = 0x01;
    const CVDib& dib = RenderOnce(renderer);
    ASSERT_EQ(dib.GetBitCount(), 24);
    // Three bytes a pixel in the order blue, green, red, so the neighbouring pixels start at top +
    // 3, + 6 and + 9.
    const unsigned char* top = dib.GetBMPImage() + 3 * dib.Bpl();
    EXPECT_EQ(std::vector<int>(top, top + 3), (std::vector<int>{0, 0, 76}));     // blue, green, red
    EXPECT_EQ(std::vector<int>(top + 3, top + 6), (std::vector<int>{60, 60, 76}));
    EXPECT_EQ(std::vector<int>(top + 6, top + 9), (std::vector<int>{76, 0, 0}));
    EXPECT_EQ(std::vector<int>(top + 9, top + 12), (std::vector<int>{0, 76, 0}));
    // An interval of 0 gives 0 and not a division by zero; 40 milliseconds give 1000 / 40 = 25 a
    // second.
    EXPECT_EQ(renderer.TimeToFSP(0), 0.0F);
    EXPECT_EQ(renderer.TimeToFSP(40), 25.0F);
}

#include <filesystem>
#include <fstream>

// The script writes the same picture twice, as a DICOM file for dcmj2pnm and as raw samples for
// the renderer, so both start from equal pixels. The window, 40 wide 400, is the same on both
// sides.
TEST_F(Renderer2D, SignedCtMatchesDcmj2pnmWithinOneGreyLevel)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / "ct";
    fs::create_directories(dir);
    const int width = 64, height = 48;
    std::string output;
    ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "make_ct.py") + " " +
                                   testkit::Quote(dir / "ct.dcm") + " " + testkit::Quote(dir / "ct.raw") + " 64 48",
                               &output),
              0)
        << output;
    ASSERT_EQ(testkit::RunTool("dcmj2pnm +Ww 40 400 " + testkit::Quote(dir / "ct.dcm") + " " + testkit::Quote(dir / "ct.pgm"),
                               &output),
              0)
        << output;
    // Zeroed first, so samples missing from a short file stay 0 and show up as differences.
    samples.assign(static_cast<size_t>(width) * height, 0);
    std::ifstream(dir / "ct.raw", std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    viewParam.raw = {2, samples.data(), width, height};
    image.area = {0, 0, width, height};
    // Set before the table is built below, because the window is given in rescaled units: centre
    // 40 stands for the stored value 40 + 1024 = 1064.
    image.windowing->SetRescale(1, 1.0, -1024.0);
    CXGSPSInfo gsps;
    gsps.m_nWindowCenter = 40;
    gsps.m_nWindowWidth = 400;
    image.windowing->PrepareGSPSProcessing(&gsps, nullptr, -600, 1799, 0, 0);

    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    const CVDib& dib = RenderOnce(renderer);
    ASSERT_EQ(dib.GetDimensions(), CSize(width, height));

    // The binary PGM: a header of three numbers, then one byte a pixel, top row first.
    std::ifstream pgm(dir / "ct.pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, top = 0;
    pgm >> magic >> w >> h >> top;
    // Skips the single whitespace byte after the header; without this every pixel would be read
    // one place late.
    pgm.get();
    ASSERT_EQ(magic, "P5");
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    std::vector<unsigned char> theirs(static_cast<size_t>(width) * height);
    pgm.read(reinterpret_cast<char*>(theirs.data()), static_cast<std::streamsize>(theirs.size()));
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Turns the bitmap's bottom-first rows round: y = 0 reads row 47, the last in memory.
            // Rows are stepped by Bpl and not by width, as a bitmap row may be padded.
            const int ours = dib.GetBMPImage()[static_cast<size_t>(height - 1 - y) * dib.Bpl() + x];
            worst = std::max(worst, std::abs(ours - theirs[static_cast<size_t>(y) * width + x]));
        }
    // One grey level of difference is allowed for rounding.
    EXPECT_LE(worst, 1);
}

namespace {

// dcmj2pnm's PNM (P5 grey or P6 colour) as bytes, top row first.
std::vector<unsigned char> ReadPnm(const std::filesystem::path& path, int& width, int& height, int& channels)
{
    std::ifstream pnm(path, std::ios::binary);
    std::string magic;
    int top = 0;
    pnm >> magic >> width >> height >> top;
    pnm.get();
    channels = magic == "P6" ? 3 : 1;
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * channels);
    pnm.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

} // namespace

TEST_F(Renderer2D, MonochromeOneAndRgbMatchDcmj2pnm)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(PELIDOR_TEST_TMP) / "cr1rgb";
    fs::create_directories(dir);
    const int width = 40, height = 24;
    // The kind serves both as the file name and as the script's last argument. A failed tool is
    // recorded but does not end the test; the checks after ReadPnm stop it if the picture is
    // missing.
    auto make = [&](const std::string& kind, const std::string& options) {
        std::string output;
        EXPECT_EQ(testkit::RunTool("/usr/bin/python3 " + testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "make_ct.py") +
                                       " " + testkit::Quote(dir / (kind + ".dcm")) + " " +
                                       testkit::Quote(dir / (kind + ".raw")) + " 40 24 " + kind,
                                   &output),
                  0)
            << output;
        EXPECT_EQ(testkit::RunTool("dcmj2pnm " + options + " " + testkit::Quote(dir / (kind + ".dcm")) + " " +
                                       testkit::Quote(dir / (kind + ".pnm")),
                                   &output),
                  0)
            << output;
    };
    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);

    // MONOCHROME1: the presentation shape inverts the window.
    make("cr1", "+Ww 2048 4096");
    samples.assign(static_cast<size_t>(width) * height, 0);
    std::ifstream(dir / "cr1.raw", std::ios::binary)
        .read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    viewParam.raw = {2, samples.data(), width, height};
    image.area = {0, 0, width, height};
    CXGSPSInfo gsps;
    gsps.m_nWindowCenter = 2048;
    gsps.m_nWindowWidth = 4096;
    gsps.m_nPresentationShape = 1;
    image.windowing->PrepareGSPSProcessing(&gsps, nullptr, 0, 4095, 0, 0);
    const CVDib& grey = RenderOnce(renderer);
    int w = 0, h = 0, channels = 0;
    auto theirs = ReadPnm(dir / "cr1.pnm", w, h, channels);
    ASSERT_EQ(w, width);
    ASSERT_EQ(channels, 1);
    int worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            worst = std::max(worst, std::abs(grey.GetBMPImage()[static_cast<size_t>(height - 1 - y) * grey.Bpl() + x] -
                                             theirs[static_cast<size_t>(y) * width + x]));
    EXPECT_LE(worst, 1);

    // RGB: every channel through the colour table, red and blue exchanged for the bitmap.
    make("rgb", "");
    // Has to outlive the render, as viewParam.raw only points at it.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    std::ifstream(dir / "rgb.raw", std::ios::binary)
        .read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    viewParam.raw = {3, rgb.data(), width, height};
    // The windowing object still holds the inverted grey window of the first half, so it is reset
    // before the colour table is prepared.
    image.windowing->Reset(0);
    image.windowing->PrepareColorProcessing(0);
    const CVDib& coloured = RenderOnce(renderer);
    ASSERT_EQ(coloured.GetBitCount(), 24);
    theirs = ReadPnm(dir / "rgb.pnm", w, h, channels);
    ASSERT_EQ(channels, 3);
    worst = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(coloured.GetBMPImage()[static_cast<size_t>(height - 1 - y) * coloured.Bpl() + 3 * x + 2 - c] -
                                                 theirs[(static_cast<size_t>(y) * width + x) * 3 + c]));
    EXPECT_LE(worst, 1);
}

TEST_F(Renderer2D, SupplementalPaletteColoursOverTheGreyUnlessOverlaysAreOff)
{
    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 1);
    Image16(4, 2, 0, 255, 128, 256);
    samples[0] = 200;  // the top-left pixel
    samples[1] = 100;
    image.overlayKind = 2;
    // Three bytes for each of the 4 x 2 pixels, 24 in all. Entries left at zero let the grey show
    // through, as the second pixel proves.
    image.palette.assign(4 * 2 * 3, 0);
    image.palette[0] = 10;  // red, green, blue of the top-left pixel
    image.palette[1] = 20;
    image.palette[2] = 30;
    const CVDib& coloured = RenderOnce(renderer);
    ASSERT_EQ(coloured.GetBitCount(), 24);
    // With two rows, the top one starts a single Bpl into the buffer.
    const unsigned char* top = coloured.GetBMPImage() + coloured.Bpl();
    EXPECT_EQ(std::vector<int>(top, top + 3), (std::vector<int>{30, 20, 10}));
    EXPECT_EQ(std::vector<int>(top + 3, top + 6), (std::vector<int>{99, 99, 99}));

    // The switch belongs to the view, not the image: the palette and overlay kind are still set,
    // yet the picture falls back to 8-bit grey and the top-left pixel shows its windowed value,
    // 199 for a stored 200.
    viewParam.overlaysShown = 0;
    const CVDib& grey = RenderOnce(renderer);
    EXPECT_EQ(grey.GetBitCount(), 8);
    EXPECT_EQ(grey.GetBMPImage()[grey.Bpl()], 199);
}
