#include "units3d/view/V3DUnitAnnotations.h"

#include "Fendrix/VUIAnnotateManager.h"
#include "Fendrix/VUILocalizer.h"
#include "Fendrix/VUIMeasureCurve3D.h"
#include "api/render2d/VTextBox.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/ZeltoTrace.h"
#include "Fendrix/VUIWholeAnnotateManager.h"
#include "api/framework/VParamIDGen.h"
#include "ui/DC.h"
#include "ui/User.h"
#include "units3d/view/V3DCellView.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>

namespace v3dunitannotations {

// A cell as the annotation manager sees a view: the unit's name, its own rectangle.
class AnnotationCell : public CV3DCellView {
public:
    AnnotationCell(int index, const CString& unitName)
        : CV3DCellView(index, unitName == L"MPR" ? static_cast<Kind>(index) : kRendering)
    {
        m_fuName = unitName;
        m_stateName = unitName;
        SetInstanceIndex(index);
    }
    // The unit's view routes its events to the layers itself, with the cell as the asking one:
    // nothing reaches them through the view's own routing.
    int Draw(CDC*) override { return 0; }
    int HitTest(POINT*) override { return 0; }
    int StartDragging(unsigned int, POINT*) override { return 0; }
    int Dragging(unsigned int, POINT*) override { return 0; }
    int EndDragging(unsigned int, POINT*) override { return 0; }
    int Wheel(unsigned int, short, CPoint) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int) override { return 0; }
    int KeyDown(unsigned int, unsigned int, unsigned int, CPoint) override { return 0; }
    int DClick(unsigned int, CPoint) override { return 0; }
    int Update(CVSubject*, std::uint64_t) override { return 0; }
};

// The boxes' lengths of each curve of the cell, for the traces of a run under test.
void TraceCurveBoxes(CVUIAnnotateManager* manager)
{
    for (int i = 0; manager != nullptr && i < manager->GetObjectCount(); ++i) {
        auto* curve = dynamic_cast<CVUIMeasureCurve3D*>(manager->GetObjectAt(i));
        if (curve == nullptr)
            continue;
        CString texts;
        for (int b = 0; b < curve->GetTextBoxCount(); ++b)
            texts += L" " + curve->GetTextBox(b)->GetTextValue();
        ZeltoTraceEx(L"units3d curve boxes %d%s\n", curve->GetID(), texts.GetString());
    }
}

} // namespace v3dunitannotations

// Makes a cell the asking one for the scope's life.
class CV3DUnitAnnotations::Asking {
public:
    Asking(CV3DUnitAnnotations& owner, int cell) : m_slot(owner.m_asking), m_kept(owner.m_asking) { m_slot = cell; }
    ~Asking() { m_slot = m_kept; }
    Asking(const Asking&) = delete;
    Asking& operator=(const Asking&) = delete;

private:
    int& m_slot;
    int m_kept;
};

CV3DUnitAnnotations::CV3DUnitAnnotations(CVView& owner, const CString& unitName, int cells)
{
    for (int i = 0; i < cells; ++i) {
        auto* host = new v3dunitannotations::AnnotationCell(i, unitName);
        host->SetParentFU(owner.GetParentFU());
        host->SetPriority(0);
        owner.AddComponent(host);
        auto* layer = new CVUIWholeAnnotateManager(host, 1);
        layer->SetPriority(0);
        host->AddComponent(layer);
        m_hosts.push_back(host);
        m_layers.push_back(layer);
    }
    m_followed.resize(m_layers.size());
    m_placed.assign(m_layers.size(), false);
}

CVUIWholeAnnotateManager* CV3DUnitAnnotations::Layer(int cell) const
{
    return cell >= 0 && cell < Count() ? m_layers[static_cast<size_t>(cell)] : nullptr;
}

