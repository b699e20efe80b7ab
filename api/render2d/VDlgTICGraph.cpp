/*
 * Plots the mean pixel value of marked regions over a stack's images or a sequence's time points,
 * with the values under the cursor in a second, lower pane. A region record goes through
 * Positions, which lists the frames, and ReadPosition, which averages one frame; ComputeScale and
 * DrawGraph then show the result. The records belong to the viewer's curve manager: m_curves holds
 * bare pointers, and the computed values are written into the records themselves. Check boxes,
 * colours and curves are matched by index, so their order must stay in step. Closing hides the
 * window and empties the records' values.
 */
#include "api/render2d/VDlgTICGraph.h"

#include "Wendril/EXResMngr.h"
#include "Ostrel/LData.h"
#include "Ylvane/XMsgBox.h"
#include "Ylvane/XWaitCursor.h"
#include "api/render2d/VTICManager.h"
#include "api/framework/ApiHelpers.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/IVParameter.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/framework/WindowHelpers.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXCaptureManager.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render2d/VView.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "base/Exception.h"
#include "ui/FileDialog.h"
#include "ui/PaintDC.h"
#include "ui/User.h"
#include "ui/WinMessages.h"
#include "ui/WinStyles.h"
#include "ui/WinUserConst.h"
#include "api/framework/Param2DIds.h"

#include <algorithm>

namespace vdlgticgraph {

constexpr UINT kDialogTheme = 903000022;
constexpr UINT kButtonTheme = 901000022;
constexpr int kAreaCommand = 8000;
constexpr int kCaptureArea = 10142;
constexpr int kStepBase = 5;

TICRegion RegionOf(const _TIME_INTENSITY_CURVE& record)
{
    TICRegion region;
    region.kind = record.regionKind;
    region.first = {record.firstCorner[0], record.firstCorner[1]};
    region.second = {record.secondCorner[0], record.secondCorner[1]};
    region.outline = record.outline;
    return region;
}

// The loader keeps a frame's rescaled values as signed samples; a frame left as stored (rescaled
// at display, or of the identity rescale) keeps the signedness of its Pixel Representation.
int SamplesSigned(const CLData& data, const CVDataInstanceInfo& instance, const CVDataFrameInfo& frame)
{
    // Either source is enough: the loaded buffer or the instance's attributes may mark the samples
    // as signed.
    if (data.m_nPixelRepresentation != 0 || instance.Attributes().GetPixelRepresentation() != 0)
        return 1;
    // With this image present the samples are still as stored, and ReadPosition applies slope and
    // intercept to the mean afterwards.
    if (instance.GetPostProcessMLUTImage() != 0)
        return 0;
    // Slope 1 with intercept 0 leaves stored unsigned samples unchanged, giving 0; slope 1 with
    // intercept -1024 means the loader has rescaled them into signed samples, giving 1.
    return frame.GetRescaleSlope() == 1.0 && frame.GetRescaleIntercept() == 0.0 ? 0 : 1;
}

} // namespace vdlgticgraph

CVDlgTICGraph::CVDlgTICGraph(CVView* view, CVView* secondView, CWnd* parent)
    : m_template(MakeTemplate()), m_pView(view), m_pSecondView(secondView)
{
    // The template is a member because its address is handed over here and again in CreateGraph,
    // so it has to live as long as the dialog.
    InitModalIndirect(&m_template, parent);
}

CVDlgTICGraph::~CVDlgTICGraph()
{
    // The records are the manager's; only the values this window made go with it.
    m_curves.clear();
}

