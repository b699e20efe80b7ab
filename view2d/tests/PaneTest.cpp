// A 2D view in a real pane window on the offscreen platform: the cells it shows, the page
// indicator beside them and the captures, checked by pixel probes.
#include "StudyFixture.h"
#include "TestHost.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "Ostrel/XGSPSInfo.h"
#include "api/render2d/V2DParamWindowing.h"
#include "api/render2d/V2DRenderer.h"
#include "api/framework/VDib.h"
#include "api/study/IVData.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "api/render2d/VWnd.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "ui/UiThread.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace {

class PaneRelations : public plimsortest::Relations {
public:
    int GetWndCount(IVRelationEntity*) override { return window != nullptr ? 1 : 0; }
    CVWnd* GetWnd(IVRelationEntity*, int index) override { return index == 0 ? window : nullptr; }
    CVView* GetView(IVRelationEntity*, int index) override { return index == 0 ? view : nullptr; }
    CVView* GetView(int, int index) override { return index == 0 ? view : nullptr; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? parameter : nullptr; }
    CVWnd* window = nullptr;
    CVView* view = nullptr;
};

class PaneSettings : public CVProperties {
public:
    int GetProperty(UINT id, void* out, void*) override
    {
        const auto it = values.find(id);
        if (it == values.end() || out == nullptr)
            return 0;
        *static_cast<int*>(out) = it->second;
        return 2;
    }
    std::map<UINT, int> values;
};

class HiddenView : public CV2DView {
public:
    HiddenView() : CV2DView(0) {}
    int CheckViewPrivilege(int) override { return privileged ? 1 : 0; }
    bool privileged = false;
};

PaneRelations* g_relations = nullptr;

void* PaneHostLookup(UINT id)
{
    return id == 5002 ? g_relations : plimsortest::Host::Lookup(id);
}

void* PaneLookup(int id)
{
    return PaneHostLookup(static_cast<UINT>(id));
}

// A grey ramp: value (x + 2 y + base) & 255 at column x, row y from the top.
CVDib Ramp(int width, int height, int base)
{
    CVDib dib(CSize(width, height), 24);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = dib.GetBMPImage() + static_cast<size_t>(height - 1 - y) * dib.Bpl();
        for (int x = 0; x < width; ++x)
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = static_cast<unsigned char>((x + 2 * y + base) & 255);
    }
    return dib;
}

int RampValue(int x, int y, int base)
{
    return (x + 2 * y + base) & 255;
}

class PaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeUiThread();
        g_relations = &relations;
        SetViewerObjectInterface(&PaneLookup);
        SetGlobalObjectInterface(&PaneLookup);
        plimsor::SetHostLookup(&PaneHostLookup);
        host.properties.AddProperties(L"2D", &settings);
        set = std::make_unique<CV2DParamSet>(0);
        for (int i = 0; i < 20; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(10400, &valid, nullptr);
            set->AppendImage(image);
        }
        relations.SetParamSet(1, set.get(), 0);
    }
    void TearDown() override
    {
        if (window.GetSafeHwnd() != nullptr)
            window.DestroyWindow();
        if (parent.GetSafeHwnd() != nullptr)
            parent.DestroyWindow();
        host.properties.RemoveProperties(&settings);
        SetViewerObjectInterface(nullptr);
        SetGlobalObjectInterface(nullptr);
        g_relations = nullptr;
    }
    // Opens the pane window of the view.
    void Show(CV2DView& view, int width, int height)
    {
        relations.view = &view;
        relations.window = &window;
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                        nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, width, height), &parent, 77);
        window.SetPositionInfo(CRect(0, 0, width, height), CRect(0, 0, width, height));
        for (int i = 0; i < 3; ++i)
            AfxPumpPendingMessages();
    }
    COLORREF Pixel(int x, int y)
    {
        CDC* dc = window.GetDC();
        const COLORREF c = dc->GetPixel(x, y);
        window.ReleaseDC(dc);
        return c;
    }
    void Redraw() { window.DrawWindow(-1, CRect()); }

    plimsortest::Host host;
    PaneRelations relations;
    PaneSettings settings;
    std::unique_ptr<CV2DParamSet> set;
    CWnd parent;
    CVWnd window;
};

