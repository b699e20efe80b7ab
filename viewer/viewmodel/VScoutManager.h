// The scout manager (viewer object 5022): what each view must know of the images other views
// show to draw scout lines. It follows the current data unit while the scout mode is on (or
// the navigator dialog is attached), keeps the planes of every image set on the monitors, the
// image each monitor shows and the user's scout settings, and tells the views through the
// "BASIC" change notifications. It draws nothing itself.
#pragma once

#include "api/framework/VPoint3D.h"
#include "api/framework/IVScoutManager.h"
#include "api/instance/VOPTScoutInfoRepository.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/VSpineLabelStore.h"
#include "viewer/viewmodel/ScoutNoticeIds.h"

class CVDataFrameInfo;
class CVDataSeriesInfo;
class CVDlgSetSpineLabel;
class CVLayoutManager;
class CWnd;

class HALVEX_EXPORT CVScoutManager : public IVScoutManager {
public:
    CVScoutManager();
    ~CVScoutManager() override;
    CVScoutManager(const CVScoutManager&) = delete;
    CVScoutManager& operator=(const CVScoutManager&) = delete;

    void SetScoutMode(int mode) override;
    int GetScoutState() override { return m_nScoutActive; }
    int GetScoutLineMode() override { return m_nScoutMode; }
    int SetSourceUnit(CVDataUnit* unit) override;
    int SetSourceUnitForCrosslink(CVDataUnit* unit) override;
    int SetSourceImage(int firstImageIndex, const CString& sopInstanceUID, int frameNo) override;
    CVDataUnit* GetSourceImage(int* firstImageIndex) override;
    void UpdateScoutInfo() override;
    void ClearScoutInfo() override;
    void SetGroupCurrentIndex(int monitorIndex, CString seriesUID, int value) override;
    ScoutInfoArray* GetScoutGroups() override { return &m_scoutInfos; }
    int GetAutoSync() override { return m_nAutoSync; }
    int GetScoutLine() override { return m_nScoutLine; }
    int GetAllLines() override { return m_nAllLines; }
    int GetScoutSync() override { return m_nScoutSync; }
    int GetFocusImage() override { return m_nFocusImage; }
    int SetAutoSync(int value) override { return SetSetting(m_nAutoSync, value, L"auto_sync"); }
    int SetScoutLine(int value) override { return SetSetting(m_nScoutLine, value, L"scout_line"); }
    int SetAllLines(int value) override { return SetSetting(m_nAllLines, value, L"all_lines"); }
    int SetScoutSync(int value) override;
    int SetFocusImage(int value) override { return SetSetting(m_nFocusImage, value, L"focus_image"); }
    // Scout lines between monitors showing different exams: kept for the run, not stored.
    int GetSyncOtherExam() { return GetScoutSync(); }
    int SetSyncOtherExam(int value) { return SetScoutSync(value); }
    int SetNavigatorDialog(CVDlgSimpleView* dialog) override;
    int SetLocalizerPoint(CVPoint3D<double> point, CString key1, CString key2) override;
    int GetLocalizerPoint(CVPoint3D<double>* out, CString key1, CString key2) override;
    void SetColonSyncPosition(const _COLON_SYNC_POSITION* position) override;
    _COLON_SYNC_POSITION* GetColonSyncPosition(_COLON_SYNC_POSITION* out) override;
    void SetMPRSyncPosition(const _MPR_SYNC_POSITION* position) override;
    _MPR_SYNC_POSITION* GetMPRSyncPosition(_MPR_SYNC_POSITION* out) override;
    void LoadSettings() override;
    CString GetReferenceSeriesUID() override { return m_strScoutSeriesUID; }
    void UpdateScoutSeries(CVDataUnit* unit) override;
    void ResetCurrentDataUnit() override;
    CVDataUnit* GetSourceUnit() override { return m_pCurrentDataUnit; }
    CVOPTScoutInfoRepository* GetSourceOPTRepository() override { return &m_currentOPT; }
    CVOPTScoutInfoRepository* GetOtherOPTRepository() override { return &m_layoutOPT; }
    FrameSelectionMap* GetMonitorSelectionMap() override { return &m_frameSelections; }
    int SetSourceSelection(const _SCOUT_CURRENT_INSTANCE* instance, int notify) override;
    void GetSourceSelection(_SCOUT_CURRENT_INSTANCE* out) override;
    void SetMonitorSelection(const _VM_SCOUT_FRAME_SEL_INFO* selection, int notify) override;
    int GetMonitorSelection(int monitorIndex, _VM_SCOUT_FRAME_SEL_INFO* out) override;
    int GetCurrentMonitorIndex() override { return m_nCurrentMonitorIndex; }
    int GetNotifyingMonitor() override { return m_nChangedMonitorIndex; }

