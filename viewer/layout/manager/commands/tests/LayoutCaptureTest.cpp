// Screen captures of the layout manager, probed against windows of known colours on two
// offscreen screens.
#include "viewer/layout/manager/commands/VLayoutCommands.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/framework/tests/QuietWindowSystem.h"
#include "api/host/ObjectIds.h"
#include "api/host/IXCaptureManager.h"
#include "ui/Bitmap.h"
#include "ui/Gdi.h"
#include "ui/User.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/workflow/VDlgCapturePresentation.h"
#include "ui/MessageBoxAnswers.h"

#include <algorithm>

#include <memory>
#include <utility>

namespace layoutcapturetest {

using namespace layouttest;

// Stands in for a capture set and keeps a full copy of each image it accepts, so a test can
// examine the pixels after the capture call has returned. AddImage answers 1 for an image taken
// and 0 for one refused, and the capture code's own result depends on that answer.
class SetFake : public IXCaptureSet {
public:
    explicit SetFake(CString name) : m_name(name) {}
    CString GetName() override { return m_name; }
    int AddImage(CString label, CDcmObject* attributes, const _CAPTURE_IMAGE_HEADER& header,
                 const unsigned char* pixels) override
    {
        // A refusal leaves the stored images untouched, so a test sees both the 0 answer and an
        // unchanged image count.
        if (refuse)
            return 0;
        Image image{label, attributes != nullptr, header, {}};
        // Expects three bytes per pixel and rows without padding. Width is widened to size_t
        // before multiplying; a capture of both screens, 2304 x 1024, comes to 7,077,888 bytes.
        image.pixels.assign(pixels, pixels + static_cast<size_t>(header.Width) * header.Height * 3);
        images.push_back(std::move(image));
        return 1;
    }
    struct Image {
        CString label;
        // Keeps whether an attribute object came with the image, not the object itself, so nothing
        // here depends on how long that object lives.
        bool attributes;
        _CAPTURE_IMAGE_HEADER header;
        std::vector<unsigned char> pixels;
    };
    int GetImageCount() override { return static_cast<int>(images.size()); }
    std::vector<Image> images;
    bool refuse = false;

private:
    CString m_name;
};

// Hands out two separate sets, so a test can tell an image added to the current set from one added
// to the presentation set.
class CapturesFake : public CaptureManagerFake {
public:
    IXCaptureSet* GetCurrentSet() override { return current; }
    IXCaptureSet* GetSet(CString name) override { return name == L"Presentation" ? &presentation : nullptr; }
    int SetCurrentSet(CString name) override
    {
        // Records the requested name without changing current. An empty list therefore shows that
        // no switch was asked for, and images keep going to the same set after a switch.
        made.push_back(name);
        return 1;
    }
    SetFake first{L"First"};
    SetFake presentation{L"Presentation"};
    // Points into this same object, so a copied CapturesFake would still refer to the set of the
    // one it was copied from.
    IXCaptureSet* current = &first;
    std::vector<CString> made;
};

// Two screens of different size side by side: 1024 x 768 on the left and 1280 x 1024 starting at x
// = 1024. Their union is 2304 x 1024, so the size of a capture tells which screens it covers.
class ScreenFake : public MonitorManagerFake {
public:
    int GetScreenRectCount() override { return 2; }
    RECT GetScreenRect(int index) override { return index == 0 ? RECT{0, 0, 1024, 768} : RECT{1024, 0, 2304, 1024}; }
};

class LayoutCaptureTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // The fixture's host must exist before the fake can be registered with it, hence the base
        // SetUp comes first.
        host.Global(corbant::kGlobalCaptureManager, &sets);
        MakeFrames(true);
    }
    void TearDown() override
    {
        // The window handles go before the CWnd objects, which live in the vector until the
        // fixture itself is destroyed.
        for (auto& window : patches)
            window->DestroyWindow();
        LayoutTest::TearDown();
    }
    // A top-level window of one colour at that screen rectangle.
    void Patch(const RECT& rect, COLORREF colour)
    {
        auto window = std::make_unique<CWnd>();
        // The colour is the class background brush, so the window needs no paint handler. Topmost
        // keeps ordinary windows from covering the area to be captured.
        window->CreateEx(WS_EX_TOPMOST, AfxRegisterWndClass(0, nullptr, ::CreateSolidBrush(colour)), L"Patch",
                         WS_POPUP | WS_VISIBLE, rect, nullptr, 0);
        // UpdateWindow paints at once instead of waiting for the message loop, and the pump below
        // handles what creation left queued, so the colour is there before the caller captures.
        window->UpdateWindow();
        patches.push_back(std::move(window));
        AfxPumpPendingMessages();
    }
    static std::vector<unsigned char> Pixel(const SetFake::Image& image, int x, int y)
    {
        // Rows are packed without padding. In a 100 x 60 image, pixel (99, 59) starts at (59 * 100
        // + 99) * 3 = 17997, the last three of 18000 bytes.
        const size_t at = (static_cast<size_t>(y) * image.header.Width + x) * 3;
        return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
    }
    CapturesFake sets;
    std::vector<std::unique_ptr<CWnd>> patches;
};