TEST_F(PaneTest, CellsShowTheirImagesInOneToThreeByThreeLayouts)
{
    CV2DView view(0);
    Show(view, 404, 304);
    const struct {
        int rows, cols, cellWidth, cellHeight;
    } cases[] = {{1, 1, 404, 304}, {2, 2, 199, 149}, {3, 3, 132, 98}};
    for (const auto& c : cases) {
        view.SetViewLayout(c.rows, c.cols, 0);
        CRect area(0, 0, 404, 304);
        view.Geometry().SetPosition(&area, 0);
        const int cells = c.rows * c.cols;
        const int size = 40;
        for (int cell = 0; cell < cells; ++cell) {
            CVDib image = Ramp(size, size, 20 * cell);
            _DISPLAY_INFO info;
            info.dib = &image;
            view.Geometry().SetDibInfo(cells > 1 ? cell : -1, info);
        }
        Redraw();
        // PLIMSOR_PANE_SHOT=<path prefix> keeps what the pane shows, to look at.
        if (const char* shot = std::getenv("PLIMSOR_PANE_SHOT")) {
            CDC* dc = window.GetDC();
            CVDib grab(dc, CSize(404, 304), 0, 0);
            window.ReleaseDC(dc);
            CString path;
            path.Format(L"%S_%dx%d.jpg", shot, c.rows, c.cols);
            grab.Write(path, 2);
        }
        for (int cell = 0; cell < cells; ++cell) {
            const int w = cells > 1 ? c.cellWidth : 404;
            const int h = cells > 1 ? c.cellHeight : 304;
            const int left = cells > 1 ? (cell % c.cols) * (c.cellWidth + 2) + 2 : 0;
            const int top = cells > 1 ? (cell / c.cols) * (c.cellHeight + 2) + 2 : 0;
            const int imageLeft = left + (w - size) / 2;
            const int imageTop = top + (h - size) / 2;
            for (const POINT probe : {POINT{5, 5}, POINT{30, 10}, POINT{12, 33}}) {
                const COLORREF pixel = Pixel(imageLeft + probe.x, imageTop + probe.y);
                EXPECT_LE(std::abs(GetRValue(pixel) - RampValue(probe.x, probe.y, 20 * cell)), 2)
                    << c.rows << "x" << c.cols << " cell " << cell;
            }
            // Outside the image the cell is black.
            EXPECT_EQ(Pixel(left + 1, top + 1), RGB(0, 0, 0)) << c.rows << "x" << c.cols << " cell " << cell;
        }
    }
}

