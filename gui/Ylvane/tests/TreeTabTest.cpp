/*
 * Builds a real strip of tabs, one top tab with five leaf children inside a popup owner, and
 * checks its layout, scrolling, mouse handling and painting. The fixture makes the same strip for
 * each of its tests, and the tests drive it through the top tab or through simulated mouse input.
 * What the tabs report travels as posted messages to the owner, which records them, so a test has
 * to pump the queue before it reads that record. Caption shortening is tested apart, with only a
 * memory device context. The painting test reads its pixels back from an X display.
 */
#include "TestSupport.h"
#include "XDisplayProbe.h"
#include "Ylvane/XTreeTab.h"
#include "Ylvane/XTreeTabMain.h"
#include "Ylvane/XWindowRect.h"
#include "ui/ClientDC.h"
#include "ui/ImageList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using ylvane_test::PumpUntil;
using ylvane_test::Settle;

// The owner of the top tab: keeps what the tabs post.
class CTabOwner : public CWnd {
public:
    // Only the numbers are kept. Where wParam points at key text, as with clicks and drops, it
    // must be read while that text still exists.
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> posted;

    // Records the tab messages, both ends of the range included, and still hands each one to the
    // base class. The range test relies on the message numbers lying between these two constants;
    // one added outside them would go unrecorded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= XTREETAB_MSG_SCROLLED && message <= XTREETAB_MSG_LEAF_MCLICK)
            posted.push_back({message, wParam, lParam});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TreeTabBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner.CreateEx(0, AfxRegisterWndClass(0), L"strip", WS_POPUP | WS_VISIBLE, CRect(50, 50, 650, 120), nullptr, 0);
        top = new CXTreeTab;
        top->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &owner, 1);
        top->SetTabSize(CSize(120, 40), CSize(80, 30));
        top->SetKey(L"patient");
        top->SetMainTabText(L"Patient\nSecond line");
        // The children are created as windows of the top tab with empty rectangles; their places
        // come from the top tab's layout, not from here.
        for (int i = 0; i < 5; ++i) {
            auto* child = new CXTreeTab;
            child->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), top, 100 + i);
            child->Leaf();
            keys.push_back(L"exam" + std::to_wstring(i));
            child->SetKey(keys.back().c_str());
            top->AddTab(child);
        }
        // Three different counts are in play: 5 child tabs exist, 3 are shown at a time, and
        // scrolling runs over a model of 8. The scrolling limit follows from the last two: 8 - 3 =
        // 5.
        top->SetDisplayedNumOfChild(3);
        top->SetMaxNumOfChild(8);
        top->Expand();
        // The size comes last, when children, counts and expanded state are set. The layout test
        // reads positions for this 600 x 50 area without asking for a layout itself.
        top->MoveWindow(0, 0, 600, 50);
    }
    void TearDown() override
    {
        // The window is destroyed before its object is freed, and the owner goes last: destroying
        // the owner first would take the top tab's window with it.
        top->DestroyWindow();
        delete top;
        owner.DestroyWindow();
    }
    // Converts to the top tab's client coordinates, so expected values don't depend on where the
    // strip stands. The strip starts at (50, 50) on the screen, so a caption at (53, 53) reads as
    // (3, 3).
    CRect InTop(const CWnd& w) const
    {
        CRect r;
        w.GetWindowRect(&r);
        top->ScreenToClient(&r);
        return r;
    }

    CTabOwner owner;
    CXTreeTab* top = nullptr;
    std::vector<std::wstring> keys;
};

} // namespace

