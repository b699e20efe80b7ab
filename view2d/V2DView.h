// The 2D view of a window pane: a grid of cells over the images of its parameter set. This is
// the view as far as the function unit and the action table use it: its layout, position,
// stored layout pair and the values the unit hands it, and the operations behind the 2D
// actions.
#pragma once

#include "api/render2d/VView.h"
#include "base/Types.h"

#include <cstdint>

class CVDataStudyInfo;
class CWnd;
class CV2DParamSet;

class CV2DView : public CVView {
public:
    explicit CV2DView(int kind);
    ~CV2DView() override;

    using CVView::SetPosition;

    int ReDrawView(int index) override;
    // The cell layout, which the parameter set takes as its page.
    int SetViewLayout(int rows, int cols, int flag) override;
    int ProcessCommand(UINT id) override { return 0; }
    int ProcessCommandUI(CCmdUI* cmdUI) override { return 0; }
    int BuildContextMenu() override { return 0; }
    // Tells the related parameter the view's rectangle (parameter 10115).
    void ReportPosition();
    // The stored layout pair (rows and cols the unit last gave).
    void SetDragOrigin(int rows, int cols);
    void GetDragOrigin(int& rows, int& cols) const;
    void ScrollByCells(int rows, int cols);
    void SelectComponent(int component, int flag) { m_selectedComponent = component; }
    void SetMonitorCols(int cols) { m_monitorCols = cols; }
    void SetCellPair(int first, int second);
    void SetSingleCellMode(int on) { m_singleCell = on; }
    void SetSyncValue(int value) { m_syncValue = value; }
    int GetFirstVisibleIndex() const { return m_firstVisible; }
    void SetFirstVisibleIndex(int index) { m_firstVisible = index; }
    int GetAlternateFlag() const { return m_alternate; }
    void SetAlternateFlag(int flag) { m_alternate = flag; }
    // The cursor of a tool belongs to the view's tools, which are not here yet.
    void ChangeCursor(UINT group, UINT state) {}

    void ResetView();
    void HideView() { Hide(); }
    void StopCineControl() { PrepareCineControl(0, 0); }
    void RefreshCine() { RefreshCineControl(1); }
    // Operations that need the study list, the teaching file or the data layout of the pane,
    // which this view does not reach yet: each answers 0.
    int RequestCurrentImages() { return 0; }
    int SendToTeachingFile() { return 0; }
    int SetDataLayout(int value) { return 0; }
    int CmdExcute(int command) { return 0; }

    // The parameter set of the view's relation (the unit's when no relation manager answers).
    CV2DParamSet* GetRelatedParamSet();
    // The study of the view's data; null without one.
    virtual CVDataStudyInfo* GetViewStudy();
    // The pane's tool window, null without one.
    CWnd* GetRelatedToolWindow();

    int GetRedrawCount() const { return m_redraws; }
    int GetMonitorCols() const { return m_monitorCols; }
    void GetCellPair(int& first, int& second) const;
    int GetSingleCellMode() const { return m_singleCell; }
    int GetSyncValue() const { return m_syncValue; }