// The ids given here are the ones OnCommand dispatches on and OnInitDialog looks up. The trackbar
// has no WS_VISIBLE and is hidden again at start-up.
CDialogTemplate CVDlgTICGraph::MakeTemplate()
{
    CDialogTemplate d(L"Time Intensity Curve", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 360, 300);
    d.PushButton(L"Calculate", kCalculate, 7, 7, 50, 14)
        .AutoRadioButton(L"Num of Img.", kNumOfImage, 65, 9, 60, 10)
        .AutoRadioButton(L"Time of Img.(sec)", kTimeOfImage, 128, 9, 80, 10)
        .PushButton(L"Capture monitor", kCapture, 212, 7, 64, 14)
        .PushButton(L"Export", kExport, 280, 7, 35, 14)
        .PushButton(L"OK", kClose, 318, 7, 35, 14)
        .Control(L"", kSlider, L"msctls_trackbar32", WS_CHILD, 7, 280, 100, 12);
    return d;
}

bool CVDlgTICGraph::CreateGraph(CWnd* owner)
{
    return CreateIndirect(&m_template, owner) != FALSE;
}

// Empties the slot instead of erasing it, so later curves keep their index and with it their check
// box and colour. This is why loops over m_curves test for null.
void CVDlgTICGraph::ForgetCurve(const _TIME_INTENSITY_CURVE* record)
{
    for (_TIME_INTENSITY_CURVE*& held : m_curves)
        if (held == record)
            held = nullptr;
}

IVTICManager* CVDlgTICGraph::Manager() const
{
    return GetViewerObject<IVTICManager>(corbant::kViewerTICManager);
}

// Null when there is no relation manager or view, or when the view's data is of another type and
// the cast fails; callers test for it.
CVDataUnit* CVDlgTICGraph::DataUnit() const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (relations == nullptr || m_pView == nullptr)
        return nullptr;
    return dynamic_cast<CVDataUnit*>(relations->GetData(m_pView, 0));
}

BOOL CVDlgTICGraph::OnInitDialog()
{
    namespace g = vdlgticgraph;
    CEXDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    if (auto* resources = static_cast<CEXResMngr*>(GetResManager(window.CenterPoint()))) {
        // A zoom of zero or less counts as 1, so the scaled rectangles cannot collapse.
        m_dZoom = resources->GetZoom() > 0 ? resources->GetZoom() : 1.0;
        SetTheme(resources->GetTheme(g::kDialogTheme));
    }
    CRect client;
    GetClientRect(&client);
    // In a client area of 600 by 510 the upper pane runs from (10, 50) to (540, 230). The lower
    // pane below starts 20 under it and has the same height, from 250 to 430.
    m_upper = CRect(client.left + 10, client.top + 50, client.right - 60,
                    (client.bottom - client.top - 110) / 2 + client.top + 30);
    m_nRightLimit = client.right;
    if (m_dZoom != 1.0) {
        m_upper = CRect(Scaled(m_upper.left), Scaled(m_upper.top), Scaled(m_upper.right), Scaled(m_upper.bottom));
        m_nRightLimit = Scaled(m_nRightLimit);
    }
    // Taken off after scaling, so the margin stays 10 pixels at every zoom.
    m_nRightLimit -= 10;
    m_lower = CRect(m_upper.left, m_upper.bottom + 20, m_upper.right, 2 * m_upper.bottom - m_upper.top + 20);
    SetButtonsShown(false);
    if (CWnd* slider = GetDlgItem(kSlider))
        slider->ShowWindow(SW_HIDE);
    CVDataUnit* unit = DataUnit();
    // More than one sequence starts on the time axis (0); a plain stack, or no data unit, starts
    // on the image number axis (1).
    SetXAxisMode(unit != nullptr && unit->GetSequenceCount() > 1 ? 0 : 1);
    return TRUE;
}

// Export and capture need a graph, so they are enabled together while Calculate is disabled, and
// the other way round. The window test lets callers run before the dialog has been created.
void CVDlgTICGraph::SetButtonsShown(bool shown)
{
    if (m_hWnd == nullptr)
        return;
    if (CWnd* exportButton = GetDlgItem(kExport))
        exportButton->EnableWindow(shown);
    if (CWnd* capture = GetDlgItem(kCapture))
        capture->EnableWindow(shown);
    if (CWnd* calculate = GetDlgItem(kCalculate))
        calculate->EnableWindow(!shown);
}

