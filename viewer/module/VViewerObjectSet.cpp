/*
 * Holds the viewer's managers in one Objects struct, publishes most of them in numbered slots, and
 * hands out plain references through accessors. Building the set builds Objects first, then fills
 * the slots, then hands the loader notifier over to the data manager; destroying it empties the
 * slots before the objects go. Member order in Objects is therefore both the start order and,
 * reversed, the shutdown order. The layout, plug-in and data managers are references to
 * singletons, so this struct neither builds nor destroys them.
 */
#include "viewer/module/VViewerObjectSet.h"

#include "api/render2d/VAnnotateClipboard.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VTICManager.h"
#include "api/annotation/VVolumeMeasureManager.h"
#include "api/config/VGUIControllerManager.h"
#include "api/config/VGUIDataManager.h"
#include "api/config/VToolboxDataManager.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/render3d/VGPUManager.h"
#include "api/render3d/VBasicSegmentExManager.h"
#include "base/CString.h"
#include "api/render3d/VSculptManager.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VDataManipulator.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/module/VUlvant.h"
#include "viewer/module/ViewerObject.h"
#include "viewer/options/VPropertyManager.h"
#include "viewer/protocol/VHPManager.h"
#include "viewer/toolbox/VActionHistoryManager.h"
#include "viewer/toolbox/VFUManager.h"
#include "viewer/toolbox/VViewerToolboxDataManager.h"
#include "viewer/actions/VSysHotKeyActionProcessor.h"
#include "viewer/actions/VUIMapManager.h"
#include "viewer/viewmodel/VPresentationStateManager.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/viewmodel/VScoutManager.h"
#include "viewer/viewmodel/VSimpleViewManager.h"

namespace viewer_object_set {

// Traces the object before it as built, and as destroyed just before it goes.
struct Mark {
    // Only the pointer is kept and the destructor prints it again, so the name must outlive the
    // mark. The string literals passed below do.
    explicit Mark(const wchar_t* name) : name(name) { ZeltoTraceEx(L"[ Halvex ] %s built\n", name); }
    ~Mark() { ZeltoTraceEx(L"[ Halvex ] %s destroyed\n", name); }
    const wchar_t* name;
};

} // namespace viewer_object_set

// Members in the order the library builds them; each followed by its mark.
struct CVViewerObjectSet::Objects {
    using Mark = viewer_object_set::Mark;

    // Built first and destroyed last. This object and mammoSequences have no slot in Register, so
    // the set offers them through HotKeyActions() and MammoHPSequences() alone.
    CVSysHotKeyActionProcessor hotKeys;
    Mark hotKeysMark{L"CVSysHotKeyActionProcessor"};
    CVMammoHPSeqManager mammoSequences;
    Mark mammoSequencesMark{L"CVMammoHPSeqManager"};
    // Entry 5 doubles as the fallback of OutsideText, which also repeats the size 7 as a literal.
    // Adding, removing or moving an entry means changing that method too.
    CString outside[7] = {L"Bin-w32", L"Bin-x64", L"BrindalMain.exe", L"ZeltoBroker\\ZeltoBroker.exe",
                          L"ZeltoDSUpdate.exe", L"", L"1.0"};

