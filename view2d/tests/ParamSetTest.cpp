#include "StudyFixture.h"
#include "TestHost.h"

#include "api/framework/IVObserver.h"
#include "api/host/ObjectIds.h"
#include "api/framework/tests/TestLookups.h"
#include "api/host/IVLoader.h"
#include "api/render3d/VDataUnit.h"
#include "api/framework/VParamIDGen.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DProperties.h"
#include "testkit/Detached.h"
#include "ui/UiThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <chrono>
#include <future>
#include <thread>

namespace {

class Notices : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t id) override
    {
        ids.push_back(id);
        return 0;
    }
    std::vector<std::uint64_t> ids;
};

// The loader as far as a page change gives pixels back to it.
class ReleasingLoader : public IVLoader {
public:
    int Request(int, void*, CString&, CString&, void**, int, int, int) override { return 0; }
    int ReleaseRequest(int, void** frames, CString*, int count) override
    {
        for (int i = 0; i < count; ++i)
            released.push_back(frames[i]);
        return 1;
    }
    std::vector<void*> released;
};

class ParamSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.properties.AddProperties(L"2D", &properties);
        set = std::make_unique<CV2DParamSet>(0);
        set->Attach(&notices);
    }
    void TearDown() override
    {
        if (set)
            set->Detach(&notices);
        set.reset();
        host.properties.RemoveProperties(&properties);
    }
    void AddImages(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(10400, &valid, nullptr);
            set->AppendImage(image);
        }
    }
    void Page(int a, int b)
    {
        int page[2] = {a, b};
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), page, nullptr);
    }
    int Scroll(int distance)
    {
        return set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10002, -1), &distance, nullptr);
    }
    void StartAt(int index) { set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &index, nullptr); }
    void Wrap(int on)
    {
        // The wrap switch is setting 10108 of the "2D" settings.
        wrap = on;
    }

    plimsortest::Host host;
    class WrapProperties : public CV2DProperties {
    public:
        int GetProperty(UINT id, void* out, void* in) override
        {
            if (id == 10108 && out != nullptr) {
                *static_cast<int*>(out) = *wrap;
                return 2;
            }
            return CV2DProperties::GetProperty(id, out, in);
        }
        int* wrap = nullptr;
    } properties;
    int wrap = 1;
    std::unique_ptr<CV2DParamSet> set;
    Notices notices;

    void SetUpWrap() { properties.wrap = &wrap; }
};

TEST_F(ParamSetTest, ScrollingWrapsOnlyWhenTheSwitchIsOn)
{
    SetUpWrap();
    AddImages(10);
    Page(2, 2);
    const struct {
        int wrap, start, distance, expected;
    } cases[] = {
        {1, 8, 4, 0},  // forward past the end: back to the first page
        {0, 8, 4, 8},  // wrapping off: nothing moves
        {0, 2, -4, 0}, // back past the start moves to 0 even with wrapping off
        {1, 0, -4, 8}, // from the start to the first index of the last page
        {0, 0, -4, 0},
        {1, 4, 4, 8},
        {1, 3, -1, 2},
    };
    for (const auto& c : cases) {
        Wrap(c.wrap);
        StartAt(c.start);
        EXPECT_EQ(Scroll(c.distance), 2);
        EXPECT_EQ(set->GetStartIndex(), c.expected) << c.wrap << " " << c.start << " " << c.distance;
    }
}