// The result tells where the copy went: 1 for a bitmap supplied by the caller, 2 for an image
// added to the current set, 0 for nothing captured.
TEST_F(LayoutCaptureTest, CaptureScreenRectGrabsWhatTheScreenShows)
{
    // The patch spans 100..300 by 100..200, and the captured rectangle 150..250 by 120..180 lies
    // wholly inside it, so every captured pixel must have the patch colour.
    Patch(RECT{100, 100, 300, 200}, RGB(200, 30, 40));
    CBitmap bitmap;
    EXPECT_EQ(layout->Commands().CaptureScreenRect(10141, RECT{150, 120, 250, 180}, &bitmap), 1);
    EXPECT_TRUE(sets.first.images.empty()) << "a bitmap given takes the copy instead of the set";
    EXPECT_EQ(layout->Commands().CaptureScreenRect(10141, RECT{150, 120, 250, 180}, nullptr), 2);
    ASSERT_EQ(sets.first.images.size(), 1u);
    const SetFake::Image& image = sets.first.images[0];
    EXPECT_EQ(image.label, CString(L"ImageSet"));
    EXPECT_EQ(image.header.Width, 100);
    EXPECT_EQ(image.header.Height, 60);
    EXPECT_EQ(image.header.SamplesPerPixel, 3);
    EXPECT_EQ(image.header.PhotometricInterpretation, L"RGB");
    EXPECT_FALSE(image.attributes) << "no image is shown";
    // The first pixel, the last one and one in the middle. The expected bytes are in red, green,
    // blue order, while GDI bitmaps store blue first, so a missing swap would give 40, 30, 200.
    for (const auto& probe : {std::pair{0, 0}, std::pair{99, 59}, std::pair{50, 30}})
        EXPECT_EQ(Pixel(image, probe.first, probe.second), (std::vector<unsigned char>{200, 30, 40}));
    BITMAP info{};
    ASSERT_NE(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 100);
    EXPECT_EQ(info.bmHeight, 60);

    // The same rectangle is captured under each kind, so the label is the one thing that varies;
    // two of the kinds give an empty one.
    const std::pair<int, const wchar_t*> labels[] = {{10142, L"Monitor"}, {10143, L"All"}, {10144, L""}, {10169, L""}};
    for (const auto& [kind, label] : labels) {
        sets.first.images.clear();
        EXPECT_EQ(layout->Commands().CaptureScreenRect(kind, RECT{150, 120, 250, 180}, nullptr), 2) << kind;
        ASSERT_EQ(sets.first.images.size(), 1u) << kind;
        EXPECT_EQ(sets.first.images[0].label, CString(label)) << kind;
    }
    sets.first.images.clear();
    // These kinds are turned down even though the rectangle is valid.
    for (int kind : {10145, 10167, 10171, 10140})
        EXPECT_EQ(layout->Commands().CaptureScreenRect(kind, RECT{150, 120, 250, 180}, nullptr), 0) << kind;
    EXPECT_EQ(layout->Commands().CaptureScreenRect(10141, RECT{150, 120, 150, 180}, nullptr), 0) << "an empty area";
    EXPECT_TRUE(sets.first.images.empty());
}

