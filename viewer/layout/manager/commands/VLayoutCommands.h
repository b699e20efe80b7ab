// The layout manager's long commands: the data commands, splitting, maximising and placing series,
// mammography grids, the image-set presets and captures.
#pragma once

#include "viewer/layout/VLayoutManager.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

class CVLayoutCore;

class HALVEX_EXPORT CVLayoutCommands {
public:
    CVLayoutCommands(CVLayoutManager& manager, CVLayoutCore& core);
    CVLayoutCommands(const CVLayoutCommands&) = delete;
    CVLayoutCommands& operator=(const CVLayoutCommands&) = delete;

private:
    // Applying an image-set preset to one monitor: what the steps share.
    struct PresetRelay {
        int monitor = 0;
        bool fill = false;
        int before = 0;
        int after = 0;
        int active = -1;
        bool activeRemoved = false;
        int first = 0;
        int end = 0;
        CVDataStudyInfo* study = nullptr;
        int next = 0;
    };
    struct MammoRange {
        int first = 0;
        int last = -1;
        int firstVM = -1;
        int lastVM = -1;
        int span = 1;
    };

public:
    int DoCommand(UINT id, void* p1, void* p2, void* p3);
    int ApplyDataLayout(UINT command, void* p1, void* p2, void* p3);

    // Command 8400: the preset's grid on the monitors of the exam under the cursor, each cell
    // given its exam by the cell's prior selector. Command 8403: one cell per placement. 2 when
    // laid out, 0 without a dedicated function, a grouped study, the mammography controller or
    // virtual monitors on the chosen monitors, -1 without the exam.
    int ApplyMammoLayoutPreset(const _MAMMO_LAYOUT_RECORD* record);
    int ApplyMammoLayout(const std::vector<_MAMMO_PLACEMENT>* placements, const _MAMMO_LAYOUT_RECORD* record);
    void ApplyDataMammoLayoutPreset(CVDataStudyInfo* exam, const _MAMMO_LAYOUT_RECORD* record, const CString& modality,
                                    int firstVM, int lastMonitor);
    void GivePaneIDs(CVVirtualMonitor* monitor, int index);

    // Grabs the rectangle of the screen into the current capture set and the bitmap; 0 when
    // nothing was captured.
    int CaptureScreenRect(int kind, RECT area, CBitmap* bitmap);
    int Capture(void* p1, void* p2, void* p3);

private:
    int ForwardToAll(UINT id, void* p1, void* p2);
    int ForwardToActive(UINT id, void* p1, void* p2);

    // The commands of one area; none when the id is not theirs.
    std::optional<int> DoFrameCommand(UINT id, void* p1, void* p2, void* p3);
    std::optional<int> DoMonitorCommand(UINT id, void* p1, void* p2, void* p3);
    std::optional<int> DoPaneCommand(UINT id, void* p1, void* p2, void* p3);
    int MonitorAreaChanged(void* p1, void* p2, void* p3);
    void SelectStudyTab(void* p1, void* p2);
    void RedrawViewedThumbnails(void* p1, void* p2, void* p3);
    void ResetPane(void* p1, void* p2);
    void SaveSeriesMovie(UINT id, void* p1, void* p2, const POINT* point);
    void ActivateVirtualMonitor(int index, int flag);
    void CrossLink(void* p1, void* p2);
    void Hover(void* p1, void* p2);
    void ActiveDataChanged(void* p1, void* p2);
    void ReportActiveStudy(CVVirtualMonitor* monitor);
    void LoadingProgress(UINT id, void* p1, void* p2);
    void ReopenThumbnails(CVDataStudyInfo* study);
    CVViewerFrm* FrameUnderPoint(const POINT* point) const;
    void DataCrossLinkAll(void* p1, void* p2);
    void DataCrossLinkMonitor(void* p1, void* p2, void* p3);
    void DataToggleThumbnailBars();
    void DataRemoveRelatedExam(void* p1, void* p2, void* p3);
    void DataSelectProtocol(void* p1, void* p2);
    void DataStepAtCursor(void* p1);
    void DataShiftSeries(void* p1, void* p2);
    void DataDropSeries(void* p1, void* p2);

    // 0 when the virtual monitor has no entry on the monitor, 1 when the series was placed,
    // 2 when it shows the series already.
    int DropSeriesOn(CVVirtualMonitor* monitor, int monitorIndex, const CString& seriesUID, bool active);