// Wheel notches and keys that come while a scroll is taken (its pause lets the message loop
// run) are one scroll of their summed signed distance, taken after the pause; work queued for
// the interface (the pane's painting) runs before that scroll.
class NotchesDuringTheFirstScroll : public IVObserver {
public:
    // Each notch: the id it comes with (10002 from the pane's own wheel and keys, 10021 a scroll
    // a synchronised view passes on) and its distance.
    using Notch = std::pair<unsigned int, int>;
    NotchesDuringTheFirstScroll(CV2DParamSet& set, std::vector<int> notches) : m_set(set)
    {
        for (int notch : notches)
            m_notches.emplace_back(10002u, notch);
    }
    NotchesDuringTheFirstScroll(CV2DParamSet& set, std::vector<Notch> notches) : m_set(set), m_notches(std::move(notches))
    {
    }
    int Update(CVSubject*, std::uint64_t id) override
    {
        // The images of a new page are told with the id of the scroll that brought them.
        if (CVParamIDGen::FetchID(id) != 10002 && CVParamIDGen::FetchID(id) != 10021)
            return 0;
        told.push_back(CVParamIDGen::FetchParamIndex(id));
        if (told.size() != 1)
            return 0;
        // Queued for the interface thread, as the window system hands in input.
        for (const Notch& notch : m_notches)
            RunOnUiThreadAfter(0, [this, notch] {
                int distance = notch.second;
                const CV2DParamSet::InputScroll input(&m_set);
                answers.push_back(m_set.SetParam(CVParamIDGen::GenID(L"2D", 0, notch.first, -1), &distance, nullptr));
            });
        RunOnUiThreadAfter(0, [this] { startWhenPainted = m_set.GetStartIndex(); });
        return 0;
    }
    std::vector<int> told;
    std::vector<int> answers;
    int startWhenPainted = -1;

private:
    CV2DParamSet& m_set;
    std::vector<Notch> m_notches;
};

