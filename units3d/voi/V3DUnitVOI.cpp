/*
 * Clips what the VR and MIP units show to a slab, a half space or a sheet one voxel thick, and
 * runs the controls on the picture that steer it. The crop state lives in a parameter of the
 * view's data unit, looked up afresh at each use; changes arrive at Update, which tells the owner
 * through m_changed, and Clip turns the crop planes into half spaces in patient millimetres. A
 * mouse action runs through OfferPress, OfferMove and OfferRelease in that order, with m_taken
 * remembering which control took the press. The property dialog writes its values through m_camera
 * so that they come back by the same path.
 */
#include "units3d/voi/V3DUnitVOI.h"

#include "api/framework/CorbantEntry.h"
#include "api/framework/CropParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/render3d/VParamCrop.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VWnd.h"
#include "api/framework/VPlane.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "units3d/common/Units3DEntry.h"
#include "units3d/common/Units3DTools.h"
#include "units3d/common/V3DUnit.h"
#include "units3d/common/V3DUnitParam.h"
#include "units3d/voi/V3DUnitVOIBatch.h"
#include "units3d/view/V3DUnitView.h"
#include "view3d/VUIDisplayVOI3DDlg.h"
#include "view3d/VUIOperationVOI.h"
#include "view3d/VUIOrientationPreset.h"
#include "view3d/VUIOrientationVOI.h"
#include "view3d/VUIVOI3D.h"
#include "ui/User.h"
#include "ui/WinUserConst.h"

#include <algorithm>

namespace v3dunitvoi {

// The ids whose change the cell's picture depends on.
bool ChangesPicture(unsigned int id)
{
    return id == corbant::kCropPlanes || id == corbant::kCropPlanesAlways || id == corbant::kCropMode ||
           id == corbant::kCropEnable || id == corbant::kCropThickness || id == 10800 || id == 10804;
}

// Takes the first crop parameter among the root's children. Any missing link on the way gives
// null, so callers must test for it.
CVParamCrop* CropOf(CVView* view)
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(view, 0)) : nullptr;
    CVParameter* root = unit != nullptr ? unit->GetRootParameter() : nullptr;
    if (root == nullptr)
        return nullptr;
    for (int i = 0; i < root->GetComponentCount(); ++i)
        if (auto* crop = dynamic_cast<CVParamCrop*>(root->GetChildParam(i)))
            return crop;
    return nullptr;
}

// n . x + c <= 0 in patient millimetres for the side behind the plane's normal.
void HalfSpace(const CVPlane& plane, SLAB_CLIP& clip)
{
    CVVect4D n = plane.GetNormal();
    n.w = 0.0;
    const CVVect4D o = plane.GetOrientation();
    // Appends at clip.count, so the caller starts from an empty clip. A normal of (0, 0, 1)
    // through z = 50 gives the constant -50: a point at z = 40 comes to -10 and is kept, one at z
    // = 60 comes to 10 and is cut.
    clip.normal[clip.count] = n;
    clip.constant[clip.count] = -(n.x * o.x + n.y * o.y + n.z * o.z);
    ++clip.count;
}

} // namespace v3dunitvoi

std::unique_ptr<CV3DUnitVOI> CV3DUnitVOI::Install(CV3DUnitView* view, const CString& unitName, CV3DUnitParam* camera,
                                                  Changed changed)
{
    if (view == nullptr || camera == nullptr || (unitName != L"VR" && unitName != L"MIP"))
        return nullptr;
    std::unique_ptr<CV3DUnitVOI> voi(new CV3DUnitVOI(view, camera, std::move(changed)));
    // The batch takes the callback from the new object, because the local one has been moved from
    // by this time.
    voi->m_batch = std::make_unique<CV3DUnitVOIBatch>(view, camera, voi->m_changed);
    return voi;
}

CV3DUnitVOI::CV3DUnitVOI(CV3DUnitView* view, CV3DUnitParam* camera, Changed changed)
    : m_view(view), m_camera(camera), m_changed(std::move(changed))
{
    m_voi = new CVUIVOI3D;
    m_operations = new CVUIOperationVOI;
    m_orientations = new CVUIOrientationVOI;
    m_presets = new CVUIOrientationPreset;
    m_view->AddComponent(m_voi);
    m_view->AddComponent(m_operations);
    m_view->AddComponent(m_orientations);
    m_view->AddComponent(m_presets);
    // The lookup runs at each call and captures the view rather than this object, so m_camera gets
    // the crop of whatever data the view has then.
    m_camera->SetCropSource([view] { return static_cast<CVParameter*>(v3dunitvoi::CropOf(view)); });
    m_camera->Attach(this);
}

