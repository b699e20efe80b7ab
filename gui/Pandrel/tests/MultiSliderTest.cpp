// The older multi-slider in a window: values and positions, the moving ranges of a drag as
// the edge cases give them, the messages its parent gets, and the operations without a theme
// or with a range or channel of no width.
#include "Pandrel/OMultiSlider.h"
#include "Pandrel/OMultiSliderTheme.h"
#include "Pandrel/ResourceManager.h"
#include "ui/User.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <vector>

namespace multislidertest {

using pandrel::COMultiSlider;

// A parent that reads the grip record while the message is being sent.
class Parent : public CWnd {
public:
    Parent() { CreateEx(0, L"AfxWnd", L"Parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr); }
    ~Parent() override
    {
        if (m_hWnd)
            DestroyWindow();
    }
    // The value is copied out during the message, because lParam points to the slider's own
    // record, which later moves change.
    struct Got {
        UINT message;
        WPARAM wParam;
        double value;
    };
    std::vector<Got> got;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == pandrel::WM_OMULTISLIDER_MOVED || message == pandrel::WM_OMULTISLIDER_DONE)
            got.push_back({message, wParam, reinterpret_cast<const COMultiSlider::SGripInfo*>(lParam)->dValue});
        // Both messages are passed on after being recorded.
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A slider of 120 x 40 client pixels with the default theme: channel x 10 to 110, y 10 to 20.
struct Fixture {
    explicit Fixture(int width = 120)
    {
        slider.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 40), &parent, 1);
        // The cast relies on the manager's Init registering a multi-slider theme under this id.
        // The manager goes on owning it.
        slider.SetTheme(static_cast<pandrel::COMultiSlider_Theme*>(manager.GetTheme(100100)), TRUE);
    }
    // The default y of 15 is the middle of the channel, where the grips stand.
    void Press(int x, int y = 15) { slider.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Move(int x, int y = 15) { slider.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
    void Release(int x, int y = 15) { slider.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }
    // Members are destroyed in reverse order, so the slider goes first, while its theme and its
    // parent window still exist. Keep this order.
    Parent parent;
    pandrel::CResourceManager manager;
    COMultiSlider slider;
};

// The 100 pixel channel shows the default range 0 to 10, so a unit is 10 pixels: 9.5 stands at
// 105. Holds only for a fixture of the default width and range.
int XOf(double value)
{
    return static_cast<int>(10 + value * 10);
}

} // namespace multislidertest

// Runs on one slider throughout, so later checks depend on the grips that earlier ones added.
TEST(PandrelSlider, ValuesPositionsAndRefusals)
{
    using namespace multislidertest;
    Fixture f;
    EXPECT_EQ(f.slider.GetChannelRect(), CRect(10, 10, 110, 20));
    ASSERT_EQ(f.slider.AddSelGrip(2.5), 1);
    const COMultiSlider::SGripInfo* first = nullptr;
    f.Press(35);
    first = f.slider.GetCurrentGrip();
    ASSERT_NE(first, nullptr) << "the grip of 2.5 stands at x 35";
    EXPECT_EQ(first->x, 35);
    EXPECT_EQ(first->y, 15);
    f.Release(35);
    struct Case {
        const char* name;
        int answer;
    };
    double v = 0;
    // The initialisers run in the order written. The comma expression in the first entry adds a
    // start grip at 1 and keeps only the second call's answer, so the slider has a start grip from
    // here on but still no end grip.
    const Case cases[] = {
        {"second start grip", (f.slider.AddStartGrip(1), f.slider.AddStartGrip(2))},
        {"selection grip above the range", f.slider.AddSelGrip(10.5)},
        {"end grip below the range", f.slider.AddEndGrip(-1)},
        {"no end grip to set", f.slider.SetValueOfEndGrip(3, TRUE)},
        {"no selection grip 4", f.slider.SetValueOfSelGrip(4, 3, FALSE)},
        {"no end grip to read", f.slider.GetValueOfEndGrip(v)},
        {"position index -2", f.slider.GetPos(v, -2)},
        {"position past the grips", f.slider.SetPos(1, 3, FALSE)},
        {"delete no end grip", f.slider.DelEndGrip(FALSE)},
        {"delete selection grip 7", f.slider.DelSelGrip(7, FALSE)},
        {"null theme", f.slider.SetTheme(nullptr, TRUE)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, 0) << c.name;
    EXPECT_EQ(f.slider.GetPos(v, 0), 1) << "index 0 is the first selection grip without a drag";
    EXPECT_DOUBLE_EQ(v, 2.5);
    // Adding refuses a value outside the range, while setting stores it unclamped: 12 is read back
    // although the range ends at 10.
    EXPECT_EQ(f.slider.SetValueOfStartGrip(12, FALSE), 1) << "set whether or not inside the range";
    EXPECT_EQ(f.slider.GetValueOfStartGrip(v), 1);
    EXPECT_DOUBLE_EQ(v, 12);
    EXPECT_EQ(f.slider.DelSelGrip(0, TRUE), 1);
    EXPECT_EQ(f.slider.GetCountOfSelGrip(), 0);
    // The start grip set above is still there, so this removes a real grip, as the failing read
    // after it shows.
    EXPECT_EQ(f.slider.EmptyGrip(TRUE), 1);
    EXPECT_EQ(f.slider.GetValueOfStartGrip(v), 0);
}

// Each row gets a fresh slider, one press, one move and one release. The value reached is checked
// three times over: in the message of the move, through the order of messages, and by reading the
// current grip after the release.
TEST(PandrelSlider, DragsStayInTheirMovingRangesAndTellTheParent)
{
    using namespace multislidertest;
    struct Drag {
        const char* name;
        double start, end;  // below 0: none
        std::vector<double> selections;
        // With 1 a selection grip may pass its neighbours, with 0 it stops at them: the grip at 3
        // dragged to 7 reaches 7 in one row and is held at 6 in the next.
        int crossing;
        double pressed;     // the value of the grip pressed
        int toX;
        double reached;
    };
    // Most targets lie beyond the allowed range to show where the grip stops. In the row with x
    // 200 the point is past the client's right edge and would be 19 on the scale, but the end grip
    // holds the selection at 9.
    const Drag drags[] = {
        {"start below the end", 2, 8, {}, 1, 2, XOf(9.5), 8},
        {"end above the start", 2, 8, {}, 1, 8, XOf(0.5), 2},
        {"selection passes with crossing", -1, -1, {3, 6}, 1, 3, XOf(7), 7},
        {"selection stops at the next without", -1, -1, {3, 6}, 0, 3, XOf(7), 6},
        {"selection inside start and end", 1, 9, {5}, 1, 5, 200, 9},
        {"start below every selection", 1, 9, {4, 6}, 1, 1, XOf(5), 4},
        {"only a start grip", 2, -1, {}, 1, 2, XOf(6), 6},
        {"a grip dragged to x 60", -1, -1, {2.5}, 1, 2.5, 60, 5},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        Fixture f;
        if (d.start >= 0)
            f.slider.AddStartGrip(d.start);
        if (d.end >= 0)
            f.slider.AddEndGrip(d.end);
        for (double s : d.selections)
            f.slider.AddSelGrip(s);
        f.slider.SetPreventCrossing(d.crossing);
        // The pressed value must be that of a grip in the row, since the press hits only a grip's
        // own rectangle.
        f.Press(XOf(d.pressed));
        ASSERT_NE(f.slider.GetCurrentGrip(), nullptr);
        f.Move(d.toX);
        // An assertion rather than an expectation, because the next lines read the first entry.
        ASSERT_EQ(f.parent.got.size(), 1u) << "3026 arrives while the move is handled";
        EXPECT_EQ(f.parent.got[0].message, 3026u);
        EXPECT_EQ(f.parent.got[0].wParam, 0u);
        EXPECT_DOUBLE_EQ(f.parent.got[0].value, d.reached);
        f.Release(d.toX);
        ASSERT_EQ(f.parent.got.size(), 2u);
        EXPECT_EQ(f.parent.got[1].message, 3027u);
        double v = 0;
        // Index -1 still finds the grip after the release: ending a drag does not clear the
        // current grip.
        EXPECT_EQ(f.slider.GetPos(v, -1), 1);
        EXPECT_DOUBLE_EQ(v, d.reached);
    }
    // A press beside every grip makes none current; moving then changes nothing.
    Fixture f;
    f.slider.AddSelGrip(5);
    // x 20 is well clear of the grip at 60, whose picture covers 57 to 64.
    f.Press(XOf(1));
    EXPECT_EQ(f.slider.GetCurrentGrip(), nullptr);
    f.Move(XOf(2));
    double v = 0;
    f.slider.GetValueOfSelGrip(0, v);
    EXPECT_DOUBLE_EQ(v, 5);
    EXPECT_TRUE(f.parent.got.empty());
}

// Takes three sliders through adding, pressing and painting or moving where a scale between values
// and pixels cannot be formed: one without a theme, one with equal bounds, one with an empty
// channel.
TEST(PandrelSlider, NoThemeEqualBoundsOrNoChannelWidthNeverDivideByZero)
{
    using namespace multislidertest;
    Parent parent;
    // Declared after the parent, so it is destroyed before it.
    COMultiSlider bare;
    ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 40), &parent, 1));
    EXPECT_EQ(bare.AddSelGrip(4), 1);
    EXPECT_EQ(bare.SetPos(6, 0, TRUE), 1);
    bare.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
    EXPECT_EQ(bare.GetCurrentGrip(), nullptr) << "no theme: clicks hit no grip";
    // Runs a pending paint at once, so that drawing without a theme is covered too.
    bare.UpdateWindow();

