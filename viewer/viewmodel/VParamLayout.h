// The layout parameter: the viewer frames, the image sets laid out on them with their window
// panes, the frames' layout records and the layout presets. The layout manager owns the one
// instance and reads and changes it by parameter id; indexes outside a collection change
// nothing and answer nothing.
#pragma once

#include "api/framework/VParameter.h"
#include "base/CString.h"
#include "base/Types.h"
#include "viewer/layout/ArrayWindowPane.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/viewmodel/ImageSetInfo.h"
#include "viewer/viewmodel/LayoutPresetInfo.h"
#include "xml/XMLDOMNode.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

class HALVEX_EXPORT CVParamLayout : public CVParameter {
public:
    // Parameter ids; the names say what the layout manager keeps there.
    enum : ULONGLONG {
        kMonitorRect = 1001,
        kFrameArea = 1002,
        kApplyISPreset = 1003,
        kCrossLink = 1004,
        kISLayoutName = 1005,
        kFrameOfImageSet = 1006,
        kThumbnailBarShown = 1007,
        kAuxValueB = 1008,
        kVirtualMonitorCount = 1010,
        kPanes = 1011,
        kActiveVirtualMonitor = 1012,
        kExpandedVirtualMonitor = 1013,
        kVMTitlebars = 1014,
        kDSPresetAt = 1015,
        kDSPresetNamed = 1016,
        kImageSetName = 1017,
        kApplyDSPreset = 1018,
        kVirtualMonitorValue = 1019,
        kPaneCount = 1020,
        kImageSetPreset = 1021,
        kDedicatedSOLName = 1022,
        kCombineSeries = 1023,
        kAppendVirtualMonitor = 1024,
        kImageSetInfo = 1025,
        kPresetBoxes = 1026,
        kFirstPane = 1027,
        kInsertImageSet = 1028,
        kInsertImageSetInfo = 1029,
        kAddPane = 1030,
        kPaneOfFU = 1031,
        kPaneRecord = 1032,
        kPanesOfDisplaySet = 1033,
        kViewTitlebars = 1034,
        kExpandedPane = 1035,
        kReplacePaneRecord = 1036,
        kResizeImageSets = 1060,
        kAuxCount = 1061,
        kLayoutExtra = 1062,
        kLayoutTexts = 1063,
        kMonitorCrossLink = 1064,
        kFlagCount = 1065,
        kMonitorCine = 1066,
        kLaidOutMonitor = 1067,
    };

    CVParamLayout();
    ~CVParamLayout() override;
    CVParamLayout(const CVParamLayout&) = delete;
    CVParamLayout& operator=(const CVParamLayout&) = delete;

    // Only the parameter id of the packed id counts; 2 for a known id, 0 otherwise. Neither
    // notifies nor passes the call on.
    int GetParam(std::uint64_t id, void* value, void* extra) override;
    int SetParam(std::uint64_t id, void* value, void* extra) override;
    // The layout manager's calling form, with a reserved argument.
    int GetParam(std::uint64_t id, int, void* value, void* extra) { return GetParam(id, value, extra); }
    int SetParam(std::uint64_t id, int, void* value, void* extra) { return SetParam(id, value, extra); }

    // Empties the panes of every image set and every per-frame collection.
    int Refresh() override;
    // No image sets, no active one; names the built-in presets from the language table.
    virtual int ResetImageSets();

    int RemoveImageSetsOfViewer(int frame, int clearActive);
    void RemoveViewerFrame(int frame);
    void CopyImageSetLinks(int frame, int set);
    void CopyImageSetLink(int frame, int set);
    void RedistributeImageSets();
    void RestoreHiddenMonitorFrames(CString unused);
    void PutPane(int set, _WINDOWPANE_INFO pane, int position);

    // Built-in image-set presets; "Worklist" counts as "1 X 1" in the lookups by name.
    CString GetISPresetName(int index) const;
    int FindISPreset(CString name) const;
    // Empties the array, then appends the cells of the named preset; always 1.
    int GetISPresetRects(CString name, std::vector<RECT>& cells) const;
    std::pair<int, int> GetISPresetXY(int index) const;
    std::pair<int, int> GetISPresetCellXY(int index) const;
    // Snaps a point in fractions of the area to the nearest cell edges of the preset.
    int SnapToISPresetCell(CString name, double* x, double* y) const;
    // Cells of the named preset; 0 for a name that is none.
    int GetISPresetCellCount(CString name) const;