    // The spine labels, kept by the store below; the panel the user picks them from, not owned.
    void SetSpineLabelPanel(IVSpineLabelPanel* panel) { m_spineLabels.SetPanel(panel); }
    int ShowSpineLabelDialog(int show) override;
    int ToggleSpineLabelDialog(CWnd* parent) override;
    int IsSpineLabelDialogVisible() override;
    int CopySpineLabels(std::vector<_SPINE_LABEL_INFO*>* copies) override
    {
        return m_spineLabels.CopySpineLabels(copies);
    }
    int SetSpineLabel(const _SPINE_LABEL_INFO* label) override { return m_spineLabels.SetSpineLabel(label); }
    int HasSpineLabels() override { return m_spineLabels.HasSpineLabels(); }
    int HasOtherSeriesSpineLabels(CString studyUID, CString seriesUID, const CVPlane& /*plane*/) override
    {
        return m_spineLabels.HasOtherSeriesSpineLabels(studyUID, seriesUID);
    }
    void UpdateSpineLabelDialog(CString studyUID, CString seriesUID) override
    {
        m_spineLabels.UpdateSpineLabelDialog(studyUID, seriesUID);
    }
    int ResetSpineLabelSelection() override { return m_spineLabels.ResetSpineLabelSelection(); }
    _SPINE_LABEL_INFO* GetSpineLabel(int level, int group) override
    {
        return m_spineLabels.GetSpineLabel(level, group);
    }
    CString GetNearestSpineLabelText(const CVPlane* plane, CString studyUID, CString seriesUID) override
    {
        return m_spineLabels.GetNearestSpineLabelText(plane, studyUID, seriesUID);
    }
    CString GetSpineLabelText(int level, int group) override { return m_spineLabels.GetSpineLabelText(level, group); }
    CString GetSpineLabelDialogLevel(CString* text, int* level, int* group) override
    {
        return m_spineLabels.GetSpineLabelDialogLevel(text, level, group);
    }
    void DeleteAllSpineLabels() override { m_spineLabels.DeleteAllSpineLabels(); }
    void DeleteSelectedStudySpineLabels() override { m_spineLabels.DeleteSelectedStudySpineLabels(); }
    void DeleteStudySpineLabels(CString studyUID) override { m_spineLabels.DeleteStudySpineLabels(studyUID); }
    void SelectSpineLabel(_SPINE_LABEL_SELECTION selection) override { m_spineLabels.SelectSpineLabel(selection); }
    int HasSpineLabelOnImage(CString sopInstanceUID) override
    {
        return m_spineLabels.HasSpineLabelOnImage(sopInstanceUID);
    }
    int DeleteSelectedSpineLabel() override { return m_spineLabels.DeleteSelectedSpineLabel(); }
    int ShowScoutWindow(CWnd* parent) override { return ToggleSpineLabelDialog(parent); }
    void ProcessSelectedScoutEntries() override { DeleteSelectedSpineLabel(); }
    void RemoveSelectedScoutEntries() override { DeleteSelectedStudySpineLabels(); }
    void RefreshScoutDisplay() override { DeleteAllSpineLabels(); }
    int SetSpineLabelsFromText(CString text, CVDataInstanceInfo* instance) override
    {
        return m_spineLabels.SetSpineLabelsFromText(text, instance);
    }
    CString GetSpineLabelsText(CVDataInstanceInfo* instance) override
    {
        return m_spineLabels.GetSpineLabelsText(instance);
    }
    void SetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_TEXTBOX* box) override;
    void GetSpineLabelProperties(_ANNOTATE_PROPERTY_FONT* font, _ANNOTATE_PROPERTY_TEXTBOX* box) override
    {
        m_spineLabels.GetSpineLabelProperties(font, box);
    }

    // An instance's "\SL" annotation record: its spine labels.
    int RegisterScoutLineText(CString text, CVDataInstanceInfo* instance) override
    {
        return SetSpineLabelsFromText(text, instance);
    }
    void RemoveStudyScouts(CString studyUID) override;
    // The layout's name for following a data unit when it closes data.
    void SetActiveData(CVDataUnit* unit) { SetSourceUnit(unit); }
    // The preview window of the simple-view manager, which shows the scout lines of the
    // current image; not owned.
    void SetPreviewWnd(CWnd* window) { m_pPreviewWnd = window; }
    // The preview window as the navigator: it is fed the current unit for its scout lines.
    void SetNavigatorWnd(CWnd* window);
    CWnd* GetPreviewWnd() const { return m_pPreviewWnd; }
    // The data unit of the active monitor, which the scout lines are drawn against, and the
    // series it shows; the lines come with their own work, until then the calls are noted.
    void SetReferenceData(CVDataUnit* unit);
    void SetActiveSeries(CString studyUID, CString seriesKey);

    // The class (0, 1 or 2) of a plane normal; planes of one class count as parallel.
    static int ClassifyNormal(const CVVect4D& normal);
    // The frame the data unit's started 2D view shows, or null.
    static CVDataFrameInfo* FindCurrentFrame(CVDataUnit* unit);

