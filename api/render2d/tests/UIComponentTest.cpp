// The result rules of the component tree: first-stop loops, the maximum loop of Dragging, the
// fixed answers, and the child order by priority.
#include "api/render2d/VUIComponent.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui_component_test {

// A child with one fixed answer that notes its id at each overridden call. The children of a test
// share one list, which therefore shows both the order of the calls and where a loop stopped. The
// list is held by pointer and must outlive the calls.
class Answering : public CVUIComponent {
public:
    Answering(int answer, std::vector<int>* calls, int id = 0) : CVUIComponent(id), m_answer(answer), m_calls(calls) {}
    int HitTest(POINT*) override { return Note(); }
    int Dragging(unsigned int, POINT*) override { return Note(); }
    int Update(CVSubject*, std::uint64_t) override { return Note(); }
    int Leave() override { return Note(); }

private:
    int Note()
    {
        m_calls->push_back(GetComponentID());
        return m_answer;
    }
    int m_answer;
    std::vector<int>* m_calls;
};

// One row: the children's answers in the order they are added, then what the parent must return.
struct LoopCase {
    std::vector<int> answers;
    int hitTest;
    int dragging;
    int update;
    size_t hitTestCalls;
};

TEST(UIComponent, LoopsCombineTheChildrensResults)
{
    // Take {1, 3, 2}: HitTest passes over the 1 and stops at the 3 after two calls, Dragging asks
    // on and returns the largest, 3, and Update returns 2 because a child answered 2. In {1, 0}
    // HitTest ends with the last answer, 0, while Dragging keeps the 1.
    const LoopCase cases[] = {
        {{}, 0, 0, 0, 0},        {{1, 0}, 0, 1, 0, 2},  {{0, 1}, 1, 1, 0, 2},
        {{1, 3, 2}, 3, 3, 2, 2}, {{3, 2, 0}, 3, 3, 2, 1}, {{3, 1}, 3, 3, 0, 1},
    };
    for (const LoopCase& c : cases) {
        std::vector<int> calls;
        CVUIComponent root(0);
        for (size_t i = 0; i < c.answers.size(); ++i)
            root.AddComponent(new Answering(c.answers[i], &calls, static_cast<int>(i)));
        POINT p{1, 1};
        EXPECT_EQ(root.HitTest(&p), c.hitTest);
        // The count has to be checked before Dragging and Update, which add to the same list.
        EXPECT_EQ(calls.size(), c.hitTestCalls);
        EXPECT_EQ(root.Dragging(0, &p), c.dragging);
        EXPECT_EQ(root.Update(nullptr, 0), c.update);
    }
}

TEST(UIComponent, AComponentWithoutChildrenGivesTheFixedAnswers)
{
    CVUIComponent c(7);
    POINT p{};
    RECT r{1, 2, 3, 4};
    EXPECT_EQ(c.Draw(nullptr), 2);
    EXPECT_EQ(c.Show(1), 2);
    EXPECT_EQ(c.Enable(0), 2);
    EXPECT_EQ(c.IsEnabled(), 0);
    EXPECT_EQ(c.Reset(), 0);
    EXPECT_EQ(c.Refresh(), 0);
    EXPECT_EQ(c.Hide(), 0);
    EXPECT_EQ(c.SetPosition(&r), 0);
    EXPECT_EQ(c.GetPosition(), CRect(1, 2, 3, 4));
    // Still 1 after the Hide above: hiding does not clear the visible state here.
    EXPECT_EQ(c.IsVisible(), 1);
    for (int result : {c.HitTest(&p), c.StartDragging(0, &p), c.Dragging(0, &p), c.EndDragging(0, &p),
                       c.Wheel(0, 120, CPoint()), c.KeyDown(65, 1, 0), c.DClick(0, CPoint()), c.IsSelected(),
                       c.Select(&p), c.UnSelectAll(), c.Leave(), c.WheelDown(0, CPoint())})
        EXPECT_EQ(result, 0);
}

TEST(UIComponent, ALowerPriorityChildIsCalledFirst)
{
    std::vector<int> calls;
    CVUIComponent root(0);
    for (int id : {1, 2}) {
        root.AddComponent(new Answering(0, &calls, id));
    }
    auto* late = new Answering(0, &calls, 3);
    // The priority is set before the child is added. Children 1 and 2 keep the default and stay in
    // the order of adding, 9 with priority 2 goes ahead of them although it comes last, and 3 with
    // priority 5 stays behind.
    late->SetPriority(5);
    root.AddComponent(late);
    auto* early = new Answering(0, &calls, 9);
    early->SetPriority(2);
    root.AddComponent(early);
    // Each child answers 0, so no answer ends the loop early and the list holds all four ids.
    root.Leave();
    EXPECT_EQ(calls, (std::vector<int>{9, 1, 2, 3}));
    // Positions and enabling reach every child.
    RECT r{0, 0, 10, 10};
    root.SetPosition(&r);
    root.Enable(0);
    EXPECT_EQ(root.GetUIComponent(2)->GetPosition(), CRect(0, 0, 10, 10));
    EXPECT_EQ(root.GetUIComponent(3)->IsEnabled(), 0);
}

} // namespace ui_component_test
