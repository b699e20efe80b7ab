// The view window: the back buffer and its width, the loading bar, the messages and the
// layout picker drawn instead of the view, and the input and sync messages that reach the
// view (pixel probes and posted messages on the offscreen platform).
#include "ViewFixture.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IXCaptureManager.h"
#include "ui/CmdUI.h"
#include "ui/GdiObject.h"
#include "ui/User.h"

#include <gtest/gtest.h>

namespace view_window_test {

using view_fixture::GridView;
using view_fixture::Services;

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void Pump()
{
    // Handling a message can post another, so one round may not be enough. The fixed count keeps
    // messages that repost themselves from hanging the test.
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
}

// A unit that records the values it is asked to handle.
class Unit : public CVFunctionUnit {
public:
    Unit() : CVFunctionUnit(nullptr) {}
    std::vector<std::uint64_t> values;
    int SetValue(std::uint64_t id, void* value, void* extra) override
    {
        // Records the full id first and then lets the base class act, so the unit behaves as
        // usual.
        values.push_back(id);
        return CVFunctionUnit::SetValue(id, value, extra);
    }
};

struct Shown {
    // Declared first and so destroyed last: the view and the windows can still look up services
    // while they are torn down.
    Services services;
    GridView view;
    CWnd parent;
    CVWnd window;

    Shown(int width, int height, int rows = 2, int columns = 3)
    {
        // View and window are linked before the window is created, so a lookup made during
        // creation already finds both.
        services.relations.view = &view;
        services.relations.windows.push_back(&window);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                        nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, width, height), &parent, 77);
        // Both rectangles cover the whole client area; a test narrows the first to put cells or
        // the pointer outside it.
        window.SetPositionInfo(CRect(0, 0, width, height), CRect(0, 0, width, height));
        // The cells are created by this call, so the position is set after it, when there are
        // cells to receive their size.
        view.SetViewLayout(rows, columns, 0);
        CRect area(0, 0, width, height);
        view.SetPosition(&area, 0);
        // Handles what creation left in the queue, so those messages do not mix with the ones a
        // test posts.
        Pump();
    }
    ~Shown()
    {
        // The child goes before its parent, and both go while the view and the services still
        // exist.
        window.DestroyWindow();
        parent.DestroyWindow();
    }
    COLORREF Pixel(int x, int y)
    {
        // Reads what the window shows, not the back buffer, so a test also covers the copy from
        // one to the other.
        CDC* dc = window.GetDC();
        const COLORREF c = dc->GetPixel(x, y);
        window.ReleaseDC(dc);
        return c;
    }
    void Post(UINT message, WPARAM w, int x, int y)
    {
        // Packs x and y as client coordinates, which fits the mouse button and move messages.
        // WM_MOUSEWHEEL carries screen coordinates, so the wheel tests post it themselves.
        window.PostMessage(message, w, MAKELPARAM(x, y));
        Pump();
    }
};

TEST(ViewWindow, DrawsTheCellsThroughABackBufferOfQuadWidth)
{
    Shown shown(606, 406);
    EXPECT_EQ(shown.window.GetControlID(), 77u);
    // Index -1 asks for the whole view, and the rectangle may then be empty.
    shown.window.DrawWindow(-1, CRect());
    EXPECT_EQ(shown.Pixel(203, 204), GridView::ColourOf(4));
    EXPECT_EQ(shown.Pixel(202, 204), kBlack);
    EXPECT_EQ(shown.Pixel(2, 2), GridView::ColourOf(0));
    // The width is rounded up to a multiple of 4: 606 becomes 608, and 301 below becomes 304. The
    // height is not rounded.
    EXPECT_EQ(shown.window.GetBackBufferRect().Width(), 608);
    ASSERT_NE(shown.window.GetBitmapHandle(), nullptr);

    // A view whose bitmap rectangle is 301 wide gets a buffer 304 wide.
    CRect narrow(0, 0, 301, 200);
    shown.view.SetPosition(&narrow, 0);
    shown.window.DrawWindow(-1, CRect());
    EXPECT_EQ(shown.window.GetBackBufferRect(), CRect(0, 0, 304, 200));
    BITMAP info{};
    ::GetObjectW(shown.window.GetBitmapHandle(), sizeof(info), &info);
    // Checks the bitmap itself, since the rectangle above could be right while an older, wider
    // bitmap is still in use.
    EXPECT_EQ(info.bmWidth, 304);

    // The 16-bit buffer is a bit-field section of the same width.
    shown.window.SetDrawToDeviceFlag(2);
    // Changing the flag drops the buffer at once; the next draw makes one in the new format.
    EXPECT_EQ(shown.window.GetBitmapHandle(), nullptr);
    shown.window.DrawWindow(-1, CRect());
    ASSERT_NE(shown.window.GetBitmapHandle(), nullptr);
    ::GetObjectW(shown.window.GetBitmapHandle(), sizeof(info), &info);
    EXPECT_EQ(info.bmBitsPixel, 16);
    EXPECT_EQ(info.bmWidth, 304);
}