TEST_F(PaneTest, ACellShowsNoPictureOfAnotherStudyThanItsImage)
{
    // The pane was just given study 7 (another patient's images): the picture it still has of
    // its former study 8 shows neither alone nor under the new study's texts; its own does.
    std::unique_ptr<plimsortest::Study> study = plimsortest::MakeStudy(20);
    ASSERT_NE(study, nullptr);
    CVDataUnit unit(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
    ASSERT_EQ(unit.GetNumOfInstance(), 20);
    relations.data = &unit;
    CV2DView view(0);
    Show(view, 404, 304);
    view.SetViewLayout(1, 1, 0);
    CRect area(0, 0, 404, 304);
    view.Geometry().SetPosition(&area, 0);
    const int size = 40;
    CVDib image = Ramp(size, size, 60);
    const int left = (404 - size) / 2;
    const int top = (304 - size) / 2;
    const struct {
        const wchar_t* study;
        bool shown;
    } cases[] = {{L"8", false}, {L"7", true}, {L"8", false}, {L"", true}};
    for (const auto& c : cases) {
        _DISPLAY_INFO info;
        info.dib = &image;
        info.image = 0;
        info.study = c.study;
        view.Geometry().SetDibInfo(-1, info);
        Redraw();
        const COLORREF pixel = Pixel(left + 30, top + 10);
        const std::string of = "picture of study '" + plimsortest::Narrow(CString(c.study)) + "'";
        if (c.shown)
            EXPECT_LE(std::abs(GetRValue(pixel) - RampValue(30, 10, 60)), 2) << of;
        else
            EXPECT_EQ(pixel, RGB(0, 0, 0)) << of;
    }
    relations.data = nullptr;
}

TEST_F(PaneTest, PageIndicatorShowsTrackThumbAndPageCount)
{
    settings.values = {{10131, 1}};
    int page[2] = {1, 1};
    CV2DView view(0);
    Show(view, 424, 304);
    view.SetViewLayout(1, 1, 0);
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), page, nullptr); // 20 images, 20 pages
    int layout[2] = {2, 1};
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10000, -1), layout, nullptr); // 2 per page: 10 pages
    int start = 0;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
    CRect area(0, 0, 424, 304);
    view.Geometry().SetPosition(&area, 0);
    ASSERT_EQ(view.GetPageCount(), 10);
    ASSERT_EQ(view.Geometry().GetPageIndicatorWidth(), 20);
    const CRect strip = view.GetPageIndicatorRect();
    EXPECT_EQ(strip, CRect(404, 0, 424, 304));
    Redraw();
    const CRect track = view.GetPageIndicatorTrack();
    EXPECT_EQ(Pixel(track.left, (track.top + track.bottom) / 2), RGB(108, 111, 133));
    EXPECT_EQ(Pixel(strip.left, strip.top + 5), RGB(0, 0, 0));
    // The thumb sits at the first page, the number 10 in white at the bottom.
    const CRect thumb = view.GetPageThumbRect();
    EXPECT_EQ(Pixel(thumb.CenterPoint().x + 3, thumb.CenterPoint().y), RGB(108, 111, 133));
    int white = 0;
    for (int y = strip.bottom - 20; y < strip.bottom; ++y)
        for (int x = strip.left; x < strip.right; ++x)
            white += Pixel(x, y) == RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 5);
    // At the last page the thumb is at the bottom of the track.
    start = 18;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &start, nullptr);
    Redraw();
    EXPECT_EQ(view.GetPageThumbRect().CenterPoint().y, track.bottom);
    EXPECT_EQ(Pixel(view.GetPageThumbRect().CenterPoint().x + 3, track.bottom), RGB(108, 111, 133));
}

TEST_F(PaneTest, CapturesOfTheImageAloneAndAsShown)
{
    HiddenView view;
    Show(view, 200, 160);
    view.SetViewLayout(1, 1, 0);
    CRect area(0, 0, 200, 160);
    view.Geometry().SetPosition(&area, 0);
    CVDib image = Ramp(64, 48, 7);
    _DISPLAY_INFO info;
    info.dib = &image;
    view.Geometry().SetDibInfo(-1, info);
    const int left = (200 - 64) / 2;
    const int top = (160 - 48) / 2;
    for (WORD kind : {WORD{10116}, WORD{10117}}) {
        CVDib capture;
        view.GetCaptureImage(kind, &capture);
        ASSERT_EQ(capture.GetDimensions().cx, 200) << kind;
        ASSERT_EQ(std::abs(capture.GetDimensions().cy), 160) << kind;
        ASSERT_EQ(capture.GetBitCount(), 32) << kind;
        const int height = std::abs(capture.GetDimensions().cy);
        for (const POINT probe : {POINT{3, 3}, POINT{40, 20}, POINT{60, 45}}) {
            const unsigned char* row =
                capture.GetBMPImage() + static_cast<size_t>(height - 1 - (top + probe.y)) * capture.Bpl();
            EXPECT_LE(std::abs(row[4 * (left + probe.x)] - RampValue(probe.x, probe.y, 7)), 2) << kind;
        }
    }
    // The scaled capture keeps the proportions.
    CVDib scaled;
    view.GetScaledCaptureImage(10117, 100, &scaled);
    EXPECT_EQ(scaled.GetDimensions().cx, 100);
    EXPECT_EQ(std::abs(scaled.GetDimensions().cy), 80);
    CVDib none;
    view.GetScaledCaptureImage(10116, 100, &none);
    EXPECT_EQ(none.GetDimensions().cx, 0);
    view.GetCaptureImage(10118, &none);
    EXPECT_EQ(none.GetDimensions().cx, 0);

    // A hidden image without the privilege is captured as little as it is drawn alone.
    int hidden = 1;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10495, 0), &hidden, nullptr);
    int answer = 0;
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10495, 0), &answer, nullptr);
    ASSERT_EQ(answer, 1);
    CVDib refused;
    view.GetCaptureImage(10116, &refused);
    EXPECT_EQ(refused.GetDimensions().cx, 0);
    view.privileged = true;
    CVDib granted;
    view.GetCaptureImage(10116, &granted);
    EXPECT_EQ(granted.GetDimensions().cx, 200);
}