TEST_F(ParamSetTest, StepsThatComeWhileAScrollIsTakenAreOneScrollOfTheirSum)
{
    ASSERT_TRUE(MakeUiThread());
    SetUpWrap();
    Wrap(0);
    std::unique_ptr<plimsortest::Study> study = plimsortest::MakeStudy(20);
    CVDataUnit unit(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
    ReleasingLoader loader;
    ScopedLookups lookups;
    lookups.SetViewer(corbant::kViewerLoader, &loader);
    host.relations.SetParamSet(1, set.get(), 0);
    host.relations.data = &unit;
    AddImages(20);
    Page(1, 1);
    const struct {
        int start, first;
        std::vector<int> notches;
        std::vector<int> told;
    } cases[] = {
        {0, 1, {1, 1, 1, 1, 1}, {1, 6}},   // a burst of notches forward: one scroll of five
        {5, 1, {3, -1, 4}, {6, 12}},       // signed distances add up
        {10, -1, {-2, -3, -1}, {9, 3}},    // backwards
        {4, 1, {2, -2}, {5}},              // a sum of nought: no second scroll
        {17, 1, {1, 1, 1, 1}, {18, 19}},   // past the end without wrapping: up to the last image
        {4, 4, {4, 4, 4, 4}, {8, 16}},     // by pages: up to the last page the steps reach
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        StartAt(c.start);
        NotchesDuringTheFirstScroll notches(*set, c.notches);
        set->Attach(&notches);
        const CV2DParamSet::InputScroll input(set.get());
        EXPECT_EQ(Scroll(c.first), 2);
        set->Detach(&notches);
        EXPECT_EQ(notches.told, c.told);
        EXPECT_EQ(set->GetStartIndex(), c.told.back());
        EXPECT_EQ(notches.answers, std::vector<int>(c.notches.size(), 2));
        EXPECT_EQ(notches.startWhenPainted, c.told.front()) << "the pane was not painted between the scrolls";
    }
    // Scrolls a synchronised view passes on add up apart from the pane's own steps (which are
    // passed on in turn, the others not): each kind's sum is taken in the order it first came.
    StartAt(0);
    NotchesDuringTheFirstScroll mixed(*set, std::vector<NotchesDuringTheFirstScroll::Notch>{
                                                {10021u, 2}, {10002u, 1}, {10021u, 3}, {10002u, 1}});
    set->Attach(&mixed);
    {
        const CV2DParamSet::InputScroll input(set.get());
        EXPECT_EQ(Scroll(1), 2);
    }
    set->Detach(&mixed);
    EXPECT_EQ(mixed.told, (std::vector<int>{1, 6, 8}));
    // A scroll the program asks for itself (a cine, a page jump) lets no input in meanwhile:
    // its caller may be half way through a change. The steps come after it, one by one.
    StartAt(0);
    NotchesDuringTheFirstScroll programs(*set, {1, 1});
    set->Attach(&programs);
    EXPECT_EQ(Scroll(1), 2);
    EXPECT_EQ(programs.told, (std::vector<int>{1}));
    EXPECT_TRUE(programs.answers.empty());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (programs.answers.size() < 2 && std::chrono::steady_clock::now() < until)
        RunQueuedUiWork();
    set->Detach(&programs);
    ASSERT_EQ(programs.answers.size(), 2u);
    EXPECT_EQ(programs.told, (std::vector<int>{1, 2, 3}));
    // Once the scroll is over, a step is taken at once again.
    StartAt(0);
    EXPECT_EQ(Scroll(1), 2);
    EXPECT_EQ(set->GetStartIndex(), 1);
}

TEST_F(ParamSetTest, APageChangeTellsOnlyTheImagesOfTheNewPageAndGivesTheOldOneBack)
{
    SetUpWrap();
    std::unique_ptr<plimsortest::Study> study = plimsortest::MakeStudy(12);
    CVDataUnit unit(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
    ReleasingLoader loader;
    ScopedLookups lookups;
    lookups.SetViewer(corbant::kViewerLoader, &loader);
    host.relations.SetParamSet(1, set.get(), 0);
    host.relations.data = &unit;
    AddImages(12);
    Page(2, 3);
    loader.released.clear();
    notices.ids.clear();
    Scroll(6);
    ASSERT_EQ(set->GetStartIndex(), 6);
    std::vector<int> told;
    for (std::uint64_t id : notices.ids)
        if (CVParamIDGen::FetchID(id) == 10002)
            told.push_back(CVParamIDGen::FetchParamIndex(id));
    EXPECT_EQ(told, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    // The frames of the page left are the data unit's first six.
    ASSERT_EQ(loader.released.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(loader.released[static_cast<size_t>(i)], unit.GetFrameInfo(static_cast<unsigned int>(i)));
    // A change of an image off the page is not told.
    notices.ids.clear();
    int flag = 1;
    set->GetImage(2)->SetParam(CVParamIDGen::GenID(L"2D", 0, 10714, 2), &flag, nullptr);
    EXPECT_TRUE(notices.ids.empty());
    set->GetImage(7)->SetParam(CVParamIDGen::GenID(L"2D", 0, 10714, 7), &flag, nullptr);
    EXPECT_EQ(notices.ids.size(), 1u);
    host.relations.data = nullptr;
}

TEST_F(ParamSetTest, PageLayoutAnswersItsDimensionsTheOtherWayRound)
{
    AddImages(4);
    Page(2, 3);
    int page[2] = {};
    EXPECT_EQ(set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10423, -1), page, nullptr), 2);
    EXPECT_EQ(page[0], 3);
    EXPECT_EQ(page[1], 2);
    StartAt(2);
    Page(1, 1);
    EXPECT_EQ(set->GetSelectedCount(), 1);
    EXPECT_EQ(set->IsSelectedAt(2), 1);
    StartAt(99);
    EXPECT_EQ(set->GetStartIndex(), 3);
}

TEST_F(ParamSetTest, ImageIdsWithoutAnImageAnswerMinusOne)
{
    AddImages(2);
    double zoom = 0;
    EXPECT_EQ(set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10101, -1), &zoom, nullptr), -1);
    EXPECT_EQ(set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10101, 7), &zoom, nullptr), -1);
    EXPECT_EQ(set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10101, 1), &zoom, nullptr), 2);
    int flags[2] = {};
    EXPECT_EQ(set->GetParam(CVParamIDGen::GenID(L"2D", 0, 31103, 1), flags, nullptr), 2);
    EXPECT_EQ(flags[0], 1);
}

using testkit::BothFinish;
using testkit::RunDetached;