    // A copy with the name in upper case; an empty preset when none has that name.
    _DSPRESETINFO GetDSPresetByName(CString name) const;
    int GetBuiltInDSPresetCount() const { return m_nBuiltInDSPresetCount; }
    int GetDSPresetCount() const { return static_cast<int>(m_dsPresets.size()); }
    // The preset at a place of the list; an empty preset outside it.
    _DSPRESETINFO GetDSPresetAt(int index) const;

    void InitStudyTypeLayouts();
    CString GetStudyTypeName(int index) const;
    CString GetStudyTypeISLayout(CString studyType) const;
    int GetStudyTypeISRects(CString studyType, std::vector<RECT>& cells) const;

    int GetMonitorCount() const { return static_cast<int>(m_monitorSets.size()); }
    // While set, the related-exam lists leave out bookmarked exams other than the marked one.
    int GetBookmarkFlag() const { return m_nBookmarkFlag; }
    void SetBookmarkFlag(int flag) { m_nBookmarkFlag = flag; }
    // The image-set preset name of the frame's layout record; empty outside the records.
    CString GetISLayoutName(int frame) const;
    int GetImageSetCount() const { return m_nImageSetCount; }
    int GetViewerFrameCount() const { return static_cast<int>(m_viewerFrames.size()); }
    // Null outside the image sets.
    const CArrayWindowPane* GetImageSet(int set) const;

private:
    int GetFrameValue(int id, void* value, void* extra) const;
    int GetImageSetValue(int id, void* value, void* extra) const;
    int GetPaneValue(int id, void* value, void* extra) const;
    int SetFrameValue(int id, void* value, void* extra);
    int SetImageSetValue(int id, void* value, void* extra);
    int SetPaneValue(int id, void* value, void* extra);
    int SetStructure(int id, void* value, void* extra);
    // The first shown pane with that Index over the counted image sets; null when none.
    CArrayWindowPane* FindImageSetOfPane(int paneIndex, int& position) const;
    bool CountedImageSetsValid() const;
    _MONITORSETINFO& MonitorSetAt(int frame);
    void RemoveImageSetAt(int set, int clearActive);
    void InsertEmptyImageSet(int set);
    // The frame's image sets rebuilt from the named image-set preset, one per cell.
    int ApplyISPresetToFrame(int frame, const CString& name);
    // Where the frame's new image sets follow: before the first removed one, else after the
    // image sets of the frames before it.
    int AnchorBeforeFrame(int frame, int firstRemoved) const;
    // A stored display-set preset of that name, else the image set's original one when the name
    // is its own or the sentinel of the original layout.
    bool FindDSPresetForImageSet(int set, const CString& name, _DSPRESETINFO& preset) const;
    // The image set's shown panes parked and replaced by one per preset cell in their bounding box.
    int ApplyDSPresetToImageSet(int set, const CString& name);
    // The image set's shown panes parked and one 2D pane over their bounding box.
    int CollapseImageSet(int set);
    // count + first - 1 image sets; new ones from first on are empty.
    int ResizeImageSets(int count, int first);
    // The shown panes of the image sets from first on, numbered on from the reference pane.
    void NumberOnAfter(int first, const _WINDOWPANE_INFO& reference);
    void ClearImageSets();
    void FillPresetTables();