void CV3DUnitAnnotations::Place(int cell, const RECT& rect)
{
    CVUIWholeAnnotateManager* layer = Layer(cell);
    if (layer == nullptr)
        return;
    RECT placed = rect;
    m_hosts[static_cast<size_t>(cell)]->CVView::SetPosition(&placed, 0);
    // A placed layer's objects take their window points anew, through their own cell's matrix:
    // outside the cell's scope they took the unit's first matrix, and after a unit change every
    // cell's outlines and labels stood where the axial cell would put them.
    const Asking asking(*this, cell);
    layer->SetPosition(&placed);
}

int CV3DUnitAnnotations::Press(int cell, unsigned int flags, POINT* point)
{
    CVUIWholeAnnotateManager* layer = Layer(cell);
    if (layer == nullptr || point == nullptr)
        return 0;
    const Asking asking(*this, cell);
    // As a view's press: the selection first (a curve fixes the point it places there).
    if ((flags & MK_LBUTTON) != 0) {
        POINT kept = *point;
        layer->Select(&kept);
    }
    // The 3D objects under the press come before the 2D tools, whose selection frame would take
    // any press.
    CVUIAnnotateManager* objects = layer->Get3DManager();
    int result = objects != nullptr && objects->HitTest(point) != 0 ? objects->StartDragging(flags, point) : 0;
    if (result < 2)
        result = layer->StartDragging(flags, point);
    if (result < 2)
        result = std::max(result, layer->CreateAnnotate(flags, point));
    // A right press over an object or while one is drawn keeps its release for the layer: it
    // ends a curve or opens the object's menu, it turns no view.
    if (result < 2 && (flags & MK_RBUTTON) != 0 && (layer->IsSelected() > 1 || layer->HitTest(point) != 0))
        result = 2;
    m_held = result >= 2 ? cell : -1;
    return result >= 2 ? 2 : 0;
}

int CV3DUnitAnnotations::Move(int cell, unsigned int flags, POINT* point)
{
    const int target = m_held >= 0 ? m_held : cell;
    CVUIWholeAnnotateManager* layer = Layer(target);
    if (layer == nullptr || point == nullptr)
        return 0;
    const Asking asking(*this, target);
    const int result = layer->Dragging(flags, point);
    return m_held >= 0 || result >= 2 ? 2 : 0;
}

int CV3DUnitAnnotations::Release(int cell, unsigned int flags, POINT* point)
{
    const int target = m_held >= 0 ? m_held : cell;
    const bool held = m_held >= 0;
    m_held = -1;
    CVUIWholeAnnotateManager* layer = Layer(target);
    if (layer == nullptr || point == nullptr)
        return 0;
    const Asking asking(*this, target);
    const int result = layer->EndDragging(flags, point);
    v3dunitannotations::TraceCurveBoxes(layer->Get3DManager());
    return held || result >= 2 ? 2 : 0;
}

int CV3DUnitAnnotations::DoubleClick(int cell, unsigned int flags, POINT point)
{
    CVUIWholeAnnotateManager* layer = Layer(cell);
    if (layer == nullptr)
        return 0;
    const Asking asking(*this, cell);
    int result = 0;
    for (int i = 0; i < layer->GetComponentCount(); ++i)
        if (CVUIComponent* manager = layer->GetUIComponent(i))
            result = std::max(result, manager->DClick(flags, CPoint(point)));
    return result >= 2 ? 2 : 0;
}

int CV3DUnitAnnotations::Key(int cell, unsigned int key, unsigned int repeat, unsigned int flags)
{
    CVUIWholeAnnotateManager* layer = Layer(cell);
    if (layer == nullptr)
        return 0;
    const Asking asking(*this, cell);
    return layer->KeyDown(key, repeat, flags) >= 1 ? 2 : 0;
}