CV3DUnitVOI::~CV3DUnitVOI()
{
    // Undoes the attachment and the crop source, so m_camera must still exist when this object is
    // destroyed.
    m_camera->Detach(this);
    m_camera->SetCropSource(nullptr);
}

CVParameter* CV3DUnitVOI::Crop() { return v3dunitvoi::CropOf(m_view); }

int CV3DUnitVOI::Update(CVSubject* subject, std::uint64_t packedId)
{
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // The control hears of the change before m_changed runs, so that a redraw started by the owner
    // finds it up to date. It gets all ids, not just those that alter the picture.
    m_voi->Update(subject, packedId);
    if (v3dunitvoi::ChangesPicture(id) && m_changed)
        m_changed();
    if (id == corbant::kCropPlanesAlways && m_batch != nullptr)
        m_batch->ImageWritten(CVParamIDGen::FetchParamIndex(packedId));
    return 0;
}

// A crop that is missing or can't be read counts as off.
bool CV3DUnitVOI::IsOn()
{
    int on = 0;
    CVParameter* crop = Crop();
    return crop != nullptr && crop->GetParam(corbant::kCropEnable, &on, nullptr) == 2 && on != 0;
}

// A false return means no clipping and leaves clip untouched. A true one leaves one half space for
// the cut plane and two for the other modes.
bool CV3DUnitVOI::Clip(CVVolumeData* volume, SLAB_CLIP& clip)
{
    CVParameter* crop = Crop();
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    CVPlane planes[2];
    int mode = corbant::kCropModeSlab;
    // IsOn must come first: it is true only when there is a crop, which is what allows crop to be
    // used in the last test and below.
    if (!IsOn() || converter == nullptr || crop->GetParam(corbant::kCropPlanes, planes, nullptr) != 2)
        return false;
    crop->GetParam(corbant::kCropMode, &mode, nullptr);
    const CVMatrix4D toPatient = converter->GetMatrixNVStoPCS();
    clip = SLAB_CLIP();
    if (mode == corbant::kCropModeSlab) {
        // The slab is what lies behind both planes at once, so their normals have to point
        // outwards.
        v3dunitvoi::HalfSpace(planes[0].TransformPlane(toPatient), clip);
        v3dunitvoi::HalfSpace(planes[1].TransformPlane(toPatient), clip);
    } else {
        // The cut plane keeps what lies behind the first plane's normal at the middle; the MPR
        // mode a voxel's thickness about the middle.
        CVVect4D middle = (planes[0].GetOrientation() + planes[1].GetOrientation()) * 0.5;
        // With w = 1 the matrix moves the middle as a point; with 0 the translation would be lost.
        // Planes at 0.2 and 0.6 along an axis have their middle at 0.4.
        middle.w = 1.0;
        const CVPlane centre(planes[0].TransformPlane(toPatient).GetNormal(), toPatient * middle);
        if (mode == corbant::kCropModeCutPlane) {
            v3dunitvoi::HalfSpace(centre, clip);
        } else {
            // With a pixel space of 0.5 the front plane moves 0.25 forward and the flipped one
            // 0.25 back, leaving a sheet of 0.5 between them.
            const double half = volume->GetPixelSpace() / 2.0;
            CVPlane front = centre;
            front.MovePlane(centre.GetNormal() * half);
            CVPlane back = centre.Flip();
            back.MovePlane(centre.GetNormal() * -half);
            v3dunitvoi::HalfSpace(front, clip);
            v3dunitvoi::HalfSpace(back, clip);
        }
    }
    ZeltoTraceEx(L"units3d voi %d %.12f %.12f %.12f %.12f %.12f %.12f %.12f %.12f\n", clip.count, clip.normal[0].x,
                 clip.normal[0].y, clip.normal[0].z, clip.constant[0], clip.normal[1].x, clip.normal[1].y,
                 clip.normal[1].z, clip.constant[1]);
    return true;
}