    Fixture equal;
    // The range is set before the grip is added, and 5 is the one value it now accepts.
    equal.slider.SetRange(5, 5, TRUE);
    ASSERT_EQ(equal.slider.AddSelGrip(5), 1);
    equal.Press(10);
    ASSERT_NE(equal.slider.GetCurrentGrip(), nullptr) << "placed at the channel's left";
    EXPECT_EQ(equal.slider.GetCurrentGrip()->x, 10);
    equal.Move(80);
    // Whatever the point, a range from 5 to 5 leaves the grip no other value.
    EXPECT_DOUBLE_EQ(equal.slider.GetCurrentGrip()->dValue, 5);

    // The margins of 10 on either side use up the whole width of 20.
    Fixture narrow(20); // channel from x 10 to 10
    ASSERT_EQ(narrow.slider.AddSelGrip(3), 1);
    narrow.Press(10);
    ASSERT_NE(narrow.slider.GetCurrentGrip(), nullptr);
    // With no channel width a point has no value of its own, so the drag takes the grip from 3 to
    // the minimum, 0.
    narrow.Move(15);
    EXPECT_DOUBLE_EQ(narrow.slider.GetCurrentGrip()->dValue, 0) << "the range's minimum";
    // Painting has to cope with the empty channel as well.
    narrow.slider.UpdateWindow();
}
