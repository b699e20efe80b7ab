// The line profile's dialog: its distance, end points, minimum, maximum and mean, and a bar graph
// of the samples scaled about the mean; holding the left button over the graph shows the
// sample's value and marks it on the image.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Fendrix/MeasureGraph.h"
#include "Wendril/EXButton.h"
#include "Fendrix/VFendrixDialog.h"
#include "Wendril/EXEdit.h"
#include "Wendril/EXStatic.h"
#include "api/dialogs/VMaskEdit.h"
#include "ui/DialogTemplate.h"

#include <vector>

class CVUIMeasureProfile;

class FENDRIX_EXPORT CVDlgMeasureProfile : public CVFendrixDialog {
public:
    static constexpr int kMin = 16170, kMax = 16171, kMean = 16172, kDistance = 16173, kCurrent = 16174,
                         kStart = 16175, kEnd = 16176;

    CVDlgMeasureProfile(CVUIMeasureProfile* tool, CWnd* parent);
    ~CVDlgMeasureProfile() override;

    // The samples stay with the tool, which outlives the dialog.
    void SetProfileInfo(const CString& distance, int minimum, int maximum, int mean, const CString& start,
                        const CString& end, const std::vector<const measuregraph::Sample*>& samples);
    BOOL OpenModeless(CWnd* parent) { return CreateIndirect(&m_template, parent); }
    CRect GetPlot() const { return m_plot; }
    int GetCurrentValue() const { return m_current; }
    int GetSampleCount() const { return static_cast<int>(m_samples.size()); }
    // The sample a pointer x inside the plot names: the spacing divides the plot by n + 2, so
    // the last bars' right parts name no sample.
    static int PointedSample(const CRect& plot, int x, int count);

protected:
    BOOL OnInitDialog() override;
    using CEXDialog::DrawDialog;
    void DrawDialog(CPaintDC* dc) override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void PaintAll(CDC& dc);
    void Point(CPoint point);
    int TopOf(int id) const;

    CDialogTemplate m_template;
    CVUIMeasureProfile* m_tool;
    CString m_distance;
    CString m_start;
    CString m_end;
    int m_min = 0, m_max = 0, m_mean = 0, m_current = 0;
    std::vector<const measuregraph::Sample*> m_samples;
    CRect m_plot;
    CEXEdit m_boxes[6];
    CVMaskEdit m_currentBox;
    CEXStatic m_labels[7];
    CEXButton m_ok;
};
