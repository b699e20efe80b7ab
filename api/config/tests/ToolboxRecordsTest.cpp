// Toolboxes, the toolbar container's codes and the tool-information parameters.
#include "ConfigTestHost.h"

#include "api/config/VGUIControllerManager.h"
#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxData.h"
#include "api/config/VToolsInfoData.h"
#include "api/framework/IVObserver.h"

#include <gtest/gtest.h>

#include <vector>

namespace toolboxrecordstest {

// Records the codes in the order they arrive, so a test can check which calls notified and which
// stayed silent.
class Codes : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t code) override
    {
        codes.push_back(code);
        return 1;
    }
    std::vector<std::uint64_t> codes;
};

} // namespace toolboxrecordstest

TEST(ToolboxRecords, ToolboxRefusesDuplicatesAndEquivalentsAndAppendsPastTheEnd)
{
    configtest::Lookups lookups;
    CVGUIControllerManager controllers;
    lookups.Set(corbant::kViewerGUIControllerManager, &controllers);
    CVToolboxData box;
    EXPECT_EQ(box.GetColCount(), 4);
    EXPECT_EQ(box.AddToolboxItem(_TOOLBOXITEM{6002, 0, L"libHalvex.so"}, -1), 1);
    // The same id from the same module is refused with 0, and the list stays as it is.
    EXPECT_EQ(box.AddToolboxItem(_TOOLBOXITEM{6002, 0, L"libHalvex.so"}, -1), 0);
    EXPECT_EQ(box.AddToolboxItem(_TOOLBOXITEM{6003, 0, L"libHalvex.so"}, -1), 1);
    // Position 5 is past the two items present, so the item goes to the end. Its index is set to
    // the real place 2, not to the 5 asked for or the 0 it came with.
    EXPECT_EQ(box.AddToolboxItem(_TOOLBOXITEM{6004, 0, L"libHalvex.so"}, 5), 1);
    EXPECT_EQ(box.GetToolboxItem(2)->index, 2);
    // Inserting at 0 moves the earlier items back by one.
    EXPECT_EQ(box.AddToolboxItem(_TOOLBOXITEM{6005, 0, L"libHalvex.so"}, 0), 1);
    EXPECT_EQ(box.GetToolboxItem(0)->id, 6005u);
    EXPECT_EQ(box.GetToolboxItem(0)->index, 0);
    // The same tool of another function unit counts as present.
    EXPECT_EQ(box.AddToolboxItem(_TOOLBOXITEM{3000, 0, L"ZeltoMPR.dll"}, -1), 1);
    EXPECT_EQ(box.AddToolboxItem(_TOOLBOXITEM{7013, 0, L"ZeltoVR.dll"}, -1), 0);
    EXPECT_EQ(box.GetToolboxItem(9), nullptr);
    // Deleting at a place that does not exist still returns 1 but removes nothing. The five left
    // are 6005, 6002, 6003, 6004 and 3000.
    EXPECT_EQ(box.DeleteToolboxItem(9), 1);
    EXPECT_EQ(box.GetToolboxItemCount(), 5);

    CVToolboxData copy;
    copy = box;
    EXPECT_EQ(copy == box, 1);
    // The column count takes part in the comparison, so equal items alone are not enough.
    copy.SetColCount(2);
    EXPECT_EQ(copy == box, 0);
    CVToolboxData empty, otherEmpty;
    EXPECT_EQ(empty == otherEmpty, 0) << "toolboxes without items are never equal";
}

