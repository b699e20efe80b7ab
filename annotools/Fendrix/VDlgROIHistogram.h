// The statistics of an area measurement with a bar graph of its samples, scaled about the mean.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/MeasureGraph.h"
#include "Fendrix/VROIStatistics.h"
#include "Wendril/EXButton.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "ui/DialogTemplate.h"

#include <vector>

class FENDRIX_EXPORT CVDlgROIHistogram : public CVFendrixDialog {
public:
    static constexpr int kArea = 1089, kMin = 1090, kAvg = 1091, kMax = 1092, kSD = 1093, kSum = 1094,
                         kLength = 1095;

    explicit CVDlgROIHistogram(CWnd* parent);
    ~CVDlgROIHistogram() override;

    // The samples stay with the caller.
    void SetHistogramData(const std::vector<const measuregraph::Sample*>& samples, int minimum, int maximum,
                          double area, double avg, double sd, double sum, double length);
    CRect GetPlot() const { return m_plot; }
    // The dialog over a region's statistics, shown modally; 0 when nothing was counted, else 2.
    static int ShowFor(const CVROIStatistics& stats, double area, double length);
    // The text a box shows once the dialog is open.
    static CString BoxText(int id, int minimum, int maximum, double area, double avg, double sd, double sum,
                           double length);

protected:
    BOOL OnInitDialog() override;
    using CEXDialog::DrawDialog;
    void DrawDialog(CPaintDC* dc) override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PaintAll(CDC& dc);

    CDialogTemplate m_template;
    std::vector<const measuregraph::Sample*> m_samples;
    int m_min = 0, m_max = 0;
    double m_area = 0, m_avg = 0, m_sd = 0, m_sum = 0, m_length = 0;
    CRect m_plot;
    float m_zoom = 1.0F;
    CEXEdit m_boxes[7];
    CEXStatic m_labels[7];
    CEXButton m_ok;
};
