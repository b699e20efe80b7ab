/*
 * Runs a batch of MPR images through the states held in m_nBatchState: editing (1), making (2),
 * made or stopped (3) and hidden over a rendering view (4), with 0 for no batch. EnterBatchEditing
 * takes the slab settings from the parameters, ProcessMake turns them into scouts and per-image
 * geometry, and StopBatch cuts a making short and records how many images count. The derived tool
 * supplies its node, view, drawing and sampling through virtual calls. m_rules switches the steps
 * that differ between the curve tools and the freehand tool. Changes of mouse action or of the
 * batch switch end a batch or pass the news to a tool window.
 */
#include "mpr/VUIMPRBatch.h"

#include "api/framework/MPRParamIds.h"
#include "api/render2d/FUToolCommandIds.h"
#include "mpr/MPRToolLookups.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/BatchParamIds.h"
#include "api/framework/VComposite.h"
#include "api/framework/VDib.h"
#include "api/framework/VMultiParam.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/render2d/VMeasureCalculator.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VDataUnit.h"
#include "api/render3d/VRenderer.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/Gdi.h"
#include "ui/SelectedObject.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace mprbatch {

constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned int kPan = 10102;
constexpr unsigned int kPicture = 10410;
constexpr unsigned int kZoom = 10101;
constexpr unsigned short kIntervalCursor = 2041;

// The component is fixed at 0, so these ids do not vary with the tool's own component.
std::uint64_t MPR3(unsigned int param)
{
    return CVParamIDGen::GenID(CString(L"MPR"), 3, param, 0);
}

} // namespace mprbatch

CVView* CVUIMPRBatch::BatchRoot()
{
    auto* root = dynamic_cast<CVView*>(BatchNode()->GetRoot());
    // A root node that is not a view falls back to the tool's own view, so the result is null only
    // when that view is null too.
    return root != nullptr ? root : BatchView();
}

void CVUIMPRBatch::Trace(LPCWSTR text)
{
    if (auto* log = static_cast<IXLogManager*>(GetGlobalObjectUI2(corbant::kGlobalLogManager)))
        log->WriteLog(3, 2, BatchClassName(), L"ProcessMake", text);
}

int CVUIMPRBatch::EnableBatchTool(int enable)
{
    CVView* root = BatchRoot();
    if (root == nullptr)
        return 2;
    // Batch mode is 2 while the tool is on and 0 when it is off; the control command below has to
    // match it.
    root->SetBatchMode(enable != 0 ? 2 : 0);
    root->PrepareBatchControl(this, enable != 0 ? 45009 : 45010);
    return 2;
}

// Reads the curved image's slab into the batch settings before the batch bar is opened by
// EnableBatchTool, so the bar is prepared with the state, mode and thickness already set. Without
// a parameter set nothing changes and the result is 0.
int CVUIMPRBatch::EnterBatchEditing()
{
    using namespace mprbatch;
    IVParameter* params = mpr::ParamsOf(BatchView());
    if (params == nullptr)
        return 0;
    m_nBatchState = 1;
    double slab = 0.0;
    params->GetParam(MPR3(corbant::kMPRSlab), &slab, nullptr);
    // A slab of 0 voxels or less counts as no slab: the mode becomes the one without a slab and
    // the flag stops WriteBatchSlabs from writing.
    if (slab > 0.0) {
        int mode = 0;
        params->GetParam(MPR3(corbant::kMPRSlabRenderingMode), &mode, nullptr);
        SetBatchMPRModeInfo(mode);
        m_slabFlag = 1;
    } else {
        SetBatchMPRModeInfo(corbant::kMPRModeWithoutSlab);
        m_slabFlag = 0;
    }
    CString text;
    params->GetParam(MPR3(corbant::kMPRSlabText), &text, nullptr);
    double thickness = 0.0;
    // Only the leading number of the text is used, so "2.5 mm" gives 2.5. Text without a number,
    // and values such as "inf" or "nan", give 0.
    if (std::swscanf(static_cast<LPCWSTR>(text), L"%lf", &thickness) != 1 || !std::isfinite(thickness))
        thickness = 0.0;
    m_dThickness = thickness;
    EnableBatchTool(1);
    return 2;
}