private:
    int SetSetting(int& member, int value, const wchar_t* key);
    void WriteScoutSetting(const wchar_t* key, int value);
    void Notify(unsigned int parameter);
    void FollowUnit(CVDataUnit* unit, bool refresh);
    int Announce(CVDataUnit* unit, bool rebuild);
    void ReadCurrentImage(CVDataUnit* unit, bool refresh);
    void MarkThumbnails(CVDataUnit* unit);
    void FeedNavigator(CVDataUnit* unit);
    // The attached preview's current line follows the first image index.
    void FeedNavigatorCurrent();
    void BuildOPTScoutInfo(CVDataUnit* unit);
    void AddOPTInstance(CVOPTScoutInfoRepository& target, CVDataInstanceInfo* instance);
    void AddPlanes(_SCOUT_INFO_ARR& set, CVDataSeriesInfo* series);
    void DropCurrentDataUnit();
    bool HasSpinePanelWindow() const;
    // Made once, hidden, and handed to the label store as its panel.
    bool MakeSpinePanel(CWnd* parent);

    ScoutInfoArray m_scoutInfos;
    int m_nScoutActive = 0;
    int m_nNavigatorAttached = 0;
    int m_nScoutMode = 0;
    int m_nFirstImageIndex = 0;
    _SCOUT_CURRENT_INSTANCE m_currentInstance;
    int m_nCurrentMonitorIndex = -1;
    int m_nChangedMonitorIndex = -1;
    CVDataUnit* m_pCurrentDataUnit = nullptr;
    CVDlgSimpleView* m_pNavigator = nullptr;
    int m_nAutoSync = 1;
    int m_nScoutLine = 1;
    int m_nAllLines = 0;
    int m_nScoutSync = 0;
    int m_nFocusImage = 1;
    CVPoint3D<double> m_localizerPoint;
    CString m_strLocalizerKey1;
    CString m_strLocalizerKey2;
    _COLON_SYNC_POSITION m_colonPosition;
    _MPR_SYNC_POSITION m_mprPosition;
    CString m_strScoutSeriesUID;
    CVOPTScoutInfoRepository m_currentOPT;
    CVOPTScoutInfoRepository m_layoutOPT;
    FrameSelectionMap m_frameSelections;
    CWnd* m_pPreviewWnd = nullptr;
    CVSpineLabelStore m_spineLabels{[this] { Notify(scout_notices::kScoutSpineLabelsChanged); }};
    std::unique_ptr<CVDlgSetSpineLabel> m_spinePanel;
};
