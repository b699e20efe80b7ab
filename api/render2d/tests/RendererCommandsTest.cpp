// The 2D renderer's state-variable commands, the frame rate of a playing cine and the timed
// first and last image entries.
#include "ViewFixture.h"

#include "api/host/IVLayoutManager.h"
#include "Ylvane/IXMonitorManager.h"
#include "api/framework/MagicGlassParamIds.h"
#include "api/framework/Param2DIds.h"
#include "api/render2d/Action2DIds.h"
#include "base/Module.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/V2DRenderer.h"
#include "api/framework/VDib.h"
#include "api/framework/WindowingParamIds.h"
#include "ui/UiThread.h"
#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace renderer_commands_test {

using view_fixture::Services;

// The view parameter: records every write with its carried target id.
class ViewParams : public view_fixture::Params {
public:
    // One forwarded command: id is the parameter written to, target the parameter id that came
    // along in extra (0 if none). An int value is widened to double, and value stays 0.0 when
    // hasValue is false.
    struct Write {
        unsigned int id;
        unsigned int target;
        bool hasValue;
        double value;
        int index;
    };
    // Holds only the five kView2D parameters picked out in SetParam, while the inherited writes
    // holds every id. Rig::Command empties it before each command.
    std::vector<Write> log;
    std::vector<int> resets;
    float rate = -1.0F;
    int rateWrites = 0;
    // Lent to the renderer as it is, so the buffer it points to must outlive the rendering.
    _RAW_IMAGE_INFO raw;
    std::vector<unsigned char> pixels;
    // Protects writes, which the render thread extends while the test searches it.
    std::mutex guard;

    // Taken before an image is queued, the count marks where Wrote has to start searching.
    size_t WriteCount()
    {
        std::lock_guard<std::mutex> lock(guard);
        return writes.size();
    }
    // Skips the first from entries, so a write of the same id and index from an earlier render
    // does not end the wait for the current one.
    bool Wrote(unsigned int id, int index, size_t from)
    {
        std::lock_guard<std::mutex> lock(guard);
        return std::count(writes.begin() + static_cast<std::ptrdiff_t>(from), writes.end(), std::make_pair(id, index)) > 0;
    }

    // Each write enters writes first, whatever its id. The measured rate is then kept apart and
    // never reaches log.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int paramId = CVParamIDGen::FetchID(id);
        {
            // The render thread releases its image here while the test reads.
            std::lock_guard<std::mutex> lock(guard);
            writes.emplace_back(paramId, CVParamIDGen::FetchParamIndex(id));
        }
        if (paramId == corbant::kImage2DMeasuredRate) {
            rate = *static_cast<float*>(value);
            ++rateWrites;
            return 2;
        }
        if (paramId == corbant::kView2DApplyToSelected || paramId == corbant::kView2DApplyToAll ||
            paramId == corbant::kView2DSelectAll || paramId == corbant::kView2DInvertSelection ||
            paramId == corbant::kView2DHideTexts) {
            Write w{paramId, extra != nullptr ? *static_cast<unsigned int*>(extra) : 0, value != nullptr, 0.0,
                    CVParamIDGen::FetchParamIndex(id)};
            // The type behind value depends on the target: the true-size and zoom-to targets carry
            // a double, the others an int. A new command with a double value must be added to this
            // condition, or its bytes would be read as an int.
            if (value != nullptr)
                w.value = (w.target == corbant::kImage2DTrueSize || w.target == corbant::kImage2DZoomTo)
                              ? *static_cast<double*>(value)
                              : *static_cast<int*>(value);
            log.push_back(w);
        }
        return 2;
    }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The descriptor is copied but the pixels are not: the renderer reads the test's own
        // buffer.
        if (CVParamIDGen::FetchID(id) == corbant::kImage2DPixelsLock) {
            *static_cast<_RAW_IMAGE_INFO*>(value) = raw;
            return 2;
        }
        return view_fixture::Params::GetParam(id, value, extra);
    }
    int Reset(int kind) override
    {
        resets.push_back(kind);
        return 2;
    }
};

