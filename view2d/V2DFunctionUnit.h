// The function unit "2D": the object the viewer shell places into a window pane to show series
// and images as a grid of cells. It owns one view, one renderer, one parameter set and one tool
// window, keeps the layout and display values the shell hands it, and turns the shell's
// numbered commands into calls on them. Its property text (root FU_Property) carries the
// pane's layout in layouts and hanging protocols.
#pragma once

#include "api/render2d/VFunctionUnit.h"
#include "base/CString.h"
#include "base/Types.h"

#include <memory>

class CV2DParamSet;
class CV2DRenderer;
class CV2DView;
class CVWnd2DFUTool;
class IV2DUnitExtension;

class CV2DFunctionUnit : public CVFunctionUnit {
public:
    explicit CV2DFunctionUnit(CVDisplay* display);
    ~CV2DFunctionUnit() override;

    int GetValue(std::uint64_t id, void* value, void* extra) override;
    int SetValue(std::uint64_t id, void* value, void* extra) override;
    int SetRelation(int relationKey, int reserved) override;
    int ShowFU() override;
    int HideFU() override;
    int ResetFU() override;
    int RefreshFU() override;
    int ResetFUParam() override;
    int AttachAddOnParam(IVParameter* param) override;
    int DetachAddOnParam(IVParameter* param) override;
    CWnd* GetToolWindow(CWnd* parent) override;
    int SaveFUPS(CVPresentationStateAgent* agent) override;
    int LoadFUPS(CVPresentationStateAgent* agent) override;
    int LoadLayoutInfo(CVPresentationStateAgent* agent) override;
    int SaveLayoutInfo(CVPresentationStateAgent* agent) override;
    // The node is an IXMLDOMNodePtr* of the demo folder's description.
    int SaveFUToDemoFolder(void* node) override;
    int LoadFUToDemoFolder(void* node) override;
    int SaveLayoutInfoToDemoFolder() override { return 2; }
    int LoadLayoutInfoToDemoFolder() override { return 2; }
    int UpdateFUPSToData() override;
    int UpdateFUFromDataToPS() override;
    int IsNeedBookmarkForVolumeData() override { return 0; }
    int SetXMLProperty(CString text) override;
    CString GetXMLProperty() override;

    CV2DParamSet* GetParamSet() const { return m_paramSet.get(); }
    CV2DView* Get2DView() const { return m_view.get(); }
    CVWnd2DFUTool* GetTool() const { return m_tool.get(); }
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }
    SIZE GetMonitorCounts() const { return m_monitors; }
    int GetFirstImageIndex() const { return m_firstImage; }
    int GetPagePrefix() const { return m_pagePrefix; }
    int GetSyncFlag() const { return m_syncFlag; }

private:
    void SendDisplayRecord(int firstImage);
    void TellToolLayout(UINT what, int rows, int cols, int on);
    int ApplyPropertyText(void* in, void* in2);
    int ApplyLayoutInfo(void* in, void* in2);
    int ApplyRendererValue(void* in, void* in2);
    int ApplySingleCell(void* in, void* in2);
    int ApplyPosition(void* in, void* in2);
    int SetFirstImage(void* in, void* in2);
    int MoveToImage(void* in);
    int SetSyncFlag(void* in);
    int ViewCommand(std::uint64_t id, void* in);
    bool ToolIsWindow() const;
    void ResetPropertyDefaults();
    int ReadParamInt(UINT paramId, int paramIndex, int fallback);

    // Owned; the base unit only points to them. Declared so that they go in the order the
    // unit has always freed them: the tool window, the parameter set, the view, the renderer.
    std::unique_ptr<CV2DRenderer> m_renderer;
    std::unique_ptr<CV2DView> m_view;
    std::unique_ptr<CV2DParamSet> m_paramSet;
    std::unique_ptr<CVWnd2DFUTool> m_tool;
    // What the plug-in that made this unit its own added (value kUnitExtension); it goes
    // before the rest of the unit.
    std::unique_ptr<IV2DUnitExtension> m_extension;

    int m_mode = 1;
    int m_rows = -1;
    int m_cols = -1;
    int m_windowLevel = 0;
    int m_windowWidth = 0;
    int m_zoom = 0;
    int m_filterType = 5;
    int m_filterStrength = 0;
    SIZE m_savedLayout = {0, 0};
    int m_sortOption = 10;
    SIZE m_monitors = {1, 1};
    int m_relationKey = -1;
    int m_syncFlag = 0;
    int m_autoPresentation = 0;
    int m_overlay = 1;
    int m_rotateType = 0;
    int m_value5727 = -1;
    int m_firstImage = 0;
    int m_pagePrefix = 0;
    int m_displayPageType = 0;
    int m_displayPageLocation = 0;
};
