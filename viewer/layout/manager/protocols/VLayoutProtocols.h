// The layout manager's hanging protocols and default layout rules: choosing, applying and saving a
// protocol, the rule lookups and selectors, the book of dedicated functions.
#pragma once

#include "viewer/layout/VLayoutManager.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

class CVLayoutCore;

class HALVEX_EXPORT CVLayoutProtocols {
public:
    CVLayoutProtocols(CVLayoutManager& manager, CVLayoutCore& core);
    CVLayoutProtocols(const CVLayoutProtocols&) = delete;
    CVLayoutProtocols& operator=(const CVLayoutProtocols&) = delete;
    void GetDefaultLayoutOption(CString& value, CString modalities, int option);
    int ApplyHP(int a, void* p);
    int ApplyHPInMonitor(int useHP, int monitor);
    void SetOpenRelatedExam(int value);
    void SetOpenTNMode(int value);

    // Default layout rules.
    static int NormalizeDefaultLayout(IXMLDOMNodePtr node, int monitorCount);
    int NormalizeDefaultLayout(IXMLDOMNodePtr node);
    IXMLDOMNodePtr GetDefaultLayoutNode() const;

    // The rule whose Name equals the modality (with case), else the Default_layout rule.
    static IXMLDOMNodePtr FindRule(IXMLDOMNodePtr root, CString modality);
    static IXMLDOMNodePtr FindRuleByName(IXMLDOMNodePtr root, CString name);
    static IXMLDOMNodePtr FindMonitorSequence(IXMLDOMNodePtr rule, CString count);
    int GetCombineSeriesOfModality(IXMLDOMNodePtr root, CString modality) const;

    // Rows and columns of the rule's Cell_layout (1 and 1 when it is empty); false without rules.
    bool GetDefaultCellGrid(CString modality, int& rows, int& columns) const;
    int ApplyDefaultLayout(CString modalityName, int spread, int sameStudy);

    // As many virtual monitors as the layout parameter has image sets.
    void SyncVirtualMonitors();

    // The thumbnail modes of the study's rule for the current monitor count, by entry order.
    void GetTNModeFromDefaultLayout(CVDataStudyInfo* study, CVToolboxDataManager* toolbox);
    bool IsOptionSet(const CString& modalities, int option);
    void SetCellOfChoice(CVVirtualMonitor* monitor, CVDataStudyInfo* study, CVDataSeriesInfo* series);

    // How many monitors the cell of the virtual monitor spans, by the protocol's screen layout.
    int CellSpan(CVVirtualMonitor* monitor);

    // Hanging protocols: the current protocol over all monitors; the book of dedicated functions
    // per study (Study Instance UID to function name).
    int ApplyHPInMonitorData(CString studyUID, CString name);

    // Makes a protocol current for the study; 0 when none is found.
    int FindHangingProtocolForStudy(CVDataStudyInfo* study, int monitorCount, int monitor);
    CString GetCurrentHPName();
    int SaveLayoutToHP(CVHP* protocol, const HPSaveChoices* choices);

    // One screen definition per screen of the protocol that has a monitor; 1.
    int SaveHPScreenDefinition(CVHPEnvironmentModule* environment, CVHP* protocol);

    // The virtual monitors and their panes as display sets and image boxes; 1.
    int SaveHPDisplaySets(CVHPDisplayModule* display, CVHP* protocol);
    int GetSingleMonitorHPValue();
    void NotifyHostLayoutChanged(int flag);
    int IsAnyMonitorStillLoading();
    void RecountLoadingMonitors();

    // The virtual monitors from the start position get one placement each; 2.
    int ApplyDataMammoLayout(const std::vector<_MAMMO_PLACEMENT>& placements, int start);

    // Steps whose own work comes later: each notes its call.
    int ApplyFirstMammoPreset();

    // The screen groups of a protocol: the first screen of each and the study-list screen.
    struct HPGroups {
        CString screenLayout;
        std::vector<int> firstScreens;
        int worklistScreen = -1;
    };
    void KeepDedicatedFunctionBook();
    int AskStudyList(UINT request, const CString& name);
    int CountDedicated(const CString& name) const;
    bool BookHasValue(const CString& name) const;

    // 1 agreed, 0 refused by the study-list side.
    int BookStudyFunction(const CString& studyUID, const CString& name);

    // The protocol's screens over the monitors (all its screens when the count is -1).
    void MergeScreensOfHP(CVHP* protocol, HPGroups& groups, int screens = -1);
    void PlaceWorklistForHP(const HPGroups& groups);
    void BuildImageSetsOfHP(CVHP* protocol, const HPGroups& groups, int crosslink);