// A group that tells its observers of every command while the manager sets it.
class CommandGroup : public CVStateVariables {
public:
    int answer = -1;
    int EnableState(int, int) override { return 1; }
    // The notification runs inside this call, so the renderer has answered by the time SetParam
    // returns, and Rig::Command can read the answer at once.
    int SetParam(std::uint64_t id, void*, void*) override
    {
        if (CVParamIDGen::FetchID(id) == CVStateVariablesManager::kValueState)
            Notify(id);
        return 2;
    }
};

// Keeps the renderer's answer to the group's notification.
class Listening : public CV2DRenderer {
public:
    using CV2DRenderer::CV2DRenderer;
    // -1 means that nothing has been answered yet; Rig::Command restores it before each command.
    int answer = -1;
    // The first answer of a command (the manager may pass a follow-up state on).
    int Update(CVSubject* subject, std::uint64_t packedId) override
    {
        const int result = CV2DRenderer::Update(subject, packedId);
        if (answer == -1)
            answer = result;
        return result;
    }
};

// Sets the inherited flag directly, so a test can switch synchronisation on without any other
// effect on the view.
class SyncView : public view_fixture::PlainView {
public:
    int SetSyncAllFlag(int flag) override
    {
        m_syncAllFlag = flag;
        return 2;
    }
};

// Switches for the cine and for the pane's place in the layout. They apply to any view or entity,
// since the arguments are ignored.
class Layout : public IVLayoutManager {
public:
    int playing = 0;
    int first = 0;
    int last = 0;
    int DoCommand(UINT, void*, void*, void*) override { return 1; }
    BOOL IsCinePlayingOfEntity(void*) override { return playing; }
    int IsFirstPane(CVView*) override { return first; }
    int IsLastPane(CVView*) override { return last; }
};

// Keeps the names of finished timings only; calls with a stop value other than 1 are answered but
// not recorded.
class TimedLog : public view_fixture::Log {
public:
    std::vector<std::wstring> stops;
    int CheckPerformance(LPCWSTR name, BOOL, int stop) override
    {
        if (stop == 1)
            stops.emplace_back(name);
        return 1;
    }
};

// The renderer is declared last, so it is destroyed first, while the services, parameters and view
// it works with still exist.
struct Rig {
    Services services;
    ViewParams viewParams;
    SyncView view;
    Layout layout;
    CommandGroup group;
    Listening renderer{0, 1};

    // The body runs after all members are constructed, so the renderer is created before the
    // relations and the layout are filled in. A service it needs in its constructor would have to
    // be set earlier, as the calibration test does with its monitors.
    Rig()
    {
        services.relations.view = &view;
        services.relations.params = &viewParams;
        services.layout = static_cast<IVLayoutManager*>(&layout);
        services.states.AddStateVariable(&group, L"commands");
        group.Attach(&renderer);
    }
    // The group is declared before the renderer and outlives it, so the link is cut while both
    // still exist.
    ~Rig() { group.Detach(&renderer); }
    // Sends the command the way the viewer does, as the manager's value state, which reaches the
    // renderer through the group. Returns the renderer's first answer, or -1 if it was never
    // notified. The log then holds the writes of this command alone.
    int Command(unsigned int command)
    {
        viewParams.log.clear();
        renderer.answer = -1;
        services.states.SetParam(CVStateVariablesManager::kValueState, &command, nullptr);
        return renderer.answer;
    }
};

