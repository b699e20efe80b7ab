// The stand-in mammography plug-in as the function-unit manager loads it: its controller
// reaches viewer object 5029 through module request 1553 and answers the sequence steps as the
// sequences predict, its GUI controller joins viewer object 5004, and closing the plug-in takes
// both away again, after which a step does nothing.
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/config/VGUIController.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVMammoController.h"
#include "api/host/IXCommonModule.h"
#include "api/host/MammoLayoutRecord.h"
#include "api/host/ObjectIds.h"
#include "mammo/MammoController.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/toolbox/VFUManager.h"

#include <array>
#include <filesystem>
#include <map>

namespace mammoplugintest {

using namespace layouttest;

// The viewer module's two mammography requests: 1553 fills slot 5029 of the test's lookup.
class ViewerModuleFake : public IXCommonModule {
public:
    explicit ViewerModuleFake(ScopedHost& host) : m_host(host) {}
    int Send(UINT, IXCommonModule*, void*) override { return 0; }
    int Request(UINT id, IXCommonModule*, void* in, void*) override
    {
        if (id == 1553) {
            m_host.Viewer(corbant::kViewerMammoController, in);
            ++handOvers;
        }
        return 0;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    int handOvers = 0;

private:
    ScopedHost& m_host;
};

// Keeps one controller per module, as the viewer's manager does.
class ControllersFake : public IVGUIControllerManager {
public:
    ~ControllersFake() override
    {
        for (auto& entry : controllers)
            delete entry.second;
    }
    int AddGUIController(HINSTANCE module, CVGUIController* controller) override
    {
        controllers[module] = controller;
        return 1;
    }
    CVGUIController* GetGUIController(HINSTANCE module) override
    {
        const auto found = controllers.find(module);
        return found != controllers.end() ? found->second : nullptr;
    }
    CVGUIController* RemoveGUIController(HINSTANCE module) override
    {
        CVGUIController* controller = GetGUIController(module);
        controllers.erase(module);
        return controller;
    }
    std::map<HINSTANCE, CVGUIController*> controllers;
};

class MammoPluginTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        host.Global(corbant::kGlobalViewerModule, static_cast<IXCommonModule*>(&viewer));
        host.Viewer(corbant::kViewerGUIControllerManager, static_cast<IVGUIControllerManager*>(&controllers));
        // The built plug-in alone in a folder of its own, under its own name.
        folder = Scratch("mammo-plugin");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(ZELTOMAMMO_LIBRARY, folder / "libZeltoMammo.so");
        units.LoadPlugins(CString(folder.wstring().c_str()));
    }
    void TearDown() override
    {
        units.UnloadPlugins();
        LayoutTest::TearDown();
    }
    // The stand-in's controller as the viewer holds it; its state is read through the
    // accessors its header defines inline.
    CVMammoController* Controller()
    {
        return static_cast<CVMammoController*>(static_cast<IVMammoController*>(GetViewerObjectAPI(corbant::kViewerMammoController)));
    }

    ViewerModuleFake viewer{host};
    ControllersFake controllers;
    CVFUManager units;
    CVMammoHPSeqManager sequences;
    std::filesystem::path folder;
};

constexpr const wchar_t* kQuadrantSequence =
    L"<viewer_config><General><Mammo><Mammo_HP_Sequences><HP_Seq Index='0' Name='Quarters'><C>"
    L"<Item ID='5002' Module_Name='ZeltoMammo_V9.3.dll' CAD='0' QUAD='0'/>"
    L"<Item ID='5005' Module_Name='ZeltoMammo.dll' CAD='0' QUAD='0'/>"
    L"<Item ID='5005' Module_Name='ZeltoMammo.dll' CAD='0' QUAD='7'/>"
    L"<Item ID='4242' Module_Name='ZeltoMammo.dll' CAD='0' QUAD='0'/>"
    L"<Item ID='5004' Module_Name='' CAD='0' QUAD='0'/>"
    L"</C><CP/></HP_Seq></Mammo_HP_Sequences></Mammo></General></viewer_config>";

