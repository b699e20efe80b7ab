// The viewer's scout manager (viewer object 5022): the current image and data unit that scout
// lines follow, the planes of every crosslinked image set, the image each monitor shows, the
// user's scout settings and the small shared stores of the localizer, colon and spine-label
// tools. Bodies answer "nothing there", so that a stand-in names only what it answers.
#pragma once

#include "api/framework/ScoutRecords.h"
#include "api/framework/VPoint3D.h"
#include "api/host/ObjectIds.h"
#include "base/CString.h"

#include <map>
#include <memory>
#include <vector>

class CVDataInstanceInfo;
class CVDataUnit;
class CVDlgSimpleView;
class CVOPTScoutInfoRepository;
class CVPlane;
class CWnd;
struct _ANNOTATE_PROPERTY_FONT;
struct _ANNOTATE_PROPERTY_TEXTBOX;
struct _SPINE_LABEL_INFO;

struct _SPINE_LABEL_SELECTION {
    int level = -1;
    int group = -1;
    CString studyUID;
    CString seriesUID;
};

class IVScoutManager {
public:
    using ScoutInfoArray = std::vector<std::unique_ptr<_SCOUT_INFO_ARR>>;
    using FrameSelectionMap = std::map<int, _VM_SCOUT_FRAME_SEL_INFO>;