TEST(RendererCommands, StateCommandsSetTheirTargetsOnTheActiveMonitor)
{
    Rig rig;
    // Off the active monitor only the reset and the refresh commands apply.
    EXPECT_EQ(rig.Command(corbant::kAction2DRotate90), 0);
    // The refused command must leave no trace, not merely answer 0.
    EXPECT_TRUE(rig.viewParams.log.empty());
    EXPECT_EQ(rig.Command(corbant::kAction2DReset), 2);
    EXPECT_EQ(rig.viewParams.resets, (std::vector<int>{2}));

    // From here on the commands that change the image are accepted too.
    rig.renderer.SetActiveVMFlag(1);
    struct Case {
        unsigned int command;
        // The order counts, because the log is compared entry by entry: sharpening and averaging
        // must choose the filter type before they set the strength to 1.
        std::vector<std::pair<unsigned int, double>> targets; // through 10004, value (-1: none)
    };
    const Case cases[] = {
        {corbant::kAction2DFlipOn, {{corbant::kImage2DFlip, 1}}},
        {corbant::kAction2DFlipOff, {{corbant::kImage2DFlip, 0}}},
        {corbant::kAction2DRotate90, {{corbant::kImage2DRotation, 90}}},
        {corbant::kAction2DRotate180, {{corbant::kImage2DRotation, 180}}},
        {corbant::kAction2DRotate270, {{corbant::kImage2DRotation, 270}}},
        {corbant::kAction2DInvert, {{corbant::kWindowInvert, -1}}},
        {corbant::kAction2DFit, {{corbant::kImage2DFit, -1}}},
        {corbant::kAction2DFilterOn, {{corbant::kImage2DFilterStrength, 1}}},
        {corbant::kAction2DSharpen, {{corbant::kImage2DFilterType, 5}, {corbant::kImage2DFilterStrength, 1}}},
        {corbant::kAction2DAveraging, {{corbant::kImage2DFilterType, 1}, {corbant::kImage2DFilterStrength, 1}}},
        {corbant::kAction2DTrueSize, {{corbant::kImage2DTrueSize, 1.0}}},
        {corbant::kAction2DZoomOne, {{corbant::kImage2DZoomTo, 1.0}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rig.Command(c.command), 2) << c.command;
        // Stops the test on a different count, so the loop below cannot index past the end of the
        // log.
        ASSERT_EQ(rig.viewParams.log.size(), c.targets.size()) << c.command;
        for (size_t i = 0; i < c.targets.size(); ++i) {
            const auto& w = rig.viewParams.log[i];
            EXPECT_EQ(w.id, 10004u) << c.command;
            EXPECT_EQ(w.index, 0) << c.command << ": the view parameter takes a change only for one of its images";
            EXPECT_EQ(w.target, c.targets[i].first) << c.command;
            // A target listed with -1 must arrive with a null value pointer, which is not the same
            // as a value of 0: flip off carries a real 0.
            EXPECT_EQ(w.hasValue, c.targets[i].second >= 0) << c.command;
            if (w.hasValue) {
                EXPECT_EQ(w.value, c.targets[i].second) << c.command;
            }
        }
    }
    // A view that synchronises all takes the commands through 10008.
    rig.view.SetSyncAllFlag(1);
    // The same command as in the table; only the parameter that carries it changes, from 10004 to
    // 10008.
    rig.Command(corbant::kAction2DFlipOn);
    ASSERT_EQ(rig.viewParams.log.size(), 1u);
    EXPECT_EQ(rig.viewParams.log[0].id, 10008u);

    // The refresh commands set three parameters directly.
    rig.renderer.SetActiveVMFlag(0);
    // The renderer is off the active monitor again, and the view still synchronises all. Neither
    // keeps the command from writing its three parameters in this order.
    EXPECT_EQ(rig.Command(corbant::kAction2DDropSelection3), 2);
    ASSERT_EQ(rig.viewParams.log.size(), 3u);
    EXPECT_EQ(rig.viewParams.log[0].id, 10006u);
    EXPECT_EQ(rig.viewParams.log[0].value, 1.0);
    EXPECT_EQ(rig.viewParams.log[1].id, 10007u);
    EXPECT_FALSE(rig.viewParams.log[1].hasValue);
    EXPECT_EQ(rig.viewParams.log[2].id, 10118u);
    EXPECT_EQ(rig.Command(9999), 0);
}

// An image parameter that answers only what a small grey render needs.
class Image : public CVParameter {
public:
    // The table size and the table address both come from this one windowing object, so they
    // belong together.
    std::unique_ptr<CV2DParamWindowing> windowing = std::make_unique<CV2DParamWindowing>();
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DDisplayArea:
            *static_cast<RECT*>(value) = RECT{0, 0, 8, 8};
            return 2;
        case corbant::kImage2DZoom:
            *static_cast<double*>(value) = 1.0;
            return 2;
        case corbant::kWindowTableSize: case corbant::kWindowTableAddress:
            return windowing->GetParam(id, value, extra);
        // Anything else is answered with 0 and the value left alone.
        default:
            return 0;
        }
    }
    // The copy gets its own windowing object, so the queued image shares nothing with the one on
    // the test's stack.
    IVParameter* Duplicate() override { return new Image; }
};

