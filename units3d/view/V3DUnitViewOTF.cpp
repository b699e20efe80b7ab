// The rendering view under its transfer-function editor: the buttons in the rendering's corner
// open the editor on the view's data, and every change of the data's transfer functions renders
// the view again and redraws the editor's graph.
#include "units3d/view/V3DUnitView.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VWnd.h"
#include "otf/VDlgOTFControl.h"
#include "units3d/vr/V3DUnitCaster.h"
#include "units3d/vr/V3DUnitOTFPanel.h"
#include "ui/WinUserConst.h"

#include <thread>

void CV3DUnitView::AddOTFPanel()
{
    if (m_unitName != L"VR" || m_caster == nullptr)
        return;
    m_otfPanel = std::make_unique<CV3DUnitOTFPanel>();
    // Only the editor's own thread renders again from a notice: a volume reset on the loader's
    // thread is followed by the view's own attach, which renders anyway.
    const std::thread::id owner = std::this_thread::get_id();
    m_caster->SetTransferHook([this, owner](CVSubject* subject, std::uint64_t packedId) {
        if (std::this_thread::get_id() != owner)
            return;
        RequestRendering(true);
        if (CVDlgOTFControl* editor = m_otfPanel->GetEditor())
            editor->TellGraph(subject, packedId);
    });
}

void CV3DUnitView::RemoveOTFPanel()
{
    if (m_otfPanel == nullptr)
        return;
    m_caster->SetTransferHook(nullptr);
    m_otfPanel.reset();
}

void CV3DUnitView::DrawOTFPanel(CDC* dc)
{
    if (m_otfPanel != nullptr && !m_cells.empty() && m_volume != nullptr &&
        (m_otfPanel->IsHovered() || m_otfPanel->IsEditorShown()))
        m_otfPanel->Draw(dc, m_cells.front().rect);
}

void CV3DUnitView::HoverOTFPanel(unsigned int flags, POINT* point)
{
    // The buttons show while the mouse rests near them, so that they hide no part of the
    // rendering otherwise.
    if (m_otfPanel == nullptr || point == nullptr || m_cells.empty() || (flags & (MK_LBUTTON | MK_RBUTTON)) != 0)
        return;
    if (m_otfPanel->Hover(m_cells.front().rect, *point))
        Redraw();
}

int CV3DUnitView::PressOTFPanel(unsigned int flags, POINT* point)
{
    m_otfPressed = 0;
    if (m_otfPanel == nullptr || point == nullptr || (flags & MK_LBUTTON) == 0 || m_cells.empty() ||
        m_volume == nullptr)
        return 0;
    m_otfPressed = m_otfPanel->HitTest(m_cells.front().rect, *point);
    return m_otfPressed != CV3DUnitOTFPanel::kNone ? 2 : 0;
}

int CV3DUnitView::ReleaseOTFPanel(POINT* point)
{
    // A button acts on its release over it, once the view has let the mouse go: the editor's
    // window must not open under a held button.
    const int pressed = m_otfPressed;
    m_otfPressed = 0;
    if (pressed == CV3DUnitOTFPanel::kNone || m_otfPanel == nullptr)
        return 0;
    if (point == nullptr || m_cells.empty() || m_otfPanel->HitTest(m_cells.front().rect, *point) != pressed)
        return 2;
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CVWnd* window = relations != nullptr ? relations->GetWnd(this, 0) : nullptr;
    if (window != nullptr && ::GetCapture() == window->GetSafeHwnd())
        ::ReleaseCapture();
    m_otfPanel->Press(static_cast<CV3DUnitOTFPanel::Button>(pressed), GetRelationID(), window);
    Redraw();
    return 2;
}
