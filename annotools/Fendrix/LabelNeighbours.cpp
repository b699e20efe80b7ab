#include "Fendrix/LabelNeighbours.h"

#include "Fendrix/VUIAnnotation2D.h"
#include "Fendrix/VUIMeasureAreaFreehand.h"
#include "Fendrix/VUIMeasureAcetabularAngle.h"
#include "Fendrix/VUIMeasureAreaRectangle.h"
#include "Fendrix/VUIMeasureCenterLine.h"
#include "Fendrix/VUIMeasureCobbAngle.h"
#include "Fendrix/VUIMeasureMultipleCobbAngle.h"
#include "Fendrix/VUIMeasureTool.h"
#include "api/render2d/VTextBox.h"
#include "api/framework/VComposite.h"
#include "api/render2d/V2DUIDisplayDICOM.h"
#include "api/render2d/VView.h"

#include <algorithm>

namespace labelneighbours {

namespace {

void AddBox(const CVTextBox* box, std::vector<CRect>& taken)
{
    if (box != nullptr && !box->GetTextValue().IsEmpty() && !box->GetPosition().IsRectEmpty())
        taken.push_back(box->GetPosition());
}

// The box around a region's outline, less the room labels keep between them: a label may come
// within 2 pixels of an outline (the region's own stands 3 off it).
void AddOutline(CRect outline, std::vector<CRect>& taken)
{
    outline.NormalizeRect();
    outline.DeflateRect(CVTextBox::kLabelGap - 2, CVTextBox::kLabelGap - 2);
    if (!outline.IsRectEmpty())
        taken.push_back(outline);
}

void AddOutlineOf(CVComposite* child, std::vector<CRect>& taken)
{
    if (auto* area = dynamic_cast<CVUIMeasureAreaRectangle*>(child)) {
        if (area->GetStatus() != 0)
            AddOutline(area->GetCorners(), taken);
    } else if (auto* freehand = dynamic_cast<CVUIMeasureAreaFreehand*>(child)) {
        const CVFreehandLine& line = freehand->GetOutline();
        if (line.GetNumPoint() < 2)
            return;
        const auto first = line.GetPointAt(0);
        CRect box(static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(first.x),
                  static_cast<int>(first.y));
        for (int i = 1; i < line.GetNumPoint(); ++i) {
            const auto p = line.GetPointAt(i);
            box.left = std::min(box.left, static_cast<LONG>(p.x));
            box.top = std::min(box.top, static_cast<LONG>(p.y));
            box.right = std::max(box.right, static_cast<LONG>(p.x));
            box.bottom = std::max(box.bottom, static_cast<LONG>(p.y));
        }
        AddOutline(box, taken);
    }
}

// The boxes of a clinical tool that keeps its texts each in a box of its own.
template <class Tool>
bool AddBoxTextsOf(CVComposite* child, int boxes, std::vector<CRect>& taken)
{
    auto* tool = dynamic_cast<Tool*>(child);
    if (tool == nullptr)
        return false;
    if (tool->GetStatus() == 0)
        return true;
    for (int k = 0; k < boxes; ++k) {
        if (tool->GetBoxText(k).IsEmpty())
            continue;
        const auto& a = tool->GetBoxCorner(k, 0);
        const auto& b = tool->GetBoxCorner(k, 1);
        CRect box(static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                  static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y)));
        if (!box.IsRectEmpty())
            taken.push_back(box);
    }
    return true;
}

// A text box object's place, or for the tools that draw their own box, its two corners.
void AddLabelOf(CVComposite* child, std::vector<CRect>& taken)
{
    if (auto* area = dynamic_cast<CVUIMeasureAreaRectangle*>(child)) {
        AddBox(area->GetTextBox(), taken);
    } else if (auto* freehand = dynamic_cast<CVUIMeasureAreaFreehand*>(child)) {
        AddBox(freehand->GetTextBox(), taken);
    } else if (auto* note = dynamic_cast<CVUIAnnotation2D*>(child)) {
        AddBox(note->GetTextBox(), taken);
    } else if (auto* cobbs = dynamic_cast<CVUIMeasureMultipleCobbAngle*>(child)) {
        AddBox(cobbs->GetTextBox(), taken);
    } else if (AddBoxTextsOf<CVUIMeasureCobbAngle>(child, 3, taken) ||
               AddBoxTextsOf<CVUIMeasureAcetabularAngle>(child, 4, taken) ||
               AddBoxTextsOf<CVUIMeasureCenterLine>(child, 3, taken)) {
        return; // their texts' boxes, not the one box of the tools below
    } else if (auto* tool = dynamic_cast<CVUIMeasureTool*>(child)) {
        if (tool->GetStatus() == 0)
            return;
        const auto& a = tool->GetBox(0);
        const auto& b = tool->GetBox(1);
        CRect box(static_cast<int>(std::min(a.x, b.x)), static_cast<int>(std::min(a.y, b.y)),
                  static_cast<int>(std::max(a.x, b.x)), static_cast<int>(std::max(a.y, b.y)));
        if (!box.IsRectEmpty())
            taken.push_back(box);
    }
}

// The texts the view's DICOM overlay drew over the picture (its corners, zoom and window): the
// overlay is a child of the cell view that holds the annotations, so the nearest ancestor with
// one is searched.
void AddOverlayTextsAbove(CVComposite* parent, std::vector<CRect>& taken)
{
    for (CVComposite* up = parent; up != nullptr; up = up->GetParent()) {
        bool found = false;
        for (int i = 0; i < up->GetComponentCount(); ++i) {
            auto* overlay = dynamic_cast<CV2DUIDisplayDICOM*>(up->GetComponent(i));
            if (overlay == nullptr)
                continue;
            found = true;
            if (overlay->IsEnabled() != 0 && overlay->IsVisible() != 0)
                taken.insert(taken.end(), overlay->GetTextRects().begin(), overlay->GetTextRects().end());
        }
        if (found)
            return;
    }
}

} // namespace

std::vector<CRect> TakenBy(CVComposite* parent, const CVComposite* self)
{
    std::vector<CRect> taken;
    if (parent == nullptr)
        return taken;
    for (int i = 0; i < parent->GetComponentCount(); ++i) {
        CVComposite* child = parent->GetComponent(i);
        if (child == nullptr)
            continue;
        AddOutlineOf(child, taken);
        if (child != self)
            AddLabelOf(child, taken);
    }
    AddOverlayTextsAbove(parent, taken);
    return taken;
}

std::vector<CRect> OverlayTexts(CVComposite* parent)
{
    std::vector<CRect> taken;
    AddOverlayTextsAbove(parent, taken);
    return taken;
}

CRect KeptApart(const CRect& box, CVView* view, std::vector<CRect>& taken, int gap)
{
    if (view == nullptr)
        return box;
    CRect inner = view->GetPosition();
    inner.DeflateRect(CVTextBox::kEdgeMargin, CVTextBox::kEdgeMargin);
    const CRect placed = CVTextBox::Apart(box, inner, taken, gap);
    taken.push_back(placed);
    return placed;
}

} // namespace labelneighbours
