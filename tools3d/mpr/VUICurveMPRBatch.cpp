// Batch making of the curved MPR tool: copies of the curve across it, edited by wheel and drag,
// each handed to the view's unit with its slab settings and a scout picture of the view with
// that copy drawn on it.
#include "mpr/VUICurveMPR.h"

#include "mpr/MPRPointArray.h"

#include "Gorvane/GorvaneEntry.h"
#include "api/framework/ObjectIds.h"
#include "api/framework/VMeasureCalculator.h"
#include "api/framework/VMultiParam.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IXLogManager.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/render2d/VDib.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/VRenderer.h"
#include "api/study/VDataUnit.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <vector>

namespace curvemprbatch {

constexpr unsigned int kSlab = 32003;
constexpr unsigned int kSlabMode = 10300;
constexpr unsigned int kSlabText = 32051;
constexpr unsigned int kZoom = 10101;
constexpr unsigned int kCurrentImage = 10419;
constexpr unsigned int kPan = 10102;
constexpr unsigned int kPicture = 10410;
constexpr unsigned int kEngine = 11300;
constexpr unsigned int kImageSlab = 32047;
constexpr unsigned int kDepthAxis = 32009;
constexpr unsigned int kSamples = 32030;
constexpr unsigned int kScout = 45001;
constexpr unsigned short kIntervalCursor = 2041;

CVMeasureCalculator* Calculator()
{
    return static_cast<CVMeasureCalculator*>(GetViewerObjectUI2(corbant::kViewerMeasureCalculator));
}

} // namespace curvemprbatch

void CVUICurveMPR::Trace(LPCWSTR text)
{
    if (auto* log = static_cast<IXLogManager*>(GetGlobalObjectUI2(corbant::kGlobalLogManager)))
        log->WriteLog(3, 2, L"CVUICurveMPR", L"ProcessMake", text);
}

int CVUICurveMPR::EnableBatchTool(int enable)
{
    CVView* root = RootView();
    if (root == nullptr)
        return 2;
    root->SetBatchMode(enable != 0 ? 2 : 0);
    root->PrepareBatchControl(this, enable != 0 ? 45009 : 45010);
    return 2;
}

int CVUICurveMPR::EnterBatchEditing()
{
    using namespace curvemprbatch;
    IVParameter* params = ViewParams();
    m_nBatchState = 1;
    double slab = 0.0;
    params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, kSlab, 0), &slab, nullptr);
    if (slab > 0.0) {
        int mode = 0;
        params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, kSlabMode, 0), &mode, nullptr);
        SetBatchMPRModeInfo(mode);
        m_slabFlag = 1;
    } else {
        SetBatchMPRModeInfo(10302);
        m_slabFlag = 0;
    }
    CString text;
    params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, kSlabText, 0), &text, nullptr);
    double thickness = 0.0;
    if (std::swscanf(static_cast<LPCWSTR>(text), L"%lf", &thickness) != 1 || !std::isfinite(thickness))
        thickness = 0.0;
    m_dThickness = thickness;
    EnableBatchTool(1);
    m_hitPart = kHitNone;
    return 2;
}

int CVUICurveMPR::SetBatchMPRInfo(int number, double interval, double angle)
{
    CVUIBatch::SetBatchMPRInfo(number, interval, angle);
    if (CVView* root = RootView())
        root->ReDrawView(-1);
    return 2;
}

int CVUICurveMPR::OffsetBatchInterval(POINT* point)
{
    using namespace curvemprbatch;
    IVParameter* params = ViewParams();
    if (params == nullptr)
        return 0;
    SetCursor(kIntervalCursor);
    int image = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, kCurrentImage, -1), &image, nullptr);
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), m_pView->GetFUIndex(), kZoom, GetComponentID() + image), &zoom,
                     nullptr);
    const double dy = (m_lastDrag.y - point->y) * zoom;
    const double dx = (point->x - m_lastDrag.x) * zoom;
    const double move = (std::fabs(dx) >= std::fabs(dy) ? dx : dy) / 10.0;
    if (move == 0.0)
        return 2;
    double real = 0.0;
    CVMeasureCalculator* calculator = Calculator();
    if (calculator == nullptr ||
        calculator->ConvertPixel2Real(static_cast<unsigned int>(m_pView->GetRelationID()), move, &real, zoom) == 0)
        return 2;
    if (OffsetBatchParallelInterval(real) != 0) {
        m_lastDrag = *point;
        if (CVView* root = RootView())
            root->UpdateBatchValue();
    }
    return 2;
}

