// The hanging-protocol editor: the stored protocols in a filtered list beside a four-step form
// (the protocol's definition, its screen layout with one preview per monitor, the matching
// condition of the selected image set and the display-set property of the selected image box)
// and a bottom row that imports, exports, applies, saves, cancels and closes. It opens in view
// mode (read-only steps); New and Copy switch to mode 0, Edit to mode 1.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXStatic.h"
#include "Wendril/RImage.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <map>
#include <memory>
#include <vector>

class CComboBox;
class CVHP;
class CVHPDefinitionModule;
class CVHPMonitorWnd;
class CVHPUIParam;
class CVWndViewParam;
class CVWndViewParamTrigger;
struct _HPRESPONSEINFO;
struct _HPUIIBINFO;
struct _HPUIVMINFO;

class HALVEX_EXPORT CVHPDlg : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 6100;
    enum : UINT {
        // Protocol list panel.
        kGroupLabel = 6174,
        kLevelFilter = 6101,
        kModalityLabel = 6175,
        kModalityFilter = 6102,
        kAETitleLabel = 6181,
        kAETitleFilter = 6180,
        kSearchCategory = 6182,
        kSearchItem = 6103,
        kNew = 6105,
        kEdit = 6106,
        kDelete = 6107,
        kCopy = 6108,
        kPriorityUp = 6109,
        kPriorityDown = 6110,
        kProtocolList = 6111,
        // Step 1.
        kStep1 = 6120,
        kNameLabel = 6112,
        kName = 6119,
        kNameSuffix = 6116,
        kMatchModalityLabel = 6113,
        kMatchModality = 6117,
        kStationLabel = 6184,
        kStation = 6183,
        kMatchCategory = 6185,
        kMatchItem = 6118,
        kCrossLink = 6171,
        kDedicatedFunctionCheck = 7356,
        kDedicatedFunction = 6188,
        kPreprocessorCheck = 6172,
        kPreprocessor = 6186,
        kAutoLoading = 7615,
        kSkip = 6197,
        kUseRelated = 6192,
        kRelatedModalityLabel = 6191,
        kRelatedModality = 6148,
        kRelatedCategory = 6190,
        kRelatedItem = 6149,
        // Step 2.
        kStep2 = 6132,
        kMonitorLayoutLabel = 6147,
        kMonitorLayout = 6146,
        kImageSetLayoutLabel = 6121,
        kImageSetLayout = 6125,
        kMonitorPrev = 6130,
        kMonitorNext = 6131,
        kMammo = 6150,
        kWorklist = 6126,
        kToolbarPosLabel = 6123,
        kToolbarPos = 6128,
        kThumbnailPosLabel = 6124,
        kThumbnailPos = 6129,
        kThumbnailMode = 7371,
        kToolbarPresetLabel = 6134,
        kToolbarPreset = 6145,
        // Step 3.
        kStep3 = 6133,
        kDSLayoutLabel = 6122,
        kDSLayout = 6135,
        kSMPrev = 6137,
        kSMNext = 6136,
        kDedicatedSolutionLabel = 7178,
        kDedicatedSolution = 6144,
        kSMModalityLabel = 6179,
        kSMModality = 6141,
        kSMCategory = 6189,
        kSMItem = 6142,
        kHistoricOrderLabel = 7176,
        kHistoricOrder = 6143,
        kSameSpecialty = 6178,
        kLateralityLabel = 6196,
        kLaterality = 6151,
        kSeriesModalityLabel = 6195,
        kSeriesModality = 6157,
        kCombineSeries = 7163,
        kSeriesNumberCheck = 6173,
        kSeriesNumber = 6152,
        kSeriesOrderCheck = 6161,
        kSeriesOrder = 6154,
        kSeriesDescCheck = 6176,
        kSeriesDesc = 6153,
        kSequenceCheck = 6187,
        kSequence = 6155,
        kBodyPartCheck = 6166,
        kBodyPart = 6156,
        kSeriesAliasCheck = 6193,
        kSeriesAlias = 6194,
        // Step 4.
        kStep4 = 6168,
        kViewTypeLabel = 6127,
        kViewType = 6138,
        kVPPrev = 6140,
        kVPNext = 6139,
        // Bottom row.
        kImport = 6170,
        kExport = 6177,
        kApply = 6162,
        kSave = 6163,
        kCancel = 6164,
        kClose = 6165,
        // The monitor previews take ids from here on.
        kFirstPreview = 6190,
    };
    enum Mode : int { kModeNew = 0, kModeEdit = 1, kModeView = 3 };

    CVHPDlg();
    ~CVHPDlg() override;

    // A step group's frame from the library's corner and edge bitmaps, the right side mirrored.
    static void DrawStepFrame(CDC& dc, const CRect& rect);

    // Fits the dialog into the monitor rectangle; kept for the dialog's opening.
    int CalcDialogRect(RECT rect);
    // The smallest window the editor's steps are laid out in, that of a 1280 x 1024 monitor:
    // on a smaller screen the window keeps that size and scrolls within the work area.
    static constexpr int kLayoutWidth = 1280;
    static constexpr int kLayoutHeight = 1024;
    RECT GetPlacement() const { return m_placement; }
    // 1 while the monitors show exams each of their own, else the number of monitors.
    static int GetEditorMonitorCount();
    int GetMonitorCount() const { return GetEditorMonitorCount(); }
    // The list rebuilt from the manager's protocols; selectCurrent 1 selects the protocol current
    // for the dialog's monitor, 0 the one selected in the manager.
    int RefreshSearchList(int selectCurrent);
    // The selected protocol made current for the dialog's monitor; notify tells the host.
    void ApplySelected(int notify);
    int GetListSelection() const { return m_nListSelection; }

    int ChangeMode(int mode);
    int GetMode() const { return m_nMode; }
    int SetStoreEnable(int enable);
    int SetMMatchingEnable(int enable);
    int SetMonitorEnable(int enable);
    int SetSMEnable(int enable);
    int SetVPEnable(int enable);
    CVHP* GetEditHP() const;
    int ShowMessage(const CString& text, UINT type);
    int InitProtocol();
    // 1 once the lists hold the finished search's vocabulary.
    int IsProtocolFilled() const { return m_bProtocolFilled; }

    // The screen-layout step.
    int InitMonitor();
    int RefreshMonitorInfo();
    void RearrangeMonitor(const CString& layout, int reset);
    int CreateVPWindow(const CString& type);
    int CreateVPWindow(_HPUIIBINFO* box);
    int GetSelMonitorScreens() const;
    void FillToolbarPosList();
    void SetToolbarPos(int position, int kind, int visibility);
    void GetToolbarPos(int* position, int* kind, int* visibility) const;
    void FillThumbnailPosList();
    void SetThumbnailPos(int position, int visibility);
    void GetThumbnailPos(int* position, int* visibility) const;
    // The preview rectangles of the screens inside the step 2 box (client pixels).
    void CalcPreviewRects(const RECT& step2, int stepWidth);
    const std::vector<RECT>& GetPreviewRects() const { return m_previewRects; }
    int GetMonitorWndCount() const { return static_cast<int>(m_monitorWnds.size()); }
    CVHPMonitorWnd* GetMonitorWnd(int index) const;
    // The layout digits of the monitor-layout list's selection ("1-2" gives "12").
    CString GetSelectedMonitorLayout() const;
    // Image-set layouts whose cells fit a monitor of that many screens.
    static int IsImageSetLayoutCompatible(int screens, int cells);
    // A layout string shown with a dash after every digit but the last.
    static CString DashedLayout(const CString& digits);

    // The command chain's handlers; each answers non-zero when the command was its own.
    int ProcessHPListMsg(WPARAM command, LPARAM data);
    int ProcessMonitorMsg(WPARAM command);
    int ProcessSMMsg(WPARAM command, LPARAM data);
    int ProcessVPMsg(WPARAM command);
    int ProcessHPFileMsg(WPARAM command, LPARAM data);
    // The view types a right click on a preview's box may give it.
    void ProcessContextMenu();
    void OnMenuViewType(UINT id);
    const std::map<UINT, CString>& GetMenuViewTypes() const { return m_menuViewTypes; }
    // The whole form again from the protocol being edited (or the filters without one).
    int RefreshMonitor();
    int RefreshVP();
    int NonSelectHP();
    int DeleteHP();
    int FinishEditHP();
    void OnItemchangedHPList(int item, UINT oldState, UINT newState);
    void OnDblclkHPList(int item);
    void OnClose();
    int AddSearchList(const _HPRESPONSEINFO& record);
    // 1 stored, 0 refused or failed, -1 nothing to store (no protocol, view mode, no right).
    int SaveHP(int ask);
    // After a protocol of that modality is stored: where the modality's default-layout rule
    // does not use hanging protocols, the user is told and may switch them on there.
    void OfferProtocolsFor(const CString& modality);
    int SaveHPEnvModule(CVHP* protocol);
    int SaveHPDisModule(CVHP* protocol);
    // Matching conditions present and no historic order chosen: -100; none left: back to 0.
    static void ApplyMarkerRule(_HPUIVMINFO& record);
    // Marks each screen whose boxes tile it evenly.
    static void SetTilingFlags(CVHP& protocol);
    int GetPriorityChanged() const { return m_bPriorityChanged; }
    int IsInitialised() const { return m_bInitialised; }
    const std::vector<CString>& GetMonitorLayouts() const { return m_vmLayouts; }
    // The historic-order entries: none (-100), text 1458 (-300), 1 to 15, -1 to -5.
    void FillHistoricOrders();

    // The image-set step.
    int RefreshSM();
    void OnChangeSeriesNumber();
    void OnChangeSeriesOrder();
    void OnChangeSeriesDesc();
    void OnChangeBodyPart();
    void OnChangeSequenceNumber();
    void OnSelChangeSeriesAlias();
    // Writes step 1 and the used image sets into the protocol's definition module; 0 with the
    // protocol unchanged when the priority cannot be taken.
    int SaveHPDefModule(CVHPDefinitionModule* unused, CVHP* protocol);

    // The layout of the form, the painting of its step groups.
    void InitControlTheme();
    int RecalcLayout();
    float GetScale() const { return m_fScale; }
    // The scale the layout takes before the dialog has measured its monitor.
    void SetScaleForLayout(float scale) { m_fScale = scale; }
    CVHPUIParam* GetUIParam() const { return m_pUIParam.get(); }
    // A preview's click moved the selection.
    void OnPreviewSelection();
    void SetInitialised(int on) { m_bInitialised = on; }

    // Enter, Delete, Ctrl and clicks on the previews before the dialog dispatches them.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void DrawDialog(CPaintDC* dc) override;