// A render thread holds an image's pixels and asks the view for values until the images are
// rebuilt; then it gives the pixels back. The rebuild must not hold the set while it waits for
// them, and the release must reach the image that was lent, or the rebuild never ends.
TEST_F(ParamSetTest, ARebuildWaitsForLentPixelsWithoutHoldingTheSet)
{
    using namespace std::chrono_literals;
    AddImages(2);
    struct {
        std::int32_t bytesPerPixel;
        void* pixels;
        std::int32_t width;
        std::int32_t height;
    } format{};
    std::promise<void> lent;
    auto render = RunDetached([&] {
        const bool locked = set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10441, 0), &format, nullptr) == 2;
        lent.set_value();
        int selected = 0;
        const auto bound = std::chrono::steady_clock::now() + 60s;
        // The set answers -1 for an index without an image: the rebuild has taken them out.
        while (locked && selected != -1 && std::chrono::steady_clock::now() < bound) {
            set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10401, 0), &selected, nullptr);
            std::this_thread::yield();
        }
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10442, 0), nullptr, nullptr);
        return locked && selected == -1;
    });
    lent.get_future().wait();
    auto rebuild = RunDetached([&] { return set->Reset(-1); });
    if (!BothFinish(rebuild, render)) {
        ADD_FAILURE() << "the rebuild and the render thread wait for each other";
        (void)set.release(); // still in use by the two blocked threads
        return;
    }
    EXPECT_TRUE(render.get()) << "the render thread saw the images rebuilt while it held the pixels";
    EXPECT_EQ(rebuild.get(), 0); // no data unit bound: no images afterwards
    EXPECT_EQ(set->GetImageCount(), 0);
}

// A render thread holding an image's segmentation mask or its pixels asks the set for a value
// (as its band threads do) before it gives them back through the set, while the interface thread
// waits for the same image to reload the mask or to copy the pixels. Waited for under the set's
// lock, the two would wait for each other. An image without pixels lends no mask and leaves no
// loan that a rebuild would wait for.
TEST_F(ParamSetTest, AnImagesMaskAndPixelsAreWaitedForOutsideTheSetsLock)
{
    using namespace std::chrono_literals;
    class PaintedImage : public CV2DParam {
    public:
        explicit PaintedImage(int index, bool painted) : CV2DParam(index)
        {
            SetImageGeometry(4, 3, 2);
            int valid = 1;
            SetParam(10400, &valid, nullptr);
            if (painted)
                m_pixels = SharedBytes(new unsigned char[4 * 3 * 2]());
        }
    };
    set->AppendImage(new PaintedImage(0, true));
    set->AppendImage(new PaintedImage(1, false));
    const auto id = [](unsigned int param, int index) { return CVParamIDGen::GenID(L"2D", 0, param, index); };
    // What the image hands out: the mask's address, or the pixel-format record.
    struct Lent {
        unsigned char* mask = nullptr;
        struct {
            std::int32_t bytesPerPixel = 0;
            void* pixels = nullptr;
            std::int32_t width = 0;
            std::int32_t height = 0;
        } format;
        void* For(unsigned int param) { return param == 10470 ? static_cast<void*>(&mask) : &format; }
    };
    struct Case {
        const char* what;
        unsigned int held, release, asked;
    };
    for (const Case& c : {Case{"the mask reloaded", 10470, 10471, 10470}, Case{"the pixels copied", 10441, 10442, 10411}}) {
        SCOPED_TRACE(c.what);
        std::promise<void> lent;
        std::atomic<bool> waiting{false};
        auto render = RunDetached([&] {
            Lent held;
            int size[2] = {};
            const bool locked = set->GetParam(id(c.held, 0), held.For(c.held), size) == 2;
            lent.set_value();
            while (!waiting.load())
                std::this_thread::yield();
            std::this_thread::sleep_for(50ms); // the interface thread comes to the image's lock
            int selected = 0;
            set->GetParam(id(10401, 0), &selected, nullptr);
            set->SetParam(id(c.release, 0), nullptr, nullptr);
            return locked;
        });
        lent.get_future().wait();
        auto reader = RunDetached([&] {
            Lent taken;
            int size[2] = {};
            waiting = true;
            const int answer = set->GetParam(id(c.asked, 0), taken.For(c.asked), size);
            if (c.asked == 10470)
                set->SetParam(id(10471, 0), nullptr, nullptr);
            else
                delete[] static_cast<unsigned char*>(taken.format.pixels); // the copy
            return answer;
        });
        if (!BothFinish(reader, render)) {
            ADD_FAILURE() << "the interface thread and the render thread wait for each other";
            (void)set.release(); // still in use by the two blocked threads
            return;
        }
        EXPECT_TRUE(render.get());
        EXPECT_EQ(reader.get(), 2);
    }
    unsigned char* none = reinterpret_cast<unsigned char*>(1);
    int size[2] = {};
    EXPECT_EQ(set->GetParam(id(10470, 1), &none, size), 2);
    EXPECT_EQ(none, nullptr);
    auto rebuild = RunDetached([&] { return set->Reset(-1); });
    ASSERT_EQ(rebuild.wait_for(60s), std::future_status::ready) << "a loan of no mask or of a copy is waited for";
    EXPECT_EQ(set->GetImageCount(), 0);
}

