// The default-layout page: the entries of General/Layout_Setting/Default_Layout (one per
// modality name), their entry-wide options, and each monitor's image-set layout, toolbar and
// thumbnail bar on a preview of the monitors. Every operation reads the element afresh and puts
// it back itself.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXStatic.h"
#include "Ylvane/XPropertyPage.h"
#include "viewer/module/HalvexExport.h"
#include "viewer/options/MonitorSettingValue.h"
#include "xml/XMLDOMNode.h"

#include <memory>
#include <vector>

class CEXListCtrlTheme;
class CRImage;
class CStringArray;
class CVHPMonitorWnd;
class CVHPUIParam;
struct NMHDR;

// The list, the records and the previews are rebuilt together on a load. Selecting a row then
// drives the rest: the list notification shows that entry's flags and builds the preview model
// from its arrangement. Edits stay in the controls and in m_settings until a save writes them to
// the element.
class HALVEX_EXPORT CVViewOptionDLayoutSetting : public CXPropertyPage {
    DECLARE_DYNCREATE(CVViewOptionDLayoutSetting)
public:
    static constexpr UINT kTemplateId = 6318;
    // The entry flags are reached by these ids through GetDlgItem, not through members, so a value
    // changed here must change in the dialog template as well.
    enum Control : UINT {
        kList = 7208,
        kName = 7201,
        kMatching = 7186,
        kToolbarPreset = 7207,
        kUseHP = 7198,
        kNew = 7190,
        kEdit = 7192,
        kSave = 7196,
        kDelete = 7194,
        kReset = 7217,
        kMultiPatient = 7390,
        kCellLayout = 7213,
        kCombine = 7211,
        kUnfold = 7219,
        kUseSequence = 7215,
        kAllSequences = 7221,
        kAutoPlay = 7560,
        kCineMode = 7588,
        kFirstImage = 7632,
        kMonitorGroup = 7094,
        kLayoutLabel = 7374,
        kImageSetLayout = 7180,
        kStudyType = 7181,
        kShowWorklist = 7188,
        kHideWorklist = 7189,
        kToolbarPos = 7377,
        kThumbnailPos = 7378,
        kImageMode = 7379,
        kPrevious = 7182,
        kNext = 7205,
        // The labels and the group frame of the display properties.
        kModalityLabel = 7202,
        kToolbarLabel = 7204,
        kCellLayoutLabel = 7285,
        kToolbarPosLabel = 7375,
        kThumbnailPosLabel = 7376,
        kDisplayGroup = 7283,
    };
    // Preview i gets the window id 6190 + i, so the third monitor's is 6192. The ids above start
    // at 7094, well clear of that range.
    static constexpr UINT kFirstPreview = 6190;
    // In kNewEntry the last list row is an unsaved placeholder. In kEditEntry the selected row
    // still carries the stored name. SaveEntry writes in these two modes only.
    enum Mode { kNewEntry = 0, kEditEntry = 1, kBrowse = 2 };

    CVViewOptionDLayoutSetting();
    ~CVViewOptionDLayoutSetting() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void SetMode(int mode);
    int GetMode() const { return m_nMode; }
    void LoadEntryList();
    void LoadEntryListMultiPatient();
    // Nonzero takes the name from the selected row and copies it to the name field; 0 looks up
    // what the name field already holds.
    void ShowEntry(int fromList);
    void ShowEntryMultiPatient();
    // Returns 1 when stored and 0 when refused, in which case the mode is left as it was. The row
    // matters only while editing.
    int SaveEntry(int row);
    int SaveNewEntry();
    // The row's first column must still hold the old name, because the stored entry is found by
    // it.
    int SaveEditedEntry(int row);
    void DeleteEntry();
    void NewEntry();
    void ResetAll();

    // Per monitor.
    void GetMonitorRatios(int index, float* width, float* height, float* aspect) const;
    void ShowMonitorSettings();
    void BuildPreviewModel(IXMLDOMNodePtr arrangement, int defaultRow);
    void PlacePreviewWindows(int multiPatient);