TEST(RendererCommands, APlayingCineReportsItsFrameRateAndThePanesTheirTimedEntries)
{
    // The rendering hands work to the UI thread. The test takes that role here and runs the work
    // itself through RunQueuedUiWork.
    ASSERT_TRUE(MakeUiThread());
    Rig rig;
    TimedLog log;
    // The lookup is passed as a lambda without captures. It can use a static local but not the
    // local log, so the log is reached through this pointer.
    static TimedLog* g_log = nullptr;
    g_log = &log;
    SetGlobalObjectInterface([](int id) -> void* { return id == corbant::kGlobalLogManager ? g_log : nullptr; });
    // 64 bytes are 8 x 8 pixels of one byte each, matching the 1 in the descriptor and the display
    // area that Image reports.
    rig.viewParams.pixels.assign(64, 7);
    rig.viewParams.raw = {1, rig.viewParams.pixels.data(), 8, 8};
    view_fixture::Data data;
    rig.services.relations.data = &data;
    ASSERT_EQ(rig.renderer.Start(), 2);
    rig.renderer.StartNewSequence(0, 0, 0);
    Image image;
    auto renderOnce = [&](int key) {
        // Counted before the image is queued; counted afterwards, a fast render could already have
        // made its write, and the wait would miss it.
        const size_t before = rig.viewParams.WriteCount();
        _THREAD_QUEUE entry;
        entry.index = key;
        entry.level = 2;
        // The queue is given a copy of its own, so the image on the stack can be used for every
        // call.
        entry.object = image.Duplicate();
        rig.renderer.InsertQueue(entry);
        // The wait runs the UI work on each pass, as nothing else in this test would run it. It
        // ends when parameter 10017 has been written for this image's index, and that must be a
        // write made since the count was taken.
        testkit::WaitUntil([&] {
            RunQueuedUiWork();
            return rig.viewParams.Wrote(10017u, key, before);
        });
        // Runs once more for work that was still queued when the awaited write was seen; the
        // counts and timings are checked right after.
        RunQueuedUiWork();
    };
    renderOnce(0);
    renderOnce(1);
    EXPECT_EQ(rig.viewParams.rateWrites, 0); // no cine: no rate
    rig.layout.playing = 1;
    rig.layout.first = 1;
    renderOnce(2);
    // A gap of at least 40 ms means 25 frames per second at most, which leaves room below the
    // limit of 40 checked next even though the sleep is not exact.
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    renderOnce(3);
    // Image 2 only starts the measurement and image 3 completes it, so the two give a single
    // report.
    EXPECT_EQ(rig.viewParams.rateWrites, 1);
    EXPECT_GT(rig.viewParams.rate, 0.0F);
    EXPECT_LT(rig.viewParams.rate, 40.0F);
    renderOnce(4); // within a second of the report: none
    EXPECT_EQ(rig.viewParams.rateWrites, 1);
    // Ends the test here if nothing was recorded, as back() on an empty vector is undefined.
    ASSERT_FALSE(log.stops.empty());
    EXPECT_EQ(log.stops.back(), L"First image view");
    // Only one of the two flags is set at a time, so the last entry shows which of them caused it.
    rig.layout.first = 0;
    rig.layout.last = 1;
    renderOnce(5);
    EXPECT_EQ(log.stops.back(), L"Last image view");
    // The data, the image and the log are declared after the rig and destroyed before it, so
    // rendering has to end here and not in the renderer's destructor.
    rig.renderer.Stop();
    // The lookup would otherwise go on handing out the address of a log that ends with this test.
    SetGlobalObjectInterface(nullptr);
}

} // namespace renderer_commands_test