TEST(ViewWindow, ACellRedrawOutsideTheViewAreaOrWhileIgnoredDrawsNothing)
{
    Shown shown(606, 406);
    // Puts known colours on the window first, so that the pixel check below can tell that nothing
    // was painted over them.
    shown.window.DrawWindow(-1, CRect());
    // The area now ends at 200, and cell 4 starts at (203, 204), so the whole cell lies outside
    // it.
    shown.window.SetPositionInfo(CRect(0, 0, 200, 200), CRect());
    shown.view.CellAt(4)->SetPosition(nullptr); // no change, only a redraw request
    EXPECT_EQ(shown.window.DrawWindow(4, CRect(203, 204, 402, 404)), 0);
    shown.window.SetIgnoreDrawFlag(1);
    shown.window.SetLoadingStatus(42, 0);
    // This point lies in cell 1, which spans x 203 to 401 and y 2 to 201. Its colour is still that
    // of the first draw, so the loading status painted nothing here.
    EXPECT_EQ(shown.Pixel(250, 200), GridView::ColourOf(1));
    EXPECT_EQ(shown.window.DrawWindow(-1, CRect()), 0);
}

TEST(ViewWindow, LoadingBarAndMessages)
{
    Shown shown(600, 400);
    shown.window.SetLoadingStatus(42, 0);
    // Bar from one third of the width, 42 % of that length filled, above the middle.
    const int x = 600 / 3;
    const int filled = static_cast<int>(0.42 * x);
    // With these sizes x is 200, filled is 84 and y is 187, two pixels below the bar's top edge at
    // 185. The probes at 201 and 283 hit the filled part; 289 is past it and black at 187, but
    // yellow on the outline at 185.
    const int y = 200 - 15 + 2;
    EXPECT_EQ(shown.Pixel(x + 1, y), kYellow);
    EXPECT_EQ(shown.Pixel(x + filled - 1, y), kYellow);
    EXPECT_EQ(shown.Pixel(x + filled + 5, y), kBlack);     // the empty part is outlined only
    EXPECT_EQ(shown.Pixel(x + filled + 5, 200 - 15), kYellow);
    EXPECT_EQ(shown.Pixel(x - 2, y), kBlack);
    EXPECT_EQ(shown.Pixel(10, 10), kBlack);

    // 1000 shows text 3, no bar; the series statuses show texts 4 and 117.
    EXPECT_EQ(CVAPIMLSupport::GetString(3), L"The images could not be loaded.");
    EXPECT_EQ(CVAPIMLSupport::GetString(4), L"No image to display.");
    EXPECT_EQ(CVAPIMLSupport::GetString(117), L"No series matches this pane.");
    // The first pair shows a text because of its loading status, the other two because of their
    // matching status, with -1 as the loading status.
    for (auto [status, matching] : {std::pair{1000, 2000}, std::pair{-1, 2002}, std::pair{-1, 2003}}) {
        shown.window.SetSeriesMatchingStatus(matching);
        shown.window.SetLoadingStatus(status, 0);
        // The same point was yellow while the bar showed, so black means that the bar is gone.
        EXPECT_EQ(shown.Pixel(x + 1, y), kBlack);
        int yellow = 0;
        for (int px = 0; px < 600; ++px)
            for (int py = 185; py < 215; ++py) {
                const COLORREF c = shown.Pixel(px, py);
                // Smoothed glyph edges are a mix of yellow and black, so a range of yellowish
                // colours is counted instead of exact matches.
                yellow += GetRValue(c) > 150 && GetGValue(c) > 150 && GetBValue(c) < 100 ? 1 : 0;
            }
        // Proves that some text stands in the 30 rows around the middle, not which one; the
        // wording is checked through GetString above.
        EXPECT_GT(yellow, 20) << status << " " << matching;
    }
}

