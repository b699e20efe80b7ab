// The demographic overlay page of a function unit's sheet: the corners of the DEFAULT/DEFAULT
// layout as four 9 x 3 grids (the bottom-right one shown greyed, never loaded); a double click
// on a cell edits that slot with the overlay field dialog, in the sheet's set at once, and
// marks the sheet changed. The tag table names the cells.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXPropertyPage.h"
#include "Wendril/EXSimpleGrid.h"
#include "api/config/Layout4Demographic.h"
#include "api/host/CorbantExport.h"

#include <cstdint>
#include <vector>

class CEXListCtrl;
class CXDlgDICOMFieldInformation;

class CORBANT_EXPORT CXPageForDemographic : public CEXPropertyPage {
    DECLARE_DYNCREATE(CXPageForDemographic)
public:
    enum { kTemplate = 30020, kGroupBox = 4011, kTopLeftGrid = 16191, kTopRightGrid = 16189,
           kBottomLeftGrid = 16192, kBottomRightGrid = 16190 };
    enum Corner { kTopLeft = 0, kTopRight, kBottomLeft, kBottomRight, kCornerCount };
    static constexpr int kGridRows = 9;
    static constexpr int kGridCols = 3;

    CXPageForDemographic();
    explicit CXPageForDemographic(const CString& caption);
    ~CXPageForDemographic() override;

    void SetCaption(const CString& caption);
    BOOL Create(UINT templateId, CWnd* parent);

    void InitDcmInfo();
    void RegDcmInfo(std::uint32_t tag, const CString& name);
    const SDcmInfo* GetDcmInfo(std::uint32_t tag) const;
    // The table's name; empty for 0; "(0xG, 0xE)" in upper-case hexadecimal otherwise.
    CString GetDcmNameByTag(std::uint32_t tag) const;
    static void EmptyDcmInfo(std::vector<SDcmInfo>& table) { table.clear(); }
    const std::vector<SDcmInfo>& GetDcmInfoTable() const { return m_dcmInfos; }

    // 0 without a window or with fewer slots than cells, else 1.
    int LoadDataOfDemographicGrid(CEXSimpleGrid* grid, const CDcmFieldInfoArray* list);
    // The three editable corners of a layout of the sheet's set; 0 when either name is missing.
    int LoadDataOfDemographicGrid(const CString& modality, const CString& layout, int redraw);
    int InitGrid(CEXSimpleGrid* grid);
    SModality4Demographic* GetModality4Demographic(const CString& name) const;
    CEXSimpleGrid& GetGrid(Corner corner) { return m_grids[corner]; }

    static int InsertData2List(CEXListCtrl* list, int row, const SDcmInfo* entry);
    static void DeleteSelectedItem(CEXListCtrl* list);

    void RecalcLayout();
    // A left double click on a grid edits its current cell; 1 when the click was taken.
    BOOL PreTranslateMessage(MSG* msg) override;
    // The edit of one cell through the field dialog; 1 when the grid was one of the four.
    int EditCell(CEXSimpleGrid* grid);

protected:
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Runs the field dialog modally.
    virtual INT_PTR RunFieldDialog(CXDlgDICOMFieldInformation& dialog);

private:
    static void RegisterTemplate();
    int CornerOf(HWND hwnd) const;
    static CDcmFieldInfoArray* CornerList(SLayout4Demographic& layout, int corner);
    SLayout4Demographic* DefaultLayout() const;
    void FillFieldDialog(CXDlgDICOMFieldInformation& dialog, int corner, int row, const CString& name,
                         std::uint32_t tag, const SDcmFieldInfo& entry) const;

    std::vector<SDcmInfo> m_dcmInfos;
    CEXSimpleGrid m_grids[kCornerCount];
    CEXButton m_group;
    CString m_strCaption;
};
