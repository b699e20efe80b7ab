/*
 * Drives a group of 2D view states through SetParam and GetParam and checks what it stores, what
 * it answers and which ids it announces to an attached observer. The fixture attaches a recorder
 * to the group, and its helpers pass states by address. An answer of 2 means the call was handled,
 * -1 that it was refused or changed nothing. The last test covers how settings pass between groups
 * through the host's list of state variables.
 */
#include "TestHost.h"

#include "api/framework/IVObserver.h"
#include "view2d/V2DStateVariables.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t id) override
    {
        ids.push_back(id);
        return 0;
    }
    std::vector<std::uint64_t> ids;
};

class StateTest : public ::testing::Test {
protected:
    void SetUp() override { group.Attach(&recorder); }
    // The recorder is destroyed before the group, so it must be detached here.
    void TearDown() override { group.Detach(&recorder); }
    int Set(std::uint64_t id, unsigned int state, void* value = nullptr)
    {
        return group.SetParam(id, &state, value);
    }
    unsigned int State(unsigned int id)
    {
        unsigned int state = 0;
        EXPECT_EQ(group.GetParam(id, &state, nullptr), 2);
        return state;
    }

    plimsortest::Host host;
    CV2DStateVariables group;
    Recorder recorder;
};

TEST_F(StateTest, GroupsStartInTheirFirstStates)
{
    EXPECT_EQ(State(10100), 10101u);
    EXPECT_EQ(State(12300), 0u);
    unsigned int current = 0;
    unsigned int state = 0;
    EXPECT_EQ(group.GetParam(1, &current, &state), 2);
    EXPECT_EQ(current, 10100u);
    EXPECT_EQ(state, 10101u);
    unsigned int none = 0;
    EXPECT_EQ(group.GetParam(10500, &none, nullptr), -1);
    // For group 12200 the first argument is an input: it names the setting whose value is written
    // to the second.
    unsigned int key = 12251;
    int value = 0;
    EXPECT_EQ(group.GetParam(12200, &key, &value), 2);
    EXPECT_EQ(value, 150);
    key = 12252;
    group.GetParam(12200, &key, &value);
    EXPECT_EQ(value, 3071);
}

TEST_F(StateTest, SettingAStateNotifiesOnlyOnChange)
{
    // 10101 is already the state, so the call answers -1 and nobody is notified.
    EXPECT_EQ(Set(10100, 10101), -1);
    EXPECT_TRUE(recorder.ids.empty());
    EXPECT_EQ(Set(10100, 10102), 2);
    EXPECT_EQ(State(10100), 10102u);
    ASSERT_EQ(recorder.ids.size(), 1u);
    EXPECT_EQ(recorder.ids[0], 10100u);
    // A group that SET does not list puts group 10100 into state 10199.
    EXPECT_EQ(Set(10700, 10701), 2);
    EXPECT_EQ(State(10100), 10199u);
    // 12200 notifies with the state, not the call's id.
    recorder.ids.clear();
    EXPECT_EQ(Set(12200, 12205), 2);
    ASSERT_EQ(recorder.ids.size(), 1u);
    EXPECT_EQ(recorder.ids[0], 12205u);
}

TEST_F(StateTest, TheValueOfGroup10200AndTheSegmentationSettings)
{
    // State 10229 only stores a value: a later read with that key returns it.
    int value = -1;
    EXPECT_EQ(Set(10200, 10229, &value), 2);
    unsigned int key = 10229;
    int read = 0;
    EXPECT_EQ(group.GetParam(10200, &key, &read), 2);
    EXPECT_EQ(read, -1);
    EXPECT_EQ(State(10200), 0u); // the state did not change
    EXPECT_TRUE(recorder.ids.empty());

    // These equal the starting values 150 and 3071 read under 12251 and 12252, so storing them
    // announces nothing; changing one of the two is enough to notify.
    int pair[2] = {150, 3071};
    EXPECT_EQ(Set(2, 12253, pair), 2);
    EXPECT_TRUE(recorder.ids.empty()); // already stored
    pair[0] = 10;
    EXPECT_EQ(Set(2, 12253, pair), 2);
    ASSERT_EQ(recorder.ids.size(), 1u);
    EXPECT_EQ(recorder.ids[0], 12253u);
    int setting = 44;
    EXPECT_EQ(Set(2, 12256, &setting), 2);
    EXPECT_EQ(recorder.ids.back(), 12256u);
    key = 12256;
    group.GetParam(12200, &key, &read);
    EXPECT_EQ(read, 44);
    EXPECT_EQ(group.SetParam(10100, nullptr, nullptr), -1);
}

TEST_F(StateTest, ANewGroupTakesTheSettingsInUse)
{
    auto* first = new CV2DStateVariables();
    host.states.AddStateVariable(first, L"2D");
    int setting = 99;
    unsigned int state = 12254;
    first->SetParam(2, &state, &setting);
    CV2DStateVariables second;
    unsigned int key = 12254;
    int read = 0;
    second.GetParam(12200, &key, &read);
    EXPECT_EQ(read, 99);
    // Unregistered before it is deleted, so the list keeps no dangling pointer and the duplicate
    // below finds no group to take settings from.
    host.states.RemoveStateVariable(first);
    delete first;
    IVParameter* copy = second.Duplicate();
    static_cast<CV2DStateVariables*>(copy)->GetParam(12200, &key, &read);
    EXPECT_EQ(read, 20); // a fresh group, not a copy
    delete copy;
}

} // namespace
