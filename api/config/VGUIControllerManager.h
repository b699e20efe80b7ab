// The GUI controller manager (viewer object 5004): the GUI controller of every module, keyed
// by module handle and owned from its registration, and the keeper of the toolbar presets of
// viewer_config/General/Toolbar_Preset (type 1 Simple_Toolbar, type 2 Advanced_Toolbar).
#pragma once

#include "api/config/VGUIController.h"
#include "api/host/CorbantExport.h"
#include "api/host/IVGUIControllerManager.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <utility>
#include <vector>

class CVToolboxData;
class CVToolboxDataManager;
class CStringArray;

class CORBANT_EXPORT CVGUIControllerManager : public IVGUIControllerManager {
public:
    CVGUIControllerManager();
    CVGUIControllerManager(const CVGUIControllerManager&) = delete;
    CVGUIControllerManager& operator=(const CVGUIControllerManager&) = delete;
    virtual ~CVGUIControllerManager();

    // 0, the controller neither kept nor freed, when the module already has one.
    int AddGUIController(HINSTANCE module, CVGUIController* controller) override;
    CVGUIController* GetGUIController(HINSTANCE module) override;
    // Hands the module's controller back (a plug-in takes its own before it is unloaded).
    CVGUIController* RemoveGUIController(HINSTANCE module) override;
    int GetGUIControllerSize() const { return static_cast<int>(m_controllers.size()); }
    // Null for an empty map; the last one at or past the count.
    CVGUIController* GetGUIController(int index);
    // The earlier names, kept for the layout manager: null past the count.
    int GetControllerCount() const { return GetGUIControllerSize(); }
    CVGUIController* GetControllerAt(int index);

    // High-priority controllers first.
    int MakeGUIData(int largeImages);
    int MakeToolboxData(CVToolboxDataManager* manager);
    int OnCmd(HWND window, HINSTANCE module, UINT command);
    int UnInitialize();

    // Generates the default presets (be_updated "0") or keeps and repairs the user's;
    // 0 without viewer_config/General.
    int Initialize();
    // The controllers' default presets that the simple toolbar lacks; 1 when one was added.
    int RegisterDefaultToolbar();

    // Loads the preset's toolboxes into the manager (the type's default with useDefault when
    // the name is not found); 0 without the type element.
    int GetToolbarPreset(CVToolboxDataManager* data, CString name, int type, int useDefault);
    int GetToolbarPresetInfo(int type, CStringArray& names);
    int GetNumOfToolbarPreset(int type);
    CString GetDefaultToolbarPreset(int type);
    CString GetContextToolbarPreset(const CString& kind);
    void ShowContextToolbar(int value, int kind);
    int IsContextToolbar(const CString& kind);
    int IsShowDisplayListPreset(const CString& name, int type);
    int IsShowOnlyMatcheHPlistPreset(const CString& name, int type);

    // Tools offered by more than one function unit, or moved between them. Names are module
    // file names ("ZeltoMPR.dll", or the platform's own "libZeltoMPR.so").
    void GetToolsFromOtherFU(CString& module, UINT& id);
    int IsSameTools(const CString& module1, UINT id1, const CString& module2, UINT id2);
    int ExistSameTools(const CString& module, UINT id);
    // Whether a loaded module of that name registered the button; the registry's own name of
    // the module in name when it did. Modules are never loaded here.
    int ProbeTool(CString& module, UINT id);

    // Editing the stored presets of toolbar type 1 or 2 with their roles (default of the
    // type; for type 1 also the 2D and mammography context toolbars and the exam-list flag).
    // Presets are found by their Name text; the toolboxes are read in order, neither kept nor
    // freed. 1, or 0 for a missing type element or preset (or, on adding, an existing name).
    int AddToolbarPreset(const std::vector<const CVToolboxData*>& toolboxes, int type, CString name, int asDefault,
                         int asContext, int asMammoContext, int showExamList, int onlyMatchedHP);
    int EditToolbarPreset(const std::vector<const CVToolboxData*>& toolboxes, int type, CString oldName,
                          CString newName, int asDefault, int asContext, int asMammoContext, int showExamList,
                          int onlyMatchedHP);
    int DeleteToolbarPreset(int type, CString name);

    // A protocol's own toolbar arrangement, kept in its Tool_Configurations element and the
    // Simple and Advanced preset names on the element itself. UpdateXML writes the manager's
    // per-monitor layout there; DownLoadXML fills the manager from it (from the modules'
    // defaults, written back, when the element has none). 1, or 0 on failure.
    int UpdateXML(CVToolboxDataManager* data, IXMLDOMNodePtr protocol);
    int DownLoadXML(CVToolboxDataManager* data, IXMLDOMNodePtr protocol);

private:
    int MakeToolboxXML(CVToolboxDataManager* data, IXMLDOMNodePtr parent);
    static void StoreTypeNode(int type, IXMLDOMNodePtr typeNode);
    static void MarkPresetsUpdated();
    int CorrectionFUToolbox(const CString& module, UINT id, IXMLDOMNodePtr item);
    bool ResolveTool(IXMLDOMNodePtr item, CString& module, UINT& id, bool& corrected);
    void LoadToolbox(IXMLDOMNodePtr toolbox, CVToolboxData& loaded, bool& corrected);
    void KeepPresets(IXMLDOMNodePtr preset, bool& stored);
    void RebuildPresets(IXMLDOMNodePtr preset);

    std::vector<std::pair<HINSTANCE, std::unique_ptr<CVGUIController>>> m_controllers;
};