TEST(ViewWindow, ALoadingBarShowsInAWindowOverARightHandPartOfTheView)
{
    Shown shown(600, 400);
    // The window is 600 wide but covers x 600 to 1200 of the view. The bar must be placed in
    // window coordinates, from 200; placed by view coordinates it would start at 800, past the
    // window's right edge.
    shown.window.SetPositionInfo(CRect(600, 0, 1200, 400), CRect());
    shown.window.SetLoadingStatus(50, 1);
    EXPECT_EQ(shown.Pixel(201, 187), kYellow);
}

TEST(ViewWindow, LayoutPickerEntriesAndDrawing)
{
    Shown shown(600, 400);
    const auto& entries = shown.window.GetAutoLayoutEntries();
    // Four quadrants of 300 x 200 come first and the centre entry last. The centre runs from one
    // quarter to three quarters of each side, so it overlaps all four.
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[3].rect, CRect(300, 200, 600, 400));
    EXPECT_EQ(entries[4].rect, CRect(150, 100, 450, 300));
    CPoint origin(0, 0);
    // The lookup takes screen points, so the client points below are shifted by the window's
    // origin.
    shown.window.ClientToScreen(&origin);
    // The point lies in both the last quadrant and the centre entry, and the centre must win. The
    // point (20, 20) lies in the first quadrant alone, and 700 is beyond the width of 600.
    EXPECT_EQ(shown.window.GetAutoLayoutByPoint(origin + CSize(300, 200)), L"1 X 1");
    EXPECT_EQ(shown.window.GetAutoLayoutByPoint(origin + CSize(20, 20)), L"2 X 2");
    EXPECT_EQ(shown.window.GetAutoLayoutByPoint(origin + CSize(700, 20)), L"");

    shown.window.SetSeriesMatchingStatus(CVWnd::kAutoLayoutPicker);
    shown.window.DrawWindow(-1, CRect());
    EXPECT_EQ(shown.Pixel(150, 150), kYellow); // the centre entry's outline
    EXPECT_EQ(shown.Pixel(0, 100), kYellow);   // the first quadrant's outline
    EXPECT_EQ(shown.Pixel(300, 50), kYellow);  // between the two upper quadrants
    EXPECT_EQ(shown.Pixel(200, 280), kBlack);  // the centre entry covers the quadrants
}