// Any non-zero mode becomes 1, image number; 0 is time. The value scale does not depend on the
// mode, so a shown graph is redrawn without ComputeScale.
void CVDlgTICGraph::SetXAxisMode(int mode)
{
    m_nXAxisMode = mode != 0 ? 1 : 0;
    if (m_hWnd != nullptr) {
        CheckDlgButton(kNumOfImage, m_nXAxisMode == 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(kTimeOfImage, m_nXAxisMode == 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    if (m_bShown) {
        ClearUpperPane();
        DrawGraph();
    }
}

CEXButton* CVDlgTICGraph::GetCheck(int curve) const
{
    return curve >= 0 && curve < static_cast<int>(m_checks.size()) ? m_checks[static_cast<size_t>(curve)].get()
                                                                   : nullptr;
}

// A curve without a check box counts as shown. That covers lists longer than kMaxLegend, for which
// MakeChecks creates no boxes.
bool CVDlgTICGraph::IsCurveShown(int curve) const
{
    const CEXButton* check = GetCheck(curve);
    return check == nullptr || check->GetSafeHwnd() == nullptr || check->GetCheck() == BST_CHECKED;
}

void CVDlgTICGraph::DestroyChecks()
{
    // The windows go first, while their button objects still exist; clearing the vector then frees
    // the objects.
    for (auto& check : m_checks)
        if (check->GetSafeHwnd() != nullptr)
            check->DestroyWindow();
    m_checks.clear();
}

// The box lands at the end of m_checks, so curves must be added in rising order without gaps for
// GetCheck to find the right one. Its id, kFirstCheck plus the index, falls in the range OnCommand
// treats as a toggle.
void CVDlgTICGraph::AddCheck(int curve)
{
    if (m_hWnd == nullptr || curve + kFirstCheck > kLastCheck)
        return;
    auto check = std::make_unique<CEXButton>();
    check->Create(L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 12, 11), this,
                  static_cast<UINT>(kFirstCheck + curve));
    check->SetCheck(BST_CHECKED);
    m_checks.push_back(std::move(check));
}

// Rebuilds the legend with every box checked. Past kMaxLegend curves there are no boxes and the
// panes take the full width; otherwise a scaled strip of 50 is kept free at the right.
void CVDlgTICGraph::MakeChecks(int count)
{
    DestroyChecks();
    if (count > kMaxLegend) {
        SetPaneRight(m_nRightLimit);
        return;
    }
    SetPaneRight(m_nRightLimit - Scaled(50));
    for (int i = 0; i < count; ++i)
        AddCheck(i);
}

void CVDlgTICGraph::SetPaneRight(int right)
{
    m_upper.right = right;
    m_lower.right = right;
}

// Copies the manager's pointers, not the records. m_bHaveCurves is set even for an empty list, so
// callers that need curves test m_curves themselves and reset the flag.
void CVDlgTICGraph::FetchCurves()
{
    IVTICManager* manager = Manager();
    m_curves = manager != nullptr ? manager->GetTICArray() : std::vector<_TIME_INTENSITY_CURVE*>();
    m_bHaveCurves = true;
}

void CVDlgTICGraph::ReleaseCurves()
{
    m_bShown = 0;
    if (IVTICManager* manager = Manager())
        manager->SetTICMode(0);
    // The values live in the manager's records, so they are emptied before the pointers to them
    // are dropped. A second run, on WM_DESTROY after a close, finds no curves left.
    for (_TIME_INTENSITY_CURVE* record : m_curves)
        if (record != nullptr)
            record->values.clear();
    m_curves.clear();
    m_bHaveCurves = false;
    DestroyChecks();
    m_imageTimes.clear();
}

// Takes the graph off the window but, unlike ReleaseCurves, leaves m_curves and the records'
// values in place.
void CVDlgTICGraph::ResetGraph()
{
    DestroyChecks();
    m_bShown = 0;
    SetPaneRight(m_nRightLimit - Scaled(50));
    SetButtonsShown(false);
    ClearUpperPane();
}

// Expects the curves' values to be computed already. If no scale can be made nothing is drawn, yet
// the buttons still switch and the view is redrawn.
void CVDlgTICGraph::ShowComputed()
{
    m_bShown = 1;
    if (ComputeScale(vdlgticgraph::kStepBase))
        DrawGraph();
    SetButtonsShown(true);
    if (m_pView != nullptr)
        m_pView->ReDrawView(-1);
}

bool CVDlgTICGraph::Calculate()
{
    FetchCurves();
    // Emptied before the curves are computed, because NoteImageTime appends only while the list is
    // too short for the position.
    m_imageTimes.clear();
    IVTICManager* manager = Manager();
    if (m_curves.empty() || manager == nullptr) {
        m_curves.clear();
        m_bHaveCurves = false;
        return false;
    }
    {
        // The block ends the wait cursor before the graph is drawn.
        CXWaitCursor wait;
        for (size_t i = 0; i < m_curves.size(); ++i) {
            _TIME_INTENSITY_CURVE* record = m_curves[i];
            if (record == nullptr)
                continue;
            record->colour = manager->GetColormap(static_cast<int>(i));
            // One failing curve gives up the whole calculation. Dropping the flag as well makes
            // the next UpdateGraph start again with Calculate.
            if (!ComputeCurve(record)) {
                m_curves.clear();
                m_bHaveCurves = false;
                return false;
            }
        }
    }
    // Curve mode is switched on after the last curve has succeeded, so a failed calculation leaves
    // the mode as it was.
    manager->SetTICMode(1);
    MakeChecks(static_cast<int>(m_curves.size()));
    ClearUpperPane();
    ShowComputed();
    return true;
}

// A non-zero close hides the graph. Otherwise one changed or new record is brought in without
// recomputing the others; with no curves fetched yet, or no record given, it falls back to a full
// Calculate.
void CVDlgTICGraph::UpdateGraph(int close, _TIME_INTENSITY_CURVE* record)
{
    IVTICManager* manager = Manager();
    if (close != 0) {
        if (manager != nullptr)
            manager->SetTICMode(0);
        ResetGraph();
        if (m_hWnd != nullptr)
            ShowWindow(SW_HIDE);
        return;
    }
    if (!m_bHaveCurves || record == nullptr) {
        Calculate();
        return;
    }
    // Matched by key and region number, not by address, so another record object for the same
    // region still finds its curve.
    const auto held = std::find_if(m_curves.begin(), m_curves.end(), [&](const _TIME_INTENSITY_CURVE* present) {
        return present != nullptr && present->ticKey == record->ticKey && present->regionNumber == record->regionNumber;
    });
    bool added = false;
    if (held != m_curves.end()) {
        if (!ComputeCurve(record))
            return;
        // Drawing and scaling read the record held in m_curves, so values computed into a
        // different object are copied across.
        if (*held != record)
            (*held)->values = record->values;
    } else {
        // For an unknown region the list is fetched again and its last entry is taken as the new
        // curve. That entry alone is computed; the earlier ones keep their values.
        FetchCurves();
        _TIME_INTENSITY_CURVE* last = m_curves.empty() ? nullptr : m_curves.back();
        if (last != nullptr && manager != nullptr)
            last->colour = manager->GetColormap(static_cast<int>(m_curves.size()) - 1);
        if (last == nullptr || !ComputeCurve(last)) {
            m_curves.clear();
            m_bHaveCurves = false;
            return;
        }
        if (manager != nullptr)
            manager->SetTICMode(1);
        added = true;
    }
    m_bShown = 1;
    const int count = static_cast<int>(m_curves.size());
    // A new curve that takes the count past kMaxLegend removes the whole legend. Below that it
    // gets one more box, and the existing boxes keep their checked state.
    if (count > kMaxLegend) {
        DestroyChecks();
        SetPaneRight(m_nRightLimit);
    } else if (added) {
        SetPaneRight(m_nRightLimit - Scaled(50));
        AddCheck(count - 1);
    }
    ClearUpperPane();
    ShowComputed();
}

// The remaining records keep their values, so nothing is read from the images. Boxes and colours
// are dealt out anew by index: with the second of three curves gone, the third moves to index 1
// and takes that colour.
void CVDlgTICGraph::RefreshAfterDeletion()
{
    m_bShown = 0;
    FetchCurves();
    if (m_hWnd != nullptr)
        Invalidate();
    MakeChecks(static_cast<int>(m_curves.size()));
    IVTICManager* manager = Manager();
    for (size_t i = 0; i < m_curves.size(); ++i) {
        // A null entry ends the refresh with m_bShown still 0, so no graph is drawn.
        if (m_curves[i] == nullptr)
            return;
        if (manager != nullptr)
            m_curves[i]->colour = manager->GetColormap(static_cast<int>(i));
    }
    ClearUpperPane();
    ShowComputed();
}

// Unchecked curves are left out, so the axis fits the visible ones. m_scale is replaced only on
// success, and a failed attempt keeps the former scale.
bool CVDlgTICGraph::ComputeScale(int base)
{
    std::vector<const std::vector<double>*> shown;
    for (size_t i = 0; i < m_curves.size(); ++i)
        if (m_curves[i] != nullptr && IsCurveShown(static_cast<int>(i)))
            shown.push_back(&m_curves[i]->values);
    TICScale scale;
    if (!CVTICCurveMath::ComputeScale(shown, base, scale))
        return false;
    m_scale = scale;
    return true;
}

// The view's own instance index is relative; the first image number from the main view's
// parameters is added. Without those parameters the base stays 0.
int CVDlgTICGraph::CurrentImageIndex(CVView* view) const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVParameter* params = relations != nullptr && m_pView != nullptr ? relations->GetParamSet(m_pView, 0) : nullptr;
    int base = 0;
    if (params != nullptr) {
        CString unit;
        m_pView->GetFUName(unit);
        params->GetParam(CVParamIDGen::GenID(unit, m_pView->GetFUIndex(), corbant::kView2DFirstImage, -1), &base,
                         nullptr);
    }
    return (view != nullptr ? view->GetInstanceIndex() : 0) + base;
}

// Lists the frames in plotting order. False means the list cannot be made; an empty list can still
// come with true, so callers that need a value check for that.
bool CVDlgTICGraph::Positions(std::vector<Position>& positions) const
{
    positions.clear();
    CVDataUnit* unit = DataUnit();
    if (unit == nullptr)
        return false;
    if (unit->GetSequenceCount() <= 1) {
        // The stack's images, one row of the unit each; a multi-frame image shown folded in
        // one row gives every frame of it.
        const int rows = unit->GetNumOfInstance();
        for (int i = 0; i < rows; ++i) {
            positions.push_back({unit->GetFrameInfo(static_cast<unsigned int>(i)), false});
            // Starts at 1 because the call above already gave the row's first frame, and ends at
            // the first null. Three rows, the second with four frames, give 1 + 4 + 1 = 6
            // positions.
            for (int j = 1; CVDataFrameInfo* frame = unit->GetFrameInfo(i, j); ++j)
                positions.push_back({frame, false});
        }
        return true;
    }
    if (m_pSecondView == nullptr)
        return false;
    const int sequence = unit->IsCSequence() != 0 ? unit->GetSequenceIndex(unit->GetSequenceUID())
                                                  : unit->GetCSequenceIndex(CurrentImageIndex(m_pSecondView));
    int seriesCount = 0;
    int instanceCount = 0;
    const CString* series = unit->GetCSequenceRefSeriesArrBySequencIndex(sequence, seriesCount);
    const CString* instances = unit->GetCSequenceRefArrBySequencIndex(sequence, instanceCount);
    // The two lists are read in pairs, so the shorter one sets the count; a missing list gives no
    // positions.
    const int count = series != nullptr && instances != nullptr ? std::min(seriesCount, instanceCount) : 0;
    for (int i = 0; i < count; ++i) {
        if (series[i].IsEmpty() || instances[i].IsEmpty()) {
            // A gap in the sequence keeps its place and is plotted as 0. It differs from a named
            // instance that is not found, which gives a null frame with the flag off and makes the
            // reading fail.
            positions.push_back({nullptr, true});
            continue;
        }
        CVDataInstanceInfo* instance = unit->GetInstanceInfo(series[i], instances[i]);
        positions.push_back({instance != nullptr ? instance->GetFrameInfo(0) : nullptr, false});
    }
    return true;
}

bool CVDlgTICGraph::ComputeCurve(_TIME_INTENSITY_CURVE* record)
{
    std::vector<Position> positions;
    if (record == nullptr || !Positions(positions))
        return false;
    // Collected locally and moved into the record at the end, so a failure part way leaves the
    // record's former values whole.
    std::vector<double> values(positions.size(), 0.0);
    m_nImageCount = static_cast<int>(positions.size());
    m_nFirstIndex = 0;
    // The range handed to ExportCSV covers the full curve, from 0 to the number of positions.
    m_nEndIndex = m_nImageCount;
    const TICRegion region = vdlgticgraph::RegionOf(*record);
    for (size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].empty)
            continue;
        if (positions[i].frame == nullptr || !ReadPosition(positions[i].frame, &region, POINT{}, values[i]))
            return false;
        NoteImageTime(positions[i].frame, i);
    }
    record->values = std::move(values);
    return true;
}