TEST_F(PaneTest, ViewRectangleGivesThePageIndicatorItsStrip)
{
    CV2DView view(0);
    Show(view, 1030, 300);
    EXPECT_EQ(view.Geometry().CalRealViewRect(CRect(0, 0, 1000, 300)).Width(), 1020);
    CV2DView narrow(0);
    relations.view = &narrow;
    window.MoveWindow(0, 0, 1010, 300);
    EXPECT_EQ(narrow.Geometry().CalRealViewRect(CRect(0, 0, 1000, 300)).Width(), 1000);
}

} // namespace

namespace {

// Moves the real cursor over the pane and presses, turns and types as a person would; each
// event reaches the view through the window.
class Hand {
public:
    static void MoveTo(int x, int y)
    {
        SetCursorPos(x, y);
        AfxPumpPendingMessages();
    }
    static void Click(int x, int y, DWORD down, DWORD up)
    {
        MoveTo(x, y);
        mouse_event(down, 0, 0, 0, 0);
        mouse_event(up, 0, 0, 0, 0);
        AfxPumpPendingMessages();
    }
    static void Drag(POINT from, POINT to, DWORD down, DWORD up)
    {
        MoveTo(from.x, from.y);
        mouse_event(down, 0, 0, 0, 0);
        MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
        MoveTo(to.x, to.y);
        mouse_event(up, 0, 0, 0, 0);
        AfxPumpPendingMessages();
    }
    static void Wheel(int x, int y, int delta)
    {
        MoveTo(x, y);
        mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(delta), 0);
        AfxPumpPendingMessages();
    }
    static void Key(HWND window, UINT key)
    {
        ::PostMessageW(window, WM_KEYDOWN, key, 1);
        ::PostMessageW(window, WM_KEYUP, key, 1);
        AfxPumpPendingMessages();
    }
};

} // namespace

