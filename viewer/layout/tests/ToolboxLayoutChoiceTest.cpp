// The toolbox's layout list on the right screen over the real layout manager: the layout
// choice lays its grid out empty on the current study with the cell under the toolbox active,
// the enhanced layout takes the first special study type's grid, a plain preset clears the
// study type; the toolboxes hear what changed.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VTBContainerData.h"
#include "api/config/VToolboxDataManager.h"
#include "api/framework/IVObserver.h"
#include "api/framework/VSubject.h"
#include "api/host/ObjectIds.h"
#include "ui/ComboBox.h"
#include "ui/WinMessages.h"
#include "viewer/module/ViewerMLSupport.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/viewmodel/VParamLayout.h"

#include <algorithm>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace toolboxlayoutchoicetest {

using namespace layouttest;

class Codes : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t code) override
    {
        seen.push_back(static_cast<int>(code));
        return 1;
    }
    std::vector<int> seen;
};

IXMonitorManager* g_monitors = nullptr;

void* HostObject(UINT id)
{
    return id == corbant::kGlobalMonitorManager ? g_monitors : nullptr;
}

class ToolboxLayoutChoice : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        MakeFrames(false);
        g_monitors = &monitors;
        halvex::SetGlobalFunctionPtr(&HostObject);
        halvex::SetViewerObjectSlot(corbant::kViewerLayoutManager, static_cast<IVLayoutManager*>(layout.get()));
        halvex::SetViewerObjectSlot(corbant::kViewerToolboxDataManager, &toolboxes);
        host.Viewer(corbant::kViewerToolboxDataManager, &toolboxes);
        toolboxes.GetTBContainerData()->Attach(&codes);
        layout->GetParamLayout()->ResetImageSets();
        // A layout record for each monitor, in order.
        for (int monitor : {0, 1}) {
            CString grid = L"1 X 2";
            layout->GetParamLayout()->SetParam(CVParamLayout::kISLayoutName, &monitor, &grid);
        }
        // A cell on the left screen, two on the right; the active one on the left.
        AddMonitor(0);
        AddMonitor(1);
        AddMonitor(1);
        int sets = layout->GetVirtualMonitorCount();
        layout->GetParamLayout()->SetParam(CVParamLayout::kVirtualMonitorCount, 0, &sets, nullptr);
        layout->Core().SetVirtualMonitorFactory([](int position) { return std::make_unique<VirtualMonitorFake>(position, 1); });
        data->AddLoadedStudy(MakeStudy(L"1.5", L"1.5", {L"CT"}));
        data->RegisterOpenedStudy(L"1.5");
        data->SetCurrentStudyUID(L"1.5");
        // The toolbox stands on the right screen.
        parent.CreateEx(0, AfxRegisterWndClass(0), L"frame", WS_POPUP | WS_VISIBLE, 1100, 50, 600, 700, nullptr, nullptr);
        container.CreateContainer(&parent, 1005);
        container.MoveWindow(0, 0, 200, 700);
    }
    void TearDown() override
    {
        toolboxes.GetTBContainerData()->Detach(&codes);
        if (container.GetSafeHwnd() != nullptr)
            container.DestroyWindow();
        parent.DestroyWindow();
        halvex::SetViewerObjectSlot(corbant::kViewerToolboxDataManager, nullptr);
        halvex::SetViewerObjectSlot(corbant::kViewerLayoutManager, nullptr);
        halvex::SetGlobalFunctionPtr(nullptr);
        LayoutTest::TearDown();
    }
    // The list's entry of that name chosen as the user chooses it.
    void Choose(const CString& name)
    {
        const std::vector<CString>& items = container.GetLayoutItems();
        const auto at = std::find(items.begin(), items.end(), name);
        ASSERT_NE(at, items.end()) << CStringA(name).GetString();
        auto* list = static_cast<CComboBox*>(container.GetChild(CVToolboxContainer::kLayoutList));
        ASSERT_NE(list, nullptr);
        list->SetCurSel(static_cast<int>(at - items.begin()));
        codes.seen.clear();
        container.SendMessage(WM_COMMAND, MAKEWPARAM(CVToolboxContainer::kLayoutList, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
    }
    CString StudyType(int monitor)
    {
        CString type;
        layout->GetParamLayout()->GetParam(CVParamLayout::kLayoutExtra, &monitor, &type);
        return type;
    }
    void SetStudyType(int monitor, CString type)
    {
        layout->GetParamLayout()->SetParam(CVParamLayout::kLayoutExtra, &monitor, &type);
    }
    std::vector<VirtualMonitorFake*> RightCells() const
    {
        std::vector<VirtualMonitorFake*> cells;
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
            if (auto* cell = dynamic_cast<VirtualMonitorFake*>(layout->GetVirtualMonitor(i));
                cell != nullptr && cell->GetFirstMonitor() == 1)
                cells.push_back(cell);
        return cells;
    }
    int IndexOf(const CVVirtualMonitor* cell) const
    {
        for (int i = 0; i < layout->GetVirtualMonitorCount(); ++i)
            if (layout->GetVirtualMonitor(i) == cell)
                return i;
        return -1;
    }

    CVToolboxDataManager toolboxes;
    Codes codes;
    CWnd parent;
    CVToolboxContainer container;
};

TEST_F(ToolboxLayoutChoice, TheLayoutChoiceLaysTheGridOutEmptyAndActivatesTheCellUnderTheToolbox)
{
    SetStudyType(1, L"CT/MR CARDIAC IMAGING");
    const CString choice = CVViewerMLSupport::GetString(1329);
    Choose(choice);
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), choice);
    EXPECT_TRUE(StudyType(1).IsEmpty()) << "the special study type is cleared";
    const std::vector<VirtualMonitorFake*> cells = RightCells();
    ASSERT_FALSE(cells.empty());
    for (VirtualMonitorFake* cell : cells) {
        // Each cell starts over on the current study and waits for the user's series.
        CString study, series, sequence, dimension;
        cell->GetImageSetKeys(study, series, sequence, dimension);
        EXPECT_EQ(study, CString(L"1.5"));
        EXPECT_TRUE(series.IsEmpty());
        EXPECT_EQ(cell->Core().GetLoadingStatus(), 2012);
    }
    EXPECT_EQ(Active(), IndexOf(cells.front())) << "the first cell on the toolbox's screen";
    EXPECT_EQ(codes.seen, (std::vector<int>{176}));
    EXPECT_EQ(container.GetCurrentLayout(), choice);
}