private:
    void FillModelFromProtocol(const CVHP& protocol);
    // The step-1 handlers of ProcessMonitorMsg.
    int ProcessMatchMsg(UINT id, UINT code);
    void FillMatchItems(UINT category, UINT item, const CString* items, const CString& modality);
    void StoreMatchItem(UINT category, UINT item, CString* items);
    void ApplyDedicatedFunction();
    int ProcessScreenMsg(UINT id, UINT code);
    void OnMonitorLayout();
    void OnImageSetLayout(int m);
    void OnShowWorklist(int m);
    void OnToolbarPreset(int m);
    void FillToolbarPresets(int m);
    // Step 3.
    int OnSMCategory(_HPUIVMINFO& record);
    int OnSMItem(_HPUIVMINFO& record);
    int OnSMPreset();
    int OnSMDedicatedSolution(_HPUIVMINFO& record);
    void OnSMModality(_HPUIVMINFO& record);
    int OnSeriesSelector(UINT id, _HPUIVMINFO& record);
    void OnCombineSeries(_HPUIVMINFO& record);
    void ClearSelector(UINT check, _HPUIVMINFO& record);
    void RefreshSequenceNumber(_HPUIVMINFO& record);
    void AddFUNames(std::vector<CString>& names) const;
    CString DedicatedFunctionName() const;
    // The list's commands.
    int OnNewHP();
    int OnCopyHP();
    int OnMovePriority(int up);
    int SettlePriorities();
    int HasRights(int key) const;
    int OnImportHP();
    int OnExportHP();
    int OnCancelHP();
    void ApplyEditHP(int notify);
    int FindRow(int key) const;
    void RemoveRow(int row);
    void DestroyPreviews();
    int SelectedRow() const;
    int ListKey(int row) const;
    bool IsListed(const _HPRESPONSEINFO& record) const;
    void AddRow(const _HPRESPONSEINFO& record);
    void SelectRow(int row);
    // The monitor whose frame holds the dialog's centre.
    int DialogMonitor() const;
    void SubclassControls();
    void Trace(const wchar_t* text) const;
    // "<handler>::<control> Start" or " End".
    void TraceControl(const wchar_t* handler, UINT id, bool start) const;
    // The control's name in the traces ("IDC_COM_MONITOR_VMLAYOUT").
    static const wchar_t* ControlName(UINT id);
    void ResetVPWindow();
    CComboBox* Combo(UINT id) const;
    CWnd* Item(UINT id) const { return GetDlgItem(static_cast<int>(id)); }
    void EnableItem(UINT id, BOOL enable) const;
    int IsChecked(UINT id) const;
    void SetCheck(UINT id, int on) const;
    CString SelectedText(UINT id) const;
    void CheckSearchEnd();
    void FillProtocolLists();
    void FillModalities();
    // The filter's modalities: the vocabulary's and those of the protocols there are now, the
    // chosen one kept where it is still offered.
    void FillModalityFilter();
    void FillAETitlesAndCategories();
    void FillBodyPartsAndFunctions();
    void SetListsEnable(BOOL enable);
    void SaveMatchItems(UINT category, CString items[4], const int codes[4], CVHP& protocol) const;
    int SavePriority(CVHP& protocol, int screens, int* groupKey) const;
    void SaveImageSets(CVHP& protocol) const;
    void RefreshSMCategory(const _HPUIVMINFO& record, int category);
    void RefreshSMConditions(const _HPUIVMINFO& record);
    void RefreshSequence(const _HPUIVMINFO& record);
    void PlaceProtocolPanel(const RECT& client, int g, int u, int panel);
    void PlaceStep1(const RECT& box, int g, int u);
    void PlaceStep2(const RECT& box, int g, int u);
    void PlaceStep3(const RECT& box, int g);
    void PlaceStep4(const RECT& box, int g, int u);
    void DrawStepGroup(CWnd* box, CDC* dc);
    // The previous, next and priority buttons' icons for the ratio in percent.
    void SetIconImages(int percent);
    void Place(UINT id, int x, int y, int cx, int cy) const;
    int CheckWidth(UINT id, int extra) const;
    // The width a label's caption takes as it is drawn.
    int LabelWidth(UINT id) const;
    // The toolbar preset list as wide as its longest name needs, its right edge at most right.
    void FitToolbarPreset(int right) const;
    RECT ItemRect(UINT id) const;

    RECT m_placement{0, 0, 0, 0};
    std::vector<std::unique_ptr<CVHPMonitorWnd>> m_monitorWnds;
    std::vector<RECT> m_previewRects;
    std::map<CString, CString> m_nameMap;
    std::vector<CString> m_vmLayouts;
    CString m_protocolMatch[4];
    CString m_relatedMatch[4];
    int m_nMode = kModeView;
    std::unique_ptr<CWnd> m_pVPWnd;
    std::unique_ptr<CVWndViewParamTrigger> m_pTrigger;
    std::unique_ptr<CVHPUIParam> m_pUIParam;
    int m_bInitialised = 0;
    int m_nChangeState = 0;
    int m_bPriorityButtons = 0;
    float m_fScale = 0.0f;
    int m_nListPos = -1;
    int m_nListSelection = -1;
    int m_bPriorityChanged = 0;
    std::map<UINT, CString> m_menuViewTypes;
    int m_bProtocolFilled = 0;
    unsigned m_nSearchPolls = 0;
    std::vector<std::unique_ptr<CEXStatic>> m_labels;
    std::vector<std::unique_ptr<CEXComboBox>> m_combos;
    std::vector<std::unique_ptr<CEXButton>> m_buttons;
    std::vector<std::unique_ptr<CEXEdit>> m_edits;
    CEXListCtrl m_list;
    // The icon buttons' images, kept while the dialog lives.
    std::vector<std::unique_ptr<CRImage>> m_iconImages;
};