    // Where the walk over a protocol's display sets and boxes stands.
    struct HPBoxCursor {
        int displaySet = 0;
        int box = 0;
    };

    // One monitor's form: its panes numbered on from paneID, all of one image set and monitor.
    struct HPPaneSpot {
        int monitor = 0;
        int imageSet = 0;
        int paneID = 0;
    };

    // The panes and the record of the protocol's image set v; without a spot the panes keep the
    // protocol's own numbers, monitors and image sets.
    _IMAGESETINFO BuildImageSetOfHP(CVHP* protocol, int v, int crosslink, HPBoxCursor& cursor, HPPaneSpot* spot);
    void RefreshThumbnailsAfterHP(CVDataStudyInfo* study);
    void ApplyToolbarPreset(CVToolboxDataManager* toolbox, const CString& preset);
    void ApplyToolbarContainer(CVToolboxDataManager* toolbox, const CString& modality);
    void AddRecentTool();
    unsigned int GetToolbarOptionValue() const;
    void DisableToolButton32833();
    CString GetDefaultCellLayout(CString modality, int monitorRows, int monitorColumns, int reserved) const;

    // Non-zero when the value holds the pattern, both upper-cased: a pattern with "=" the whole
    // value (leading "=" removed), all of "+"-separated parts, any of ","-separated parts, else
    // the pattern; an empty pattern matches nothing.
    static int MatchSelectorPattern(CString pattern, CString value);

    // A description pattern, or the protocol manager's alias of that name standing for its list
    // of patterns; both empty match, an unknown alias does not.
    static int MatchDescriptionSelector(CString alias, CString pattern, CString value);

    // The study-level patterns: all empty match; without an alias any non-empty pattern matching
    // its value; with one, any of its patterns against the value its kind names.
    static int MatchStudySelectors(CString bodyPartPattern, CString requestPattern, CString descriptionPattern,
                                   CString alias, CString bodyPart, CString requestName, CString description);
    int ReleaseMonitorForRelayout(int monitor);
    void ActivateAfterRelayout(int first);

    // The image-set record of one default-layout cell: the rule's combine flag and a display set
    // of one "2D" cell that keeps the image set's own layout.
    static _IMAGESETINFO MakeDefaultCellImageSet(int combine);

    // The pane of one default-layout cell (thousandths of the monitor), shown with "2D".
    static _WINDOWPANE_INFO MakeDefaultCellPane(int id, int monitor, int imageSet, const RECT& cell,
                                                const CString& cellLayout);

    // The n-th (from 1) related exam older than the study whose first series has the study's
    // first modality, opened; null when there is none or it cannot be opened.
    CVDataStudyInfo* OpenOlderRelatedExam(CVDataStudyInfo* current, int n);

private:
    // The data of the default layout: which study and series each virtual monitor shows.
    void ApplyDataDefaultLayout(CVDataStudyInfo* study, int matching, int worklistMonitor, int combine, int spread,
                                int sameStudy);
    void Unfold(CVDataSeriesInfo* series);
    CString SequenceOf(CVDataSeriesInfo* series);
    CString ModalityListOf(CVDataStudyInfo* study);

    // The protocol's name and conditions, and one image set per virtual monitor showing data,
    // from the choices and what the monitors show; 1.
    int SaveHPDefinition(CVHPDefinitionModule* definition, CVHP* protocol, const HPSaveChoices* choices);

    // The protocol's data step from the start position: each virtual monitor gets what its
    // image set selects, by the protocol's own rules, or with a mode flag set the related exams
    // marked for display in turn or the current study's series in order.
    void ApplyHPData(CVDataStudyInfo* study, CVHP* protocol, int start, int relatedMode, int orderMode);

    // Image set n of a protocol saved from the screen, from the virtual monitor and its record.
    void SaveHPImageSet(CVHP& protocol, int n, const _HPSAVEISINFO& record, CVDataStudyInfo* current, CVHP* currentHP,
                        CVVirtualMonitor& monitor);
    void ReopenAddedThumbnails();
    bool IsEnhancedMonitor(int monitor) const;
    bool ShowEnhancedCell(CVVirtualMonitor* monitor, int index, CVDataStudyInfo* study);
    void ShowFirstImageOfCombined(CVVirtualMonitor* monitor, CVDataSeriesInfo* series);

    // The steps of laying one monitor out anew.
    void PrepareMammoSequencesOf(int monitor);

private:
    CVLayoutManager& m_manager;
    CVLayoutCore& m_core;
};
