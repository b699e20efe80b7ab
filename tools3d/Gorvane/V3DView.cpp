#include "Gorvane/V3DView.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane/VUI3DScoutLine.h"
#include "Gorvane/VUIDisplayDICOM.h"
#include "Gorvane/VUIDisplayImage.h"
#include "Gorvane/VUIDisplayObject.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/host/ActionInfo.h"
#include "api/host/IVRelationManager.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render2d/VWndBatchControl.h"
#include "api/render2d/VWndCineControl.h"
#include "api/render2d/VWndScrollBarControl.h"
#include "api/render3d/VRenderer.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/WinStyles.h"

namespace v3dview {

bool IsEndoscopic(const CString& unit) { return unit == L"Endo" || unit == L"Colon"; }

bool IsRendered(const CString& unit) { return unit == L"VR" || unit == L"MIP"; }

} // namespace v3dview

CV3DView::CV3DView(int componentId) : CVView(componentId) {}

CV3DView::~CV3DView()
{
    DoScrollBarCtl(gorvane::kScrollBarDestroy, nullptr);
}

IVRelationManager* CV3DView::Relations() const
{
    return static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
}

CVParameter* CV3DView::RootParameter()
{
    IVRelationManager* relations = Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

CWnd* CV3DView::RootWindow()
{
    IVRelationManager* relations = Relations();
    auto* root = dynamic_cast<CVView*>(GetRoot());
    return relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
}

unsigned int CV3DView::ImageSizeParameter() const
{
    if (v3dview::IsEndoscopic(m_fuName))
        return gorvane::kParamImageSizeEndo;
    return v3dview::IsRendered(m_fuName) ? gorvane::kParamImageSize3D : 0;
}

int CV3DView::AddCommonComponent()
{
    m_pObject = new CVUIDisplayObject;
    auto* scout = new CVUI3DScoutLine;
    m_pDicom = new CVUIDisplayDICOM;
    m_pImage = new CVUIDisplayImage(GetFUIndex());
    for (CVUIComponent* component : {static_cast<CVUIComponent*>(m_pObject), static_cast<CVUIComponent*>(scout),
                                     static_cast<CVUIComponent*>(m_pDicom), static_cast<CVUIComponent*>(m_pImage)}) {
        component->SetPriority(0);
        AddComponent(component);
    }
    return 2;
}

int CV3DView::SetViewLayout(int rows, int columns, int reserved)
{
    (void)reserved;
    if (rows * columns < 1)
        return -1;
    if (CVView::SetViewLayout(rows, columns, 1) == 2 && GetChildViewCount() > 1)
        for (int i = 0; i < GetChildViewCount(); ++i)
            AddComponent(CreateCellView(i));
    CVParameter* parameter = RootParameter();
    if (parameter == nullptr)
        return 0;
    CSize layout(rows, columns);
    parameter->SetParam(gorvane::kParamLayout, &layout, nullptr);
    ReDrawView(-1);
    return 2;
}

int CV3DView::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags, CPoint point)
{
    const int result = CVView::KeyDown(key, repeat, flags, point);
    if (result == 2 || GetParent() != nullptr)
        return result;
    auto* keys = static_cast<IVUIMapManager*>(GetViewerObjectUI2(corbant::kViewerUIMapManager));
    if (keys == nullptr)
        return result;
    const _ACTIONHANDLER handler = keys->GetActionHandler(keys->GetKeyCode(key, repeat, flags), m_fuName);
    if (handler.view == nullptr)
        return result;
    return (this->*(handler.view))(static_cast<UINT>(GetChildViewCount()), 0);
}

void CV3DView::ReadPreviousSize(CVParameter* parameter)
{
    if (m_position.Width() * m_position.Height() >= 1) {
        m_previousSize = CSize(m_position.Width(), m_position.Height());
        return;
    }
    const unsigned int id = ImageSizeParameter();
    CSize size(0, 0);
    if (id != 0 &&
        parameter->GetParam(CVParamIDGen::GenID(m_fuName, GetFUIndex(), id, GetComponentID()), &size, nullptr) == 2 &&
        size.cx != 0)
        m_previousSize = size;
}

int CV3DView::SetPosition(RECT* rect, int flag)
{
    if (rect == nullptr || CRect(*rect) == m_position)
        return 0;
    CVParameter* parameter = RootParameter();
    if (Relations() == nullptr || parameter == nullptr)
        return 0;
    ReadPreviousSize(parameter);
    // The base places the view, its outer rectangle and its cells.
    CVView::SetPosition(rect, flag);
    const CRect placed(*rect);
    if (GetChildViewCount() == 1 && placed.Width() >= 1 && placed.Height() >= 1) {
        int offset = 0;
        parameter->GetParam(CVParamIDGen::GenID(m_fuName, 0, gorvane::kParamCellOffset, -1), &offset, nullptr);
        const int index = GetComponentID() + offset;
        CSize size(placed.Width(), placed.Height());
        if (const unsigned int id = ImageSizeParameter())
            parameter->SetParam(CVParamIDGen::GenID(m_fuName, 0, id, index), &size, nullptr);
        CarryZoom(parameter, size, index);
    }
    ResizeBars(placed);
    return 2;
}