TEST_F(PaneTest, TheMouseWheelAndKeysOfAPersonPageWindowZoomAndPan)
{
    settings.values = {{10131, 1}, {10200, 2}, {10206, 1}, {10205, 3}, {10202, 0}};
    CV2DView view(0);
    Show(view, 424, 304);
    view.SetViewLayout(1, 1, 0);
    CRect area(0, 0, 424, 304);
    view.Geometry().SetPosition(&area, 0);
    auto start = [&] {
        int value = -1;
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &value, nullptr);
        return value;
    };
    auto thumbShown = [&](int page) {
        const CRect track = view.GetPageIndicatorTrack();
        const double step = static_cast<double>(track.Height()) / view.GetPageCount();
        const int y = static_cast<int>(track.top + page * step) + static_cast<int>(step / 2);
        return Pixel((track.left + track.right) / 2 + 5, y) == RGB(108, 111, 133);
    };
    ASSERT_EQ(view.GetPageCount(), 20);
    Redraw();
    EXPECT_FALSE(thumbShown(1));

    // A wheel notch towards the person shows the next page, with the thumb beside it.
    Hand::Wheel(200, 150, -120);
    EXPECT_EQ(start(), 1);
    Redraw();
    EXPECT_TRUE(thumbShown(1));
    Hand::Wheel(200, 150, 120);
    EXPECT_EQ(start(), 0);

    // A click on the indicator goes to the page under it.
    const CRect track = view.GetPageIndicatorTrack();
    const double step = static_cast<double>(track.Height()) / 20;
    Hand::Click((track.left + track.right) / 2, static_cast<int>(track.top + 7 * step + step / 2), MOUSEEVENTF_LEFTDOWN,
                MOUSEEVENTF_LEFTUP);
    EXPECT_EQ(start(), 7);
    Redraw();
    EXPECT_TRUE(thumbShown(7));
    EXPECT_FALSE(thumbShown(1));

    // A right drag down narrows nothing and raises the centre of the image shown (the step of
    // an image without pixels is a fifth of the movement).
    auto image = [&](UINT param) {
        int value = 0;
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, param, 7), &value, nullptr);
        return value;
    };
    int shown[2] = {400, 40};
    set->GetImage(7)->SetParam(CVParamIDGen::GenID(L"2D", 0, 10703, 7), shown, nullptr);
    Hand::Drag({200, 100}, {200, 150}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(image(10701), 400);
    EXPECT_EQ(image(10702), 30);
    // To the right the width grows less: setting 3 takes the width step with its sign.
    Hand::Drag({100, 150}, {150, 150}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    EXPECT_EQ(image(10701), 390);
    EXPECT_EQ(start(), 7);

    // Scroll Lock turns on the scroll-lock tool.
    Hand::MoveTo(200, 150);
    Hand::Key(window.m_hWnd, 145);
    unsigned int group = 0;
    unsigned int state = 0;
    host.states.GetParam(1, &group, &state);
    EXPECT_EQ(group, 10100u);
    EXPECT_EQ(state, 10139u);
}

namespace {

// An image whose stored samples and window the test gives, shown at its own size.
class SampledImage : public CV2DParam {
public:
    SampledImage(int index, const std::vector<std::int16_t>& samples, int width, int height) : CV2DParam(index)
    {
        SetImageGeometry(width, height, 2);
        int valid = 1;
        SetParam(10400, &valid, nullptr);
        m_displayedArea = RECT{0, 0, width, height};
        m_pixels = SharedBytes(new unsigned char[samples.size() * 2]);
        std::memcpy(m_pixels.get(), samples.data(), samples.size() * 2);
        m_pixelRepresentation = 1;
    }
};

// A data object that is no data unit: the renderer draws the image without instance records.
class PlainData : public IVData {
public:
    int ProcessRelation(unsigned int, void*) override { return 0; }
    int CleanUp() override { return 0; }
    int TransferData(const _CALLERID&, void*, unsigned int, int, int) override { return 0; }
    CString GetType() override { return L"plain"; }
};

// dcmj2pnm's grey picture, top row first.
std::vector<unsigned char> ReadPgm(const std::filesystem::path& path, int& width, int& height)
{
    std::ifstream pgm(path, std::ios::binary);
    std::string magic;
    int top = 0;
    pgm >> magic >> width >> height >> top;
    pgm.get();
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height);
    pgm.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// One CT image of make_ct.py (64 x 48, windowed like its header at (400, 40)) alone in a
// 424 x 304 pane, with a renderer drawing it.
class CtPaneTest : public PaneTest {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;
    void SetUp() override
    {
        PaneTest::SetUp();
        dir = std::filesystem::path(PELIDOR_TEST_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        const std::filesystem::path script = std::filesystem::path(PELIDOR_TEST_DATA) / ".." / ".." / ".." / "api" /
                                             "render2d" / "tests" / "data" / "make_ct.py";
        ASSERT_EQ(testkit::RunPython(testkit::Quote(script) + " " + testkit::Quote(dir / "ct.dcm") + " " +
                                         testkit::Quote(dir / "ct.raw") + " 64 48",
                                     &output),
                  0)
            << output;
        std::vector<std::int16_t> samples(static_cast<size_t>(kWidth) * kHeight);
        std::ifstream(dir / "ct.raw", std::ios::binary)
            .read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
        settings.values = {{10200, 2}, {10206, 1}, {10202, 0}};
        set = std::make_unique<CV2DParamSet>(0);
        image = new SampledImage(0, samples, kWidth, kHeight);
        image->GetWindowing()->SetRescale(1, 1.0, -1024.0);
        CXGSPSInfo gsps;
        gsps.m_nWindowCenter = 40;
        gsps.m_nWindowWidth = 400;
        image->GetWindowing()->PrepareGSPSProcessing(&gsps, nullptr, -600, 1799, 0, 0);
        set->AppendImage(image);
        relations.SetParamSet(1, set.get(), 0);
        relations.data = &data;
        view = std::make_unique<CV2DView>(0);
        Show(*view, 424, 304);
        view->SetViewLayout(1, 1, 0);
        CRect area(0, 0, 424, 304);
        view->Geometry().SetPosition(&area, 0);
        double one = 1.0;
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10106, 0), &one, nullptr);
        renderer = std::make_unique<CV2DRenderer>(0, 2);
        ASSERT_EQ(renderer->Start(), 2);
        renderer->StartNewSequence(0, 0, 1);
        set->Attach(renderer.get());
        int shown[2] = {400, 40};
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10703, 0), shown, nullptr);
    }
    void TearDown() override
    {
        if (renderer != nullptr) {
            set->Detach(renderer.get());
            renderer->Stop();
            renderer.reset();
        }
        view.reset();
        relations.data = nullptr;
        PaneTest::TearDown();
    }
    // dcmj2pnm's picture of the CT at that window.
    std::vector<unsigned char> Theirs(int centre, int windowWidth)
    {
        const std::filesystem::path pgm = dir / ("ct_" + std::to_string(centre) + ".pgm");
        EXPECT_EQ(testkit::RunTool("dcmj2pnm +Ww " + std::to_string(centre) + " " + std::to_string(windowWidth) + " " +
                                       testkit::Quote(dir / "ct.dcm") + " " + testkit::Quote(pgm),
                                   &output),
                  0)
            << output;
        int w = 0;
        int h = 0;
        std::vector<unsigned char> theirs = ReadPgm(pgm, w, h);
        EXPECT_EQ(w, kWidth);
        return theirs;
    }
    // Waits for a new bitmap of the renderer to reach the view on this thread, then draws the
    // pane (and keeps a picture of it when PLIMSOR_PANE_SHOT names a file stem).
    void AwaitNewPicture(const char* name)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        auto bytes = [this]() {
            CVDib* dib = view->Geometry().GetDib(-1);
            if (dib == nullptr || dib->GetBMPImage() == nullptr)
                return std::vector<unsigned char>();
            const unsigned char* first = dib->GetBMPImage();
            return std::vector<unsigned char>(first, first + dib->Bpl() * std::abs(dib->GetDimensions().cy));
        };
        while (std::chrono::steady_clock::now() < until && (bytes().empty() || bytes() == lastShown)) {
            RunQueuedUiWork();
            AfxPumpPendingMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        lastShown = bytes();
        Redraw();
        if (const char* shot = std::getenv("PLIMSOR_PANE_SHOT")) {
            CDC* dc = window.GetDC();
            CVDib grab(dc, CSize(424, 304), 0, 0);
            window.ReleaseDC(dc);
            CString path;
            path.Format(L"%S_%S.jpg", shot, name);
            grab.Write(path, 2);
        }
    }
    // The largest distance of the pane from their picture over the probes, each image pixel
    // covering zoom x zoom pane pixels in the middle of the pane: from the probe's value at
    // zoom 1, from the range of it and its neighbours when zoomed (the renderer interpolates
    // between them).
    // A drag renders at each of its moves, so a new picture may still be one of an earlier
    // state: waits for the one within two grey levels of theirs, or answers the last one's
    // worst difference after a minute.
    int AwaitPictureLike(const std::vector<unsigned char>& theirs, const char* name)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int worst = 0;
        do {
            AwaitNewPicture(name);
            worst = WorstDifference(theirs, 1);
        } while (worst > 2 && std::chrono::steady_clock::now() < until);
        return worst;
    }

    int WorstDifference(const std::vector<unsigned char>& theirs, int zoom)
    {
        const int left = (424 - kWidth * zoom) / 2;
        const int top = (304 - kHeight * zoom) / 2;
        const int reach = zoom > 1 ? 1 : 0;
        int worst = 0;
        for (const POINT probe : {POINT{5, 5}, POINT{20, 9}, POINT{33, 30}, POINT{50, 12}, POINT{58, 40}}) {
            int low = 255;
            int high = 0;
            for (int y = probe.y - reach; y <= probe.y + reach; ++y)
                for (int x = probe.x - reach; x <= probe.x + reach; ++x) {
                    low = std::min(low, static_cast<int>(theirs[static_cast<size_t>(y) * kWidth + x]));
                    high = std::max(high, static_cast<int>(theirs[static_cast<size_t>(y) * kWidth + x]));
                }
            for (int dy = 0; dy < zoom; ++dy)
                for (int dx = 0; dx < zoom; ++dx) {
                    const int ours = GetRValue(Pixel(left + probe.x * zoom + dx, top + probe.y * zoom + dy));
                    worst = std::max({worst, low - ours, ours - high});
                }
        }
        return worst;
    }

    std::filesystem::path dir;
    std::string output;
    SampledImage* image = nullptr;
    PlainData data;
    std::unique_ptr<CV2DView> view;
    std::unique_ptr<CV2DRenderer> renderer;
    std::vector<unsigned char> lastShown;
};

} // namespace

