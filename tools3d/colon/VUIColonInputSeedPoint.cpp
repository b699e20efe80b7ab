/*
 * Lets the user place and drag a seed point and draws it as a small open cross. StartDragging and
 * EndDragging go through SetParamSeedPoint, which turns the pixel into a volume point and stores
 * it in the shared parameters. Notices arrive in Update, and UpdateData maps the stored seed to
 * pixels again. The cross shows only while the seed action is on, a seed has been set since the
 * last action notice and m_inPlane holds.
 */
#include "colon/VUIColonInputSeedPoint.h"

#include "Gorvane/GorvaneEntry.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ColonPathIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/framework/VVect4D.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/SelectedObject.h"
#include "ui/WinUserConst.h"

#include <cmath>
#include <cstdlib>

namespace coloninputseedpoint {

constexpr unsigned long kSeedAction = 12920;
constexpr unsigned int kSeed = corbant::kColonSeed;
constexpr unsigned int kPlaneCentre = corbant::kMPRPlaneCentre;
constexpr unsigned int kLumenCentre = 30158;
constexpr unsigned short kCursor = 2078;

int Round(double v)
{
    return static_cast<int>(v + 0.5);
}

bool Finite(const CVVect4D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace coloninputseedpoint

CVUIColonInputSeedPoint::CVUIColonInputSeedPoint() : CVUIComponent(0)
{
    Reset();
}

int CVUIColonInputSeedPoint::Reset()
{
    m_position = CPoint(0, 0);
    m_press = CPoint(0, 0);
    m_seedSet = 0;
    // In plane by default, since UpdateData tests the plane only for MPR views.
    m_inPlane = 1;
    m_visible = 0;
    m_hot = 0;
    return 0;
}

CVView* CVUIColonInputSeedPoint::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

IVParameter* CVUIColonInputSeedPoint::Params()
{
    return mpr::ParamsOf(RootView());
}

unsigned long CVUIColonInputSeedPoint::GetToolAttribute()
{
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    unsigned int group = 0, action = 0;
    // Without a state manager the action stays 0, which is not kSeedAction, so the tool is off.
    if (states != nullptr)
        states->GetParam(CVStateVariablesManager::kCurrentState, &group, &action);
    m_action = action;
    return m_action;
}

// Answers 1 when the seed enters or leaves the plane, 2 when only its pixel moved, and 0 when
// nothing changed or something needed was missing.
int CVUIColonInputSeedPoint::UpdateData()
{
    using namespace coloninputseedpoint;
    CVView* root = RootView();
    IVParameter* params = Params();
    if (root == nullptr || params == nullptr)
        return 0;
    CVMatrix4D m;
    params->GetParam(CVParamIDGen::GenID(mpr::FUNameOf(root), root->GetFUIndex(), corbant::kViewing3DMatrix, 0), &m,
                     nullptr);
    CVVect4D seed(0.0, 0.0, 0.0, 1.0);
    params->GetParam(CVParamIDGen::GenID(CString(), kSeed), &seed, nullptr);
    // w is forced to 1 so that the matrix's translation applies in full, whatever was stored.
    seed.w = 1.0;
    const CVVect4D p = m * seed;
    // Tested before Round, because casting NaN or infinity to int is undefined.
    if (!Finite(p))
        return 0;
    const CPoint position(Round(p.x), Round(p.y));
    if (mpr::FUNameOf(root) == L"MPR") {
        double k[3] = {0.0, 0.0, 0.0};
        params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), root->GetFUIndex(), kPlaneCentre, 0), k, nullptr);
        const CVVect4D plane = m * CVVect4D(k[0], k[1], k[2], 1.0);
        // The seed counts as on the plane within 1 unit of view depth: with the plane at z 40, a
        // seed at 40.8 is on it and one at 41.5 is not.
        const int inPlane = std::fabs(plane.z - p.z) <= 1.0 ? 1 : 0;
        if (inPlane != m_inPlane) {
            m_inPlane = inPlane;
            m_position = position;
            return 1;
        }
    } else {
        m_inPlane = 1;
    }
    if (position == m_position)
        return 0;
    m_position = position;
    return 2;
}