TEST_F(TreeTabBench, ExpandedTabShowsTheNavigatorAndTheFirstChildrenSideBySide)
{
    ASSERT_TRUE(top->IsNavigatorShown());
    EXPECT_EQ(InTop(*top->GetMainTab()), CRect(3, 3, 123, 37));
    // A = 10 with the navigator; width = (600 - 120 - 20 - 15 - 6) / 5 = 87.
    const int width = (600 - 120 - 20 - 15 - 6) / 5;
    // The division drops the remainder (439 / 5 = 87), so the children start at 136, 226 and 316,
    // and the third ends at 403.
    int x = 123 + 10 + 3;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(InTop(*top->GetChildTab(i)), CRect(x, 50 - 30 - 3, x + width, 50 - 3 - 3)) << i;
        x += width + 3;
    }
    // Children past the displayed count keep their windows but get an empty size.
    for (int i = 3; i < 5; ++i)
        EXPECT_EQ(CXWindowRect(top->GetChildTab(i)).Size(), CSize(0, 0));
    // A leaf's caption fills the leaf.
    CRect leaf = InTop(*top->GetChildTab(0));
    CRect caption;
    top->GetChildTab(0)->GetMainTab()->GetWindowRect(&caption);
    EXPECT_EQ(caption.Size(), leaf.Size());

    CRect strip(0, 0, 600, 50);
    // SubRect returns the tab's share and cuts it off the rectangle passed in: 120 + 3 * 80 = 360
    // is taken, and the strip's left edge moves to 360 for whatever follows.
    const CRect part = top->SubRect(strip);
    EXPECT_EQ(part, CRect(0, 0, 120 + 80 * 3, 50));
    EXPECT_EQ(strip.left, 360);

    top->Collapse();
    top->RecalcLayout();
    EXPECT_FALSE(top->IsNavigatorShown());
    EXPECT_EQ(InTop(*top->GetMainTab()), CRect(0, 2, 120, 33));
    EXPECT_EQ(CXWindowRect(top->GetChildTab(0)).Size(), CSize(0, 0));
    // Index 5 is one past the last child: nothing is removed and the result is 0.
    EXPECT_EQ(top->RemoveChildTab(5), 0);
    EXPECT_EQ(top->GetNumOfChildTab(), 5);
    // The handle is taken before the removal, since afterwards index 4 gives null and the window
    // could not be checked.
    const HWND last = top->GetChildTab(4)->GetSafeHwnd();
    EXPECT_EQ(top->RemoveChildTab(4), 1);
    EXPECT_FALSE(IsWindow(last));
    EXPECT_EQ(top->GetChildTab(4), nullptr);
}

TEST_F(TreeTabBench, ScrollingMovesTheFirstShownIndexAndTellsTheOwner)
{
    top->RemoveChildTab(4);
    top->RemoveChildTab(3);  // 3 child tabs, 3 shown, 8 in the model
    for (int i = 0; i < 5; ++i)
        top->MoveNext();  // 0 -> 5 in single steps, each posted
    AfxPumpPendingMessages();
    EXPECT_EQ(top->GetStartIndex(), 5);
    EXPECT_EQ(owner.posted.size(), 5u);
    top->MoveNext();  // 5 + 3 >= 8: nothing
    AfxPumpPendingMessages();
    EXPECT_EQ(top->GetStartIndex(), 5);
    EXPECT_EQ(owner.posted.size(), 5u);
    // The index goes from 5 to 0, then 3, then 5, as a full page to 6 would pass the limit of 8 -
    // 3. It stays at 5, goes back a page to 2, one step to 1, and to the end at 5.
    top->MoveHome();
    top->MovePageDown();
    EXPECT_EQ(top->GetStartIndex(), 3);
    top->MovePageDown();
    EXPECT_EQ(top->GetStartIndex(), 5);
    top->MovePageDown();  // posts even when nothing changes
    top->MovePageUp();
    EXPECT_EQ(top->GetStartIndex(), 2);
    top->MovePrev();
    EXPECT_EQ(top->GetStartIndex(), 1);
    top->MoveEnd();
    EXPECT_EQ(top->GetStartIndex(), 5);
    AfxPumpPendingMessages();
    // Seven calls since the last count add only five posts, so at least two of them post nothing.
    ASSERT_EQ(owner.posted.size(), 10u);
    for (const auto& p : owner.posted) {
        EXPECT_EQ(p.message, XTREETAB_MSG_SCROLLED);
        EXPECT_EQ(p.wParam, 0u);
        EXPECT_EQ(p.lParam, 0);
    }
    // A child's 2025 passes up unchanged.
    top->GetChildTab(0)->PostMessage(XTREETAB_MSG_SCROLLED, 7, 9);
    // The message travels from the child through the top tab to the owner, so the queue is pumped
    // again for anything posted on the way.
    AfxPumpPendingMessages();
    AfxPumpPendingMessages();
    ASSERT_EQ(owner.posted.size(), 11u);
    EXPECT_EQ(owner.posted.back().wParam, 7u);
}