int CVUIMPRBatch::SetBatchMPRInfo(int number, double interval, double angle)
{
    CVUIBatch::SetBatchMPRInfo(number, interval, angle);
    if (CVView* root = BatchRoot())
        root->ReDrawView(-1);
    return 2;
}

// Draws the same resized picture once per batch image, adds that image's plane through the tool's
// DrawScoutPlane, and stores each result under the tool's ScoutId. The caller keeps ownership of
// the scout.
int CVUIMPRBatch::MakeScoutImage(CVDib* scout)
{
    IVRelationManager* relations = mpr::Relations();
    IVParameter* params = mpr::ParamsOf(BatchView());
    if (relations == nullptr || params == nullptr || scout == nullptr)
        return 0;
    CVWnd* window = relations->GetWnd(BatchView(), 0);
    CDC* windowDC = window != nullptr ? window->GetDC() : nullptr;
    const CSize size = scout->GetDimensions();
    CDC memory;
    // A null window context is allowed here and gives a memory context compatible with the screen.
    memory.CreateCompatibleDC(windowDC);
    // Without a window (a unit making its batch off screen) a 32-bit bitmap of its own.
    CBitmap bitmap;
    if (windowDC != nullptr)
        bitmap.CreateCompatibleBitmap(windowDC, size.cx, size.cy);
    else
        bitmap.Attach(::CreateBitmap(size.cx, size.cy, 1, 32, nullptr));
    for (int i = 0; i < m_nBatchNumber; ++i) {
        {
            // The inner block ends the selection before the picture is taken below, because GDI
            // can't read the bits of a bitmap that is still selected into a context.
            const CSelectedObject bitmapScope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
            // The bitmap is reused for each image, so it is cleared first or the previous plane
            // could show through.
            memory.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 0));
            scout->Draw(&memory, CPoint(0, 0), size);
            DrawScoutPlane(&memory, i);
        }
        // Taken from the bitmap itself: a copy through the memory context would go through a
        // bitmap compatible with it, which need not be the window's.
        CVDib picture(&memory, &bitmap, size, 0, 0);
        params->SetParam(ScoutId(i), &picture, nullptr);
    }
    if (windowDC != nullptr)
        window->ReleaseDC(windowDC);
    return 2;
}