TEST(ViewWindow, MouseWheelAndKeysReachTheCellUnderThePointer)
{
    Shown shown(606, 406);
    auto& journal = shown.view.journal;
    shown.Post(WM_LBUTTONDOWN, MK_LBUTTON, 210, 250);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().what, "start");
    EXPECT_EQ(journal.back().cell, 4);
    // Cell 4 is drawn at (203, 204), so the window point (210, 250) arrives as (7, 46).
    EXPECT_EQ(journal.back().point.x, 7);
    EXPECT_EQ(journal.back().point.y, 46);
    shown.Post(WM_MOUSEMOVE, MK_LBUTTON, 300, 300);
    EXPECT_EQ(journal.back().what, "drag");
    EXPECT_EQ(journal.back().cell, 4);
    // Windows reports the buttons still down after the release, hence 0 here. The view must
    // nevertheless get MK_LBUTTON, to know which button ended the drag.
    shown.Post(WM_LBUTTONUP, 0, 300, 300);
    EXPECT_EQ(journal.back().what, "end");
    EXPECT_EQ(journal.back().flags & MK_LBUTTON, MK_LBUTTON);

    // A double click marks the moves until the button comes up.
    shown.Post(WM_LBUTTONDBLCLK, MK_LBUTTON, 10, 10);
    EXPECT_EQ(journal.back().what, "dclick");
    EXPECT_EQ(shown.window.GetDoubleClickFlag(), 1);
    shown.Post(WM_MOUSEMOVE, MK_LBUTTON, 12, 12);
    // The window adds 128 to the flags of a move after a double click: 1 + 128 = 129. The release
    // clears the mark, so the next move arrives with 0.
    EXPECT_EQ(journal.back().flags, static_cast<unsigned int>(MK_LBUTTON) + 128);
    shown.Post(WM_LBUTTONUP, 0, 12, 12);
    shown.Post(WM_MOUSEMOVE, 0, 14, 14);
    EXPECT_EQ(journal.back().flags, 0u);

    // Wheel and keys take the cursor position.
    CPoint cursor(410, 60);
    // The point (410, 60) lies in cell 2, which starts at x 404. A key message carries no
    // position, so the cursor decides which cell gets it.
    shown.window.ClientToScreen(&cursor);
    ::SetCursorPos(cursor.x, cursor.y);
    // The delta is the signed high word of the parameter; the cast to WORD keeps the sign bits
    // from spilling beyond 16 bits.
    shown.window.PostMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(cursor.x, cursor.y));
    Pump();
    EXPECT_EQ(journal.back().what, "wheel");
    EXPECT_EQ(journal.back().cell, 2);
    EXPECT_EQ(journal.back().extra, -120);

    // WM_KEYDOWN does not carry the modifier state, so both keys must be held while Pump handles
    // the message and are released after it.
    keybd_event(static_cast<BYTE>(VK_SHIFT), 0, 0, 0);
    keybd_event(static_cast<BYTE>(VK_CONTROL), 0, 0, 0);
    shown.window.PostMessage(WM_KEYDOWN, 65, 1);
    Pump();
    keybd_event(static_cast<BYTE>(VK_CONTROL), 0, KEYEVENTF_KEYUP, 0);
    keybd_event(static_cast<BYTE>(VK_SHIFT), 0, KEYEVENTF_KEYUP, 0);
    EXPECT_EQ(journal.back().what, "key");
    EXPECT_EQ(journal.back().cell, 2);
    // The key is in the low word and the modifiers in the high word, 6 with Shift and Control both
    // held: 393216 + 65 = 393281.
    EXPECT_EQ(journal.back().flags, (6u << 16) | 65u);

    // Outside the view area no key reaches the view; the log still has both lines.
    const size_t before = journal.size();
    // The cursor is still at (410, 60), which is now outside the 100 x 100 area.
    shown.window.SetPositionInfo(CRect(0, 0, 100, 100), CRect());
    shown.services.log.lines.clear();
    shown.window.PostMessage(WM_KEYDOWN, 66, 1);
    Pump();
    EXPECT_EQ(journal.size(), before);
    ASSERT_EQ(shown.services.log.lines.size(), 2u);
    EXPECT_EQ(shown.services.log.lines[0], L"4/2 CVWnd OnKeyDown Start - nChar[66] nRepCnt[1] nFlags[0]");
    EXPECT_EQ(shown.services.log.lines[1], L"4/2 CVWnd OnKeyDown End");
}

TEST(ViewWindow, OnlyACaptureTakenByAnotherWindowReachesTheViewAsLost)
{
    Shown shown(606, 406);
    const auto presses = {WM_LBUTTONDOWN, WM_RBUTTONDOWN};
    for (const UINT press : presses) {
        // The window's own release at the button's up is the drag's end, not a loss.
        shown.Post(press, press == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, 210, 250);
        // Without this check the test could pass with no capture taken at all, and the loss count
        // of 0 would mean nothing.
        ASSERT_EQ(::GetCapture(), shown.window.GetSafeHwnd());
        // In Win32 the up message of each of these buttons is its down message plus one.
        shown.Post(press + 1, 0, 210, 250);
        EXPECT_EQ(::GetCapture(), nullptr);
        // Releasing the capture also sends WM_CAPTURECHANGED to the window that held it, so the
        // window has to tell its own release from a foreign one.
        EXPECT_EQ(shown.view.captureLosses, 0) << press;
    }
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, L"Other", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    const struct {
        const char* what;
        std::function<void()> take;
    } takers[] = {{"another window's capture", [&] { other.SetCapture(); }},
                  {"a release by someone else", [] { ::ReleaseCapture(); }},
                  {"the window disabled", [&] { shown.window.EnableWindow(FALSE); }}};
    int losses = 0;
    for (const auto& taker : takers) {
        shown.Post(WM_LBUTTONDOWN, MK_LBUTTON, 210, 250);
        ASSERT_EQ(::GetCapture(), shown.window.GetSafeHwnd()) << taker.what;
        taker.take();
        // The count runs on over the rounds, so each taker must add exactly one loss.
        EXPECT_EQ(shown.view.captureLosses, ++losses) << taker.what;
        // Undoes whatever the taker did, so the next round starts with an enabled window and no
        // capture.
        shown.window.EnableWindow(TRUE);
        ::ReleaseCapture();
        shown.Post(WM_LBUTTONUP, 0, 210, 250);
        // The release that follows a lost capture must not be reported as a second loss.
        EXPECT_EQ(shown.view.captureLosses, losses) << taker.what;
    }
    other.DestroyWindow();
}