void CV3DUnitVOI::Place(const CRect& cell)
{
    RECT rect = cell;
    m_voi->SetPosition(&rect);
    m_operations->SetPosition(&rect);
    m_orientations->SetPosition(&rect);
    m_presets->SetPosition(&rect);
}

void CV3DUnitVOI::Draw(CDC* dc)
{
    // The presets are drawn before the test of the crop because they stay usable while it is off.
    if (dc != nullptr)
        m_presets->Draw(dc);
    if (dc == nullptr || !IsOn())
        return;
    m_voi->Draw(dc);
    // While a batch is set up the scout view shows the batch's directions over the cell.
    if (m_voi->GetBatchState() == 1)
        m_voi->DisplayScout(dc);
    m_operations->Draw(dc);
    m_orientations->Draw(dc);
}

int CV3DUnitVOI::OfferPress(unsigned int flags, POINT* point)
{
    // m_taken is 1 for the crop control, 2 for the operation and orientation handles, 3 for the
    // presets, 4 for a right press that will open the properties, and 0 for none.
    m_taken = 0;
    if (point != nullptr && m_presets->StartDragging(flags, point) == 2) {
        m_taken = 3;
        m_view->Redraw();
        return 2;
    }
    if (point == nullptr || !IsOn())
        return 0;
    if (m_voi->GetBatchState() == 1 && m_voi->GetScoutRect().PtInRect(*point)) {
        // A drag in the scout view sets the batch's angle step, not the view's turn.
        m_voi->StartDragging(flags, point);
        m_taken = 1;
        return 2;
    }
    // Only the hit is noted here; the dialog opens on release, so it does not start with the
    // button still down.
    if ((flags & MK_RBUTTON) != 0 && (m_operations->HitTest(point) > 0 || m_orientations->HitTest(point) > 0)) {
        m_taken = 4;
        return 2;
    }
    // The handles are asked before the crop control itself, so a press on one of them is not taken
    // as a drag of the crop.
    if (m_operations->StartDragging(flags, point) == 2 || m_orientations->StartDragging(flags, point) == 2) {
        m_taken = 2;
        m_view->Redraw();
        return 2;
    }
    if (m_voi->StartDragging(flags, point) == 2) {
        m_taken = 1;
        return 2;
    }
    return 0;
}

int CV3DUnitVOI::OfferMove(unsigned int flags, POINT* point)
{
    // Presets, handles and a pending right press swallow the moves, so that the view does not turn
    // or pan under them.
    if (m_taken >= 2)
        return 2;
    const bool button = (flags & (MK_LBUTTON | MK_RBUTTON)) != 0;
    // Without a button the moves pass as hovering while the crop is on. A button held from a press
    // that was not taken here gives 0, which leaves that drag to others.
    if (m_taken == 1 || (!button && IsOn())) {
        const int result = m_voi->Dragging(flags, point);
        if (result == 2 && m_voi->GetBatchState() == 1)
            m_view->Redraw();
        if (!button) {
            m_operations->Dragging(flags, point);
            m_orientations->Dragging(flags, point);
        }
        // A drag that was taken stays taken even if the control reports nothing for this step.
        return m_taken == 1 ? 2 : result;
    }
    return 0;
}

int CV3DUnitVOI::OfferRelease(unsigned int flags, POINT* point)
{
    const int taken = m_taken;
    // Cleared before anything else, since the properties dialog runs its own message loop and
    // moves arriving meanwhile must not count as part of the press.
    m_taken = 0;
    if (taken == 4) {
        OpenProperties();
        return 2;
    }
    if (taken == 3) {
        m_presets->EndDragging(flags | MK_LBUTTON, point);
        m_view->Redraw();
        return 2;
    }
    if (taken == 2) {
        // The release counts on the button the press began on.
        const unsigned int held = flags | MK_LBUTTON;
        // Both are told because m_taken does not say which of the two took the press.
        m_operations->EndDragging(held, point);
        m_orientations->EndDragging(held, point);
        m_view->Redraw();
        return 2;
    }
    if (taken == 1) {
        m_voi->EndDragging(flags, point);
        if (m_changed)
            m_changed();
        return 2;
    }
    return 0;
}

