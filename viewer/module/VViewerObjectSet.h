// The viewer library's service singletons, built when the library loads in a fixed order and
// destroyed in the reverse order when it unloads; each viewer object also fills its slot of
// the viewer-object lookup.
#pragma once

#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <memory>

class CVActionHistoryManager;
class CVAnnotateClipboard;
class CVBasicSegmentExManager;
class CVDataManager;
class CVDataManipulator;
class CVFUManager;
class CVGPUManager;
class CVGUIControllerManager;
class CVGUIDataManager;
class CVHPManager;
class CVLayoutManager;
class CVLoader;
class CVMammoHPSeqManager;
class CVMeasureCalculator;
class CVPresentationStateManager;
class CVPropertyManager;
class CVRelationManager;
class CVScoutManager;
class CVSculptManager;
class CVSimpleViewManager;
class CVStateVariablesManager;
class CVSysHotKeyActionProcessor;
class CVTICManager;
class CVToolboxDataManager;
class CVUIMapManager;
class CVUlvant;
class CVVolumeMeasureManager;


class HALVEX_EXPORT CVViewerObjectSet {
public:
    // The library's one set.
    static CVViewerObjectSet& Get();

    CVViewerObjectSet();
    ~CVViewerObjectSet();
    CVViewerObjectSet(const CVViewerObjectSet&) = delete;
    CVViewerObjectSet& operator=(const CVViewerObjectSet&) = delete;

    CVSysHotKeyActionProcessor& HotKeyActions();
    CVMammoHPSeqManager& MammoHPSequences();
    // The hand-over to the outside 3D workstation: its folders, programs and version.
    const CString& OutsideText(int index) const;

    CVDataManipulator& DataManipulator();
    CVRelationManager& RelationManager();
    CVLayoutManager& LayoutManager();
    CVGUIControllerManager& GUIControllerManager();
    CVGUIDataManager& GUIDataManager();
    CVToolboxDataManager& ToolboxDataManager();
    CVFUManager& FUManager();
    CVHPManager& HPManager();
    CVDataManager& DataManager();
    CVStateVariablesManager& StateVariablesManager();
    CVPropertyManager& PropertyManager();
    CVMeasureCalculator& MeasureCalculator();
    CVSculptManager& SculptManager();
    CVUlvant& Ulvant();
    CVActionHistoryManager& ActionHistoryManager();
    CVUIMapManager& UIMapManager();
    CVSimpleViewManager& SimpleViewManager();
    CVPresentationStateManager& PresentationStateManager();
    CVScoutManager& ScoutManager();
    CVLoader& Loader();
    CVBasicSegmentExManager& BasicSegmentExManager();
    CVAnnotateClipboard& AnnotateClipboard();
    CVGPUManager& GPUManager();
    CVVolumeMeasureManager& VolumeMeasureManager();
    CVTICManager& TICManager();

    // The GUI data and toolbox data stand-ins' shutdown and start.
    int UnInitializeGUIData();
    int InitializeToolboxData();

private:
    struct Objects;
    std::unique_ptr<Objects> m_objects;
};