TEST_F(MammoPluginTest, TheSequenceStepsReachTheStandInsControllerUntilThePluginCloses)
{
    ASSERT_EQ(units.IsFUName(L"Mammo") > 1, true) << "the unit is declared";
    ASSERT_NE(Controller(), nullptr) << "InitFU handed its controller over";
    const HMODULE plugin = ::GetModuleHandleW(L"ZeltoMammo.dll");
    ASSERT_NE(plugin, nullptr) << "the stored module name finds the loaded plug-in";
    EXPECT_NE(controllers.GetGUIController(plugin), nullptr);

    struct Step {
        int forward;
        int index;     // the sequence's step afterwards
        unsigned id;   // what the controller shows
        int code;
        int startOvers;
    };
    struct Sequence {
        const wchar_t* config;
        int currentOnly;
        std::vector<int> codes;
        std::vector<Step> steps;
    };
    const Sequence cases[] = {
        // The default sequence: three steps of the current exam, wrapping to the first.
        {L"<viewer_config><General/></viewer_config>", 1, {4, 4, 4},
         {{1, 0, 5002, 4, 0}, {1, 1, 5005, 4, 0}, {1, 2, 5004, 4, 0}, {1, 0, 5002, 4, 1}, {0, 2, 5004, 4, 1}}},
        // Its ten steps with the related exam, back from the first to the last.
        {L"<viewer_config><General/></viewer_config>", 0, std::vector<int>(10, 4),
         {{0, 9, 5010, 4, 0}, {1, 0, 5002, 4, 1}, {1, 1, 5005, 4, 1}, {1, 2, 5004, 4, 1}, {1, 3, 5000, 4, 1},
          {1, 4, 5014, 4, 1}, {1, 5, 5015, 4, 1}, {1, 6, 5009, 4, 1}, {1, 7, 5011, 4, 1}, {1, 8, 5008, 4, 1},
          {1, 9, 5010, 4, 1}, {1, 0, 5002, 4, 2}}},
        // A quadrant item after two plain ones: 4, 5, then the quarters of the step before; an
        // unknown id shows nothing new, a step without a module is passed over.
        {kQuadrantSequence, 1, {4, 5, 0, 1, 2, 3, 4, 4},
         {{1, 0, 5002, 4, 0}, {1, 1, 5005, 5, 0}, {1, 2, 5005, 0, 0}, {1, 3, 5005, 1, 0}, {1, 4, 5005, 2, 0},
          {1, 5, 5005, 3, 0}, {1, 6, 4242, 4, 0}, {1, 7, 4242, 4, 0}, {1, 0, 5002, 4, 1},
          // Back past the step without a module, then into the run from its end: its last
          // quarter, by the run's own id.
          {0, 7, 5002, 4, 1}, {0, 6, 4242, 4, 1}, {0, 5, 5005, 3, 1}, {0, 4, 5005, 2, 1}}},
    };
    int number = 0;
    for (const Sequence& sequence : cases) {
        SCOPED_TRACE(++number);
        ASSERT_TRUE(settings->Load(sequence.config));
        ASSERT_EQ(sequences.LoadSequences(), 1);
        const _MAMMO_HPSEQ_ITEMS items = sequences.GetSequenceItems(0, sequence.currentOnly != 0 ? 0 : 1);
        EXPECT_EQ(items.quadrantCodes, sequence.codes);
        ASSERT_FALSE(items.modules.empty());
        EXPECT_EQ(items.modules.front(), plugin);
        const std::string stored = XPath(settings->Document(), "/viewer_config/General/Mammo/Mammo_HP_Sequences");
        sequences.ResetSequenceStep();
        const int before = Controller()->GetStartOverCount();
        int step = 0;
        for (const Step& s : sequence.steps) {
            SCOPED_TRACE(++step);
            sequences.ApplySequenceStep(sequence.currentOnly, s.forward);
            EXPECT_EQ(sequences.GetCurrentStep(), s.index);
            EXPECT_EQ(Controller()->GetShownStep(), s.id);
            EXPECT_EQ(Controller()->GetShownCode(), s.code);
            // The reset counts once before the first step.
            EXPECT_EQ(Controller()->GetStartOverCount() - before, s.startOvers);
            EXPECT_EQ(Controller()->GetChangedUnitCount(), 0) << "no unit is shown here";
        }
        // Stepping stores nothing: the stored sequences read back as they were.
        EXPECT_EQ(sequences.SaveSequences(), 0);
        EXPECT_EQ(XPath(settings->Document(), "/viewer_config/General/Mammo/Mammo_HP_Sequences"), stored);
    }

    // The grids' cells through the interface: a 2 x 4 record on two monitors.
    _MAMMO_LAYOUT_RECORD grid;
    grid.Rows = 2;
    grid.Columns = 4;
    IVMammoController* mammo = Controller();
    std::array<int, 4> rect{};
    mammo->GetCellRect(&grid, 6, 2, rect.data());
    EXPECT_EQ(rect, (std::array<int, 4>{0, 50, 50, 100}));
    EXPECT_EQ(mammo->GetCellMonitorOffset(&grid, 6, 2), 1);
    EXPECT_EQ(mammo->GetCellMonitorOffset(&grid, 6, 1), 0);
    EXPECT_TRUE(mammo->GetCellProperty(&grid, 6).IsEmpty());

    // Closed: the controller leaves slot 5029 first, the GUI controller goes back to the plug-in,
    // and a step moves nothing.
    const int handOvers = viewer.handOvers;
    // The viewer's own slot is emptied before any plug-in goes, whichever registered it.
    halvex::SetViewerObjectSlot(corbant::kViewerMammoController, Controller());
    units.UnloadPlugins();
    EXPECT_EQ(::GetViewerObject(static_cast<UINT>(corbant::kViewerMammoController)), nullptr);
    EXPECT_EQ(viewer.handOvers, handOvers + 1);
    EXPECT_EQ(GetViewerObjectAPI(corbant::kViewerMammoController), nullptr);
    EXPECT_TRUE(controllers.controllers.empty());
    const int at = sequences.GetCurrentStep();
    sequences.ApplySequenceStep(1, 1);
    EXPECT_EQ(sequences.GetCurrentStep(), at);
}

} // namespace mammoplugintest