bool CVUICurveMPR::CopyOffset(CVPoint3D<double>& offset)
{
    using namespace curvemprbatch;
    IVParameter* params = ViewParams();
    CVMeasureCalculator* calculator = Calculator();
    if (params == nullptr || calculator == nullptr)
        return false;
    double zoom = 1.0;
    params->GetParam(CVParamIDGen::GenID(ViewFUName(), m_pView->GetFUIndex(), kZoom, 0), &zoom, nullptr);
    double pixels = 0.0;
    if (calculator->ConvertReal2Pixel(static_cast<unsigned int>(m_pView->GetRelationID()), GetParallelInterval(),
                                      &pixels, zoom) == 0)
        return false;
    offset = CalcCenterOffset(pixels);
    return true;
}

int CVUICurveMPR::DrawCopy(CDC* dc, int image, double scale, const CVPoint3D<double>& offset)
{
    mpr::PointArray sparse;
    if (m_curve.GetSparsePoint(&sparse.array) <= 0)
        return 0;
    const int k = image - m_nBatchNumber / 2;
    std::vector<POINT> line;
    line.reserve(static_cast<std::size_t>(sparse.Size()));
    for (INT_PTR j = 0; j < sparse.Size(); ++j)
        line.push_back(POINT{static_cast<LONG>((sparse.At(j).x + k * offset.x) * scale),
                             static_cast<LONG>((sparse.At(j).y + k * offset.y) * scale)});
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, std::max(1, m_lineWidth), m_curveColour);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polyline(line.data(), static_cast<int>(line.size()));
    dc->SelectObject(oldPen);
    dc->SetBkMode(oldMode);
    return 2;
}

int CVUICurveMPR::DrawBatchLine(CDC* dc)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || !CopyOffset(offset) || m_curve.GetSparsePointCount() <= 0)
        return 0;
    for (int i = 0; i < m_nBatchNumber; ++i)
        DrawCopy(dc, i, 1.0, offset);
    return 1;
}

int CVUICurveMPR::DrawScoutPlane(CDC* dc, int image)
{
    CVPoint3D<double> offset;
    if (dc == nullptr || !CopyOffset(offset))
        return 0;
    return DrawCopy(dc, image, m_scoutScale, offset);
}

int CVUICurveMPR::MakeScoutImage(CVDib* scout)
{
    using namespace curvemprbatch;
    IVRelationManager* relations = Relations();
    IVParameter* params = ViewParams();
    if (relations == nullptr || params == nullptr || scout == nullptr)
        return 0;
    CVWnd* window = relations->GetWnd(m_pView, 0);
    CDC* windowDC = window != nullptr ? window->GetDC() : nullptr;
    const CSize size = scout->GetDimensions();
    CDC memory;
    memory.CreateCompatibleDC(windowDC);
    // Without a window (a unit making its batch off screen) a 32-bit bitmap of its own.
    CBitmap bitmap;
    if (windowDC != nullptr)
        bitmap.CreateCompatibleBitmap(windowDC, size.cx, size.cy);
    else
        bitmap.Attach(::CreateBitmap(size.cx, size.cy, 1, 32, nullptr));
    for (int i = 0; i < m_nBatchNumber; ++i) {
        CBitmap* oldBitmap = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, size.cx, size.cy, RGB(0, 0, 0));
        scout->Draw(&memory, CPoint(0, 0), size);
        DrawScoutPlane(&memory, i);
        memory.SelectObject(oldBitmap);
        // Taken from the bitmap itself: a copy through the memory context would go through a
        // bitmap compatible with it, which need not be the window's.
        CVDib picture(&memory, &bitmap, size, 0, 0);
        params->SetParam(CVParamIDGen::GenID(ViewFUName(), m_pView->GetFUIndex(), kScout, i), &picture, nullptr);
    }
    if (windowDC != nullptr)
        window->ReleaseDC(windowDC);
    return 2;
}

int CVUICurveMPR::MakeSamplePoint_Batch(double slabVoxels)
{
    using namespace curvemprbatch;
    IVParameter* params = ViewParams();
    CVPoint3D<double> offset;
    if (params == nullptr || Converter() == nullptr || m_curve.GetNumPoint() < 1 || !CopyOffset(offset))
        return 0;
    const CString fu = ViewFUName();
    const int u = m_pView->GetFUIndex();
    int zero = 0;
    if (m_slabFlag != 0)
        for (int i = 0; i < m_nBatchNumber; ++i) {
            int on = 1;
            double voxels = slabVoxels;
            int mode = 0;
            int hasModes = 0;
            GetBatchMPRModeInfo(hasModes, mode);
            params->SetParam(CVParamIDGen::GenID(fu, u, kImageSlab, i), &on, &zero);
            params->SetParam(CVParamIDGen::GenID(fu, u, kSlab, i), &voxels, &zero);
            params->SetParam(CVParamIDGen::GenID(fu, u, kSlabMode, i), &mode, &zero);
        }
    for (int i = 0; i < m_nBatchNumber; ++i) {
        const int k = i - m_nBatchNumber / 2;
        CVCurve copy(m_curve);
        copy.Move(k * offset.x, k * offset.y, 0.0);
        WriteSamples(copy, CVParamIDGen::GenID(fu, u, kDepthAxis, i), nullptr, CVParamIDGen::GenID(fu, u, kSamples, i));
    }
    return 2;
}

