// The dialog that lets the user pick the frame stacks a volume is built from, when a series
// holds several: a row per candidate with its frame count, field of view, bits, orientation
// and interval. OK is offered only while the chosen rows share their geometry, and ends the
// dialog with the chosen indices in list order.
#pragma once

#include "Wendril/EXButton.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXListCtrl.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CVDataFrameInfo;

// One candidate stack: its frames in slice order and what they share.
struct SUBSERIES_CANDIDATE {
    std::vector<CVDataFrameInfo*> frames;
    double orientation[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Across a row, then down a column.
    double pixelSpacing[2] = {0.0, 0.0};
    int bitsAllocated = 0;
    int columns = 0;
    int rows = 0;
    double interval = 0.0;
};

class HALVEX_EXPORT CVSubSeriesManager : public CEXDialog {
public:
    static constexpr UINT kTemplateId = 12001;
    static constexpr UINT kList = 12000;
    enum Column { kColumnNo, kColumnCount, kColumnFov, kColumnBpp, kColumnOrientation, kColumnInterval, kColumns };

    explicit CVSubSeriesManager(CWnd* parent = nullptr);

    void AddCandidates(const std::vector<SUBSERIES_CANDIDATE>& candidates);
    const std::vector<SUBSERIES_CANDIDATE>& GetCandidates() const { return m_candidates; }
    // The chosen candidates, in list order; read after the dialog ended with IDOK.
    const std::vector<int>& GetSelectedIndices() const { return m_selected; }
    // Indices outside the candidates are left out.
    void SetSelectedIndices(const std::vector<int>& indices);

    // The text of a row's cell; the row is the candidate's index.
    static CString CellText(const SUBSERIES_CANDIDATE& candidate, int row, int column);
    // Candidates can form one volume when they have the same matrix, spacing and orientation
    // (exactly); bits, interval and frame count may differ. None chosen is compatible.
    static bool AreCompatible(const std::vector<const SUBSERIES_CANDIDATE*>& chosen);
    // Of the rows selected in the shown list.
    BOOL IsSelectionCompatible() const;

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void FitToMonitor();
    void ShowRows();
    std::vector<int> SelectedRows() const;

    CEXButton m_ok;
    CEXButton m_cancel;
    CEXListCtrl m_list;
    std::vector<SUBSERIES_CANDIDATE> m_candidates;
    std::vector<int> m_selected;
};
