#include "api/config/ButtonInfo.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VStateVariablesManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VStateVariables.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"

#include "TestLookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A plug-in's group: answers its group id with its current state and records every change.
class Group : public CVStateVariables {
public:
    Group(unsigned int groupId, std::vector<std::string>* journal = nullptr, int* deaths = nullptr)
        : m_groupId(groupId), m_journal(journal), m_deaths(deaths)
    {
        AddStateRecord(groupId, groupId + 1);
    }
    ~Group() override
    {
        if (m_deaths != nullptr)
            ++*m_deaths;
    }

    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (id != m_groupId)
            return 0;
        GetSateID(m_groupId, static_cast<unsigned int*>(value));
        return 2;
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int state = *static_cast<unsigned int*>(value) & 0xFFFF;
        if (m_journal != nullptr)
            m_journal->push_back(CStringA(GetStateName()).GetString() + std::string(":") + std::to_string(state));
        if (CVStateVariablesManager::MatchGroupID(state) == m_groupId)
            SetStateID(m_groupId, state);
        return 2;
    }
    int EnableState(int state, int flag) override
    {
        enabled.push_back(state * 10 + flag);
        return 1;
    }

    std::vector<int> enabled;

private:
    unsigned int m_groupId;
    std::vector<std::string>* m_journal;
    int* m_deaths;
};

class Log : public IXLogManager {
public:
    int WriteLog(int kind, int level, LPCWSTR source, LPCWSTR text, LPCWSTR extra) override
    {
        CString entry;
        entry.Format(L"%d/%d %s %s %s", kind, level, source, text, extra);
        entries.push_back(entry);
        return 1;
    }
    std::vector<CString> entries;
};

class Tools : public CVToolsInfoData {
public:
    int SetParamInfo(std::uint64_t id, void* value, void* extra) override
    {
        lastId = id;
        module = *static_cast<HINSTANCE*>(value);
        command = *static_cast<unsigned int*>(extra);
        return 2;
    }
    std::uint64_t lastId = 0;
    HINSTANCE module = nullptr;
    unsigned int command = 0;
};

class Container : public CVTBContainerData {
public:
    void SelectRadioBtn(HINSTANCE m, unsigned int commandId) override
    {
        module = m;
        command = commandId;
    }
    HINSTANCE module = nullptr;
    unsigned int command = 0;
};

class Toolbox : public CVToolboxDataManager {
public:
    CVTBContainerData* GetTBContainerData() override { return &container; }
    int GetToolsInfoCount() override { return static_cast<int>(tools.size()); }
    CVToolsInfoData* GetToolsInfoDataByIndex(int i) override
    {
        return i >= 0 && i < GetToolsInfoCount() ? &tools[static_cast<size_t>(i)] : nullptr;
    }
    Container container;
    std::vector<Tools> tools = std::vector<Tools>(2);
};

class GuiData : public CVGUIDataManager {
public:
    _BUTTON_INFO* GetBtnInfo(unsigned int stateId) override
    {
        for (_BUTTON_INFO& b : buttons) {
            if (b.stateId == stateId)
                return &b;
        }
        return nullptr;
    }
    std::vector<_BUTTON_INFO> buttons;
};

std::uint64_t StateId(unsigned int group)
{
    return CVParamIDGen::GenID(L"2D", group);
}

class StateVariablesManagerTest : public ::testing::Test {
protected:
    ~StateVariablesManagerTest() override { manager.UnInitialize(); }

    void AddGroups()
    {
        manager.AddStateVariable(new Group(10100, &journal), L"First");
        manager.AddStateVariable(new Group(10200, &journal), L"Second");
    }

    ScopedLookups lookups;
    CVStateVariablesManager manager;
    std::vector<std::string> journal;
};

TEST_F(StateVariablesManagerTest, StartsAtGroup10100State10101)
{
    unsigned int group = 0;
    unsigned int state = 0;
    EXPECT_EQ(manager.GetParam(1, &group, &state), 2);
    EXPECT_EQ(group, 10100u);
    EXPECT_EQ(state, 10101u);
    unsigned int valueState = 99;
    EXPECT_EQ(manager.GetParam(2, &valueState, nullptr), 2);
    EXPECT_EQ(valueState, 0u);
    EXPECT_EQ(manager.GetParam(1ull | (1ull << 32), &group, nullptr), 0); // whole id compared
}