// Turns the edited batch into images: marks the batch as being made, works out the extra slab
// thickness in voxels, prepares the parameter set for the number of images, stores the scouts, and
// finally hands the voxels to the tool's MakeSamplePoint_Batch. A missing view, data unit, frame
// or picture stops it with 0.
int CVUIMPRBatch::ProcessMake()
{
    using namespace mprbatch;
    Trace(L"ProcessMake Start.");
    IVRelationManager* relations = mpr::Relations();
    CVView* view = BatchView();
    IVParameter* params = mpr::ParamsOf(view);
    if (relations == nullptr || params == nullptr)
        return 0;
    m_nBatchState = 2;
    const bool freehand = m_rules == Rules::Freehand;
    // Under the curve rules the parent view's tool window hears of the making, with the value 2,
    // before any geometry is computed. The freehand rules skip this and need no parent.
    if (!freehand) {
        auto* parent = dynamic_cast<CVView*>(BatchNode()->GetParent());
        if (parent == nullptr)
            return 0;
        if (CVWndFUToolBase* tool = relations->GetToolWnd(parent, 0)) {
            int two = 2;
            tool->Process(corbant::kFUToolBatchMaking, &two, nullptr);
        }
    }
    CalcScoutView(view->GetPosition(), 1);
    const int component = BatchNode()->GetComponentID();
    CPoint pan(0, 0);
    params->GetParam(CVParamIDGen::GenID(CString(), BatchFUIndex(), kPan, 0), &pan, nullptr);
    CVView* root = BatchRoot();
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    if (unit == nullptr)
        return 0;
    int image = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), BatchFUIndex(), kCurrentImage, -1), &image, nullptr);
    // The component is the base of the frame number and the current image an offset on it:
    // component 20 and image 3 read frame 23. A negative sum is stopped before the cast to
    // unsigned.
    const int frameIndex = component + image;
    CVDataFrameInfo* frame = frameIndex >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(frameIndex)) : nullptr;
    if (frame == nullptr)
        return 0;
    const double slice = frame->GetSliceThickness();
    // Only the part of the slab beyond one slice is passed on: a thickness of 5 with slices of 1.5
    // leaves 3.5, and a thickness of 1 leaves 0.
    const double extra = m_dThickness > slice ? m_dThickness - slice : 0.0;
    double voxels = 0.0;
    CVMeasureCalculator* calculator = mpr::Calculator();
    if (calculator == nullptr ||
        calculator->ConvertReal2Voxel(static_cast<unsigned int>(root->GetRelationID()), extra, &voxels) == 0)
        voxels = 0.0;
    // This raises the flag but does not clear it, so a batch entered with a slab keeps its flag
    // even when the extra thickness comes to 0.
    if (voxels > 0.0)
        m_slabFlag = 1;
    CVDib picture;
    params->GetParam(CVParamIDGen::GenID(freehand ? CString(L"MPR") : CString(), BatchFUIndex(), kPicture, 0), &picture,
                     nullptr);
    const CSize size = picture.GetDimensions();
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    auto* batchParams = dynamic_cast<CVMultiParam*>(params);
    // The freehand rules and a view of the MPR unit prepare the set without an engine id.
    // Otherwise the id is read into m_engineId, which StopBatch later uses to find the engine to
    // halt.
    if (freehand || mpr::FUNameOf(view) == L"MPR") {
        if (batchParams != nullptr)
            batchParams->PrepareBatchParam(m_nBatchNumber, -1, 0);
    } else {
        m_engineId = -1;
        params->GetParam(MPR3(corbant::kMPREngine), &m_engineId, nullptr);
        if (batchParams != nullptr)
            batchParams->PrepareBatchParam(m_nBatchNumber, m_engineId, 1);
    }
    const CRect position = view->GetPosition();
    // The resized picture is owned here and freed on return. When there is none, the scouts are
    // skipped but the images are still made.
    const std::unique_ptr<CVDib> scout(ResizeScoutDib(picture, CSize(position.Width(), position.Height()), pan));
    if (scout != nullptr)
        MakeScoutImage(scout.get());
    // The freehand tool moves to state 3 before its geometry is computed, so its scout counts as
    // ready while the copies are being made.
    if (freehand)
        m_nBatchState = 3;
    MakeSamplePoint_Batch(voxels);
    Trace(L"ProcessMake End.");
    return 2;
}