// With a region it gives the region's mean, with a null region the mean at the cursor. From
// GetImageData on, each way out undoes a lock that was taken and releases the image data.
bool CVDlgTICGraph::ReadPosition(CVDataFrameInfo* frame, const TICRegion* region, POINT cursor, double& value)
{
    CVDataInstanceInfo* instance = frame->GetParentInstance();
    CVDataSeriesInfo* series = frame->GetParentSeries();
    if (instance == nullptr || series == nullptr)
        return false;
    // Remembered for the capture command, which selects its capture set by this study.
    m_strStudyUID = series->GetStudyUID();
    CLImage* store = instance->GetImageData();
    CLData* data = nullptr;
    // A frame of a multi-frame image is read at its own index, so every frame has its value.
    const int index = frame->GetFrameIndex();
    try {
        data = store != nullptr ? store->LockFrameData(index) : nullptr;
    } catch (const CException&) {
        data = nullptr; // no such frame: nothing was locked
    }
    const bool decoded =
        data != nullptr && data->m_pPixels != nullptr && data->m_bSwappedOut == 0 && (data->m_nLoadFlags & 0x20) != 0;
    // A frame can be locked and still be unusable, so the lock is undone here too. A non-null data
    // implies a non-null store.
    if (!decoded) {
        if (data != nullptr)
            store->UnlockFrameData(index);
        instance->ReleaseImageData();
        ShowMissingPixels();
        return false;
    }
    // Points into the locked frame's memory, so the mean has to be finished before
    // UnlockFrameData.
    const TICPixels pixels{
        data->m_pPixels,        data->m_nColumns,         data->m_nRows,
        data->m_nBitsAllocated, data->m_nSamplesPerPixel, vdlgticgraph::SamplesSigned(*data, *instance, *frame)};
    bool inside = true;
    if (region != nullptr)
        inside = CVTICCurveMath::RegionMean(pixels, *region, value);
    else
        value = CVTICCurveMath::CursorMean(pixels, cursor.x, cursor.y);
    // These samples are still as stored. Rescaling the mean equals averaging rescaled samples,
    // because the step is linear: a mean of 500 with slope 2 and intercept -100 gives 900.
    if (inside && instance->GetPostProcessMLUTImage() != 0)
        value = value * frame->GetRescaleSlope() + frame->GetRescaleIntercept();
    store->UnlockFrameData(index);
    instance->ReleaseImageData();
    return inside;
}