namespace renderer_glass_test {

using view_fixture::Services;

// Exists to set the protected subject type. It is passed to Update directly and never attached, so
// no group or manager takes part.
class ParamSubject : public CVSubject {
public:
    ParamSubject() { m_subjectType = 12; }
    ~ParamSubject() override = default;
};

// The view parameter of the glass: a copy of an 8-bit raw image and the glass settings.
class GlassParams : public view_fixture::Params {
public:
    std::vector<unsigned char> image;
    int width = 64, height = 64;
    std::vector<unsigned char> table = std::vector<unsigned char>(256);
    int rotation = 0;
    int shutter = 0;
    // The last picture handed over. Each new one replaces and destroys it, which ends any
    // reference a test took to the former.
    std::unique_ptr<CVDib> received;

    // The table inverts: value v becomes 255 - v. The picture is 10 left of column 32 and 20 from
    // there on, so its halves come out as 245 and 235, and neither can be mistaken for raw values
    // or for black.
    GlassParams()
    {
        for (int i = 0; i < 256; ++i)
            table[static_cast<size_t>(i)] = static_cast<unsigned char>(255 - i);
        image.assign(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image[static_cast<size_t>(y) * width + x] = static_cast<unsigned char>(x < 32 ? 10 : 20);
    }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DPixels: {
            // Made anew for each request and not remembered here, so the array passes to the
            // caller together with the answer.
            auto* copy = new unsigned char[image.size()];
            std::memcpy(copy, image.data(), image.size());
            *static_cast<_RAW_IMAGE_INFO*>(value) = {1, copy, width, height};
            return 2;
        }
        // The centre lies on the border between the halves, so the glass shows both.
        case corbant::kImage2DGlassCentre:
            *static_cast<POINT*>(value) = POINT{32, 32};
            return 2;
        case corbant::kImage2DZoom:
            *static_cast<double*>(value) = 1.0;
            return 2;
        // The size goes through value and the table's first raw value through extra, so both
        // pointers must be given.
        case corbant::kWindowTableSize:
            *static_cast<int*>(value) = 256;
            *static_cast<int*>(extra) = 0;
            return 2;
        case corbant::kWindowTableAddress:
            *static_cast<unsigned char**>(value) = table.data();
            return 2;
        case corbant::kImage2DRotation:
            *static_cast<int*>(value) = rotation;
            return 2;
        case corbant::kImage2DHasShutterMask:
            *static_cast<int*>(value) = shutter;
            return 2;
        case corbant::kImage2DShutterMask:
            // Marks the whole image as covered. The caller's buffer must hold one byte per raw
            // pixel, here 64 x 64 = 4096.
            std::memset(value, 1, image.size());
            return 2;
        case corbant::kImage2DShutterGrey:
            *static_cast<int*>(value) = 77;
            return 2;
        default:
            return view_fixture::Params::GetParam(id, value, extra);
        }
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The picture is copied because the pointer is only known to be good during the call,
        // while the test inspects it later.
        if (CVParamIDGen::FetchID(id) == corbant::kGlassPicture)
            received = std::make_unique<CVDib>(*static_cast<CVDib*>(value));
        return view_fixture::Params::SetParam(id, value, extra);
    }
};

class RedrawView : public view_fixture::PlainView {
public:
    std::vector<int> redraws;
    int ReDrawView(int index) override
    {
        redraws.push_back(index);
        return 2;
    }
};