    // The actions of the action table (count, value).
    int ActionAutoWindowing(UINT count, int value);
    int ActionNextPage(UINT count, int value);
    int ActionPrevPage(UINT count, int value);
    int ActionLevelDown(UINT count, int value);
    int ActionLevelUp(UINT count, int value);
    int ActionWidthDown(UINT count, int value);
    int ActionWidthUp(UINT count, int value);
    int ActionZoomIn(UINT count, int value);
    int ActionZoomOut(UINT count, int value);
    int ActionFirstImage(UINT count, int value);
    int ActionLastImage(UINT count, int value);
    int ActionScrollTool(UINT count, int value);
    int ActionToggleDemographic(UINT count, int value);
    int ActionSharpenMore(UINT count, int value);
    int ActionSharpenLess(UINT count, int value);
    int ActionSmoothMore(UINT count, int value);
    int ActionSmoothLess(UINT count, int value);
    int ActionToggleSingleCell(UINT count, int value);
    int ActionEmpty(UINT count, int value);
    int ActionCopyToClipboardImageOnly(UINT count, int value) { return 0; }
    int ActionCopyToClipboardImageSet(UINT count, int value) { return 0; }
    int ActionCopyToClipboardAsShown(UINT count, int value) { return 0; }
    int ActionCopyToClipboardMonitor(UINT count, int value) { return 0; }
    int ActionCopyToClipboardAllScreen(UINT count, int value) { return 0; }
    int ActionCopyToClipboardRegion(UINT count, int value) { return 0; }
    int ActionCalibrationTool(UINT count, int value);
    int ActionCalibrationMode(UINT count, int value);
    int ActionPrevSequence(UINT count, int value) { return -1; }
    int ActionNextSequence(UINT count, int value) { return -1; }
    int ActionSequenceMode(UINT count, int value) { return -1; }
    int ActionTogglePointer(UINT count, int value);
    int ActionOpenWaveform(UINT count, int value) { return 0; }
    int ActionImageMarker(UINT count, int value);
    int ActionSyncAll(UINT count, int value);
    int ActionAlignSync(UINT count, int value);
    int ActionExportJpeg(UINT count, int value) { return 0; }
    int ActionToolWindowDisplay(UINT count, int value);
    int ActionInvert(UINT count, int value);
    int ActionPrevRow(UINT count, int value);
    int ActionNextRow(UINT count, int value);
    int ActionPrevImage(UINT count, int value);
    int ActionNextImage(UINT count, int value);
    int ActionCellLayout1(UINT count, int value) { return ChangeCellLayout(1); }
    int ActionCellLayout2(UINT count, int value) { return ChangeCellLayout(2); }
    int ActionCellLayout3(UINT count, int value) { return ChangeCellLayout(3); }
    int ActionCellLayout4(UINT count, int value) { return ChangeCellLayout(4); }
    int ActionCellLayout5(UINT count, int value) { return ChangeCellLayout(5); }
    int ActionCellLayout6(UINT count, int value) { return ChangeCellLayout(6); }
    int ActionCellLayout7(UINT count, int value) { return ChangeCellLayout(7); }
    int ActionCellLayout8(UINT count, int value) { return ChangeCellLayout(8); }
    int ActionCellLayout9(UINT count, int value) { return ChangeCellLayout(9); }
    int ActionCellLayout10(UINT count, int value) { return ChangeCellLayout(10); }
    int ActionToggleSync(UINT count, int value);
    int ActionArchivePresentation(UINT count, int value) { return SetPresentationSource(0); }
    int ActionStudyPresentation(UINT count, int value) { return SetPresentationSource(1); }
    int ActionCopyPatientID(UINT count, int value);
    int ActionToggleOverlay(UINT count, int value);
    int ActionSaveMovie(UINT count, int value);
    int ActionKeyImage(UINT count, int value);
    int ActionCriticalResult(UINT count, int value);
    int ActionSaveImage(UINT count, int value) { return 0; }
    int ActionCapture409(UINT count, int value) { return RunCommand(409); }
    int ActionCapture410(UINT count, int value) { return RunCommand(410); }
    int ActionCapture411(UINT count, int value) { return RunCommand(411); }
    int ActionCapture412(UINT count, int value) { return RunCommand(412); }
    int ActionCapture413(UINT count, int value) { return RunCommand(413); }
    int ActionCapture415(UINT count, int value) { return RunCommand(415); }
    int ActionCapture414(UINT count, int value) { return RunCommand(414); }

private:
    int CurrentImage(CV2DParamSet* set);
    int MoveBy(CV2DParamSet* set, int distance);
    int ChangeRequest(CV2DParamSet* set, int value, UINT target, int index);
    int ZoomStep(int step);
    int Filter(int type, int strengthStep);
    int SelectTool(UINT group, UINT state, int value);
    int ChangeCellLayout(int n);
    int SetPresentationSource(int value);
    int RunCommand(int command);

    int m_dragRows = 1;
    int m_dragCols = 1;
    int m_selectedComponent = -1;
    int m_monitorCols = 1;
    int m_pairFirst = 0;
    int m_pairSecond = 0;
    int m_singleCell = 0;
    int m_syncValue = 0;
    int m_firstVisible = 0;
    int m_alternate = 0;
    int m_redraws = 0;
};