// The curves share one list of times. For ten images without gaps the first curve fills entries 0
// to 9, and later curves find the list long enough and add nothing.
void CVDlgTICGraph::NoteImageTime(CVDataFrameInfo* frame, size_t position)
{
    if (m_imageTimes.size() <= position && frame->GetParentInstance() != nullptr)
        m_imageTimes.push_back(frame->GetParentInstance()->Identity().GetImageTime());
}

// The key comes from the volume's series if there is one, then from the combined selection, then
// from the study; without a study it is empty. notSeries tells a series key from the other kinds.
CString CVDlgTICGraph::CursorKey(CVDataUnit& unit, bool& notSeries) const
{
    notSeries = unit.GetVolumeSeriesInfo() == nullptr;
    if (!notSeries)
        return unit.GetVolumeSeriesInfo()->GetSeriesKey();
    if (unit.IsCombinedSelectedSeries() != 0)
        return unit.GenerateSelecteCombineUID();
    const CVDataStudyInfo* study = unit.GetBaseStudy();
    return study != nullptr ? study->GetStudyKey() : CString();
}

// The cursor follows the view under it: a view of another key resets the graph, switches curve
// mode to that key and calculates its curves. True when the key changed.
bool CVDlgTICGraph::FollowCursorKey(CVDataUnit& unit)
{
    // Used without a null test: DrawCursorCurve checks the manager before it calls this.
    IVTICManager* manager = Manager();
    bool notSeries = false;
    const CString key = CursorKey(unit, notSeries);
    CString current;
    const bool currentNotSeries = manager->GetCurKeyInfo(current) == 1;
    // The kind of key counts too, so equal text with a different kind is still a change.
    const bool changed = notSeries != currentNotSeries || current != key;
    if (changed) {
        const int count = static_cast<int>(m_curves.size());
        if (count >= 1 && count <= kMaxLegend)
            InvalidateRect(CRect(m_upper.right, m_upper.top, m_nRightLimit + 10, m_upper.bottom), TRUE);
        // The old key's graph is taken down before the new key is set, and the caller runs
        // Calculate after that, so the curves are fetched under the new key.
        manager->SetTICMode(0);
        ResetGraph();
    }
    m_imageTimes.clear();
    manager->SetTICMode(1);
    manager->SetCurKeyInfo(key, notSeries ? 1 : 0);
    return changed;
}

