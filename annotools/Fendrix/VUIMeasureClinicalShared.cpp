/*
 * Offers text measuring, segment hit testing and end marks as static functions that keep no state
 * between calls, so a tool passes in its own object, manager or device context. Measuring goes
 * from the component's root view to its window and borrows a device context there, while hit
 * testing is left to the annotation manager.
 */
#include "Fendrix/VUIMeasureClinicalShared.h"

#include "Fendrix/FendrixEntry.h"
#include "Fendrix/VUIAnnotateManager.h"
#include "api/framework/ObjectIds.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VUIAnnotate.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWnd.h"
#include "ui/Brush.h"
#include "ui/DC.h"
#include "ui/Font.h"
#include "ui/Rgn.h"

#include <cmath>

namespace vuimeasureclinicalshared {

void FillEllipse(CDC* dc, int left, int top, int right, int bottom, COLORREF colour)
{
    CRgn region;
    region.CreateEllipticRgn(left, top, right, bottom);
    CBrush brush(colour);
    dc->FillRgn(&region, &brush);
}

} // namespace vuimeasureclinicalshared

CSize CVUIMeasureClinicalShared::GetTextSize(CVUIAnnotate& object, CVUIComponent& component, const CString& text)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI1(corbant::kViewerRelationManager));
    auto* root = dynamic_cast<CVView*>(component.GetRoot());
    // Each link of the chain may be absent, and a window object may exist without a handle; both
    // cases give a size of (0, 0).
    CVWnd* window = relations != nullptr && root != nullptr ? relations->GetWnd(root, 0) : nullptr;
    if (window == nullptr || window->GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    CDC* dc = window->GetDC();
    if (dc == nullptr)
        return CSize(0, 0);
    CRect rect = root->GetPosition();
    // The font is requested for the view's rectangle, so the measured size belongs to that view.
    CFont* font = object.GetFont(&rect);
    CFont* old = dc->SelectObject(font);
    const CSize size = dc->GetTextExtent(text);
    // The old font goes back before the device context and the font are released, since a font
    // must not be freed while still selected.
    dc->SelectObject(old);
    window->ReleaseDC(dc);
    object.ReleaseFont(font);
    return size;
}

int CVUIMeasureClinicalShared::HitTestLine(CVUIAnnotateManager* manager, POINT point, const CVPoint3D<double>& a,
                                          const CVPoint3D<double>& b)
{
    if (manager == nullptr)
        return 0;
    // The manager takes the segment as an array of two ends, and any nonzero answer becomes the
    // hit code 12.
    const CVPoint3D<double> ends[2] = {a, b};
    return manager->HitTestLine(point, ends) != 0 ? 12 : 0;
}

void CVUIMeasureClinicalShared::DrawEndPoints(CDC* dc, const CVPoint3D<double>& a, const CVPoint3D<double>& b,
                                              COLORREF colour)
{
    // Below one pixel of length the two marks would practically coincide, so neither is drawn.
    if (dc == nullptr || std::hypot(b.x - a.x, b.y - a.y) < 1.0)
        return;
    for (const CVPoint3D<double>* end : {&a, &b}) {
        const int x = static_cast<int>(end->x);
        const int y = static_cast<int>(end->y);
        // Black must come first: the coloured ellipse then covers all but a rim at the lower
        // right. For y = 50 they span 48 to 54 and 47 to 53.
        vuimeasureclinicalshared::FillEllipse(dc, x - 2, y - 2, x + 4, y + 4, RGB(0, 0, 0));
        vuimeasureclinicalshared::FillEllipse(dc, x - 3, y - 3, x + 3, y + 3, colour);
    }
}
