/*
 * Helpers for marks that fill an image cell: fitting and painting their text, and finding the data
 * unit and image number behind a component.
 */
#include "Fendrix/ImageMarkPaint.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/ShutterTools.h"
#include "api/framework/IVParameter.h"
#include "api/framework/Param2DIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VView.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Brush.h"
#include "ui/DC.h"

namespace imagemark {

CString ShortenToWidth(CDC* dc, const CString& text, int width)
{
    if (dc == nullptr || dc->GetTextExtent(text).cx <= width)
        return text;
    const CString dots(L"...");
    // The dots' width is set aside first: with width 50 and dots 9 wide, the text is cut until it
    // takes at most 41. If the dots alone are too wide, the text empties and the dots still come
    // back.
    const int room = width - dc->GetTextExtent(dots).cx;
    CString kept = text;
    while (!kept.IsEmpty() && dc->GetTextExtent(kept).cx > room)
        kept = kept.Left(kept.GetLength() - 1);
    return kept + dots;
}

void PaintBlackCell(CDC* dc, const CRect& cell, const CString& text)
{
    if (dc == nullptr)
        return;
    const int saved = dc->SaveDC();
    CBrush black(RGB(0, 0, 0));
    // The cell's own position is ignored, so the device context's origin must already be at the
    // cell's corner.
    CRect area(0, 0, cell.Width(), cell.Height());
    dc->FillRect(&area, &black);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 0));
    dc->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Restoring the saved state undoes the background mode and text colour for the caller.
    dc->RestoreDC(saved);
}

CVDataUnit* RelatedUnit(CVUIComponent* component)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    CVView* root = fendrixshutter::RootView(component);
    return relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
}

int CellImage(CVUIComponent* component, IVParameter* param, const CString& unitName)
{
    int first = 0;
    // A result of zero or less counts as not found, and first is reset in case the call wrote to
    // it.
    if (param != nullptr &&
        param->GetParam(CVParamIDGen::GenID(unitName, 0, corbant::kView2DFirstImage, -1), &first, nullptr) <= 0)
        first = 0;
    CVComposite* parent = component != nullptr ? component->GetParent() : nullptr;
    // First image 12 and parent id 3 give image 15; without a parent the first image itself is
    // returned.
    return first + (parent != nullptr ? parent->GetComponentID() : 0);
}

} // namespace imagemark