TEST_F(StateVariablesManagerTest, SetTakesTheLowSixteenBitsOfTheValue)
{
    AddGroups();
    unsigned int value = 65536 + 10101;
    EXPECT_EQ(manager.SetParam(StateId(10100), &value, nullptr), 0);
    unsigned int group = 0;
    unsigned int state = 0;
    manager.GetParam(1, &group, &state);
    EXPECT_EQ(group, 10100u);
    EXPECT_EQ(state, 10101u);
    EXPECT_EQ(journal, (std::vector<std::string>{"First:10101", "Second:10101"}));

    value = 10205;
    manager.SetParam(StateId(10200), &value, nullptr);
    unsigned int current = 0;
    EXPECT_EQ(manager.GetParam(10200, &current, nullptr), 2);
    EXPECT_EQ(current, 10205u);
}

TEST_F(StateVariablesManagerTest, AutoSwitchReachesEveryGroupTwice)
{
    AddGroups();
    unsigned int value = 10121;
    manager.SetParam(StateId(10100), &value, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"First:10121", "Second:10121", "First:10122", "Second:10122"}));
    unsigned int valueState = 0;
    manager.GetParam(2, &valueState, nullptr);
    EXPECT_EQ(valueState, 10122u);
}

TEST_F(StateVariablesManagerTest, ValueStateIsKeptApart)
{
    AddGroups();
    unsigned int value = 10333;
    manager.SetParam(StateId(2), &value, nullptr);
    unsigned int valueState = 0;
    manager.GetParam(2, &valueState, nullptr);
    EXPECT_EQ(valueState, 10333u);
    unsigned int group = 0;
    manager.GetParam(1, &group, nullptr);
    EXPECT_EQ(group, 10100u); // the current group did not move
}

TEST_F(StateVariablesManagerTest, SideValueTravelsWithState10105)
{
    AddGroups();
    unsigned int value = 10105;
    int side = 7;
    manager.SetParam(StateId(10100), &value, &side);
    unsigned int state = 0;
    int extra = 0;
    EXPECT_EQ(manager.GetParam(10100, &state, &extra), 2);
    EXPECT_EQ(state, 10105u);
    EXPECT_EQ(extra, 7);

    manager.SetParam(StateId(10100), &value, nullptr); // without extra the side value is 0
    extra = 5;
    manager.GetParam(10100, &state, &extra);
    EXPECT_EQ(extra, 0);
}

TEST_F(StateVariablesManagerTest, ForwardsOnlyItsGroupIds)
{
    manager.AddStateVariable(new Group(10600, &journal), L"Unlisted");
    unsigned int state = 0;
    EXPECT_EQ(manager.GetParam(10600, &state, nullptr), 0);
    EXPECT_EQ(manager.GetParam(12300, &state, nullptr), 0);
    EXPECT_EQ(manager.GetParam(10100, &state, nullptr), 0); // the group there does not answer
    EXPECT_EQ(CVStateVariablesManager::MatchGroupID(12999), 12900u);
    EXPECT_EQ(CVStateVariablesManager::MatchGroupID(10105), 10100u);
}

TEST_F(StateVariablesManagerTest, RegistryByExactName)
{
    auto* first = new Group(10100);
    auto* second = new Group(10200);
    EXPECT_EQ(manager.AddStateVariable(first, L"2D"), 2);
    second->SetStateName(L"mine");
    EXPECT_EQ(manager.AddStateVariable(second, L"2D"), 2);
    EXPECT_EQ(second->GetStateName(), L"mine");
    EXPECT_EQ(manager.GetStateVariable(L"2D"), first);
    EXPECT_EQ(manager.GetStateVariable(L"2d"), nullptr);
    EXPECT_EQ(manager.RemoveStateVariable(second), 0);
    delete second;
    EXPECT_EQ(manager.RemoveStateVariable(first), 1);
    EXPECT_EQ(manager.GetStateVariable(L"2D"), nullptr);
    delete first;
}

TEST_F(StateVariablesManagerTest, UnInitializeDeletesTheGroups)
{
    int deaths = 0;
    manager.AddStateVariable(new Group(10100, nullptr, &deaths), L"a");
    manager.AddStateVariable(new Group(10200, nullptr, &deaths), L"b");
    EXPECT_EQ(manager.EnableState(5, 1), 2);
    EXPECT_EQ(static_cast<Group*>(manager.GetStateVariable(L"a"))->enabled, std::vector<int>{50});
    EXPECT_EQ(manager.UnInitialize(), 1);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(manager.GetStateVariable(L"a"), nullptr);
}