int CVUICurveMPR::ProcessMake()
{
    using namespace curvemprbatch;
    Trace(L"ProcessMake Start.");
    IVRelationManager* relations = Relations();
    IVParameter* params = ViewParams();
    if (relations == nullptr || params == nullptr)
        return 0;
    m_nBatchState = 2;
    auto* parent = dynamic_cast<CVView*>(GetParent());
    if (parent == nullptr)
        return 0;
    if (CVWndFUToolBase* tool = relations->GetToolWnd(parent, 0)) {
        int two = 2;
        tool->Process(8307, &two, nullptr);
    }
    CalcScoutView(m_pView->GetPosition(), 1);
    CPoint pan(0, 0);
    params->GetParam(FUId(kPan), &pan, nullptr);
    CVView* root = RootView();
    auto* unit = dynamic_cast<CVDataUnit*>(relations->GetData(root, 0));
    if (unit == nullptr)
        return 0;
    int image = 0;
    params->GetParam(CVParamIDGen::GenID(CString(), m_fuIndex, kCurrentImage, -1), &image, nullptr);
    const int frameIndex = GetComponentID() + image;
    CVDataFrameInfo* frame = frameIndex >= 0 ? unit->GetFrameInfo(static_cast<unsigned int>(frameIndex)) : nullptr;
    if (frame == nullptr)
        return 0;
    const double slice = frame->GetSliceThickness();
    const double extra = m_dThickness > slice ? m_dThickness - slice : 0.0;
    double voxels = 0.0;
    CVMeasureCalculator* calculator = curvemprbatch::Calculator();
    if (calculator == nullptr ||
        calculator->ConvertReal2Voxel(static_cast<unsigned int>(root->GetRelationID()), extra, &voxels) == 0)
        voxels = 0.0;
    if (voxels > 0.0)
        m_slabFlag = 1;
    CVDib picture;
    params->GetParam(FUId(kPicture), &picture, nullptr);
    const CSize size = picture.GetDimensions();
    if (size.cx <= 0 || size.cy <= 0)
        return 0;
    auto* batchParams = dynamic_cast<CVMultiParam*>(params);
    if (ViewFUName() == L"MPR") {
        if (batchParams != nullptr)
            batchParams->PrepareBatchParam(m_nBatchNumber, -1, 0);
    } else {
        m_engineId = -1;
        params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), 3, kEngine, 0), &m_engineId, nullptr);
        if (batchParams != nullptr)
            batchParams->PrepareBatchParam(m_nBatchNumber, m_engineId, 1);
    }
    const CRect view = m_pView->GetPosition();
    const std::unique_ptr<CVDib> scout(ResizeScoutDib(picture, CSize(view.Width(), view.Height()), pan));
    if (scout != nullptr)
        MakeScoutImage(scout.get());
    MakeSamplePoint_Batch(voxels);
    Trace(L"ProcessMake End.");
    return 2;
}

int CVUICurveMPR::StopBatch()
{
    IVRelationManager* relations = Relations();
    auto* parent = dynamic_cast<CVView*>(GetParent());
    CVView* root = RootView();
    CVParameter* rootParams = relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
    if (parent == nullptr || rootParams == nullptr)
        return 0;
    int reached = 0;
    rootParams->GetParam(CVParamIDGen::GenID(CString(L"MPR"), 0, curvemprbatch::kCurrentImage, -1), &reached, nullptr);
    if (reached < m_nBatchNumber - 1) {
        CVRenderer* engine = ViewFUName() != L"MPR" ? relations->GetEngine(m_engineId, 1) : relations->GetEngine(root, 0);
        if (engine == nullptr)
            return 0;
        engine->Stop();
        engine->Start();
        m_nValidBatchNumber = reached;
    }
    m_nBatchState = 3;
    if (CVWndFUToolBase* tool = relations->GetToolWnd(parent, 0))
        tool->Process(8307, nullptr, nullptr);
    root->PrepareCineControl(1, 1);
    return 2;
}
