// The unit view's common components over its cells: each cell's patient texts, laid out in the
// cell as in a view of its own, and the temporary object's dots; the view drawn into a picture
// for the captures as shown; and what a capture of a rendered or projected view reads of it.
#include "units3d/view/V3DUnitView.h"

#include "Gorvane/VUIDisplayDICOM.h"
#include "Gorvane/VUIDisplayObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IVRelationManager.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/SelectedObject.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/voi/V3DUnitVOI.h"

namespace v3dunitviewoverlays {

constexpr WORD kShownImage = 10116;
constexpr WORD kShownView = 10117;
constexpr unsigned int kOrientation = 10053;
constexpr unsigned int kUnitBox = 10052;
constexpr unsigned int kSpacing = 10800;

template <typename T>
T* FindComponent(CV3DUnitView& view)
{
    for (int i = 0; i < view.GetComponentCount(); ++i)
        if (auto* found = dynamic_cast<T*>(view.GetUIComponent(i)))
            return found;
    return nullptr;
}

// The inverse of the matrix whose columns carry the image's x, y and z axes to patient
// directions; false for axes that span no space.
bool OrientationOf(CVVect4D right, CVVect4D down, CVMatrix4D& out)
{
    right.w = down.w = 0.0;
    CVVect4D normal = right.CrossProduct(down);
    normal.w = 0.0;
    if (right.Normalize() == 0 || down.Normalize() == 0 || normal.Normalize() == 0)
        return false;
    const CVMatrix4D toPatient(right.x, down.x, normal.x, 0.0, right.y, down.y, normal.y, 0.0, right.z, down.z,
                               normal.z, 0.0, 0.0, 0.0, 0.0, 1.0);
    return toPatient.TryInverse(out) != 0;
}

} // namespace v3dunitviewoverlays

void CV3DUnitView::DrawOverlays(CDC* dc)
{
    using namespace v3dunitviewoverlays;
    if (auto* texts = FindComponent<CVUIDisplayDICOM>(*this)) {
        const CRect whole = m_position;
        for (const Cell& cell : m_cells) {
            if (cell.rect.IsRectEmpty())
                continue;
            // Each cell is a view of its own to the texts: its corners, its width for the font.
            const int saved = dc->SaveDC();
            dc->IntersectClipRect(&cell.rect);
            dc->OffsetViewportOrg(cell.rect.left, cell.rect.top);
            m_position = CRect(0, 0, cell.rect.Width(), cell.rect.Height());
            texts->Draw(dc);
            m_position = whole;
            dc->RestoreDC(saved);
        }
    }
    if (auto* dots = FindComponent<CVUIDisplayObject>(*this))
        dots->Draw(dc);
}

int CV3DUnitView::CellTextBand(const Cell& cell, bool top)
{
    auto* texts = v3dunitviewoverlays::FindComponent<CVUIDisplayDICOM>(*this);
    if (texts == nullptr || cell.rect.IsRectEmpty())
        return 0;
    return top ? texts->TopBandHeight(cell.rect.Width()) : texts->BottomBandHeight(cell.rect.Width());
}

int CV3DUnitView::GetCaptureImage(WORD kind, CVDib* dib)
{
    using namespace v3dunitviewoverlays;
    if (dib == nullptr)
        return 0;
    *dib = CVDib();
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CWnd* window = relations != nullptr ? relations->GetWnd(this, 0) : nullptr;
    const CRect position = m_position;
    if ((kind != kShownImage && kind != kShownView) || window == nullptr || window->GetSafeHwnd() == nullptr ||
        position.Width() <= 0 || position.Height() <= 0)
        return 0;
    CDC* windowDC = window->GetDC();
    if (windowDC == nullptr)
        return 0;
    CDC memory;
    memory.CreateCompatibleDC(windowDC);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(windowDC, position.Width(), position.Height());
    {
        // The bitmap leaves the memory context before the picture is read from it.
        const CSelectedObject scope(memory.GetSafeHdc(), bitmap.GetSafeHandle());
        memory.SetViewportOrg(-position.left, -position.top);
        if (kind == kShownImage) {
            // The pictures and their texts, without the tools and outlines.
            memory.FillSolidRect(&position, RGB(0, 0, 0));
            if (m_reason.IsEmpty() && AttachVolume()) {
                for (Cell& cell : m_cells)
                    DrawCell(&memory, cell);
                DrawOverlays(&memory);
                if (m_voi != nullptr)
                    m_voi->DrawBatchScout(&memory);
            }
        } else {
            m_capturing = true;
            Draw(&memory);
            m_capturing = false;
        }
        memory.SetViewportOrg(0, 0);
    }
    *dib = CVDib(&memory, &bitmap, CSize(position.Width(), position.Height()), 0, 0);
    memory.DeleteDC();
    window->ReleaseDC(windowDC);
    return 2;
}

int CV3DUnitView::AnswerPicture(std::uint64_t id, void* value)
{
    using namespace v3dunitviewoverlays;
    // Only the capture's packed reads of this unit; the camera's own ids stay the camera's.
    if (value == nullptr || id == CVParamIDGen::FetchID(id) || CVParamIDGen::FetchFUName(id) != m_unitName ||
        m_cells.size() != 1 || m_volume == nullptr)
        return 0;
    const Cell& cell = m_cells.front();
    switch (CVParamIDGen::FetchID(id)) {
    case kOrientation: {
        CVVect4D right = cell.plane.right;
        CVVect4D down = cell.plane.down;
        if (cell.kind == CV3DCellView::kRendering) {
            // Seen along the camera's direction with its up to the top.
            CVVect4D direction;
            CVVect4D up;
            if (m_camera == nullptr || m_camera->GetCameraParam(corbant::kCameraDirection, &direction, nullptr) != 2 ||
                m_camera->GetCameraParam(corbant::kCameraViewUp, &up, nullptr) != 2)
                return 0;
            direction.w = up.w = 0.0;
            right = direction.CrossProduct(up);
            down = CVVect4D(-up.x, -up.y, -up.z, 0.0);
        }
        CVMatrix4D orientation;
        if (!OrientationOf(right, down, orientation))
            return 0;
        *static_cast<CVMatrix4D*>(value) = orientation;
        return 2;
    }
    case kUnitBox:
        // The view box is the whole volume.
        *static_cast<CVMatrix4D*>(value) = CVMatrix4D();
        return 2;
    case kSpacing:
        // A perspective rendering has no one spacing; the projection's is its plane's.
        if (cell.kind != CV3DCellView::kProjection || !(cell.plane.mmPerPixel > 0.0) || cell.plane.width < 1 ||
            cell.rect.Width() < 1)
            return 0;
        static_cast<double*>(value)[0] = cell.plane.mmPerPixel * cell.plane.width / cell.rect.Width();
        static_cast<double*>(value)[1] = cell.plane.mmPerPixel * cell.plane.width / cell.rect.Width();
        return 2;
    default:
        return 0;
    }
}
