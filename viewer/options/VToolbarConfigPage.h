// The toolbox page of the viewer's options (template 6055): the toolbar presets of the simple or
// the advanced kind, the selected one previewed as its button groups, every configurable tool
// on tabs to drag onto a group, a trash box to drag buttons and groups onto, and the marks
// default, context toolbar (2D and mammography), related-exam list and matched protocols only.
// The presets live in the GUI controller manager's configuration; OK rebuilds the toolboxes.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXListCtrl.h"
#include "Ylvane/XPropertyPage.h"
#include "Ylvane/XTabCtrl.h"
#include "base/CString.h"
#include "base/Module.h"
#include "ui/Edit.h"
#include "ui/ImageList.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CVToolbox;
class CVToolboxData;
class CXButtonBmp;
class CRImage;
class CXTooltipWnd;
class CVToolboxMorePage;

class HALVEX_EXPORT CVToolbarConfigPage : public CXPropertyPage {
    DECLARE_DYNCREATE(CVToolbarConfigPage)
public:
    static constexpr UINT kTemplateId = 6055;
    enum : UINT {
        kSimple = 7104,
        kAdvanced = 7105,
        kName = 7212,
        kNew = 6106,
        kEdit = 6224,
        kDelete = 6108,
        kPresets = 7209,
        kTabs = 7095,
        kPreview = 7097,
        kTrash = 7098,
        kAddGroup = 7210,
        kDefault = 7216,
        kContext = 32796,
        kContextMammo = 32811,
        kRelatedExams = 7553,
        kMatchedHP = 7556,
        kSave = 7099,
        kCancel = 6164,
        kFirstGroup = 202,
    };
    // 2 viewing, 0 making a new preset, 1 editing the selected one.
    enum EditState { kMaking = 0, kEditing = 1, kViewing = 2 };
    // DropTool's answers: placed or nothing to do, too many lines, a full group.
    enum DropResult { kDropDone = 0, kDropTooManyLines = 1, kDropGroupFull = 3 };
    static constexpr int kMaxTools = 36;

    CVToolbarConfigPage();
    ~CVToolbarConfigPage() override;

    // A tool dropped from a tool page at the screen point onto a preview group.
    int DropTool(int x, int y, HINSTANCE module, UINT toolId);
    void OnOK() override;

    // Whether groups of those button counts take more lines than the kind allows (30 simple,
    // 14 advanced), with one more line for a group about to be added.
    static bool TooManyLines(const std::vector<int>& buttonCounts, int kind, bool addingGroup);

    int GetEditState() const { return m_editState; }
    int GetKind() const { return m_kind; }
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CVToolbox* GetGroup(int index) const;
    const CVToolboxData* GetToolboxData(int index) const;
    CButton* GetHandle(int index) const;
    // The picture a drag shows, made when the button goes down on a handle or a tool.
    const CImageList& GetDragImage() const { return m_dragImage; }
    CRImage* GetTrashImage() const { return m_trashImage.get(); }
    CListCtrl& GetPresetList() { return m_presets; }
    int GetSizePercent() const { return m_sizePercent; }
    // The preview's layout pass (redraw: only the groups, else the preview area too).
    void LayoutPreview(int redraw);
    // Takes the dragged button or group (by index over every group in order) to the trash, as
    // the drag's release over the trash box does; a group is asked about first.
    void TrashButton(int index);
    void TrashGroup(int index);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    void BindControls();
    void ApplyThemes();
    void MakeToolTabs();
    void LoadPresetList();
    void LoadSelectedPreset();
    void ClearPreview();
    bool AddGroup(const CVToolboxData& data, UINT handleBitmap);
    void SetEditState(int state);
    void OnPresetChanged(int row);
    void OnNew();
    void OnDelete();
    void OnCancelEdit();
    void OnSaveCommand();
    void OnAddGroup();
    void SavePreset();
    int SelectedRow() const;
    void SelectRow(int row);
    bool IsTooManyLines(const CVToolbox* group) const;
    int Ask(UINT textId, int type);
    // The dragged button's group and its index in that group; false outside the groups.
    bool LocateButton(int index, int& group, int& button) const;
    bool HandleDragMessage(MSG* msg);
    void ResetDrag();
    bool OverTrash(CPoint screen) const;
    void LoadTrashImage();
    // Where a drag begins: the dragged group's or button's picture becomes the drag image.
    void BeginDragAt(HWND window, POINT cursor);

    int m_sizePercent = 100;
    int m_editState = kViewing;
    int m_kind = 1;
    int m_dragging = 0;
    int m_moved = 0;
    int m_draggedButton = -1;
    int m_draggedGroup = -1;
    int m_asking = 0;
    std::vector<std::unique_ptr<CVToolbox>> m_groups;
    std::vector<std::unique_ptr<CVToolboxData>> m_toolboxes;
    std::vector<std::unique_ptr<CXButtonBmp>> m_handles;
    // The tab control owns the tool pages.
    std::vector<CVToolboxMorePage*> m_toolPages;
    std::unique_ptr<CXTooltipWnd> m_tooltip;
    CImageList m_dragImage;
    // The trash box's picture, which the trash button shows centred.
    std::unique_ptr<CRImage> m_trashImage;
    CEXButton m_buttons[7];
    CButton m_checks[7];
    CEdit m_name;
    CEXListCtrl m_presets;
    CXTabCtrl m_tabs;
    CButton m_previewBox;
};