TEST_F(CtPaneTest, ARightDragWindowsTheShownImageAsDcmj2pnmRendersIt)
{
    AwaitNewPicture("window_40");
    EXPECT_LE(WorstDifference(Theirs(40, 400), 1), 2);

    // A right drag down by 50 pixels in two moves lowers the centre by two levels a pixel, the
    // step of a range of 12 bits (2400 values): 40 - 2 x 2 x 25.
    Hand::Drag({200, 100}, {200, 150}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
    int centre = 0;
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, 10702, 0), &centre, nullptr);
    EXPECT_EQ(centre, 40 - 2 * 2 * 25);
    EXPECT_LE(AwaitPictureLike(Theirs(centre, 400), "window_moved"), 2);
}

TEST_F(CtPaneTest, TheMenusTwoHundredPercentShowsEachImagePixelOverTwoByTwo)
{
    AwaitNewPicture("zoom_100");
    const std::vector<unsigned char> theirs = Theirs(40, 400);
    ASSERT_LE(WorstDifference(theirs, 1), 2);
    EXPECT_GT(WorstDifference(theirs, 2), 2) << "the picture at 100% passes for a doubled one";

    // The menu posts the chosen entry to the pane as a command; 200% zooms the selected image.
    image->SetSelected(1);
    ::PostMessageW(window.m_hWnd, WM_COMMAND, 172, 0);
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    double zoom = 0;
    image->GetParam(CVParamIDGen::GenID(L"2D", 0, 10101, 0), &zoom, nullptr);
    EXPECT_DOUBLE_EQ(zoom, 2.0);
    AwaitNewPicture("zoom_200");
    EXPECT_LE(WorstDifference(theirs, 2), 2);
}