// Halts a making that has not reached its last image, then puts the batch in state 3 and hands the
// root view to cine control. A making already at its last image skips the engine and keeps its
// valid number.
int CVUIMPRBatch::StopBatch()
{
    IVRelationManager* relations = mpr::Relations();
    auto* parent = dynamic_cast<CVView*>(BatchNode()->GetParent());
    CVView* root = BatchRoot();
    CVParameter* rootParams = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    const bool freehand = m_rules == Rules::Freehand;
    if ((parent == nullptr && !freehand) || rootParams == nullptr)
        return 0;
    int reached = 0;
    rootParams->GetParam(CVParamIDGen::GenID(CString(L"MPR"), 0, mprbatch::kCurrentImage, -1), &reached, nullptr);
    // Images count from 0, so with 10 images a reached index of 4 is below 9 and the engine is
    // halted, while 9 means that the last image was reached.
    if (reached < m_nBatchNumber - 1) {
        // The engine has to be the one that makes the images: the one stored by ProcessMake for a
        // curve tool outside the MPR unit, else the root view's.
        CVRenderer* engine = !freehand && mpr::FUNameOf(BatchView()) != L"MPR" ? relations->GetEngine(m_engineId, 1)
                                                                               : relations->GetEngine(root, 0);
        if (engine == nullptr && !freehand)
            return 0;
        if (engine != nullptr) {
            // Stopping drops the current work; starting again leaves the engine running for later
            // requests.
            engine->Stop();
            engine->Start();
        }
        m_nValidBatchNumber = reached;
    }
    m_nBatchState = 3;
    // Without a parent view, which only the freehand rules get this far with, the tool window of
    // the tool's own view is told instead.
    if (CVWndFUToolBase* tool =
            parent != nullptr ? relations->GetToolWnd(parent, 0) : relations->GetToolWnd(BatchView(), 0))
        tool->Process(corbant::kFUToolBatchMaking, nullptr, nullptr);
    root->PrepareCineControl(1, 1);
    return 2;
}

int CVUIMPRBatch::OffsetBatchInterval(POINT* point, CPoint& last)
{
    using namespace mprbatch;
    CVView* view = BatchView();
    IVParameter* params = mpr::ParamsOf(view);
    if (params == nullptr || point == nullptr)
        return 0;
    mpr::SetRootCursor(BatchRoot(), kIntervalCursor);
    int image = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), BatchFUIndex(), kCurrentImage, -1), &image, nullptr);
    double zoom = 1.0;
    params->GetParam(
        CVParamIDGen::GenID(CString(L"MPR"), view->GetFUIndex(), kZoom, BatchNode()->GetComponentID() + image), &zoom,
        nullptr);
    // Screen y grows downwards, so the difference is turned round and an upward drag counts as
    // positive, like a drag to the right.
    const double dy = (last.y - point->y) * zoom;
    const double dx = (point->x - last.x) * zoom;
    // With zoom 1, a drag from (100, 100) to (110, 97) gives dx 10 and dy 3, so the move is 10 /
    // 10 = 1 pixel. On a tie the horizontal move is taken.
    const double move = (std::fabs(dx) >= std::fabs(dy) ? dx : dy) / 10.0;
    if (move == 0.0)
        return 2;
    double real = 0.0;
    CVMeasureCalculator* calculator = mpr::Calculator();
    if (calculator == nullptr ||
        calculator->ConvertPixel2Real(static_cast<unsigned int>(view->GetRelationID()), move, &real, zoom) == 0)
        return 2;
    // The reference point advances only when the interval was changed. After a refused move the
    // next drag event still measures from the old point, so small moves add up.
    if (OffsetBatchParallelInterval(real) != 0) {
        last = *point;
        if (CVView* root = BatchRoot())
            root->UpdateBatchValue();
    }
    return 2;
}

bool CVUIMPRBatch::IsViewAction(DWORD action) const
{
    // Action 10101 therefore counts as a view action for the curve tools but not for the freehand
    // tool, whose batch it can end.
    const DWORD first = m_rules == Rules::Freehand ? 10102 : 10101;
    return (action >= first && action <= 10105) || action == 10115 || action == 10117 ||
           (action >= 10141 && action <= 10143);
}