    CVDataManipulator dataManipulator;
    Mark dataManipulatorMark{L"CVDataManipulator"};
    CVRelationManager relationManager;
    Mark relationManagerMark{L"CVRelationManager"};
    // The layout manager and the data manager are their own singletons, first reached here.
    CVLayoutManager& layoutManager = CVLayoutManager::Instance();
    // Because the member before it is a reference, this mark's destroyed trace shows when the set
    // lets go of the manager, not when the singleton itself ends. The same holds for the marks of
    // the plug-in manager and the data manager.
    Mark layoutManagerMark{L"CVLayoutManager"};
    CVGUIControllerManager guiControllerManager;
    Mark guiControllerManagerMark{L"CVGUIControllerManager"};
    CVGUIDataManager guiDataManager;
    Mark guiDataManagerMark{L"CVGUIDataManager"};
    CVViewerToolboxDataManager toolboxDataManager;
    // The trace carries the base class name, the type that ToolboxDataManager() returns, while the
    // object itself is a CVViewerToolboxDataManager.
    Mark toolboxDataManagerMark{L"CVToolboxDataManager"};
    // The plug-in manager is its own singleton; it is first reached here.
    CVFUManager& fuManager = CVFUManager::Instance();
    Mark fuManagerMark{L"CVFUManager"};
    CVHPManager hpManager;
    Mark hpManagerMark{L"CVHPManager"};
    CVDataManager& dataManager = CVDataManager::Instance();
    Mark dataManagerMark{L"CVDataManager"};
    CVStateVariablesManager stateVariablesManager;
    Mark stateVariablesManagerMark{L"CVStateVariablesManager"};
    CVPropertyManager propertyManager;
    Mark propertyManagerMark{L"CVPropertyManager"};
    CVMeasureCalculator measureCalculator;
    Mark measureCalculatorMark{L"CVMeasureCalculator"};
    CVSculptManager sculptManager;
    Mark sculptManagerMark{L"CVSculptManager"};
    CVUlvant ulvant;
    Mark ulvantMark{L"CVUlvant"};
    CVActionHistoryManager actionHistoryManager;
    Mark actionHistoryManagerMark{L"CVActionHistoryManager"};
    CVUIMapManager uiMapManager;
    Mark uiMapManagerMark{L"CVUIMapManager"};
    CVSimpleViewManager simpleViewManager;
    Mark simpleViewManagerMark{L"CVSimpleViewManager"};
    CVPresentationStateManager presentationStateManager;
    Mark presentationStateManagerMark{L"CVPresentationStateManager"};
    CVScoutManager scoutManager;
    Mark scoutManagerMark{L"CVScoutManager"};
    CVLoader loader;
    Mark loaderMark{L"CVLoader"};
    CVBasicSegmentExManager basicSegmentExManager;
    Mark basicSegmentExManagerMark{L"CVBasicSegmentExManager"};
    CVAnnotateClipboard annotateClipboard;
    Mark annotateClipboardMark{L"CVAnnotateClipboard"};
    CVGPUManager gpuManager;
    Mark gpuManagerMark{L"CVGPUManager"};
    CVVolumeMeasureManager volumeMeasureManager;
    Mark volumeMeasureManagerMark{L"CVVolumeMeasureManager"};
    CVTICManager ticManager;
    Mark ticManagerMark{L"CVTICManager"};

    CString spare[2];

    // The viewer-object ids and their objects.
    void Register(bool fill)
    {
        // The slots hold untyped pointers, so a reader must cast back to exactly the type stored
        // here. Where an entry casts to an IV interface, the stored address is that of the
        // interface part, which can differ from the object's own address when a class has several
        // bases. The ids follow no order and need none, but each may appear once only. 5009, 5010,
        // 5015, 5026 and 5029 are not filled here.
        const struct {
            UINT id;
            void* object;
        } slots[] = {
            {5028, &dataManipulator},
            {5002, static_cast<IVRelationManager*>(&relationManager)},
            {5001, static_cast<IVLayoutManager*>(&layoutManager)},
            {5004, &guiControllerManager},
            {5005, &guiDataManager},
            {5006, &toolboxDataManager},
            {5003, static_cast<IVFUManager*>(&fuManager)},
            {5011, &hpManager},
            {5012, static_cast<IVDataManager*>(&dataManager)},
            {5007, &stateVariablesManager},
            {5008, static_cast<IVPropertyManager*>(&propertyManager)},
            {5013, &measureCalculator},
            {5014, &sculptManager},
            {5017, static_cast<IVUlvant*>(&ulvant)},
            {5019, static_cast<IVActionHistoryManager*>(&actionHistoryManager)},
            {5018, static_cast<IVUIMapManager*>(&uiMapManager)},
            {5020, static_cast<IVSimpleViewManager*>(&simpleViewManager)},
            {5021, &presentationStateManager},
            {5022, static_cast<IVScoutManager*>(&scoutManager)},
            {5023, static_cast<IVLoader*>(&loader)},
            {5016, &basicSegmentExManager},
            {5024, &annotateClipboard},
            {5025, static_cast<IVGPUManager*>(&gpuManager)},
            {5027, &volumeMeasureManager},
            {5030, &ticManager},
        };
        // One table serves both directions, so an id added above is also cleared at shutdown. With
        // fill false, each slot gets null.
        for (const auto& slot : slots)
            halvex::SetViewerObjectSlot(slot.id, fill ? slot.object : nullptr);
    }
};

namespace viewer_object_set {

// Built by the library's static initialisation, not on first use. C++ sets no order between the
// statics of different source files, so a static initialiser elsewhere cannot count on this set
// being ready.
CVViewerObjectSet g_set;

} // namespace viewer_object_set

// Returns the global as it is and builds nothing on demand.
CVViewerObjectSet& CVViewerObjectSet::Get()
{
    return viewer_object_set::g_set;
}