bool CVDlgTICGraph::CursorImagePoint(POINT point, POINT& image) const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    IVParameter* params = relations != nullptr ? relations->GetParamSet(m_pView, 0) : nullptr;
    if (params == nullptr)
        return false;
    const int index = CurrentImageIndex(m_pSecondView);
    double in[3] = {static_cast<double>(point.x), static_cast<double>(point.y), 0};
    double out[3] = {0, 0, 0};
    // A result of zero or less means the point could not be mapped. The casts below drop the
    // fraction, so 12.9 becomes pixel 12.
    if (params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kImage2DViewToImage, index), out, in) <= 0)
        return false;
    image = POINT{static_cast<LONG>(out[0]), static_cast<LONG>(out[1])};
    return true;
}

// Returns 0 on every path; the result is the cursor values, their range and a repaint of the lower
// pane. A reading that fails leaves the former cursor values in place.
int CVDlgTICGraph::DrawCursorCurve(POINT point, CVView* view, CVView* secondView)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    if (view == nullptr || secondView == nullptr || Manager() == nullptr || m_hWnd == nullptr || relations == nullptr ||
        relations->GetParamSet(view, 0) == nullptr)
        return 0;
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(view, 0));
    if (unit == nullptr)
        return 0;
    m_pView = view;
    m_pSecondView = secondView;
    if (FollowCursorKey(*unit))
        Calculate();
    POINT image{};
    std::vector<Position> positions;
    if (!CursorImagePoint(point, image) || !Positions(positions) || positions.empty())
        return 0;
    // Gaps stay 0 and so take part in the minimum and maximum below.
    std::vector<double> values(positions.size(), 0.0);
    m_imageTimes.clear();
    for (size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].empty)
            continue;
        if (positions[i].frame == nullptr || !ReadPosition(positions[i].frame, nullptr, image, values[i])) {
            m_imageTimes.clear();
            return 0;
        }
        NoteImageTime(positions[i].frame, i);
    }
    // The list is known to be non-empty here, so both iterators can be read. They point into
    // values and are read before it is moved away.
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    m_cursorMinimum = *low;
    m_cursorMaximum = *high;
    m_cursorValues = std::move(values);
    InvalidateRect(&m_lower, FALSE);
    return 0;
}