TEST_F(LayoutCaptureTest, CommandCapturesTheKindsAreaAndSwitchesTheTab)
{
    ScreenFake screens;
    // The replacement manager takes over the fixture's monitor list, so only the screen rectangles
    // differ from what the frames were built with.
    screens.monitors = monitors.monitors;
    host.Global(corbant::kGlobalMonitorManager, &screens);
    VirtualMonitorFake* vm = AddMonitor(1);
    // The default panes give way to a single one that fills the whole of frame 1, which makes the
    // area to expect below easy to work out.
    vm->GetInfo().RemoveAll();
    _WINDOWPANE_INFO pane;
    pane.ViewerFrmIndex = 1;
    pane.SetRatio(0.0, 1.0, 0.0, 1.0);
    vm->GetInfo().AddPane(pane);
    // The frames' areas in their own client coordinates.
    RECT areas[] = {{0, 0, 1024, 768}, {0, 0, 1280, 1024}};
    for (int frame = 0; frame < 2; ++frame)
        layout->GetParamLayout()->SetParam(CVParamLayout::kFrameArea, 0, &frame, &areas[frame]);
    // This index counts virtual monitors, not screens: number 0 is the one added above, and it
    // lies on monitor 1.
    int index = 0;
    layout->DoCommand(8203, &index, nullptr, nullptr);
    Patch(RECT{1100, 50, 1300, 150}, RGB(10, 220, 30));

    // A width of 0 marks a kind that must capture nothing. The others expect either the active
    // virtual monitor's screen, 1280 x 1024, or the union of both, 2304 x 1024.
    const struct {
        int kind;
        int width;
        int height;
    } cases[] = {
        {10142, 1280, 1024},
        {10168, 1280, 1024},
        {10143, 2304, 1024},
        {10169, 2304, 1024},
        {10150, 0, 0},
        {20000, 0, 0},
        {10144, 0, 0},
    };
    for (const auto& c : cases) {
        sets.first.images.clear();
        for (FrameFake* f : frames)
            f->bar.tabs.clear();
        // The command writes its result through this pointer, so each round needs its own
        // modifiable copy of the table's kind.
        int kind = c.kind;
        if (c.width == 0) {
            EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 0) << c.kind;
            EXPECT_EQ(kind, c.kind) << "nothing captured: the kind stays";
            EXPECT_TRUE(sets.first.images.empty());
            for (FrameFake* f : frames)
                EXPECT_TRUE(f->bar.tabs.empty()) << "nothing captured: no tab change";
            continue;
        }
        EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 1) << c.kind;
        EXPECT_EQ(kind, 1) << c.kind;
        ASSERT_EQ(sets.first.images.size(), 1u) << c.kind;
        EXPECT_EQ(sets.first.images[0].header.Width, c.width);
        EXPECT_EQ(sets.first.images[0].header.Height, c.height);
        for (FrameFake* f : frames)
            EXPECT_EQ(f->bar.tabs, std::vector<int>{1}) << "no bitmap: every bar goes to tab 1";
    }
    // The active virtual monitor's area, toolbar strip and panes, in screen coordinates.
    vm->GetInfo().CalcRects(*layout->GetParamLayout(), 100, 1);
    sets.first.images.clear();
    // The area for this kind comes from the panes. The one pane covers all of frame 1, so the
    // image has the full 1280 x 1024.
    int own = 10141;
    EXPECT_EQ(layout->DoCommand(8000, &own, nullptr, nullptr), 1);
    ASSERT_EQ(sets.first.images.size(), 1u);
    EXPECT_EQ(sets.first.images[0].header.Width, 1280);
    EXPECT_EQ(sets.first.images[0].header.Height, 1024);

    for (FrameFake* f : frames)
        f->bar.tabs.clear();
    CString uid = L"1.2";
    CBitmap bitmap;
    int kind = 10142;
    EXPECT_EQ(layout->DoCommand(8000, &kind, &uid, &bitmap), 1);
    for (FrameFake* f : frames)
        EXPECT_TRUE(f->bar.tabs.empty()) << "filter and bitmap given: no tab change";
}

// Takes away one requirement at a time: first the active virtual monitor, then a pane area with
// any size, and last the capture manager. Each failure must answer 0.
TEST_F(LayoutCaptureTest, PresentationFailsWithoutItsPieces)
{
    int kind = 10156;
    EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 0) << "no active virtual monitor";
    EXPECT_EQ(kind, 10156);
    VirtualMonitorFake* vm = AddMonitor(0);
    (void)vm;
    // With a virtual monitor now active, the next failure can no longer come from the lack of one.
    int index = 0;
    layout->DoCommand(8203, &index, nullptr, nullptr);
    kind = 10170;
    EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 0) << "an empty pane area";
    EXPECT_EQ(kind, 10170);
    EXPECT_TRUE(sets.first.images.empty());
    EXPECT_TRUE(sets.presentation.images.empty());
    EXPECT_TRUE(sets.made.empty()) << "the current set is left as it was";
    for (FrameFake* f : frames)
        EXPECT_TRUE(f->bar.tabs.empty());
    host.Global(corbant::kGlobalCaptureManager, nullptr);
    kind = 10156;
    EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 0) << "no capture manager";
}