void CV3DView::CarryZoom(CVParameter* parameter, CSize size, int index)
{
    const CSize before = m_previousSize;
    const long long area = static_cast<long long>(before.cx) * before.cy;
    if (area < 0) {
        ReDrawView(-1);
        return;
    }
    if (area == 0) {
        DoFit(0);
    } else {
        const double w0 = before.cx;
        const double h0 = before.cy;
        const double w = size.cx;
        const double h = size.cy;
        const double rw = w < w0 ? w0 / w : w / w0;
        const double rh = h < h0 ? h0 / h : h / h0;
        double factor = (rw + rh) * 0.5;
        if (w < w0 || h < h0) {
            if (v3dview::IsEndoscopic(m_fuName))
                factor = -factor;
            else if (v3dview::IsRendered(m_fuName))
                factor = 1.0 / factor;
        }
        if (factor != 1.0)
            parameter->SetParam(CVParamIDGen::GenID(m_fuName, 0, corbant::kViewing3DZoom, index), &factor, nullptr);
    }
    Refresh(parameter, index);
}

void CV3DView::Refresh(CVParameter* parameter, int index)
{
    if (!IsShowCineControl()) {
        parameter->SetParam(CVParamIDGen::GenID(m_fuName, 0, gorvane::kParamRefresh, index), nullptr, nullptr);
        IVRelationManager* relations = Relations();
        auto* root = dynamic_cast<CVView*>(GetRoot());
        CVRenderer* observer = relations != nullptr && root != nullptr ? relations->GetEngine(root, 0) : nullptr;
        if (observer != nullptr && observer->Update(nullptr, 11) == 0)
            ReDrawView(-1);
        return;
    }
    if (CVParameter* root = RootParameter()) {
        root->SetParam(CVParamIDGen::GenID(m_fuName, GetFUIndex(), gorvane::kParamCineRefresh, index), nullptr, nullptr);
        ReDrawView(-1);
    }
}

void CV3DView::ResizeBars(const CRect& rect)
{
    if (IsShowBatchControl())
        if (auto* batch = dynamic_cast<CVWndBatchControl*>(GetWndBatchControl()))
            batch->ResizeWindow(CSize(rect.Width(), GetBatchSpace()));
    if (IsShowCineControl())
        if (auto* cine = dynamic_cast<CVWndCineControl*>(GetWndCineControl()))
            cine->ResizeWindow(CSize(rect.Width(), GetCineSpace()));
}

void CV3DView::PlaceBesideScrollBar(int widen)
{
    CRect rect = m_position;
    rect.right += widen;
    SetPosition(&rect, 0);
}

int CV3DView::DoScrollBarCtl(UINT command, void* data)
{
    using namespace gorvane;
    switch (command) {
    case kScrollBarCreate: {
        CWnd* parent = RootWindow();
        if (m_position == CRect(0, 0, 0, 0) || m_pScrollBar != nullptr || parent == nullptr)
            return 0;
        m_scrollBarRect = m_position;
        if (m_bScrollBarShown)
            PlaceBesideScrollBar(-kScrollBarWidth);
        m_pScrollBar = std::make_unique<CVWndScrollBarControl>(this, GetComponentID());
        CRect bar = m_scrollBarRect;
        bar.left = bar.right - kScrollBarWidth;
        m_pScrollBar->Create(nullptr, L"ScrollBar Control", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, bar, parent,
                             kScrollBarId);
        if (!m_bScrollBarShown)
            m_pScrollBar->ShowWindow(SW_HIDE);
        parent->SetFocus();
        return 2;
    }
    case kScrollBarDestroy:
        if (m_pScrollBar != nullptr) {
            if (m_pScrollBar->GetSafeHwnd() != nullptr)
                m_pScrollBar->DestroyWindow();
            m_pScrollBar.reset();
            m_bScrollBarShown = 0;
        }
        return 2;
    case kScrollBarMove: {
        auto* rect = static_cast<RECT*>(data);
        CWnd* parent = RootWindow();
        if (rect == nullptr || CRect(*rect) == CRect(0, 0, 0, 0) || m_pScrollBar == nullptr || parent == nullptr)
            return 0;
        m_scrollBarRect = *rect;
        if (m_bScrollBarShown) {
            CRect narrowed = m_scrollBarRect;
            narrowed.right -= kScrollBarWidth;
            SetPosition(&narrowed, 0);
        }
        CRect bar = m_scrollBarRect;
        bar.left = bar.right - kScrollBarWidth;
        m_pScrollBar->MoveWindow(&bar);
        parent->SetFocus();
        m_pScrollBar->ShowWindow(m_bScrollBarShown ? SW_SHOW : SW_HIDE);
        return 2;
    }
    case kScrollBarShow:
        if (!m_bScrollBarShown) {
            PlaceBesideScrollBar(-kScrollBarWidth);
            m_bScrollBarShown = 1;
            if (m_pScrollBar != nullptr)
                m_pScrollBar->ShowWindow(SW_SHOW);
        }
        return 2;
    case kScrollBarHide:
        if (m_bScrollBarShown) {
            PlaceBesideScrollBar(kScrollBarWidth);
            m_bScrollBarShown = 0;
            if (m_pScrollBar != nullptr)
                m_pScrollBar->ShowWindow(SW_HIDE);
        }
        return 2;
    case kScrollBarReset:
    case kScrollBarUpdate:
        if (m_bScrollBarShown && m_pScrollBar != nullptr) {
            if (command == kScrollBarReset)
                m_pScrollBar->ResetScrollBar();
            else
                m_pScrollBar->UpdateScrollBar();
        }
        return 2;
    default:
        return 0;
    }
}
