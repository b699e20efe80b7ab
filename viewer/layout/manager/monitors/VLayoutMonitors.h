// The layout manager's monitors: the frames over the screens, studies shown per monitor, the
// multi-patient mode, automatic loading, the monitor forms of the thumbnail reset and the resize mode.
#pragma once

#include "viewer/layout/VLayoutManager.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

class CVLayoutCore;

class HALVEX_EXPORT CVLayoutMonitors {
public:
    CVLayoutMonitors(CVLayoutManager& manager, CVLayoutCore& core);
    CVLayoutMonitors(const CVLayoutMonitors&) = delete;
    CVLayoutMonitors& operator=(const CVLayoutMonitors&) = delete;

private:
    // What differs between the open of a study and the change of display mode.
    struct MultiPatientRun {
        bool onModeChange = false;
        bool moreMonitors = false;
        int worklist = -1;
        int used = 0;
    };

    // How the monitor forms of the thumbnail reset differ.
    struct MonitorRelayout {
        bool showByRelatedExam = true;
        bool cineModes = false;
        bool notifyHost = false;
        bool byThumbnail = false;
        CString seriesUID;
        CString seriesKey;
    };

public:
    void RollbackMergedMonitor();
    int IsAutoLoadingInAnyMonitor();
    void SetAutoLoadingTimer(int on);
    void SetAutoLoadingSec(int seconds);

    // Toolbars and thumbnail bar of one frame in the multi-patient mode; 2 when done.
    int SetViewerFrameInfoInMonitor(int monitor);

    // Each frame onto its monitor; the digit of the counts text at the in-use position gives
    // its toolbox containers (1 without a text).
    void ArrangeViewerFrames(CString toolboxCounts, int hiddenFrame);
    int DisplayStudy(CVDataStudyInfo** studies, int refreshToolbox, int unused);
    int DisplayStudyInMonitor(int index, CString key);
    CString GetMonitorStudyKey(int monitor);
    CString GetMonitorCurrentStudyKey(int monitor);
    int SetMonitorCurrentStudy(int monitor, CString key);
    int UpdateMonitorCineFlags();
    int DisplayStudySeries(int x, int y, int openCheck, CVDataStudyInfo* study, int index);

    // The opened study laid out by its modality's default rule on the monitor under the screen
    // point; 2 when laid out, 0 without the study, the monitor's frame or the rules.
    int ApplyStudyLayoutAtPoint(int x, int y, CString studyUID);
    int IsStudyShownAtPoint(int x, int y, CString key);
    int OpenThumbnailsAtPoint(int x, int y, CString key);

    // Virtual monitors of a monitor.
    void CreateLayoutInMonitor(int monitor);
    int AddDefaultMonitorLayouts(int count, int first);
    void CleanUpLayoutPS(CVPresentationMap* map);
    void ShowResizeModeDialog();
    void SetResizeRect(int left, int top, int right, int bottom);
    void ToggleResizeMode();

    // The rectangle the resize window starts on; empty without a first monitor.
    RECT ResizeDialogStartRect() const;
    int SwitchToMultiPatientLayout(int moreMonitors);
    int ApplyMultiPatientLayout();
    void ResetThumbnail(int monitor, CString studyUID, int notify);
    int ResetThumbnailForRelatedExam(int monitor, CString studyUID, int notify);
    int ResetThumbnailNonActive(int monitor, CString studyUID, CString seriesUID, CString seriesKey, int notify);

    // The study of the monitor's frame while related exams are not opened with the current one;
    // 0 without a frame or while they are.
    int SetViewerFrameStudy(int monitor, CString studyKey);
    int HasHPInAnyMonitor();

private:
    void ResetVMDisplaySet(int position);
    RECT GetFirstMonitorRect() const;
    int LayOutStudiesPerMonitor(MultiPatientRun& run);
    bool ReadMultiPatientRule(bool& hideWorklist) const;
    int WorklistMonitorForMultiPatient(bool hideWorklist) const;
    bool IsMonitorFreeForStudy(int monitor);
    std::vector<int> AssignStudiesToMonitors(const MultiPatientRun& run, const std::vector<int>& free);
    void RebuildMultiPatientMonitors(const MultiPatientRun& run, const std::vector<int>& assigned,
                                     const std::vector<int>& rest, int active);
    int ProtocolFlagOf(const std::vector<int>& assigned) const;
    void ActivateMultiPatientMonitor(const MultiPatientRun& run, const std::vector<int>& assigned, int active);
    void MoveFirstMonitorTo(const RECT& rect);
    int RelayMonitor(int monitor, const CString& studyUID, const MonitorRelayout& form, int notify);
    bool OpenDroppedStudy(const CVDataStudyInfo& study, int monitor);

private:
    CVLayoutManager& m_manager;
    CVLayoutCore& m_core;
};