    virtual ~IVScoutManager() = default;
    virtual void SetScoutMode(int /*mode*/) {}
    virtual int GetScoutState() { return 0; }
    virtual int GetScoutLineMode() { return 0; }
    virtual int SetSourceUnit(CVDataUnit* /*unit*/) { return 2; }
    virtual int SetSourceUnitForCrosslink(CVDataUnit* /*unit*/) { return 2; }
    virtual int SetSourceImage(int /*firstImageIndex*/, const CString& /*sopInstanceUID*/, int /*frameNo*/)
    {
        return 2;
    }
    virtual CVDataUnit* GetSourceImage(int* /*firstImageIndex*/) { return nullptr; }
    virtual void UpdateScoutInfo() {}
    virtual void ClearScoutInfo() {}
    virtual void SetGroupCurrentIndex(int /*monitorIndex*/, CString /*seriesUID*/, int /*value*/) {}
    virtual ScoutInfoArray* GetScoutGroups() { return nullptr; }
    virtual int GetAutoSync() { return 0; }
    virtual int GetScoutLine() { return 0; }
    virtual int GetAllLines() { return 0; }
    virtual int GetScoutSync() { return 0; }
    virtual int GetFocusImage() { return 0; }
    virtual int SetAutoSync(int /*value*/) { return 2; }
    virtual int SetScoutLine(int /*value*/) { return 2; }
    virtual int SetAllLines(int /*value*/) { return 2; }
    virtual int SetScoutSync(int /*value*/) { return 2; }
    virtual int SetFocusImage(int /*value*/) { return 2; }
    virtual int SetNavigatorDialog(CVDlgSimpleView* /*dialog*/) { return 2; }
    virtual int SetLocalizerPoint(CVPoint3D<double> /*point*/, CString /*key1*/, CString /*key2*/) { return 2; }
    virtual int GetLocalizerPoint(CVPoint3D<double>* /*out*/, CString /*key1*/, CString /*key2*/) { return 0; }
    // The spine labels.
    virtual int CopySpineLabels(std::vector<_SPINE_LABEL_INFO*>* /*copies*/) { return 0; }
    virtual int SetSpineLabel(const _SPINE_LABEL_INFO* /*label*/) { return -1; }
    virtual int HasSpineLabels() { return 0; }
    virtual int HasOtherSeriesSpineLabels(CString /*studyUID*/, CString /*seriesUID*/, const CVPlane& /*plane*/)
    {
        return 0;
    }
    virtual void UpdateSpineLabelDialog(CString /*studyUID*/, CString /*seriesUID*/) {}
    virtual int ResetSpineLabelSelection() { return 0; }
    virtual _SPINE_LABEL_INFO* GetSpineLabel(int /*level*/, int /*group*/) { return nullptr; }
    virtual CString GetNearestSpineLabelText(const CVPlane* /*plane*/, CString /*studyUID*/, CString /*seriesUID*/)
    {
        return CString();
    }
    virtual CString GetSpineLabelText(int /*level*/, int /*group*/) { return CString(); }
    virtual CString GetSpineLabelDialogLevel(CString* /*text*/, int* /*level*/, int* /*group*/) { return CString(); }
    virtual int ShowSpineLabelDialog(int show) { return show; }
    virtual int ToggleSpineLabelDialog(CWnd* /*parent*/) { return 0; }
    virtual int IsSpineLabelDialogVisible() { return 0; }
    virtual void DeleteAllSpineLabels() {}
    virtual void DeleteSelectedStudySpineLabels() {}
    virtual void DeleteStudySpineLabels(CString /*studyUID*/) {}
    virtual void SelectSpineLabel(_SPINE_LABEL_SELECTION /*selection*/) {}
    virtual int HasSpineLabelOnImage(CString /*sopInstanceUID*/) { return 0; }
    virtual int DeleteSelectedSpineLabel() { return -1; }
    // The spine-label menu's commands: the label dialog shown or hidden (1 when now shown), the
    // menu's target label deleted, every label of the target's study, every label.
    virtual int ShowScoutWindow(CWnd* /*parent*/) { return 0; }
    virtual void ProcessSelectedScoutEntries() {}
    virtual void RemoveSelectedScoutEntries() {}
    virtual void RefreshScoutDisplay() {}
    virtual int SetSpineLabelsFromText(CString /*text*/, CVDataInstanceInfo* /*instance*/) { return 0; }
    virtual CString GetSpineLabelsText(CVDataInstanceInfo* /*instance*/) { return CString(); }
    // The colon and MPR positions the synchronised views publish, kept as given.
    virtual void SetColonSyncPosition(const _COLON_SYNC_POSITION* /*position*/) {}
    virtual _COLON_SYNC_POSITION* GetColonSyncPosition(_COLON_SYNC_POSITION* out) { return out; }
    virtual void SetMPRSyncPosition(const _MPR_SYNC_POSITION* /*position*/) {}
    virtual _MPR_SYNC_POSITION* GetMPRSyncPosition(_MPR_SYNC_POSITION* out) { return out; }
    virtual void LoadSettings() {}
    virtual void SetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* /*font*/, _ANNOTATE_PROPERTY_TEXTBOX* /*box*/) {}
    virtual void GetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* /*font*/, _ANNOTATE_PROPERTY_TEXTBOX* /*box*/) {}
    virtual CString GetReferenceSeriesUID() { return CString(); }
    virtual void UpdateScoutSeries(CVDataUnit* /*unit*/) {}
    virtual void ResetCurrentDataUnit() {}
    virtual CVDataUnit* GetSourceUnit() { return nullptr; }
    virtual CVOPTScoutInfoRepository* GetSourceOPTRepository() { return nullptr; }
    virtual CVOPTScoutInfoRepository* GetOtherOPTRepository() { return nullptr; }
    virtual FrameSelectionMap* GetMonitorSelectionMap() { return nullptr; }
    virtual int SetSourceSelection(const _SCOUT_CURRENT_INSTANCE* /*instance*/, int /*notify*/) { return 0; }
    virtual void GetSourceSelection(_SCOUT_CURRENT_INSTANCE* /*out*/) {}
    virtual void SetMonitorSelection(const _VM_SCOUT_FRAME_SEL_INFO* /*selection*/, int /*notify*/) {}
    virtual int GetMonitorSelection(int /*monitorIndex*/, _VM_SCOUT_FRAME_SEL_INFO* /*out*/) { return 0; }
    virtual int GetCurrentMonitorIndex() { return -1; }
    virtual int GetNotifyingMonitor() { return -1; }

    // Beyond the scout state: the scout-line text of an annotation record and the lines of a
    // study that closes.
    // Reads the record's scout-line information from its "\SL" annotation record; 1 when
    // it was taken, 0 when the record has no frame, series or study.
    virtual int RegisterScoutLineText(CString text, CVDataInstanceInfo* instance) = 0;
    // Drops the planes of that study's image sets.
    virtual void RemoveStudyScouts(CString /*studyUID*/) {}
    // The layout's crosslink switch turns the scout mode; earlier name of SetScoutMode.
    virtual void SetCrossLink(int on) { SetScoutMode(on); }
    // The scout-line command's switch: the scout mode by the name the views give it.
    void SetScoutLineMode(int flag) { SetScoutMode(flag); }
    // Earlier name of GetScoutState.
    virtual int GetState() { return GetScoutState(); }
};
