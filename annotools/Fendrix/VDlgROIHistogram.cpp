/*
 * Shows a region's statistics in seven boxes under a histogram. ShowFor is the complete path: it
 * turns the statistics into samples, hands pointers to them to SetHistogramData and runs the
 * dialog modally while the samples are still alive. OnInitDialog fills the boxes and fixes the
 * plot rectangle that every paint uses. OnDestroy drops the pointers.
 */
#include "Fendrix/VDlgROIHistogram.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/WinStyles.h"

namespace vdlgroihistogram {

constexpr int kFirstLabel = 2001;
// The order matters: label i belongs to the box with id kArea + i, so the box ids have to be
// consecutive and in this order.
constexpr const wchar_t* kLabels[7] = {L"Area : ", L"Min : ", L"Avg : ", L"Max : ", L"SD : ", L"Sum : ",
                                       L"Length : "};

CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"ROI Histogram", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 211, 220,
                      L"Tahoma", 9);
    // Area on its own row, then Min/Avg, Max/SD, Sum/Length side by side.
    const short xs[7] = {7, 7, 108, 7, 108, 7, 108};
    const short ys[7] = {125, 143, 143, 160, 160, 177, 177};
    // Each box starts 36 units right of its label, which is 34 wide. For i = 2, Avg, the label is
    // at x = 108 and the box at 144, both in the row at y = 143.
    for (int i = 0; i < 7; ++i) {
        t.LText(kLabels[i], kFirstLabel + i, xs[i], static_cast<short>(ys[i] + 2), 34, 9);
        t.EditText(CVDlgROIHistogram::kArea + i, static_cast<short>(xs[i] + 36), ys[i], 58, 12,
                   ES_AUTOHSCROLL | ES_READONLY | WS_BORDER);
    }
    t.DefPushButton(L"OK", IDOK, 80, 198, 50, 14);
    return t;
}

} // namespace vdlgroihistogram

BEGIN_MESSAGE_MAP(CVDlgROIHistogram, CEXDialog)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CVDlgROIHistogram::CVDlgROIHistogram(CWnd* parent) : m_template(vdlgroihistogram::MakeTemplate())
{
    InitModalIndirect(&m_template, parent);
}

CVDlgROIHistogram::~CVDlgROIHistogram() = default;

void CVDlgROIHistogram::SetHistogramData(const std::vector<const measuregraph::Sample*>& samples, int minimum,
                                         int maximum, double area, double avg, double sd, double sum, double length)
{
    // Only the pointers are copied; the samples have to outlive the open dialog.
    m_samples = samples;
    m_min = minimum;
    m_max = maximum;
    m_area = area;
    m_avg = avg;
    m_sd = sd;
    m_sum = sum;
    m_length = length;
}

// Minimum and maximum are whole numbers; the others show six decimals, so 12.5 becomes
// "12.500000". An id that is none of the seven gives an empty text.
CString CVDlgROIHistogram::BoxText(int id, int minimum, int maximum, double area, double avg, double sd, double sum,
                                   double length)
{
    CString text;
    switch (id) {
    case kMin: text.Format(L"%d", minimum); break;
    case kMax: text.Format(L"%d", maximum); break;
    case kArea: text.Format(L"%f", area); break;
    case kAvg: text.Format(L"%f", avg); break;
    case kSD: text.Format(L"%f", sd); break;
    case kSum: text.Format(L"%f", sum); break;
    case kLength: text.Format(L"%f", length); break;
    default: break;
    }
    return text;
}

BOOL CVDlgROIHistogram::OnInitDialog()
{
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    m_zoom = look.Zoom();
    for (int i = 0; i < 7; ++i) {
        look.Theme(m_labels[i], vdlgroihistogram::kFirstLabel + i, annotatedialog::kStaticTheme);
        look.Theme(m_boxes[i], kArea + i, annotatedialog::kEditTheme);
        SetDlgItemText(kArea + i, BoxText(kArea + i, m_min, m_max, m_area, m_avg, m_sd, m_sum, m_length));
        // Disabled on top of read-only, so the boxes can't take the focus either.
        if (CWnd* box = GetDlgItem(kArea + i))
            box->EnableWindow(FALSE);
    }
    look.Theme(m_ok, IDOK, annotatedialog::kButtonTheme);
    look.Finish(true);
    CRect client;
    CWnd::GetClientRect(&client);
    CRect minBox;
    if (CWnd* box = GetDlgItem(kMin)) {
        box->GetWindowRect(&minBox);
        // The plot is in client coordinates, while GetWindowRect answers in screen ones.
        ScreenToClient(&minBox);
    }
    // The bottom stays 40 above the Min box to leave room for the Area row over it. At zoom 1,
    // with a client width of 400 and the Min box at y = 260, the plot runs from (50, 10) to (390,
    // 220).
    m_plot = CRect(static_cast<int>((client.left + 50) * m_zoom), static_cast<int>((client.top + 10) * m_zoom),
                   static_cast<int>((client.right - 10) * m_zoom), static_cast<int>((minBox.top - 40) * m_zoom));
    return TRUE;
}

void CVDlgROIHistogram::PaintAll(CDC& dc)
{
    CRect client;
    CWnd::GetClientRect(&client);
    measuregraph::PaintGraphBuffered(dc, client, m_plot, m_avg, m_samples, false);
}

void CVDlgROIHistogram::DrawDialog(CPaintDC* dc)
{
    if (dc != nullptr)
        PaintAll(*dc);
}

// Draws the full picture here too and returns TRUE, so Windows does not fill the background over
// it.
BOOL CVDlgROIHistogram::OnEraseBkgnd(CDC* dc)
{
    if (dc != nullptr)
        PaintAll(*dc);
    return TRUE;
}

void CVDlgROIHistogram::OnDestroy()
{
    m_samples.clear();
}

// Returns 0 without opening anything if there is nothing to show, and 2 once the dialog has
// closed, however it was closed. Area and length come from the caller, the other figures from
// stats.
int CVDlgROIHistogram::ShowFor(const CVROIStatistics& stats, double area, double length)
{
    // The range counts as unset only when minimum and maximum both still have their "none" values;
    // an empty histogram is enough by itself.
    if ((stats.GetMinimum() == CVROIStatistics::kNoMinimum && stats.GetMaximum() == CVROIStatistics::kNoMaximum) ||
        stats.GetHistogram().empty())
        return 0;
    // items points into this vector, so it has to stay alive and unchanged until DoModal returns.
    // The dialog is declared after both and is destroyed first.
    const std::vector<measuregraph::Sample> samples = measuregraph::SamplesOf(stats.GetHistogram());
    std::vector<const measuregraph::Sample*> items;
    items.reserve(samples.size());
    for (const measuregraph::Sample& sample : samples)
        items.push_back(&sample);
    CVDlgROIHistogram dialog(nullptr);
    dialog.SetHistogramData(items, stats.GetMinimum(), stats.GetMaximum(), area, stats.GetMean(), stats.GetStdDev(),
                            stats.GetSum(), length);
    dialog.DoModal();
    return 2;
}