TEST(RendererGlass, TheGlassMagnifiesTheMappedRegionAroundItsCentre)
{
    Services services;
    GlassParams params;
    RedrawView view;
    services.relations.params = &params;
    services.relations.view = &view;
    // Created after the services; Update is then called directly and the thread is never started,
    // so each picture is there when Update returns.
    CV2DRenderer renderer(0, 1);
    ParamSubject subject;
    // Base size 0 at zoom ratio 1: a 200 x 200 glass over 100 x 100 raw pixels.
    ASSERT_EQ(renderer.Update(&subject, CVParamIDGen::GenID(CString(), 0, 10601, 0)), 2);
    ASSERT_NE(params.received, nullptr);
    const CVDib& glass = *params.received;
    EXPECT_EQ(glass.GetDimensions(), CSize(200, 200));
    EXPECT_EQ(glass.GetBitCount(), 8);
    // DIB rows are stored from the bottom up and Bpl is the full length of a row in bytes. In a
    // glass 200 rows high, row 100 from the top is stored row 99.
    auto at = [&glass](int x, int yFromTop) {
        return glass.GetBMPImage()[static_cast<size_t>(glass.GetDimensions().cy - 1 - yFromTop) * glass.Bpl() + x];
    };
    // The image's left half (10) and right half (20) through the table, twice magnified;
    // outside the image the glass is black.
    EXPECT_EQ(at(80, 100), 245);
    // The 100 raw pixels around 32 start at 32 - 50 = -18, and two glass pixels show one raw
    // pixel. Glass x 80 is raw -18 + 40 = 22, in the left half; x 120 is raw 42, in the right
    // half. x 10 gives raw -13 and y 5 also falls below 0, both outside the image.
    EXPECT_EQ(at(120, 100), 235);
    EXPECT_EQ(at(10, 100), 0);
    EXPECT_EQ(at(100, 5), 0);
    // One picture causes one redraw, of index 0.
    EXPECT_EQ(view.redraws, (std::vector<int>{0}));

    // Turned by 90 degrees the left half comes on top; a shutter covers everything inside.
    params.rotation = 90;
    renderer.Update(&subject, CVParamIDGen::GenID(CString(), 0, 10605, 0));
    EXPECT_EQ(params.received->GetDimensions(), CSize(200, 200));
    {
        // Taken again because the update replaced the picture that the earlier reference pointed
        // to.
        const CVDib& turned = *params.received;
        auto px = [&turned](int x, int yFromTop) {
            return turned.GetBMPImage()[static_cast<size_t>(199 - yFromTop) * turned.Bpl() + x];
        };
        EXPECT_EQ(px(100, 80), 245);
        EXPECT_EQ(px(100, 120), 235);
    }
    params.shutter = 1;
    renderer.Update(&subject, CVParamIDGen::GenID(CString(), 0, 10606, 0));
    const CVDib& shut = *params.received;
    // The shutter grey goes in as it is: passed through the inverting table, 77 would have come
    // out as 178.
    EXPECT_EQ(shut.GetBMPImage()[static_cast<size_t>(100) * shut.Bpl() + 100], 77);
}

} // namespace renderer_glass_test

