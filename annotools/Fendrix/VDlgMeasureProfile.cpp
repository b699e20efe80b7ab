/*
 * Shows a line profile's figures with a graph of its samples, and lets the user point at a sample.
 * SetProfileInfo has to come before the window opens, as OnInitDialog fills the boxes once and
 * fixes the plot rectangle. Painting and pointing share that rectangle. A press or drag goes
 * through Point to PointedSample for an index, then to the tool's SelectPoint for the value;
 * releasing the button passes the index -1. The samples are held by pointer only and dropped when
 * the window is destroyed.
 */
#include "Fendrix/VDlgMeasureProfile.h"

#include "Fendrix/AnnotateDialogLook.h"
#include "Fendrix/VUIMeasureProfile.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/PaintDC.h"
#include "ui/SelectedObject.h"
#include "ui/WinStyles.h"

#include <cstdint>
#include <limits>

namespace vdlgmeasureprofile {

// The range of a sample the current value may be set to: that of a signed 16-bit pixel.
constexpr int kLowestSample = std::numeric_limits<std::int16_t>::min();
constexpr int kHighestSample = std::numeric_limits<std::int16_t>::max();
constexpr int kLabelDistance = 1006, kLabelStart = 1018, kLabelEnd = 1019, kLabelMin = 1020, kLabelMax = 1021,
              kLabelMean = 1022, kLabelCurrent = 1023;

// The space between the Min/Max/Mean row, which ends at y = 67, and the Current Value row at 188
// holds no control: the graph is painted there.
CDialogTemplate MakeTemplate()
{
    CDialogTemplate t(L"Profile", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 199, 227, L"Tahoma", 9);
    constexpr DWORD kRead = ES_AUTOHSCROLL | ES_READONLY | WS_BORDER;
    t.LText(L"Distance", kLabelDistance, 7, 9, 40, 9);
    t.EditText(CVDlgMeasureProfile::kDistance, 50, 7, 142, 12, kRead);
    t.LText(L"Point Start", kLabelStart, 7, 25, 40, 9);
    t.EditText(CVDlgMeasureProfile::kStart, 50, 23, 142, 12, kRead);
    t.LText(L"Point End", kLabelEnd, 7, 41, 40, 9);
    t.EditText(CVDlgMeasureProfile::kEnd, 50, 39, 142, 12, kRead);
    t.LText(L"Min", kLabelMin, 7, 57, 16, 9);
    t.EditText(CVDlgMeasureProfile::kMin, 24, 55, 38, 12, kRead);
    t.LText(L"Max", kLabelMax, 68, 57, 16, 9);
    t.EditText(CVDlgMeasureProfile::kMax, 86, 55, 38, 12, kRead);
    t.LText(L"Mean", kLabelMean, 130, 57, 20, 9);
    t.EditText(CVDlgMeasureProfile::kMean, 152, 55, 40, 12, kRead);
    t.LText(L"Current Value", kLabelCurrent, 7, 190, 50, 9);
    t.EditText(CVDlgMeasureProfile::kCurrent, 60, 188, 50, 12, kRead);
    t.DefPushButton(L"OK", IDOK, 142, 206, 50, 14);
    return t;
}

CString IntText(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

} // namespace vdlgmeasureprofile

BEGIN_MESSAGE_MAP(CVDlgMeasureProfile, CEXDialog)
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CVDlgMeasureProfile::CVDlgMeasureProfile(CVUIMeasureProfile* tool, CWnd* parent)
    : m_template(vdlgmeasureprofile::MakeTemplate()), m_tool(tool)
{
    InitModalIndirect(&m_template, parent);
}

CVDlgMeasureProfile::~CVDlgMeasureProfile() = default;

void CVDlgMeasureProfile::SetProfileInfo(const CString& distance, int minimum, int maximum, int mean,
                                         const CString& start, const CString& end,
                                         const std::vector<const measuregraph::Sample*>& samples)
{
    m_distance = distance;
    m_min = minimum;
    m_max = maximum;
    m_mean = mean;
    m_start = start;
    m_end = end;
    // Copies the pointers, not the samples, so the samples have to stay in place while the dialog
    // is open.
    m_samples = samples;
}

int CVDlgMeasureProfile::PointedSample(const CRect& plot, int x, int count)
{
    if (count <= 0 || plot.Width() <= 0)
        return -1;
    // The division is done in double, since a plot with more samples than pixels has a spacing
    // below 1. With a width of 120 and 10 samples the spacing is 10: an x 35 pixels in gives 3,
    // but 105 gives 10, past the last index 9. A result is therefore not always a valid index.
    const double spacing = static_cast<double>(plot.Width()) / (count + 2);
    return static_cast<int>((x - plot.left) / spacing);
}

// Works out the control's top in client coordinates, or 0 if there is no such control. With the
// window's bottom at 500 on screen, a client height of 380 and the control's top at 450, the
// result is 450 + (380 - 500) = 330.
int CVDlgMeasureProfile::TopOf(int id) const
{
    CWnd* item = GetDlgItem(id);
    if (item == nullptr)
        return 0;
    CRect rect;
    item->GetWindowRect(&rect);
    CRect window;
    CWnd::GetWindowRect(&window);
    CRect client;
    CWnd::GetClientRect(&client);
    // Screen y to client y: the client's bottom against the window's.
    return rect.top + (client.bottom - window.bottom);
}

BOOL CVDlgMeasureProfile::OnInitDialog()
{
    using namespace vdlgmeasureprofile;
    CEXDialog::OnInitDialog();
    annotatedialog::Look look(*this);
    const int labels[7] = {kLabelDistance, kLabelStart, kLabelEnd, kLabelMin, kLabelMax, kLabelMean, kLabelCurrent};
    for (int i = 0; i < 7; ++i)
        look.Theme(m_labels[i], labels[i], annotatedialog::kStaticTheme);
    const int boxes[6] = {kDistance, kStart, kEnd, kMin, kMax, kMean};
    for (int i = 0; i < 6; ++i)
        look.Theme(m_boxes[i], boxes[i], annotatedialog::kEditTheme);
    // Not themed as a plain edit like the other six: Point sets this box's range through
    // CVMaskEdit.
    m_currentBox.SubclassDlgItem(kCurrent, this);
    m_currentBox.SetEditType(CEXMaskValue::TYPE_INTEGER);
    look.Theme(m_ok, IDOK, annotatedialog::kButtonTheme);
    look.Finish(true);
    SetDlgItemText(kDistance, m_distance);
    SetDlgItemText(kStart, m_start);
    SetDlgItemText(kEnd, m_end);
    SetDlgItemText(kMin, IntText(m_min));
    SetDlgItemText(kMax, IntText(m_max));
    SetDlgItemText(kMean, IntText(m_mean));
    SetDlgItemText(kCurrent, IntText(m_current));
    CRect client;
    CWnd::GetClientRect(&client);
    const float zoom = look.Zoom();
    CRect minText;
    if (CWnd* label = GetDlgItem(kLabelMin))
        label->GetWindowRect(&minText);
    CRect window;
    CWnd::GetWindowRect(&window);
    // The same screen-to-client offset as in TopOf, here applied to the Min label's bottom.
    const int shift = client.bottom - window.bottom;
    // The plot runs from 20 below the Min label to 10 above the Current Value label. At zoom 1 and
    // a client width of 300 it spans x = 50 to 280. It is computed only here, so a moved control
    // would not move the graph.
    m_plot =
        CRect(static_cast<int>(50 * zoom), static_cast<int>((minText.bottom + shift + 20) * zoom),
              static_cast<int>((client.Width() - 20) * zoom), static_cast<int>((TopOf(kLabelCurrent) - 10) * zoom));
    return TRUE;
}

void CVDlgMeasureProfile::PaintAll(CDC& dc)
{
    CRect client;
    CWnd::GetClientRect(&client);
    measuregraph::PaintGraphBuffered(dc, client, m_plot, m_mean, m_samples, true);
}

void CVDlgMeasureProfile::DrawDialog(CPaintDC* dc)
{
    if (dc != nullptr)
        PaintAll(*dc);
}

// Paints the same picture as DrawDialog. Returning TRUE tells Windows that the background is done,
// so no plain fill flashes over the graph.
BOOL CVDlgMeasureProfile::OnEraseBkgnd(CDC* dc)
{
    if (dc != nullptr)
        PaintAll(*dc);
    return TRUE;
}

void CVDlgMeasureProfile::OnDestroy()
{
    // After this GetSampleCount is 0 and no pointer to the tool's samples is left.
    m_samples.clear();
}

void CVDlgMeasureProfile::Point(CPoint point)
{
    // PtInRect leaves out the right and bottom edges, so x is at least plot.left and less than
    // plot.right, and the offset PointedSample divides is never negative.
    if (!m_plot.PtInRect(point) || m_tool == nullptr)
        return;
    int value = 0;
    // The tool has the last word on the index; for any answer but 1 the box and m_current keep the
    // previous value.
    if (m_tool->SelectPoint(PointedSample(m_plot, point.x, GetSampleCount()), &value) != 1)
        return;
    m_current = value;
    // The box gets its limits, -32768 to 32767, and the value first, then its text.
    m_currentBox.SetEditBox(vdlgmeasureprofile::kLowestSample, vdlgmeasureprofile::kHighestSample, m_current);
    SetDlgItemText(kCurrent, vdlgmeasureprofile::IntText(m_current));
}

void CVDlgMeasureProfile::OnLButtonDown(UINT /*flags*/, CPoint point)
{
    Point(point);
}

void CVDlgMeasureProfile::OnMouseMove(UINT flags, CPoint point)
{
    // A move counts only while the left button is down, so hovering selects nothing.
    if ((flags & MK_LBUTTON) != 0)
        Point(point);
}

// -1 names no sample. The value returned is dropped, so the box and GetCurrentValue keep the last
// sample pointed at.
void CVDlgMeasureProfile::OnLButtonUp(UINT /*flags*/, CPoint /*point*/)
{
    if (m_tool != nullptr) {
        int value = 0;
        m_tool->SelectPoint(-1, &value);
    }
}
