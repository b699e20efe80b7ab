// The action history as an undo list: recording cuts off what lies after the current entry,
// moves stay within the entries, and entries give their objects back unless told to keep them.
#include "api/host/ObjectIds.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VActionHistoryManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace actionhistorytest {

// Records every release it is given, by its own name.
class CountedAction : public IVActionObject {
public:
    CountedAction(int name, std::vector<int>& released) : m_name(name), m_released(released) {}
    // A release with flag 1 records the name, any other flag its negative, so a wrong flag shows
    // up as -2 where 2 is expected.
    void Release(int flag) override { m_released.push_back(flag == 1 ? m_name : -m_name); }

private:
    int m_name;
    // Borrowed from the test: the vector must outlive the last release, including those made while
    // a history is destroyed.
    std::vector<int>& m_released;
};

} // namespace actionhistorytest

TEST(ActionHistory, MovesStayWithinTheEntriesAndANewActionCutsOffWhatFollowedTheCurrentOne)
{
    using actionhistorytest::CountedAction;
    std::vector<int> released;
    CountedAction one(1, released), two(2, released), three(3, released), four(4, released);
    CVActionHistoryManager history;
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(history.GetCurrentPosition(), -1);
    EXPECT_EQ(history.AddAction(&one, L"one", 10, 0), 1);
    EXPECT_EQ(history.AddAction(&two, L"two", 20, 0), 1);
    EXPECT_EQ(history.AddAction(&three, L"three", 30, 0), 1);
    EXPECT_EQ(history.GetCurrentPosition(), 2);
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(history.Undo(), 1);
    EXPECT_EQ(history.Undo(), 1);
    // Two undos went from position 2 to 0; the third is refused because undo does not step before
    // the first entry.
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(history.GetCurrentPosition(), 0);
    EXPECT_TRUE(released.empty());
    // The position is 0, so the entries at 1 and 2 are cut off, releasing two and then three, and
    // four takes index 1.
    EXPECT_EQ(history.AddAction(&four, L"four", 40, 0), 1);
    EXPECT_EQ(released, (std::vector<int>{2, 3}));
    ASSERT_EQ(history.GetCount(), 2);
    EXPECT_EQ(history.GetCurrentPosition(), 1);
    EXPECT_EQ(history.GetEntry(1)->GetDescription(), CString(L"four"));
    EXPECT_EQ(history.GetEntry(1)->GetValue(), 40);
    // Move takes a relative step: -1 goes from 1 to 0, while 2 from there would reach index 2 of a
    // two-entry list and is refused without moving.
    EXPECT_EQ(history.Move(-1), 1);
    EXPECT_EQ(history.Move(2), 0);
    EXPECT_EQ(history.GetCurrentPosition(), 0);
    EXPECT_EQ(history.Clear(), 1);
    EXPECT_EQ(released, (std::vector<int>{2, 3, 1, 4}));
    // The position outlives the entries, so nothing moves until the next action.
    EXPECT_EQ(history.GetCurrentPosition(), 0);
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_EQ(history.Move(0), 0);
}

TEST(ActionHistory, AKeptObjectOrNoObjectIsNeverReleased)
{
    using actionhistorytest::CountedAction;
    std::vector<int> released;
    CountedAction kept(1, released), given(2, released);
    {
        // The inner scope destroys the history before the check, so the releases seen are those of
        // its destructor.
        CVActionHistoryManager history;
        // The last argument 1 keeps the object out of the history's releases; 0 hands it over.
        history.AddAction(&kept, L"kept", 0, 1);
        history.AddAction(nullptr, L"nothing", 0, 0);
        history.AddAction(&given, L"given", 0, 0);
    }
    EXPECT_EQ(released, (std::vector<int>{2}));
}

TEST(ActionHistory, TheViewerHandsTheHistoryOutAsObject5019)
{
    auto* history = static_cast<IVActionHistoryManager*>(GetViewerObject(5019));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->Undo(), 0);
    EXPECT_EQ(history->AddAction(nullptr, L"first", 1, 0), 1);
    // The only entry stands at position 0, so there is nothing before it to go back to.
    EXPECT_EQ(history->Undo(), 0);
    EXPECT_EQ(history->Clear(), 1);
}