class LeaveLayout : public IVLayoutManager {
public:
    std::vector<std::pair<void*, bool>> activations; // window handle, or a point when true
    int DoCommand(UINT command, void* first, void* second, void*) override
    {
        // The window handle comes through the first pointer and the point through the second. The
        // handle is copied out during the call, and a missing one is stored as null.
        if (command == 8208)
            activations.emplace_back(first != nullptr ? *static_cast<HWND*>(first) : nullptr, second != nullptr);
        return 1;
    }
};

TEST(ViewWindow, AnEditControlKeepsTheFocusUnderTheWheelAndLeavingActivatesTheMonitor)
{
    Shown shown(606, 406);
    LeaveLayout layout;
    shown.services.layout = static_cast<IVLayoutManager*>(&layout);
    HWND edit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, shown.window.GetSafeHwnd(),
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);
    Pump();
    ASSERT_EQ(::GetFocus(), edit);
    // The cursor is put over the edit control, which covers (10, 10) to (90, 30) of the client
    // area.
    CPoint cursor(20, 20);
    shown.window.ClientToScreen(&cursor);
    ::SetCursorPos(cursor.x, cursor.y);
    shown.window.PostMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(cursor.x, cursor.y));
    Pump();
    // The wheel must reach the view without taking the focus, or a user typing in the control
    // would lose it.
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(shown.view.journal.back().what, "wheel");

    // Leaving names the point, the cursor message the window.
    layout.activations.clear();
    // Sent rather than posted, so each handler has finished on return and no queued message comes
    // between the two activations.
    shown.window.SendMessage(WM_MOUSELEAVE, 0, 0);
    shown.window.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(shown.window.GetSafeHwnd()), 0);
    ASSERT_EQ(layout.activations.size(), 2u);
    EXPECT_TRUE(layout.activations[0].second);
    EXPECT_EQ(layout.activations[1].first, shown.window.GetSafeHwnd());
    ::DestroyWindow(edit);
}

TEST(ViewWindow, CommandsAndCommandUpdatesGoToTheView)
{
    Shown shown(200, 100, 1, 1);
    // A high word of 0 and no control handle make this a menu command; the low word is its id.
    shown.window.SendMessage(WM_COMMAND, 3105, 0);
    EXPECT_EQ(shown.view.commands, (std::vector<UINT>{3105}));
    CCmdUI update;
    update.m_nID = 3105;
    // TRUE asks to disable a command that nobody handles, so a true result shows that the view was
    // reached.
    EXPECT_TRUE(update.DoUpdate(&shown.window, TRUE));
    EXPECT_EQ(shown.view.updates, 1);
    // A target without command-update entries disables the command.
    CWnd plain;
    CCmdUI none;
    none.m_nID = 3105;
    EXPECT_FALSE(none.DoUpdate(&plain, TRUE));
    EXPECT_FALSE(none.m_bEnabled);
}