    int m_nImageSetCount = 0;
    int m_nActiveISNumber = -1;
    std::vector<RECT> m_viewerFrames;
    std::vector<bool> m_flags;
    int m_nAuxValueA = 0;
    int m_nAuxValueB = 0;
    int m_nISTitleShow = 1;
    int m_nBookmarkFlag = 0;
    int m_nIBTitleShow = 1;
    int m_nISDSLayoutCmbShow = 1;
    int m_nCrosslink = 0;
    std::vector<int> m_imageBoxMaxIndex;
    std::vector<int> m_imageSetMaxIndex;
    int m_nBuiltInDSPresetCount = 0;
    std::vector<_ISPRESETINFO> m_isPresets;
    std::vector<_DSPRESETINFO> m_dsPresets;
    std::vector<_MONITORSETINFO> m_monitorSets;
    std::vector<_IMAGESETINFO> m_imageSetInfos;
    std::vector<std::unique_ptr<CArrayWindowPane>> m_imageSets;
    int m_nAuxCount = 10;
    std::vector<int> m_savedImageBoxMaxIndex;
    std::vector<int> m_savedImageSetMaxIndex;
    std::vector<_ENHANCED_DICOM_INFO> m_studyTypes;

public:
    // A stored display-set preset; -1 when one of that name (without case) is there, else its
    // index.
    int AddDSPreset(const _DSPRESETINFO& preset);
    // Reads the user's presets and selections from an IS_Preset_Sequence element of the
    // configuration, completing it with the parts it lacks (User_Define_Preset, Selected_preset
    // with Default and UserDefine); 1 when it added any, 0 for a null or complete node.
    int LoadISPresets(IXMLDOMNodePtr node);
    void LoadISPresetsFromConfig();
    // The user's presets and both selections into the configuration; 0 when it took none.
    int SaveISPresets() const;

    // The user's image-set presets (names without case, no "Worklist" rule).
    CString GetUserISPresetName(int index) const;
    int FindUserISPreset(const CString& name) const;
    std::pair<int, int> GetUserISPresetXY(int index) const;
    std::pair<int, int> GetUserISPresetCellXY(int index) const;
    int GetUserISPresetCount() const { return static_cast<int>(m_userISPresets.size()); }
    void AddUserISPreset(const _ISPRESETINFO& preset);
    void UpdateUserISPreset(const _ISPRESETINFO& preset);
    // The preset of the old name takes the new one's name and grids in its place; appended when
    // there is none of that name.
    void ReplaceUserISPreset(const CString& old, const _ISPRESETINFO& preset);
    void RemoveUserISPreset(const CString& name);

    // The presets offered, split at "|".
    CString GetSelectedPreset(int index) const;
    CString GetSelectedUserPreset(int index) const;
    // The toolbox layout list's names: the selected built-in presets, then the user's.
    CString GetISPresetListItem(int index) const { return GetSelectedPreset(index); }
    CString GetDSPresetListItem(int index) const { return GetSelectedUserPreset(index); }
    void SetSelectedPresets(const CString& text);
    void SetSelectedUserPresets(const CString& text);

    // The preset at the index when the modality's units can show every cell; else empty.
    _DSPRESETINFO GetDSPresetForModality(int index, const CString& modality) const;
    // Stores the preset in the table and the configuration; its index in the table.
    int SaveDSPreset(const _DSPRESETINFO& preset);
    void DeleteDSPreset(const CString& name);

    // The layout in the saved-layout document, read back fitted to the monitors shown.
    void SaveLayoutToXml(IXMLDOMNodePtr node) const;
    void LoadLayoutFromXml(IXMLDOMNodePtr node, int shownMonitors);
    // The layout as a presentation-state stream; 2. LoadParam starts after the opening mark and
    // answers the tag after the closing one (-1 at the end, or for a stream not of this shape,
    // which leaves the layout as it was).
    int SaveParam(CVPresentationStateAgent* agent) override;
    int LoadParam(CVPresentationStateAgent* agent) override;
    using CVParameter::LoadParam;
    using CVParameter::SaveParam;

private:
    struct LayoutState {
        std::vector<RECT> frames;
        std::vector<int> setMaxIndex;
        std::vector<int> savedSetMaxIndex;
        std::vector<int> boxMaxIndex;
        std::vector<int> savedBoxMaxIndex;
        std::vector<_MONITORSETINFO> monitorSets;
        std::vector<_IMAGESETINFO> infos;
        std::vector<std::unique_ptr<CArrayWindowPane>> sets;
        std::array<int, 6> numbers{};
    };
    LayoutState TakeLayoutState();
    void RestoreLayoutState(LayoutState state);
    bool ReadStreamBody(CVPresentationStateAgent& agent);
    // Empty frames and image sets, every index -1.
    void StartFrames(int frames, int imageSets);
    void FitToShownMonitors(int shown);
    void DropImageSetsOfFrame(int frame);
    void DropFrameAt(int frame);

    std::vector<_ISPRESETINFO> m_userISPresets;
    std::vector<CString> m_selectedPresets;
    std::vector<CString> m_selectedUserPresets;
};