void CVUIMPRBatch::LeaveBatchForAction()
{
    CVView* view = BatchView();
    IVParameter* params = mpr::ParamsOf(view);
    if (m_nBatchState == 0 || params == nullptr)
        return;
    const std::uint64_t id = CVParamIDGen::GenID(CString(), 0, corbant::kBatchActiveTool, 0);
    int on = 0;
    int relation = 0;
    params->GetParam(id, &on, &relation);
    // The switch carries the relation of the view it was set for. A batch switched on for another
    // view is left as it is.
    if (relation != view->GetRelationID())
        return;
    if (m_nBatchState == 2 || m_nBatchState == 3) {
        int zero = 0;
        IVRelationManager* relations = mpr::Relations();
        if (CVWndFUToolBase* tool = relations != nullptr ? relations->GetToolWnd(view, 0) : nullptr)
            tool->Process(corbant::kFUToolBatchMaking, &zero, nullptr);
        // The state stays at 2 or 3 here; ending the batch is left to the tool window just
        // notified.
        return;
    }
    // The state goes to 0 before the switch is written below, so an UpdateBatchSwitch run in
    // response finds no batch left to end.
    m_nBatchState = 0;
    EnableBatchTool(0);
    if (on != 0) {
        int off = 0;
        params->SetParam(id, &off, nullptr);
    }
}

int CVUIMPRBatch::UpdateBatchSwitch()
{
    CVView* view = BatchView();
    IVParameter* params = mpr::ParamsOf(view);
    if (params == nullptr)
        return 0;
    int on = 0;
    int relation = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kBatchActiveTool, 0), &on, &relation);
    const CString root = mpr::FUNameOf(BatchRoot());
    const bool rendering = root == L"MIP" || (m_rules == Rules::Freehand && root == L"VR");
    if (m_nBatchState == 0) {
        // State 4 is entered only from 0 and only for the view that the switch names. A tool that
        // is already editing keeps its state when the switch is set on.
        if (on != 0 && rendering && relation == view->GetRelationID())
            m_nBatchState = 4;
    } else if (on == 0) {
        const int old = m_nBatchState;
        m_nBatchState = 0;
        // Entering state 4 does not switch the batch bar on, so a curve tool leaving it has none
        // to switch off. The freehand tool switches it off in either case.
        if (old != 4 || m_rules == Rules::Freehand)
            EnableBatchTool(0);
    }
    return 2;
}

int CVUIMPRBatch::EndBatch()
{
    if (m_nBatchState != 0) {
        m_nBatchState = 0;
        EnableBatchTool(0);
    }
    return 2;
}

int CVUIMPRBatch::UpdateStateGroup(int& changed)
{
    DWORD group = 0, action = 0;
    if (!mpr::ReadMouseAction(BatchRoot(), group, action))
        return 0;
    // This test comes before LeaveBatchForAction so that panning, for example, does not end a
    // running batch.
    if (m_nBatchState != 0 && IsViewAction(action))
        return 0;
    LeaveBatchForAction();
    // With no batch running, view actions get this far and are dropped here, as are the two groups
    // named, so the tool's visibility stays as it was.
    if (IsViewAction(action) || group == 10200 || group == 10800)
        return 0;
    // The visibility is read before and after, so the caller learns of a real change and not
    // merely that the attribute was checked.
    const int before = ToolVisible();
    ShowByAttribute();
    changed = before != ToolVisible() ? 1 : 0;
    return 1;
}

void CVUIMPRBatch::WriteBatchSlabs(IVParameter* params, const CString& fu, int u, double slabVoxels, bool flagExtra)
{
    // Without the slab flag nothing is written, so slab values already stored for these images
    // stay as they are.
    if (m_slabFlag == 0)
        return;
    int zero = 0;
    for (int i = 0; i < m_nBatchNumber; ++i) {
        int on = 1;
        double voxels = slabVoxels;
        int mode = 0;
        int hasModes = 0;
        GetBatchMPRModeInfo(hasModes, mode);
        params->SetParam(CVParamIDGen::GenID(fu, u, corbant::kMPRImageIsSlab, i), &on, flagExtra ? &zero : nullptr);
        params->SetParam(CVParamIDGen::GenID(fu, u, corbant::kMPRSlab, i), &voxels, &zero);
        params->SetParam(CVParamIDGen::GenID(fu, u, corbant::kMPRSlabRenderingMode, i), &mode, &zero);
    }
}