TEST(ViewWindow, SyncMessagesAreAppliedInOrder)
{
    Shown shown(200, 100, 1, 1);
    Unit unit;
    auto& params = shown.services.params;
    params.unit = &unit;
    params.values[{10419, -1}] = 3;
    // The parameter id travels in WPARAM and the value in LPARAM. The id has 64 bits, so it is
    // carried whole where WPARAM has 64 bits too.
    shown.window.PostMessage(4024, static_cast<WPARAM>(CVParamIDGen::GenID(CString(), 0, 10003, -1)), 9);
    shown.window.PostMessage(4024, static_cast<WPARAM>(CVParamIDGen::GenID(CString(), 0, 10021, -1)), 11);
    shown.window.PostMessage(4026, 1, 17);
    Pump();
    // Each 4024 message makes one write and the 4026 message two: 10002, then 31061 with the value
    // 17. The index 3 of the last write equals the value stored for 10419.
    ASSERT_EQ(params.writes.size(), 4u);
    EXPECT_EQ(params.writes[0].first, 10003u);
    EXPECT_EQ(params.writes[1].first, 10021u);
    EXPECT_EQ(params.writes[2].first, 10002u);
    EXPECT_EQ(params.writes[3], std::make_pair(31061u, 3));
    EXPECT_EQ(params.Value(10021), 11);
    EXPECT_EQ(params.Value(31061, 3), 17);
    EXPECT_EQ(unit.values, (std::vector<std::uint64_t>{5726}));

    // Without a parameter set nothing is applied.
    shown.services.relations.params = nullptr;
    // SendMessage returns the handler's answer, so 0 can be checked directly without pumping.
    EXPECT_EQ(shown.window.SendMessage(4026, 1, 17), 0);
    EXPECT_EQ(shown.window.SendMessage(4024, 10021, 1), 0);
}

class Container : public CVTBContainerData {
public:
    void SelectRadioBtn(HINSTANCE, unsigned int) override {}
    // The same name that Captures accepts; the capture depends on the two agreeing.
    CString GetDedicatedFunction() override { return L"ImageSet"; }
};

class Toolbox : public CVToolboxDataManager {
public:
    Container container;
    CVTBContainerData* GetTBContainerData() override { return &container; }
    int GetToolsInfoCount() override { return 0; }
    CVToolsInfoData* GetToolsInfoDataByIndex(int) override { return nullptr; }
};

class Captures : public IXCaptureManager {
public:
    bool IsAcceptableFunction(const CString& name) override { return name == L"ImageSet"; }
};

class Layout : public IVLayoutManager {
public:
    std::vector<std::pair<int, CString>> commands;
    int DoCommand(UINT command, void* first, void* second, void*) override
    {
        // The first pointer leads to the tool number and the second to the function name. Both are
        // copied, as they belong to the caller. Other commands are answered but not recorded.
        if (command == 8000)
            commands.emplace_back(static_cast<int>(*static_cast<DWORD*>(first)), *static_cast<CString*>(second));
        return 1;
    }
};

TEST(ViewWindow, AReleaseWithACaptureToolCapturesOrEndsAtOnce)
{
    Shown shown(200, 100, 1, 1);
    view_fixture::Data data;
    Toolbox toolbox;
    Captures captures;
    Layout layout;
    // The services are stored as void pointers, so each object is converted to the interface type
    // first, which fixes the address that is stored.
    shown.services.toolbox = static_cast<CVToolboxDataManager*>(&toolbox);
    shown.services.layout = static_cast<IVLayoutManager*>(&layout);
    shown.services.captures = static_cast<IXCaptureManager*>(&captures);
    unsigned int tool = 10141;
    shown.services.states.SetParam(10100, &tool, nullptr);
    auto& log = shown.services.log.lines;

    // Without a data unit no capture is made and the handler ends without its "End" line.
    log.clear();
    shown.Post(WM_LBUTTONUP, 0, 5, 5);
    EXPECT_TRUE(layout.commands.empty());
    // A single line, the start, shows that the handler left early.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], L"4/2 CVWnd OnLButtonUp Start - nFlags[0] point[5,5]");

    // With one, the container's dedicated capture function is captured.
    shown.services.relations.data = &data;
    log.clear();
    shown.Post(WM_LBUTTONUP, 0, 5, 5);
    // Exactly one command after two releases: the first release added none.
    ASSERT_EQ(layout.commands.size(), 1u);
    EXPECT_EQ(layout.commands[0], std::make_pair(10141, CString(L"ImageSet")));
    EXPECT_EQ(log.back(), L"4/2 CVWnd OnLButtonUp End");
}

} // namespace view_window_test
