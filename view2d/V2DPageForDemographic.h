// The "DICOM Display" page of the 2D settings sheet: the named demographic overlay layouts per
// modality, their top-left, top-right and bottom-left corners as 9 x 3 grids, and the copy to
// the disc viewer's profile. The page edits a copy of the settings object's overlay model; the
// sheet's OK and Apply put it back, Cancel drops it.
#pragma once

#include "Wendril/EXListCtrl.h"
#include "Wendril/EXPropertyPage.h"
#include "Wendril/EXSimpleGrid.h"
#include "api/config/DcmFieldInfo.h"
#include "api/config/Layout4Demographic.h"
#include "view2d/V2DSettingsPageKit.h"

#include <cstdint>
#include <memory>
#include <vector>

class CV2DDlgDemographicLayoutInformation;
class CVProperties;
class CXDlgDICOMFieldInformation;

class CV2DPageForDemographic : public CEXPropertyPage {
    DECLARE_DYNCREATE(CV2DPageForDemographic)
public:
    enum {
        kTemplate = 30020, kList = 30256, kAdd = 30257, kEdit = 30258, kRemove = 30259, kCopy = 30260,
        kListGroup = 30261, kEditorGroup = 30262, kCopyToDisc = 30353, kTopRightGrid = 16189,
        kBottomRightGrid = 16190, kTopLeftGrid = 16191, kBottomLeftGrid = 16192
    };
    enum Corner { kTopLeft = 0, kTopRight, kBottomLeft, kBottomRight, kCornerCount };

    CV2DPageForDemographic();
    explicit CV2DPageForDemographic(const CString& caption);
    ~CV2DPageForDemographic() override;

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // The label of the first field with the tag; empty for 0; "(0xG, 0xE)" otherwise.
    CString GetDcmNameByTag(std::uint32_t tag) const;
    const std::vector<SDcmInfo>& GetFieldList() const { return m_fields; }
    // The overlay model the page edits; null before the page opened on a settings object.
    CVProperties* Model() const { return m_model.get(); }
    CEXListCtrl& GetList() { return m_list; }
    CEXSimpleGrid& GetGrid(Corner corner) { return m_grids[corner]; }

    void OnAdd();
    void OnEditLayout();
    void OnRemove();
    void OnCopyLayout();
    void OnCopyToDisc();
    // The field dialog on the current cell of a grid; 1 when the grid is one of the four.
    int EditCell(CEXSimpleGrid* grid);
    // Shows the layout of a list row in the three editable grids.
    void ShowRow(int row, int redraw);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The modal runs, which tests answer in place of the user.
    virtual INT_PTR RunLayoutDialog(CV2DDlgDemographicLayoutInformation& dialog);
    virtual INT_PTR RunFieldDialog(CXDlgDICOMFieldInformation& dialog);
    virtual int Confirm(const CString& text);
    virtual CString ProgramFolder() const;

private:
    void BuildFieldList();
    void PrepareControls();
    void CreateGrids();
    void FillLayoutList();
    void LayoutGrids();
    int SelectedRow() const;
    int AppendRow(const CString& modality, const CString& layout);
    void SelectRow(int row);
    SLayout4Demographic* LayoutOfRow(int row, CString* modality = nullptr, CString* layout = nullptr) const;
    void LoadGrid(CEXSimpleGrid& grid, const CDcmFieldInfoArray& corner);
    void ClearGrids();
    // The modality entry of that name, added to the model when missing; null when refused.
    SModality4Demographic* FindOrAddModality(const CString& name);
    void MarkChanged();
    int CornerOf(HWND hwnd) const;
    void FillFieldDialog(CXDlgDICOMFieldInformation& dialog, int corner, int row, const CString& name,
                         std::uint32_t tag, const SDcmFieldInfo& entry) const;
    // 1 after the dialog's answer went into the entry; 0 when a text holds a separator.
    int TakeFieldDialog(const CXDlgDICOMFieldInformation& dialog, SDcmFieldInfo& entry);

    CString m_strCaption;
    std::vector<SDcmInfo> m_fields;
    std::unique_ptr<CVProperties> m_model;
    int m_bChanged = 0;
    CEXListCtrl m_list;
    CEXSimpleGrid m_grids[kCornerCount];
    v2dsettings::CThemedControls m_controls;
};
