// The mammography sequence configuration: the named sequences of the sequence manager in a list,
// each a step list for the current exam and one for the current with prior exams, composed by
// dragging tool buttons from a palette into a preview strip; a step dragged onto the trash box
// goes. Changes go into the manager at once; the opener writes or re-reads the configuration.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXListCtrl.h"
#include "Wendril/EXStatic.h"
#include "base/CString.h"
#include "base/Module.h"
#include "ui/DialogTemplate.h"
#include "ui/ImageList.h"
#include "viewer/layout/VMammoHPSeqManager.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <vector>

class CVToolbox;
class CVToolboxMorePage;

class HALVEX_EXPORT CVDlgMammoHPSeqConfig : public CEXDialog {
    DECLARE_DYNCREATE(CVDlgMammoHPSeqConfig)

public:
    static constexpr UINT kTemplateId = 6411;
    enum : UINT {
        kNameLabel = 7363, kName = 7357, kDescLabel = 7367, kDesc = 7370, kList = 7358, kNew = 7359,
        kEdit = 7360, kDelete = 7361, kSave = 7362, kPaletteGroup = 7364, kPreviewGroup = 7365, kTrash = 7366,
        kCurrent = 7368, kWithPrior = 7369, kAllCAD = 7391, kAllQUD = 7392,
        kPreview = 1000, kDragSource = 1001, kCADBox = 1101, kQUDBox = 1201,
    };
    enum : int { kCreating = 0, kEditing = 1, kViewing = 2 };
    // The workflow tools that may end a sequence.
    static bool IsWorkflowTool(UINT toolId);

    explicit CVDlgMammoHPSeqConfig(CVMammoHPSeqManager* manager = nullptr, CWnd* parent = nullptr);
    ~CVDlgMammoHPSeqConfig() override;

    // Called by the palette when a drag from one of its buttons ends at a screen point; 0.
    int DropButton(int x, int y, HINSTANCE module, UINT toolId);

    // The steps the controls run, open to the test host.
    int GetMode() const { return m_mode; }
    void SetMode(int mode);
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnSave();
    void OnRadio(UINT radio);
    void OnAllCAD();
    void OnAllQUD();
    bool Validate();
    void StoreSequence();
    // Every row of the tool at that preview button removed from the shown steps, with the button.
    void TrashStep(int button);
    void SelectRow(int row);
    int SelectedRow() const;
    CVToolbox* Preview() const { return m_preview.get(); }
    CWnd* CADBox(int button) const;
    CWnd* QUDBox(int button) const;
    const _MAMMO_HPSEQ_ITEMS& ShownSteps() const { return m_radioShown != 0 ? m_withPrior : m_current; }
    const _MAMMO_HPSEQ_ITEMS& CurrentSteps() const { return m_current; }
    const _MAMMO_HPSEQ_ITEMS& WithPriorSteps() const { return m_withPrior; }
    // The step list of the preview's buttons and boxes.
    _MAMMO_HPSEQ_ITEMS StepsFromPreview() const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawDialog(CPaintDC* dc) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    struct Boxes {
        std::unique_ptr<CEXButton> cad;
        std::unique_ptr<CEXButton> qud;
    };
    void BindAndTheme();
    void ScaleControls();
    void CreatePalette();
    void CreatePreview();
    void FillList();
    void RebuildPreview(bool load);
    void LayoutPreview();
    void LayoutCheckBoxes();
    Boxes MakeBoxes();
    void InsertPreviewButton(int index, HINSTANCE module, UINT toolId, int cad, int qud);
    void RemovePreviewButton(int index);
    void OnSequenceChanged(int row);
    // The picture of a dragged step: made at the press, shown at the first move, gone at the end.
    bool MakeDragPicture(int button);
    void OnBeginDrag();
    void EndDragPicture();
    void ClearDragState();
    _MAMMO_HPSEQ_ITEMS& ShownStepsRef() { return m_radioShown != 0 ? m_withPrior : m_current; }
    int Ask(UINT text, int type);
    bool RowNamed(const CString& name) const;
    CRect GroupRect(UINT id) const;

    CDialogTemplate m_template;
    CVMammoHPSeqManager* m_manager;
    int m_mode = kViewing;
    float m_scale = 1.0f;
    int m_editedRow = -1;
    int m_radioShown = 0;
    std::unique_ptr<CVToolboxMorePage> m_palette;
    std::unique_ptr<CVToolbox> m_preview;
    _MAMMO_HPSEQ_ITEMS m_current;
    _MAMMO_HPSEQ_ITEMS m_withPrior;
    std::vector<Boxes> m_boxes;
    // The step being dragged to the trash: pending once pressed, began at the first move.
    int m_dragIndex = -1;
    int m_dragPending = 0;
    int m_dragBegan = 0;
    bool m_dragShown = false;
    CImageList m_dragImages;
    int m_loading = 0;
    CEXStatic m_nameLabel, m_descLabel;
    CEXEdit m_name, m_desc;
    CEXListCtrl m_list;
    CEXButton m_new, m_edit, m_delete, m_save, m_paletteGroup, m_previewGroup, m_trash, m_currentRadio,
        m_withPriorRadio, m_allCAD, m_allQUD, m_ok, m_cancel;
};