void CV3DUnitAnnotations::Draw(CDC* dc, int cell)
{
    CVUIWholeAnnotateManager* layer = Layer(cell);
    if (layer == nullptr || dc == nullptr)
        return;
    const Asking asking(*this, cell);
    const int saved = dc->SaveDC();
    const CRect clip = m_hosts[static_cast<size_t>(cell)]->GetPosition();
    dc->IntersectClipRect(&clip);
    for (int i = 0; i < layer->GetComponentCount(); ++i)
        if (CVUIComponent* manager = layer->GetUIComponent(i))
            manager->Draw(dc);
    dc->RestoreDC(saved);
}

void CV3DUnitAnnotations::Notice(std::uint64_t id, int except)
{
    for (int cell = 0; cell < Count(); ++cell) {
        if (cell == except)
            continue;
        const Asking asking(*this, cell);
        if (CVUIAnnotateManager* manager = m_layers[static_cast<size_t>(cell)]->Get3DManager())
            manager->Update(nullptr, id);
    }
}

void CV3DUnitAnnotations::Follow(int cell, const CVMatrix4D& matrix)
{
    if (Layer(cell) == nullptr)
        return;
    const auto at = static_cast<size_t>(cell);
    const bool first = !m_placed[at];
    if (!first && m_followed[at] == matrix)
        return;
    m_followed[at] = matrix;
    m_placed[at] = true;
    const Asking asking(*this, cell);
    // The cell's own objects (a distance, an angle drawn on the reslice) keep their volume points:
    // told of the cell's new scale, they take their window points, lines and labels alike, from
    // those through the new matrix; else after a layout or unit change they stood where the cell
    // was before, and their labels were held at its edge.
    if (CVUIAnnotateManager* flat = m_layers[at]->Get2DManager())
        flat->Update(nullptr, CVParamIDGen::GenID(CString(), 0, corbant::kImage2DZoom, cell));
    CVUIAnnotateManager* manager = m_layers[at]->Get3DManager();
    if (manager == nullptr)
        return;
    // The first matrix of a volume rebuilds the objects from the shared list.
    if (first)
        manager->SyncAnnotate();
    else
        manager->Update(nullptr, CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, cell));
}

void CV3DUnitAnnotations::Reload()
{
    m_placed.assign(m_layers.size(), false);
}

void CV3DUnitAnnotations::AddLocalizers()
{
    if (!m_localizers.empty())
        return;
    for (CVView* host : m_hosts) {
        auto* localizer = new CVUILocalizer();
        localizer->SetPriority(0);
        host->AddComponent(localizer);
        m_localizers.push_back(localizer);
    }
}

CVUILocalizer* CV3DUnitAnnotations::Localizer(int cell) const
{
    return cell >= 0 && cell < static_cast<int>(m_localizers.size()) ? m_localizers[static_cast<size_t>(cell)]
                                                                     : nullptr;
}

int CV3DUnitAnnotations::LocalizerPress(int cell, unsigned int flags, POINT* point)
{
    CVUILocalizer* localizer = Localizer(cell);
    if (localizer == nullptr || point == nullptr)
        return 0;
    const Asking asking(*this, cell);
    return localizer->StartDragging(flags, point) == 2 ? 2 : 0;
}

int CV3DUnitAnnotations::LocalizerUpdate(CVSubject* subject, std::uint64_t id)
{
    int result = 0;
    for (int cell = 0; cell < static_cast<int>(m_localizers.size()); ++cell) {
        const Asking asking(*this, cell);
        result |= m_localizers[static_cast<size_t>(cell)]->Update(subject, id);
    }
    return result;
}

void CV3DUnitAnnotations::DrawLocalizer(CDC* dc, int cell)
{
    CVUILocalizer* localizer = Localizer(cell);
    if (localizer == nullptr || dc == nullptr)
        return;
    const Asking asking(*this, cell);
    const int saved = dc->SaveDC();
    const CRect clip = m_hosts[static_cast<size_t>(cell)]->GetPosition();
    dc->IntersectClipRect(&clip);
    localizer->Draw(dc);
    dc->RestoreDC(saved);
}