TEST_F(TreeTabBench, ClicksReachTheOwnerWithKeyAndPoint)
{
    AfxPumpPendingMessages();
    // Right click on a child tab: 2030 to the owner of the top tab; on the top tab: 2029.
    const CRect child = CXWindowRect(top->GetChildTab(1));
    // Screen coordinates, as the owner receives them: child 1 spans x 276 to 363 and y 67 to 94,
    // so its centre is (319, 80), packed with x in the low word.
    const CPoint onChild = child.CenterPoint();
    SetCursorPos(onChild.x, onChild.y);
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    AfxPumpPendingMessages();
    const CPoint onTop = CXWindowRect(top->GetMainTab()).CenterPoint();
    SetCursorPos(onTop.x, onTop.y);
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    AfxPumpPendingMessages();
    ASSERT_GE(owner.posted.size(), 2u);
    EXPECT_EQ(owner.posted[0].message, XTREETAB_MSG_LEAF_RCLICK);
    EXPECT_EQ(owner.posted[0].lParam, MAKELPARAM(onChild.x, onChild.y));
    EXPECT_EQ(owner.posted[1].message, XTREETAB_MSG_RCLICK);
    EXPECT_EQ(owner.posted[1].lParam, MAKELPARAM(onTop.x, onTop.y));

    // A left click on a child's caption: 2027 with the child's key.
    owner.posted.clear();
    SetCursorPos(onChild.x, onChild.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    AfxPumpPendingMessages();
    AfxPumpPendingMessages();
    ASSERT_EQ(owner.posted.size(), 1u);
    EXPECT_EQ(owner.posted[0].message, XTREETAB_MSG_CHILD_CLICKED);
    EXPECT_STREQ(reinterpret_cast<LPCWSTR>(owner.posted[0].wParam), L"exam1");

    // Dragging a child's caption and dropping it: 2028 with its key and the drop point.
    owner.posted.clear();
    const CRect second = CXWindowRect(top->GetChildTab(2));
    SetCursorPos(second.CenterPoint().x, second.CenterPoint().y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    SetCursorPos(second.CenterPoint().x + 3, second.CenterPoint().y);  // the drag starts on the caption
    // This point is (439, 120), below the top tab, which ends at y = 100, and just past the
    // owner's bottom edge. The drop must be reported all the same.
    SetCursorPos(second.CenterPoint().x + 30, second.CenterPoint().y + 40);
    // The caption's text follows the cursor as the drag image, its lower left corner on it.
    POINT imageAt{}, hotspot{};
    EXPECT_NE(ImageList_GetDragImage(&imageAt, &hotspot), nullptr);
    EXPECT_EQ(imageAt.x, second.CenterPoint().x + 30);
    EXPECT_EQ(imageAt.y, second.CenterPoint().y + 40);
    EXPECT_EQ(hotspot.x, 0);
    EXPECT_GT(hotspot.y, 5);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    EXPECT_EQ(ImageList_GetDragImage(nullptr, nullptr), nullptr);
    AfxPumpPendingMessages();
    AfxPumpPendingMessages();
    AfxPumpPendingMessages();
    // Other messages may accompany the drop, so the record is searched instead of counted; the
    // flag makes the test fail if no drop came at all.
    bool dropped = false;
    for (const auto& p : owner.posted)
        if (p.message == XTREETAB_MSG_CHILD_DROPPED) {
            dropped = true;
            EXPECT_STREQ(reinterpret_cast<LPCWSTR>(p.wParam), L"exam2");
            EXPECT_EQ(p.lParam, MAKELPARAM(second.CenterPoint().x + 30, second.CenterPoint().y + 40));
        }
    EXPECT_TRUE(dropped);

    // The top tab's caption does not drag.
    owner.posted.clear();
    SetCursorPos(onTop.x, onTop.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    SetCursorPos(onTop.x + 30, onTop.y);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    AfxPumpPendingMessages();
    for (const auto& p : owner.posted)
        EXPECT_NE(p.message, XTREETAB_MSG_CHILD_DROPPED);
}

TEST(XTreeTabMain, TooWideCaptionLinesEndInTwoDots)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const CString line = L"A caption line that is much too wide for its tab";
    // The limit is measured with the same device context, so the test holds for whatever font it
    // has.
    const int width = dc.GetTextExtent(L"A caption").cx;
    const CString fitted = CXTreeTabMain::FitLine(dc, line, width);
    EXPECT_EQ(fitted.Right(2), L"..");
    // Only the text before the dots must fit the width; the fitted line with its dots may be
    // wider.
    EXPECT_LE(dc.GetTextExtent(fitted.Left(fitted.GetLength() - 2)).cx, width);
    EXPECT_LT(fitted.GetLength(), line.GetLength());
    EXPECT_EQ(CXTreeTabMain::FitLine(dc, L"Short", 500), L"Short");
}

TEST_F(TreeTabBench, UnderXvfbPaintsTheExpandedTabInItsColours)
{
    if (!ylvane_test::UnderXvfb())
        return ylvane_test::RunCurrentTestUnderXvfb();
    top->SetExpandColor(RGB(40, 60, 120), RGB(230, 230, 240), RGB(90, 110, 170), RGB(30, 30, 60), RGB(220, 220, 230),
                        RGB(120, 140, 200), RGB(60, 80, 140), RGB(255, 255, 255));
    top->SetCollapseColor(RGB(20, 20, 30), RGB(70, 70, 90), RGB(110, 110, 130), RGB(150, 150, 170), RGB(90, 90, 110),
                          RGB(240, 240, 240));
    for (int i = 0; i < 5; ++i) {
        top->GetChildTab(i)->SetCollapseColor(RGB(20, 20, 30), RGB(70, 70, 90), RGB(110, 110, 130),
                                              RGB(150, 150, 170), RGB(90, 90, 110), RGB(240, 240, 240));
        top->GetChildTab(i)->SetMainTabText((L"Exam " + std::to_wstring(i + 1) + L"\nCT").c_str());
    }
    top->Expand();
    top->RecalcLayout();
    top->Invalidate();
    ylvane_test::XDisplayProbe probe;
    ASSERT_TRUE(probe.Ok());
    const CRect tab = CXWindowRect(top);
    std::uint32_t base = 0;
    // The probed row is the second from the bottom, below the children, which end 6 pixels above
    // the edge. Painting reaches the screen with a delay, so the test pumps until the colour
    // appears and keeps the last one seen for the check.
    PumpUntil([&] { return (base = probe.Pixel(tab.left + 300, tab.bottom - 2)) == 0x5A6EAAu; });
    ylvane_test::Pixels shot{tab.Width(), tab.Height(), probe.Area(tab.left, tab.top, tab.Width(), tab.Height())};
    // The picture is saved before the checks, so it is there to look at when a colour is wrong.
    ylvane_test::WritePpm(ylvane_test::ScratchDir("xvfb") / "treetab.ppm", shot);
    EXPECT_EQ(base, 0x5A6EAAu);  // expand colour 3 along the lowest 4 pixels
    // The top caption's text is drawn (light pixels inside it).
    const CRect caption = CXWindowRect(top->GetMainTab());
    // Among the colours set above, pure white occurs only as the last expand colour, so exact
    // white pixels mark that colour and not the caption's ground.
    int light = 0;
    for (const std::uint32_t p : probe.Area(caption.left, caption.top, caption.Width(), caption.Height()))
        light += p == 0xFFFFFFu;
    EXPECT_GT(light, 10);
}
