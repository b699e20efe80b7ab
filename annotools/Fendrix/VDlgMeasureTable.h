// The table of a measurement: an n x n grid of pixel values, each coloured by two bounds.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Wendril/EXButton.h"
#include "Fendrix/VFendrixDialog.h"
#include "ui/DialogTemplate.h"

#include <vector>

class FENDRIX_EXPORT CVDlgMeasureTable : public CVFendrixDialog {
public:
    explicit CVDlgMeasureTable(CWnd* parent);
    ~CVDlgMeasureTable() override;

    // Copies the n x n values, row by row.
    void SetTableData(const int* values, int n, int lower, int upper);
    int GetCount() const { return m_n; }
    BOOL OpenModeless(CWnd* parent) { return CreateIndirect(&m_template, parent); }

protected:
    BOOL OnInitDialog() override;
    using CEXDialog::DrawDialog;
    void DrawDialog(CPaintDC* dc) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PaintAll(CDC& dc);

    CDialogTemplate m_template;
    std::vector<int> m_values;
    int m_n = 0;
    int m_lower = 0;
    int m_upper = 0;
    float m_zoom = 1.0F;
    CEXButton m_ok;
};