// The calibration library's converter as this test program stands in for it: the table value
// v of a raw pixel becomes red v, green v / 2, blue 255 - v (nearest neighbour scaling).
extern "C" __attribute__((visibility("default"))) int MISDEliToBmp(const unsigned short* raw, unsigned char* output,
                                                                     int rawWidth, int rawHeight, const RECT* display,
                                                                     int outputWidth, int outputHeight,
                                                                     const unsigned char* table, int tableStart,
                                                                     int tableSize)
{
    (void)rawHeight;
    const int columns = display->right - display->left;
    const int rows = display->bottom - display->top;
    // Answers 0 and leaves the output untouched for an empty display area or a table without
    // entries; the divisions and the clamp below rely on usable sizes.
    if (columns <= 0 || rows <= 0 || table == nullptr || tableSize < 1)
        return 0;
    for (int y = 0; y < outputHeight; ++y) {
        // The output is stored bottom-up and the raw rows top-down. For 8 rows scaled to 16,
        // output row 15 reads raw row 0 and output row 0 reads raw row 15 * 8 / 16 = 7.
        const int sy = display->top + (outputHeight - 1 - y) * rows / outputHeight;
        for (int x = 0; x < outputWidth; ++x) {
            const int sx = display->left + x * columns / outputWidth;
            // Raw values below the table's start take its first entry and values past its end the
            // last, so the index stays inside the table.
            const int v = table[std::clamp(raw[sy * rawWidth + sx] - tableStart, 0, tableSize - 1)];
            // Rows follow each other without padding. The 16 pixels of the test's rows take 48
            // bytes, a multiple of four, so they fit the DIB's row length exactly.
            unsigned char* o = output + 3 * (static_cast<size_t>(y) * outputWidth + x);
            // The bytes are in DIB order: blue, green, red. Three different formulas make a
            // swapped channel show up in the test.
            o[0] = static_cast<unsigned char>(255 - v);
            o[1] = static_cast<unsigned char>(v / 2);
            o[2] = static_cast<unsigned char>(v);
        }
    }
    return 1;
}

namespace renderer_calibration_test {

using view_fixture::Services;

class CalibratedMonitors : public IXMonitorManager {
public:
    IXMonitor* GetMonitorAtPoint(int, int) override { return nullptr; }
    IXMonitor* GetMonitor(int) override { return nullptr; }
    int GetMonitorIndexAtPoint(int, int, int) override { return 0; }
    int GetMonitorCount() override { return 0; }
    void EnableViewerKeys(int) override {}
    // A null name gives the module of the running program, so the converter is looked up among
    // this program's own exports. That is why MISDEliToBmp has C linkage and default visibility.
    HMODULE GetTotokuLib() override { return GetModuleHandleW(nullptr); }
};

// A 16-bit 8 x 8 picture of values 0 to 63 shown at zoom 2 through a table v -> 4v.
class CalibratedImage : public CVParameter {
public:
    // One entry for each raw value 0 to 63; the largest, 4 * 63 = 252, still fits a byte.
    std::vector<unsigned char> table = std::vector<unsigned char>(64);
    int shutter = 0;
    CalibratedImage()
    {
        for (int v = 0; v < 64; ++v)
            table[static_cast<size_t>(v)] = static_cast<unsigned char>(4 * v);
    }
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        switch (CVParamIDGen::FetchID(id)) {
        case corbant::kImage2DDisplayArea:
            *static_cast<RECT*>(value) = RECT{0, 0, 8, 8};
            return 2;
        case corbant::kImage2DZoom:
            *static_cast<double*>(value) = 2.0;
            return 2;
        case corbant::kWindowTableSize:
            *static_cast<int*>(value) = 64;
            *static_cast<int*>(extra) = 0;
            return 2;
        case corbant::kWindowTableAddress:
            *static_cast<unsigned char**>(value) = table.data();
            return 2;
        case corbant::kImage2DHasShutterMask:
            *static_cast<int*>(value) = shutter;
            return 2;
        case corbant::kImage2DShutterMask: {
            auto* mask = static_cast<unsigned char*>(value);
            // The mask has one byte per raw pixel in rows of 8. It is cleared first, then the
            // first four bytes of the upper four rows are set, which covers raw columns 0 to 3 and
            // rows 0 to 3.
            std::memset(mask, 0, 64);
            for (int y = 0; y < 4; ++y)
                std::memset(mask + 8 * y, 1, 4);
            return 2;
        }
        case corbant::kImage2DShutterGrey:
            *static_cast<int*>(value) = 99;
            return 2;
        default:
            return 0;
        }
    }
    IVParameter* Duplicate() override
    {
        // The constructor rebuilds the table, but the shutter setting has to be carried over: the
        // renderer sees only the copy, and without it the second render would show no shutter.
        auto* copy = new CalibratedImage;
        copy->shutter = shutter;
        return copy;
    }
};