TEST_F(StateVariablesManagerTest, LogsStartAndEnd)
{
    Log log;
    lookups.SetGlobal(corbant::kGlobalLogManager, &log);
    unsigned int value = 10203;
    manager.SetParam(StateId(10200), &value, nullptr);
    value = 44;
    manager.SetParam(StateId(2), &value, nullptr);
    EXPECT_EQ(log.entries, (std::vector<CString>{L"3/2 StateVariables [Group:10200][ID:10203] Start",
                                                 L"3/2 StateVariables [ID:10203] end",
                                                 L"3/2 StateVariables [Group:V][ID:44] Start",
                                                 L"3/2 StateVariables [ID:44] end"}));
}

TEST_F(StateVariablesManagerTest, RadioButtonFollowsTheState)
{
    GuiData gui;
    Toolbox toolbox;
    lookups.SetViewer(corbant::kViewerGUIDataManager, &gui);
    lookups.SetViewer(corbant::kViewerToolboxDataManager, &toolbox);
    _BUTTON_INFO radio;
    radio.stateId = 10107;
    radio.buttonId = 321;
    radio.style = 4;
    radio.moduleFileName = L"libCorbant.so"; // loaded in this process
    _BUTTON_INFO plain = radio;
    plain.stateId = 10108;
    plain.style = 1;
    _BUTTON_INFO absent = radio;
    absent.stateId = 10109;
    absent.moduleFileName = L"NotLoaded.dll";
    gui.buttons = {radio, plain, absent};

    for (unsigned int state : {10108u, 10109u, 10110u}) {
        manager.SetParam(StateId(10100), &state, nullptr);
        EXPECT_EQ(toolbox.container.command, 0u) << state;
    }
    unsigned int state = 10107;
    manager.SetParam(StateId(10100), &state, nullptr);
    EXPECT_EQ(toolbox.container.command, 321u);
    EXPECT_NE(toolbox.container.module, nullptr);
    EXPECT_EQ(toolbox.container.module, GetModuleHandleW(L"libCorbant.so"));
    for (const Tools& tools : toolbox.tools) {
        EXPECT_EQ(tools.lastId, 102u);
        EXPECT_EQ(tools.command, 321u);
        EXPECT_EQ(tools.module, toolbox.container.module);
    }
}

TEST_F(StateVariablesManagerTest, StreamAndOtherOperationsAnswerTheirConstants)
{
    EXPECT_EQ(manager.SaveParam(static_cast<CVPresentationStateAgent*>(nullptr)), 2);
    EXPECT_EQ(manager.LoadParam(static_cast<CVPresentationStateAgent*>(nullptr)), 2);
    EXPECT_EQ(manager.SaveParam(static_cast<void*>(nullptr)), 0);
    EXPECT_EQ(manager.Reset(0), 0);
    EXPECT_EQ(manager.CheckConditioinOfState(1), 0);
    EXPECT_EQ(manager.GetParentFU(), nullptr);
    IVParameter* empty = manager.Duplicate();
    ASSERT_NE(empty, nullptr);
    unsigned int group = 0;
    EXPECT_EQ(empty->GetParam(1, &group, nullptr), 2);
    EXPECT_EQ(group, 10100u);
    delete empty;
}

TEST(StateVariablesTest, StateRecordsReportChanges)
{
    Group group(10100);
    EXPECT_EQ(group.GetSubjectType(), 13);
    unsigned int state = 0;
    EXPECT_EQ(group.GetSateID(10100, &state), 1);
    EXPECT_EQ(state, 10101u);
    EXPECT_EQ(group.GetSateID(10200, &state), 0);
    EXPECT_EQ(group.SetStateID(10200, 5), 0);  // no record of that key
    EXPECT_EQ(group.SetStateID(10100, 10101), 1); // the last-set key changes
    EXPECT_EQ(group.SetStateID(10100, 10101), 0); // nothing changes
    EXPECT_EQ(group.SetStateID(10100, 10102), 1);
    group.GetSateID(10100, &state);
    EXPECT_EQ(state, 10102u);
}

} // namespace