// All members are complete before the body runs, so the addresses put into the slots are valid.
// The reverse also matters: while a manager is being constructed the slots are not yet filled by
// this set, so its constructor cannot find its neighbours by id. A second set would overwrite the
// same slots and null them when it goes.
CVViewerObjectSet::CVViewerObjectSet() : m_objects(std::make_unique<Objects>())
{
    m_objects->Register(true);
    // Image stores stay alive until the data manager has delivered their notifications.
    CVLoaderNotifier::GetNotifier()->HandOverTo(&m_objects->dataManager);
}

// Defined here because the unique_ptr needs the full Objects type to delete it, and the header
// only declares that type.
CVViewerObjectSet::~CVViewerObjectSet()
{
    // The body runs before m_objects is released, so the slots are emptied while the objects they
    // point to still exist.
    m_objects->Register(false);
}

// The accessors read m_objects without a check, since it is set for the whole life of the set. The
// references they return stay owned by the set or by the singleton, and callers must not delete
// them.
CVSysHotKeyActionProcessor& CVViewerObjectSet::HotKeyActions() { return m_objects->hotKeys; }
CVMammoHPSeqManager& CVViewerObjectSet::MammoHPSequences() { return m_objects->mammoSequences; }
const CString& CVViewerObjectSet::OutsideText(int index) const
{
    // Index 1 gives L"Bin-x64", while -1 and 7 both give entry 5, so the returned reference is
    // valid for any index.
    return m_objects->outside[index >= 0 && index < 7 ? index : 5];
}
CVDataManipulator& CVViewerObjectSet::DataManipulator() { return m_objects->dataManipulator; }
CVRelationManager& CVViewerObjectSet::RelationManager() { return m_objects->relationManager; }
// The same object as CVLayoutManager::Instance(), so both ways of reaching it share one state.
// FUManager() and DataManager() work alike.
CVLayoutManager& CVViewerObjectSet::LayoutManager() { return m_objects->layoutManager; }
CVGUIControllerManager& CVViewerObjectSet::GUIControllerManager() { return m_objects->guiControllerManager; }
CVGUIDataManager& CVViewerObjectSet::GUIDataManager() { return m_objects->guiDataManager; }
CVToolboxDataManager& CVViewerObjectSet::ToolboxDataManager() { return m_objects->toolboxDataManager; }
CVFUManager& CVViewerObjectSet::FUManager() { return m_objects->fuManager; }
CVHPManager& CVViewerObjectSet::HPManager() { return m_objects->hpManager; }
CVDataManager& CVViewerObjectSet::DataManager() { return m_objects->dataManager; }
CVStateVariablesManager& CVViewerObjectSet::StateVariablesManager() { return m_objects->stateVariablesManager; }
CVPropertyManager& CVViewerObjectSet::PropertyManager() { return m_objects->propertyManager; }
CVMeasureCalculator& CVViewerObjectSet::MeasureCalculator() { return m_objects->measureCalculator; }
CVSculptManager& CVViewerObjectSet::SculptManager() { return m_objects->sculptManager; }
CVUlvant& CVViewerObjectSet::Ulvant() { return m_objects->ulvant; }
CVActionHistoryManager& CVViewerObjectSet::ActionHistoryManager() { return m_objects->actionHistoryManager; }
CVUIMapManager& CVViewerObjectSet::UIMapManager() { return m_objects->uiMapManager; }
CVSimpleViewManager& CVViewerObjectSet::SimpleViewManager() { return m_objects->simpleViewManager; }
CVPresentationStateManager& CVViewerObjectSet::PresentationStateManager()
{
    return m_objects->presentationStateManager;
}
CVScoutManager& CVViewerObjectSet::ScoutManager() { return m_objects->scoutManager; }
CVLoader& CVViewerObjectSet::Loader() { return m_objects->loader; }
CVBasicSegmentExManager& CVViewerObjectSet::BasicSegmentExManager() { return m_objects->basicSegmentExManager; }
CVAnnotateClipboard& CVViewerObjectSet::AnnotateClipboard() { return m_objects->annotateClipboard; }
CVGPUManager& CVViewerObjectSet::GPUManager() { return m_objects->gpuManager; }
CVVolumeMeasureManager& CVViewerObjectSet::VolumeMeasureManager() { return m_objects->volumeMeasureManager; }
CVTICManager& CVViewerObjectSet::TICManager() { return m_objects->ticManager; }

int CVViewerObjectSet::UnInitializeGUIData()
{
    // The destructor does not call this, so shutting down the GUI data is a separate step to take
    // while the set still lives.
    return m_objects->guiDataManager.UnInitialize();
}

int CVViewerObjectSet::InitializeToolboxData()
{
    // The constructor only builds the toolbox data manager; its start waits for this call, whose
    // result is passed on unchanged.
    return m_objects->toolboxDataManager.Initialize();
}