int CVUIColonInputSeedPoint::SetParamSeedPoint()
{
    using namespace coloninputseedpoint;
    CVView* root = RootView();
    IVParameter* params = Params();
    if (root == nullptr || params == nullptr)
        return 0;
    const int u = root->GetFUIndex();
    const std::uint64_t centreId = CVParamIDGen::GenID(CString(L"MPR"), u, kPlaneCentre, 0);
    CVVect4D seed;
    if (mpr::FUNameOf(root) == L"MPR") {
        CVMatrix4D m;
        params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), u, corbant::kViewing3DMatrix, 0), &m, nullptr);
        CVMatrix4D inverse;
        if (m.TryInverse(inverse) == 0)
            return 0;
        double k[3] = {0.0, 0.0, 0.0};
        params->GetParam(centreId, k, nullptr);
        // A pixel has no depth of its own, so it borrows that of the plane centre. If the centre
        // maps to z 37, pixel (120, 80) goes back through the inverse as (120, 80, 37).
        const double depth = (m * CVVect4D(k[0], k[1], k[2], 1.0)).z;
        seed = inverse * CVVect4D(m_position.x, m_position.y, depth, 1.0);
    } else if (mpr::FUNameOf(root) == L"VR") {
        IVRelationManager* relations = mpr::Relations();
        auto* unit = relations != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
        CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
        if (object == nullptr)
            return 0;
        // Carries the pixel in and, on success, the volume point out.
        double xyz[3] = {static_cast<double>(m_position.x), static_cast<double>(m_position.y), 0.0};
        // Without a lumen centre under the pixel there is no seed: the pixel itself is no
        // volume point.
        if (object->GetParam(CVParamIDGen::GenID(CString(), 0, kLumenCentre, 0), xyz, params) == 0)
            return 0;
        seed = CVVect4D(xyz[0], xyz[1], xyz[2], 1.0);
    } else {
        return 0;
    }
    if (!Finite(seed))
        return 0;
    seed.w = 1.0;
    // The seed is stored before the plane centre, because a plane-centre notice makes UpdateData
    // read the seed. The centre id names the MPR unit of the same index even when the seed was set
    // in a VR view, so that unit's plane centre follows the seed.
    params->SetParam(CVParamIDGen::GenID(CString(), kSeed), &seed, nullptr);
    double centre[3] = {seed.x, seed.y, seed.z};
    params->SetParam(centreId, centre, nullptr);
    return 2;
}

int CVUIColonInputSeedPoint::Update(CVSubject* subject, std::uint64_t packedId)
{
    (void)subject;
    switch (CVParamIDGen::FetchID(packedId)) {
    case corbant::kActionGroupColon: {
        // An action notice hides the cross until a seed is stored or pressed again; the answer
        // reports only a change of m_visible.
        m_seedSet = 0;
        const int visible = GetToolAttribute() == coloninputseedpoint::kSeedAction ? 1 : 0;
        const int changed = visible != m_visible ? 1 : 0;
        m_visible = visible;
        return changed;
    }
    case coloninputseedpoint::kSeed:
        m_seedSet = 1;
        return UpdateData();
    case corbant::kViewing3DRotation:
    case corbant::kViewing3DZoom:
    case corbant::kViewing3DPan:
    case corbant::kViewing3DZoomAbsolute:
    case corbant::kViewing3DPanAbsolute:
    case coloninputseedpoint::kPlaneCentre:
        return UpdateData();
    default:
        return 0;
    }
}

int CVUIColonInputSeedPoint::Dragging(unsigned int flags, POINT* point)
{
    // The cursor is set inside this test, after the action check and before the plane check, so it
    // also appears when the seed is off the plane.
    if (point == nullptr || GetToolAttribute() != coloninputseedpoint::kSeedAction ||
        !mpr::SetRootCursor(RootView(), coloninputseedpoint::kCursor) || m_inPlane == 0)
        return 0;
    if (flags & MK_LBUTTON) {
        // Only a seed that is already hot follows the mouse, and the move stays in m_position
        // without being stored.
        if (m_hot == 0)
            return 0;
        m_position = *point;
        return 2;
    }
    // An offset of up to 2 pixels on both axes counts as over the seed; 3 does not.
    const int hot = std::abs(m_position.x - point->x) < 3 && std::abs(m_position.y - point->y) < 3 ? 1 : 0;
    const int changed = hot != m_hot ? 1 : 0;
    m_hot = hot;
    return changed;
}

int CVUIColonInputSeedPoint::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || GetToolAttribute() != coloninputseedpoint::kSeedAction)
        return 0;
    // A press puts the seed under the mouse at once and makes it hot, so the drag that follows can
    // move it without hovering first. m_inPlane is not asked: in an MPR view the new point takes
    // the depth of the current plane.
    m_position = m_press = *point;
    m_seedSet = 1;
    m_hot = 1;
    return SetParamSeedPoint();
}

int CVUIColonInputSeedPoint::EndDragging(unsigned int flags, POINT* point)
{
    // A position still equal to the press was already sent by StartDragging, so it is not sent
    // twice.
    if (point == nullptr || (flags & MK_LBUTTON) == 0 || GetToolAttribute() != coloninputseedpoint::kSeedAction ||
        m_inPlane == 0 || m_position == m_press)
        return 0;
    m_position = *point;
    return SetParamSeedPoint();
}

int CVUIColonInputSeedPoint::Draw(CDC* dc)
{
    if (dc == nullptr || m_visible == 0 || m_seedSet == 0 || m_inPlane == 0)
        return 0;
    CPen pen(PS_SOLID, 2, m_hot != 0 ? RGB(255, 80, 255) : RGB(0, 200, 255));
    const CSelectedObject scope(dc->GetSafeHdc(), pen.GetSafeHandle());
    const int x = m_position.x, y = m_position.y;
    // Each rectangle holds the two ends of one arm, not an area. With x = 100 the level arms run
    // from 93 to 97 and from 103 to 107, which leaves the seed itself uncovered.
    for (const auto& arm :
         {CRect(x - 7, y, x - 3, y), CRect(x + 3, y, x + 7, y), CRect(x, y - 7, x, y - 3), CRect(x, y + 3, x, y + 7)}) {
        dc->MoveTo(arm.left, arm.top);
        dc->LineTo(arm.right, arm.bottom);
    }
    return 0;
}