// Told a notice of the set, as a renderer is, waits for another thread that asks the set for
// its first image meanwhile, as the renderer waits for its render thread or an image's pixels.
class NoticeWaiter : public IVObserver {
public:
    NoticeWaiter(CV2DParamSet& set, unsigned int notice) : m_set(set), m_notice(notice) {}
    int Update(CVSubject*, std::uint64_t id) override
    {
        using namespace std::chrono_literals;
        if (CVParamIDGen::FetchID(id) != m_notice || asked.valid())
            return 0;
        asked = RunDetached([this] {
            int first = -1;
            return m_set.GetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &first, nullptr);
        });
        answered = asked.wait_for(60s) == std::future_status::ready;
        return 0;
    }
    std::future<int> asked;
    bool answered = false;

private:
    CV2DParamSet& m_set;
    const unsigned int m_notice;
};

TEST_F(ParamSetTest, TheLastPageIsToldWithoutTheSetsLock)
{
    SetUpWrap();
    AddImages(3);
    Page(1, 1);
    StartAt(0);
    NoticeWaiter waiter(*set, 10430);
    set->Attach(&waiter);
    EXPECT_EQ(Scroll(2), 2);
    set->Detach(&waiter);
    ASSERT_TRUE(waiter.asked.valid()) << "the last page was not told";
    EXPECT_TRUE(waiter.answered) << "the set's lock was held while the last page was told";
    EXPECT_EQ(waiter.asked.get(), 2);
    EXPECT_EQ(set->GetStartIndex(), 2);
}

// The page's images told to be drawn again (11) or reordered (10005), and the multi-frame
// switch (10350), reach renderers that may wait for an image's pixels held by a render thread
// asking the set: each is told with the set's lock given back.
TEST_F(ParamSetTest, PageNoticesAreToldWithoutTheSetsLock)
{
    AddImages(2);
    Page(1, 1);
    StartAt(1);
    const struct {
        unsigned int command;
        int value;
        int answer;
    } cases[] = {{11, 0, 2}, {10005, 0, -1 /* no order from a data unit */}, {10350, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        NoticeWaiter waiter(*set, c.command);
        set->Attach(&waiter);
        int value = c.value;
        EXPECT_EQ(set->SetParam(CVParamIDGen::GenID(L"2D", 0, c.command, -1), &value, nullptr), c.answer);
        set->Detach(&waiter);
        ASSERT_TRUE(waiter.asked.valid()) << "not told";
        EXPECT_TRUE(waiter.answered) << "the set's lock was held while it was told";
        EXPECT_EQ(waiter.asked.get(), 2);
    }
    EXPECT_EQ(set->GetStartIndex(), 1);
    EXPECT_EQ(set->IsMultiFrameUnit(), 1);
}

// The 2D properties, telling once when the set reads the glass size: the set's lock is held
// then, and the image named by the id is asked next.
class GlassSizeWatch : public CV2DProperties {
public:
    int GetProperty(UINT id, void* out, void* in) override
    {
        if (id == 12027 && watching.exchange(false))
            read.set_value();
        return CV2DProperties::GetProperty(id, out, in);
    }
    std::atomic<bool> watching{false};
    std::promise<void> read;
};

// A render thread asks the set for a value of an image and waits for that image's lock under
// the set's lock, while the interface thread fits the image under its lock, which reads the
// view rectangle from the set: that read must not wait for the set's lock.
TEST(ParamSetLockOrderTest, AnImageFitsUnderItsLockWhileARendererWaitsForItUnderTheSet)
{
    plimsortest::Host host;
    GlassSizeWatch properties;
    host.properties.AddProperties(L"2D", &properties);
    auto set = std::make_unique<CV2DParamSet>(0);
    auto* image = new CV2DParam(0);
    int valid = 1;
    image->SetParam(10400, &valid, nullptr);
    set->AppendImage(image);
    RECT view = {0, 0, 400, 300};
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10104, -1), &view, nullptr);

    std::promise<void> imageLocked;
    std::future<void> renderAsks = properties.read.get_future();
    auto fit = RunDetached([&] {
        image->LockParam();
        imageLocked.set_value();
        renderAsks.wait();
        const int fitted = image->DoFit();
        image->UnlockParam();
        return fitted;
    });
    imageLocked.get_future().wait();
    properties.watching = true;
    auto render = RunDetached([&] {
        int size = 0;
        return set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10605, 0), &size, nullptr);
    });
    if (!BothFinish(fit, render)) {
        ADD_FAILURE() << "the fit and the render thread wait for each other";
        (void)set.release(); // still in use by the two blocked threads
        return;
    }
    EXPECT_EQ(fit.get(), 2);
    EXPECT_EQ(render.get(), 2);
    RECT read = {};
    EXPECT_EQ(set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10104, 0), &read, nullptr), 2);
    EXPECT_EQ(read.right, 400);
    EXPECT_EQ(read.bottom, 300);
    host.properties.RemoveProperties(&properties);
}

} // namespace

