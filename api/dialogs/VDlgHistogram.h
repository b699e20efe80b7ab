// The grey-value histogram of segmented objects: bars of the counted voxels in one of four
// scales, the statistics of the whole and of the range between two draggable markers.
#pragma once

#include "Wendril/EXComboBox.h"
#include "Wendril/EXDialog.h"
#include "Wendril/EXStatic.h"
#include "api/dialogs/VHistogramMath.h"
#include "api/host/CorbantExport.h"
#include "api/segmentation/VSegmentInfo.h"
#include "ui/DialogTemplate.h"

#include <memory>
#include <vector>

class CBitmapDC;
class CDC;
class CPaintDC;

class CORBANT_EXPORT CVDlgHistogram : public CEXDialog {
public:
    enum { kScaleList = 16188, kFirstLabel = 16200, kSelectedLine = 16223, kScaleLabel = 16224 };
    enum Drag { kNoDrag, kLeftMarker, kRightMarker };
    enum Hit { kHitNothing, kHitLeft, kHitRight, kHitPlot };

    explicit CVDlgHistogram(CWnd* parent);
    ~CVDlgHistogram() override;

    // Copies the record (its bins too: the caller frees its own after the run).
    void SetHistogramInfo(const _SEG_INFO_HISTOGRAM* record);

    int GetScaleMode() const { return m_scale; }
    int GetFirstValue() const { return m_first; }
    int GetLastValue() const { return m_last; }
    int GetLeftMarker() const { return m_leftX; }
    int GetRightMarker() const { return m_rightX; }
    CRect GetBarArea() const { return m_barArea; }
    const HistogramSelection& GetSelection() const { return m_selection; }
    // The text of one of the 23 labels (0..22: names, selection, totals, in columns).
    CString LabelText(int label) const;
    Hit HitTest(CPoint point) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawDialog(CPaintDC* dc) override;

private:
    static CDialogTemplate MakeTemplate();
    void MakeLabels();
    void PlaceControls();
    void FillColumn(int column, const HistogramSelection& s, bool zero);
    void SetScale(int mode);
    void UpdateSelection();
    void Draw(CDC& dc);
    void MakePlot(CDC& dc, CRect frame);
    void DrawAxis(CDC& dc, const CRect& area);
    void DrawBars(CDC& dc, const CRect& area);
    void OnMouseMove(CPoint point);
    void Redraw();
    CRect PlotFrame() const;
    void LayOutPlot();
    int Span() const { return m_record.maximum - m_record.minimum; }

    CDialogTemplate m_template;
    _SEG_INFO_HISTOGRAM m_record{};
    std::vector<std::int32_t> m_bins;
    bool m_hasRecord = false;
    int m_scale = 0;
    int m_first = 0;
    int m_last = 0;
    int m_leftX = 0;
    int m_rightX = 0;
    Drag m_drag = kNoDrag;
    CString m_readout;
    CPoint m_readoutAt;
    bool m_readoutShown = false;
    std::unique_ptr<CBitmapDC> m_plot;
    CRect m_barArea;
    CRect m_barAreaInPlot;
    HistogramSelection m_selection;
    int m_marginLeft = 10, m_marginTop = 200, m_marginRight = 10, m_marginBottom = 36;
    int m_barLeft = 20, m_barTop = 10, m_barRight = 20, m_barBottom = 20;
    CString m_texts[23];
    CEXStatic m_labels[23];
    CEXStatic m_selectedLine;
    CEXStatic m_scaleLabel;
    CEXComboBox m_scaleList;
};