    // The series loaded into the virtual monitor, its combined view prepared first (the 2D
    // unit's combine state reset when asked).
    void PlaceSeries(CVVirtualMonitor* monitor, const CString& studyUID, const CString& seriesUID, bool resetCombine);

    // The placing commands of one virtual monitor and their shared steps.
    void PrepareCombinedView(CVVirtualMonitor* monitor, CVDataStudyInfo* study, CVDataSeriesInfo* series,
                             bool resetCombine);
    void ActivatePlaced(int index);
    void DataDragSeriesToMonitor(void* p1, void* p2, void* p3);
    void DataShowNthSeries(void* p1, void* p2);
    CVVirtualMonitor* ImageTarget(UINT command, void* p2, void* p3, int& index) const;
    void DataPlaceImage(UINT command, void* p1, void* p2, void* p3);
    bool MoveToImage(CVVirtualMonitor* target, CVDataInstanceInfo* image);
    void DataShowImageRecord(UINT command, void* p1, void* p2, void* p3);
    void AfterLastVirtualMonitor();
    void NotifyShownExamButtons();
    void DataApplyISPreset(UINT command, void* p1, void* p2);
    void KeepOrRemoveCollected(const std::vector<int>& collected, PresetRelay& relay, bool wasChoice);
    int RenumberAfterPreset(const PresetRelay& relay);
    void CreatePresetVirtualMonitors(PresetRelay& relay);
    void FillPresetVirtualMonitor(CVVirtualMonitor* created, PresetRelay& relay);
    void FinishFilledPreset(const PresetRelay& relay, int carried);
    bool AllPanesIdle() const;
    void DataCellLayout(void* p1, void* p2);
    void DataMoveBetweenMonitors(void* p1, void* p2, void* p3);
    CVVirtualMonitor* VirtualMonitorAtScreenPoint(POINT point, int& index) const;
    void DataResetMonitor(void* p1);
    void DataReopenChanged(void* p1);
    void DataValueToShownUnits(void* p1);
    void DataToggleThumbnailMode();
    void DataTogglePanel(int which);
    void DataToggleFullScreen();
    int SplitMonitor(const POINT* point, const _SPLITPRESETINFO* preset);
    void MaximiseVirtualMonitor(int index, const int* restoreOnly);
    void MaximiseByPane(CVWindowPane* pane, const int* expand);
    void RestoreDisplaySet(int index);

    // The screen of the current protocol's image set before its first one with a "MAMMO" box;
    // -1 when there is none.
    int FindScreenBeforeMammoBoxes();
    MammoRange FindMammoRange(int cursorMonitor, int used, int reserved, int span, int maxGap) const;
    void PlaceFramesForMammo(const CString& screens, int used, bool keepList);
    void ReleaseMammoRange(const MammoRange& range);
    void BuildMammoGrid(const MammoRange& range, const _MAMMO_LAYOUT_RECORD& record, IVMammoController& mammo,
                        const std::vector<CString>& properties);
    void ClearMammoThumbnails(int first, int last);
    CVDataStudyInfo* ChooseMammoExam(CVDataStudyInfo& shown);
    int DoMammoCommand(UINT id, void* p1, void* p2, void* p3);
    void SwitchMonitorUnit(const CString& name, const POINT& point);
    void StepMammoPriors(int direction, CString modality);
    int NextMammoExam(CVDataStudyInfo* current, const CString& shown, int direction, const CString& modality) const;
    CArrayWindowPane PanesOf(int index) const;
    void RefreshToolboxButtons(std::initializer_list<int> codes);
    void ChooseSplitExam(CVDataStudyInfo* current, int selector, const CString& filter, CString& study,
                         CString& series, int& openResult);
    bool IsAnyUnitLoading();
    void HideVirtualMonitor(CVVirtualMonitor* monitor, int index);
    void ReapplyCellLayout(CVVirtualMonitor* monitor);
    void SetSingleLayoutBoxes(int monitor, bool single);
    int ZoomOfMonitor(int monitor) const;
    void FillMonitor(CVVirtualMonitor* target, int monitor);
    void PlaceMaximisedPanes(CVVirtualMonitor* target, int index);
    void RedrawFrameOfMonitor(int monitor);
    RECT CaptureArea(int kind) const;
    int CapturePresentation(int kind);
    std::unique_ptr<CDcmObject> ActiveImageAttributes();
    void ShowCapturePresentation(const CString* studyUID);

private:
    CVLayoutManager& m_manager;
    CVLayoutCore& m_core;
};