    CVHPUIParam* GetModel() const { return m_model.get(); }
    const CMonitorSettingArray& GetMonitorSettings() const { return m_settings; }
    int GetPreviewCount() const { return static_cast<int>(m_previews.size()); }
    CVHPMonitorWnd* GetPreview(int index) const;
    int GetCellColumns() const { return m_nColumns; }
    int GetCellRows() const { return m_nRows; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnDestroy();
    afx_msg void OnListItemChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnModalityChange();
    DECLARE_MESSAGE_MAP()

private:
    struct EntryFlags;
    void ApplyThemes();
    void LoadButtonImages();
    void FillFixedLists();
    void FillLayoutLists();
    void ResetListColumns();
    void ClearPreviews();
    void AddPreview(int index);
    bool CorrectToolbarPreset(IXMLDOMNodePtr entry, const CStringArray& presets, const CString& fallback);
    // A negative offset judges all monitors by monitor 0; any other value judges each by its own
    // position.
    bool FillMonitorDefaults(IXMLDOMNodePtr arrangement, int judgedOffset);
    void ListEntry(IXMLDOMNodePtr entry, IXMLDOMNodePtr arrangement, bool isDefault, const CString& preset);
    IXMLDOMNodePtr AddMultiPatientArrangement(IXMLDOMNodePtr entry, IXMLDOMNodePtr root) const;
    bool ListArrangement(IXMLDOMNodePtr entry, IXMLDOMNodePtr arrangement, bool isDefault, const CStringArray& presets,
                         const CString& fallback);
    void FinishEntryList(IXMLDOMNodePtr root, bool changed, int multiPatient);
    void ShowEntryIn(int multiPatient, int fromList);
    void ShowFlags(IXMLDOMNodePtr entry, int multiPatient);
    void WriteFlags(IXMLDOMNodePtr entry) const;
    void FillCellLayouts(const CString& selected);
    bool FillCellLayoutsFrom2D();
    void ReadTemplate(IXMLDOMNodePtr root);
    void WriteMonitor(IXMLDOMNodePtr monitor, int index, IXMLDOMNodePtr fallbackArrangement) const;
    _MONITOR_SETTING_VALUE DefaultMonitorValues(IXMLDOMNodePtr root, int judged) const;
    void ReadMonitorRecord(IXMLDOMNodePtr monitor, _MONITOR_SETTING_VALUE& record,
                           const _MONITOR_SETTING_VALUE& fallback, bool allDefaults) const;
    void AddMonitorBoxes(int monitor, int& counter);
    bool SelectedRecord(int& monitor);
    void OnToolbarPos();
    void OnThumbnailPos();
    void OnImageMode();
    void OnImageSetLayout();
    void OnStudyType();
    void OnShowWorklist();
    void OnCellLayout();
    void OnStep(int next);
    void ApplyCellLayoutToModel();
    void EnableMonitorControls();
    int SelectedRow() const;
    CString SelectedText(const CEXComboBox& box) const;
    IXMLDOMNodePtr Root() const;
    bool Store(IXMLDOMNodePtr root) const;
    int MonitorCount() const;

    // Element i belongs to monitor i and pairs with record i of m_settings, so both are filled and
    // emptied together.
    std::vector<std::unique_ptr<CVHPMonitorWnd>> m_previews;
    CMonitorSettingArray m_settings;
    // The previews get a plain pointer to it and are attached as its observers; ownership stays
    // here.
    std::unique_ptr<CVHPUIParam> m_model;
    std::unique_ptr<CEXListCtrlTheme> m_listTheme;
    std::unique_ptr<CRImage> m_previousImage;
    std::unique_ptr<CRImage> m_nextImage;
    int m_nMode = kBrowse;
    // Columns and rows read from an entry are raised to at least 1 before they are kept here.
    int m_nColumns = 1;
    int m_nRows = 1;
    // The row shown before the selection moved. It is the one saved when the user leaves an edited
    // entry; -1 after a reload.
    int m_nLastRow = -1;
    // Set while code itself changes the list or the name field, so that the change handlers return
    // at once instead of treating it as user input.
    bool m_bLoading = false;

    CEXListCtrl m_list;
    CEXEdit m_name;
    CEXComboBox m_matching, m_toolbarPreset, m_cellLayout, m_imageSetLayout, m_studyType, m_toolbarPos, m_thumbnailPos;
    CEXButton m_useHP, m_new, m_edit, m_save, m_delete, m_reset, m_multiPatient, m_combine, m_unfold, m_useSequence,
        m_allSequences, m_autoPlay, m_cineMode, m_firstImage, m_showWorklist, m_hideWorklist, m_imageMode, m_previous,
        m_next, m_displayGroup, m_monitorGroup;
    // Labels 4 and 5 are shown along with the toolbar and thumbnail position boxes.
    CEXStatic m_labels[7];
};