TEST_F(LayoutCaptureTest, NothingCapturedAnswersZeroAndLeavesKindAndTab)
{
    ScreenFake screens;
    screens.monitors = monitors.monitors;
    host.Global(corbant::kGlobalMonitorManager, &screens);
    VirtualMonitorFake* vm = AddMonitor(0);
    vm->GetInfo().RemoveAll();
    int index = 0;
    layout->DoCommand(8203, &index, nullptr, nullptr);
    int kind = 10141;
    EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 0) << "an image set without panes has no area";
    EXPECT_EQ(kind, 10141);
    // This kind has an area to capture, so the 0 that follows comes from the set's refusal.
    sets.first.refuse = true;
    kind = 10143;
    EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 0) << "the set took nothing";
    EXPECT_EQ(kind, 10143);
    for (FrameFake* f : frames)
        EXPECT_TRUE(f->bar.tabs.empty());
    sets.first.refuse = false;
    // The kind is still 10143 because the failed call left it alone. The same command now succeeds
    // and replaces it with 1.
    EXPECT_EQ(layout->DoCommand(8000, &kind, nullptr, nullptr), 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(sets.first.images.size(), 1u);
}

// Counts the capture presentation dialogs run, closing each at once.
class PresentationRuns : public QuietWindowSystem {
public:
    INT_PTR DoModal(CDialog* dialog) override
    {
        // Other dialogs are closed as well but not counted.
        if (dynamic_cast<CVDlgCapturePresentation*>(dialog) != nullptr)
            ++runs;
        return IDCANCEL;
    }
    long runs = 0;
};

TEST_F(LayoutCaptureTest, PresentationDialogOpensForTheShownStudyOnly)
{
    PresentationRuns windows;
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&windows);
    // Reads the count and resets it in one step, so each check sees just the dialogs opened since
    // the last one.
    auto dialogs = [&windows] { return std::exchange(windows.runs, 0L); };
    // The test owns both studies, and the thumbnail bars are given plain pointers to them.
    std::unique_ptr<CVDataStudyInfo> left(MakeStudy(L"1.2", L"G", {L"CT"}));
    std::unique_ptr<CVDataStudyInfo> right(MakeStudy(L"1.3", L"G", {L"CT"}));
    frames[0]->bar.current = left.get();
    frames[0]->bar.currentUID = L"1.2";
    frames[1]->bar.current = right.get();
    frames[1]->bar.currentUID = L"1.3";
    // A study opens the dialog whichever of the two frames shows it. In the last row the second
    // frame still shows 1.3, yet nothing opens because the first frame has no current study.
    const struct {
        const wchar_t* uid;
        bool firstShowsNothing;
        long opened;
    } cases[] = {
        {L"1.3", false, 1},
        {L"1.2", false, 1},
        {L"9.9", false, 0},
        {L"1.3", true, 0},
    };
    // Nothing captured for the presentation yet: the user is told how images come into it, and
    // no empty dialog opens.
    std::vector<CString> told;
    // The hook is a plain function pointer, so the lambda can't capture anything and reaches the
    // list through the user argument.
    SetMessageBoxHook(
        [](LPCWSTR text, LPCWSTR, UINT, void* user) {
            static_cast<std::vector<CString>*>(user)->push_back(text);
            return IDOK;
        },
        &told);
    CString shown = L"1.3";
    EXPECT_EQ(layout->DoCommand(8107, nullptr, &shown, nullptr), 1);
    EXPECT_EQ(dialogs(), 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].Find(L"Capture Image Only > Presentation"), -1) << static_cast<const wchar_t*>(told[0]);
    // One black pixel is enough to make the presentation set non-empty, which is what the cases
    // below need to reach the dialog.
    _CAPTURE_IMAGE_HEADER header{};
    header.Width = 1;
    header.Height = 1;
    const unsigned char pixel[3] = {};
    sets.presentation.AddImage(L"Only images", nullptr, header, pixel);
    for (const auto& c : cases) {
        frames[0]->bar.current = c.firstShowsNothing ? nullptr : left.get();
        CString uid = c.uid;
        EXPECT_EQ(layout->DoCommand(8107, nullptr, &uid, nullptr), 1);
        EXPECT_EQ(dialogs(), c.opened) << static_cast<const wchar_t*>(c.uid);
    }
    EXPECT_EQ(layout->DoCommand(8107, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(dialogs(), 0);
    // Still the single message from before the image was added: neither an unknown study nor a
    // null one brings up another.
    EXPECT_EQ(told.size(), 1u);
    // The hook holds the address of a local list and the window system that of a local object, so
    // both are put back before the test returns.
    SetMessageBoxHook(nullptr, nullptr);
    corbant::SetWindowSystem(previous);
}

} // namespace layoutcapturetest