TEST_F(ToolboxLayoutChoice, TheLayoutChoiceActivatesTheCellAgainWhenItWasActiveAlready)
{
    // With the active index cleared first, the cell under the toolbox is activated anew even
    // when it was the active one: it hears the activation.
    int first = IndexOf(RightCells().front());
    layout->GetParamLayout()->SetParam(CVParamLayout::kActiveVirtualMonitor, 0, &first, nullptr);
    Choose(CVViewerMLSupport::GetString(1329));
    const std::vector<VirtualMonitorFake*> cells = RightCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(Active(), IndexOf(cells.front()));
    EXPECT_EQ(cells.front()->look, 1);
}

TEST_F(ToolboxLayoutChoice, TheEnhancedLayoutTakesTheFirstStudyTypesGrid)
{
    layout->GetParamLayout()->InitStudyTypeLayouts();
    // No preset carries the name: the list takes it in as the monitor's layout.
    const CString enhanced = CVViewerMLSupport::GetString(1330);
    container.FillLayoutList(0, enhanced);
    Choose(enhanced);
    const CVParamLayout& parameters = *layout->GetParamLayout();
    EXPECT_EQ(StudyType(1), parameters.GetStudyTypeName(0));
    EXPECT_EQ(parameters.GetISLayoutName(1), parameters.GetStudyTypeISLayout(parameters.GetStudyTypeName(0)));
    std::vector<VirtualMonitorFake*> cells = RightCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(Active(), IndexOf(cells.front())) << "activated: the left cell was the active one";
    EXPECT_EQ(codes.seen, (std::vector<int>{100, 176}));
    EXPECT_EQ(StudyType(0), CString()) << "the other monitor keeps its own";

    // Chosen again while that cell is active: it hears that its data changed instead.
    const UINT before = cells.front()->Count(8209);
    Choose(enhanced);
    cells = RightCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(Active(), IndexOf(cells.front()));
    EXPECT_EQ(cells.front()->Count(8209), before + 1);
    EXPECT_EQ(codes.seen, (std::vector<int>{100, 176}));
}

TEST_F(ToolboxLayoutChoice, WithoutAStudyTypeTheEnhancedLayoutChangesNothing)
{
    SetStudyType(1, L"kept");
    container.FillLayoutList(0, CVViewerMLSupport::GetString(1330));
    Choose(CVViewerMLSupport::GetString(1330));
    EXPECT_EQ(StudyType(1), CString(L"kept"));
    EXPECT_EQ(codes.seen, (std::vector<int>{176})) << "only the layout list's own notice";
}

TEST_F(ToolboxLayoutChoice, APlainPresetClearsTheStudyType)
{
    SetStudyType(1, L"CT/MR CARDIAC IMAGING");
    const CString preset = layout->GetParamLayout()->GetISPresetName(1);
    ASSERT_FALSE(preset.IsEmpty());
    container.FillLayoutList(0, preset);
    Choose(preset);
    EXPECT_TRUE(StudyType(1).IsEmpty());
    EXPECT_EQ(layout->GetParamLayout()->GetISLayoutName(1), preset);
    EXPECT_EQ(codes.seen, (std::vector<int>{176}));
}

} // namespace toolboxlayoutchoicetest