namespace {

TEST(ParamSetOrderTest, ReorderingDeletesUnmatchedImagesAndFillsEmptyPositions)
{
    plimsortest::Host host;
    CV2DParamSet set(0);
    const wchar_t* uids[] = {L"1.1", L"1.2", L"1.3", L"1.4"};
    for (int i = 0; i < 4; ++i) {
        auto* image = new CV2DParam(i);
        image->SetImageKey(uids[i], 0);
        set.AppendImage(image);
    }
    CV2DParam* kept = set.GetImage(2);
    // 1.1 and 1.4 leave the order; 1.9 is new; 1.3 moves to the front.
    const std::vector<CV2DParamSet::ImageKey> order = {{L"1.3", 0}, {L"1.2", 0}, {L"1.9", 0}};
    EXPECT_EQ(set.ReorderParams(order), 2);
    ASSERT_EQ(set.GetImageCount(), 3);
    EXPECT_EQ(set.GetImage(0), kept);
    EXPECT_EQ(set.GetImage(0)->GetComponentID(), 0);
    EXPECT_EQ(set.GetImage(1)->GetSOPInstanceUID(), L"1.2");
    EXPECT_EQ(set.GetImage(2)->GetSOPInstanceUID(), L"1.9");
    EXPECT_EQ(set.GetImage(2)->GetComponentID(), 2);
    EXPECT_EQ(set.ReorderParams({}), -1); // no order from a data unit: nothing changes
    EXPECT_EQ(set.GetImageCount(), 3);
}

// An image is matched by its whole UID and its frame: a longer or shorter UID, another frame or
// a UID that differs only beyond ASCII is another image; a UID outside ASCII comes back whole.
TEST(ParamSetOrderTest, ReorderingMatchesWholeKeysAlsoBeyondASCII)
{
    plimsortest::Host host;
    const std::vector<CV2DParamSet::ImageKey> keys = {
        {L"1.2.3", 0}, {L"1.2.3", 1}, {L"1.2", 0}, {L"1.2.34", 0}, {L"1.\u00e9.3", 0}, {L"1.\u4e2d.3", 0},
        {L"1.\U0001f600", 0}, {L"", 0}};
    CV2DParamSet set(0);
    for (size_t i = 0; i < keys.size(); ++i) {
        auto* image = new CV2DParam(static_cast<int>(i));
        image->SetImageKey(keys[i].sopInstanceUID, keys[i].frame);
        set.AppendImage(image);
    }
    std::vector<CV2DParam*> before;
    for (size_t i = 0; i < keys.size(); ++i)
        before.push_back(set.GetImage(static_cast<int>(i)));
    // Reversed, each key must find its own image and no other.
    const std::vector<CV2DParamSet::ImageKey> reversed(keys.rbegin(), keys.rend());
    EXPECT_EQ(set.ReorderParams(reversed), 2);
    ASSERT_EQ(set.GetImageCount(), static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        const size_t from = keys.size() - 1 - i;
        EXPECT_EQ(set.GetImage(static_cast<int>(i)), before[from]) << i;
        EXPECT_EQ(set.GetImage(static_cast<int>(i))->GetSOPInstanceUID(), keys[from].sopInstanceUID) << i;
        EXPECT_EQ(set.GetImage(static_cast<int>(i))->GetFrameIndex(), keys[from].frame) << i;
    }
    // A key outside ASCII that matches no image gets a new one.
    EXPECT_EQ(set.ReorderParams({{L"1.\u00e8.3", 0}, {L"1.\u00e9.3", 0}}), 2);
    ASSERT_EQ(set.GetImageCount(), 2);
    EXPECT_EQ(set.GetImage(1), before[4]);
    EXPECT_NE(set.GetImage(0), before[4]);
    EXPECT_EQ(set.GetImage(0)->GetSOPInstanceUID(), L"1.\u00e8.3");
}

TEST(ParamSetOrderTest, SelectionCommands)
{
    plimsortest::Host host;
    CV2DParamSet set(0);
    for (int i = 0; i < 6; ++i) {
        auto* image = new CV2DParam(i);
        int valid = 1;
        image->SetParam(10400, &valid, nullptr);
        set.AppendImage(image);
    }
    int on = 1;
    EXPECT_EQ(set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10401, 4), &on, nullptr), 2);
    EXPECT_EQ(set.IsSelectedAt(4), 1);
    int to = 1;
    EXPECT_EQ(set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10015, -1), &to, nullptr), 2);
    EXPECT_EQ(set.GetSelectedCount(), 4); // 1 to 4
    EXPECT_EQ(set.IsSelectedAt(0), 0);
    EXPECT_EQ(set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10007, 0), nullptr, nullptr), 2);
    EXPECT_EQ(set.GetSelectedCount(), 2); // 0 and 5
    int count = 0;
    set.GetParam(CVParamIDGen::GenID(L"2D", 0, 31045, -1), &count, nullptr);
    EXPECT_EQ(count, 2);
    int off = 0;
    set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10006, -1), &off, nullptr);
    EXPECT_EQ(set.GetSelectedCount(), 0);
    RECT empty = {0, 0, 0, 0};
    EXPECT_EQ(set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10115, -1), &empty, nullptr), 0);
}

} // namespace