class CaptureView : public view_fixture::PlainView {
public:
    // Keeps the list consistent when a picture arrives on one thread while the test counts on
    // another.
    std::mutex lock;
    std::vector<CVDib> dibs;
    int SetDibInfo(int, const _DISPLAY_INFO& info) override
    {
        std::lock_guard<std::mutex> guard(lock);
        // Copies the picture, so it remains after the renderer has dropped its own. A null picture
        // adds an empty one, so the count grows with every call and a waiting test still wakes up.
        dibs.push_back(info.dib != nullptr ? CVDib(*info.dib) : CVDib());
        return 2;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(lock);
        return dibs.size();
    }
};

TEST(RendererCalibration, ACalibratedMonitorsConverterMapsAndScalesSixteenBitImages)
{
    ASSERT_TRUE(MakeUiThread());
    Services services;
    CalibratedMonitors monitors;
    // Set before the renderer is created, because its calibration mode is checked straight after
    // construction, before any image.
    services.monitors = static_cast<IXMonitorManager*>(&monitors);
    renderer_commands_test::ViewParams params;
    CaptureView view;
    services.relations.params = &params;
    services.relations.view = &view;
    view_fixture::Data data;
    services.relations.data = &data;
    std::vector<unsigned short> raw(64);
    // Pixel (x, y) holds 8 * y + x, so each output value tells which raw pixel it came from.
    for (int i = 0; i < 64; ++i)
        raw[static_cast<size_t>(i)] = static_cast<unsigned short>(i);
    params.raw = {2, raw.data(), 8, 8};

    CV2DRenderer renderer(0, 2);
    ASSERT_EQ(renderer.GetCalibrationMode(), 3);
    ASSERT_EQ(renderer.Start(), 2);
    renderer.StartNewSequence(0, 0, 0);
    CalibratedImage image;
    // The reference leads into the view's list, and the next render may move that list in memory.
    // The first picture is therefore checked completely before the second is rendered.
    auto renderOnce = [&]() -> const CVDib& {
        const size_t before = view.Count();
        _THREAD_QUEUE entry;
        entry.level = 2;
        entry.object = image.Duplicate();
        renderer.InsertQueue(entry);
        testkit::WaitUntil([&] {
            RunQueuedUiWork();
            // Waits for a picture to reach the view, not for a parameter write as the cine test
            // does, since the picture is what gets checked.
            return view.Count() != before;
        });
        EXPECT_GT(view.Count(), before);
        return view.dibs.back();
    };
    const CVDib& dib = renderOnce();
    // 8 x 8 raw pixels at zoom 2 give 16 x 16.
    ASSERT_EQ(dib.GetDimensions(), CSize(16, 16));
    ASSERT_EQ(dib.GetBitCount(), 24);
    // The top-right output pixel shows raw (7, 0): value 7, table 28.
    const unsigned char* top = dib.GetBMPImage() + static_cast<size_t>(15) * dib.Bpl();
    // Column 15 reads raw column 15 * 8 / 16 = 7. The table value 28 then gives blue 255 - 28 =
    // 227, green 28 / 2 = 14 and red 28.
    EXPECT_EQ(std::vector<int>(top + 3 * 15, top + 3 * 15 + 3), (std::vector<int>{227, 14, 28}));

    // A shutter over the top-left quarter covers the scaled quarter in all three bytes.
    image.shutter = 1;
    const CVDib& shut = renderOnce();
    // Stored row 13 is row 2 from the top and shows raw row 1. Output column 2 shows raw column 1,
    // which the mask covers.
    const unsigned char* row = shut.GetBMPImage() + static_cast<size_t>(13) * shut.Bpl();
    EXPECT_EQ(std::vector<int>(row + 3 * 2, row + 3 * 2 + 3), (std::vector<int>{99, 99, 99}));
    // Column 14 shows raw (7, 1), outside the mask: value 15, table 60, blue 255 - 60 = 195.
    EXPECT_NE(row[3 * 14], 99);
    renderer.Stop();
}

} // namespace renderer_calibration_test
