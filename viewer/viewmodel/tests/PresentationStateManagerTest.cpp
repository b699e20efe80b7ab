// The presentation-state manager: states by key with the endings it hands out, the series
// memo, and the layout presentation maps per study and monitor position.
#include "viewer/viewmodel/VPresentationStateManager.h"

#include "api/framework/VPresentationStateAgent.h"
#include "base/MemFile.h"
#include "viewer/viewmodel/PresentationMap.h"

#include <gtest/gtest.h>

namespace presentationstatemanagertest {

void Store(CVPresentationStateManager& manager, const CString& key, const CString& text)
{
    std::unique_ptr<CVPresentationStateAgent> agent = manager.NewPresentationStateAgent();
    agent->SaveText(7, text);
    ASSERT_EQ(manager.AddPresentationState(std::move(agent), key), 2);
}

TEST(PresentationStateManagerTest, StatesAreHandedOutByTheEndingOfTheirKey)
{
    CVPresentationStateManager manager;
    const struct {
        const wchar_t* key;
        int handed;
    } cases[] = {
        {L"0_1.2_DataUnit", 1}, {L"1.2.3" L"2D", 1}, {L"xMammo", 1},  {L"xFMX", 1},      {L"xVR", 1},
        {L"xMIP", 1},           {L"xEndo", 1},       {L"xAxial", 1},  {L"xCoronal", 1},  {L"xSagittal", 1},
        {L"x3DMPR", 1},         {L"0_S_VolumeData", 1}, {L"xMPR", 0}, {L"x2d", 0},       {L"2Dx", 0},
        {L"", 0},
    };
    for (const auto& c : cases) {
        Store(manager, c.key, c.key);
        CVPresentationStateAgent agent;
        EXPECT_EQ(manager.OpenPresentation(&agent, c.key), c.handed) << c.key;
        EXPECT_EQ(manager.HasPresentation(c.key), 1) << c.key;
        if (c.handed == 1) {
            EXPECT_EQ(agent.GetNextTag(), 7) << c.key;
            CString text;
            EXPECT_TRUE(agent.LoadText(text));
            EXPECT_EQ(text, c.key);
        }
    }
    CVPresentationStateAgent agent;
    EXPECT_EQ(manager.OpenPresentation(&agent, L"other2D"), 0);
    EXPECT_EQ(manager.OpenPresentation(nullptr, L"xVR"), 0);

    // A second state under a key replaces the first; a deleted key hands out nothing.
    Store(manager, L"k2D", L"first");
    Store(manager, L"k2D", L"second");
    ASSERT_EQ(manager.OpenPresentation(&agent, L"k2D"), 1);
    agent.GetNextTag();
    CString text;
    agent.LoadText(text);
    EXPECT_EQ(text, L"second");
    EXPECT_EQ(manager.RemovePresentationFile(L"k2D"), 2);
    EXPECT_EQ(manager.OpenPresentation(&agent, L"k2D"), 0);
    EXPECT_EQ(manager.RemovePresentationFile(L"never"), 2);

    // A file handed over is kept as it is; clearing frees every file.
    auto file = std::make_unique<CMemFile>(1024);
    CVPresentationStateAgent writer;
    writer.SetTarget(file.get());
    writer.SaveText(7, L"handed");
    EXPECT_EQ(manager.StorePresentationFile(L"h2D", std::move(file)), 2);
    ASSERT_EQ(manager.OpenPresentation(&agent, L"h2D"), 1);
    agent.GetNextTag();
    agent.LoadText(text);
    EXPECT_EQ(text, L"handed");
    EXPECT_EQ(manager.ClearPresentationFiles(), 2);
    EXPECT_EQ(manager.OpenPresentation(&agent, L"h2D"), 0);

    // Only agents the manager made are stored.
    EXPECT_EQ(manager.AddPresentationState(std::make_unique<CVPresentationStateAgent>(), L"y2D"), 0);
    EXPECT_EQ(manager.AddPresentationState(nullptr, L"y2D"), 0);
    EXPECT_EQ(manager.HasPresentation(L"y2D"), 0);
    // An agent dropped without being stored leaves nothing behind (the file goes with the manager).
    manager.NewPresentationStateAgent();

    CString study, series;
    EXPECT_EQ(manager.GetSeriesMemo(L"M", study, series), 0);
    manager.SetSeriesMemo(L"M", L"1.2", L"1.2.3");
    manager.SetSeriesMemo(L"M", L"1.2", L"1.2.4");
    ASSERT_EQ(manager.GetSeriesMemo(L"M", study, series), 1);
    EXPECT_EQ(series, L"1.2.4");
}

TEST(PresentationStateManagerTest, LayoutMapsPerStudyAndPosition)
{
    CVPresentationStateManager manager;
    manager.NewStudyPresentation(L"S");
    CVPresentationMap* first = manager.CreatePresentationMap();
    first->NewFile(L"2D", L"CT")->Write("a", 1);
    first->NewFile(L"2D", L"CT")->Write("bc", 2); // replaces the earlier file
    first->NewFile(L"2D", L"COMBINE");
    EXPECT_EQ(first->GetFileCount(), 2);
    EXPECT_EQ(first->Find(L"2D", L"CT")->GetLength(), 2u);
    EXPECT_EQ(first->Find(L"VR", L"CT"), nullptr);
    EXPECT_EQ(manager.FindLayoutPresentation(L"S", 0, first), 0);

    EXPECT_EQ(manager.AddLayoutPresentation(0, first), 2);
    CVPresentationMap* second = manager.ClearLayoutPresentation(L"S", 1); // nothing there yet
    EXPECT_EQ(manager.AddLayoutPresentation(1, second), 2);
    EXPECT_EQ(manager.LoadLayoutPresentation(L"S", 0), first);
    EXPECT_EQ(manager.LoadLayoutPresentation(L"S", 1), second);
    EXPECT_EQ(manager.LoadLayoutPresentation(L"S", 2), nullptr);
    EXPECT_EQ(manager.LoadLayoutPresentation(L"T", 0), nullptr);
    EXPECT_EQ(manager.FindLayoutPresentation(L"S", 2, first), 1); // held in a list
    EXPECT_EQ(manager.FindLayoutPresentation(L"T", 5, nullptr), 0);

    // Registering a held map again moves it instead of holding it twice.
    EXPECT_EQ(manager.AddLayoutPresentation(3, first), 2);
    EXPECT_EQ(manager.LoadLayoutPresentation(L"S", 0), nullptr);
    EXPECT_EQ(manager.LoadLayoutPresentation(L"S", 3), first);

    EXPECT_EQ(manager.RemoveLayoutPresentation(L"S", 1, first), 0); // not at that place
    EXPECT_EQ(manager.RemoveLayoutPresentation(L"S", 1, second), 2);
    EXPECT_FALSE(manager.HoldsLayoutPresentation(second));

    // Clearing the last entry drops the study's list and hands out a new empty map.
    std::unique_ptr<CVPresentationMap> fresh(manager.ClearLayoutPresentation(L"S", 3));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetFileCount(), 0);
    EXPECT_EQ(manager.FindLayoutPresentation(L"S", 3, nullptr), 0);

    // The first registration after a new presentation began empties the study's list.
    CVPresentationMap* kept = manager.CreatePresentationMap();
    manager.AddLayoutPresentation(0, kept);
    manager.NewStudyPresentation(L"S");
    manager.AddLayoutPresentation(4, manager.CreatePresentationMap());
    EXPECT_EQ(manager.LoadLayoutPresentation(L"S", 0), nullptr);
    EXPECT_NE(manager.LoadLayoutPresentation(L"S", 4), nullptr);
    EXPECT_EQ(manager.AddLayoutPresentation(0, nullptr), 0);
}

} // namespace presentationstatemanagertest