namespace {

TEST(ParamSetStartTest, ModalityListsAndTheMiddlePageChooseTheFirstImage)
{
    std::vector<CString> items;
    CV2DParamSet::SplitModalities(L"CT,,MR,", items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1], L"");
    EXPECT_EQ(items[2], L"MR");

    plimsortest::Host host;
    CV2DProperties properties;
    host.properties.AddProperties(L"2D", &properties);
    CString middle = L"MR,CT";
    CString last = L"XA,CT";
    properties.SetProperty(10140, &middle, nullptr);
    properties.SetProperty(10141, &last, nullptr);
    const struct {
        int images, a, b;
        const wchar_t* modality;
        int expected;
    } cases[] = {
        {10, 1, 1, L"CT", 9}, // in both lists: the last image
        {10, 1, 1, L"MR", 4}, // the middle page
        {3, 2, 2, L"MR", 0},  // a middle page before the first: the first
        {40, 2, 3, L"MR", 12},
        {10, 1, 1, L"CR", 0},
        {10, 1, 1, L"XA", 9},
    };
    for (const auto& c : cases) {
        CV2DParamSet set(0);
        int page[2] = {c.a, c.b};
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), page, nullptr);
        EXPECT_EQ(set.ChooseStartIndex(c.images, c.modality), c.expected) << c.images << " " << c.a << "x" << c.b;
    }
    // A hanging protocol's start mode 1 takes its own position.
    CV2DParamSet set(0);
    int record[12] = {0, 0, 0, 5, 0, 1, 2, 3, 0, 0, 0, 1};
    set.SetParam(CVParamIDGen::GenID(L"2D", 0, 5520, -1), record, nullptr);
    EXPECT_EQ(set.ChooseStartIndex(10, L"CR"), 9);
    host.properties.RemoveProperties(&properties);
}

} // namespace