TEST(ToolboxRecords, ContainerNotifiesOnlyRealChanges)
{
    toolboxrecordstest::Codes codes;
    CVTBContainerData container;
    // The observer is attached before the first call, so the list below covers the whole sequence.
    container.Attach(&codes);
    const HINSTANCE module = reinterpret_cast<HINSTANCE>(0x10);
    container.SelectRadioBtn(module, 5);
    EXPECT_EQ(container.IsRadioBtnChanged(), 1);
    // Selecting the button that is already selected clears the changed flag and sends no second
    // 107.
    container.SelectRadioBtn(module, 5);
    EXPECT_EQ(container.IsRadioBtnChanged(), 0);
    EXPECT_EQ(container.HideTBInfo(3), 1);
    EXPECT_EQ(container.HideTBInfo(3), 0);
    container.AddTB(1, 2);
    container.DeleteTB(2, 1);
    container.ReplaceTB(1, 0);
    EXPECT_EQ(container.GetTBType(), 1);
    container.ApplyDefaultLayout(L"CT");
    // The key arrives as text and is kept as the number 42. Applying a protocol also clears the
    // modality CT that the default layout had set.
    container.ApplyHP(L"42");
    EXPECT_EQ(container.GetHPKey(), 42);
    EXPECT_TRUE(container.GetDefaultLayoutModality().IsEmpty());
    container.EnableBtn(module, 7, 1);
    container.Enable(1);
    container.ChangeToolbarToDedicatedFunction(L"Mammo");
    // Twelve calls give ten codes, because the repeated SelectRadioBtn and HideTBInfo add none.
    EXPECT_EQ(codes.codes, (std::vector<std::uint64_t>{107, 160, 104, 105, 106, 114, 101, 110, 170, 171}));
    EXPECT_EQ(container.GetExamCloseNextOP(), 1);
    EXPECT_EQ(container.GetSimpleDictatedNextOP(), 1);
    container.Detach(&codes);

    container.SetPatientTabStartIndex(1, 3, 0);
    container.SetPatientTabStartIndex(2, 4, 0);
    // A third argument of 1 writes the value to the other entries too: entry 1 goes from 3 to 7
    // and entry 2 from 4 to 7. With 0, as in the next write, entry 2 alone changes.
    container.SetPatientTabStartIndex(2, 7, 1);
    EXPECT_EQ(container.GetPatientTabStartIndex(1), 7);
    EXPECT_EQ(container.GetPatientTabStartIndex(2), 7);
    container.SetPatientTabStartIndex(2, 9, 0);
    EXPECT_EQ(container.GetPatientTabStartIndex(1), 7);
    // Entry 3 was not set by any call and reads as 0.
    EXPECT_EQ(container.GetPatientTabStartIndex(3), 0);
}

TEST(ToolboxRecords, ToolInformationParameters)
{
    toolboxrecordstest::Codes codes;
    CVToolsInfoData record;
    record.Attach(&codes);
    int one = 1, zero = 0;
    EXPECT_EQ(record.SetParamInfo(100, &one, nullptr), 2);
    EXPECT_EQ(record.SetParamInfo(103, &one, nullptr), 2);
    record.SetParamInfo(100, &zero, &zero); // held: not switched off without force
    int state = -1;
    record.GetParamInfo(100, &state, nullptr);
    EXPECT_EQ(state, 1);
    // The second value is the force flag for parameter 100; with 1 the switch-off goes through
    // although 103 still holds the record.
    record.SetParamInfo(100, &zero, &one);
    record.GetParamInfo(100, &state, nullptr);
    EXPECT_EQ(state, 0);
    struct Level {
        int set, kept;
    };
    // Parameter 51060 is kept within 1 to 5: 9 becomes 5, -3 becomes 1 and 3 stays.
    for (const Level level : {Level{9, 5}, Level{-3, 1}, Level{3, 3}}) {
        int value = level.set, read = 0;
        record.SetParamInfo(51060, &value, nullptr);
        record.GetParamInfo(51060, &read, nullptr);
        EXPECT_EQ(read, level.kept);
    }
    int pairA = 4, pairB = 8, outA = 0, outB = 0;
    record.SetParamInfo(102, &pairA, &pairB);
    record.GetParamInfo(102, &outA, &outB);
    EXPECT_EQ(outA, 4);
    EXPECT_EQ(outB, 8);
    int untouched = 77;
    // The upper 32 bits are part of the code, so this is not parameter 102. The call returns 0 and
    // must leave the caller's variable alone.
    EXPECT_EQ(record.GetParamInfo((std::uint64_t{3} << 32) | 102, &untouched, nullptr), 0);
    EXPECT_EQ(untouched, 77);
    EXPECT_EQ(record.SetParamInfo(100, nullptr, nullptr), 0) << "no value, no change";
    // Parameter 103 and the refused switch-off send nothing, so the two 100 codes are the first
    // switch-on and the forced switch-off.
    EXPECT_EQ(codes.codes, (std::vector<std::uint64_t>{100, 100, 51060, 51060, 51060, 102}));
    record.Detach(&codes);

    record.SetToolsInfoCaption(L"Object");
    // The items are 5, 0, 6. The copy stops at the 0, so it holds 5 alone.
    record.AddToolsInfoItem(5);
    record.AddToolsInfoItem(0);
    record.AddToolsInfoItem(6);
    CVToolsInfoData copy(record);
    EXPECT_EQ(copy.GetToolsInfoItemCount(), 1) << "items up to the first 0";
    // The source holds 3 from the last level above, so the 1 read from the copy is its own
    // starting value.
    int level = 0;
    copy.GetParamInfo(51060, &level, nullptr);
    EXPECT_EQ(level, 1) << "parameters are not copied";
}