void CV3DUnitVOI::OpenProperties()
{
    CVParameter* crop = Crop();
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(m_view, 0)) : nullptr;
    CVVolumeData* volume = unit != nullptr ? unit->GetVolumeData() : nullptr;
    CVCoordinateConverter* converter = volume != nullptr ? volume->GetCoordinateConverter() : nullptr;
    CVPlane planes[2];
    // A converter can only come from a relation manager that was found, so this test also covers
    // the use of relations further down.
    if (crop == nullptr || converter == nullptr || crop->GetParam(corbant::kCropPlanes, planes, nullptr) != 2)
        return;
    int mode = corbant::kCropModeSlab;
    int step = 10;
    crop->GetParam(corbant::kCropMode, &mode, nullptr);
    crop->GetParam(corbant::kCropMoveByInterval, &step, nullptr);
    CVUIDisplayVOI3DDlg dialog(relations->GetWnd(m_view, 0));
    // The dialog counts its modes from 0, with the slab first; the clamp keeps an unexpected
    // stored mode within its three choices.
    dialog.m_nMode = std::clamp(mode - corbant::kCropModeSlab, 0, 2);
    dialog.m_nStep = step;
    // The planes are kept in the volume's own coordinates, so the thickness is measured after the
    // matrix has taken them to patient space.
    dialog.m_fThickness =
        static_cast<float>(CVPlane::ComputeThicknessBetweenPlanes(planes, converter->GetMatrixNVStoPCS()));
    // Cancelling leaves the crop as it was, since nothing has been written yet.
    if (dialog.DoModal() != IDOK)
        return;
    // Through the view's parameter, so that the view hears of each change.
    mode = corbant::kCropModeSlab + dialog.m_nMode;
    step = dialog.m_nStep;
    m_camera->SetParam(corbant::kCropMode, &mode, nullptr);
    m_camera->SetParam(corbant::kCropMoveByInterval, &step, nullptr);
    // The thickness matters to the slab alone: the other modes work from the middle of the two
    // planes. It is written after the mode, so the crop is already a slab when it arrives.
    if (mode == corbant::kCropModeSlab) {
        double thickness = dialog.m_fThickness;
        m_camera->SetParam(corbant::kCropThickness, &thickness, nullptr);
        m_voi->ChangeThickness(thickness);
    }
    m_view->Redraw();
}

void CV3DUnitVOI::DrawBatchScout(CDC* dc)
{
    // The batch draws into the same rectangle in which OfferPress looks for scout drags.
    if (m_batch != nullptr && m_batch->IsMaking())
        m_batch->DrawScout(dc, m_voi->GetScoutRect());
}

int CV3DUnitVOI::OfferWheel(unsigned int flags, short delta, CPoint point)
{
    if (!IsOn())
        return 0;
    return m_voi->Wheel(flags, delta, point);
}

int CV3DUnitVOI::OfferKey(unsigned int key, unsigned int flags)
{
    // The view window hands keys on with the modifiers in the high word.
    const bool control = (flags & MK_CONTROL) != 0 || GetKeyState(VK_CONTROL) < 0;
    // Control with B starts or stops the batch, and just while the crop is on. The mask drops the
    // modifiers from the high word before the key is compared.
    if (m_batch == nullptr || (key & 0xFFFF) != 'B' || !control || !IsOn())
        return 0;
    return m_batch->Toggle() ? 2 : 0;
}

namespace units3d {

// units is a bit mask. Each chosen unit flips its own state, so two units that differ swap rather
// than become alike, and a unit without an active view is passed over.
void ToggleVOI(unsigned units)
{
    auto* layout = GetViewerObject<IVLayoutManager>(corbant::kViewerLayoutManager);
    if (layout == nullptr)
        return;
    for (const wchar_t* name : kUnitNames) {
        if ((UnitMaskOf(name) & units) == 0)
            continue;
        auto* unit = dynamic_cast<CV3DUnit*>(layout->GetActiveFU(name));
        CV3DUnitView* view = unit != nullptr ? unit->Get3DView() : nullptr;
        auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
        CVParameter* parameter = view != nullptr && relations != nullptr ? relations->GetParamSet(view, 0) : nullptr;
        if (parameter == nullptr)
            continue;
        // Starting from 0 means that a state which can't be read is taken as off and gets switched
        // on.
        int on = 0;
        parameter->GetParam(corbant::kCropEnable, &on, nullptr);
        on = on != 0 ? 0 : 1;
        parameter->SetParam(corbant::kCropEnable, &on, nullptr);
        ZeltoTraceEx(L"units3d voi switch %s %d\n", name, on);
    }
}

} // namespace units3d