// Writes unchecked curves too. Columns are numbered from 1, and a forgotten curve passes a null
// pointer but still uses up its number, so the later ones keep theirs.
bool CVDlgTICGraph::ExportCSV(const CString& path) const
{
    std::vector<TICCurveColumn> columns;
    for (size_t i = 0; i < m_curves.size(); ++i)
        columns.push_back({static_cast<int>(i) + 1, m_curves[i] != nullptr ? &m_curves[i]->values : nullptr});
    return CVTICCurveMath::WriteCSV(path, columns, m_nFirstIndex, m_nEndIndex);
}

BOOL CVDlgTICGraph::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= static_cast<UINT>(kFirstCheck) && id <= static_cast<UINT>(kLastCheck)) {
        // Hiding or showing a curve changes the range of values, so the scale is computed again
        // before drawing.
        if (m_bShown) {
            ClearUpperPane();
            if (ComputeScale(vdlgticgraph::kStepBase))
                DrawGraph();
        }
        return TRUE;
    }
    switch (id) {
    case kCalculate:
        Calculate();
        return TRUE;
    case kNumOfImage:
        SetXAxisMode(1);
        return TRUE;
    case kTimeOfImage:
        SetXAxisMode(0);
        return TRUE;
    case kExport: {
        CFileDialog dialog(FALSE, L"*.csv", L"Intensity_graph_export.csv", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                           L"CSV (*.csv)|*.csv|All Files (*.*)|*.*||", this);
        // Cancelling the file dialog skips both the export and the message.
        if (DOMODAL(&dialog) == IDOK && !ExportCSV(dialog.GetPathName()))
            CXMsgBox(L"Failed to save.", 2, this).DoModal();
        return TRUE;
    }
    case kCapture: {
        auto* captures = GetGlobalObject<IXCaptureManager>(corbant::kGlobalCaptureManager);
        auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
        if (captures != nullptr && layout != nullptr && captures->SelectCaptureSet(m_strStudyUID) != 0) {
            int area = vdlgticgraph::kCaptureArea;
            // DoCommand takes addresses, so it gets local copies and the member stays out of its
            // reach.
            CString study = m_strStudyUID;
            layout->DoCommand(vdlgticgraph::kAreaCommand, &area, &study, nullptr);
        }
        return TRUE;
    }
    case kClose:
    case IDOK:
    case IDCANCEL: // the close box and Escape: the window stays the manager's, hidden
        // These ids return without reaching the base class, so its own handling of OK and Cancel
        // does not run and the window can be shown again.
        ReleaseCurves();
        ShowWindow(SW_HIDE);
        return TRUE;
    default:
        break;
    }
    return CEXDialog::OnCommand(wParam, lParam);
}

LRESULT CVDlgTICGraph::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        // The casts to short keep the sign: a low word of 0xFFFB is -5, not 65531.
        const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (m_upper.PtInRect(at))
            ::SetCursor(::LoadCursorW(nullptr, IDC_CROSS));
        ClearLowerPane();
        break;
    }
    case WM_PAINT: {
        // Constructing the paint context validates the update region, so the message is finished
        // here and not passed on.
        CPaintDC dc(this);
        Paint(dc);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids flicker and leaves the filling to the
        // paint code.
        return 1;
    case WM_DESTROY:
        // Done before the base class sees the message, while the dialog's window and its check
        // boxes still exist.
        ReleaseCurves();
        break;
    default:
        break;
    }
    return CEXDialog::WindowProc(message, wParam, lParam);
}
