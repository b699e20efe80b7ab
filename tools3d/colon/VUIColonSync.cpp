/*
 * Publishes a place of one display through the scout manager and takes over places that other
 * displays published. The sender fills a record, stores it and then announces a sync id on the
 * state-variables manager; a receiving component gets a notice in Update and reads the record
 * back, so the record must be stored before the announcement. Each record names its source
 * display, and a component whose own display is the source leaves its view alone. Colon views
 * exchange an index on the path, MPR views one coordinate of the plane centre.
 */
#include "colon/VUIColonSync.h"

#include "Gorvane/GorvaneEntry.h"
#include "mpr/MPRToolLookups.h"

#include "api/framework/ColonPathIds.h"
#include "api/framework/MPRParamIds.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVRelationManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/framework/ScoutRecords.h"
#include "api/render2d/VView.h"
#include "api/render2d/VWndFUToolBase.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/framework/VStateVariables.h"
#include "api/framework/VVect4D.h"

#include <algorithm>

namespace colonsync {

constexpr unsigned int kShift = 4;
constexpr unsigned int kSyncId = 2;
constexpr unsigned int kColonSync = 12929;
constexpr unsigned int kMPRSync = 10608;
constexpr unsigned int kImageToVolume = corbant::kCameraImageToVolume;
constexpr unsigned int kPathPoints = corbant::kColonPathPointCount;
constexpr unsigned int kPathIndex = corbant::kColonPathIndex;
constexpr unsigned int kCameraAtIndex = corbant::kColonCameraAtIndex;
constexpr unsigned int kCamera = corbant::kCameraAll;
constexpr unsigned int kDirection = corbant::kCameraDirection;
constexpr unsigned int kUp = corbant::kCameraViewUp;
constexpr unsigned int kPlaneCentre = corbant::kMPRPlaneCentre;
constexpr unsigned int kPlaneMoving = 32023;
constexpr unsigned int kSyncOption = 10600;
constexpr unsigned int kSyncOptionValue = 10607;

std::uint64_t Id(unsigned int param)
{
    return CVParamIDGen::GenID(CString(), 0, param, 0);
}

CVStateVariablesManager* States()
{
    return static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
}

void Announce(unsigned int sync)
{
    // The manager keeps the low 32 bits of the id.
    if (CVStateVariablesManager* states = States()) {
        unsigned int id = static_cast<unsigned int>(CVParamIDGen::GenID(CString(L"BASIC"), sync));
        states->SetParam(kSyncId, &id, nullptr);
    }
}

} // namespace colonsync

CVUIColonSync::CVUIColonSync() : CVUIComponent(0) {}

CVView* CVUIColonSync::RootView()
{
    return dynamic_cast<CVView*>(GetRoot());
}

IVParameter* CVUIColonSync::Params()
{
    return mpr::ParamsOf(RootView());
}

IVScoutManager* CVUIColonSync::Scouts()
{
    return static_cast<IVScoutManager*>(GetViewerObjectUI2(corbant::kViewerScoutManager));
}

// Goes from the root view's tool window to its function unit and on to the display; null when a
// step of that chain is absent. The display is what tells a sender from a receiver.
CVDisplay* CVUIColonSync::Source()
{
    IVRelationManager* relations = mpr::Relations();
    CVView* root = RootView();
    CVWndFUToolBase* tool = relations != nullptr && root != nullptr ? relations->GetToolWnd(root, 0) : nullptr;
    CVFunctionUnit* unit = tool != nullptr ? tool->GetRelatedFU() : nullptr;
    return unit != nullptr ? unit->GetDS() : nullptr;
}

CVVect4D CVUIColonSync::IP2VP(CPoint point)
{
    CVVect4D in(point.x, point.y, 0.0, 1.0);
    CVVect4D out(0.0, 0.0, 0.0, 1.0);
    if (IVParameter* params = Params())
        params->GetParam(colonsync::Id(colonsync::kImageToVolume), &in, &out);
    return out;
}

int CVUIColonSync::DClick(unsigned int flags, CPoint point)
{
    CVView* root = RootView();
    if (root == nullptr || mpr::FUNameOf(root) != L"Colon" || (flags & colonsync::kShift) == 0)
        return 0;
    return SyncPos(point);
}

// Only a valid place on the path is published: an empty path or an index outside 0 to n - 1 ends
// with 0. The clicked point goes along in the record, but the place itself comes from the current
// path index.
int CVUIColonSync::SyncPos(CPoint point)
{
    using namespace colonsync;
    IVParameter* params = Params();
    IVScoutManager* scouts = Scouts();
    CVDisplay* source = Source();
    if (params == nullptr || scouts == nullptr || source == nullptr)
        return 0;
    const CVVect4D clicked = IP2VP(point);
    int n = 0, i = 0;
    params->GetParam(Id(kPathPoints), &n, nullptr);
    params->GetParam(Id(kPathIndex), &i, nullptr);
    if (n <= 0 || i < 0 || i >= n)
        return 0;
    _COLON_SYNC_POSITION record;
    // The cast keeps the fraction: index 50 of 200 points gives 0.25, and as i stays below n the
    // ratio stays below 1.
    record.ratio = static_cast<double>(i) / n;
    record.index = i;
    params->GetParam(Id(kDirection), &record.direction, nullptr);
    params->GetParam(Id(kUp), &record.up, nullptr);
    record.clicked = clicked;
    record.source = source;
    scouts->SetColonSyncPosition(&record);
    Announce(kColonSync);
    return 2;
}

int CVUIColonSync::UpdateData()
{
    return UpdateDataColon();
}

int CVUIColonSync::UpdateDataColon()
{
    using namespace colonsync;
    IVParameter* params = Params();
    IVScoutManager* scouts = Scouts();
    CVDisplay* source = Source();
    if (params == nullptr || scouts == nullptr || source == nullptr)
        return 0;
    _COLON_SYNC_POSITION record;
    scouts->GetColonSyncPosition(&record);
    // A record from this display is its own announcement coming back; it counts as handled and the
    // camera stays in place.
    if (record.source == source)
        return 2;
    int n = 0;
    params->GetParam(Id(kPathPoints), &n, nullptr);
    if (n <= 0 || record.index < 0)
        return 2;
    // The paths may differ in length, so the index is held to the last point here: index 250 on a
    // path of 200 points becomes 199.
    int i = std::min(record.index, n - 1);
    params->SetParam(Id(kPathIndex), &i, nullptr);
    // The camera query is given no index, so the path index has to be set before it. The nine
    // values are passed on only if the query succeeds.
    double camera[9] = {};
    if (params->GetParam(Id(kCameraAtIndex), camera, nullptr) != 0)
        params->SetParam(Id(kCamera), camera, nullptr);
    return 2;
}

int CVUIColonSync::SyncPosByOtherSeries()
{
    using namespace colonsync;
    IVParameter* params = Params();
    IVScoutManager* scouts = Scouts();
    CVDisplay* source = Source();
    CVView* root = RootView();
    if (params == nullptr || scouts == nullptr || source == nullptr || root == nullptr)
        return 0;
    _MPR_SYNC_POSITION record;
    scouts->GetMPRSyncPosition(&record);
    // An axis outside 0 to 2 would index past the three coordinates below.
    if (record.source == source || record.axis < 0 || record.axis > 2)
        return 0;
    int k = root->GetFUIndex();
    double centre[3] = {0.0, 0.0, 0.0};
    params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), k, kPlaneCentre, 0), centre, nullptr);
    // Just one coordinate moves: a centre of (0.2, 0.5, 0.7) with axis 2 and coordinate 0.4
    // becomes (0.2, 0.5, 0.4).
    centre[record.axis] = record.coordinate;
    // Remembered before the centre is set, since the set can lead back through Update to
    // PublishPlaneCentre, which compares against this copy.
    std::copy(centre, centre + 3, m_lastCentre);
    params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), k, kPlaneMoving, 0), &k, nullptr);
    params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), k, kPlaneCentre, 0), centre, nullptr);
    return 2;
}

int CVUIColonSync::PublishPlaneCentre(int fuIndex)
{
    using namespace colonsync;
    CVView* root = RootView();
    CVStateVariablesManager* states = States();
    CVStateVariables* group =
        states != nullptr && root != nullptr ? states->GetStateVariable(root->GetStateName()) : nullptr;
    IVParameter* params = Params();
    IVScoutManager* scouts = Scouts();
    CVDisplay* source = Source();
    if (group == nullptr || params == nullptr || scouts == nullptr || source == nullptr)
        return 0;
    DWORD option = kSyncOptionValue;
    int on = 0;
    group->GetParam(kSyncOption, &option, &on);
    if (on == 0)
        return 0;
    double centre[3] = {0.0, 0.0, 0.0};
    params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), fuIndex, kPlaneCentre, 0), centre, nullptr);
    // A centre equal to the one taken over from another series is not sent out again; without
    // this, two displays could keep answering each other.
    if (std::equal(centre, centre + 3, m_lastCentre))
        return 0;
    CVMatrix4D m;
    params->GetParam(CVParamIDGen::GenID(CString(L"MPR"), fuIndex, corbant::kViewing3DMatrix, 0), &m, nullptr);
    // The matrix's z vector with w cleared serves as the plane's direction; if it cannot be
    // normalised there is no principal axis to publish.
    CVVect4D z = m.GetVectZ();
    z.w = 0.0;
    if (z.Normalize() == 0)
        return 0;
    _MPR_SYNC_POSITION record;
    record.axis = z.GetPrincipalAxis();
    if (record.axis < 0 || record.axis > 2)
        return 0;
    record.coordinate = centre[record.axis];
    record.source = source;
    scouts->SetMPRSyncPosition(&record);
    Announce(kMPRSync);
    return 0;
}

int CVUIColonSync::Update(CVSubject* subject, std::uint64_t packedId)
{
    using namespace colonsync;
    (void)subject;
    CVView* root = RootView();
    if (root == nullptr)
        return 0;
    const unsigned int id = CVParamIDGen::FetchID(packedId);
    // Both ids only say that something was announced. Which kind it was is read from the manager's
    // current value, and a view takes only the kind that fits its function unit.
    if (id == kSyncId || id == kMPRSync) {
        CVStateVariablesManager* states = States();
        unsigned int current = 0;
        if (states != nullptr)
            states->GetParam(kSyncId, &current, nullptr);
        const unsigned int sync = CVParamIDGen::FetchID(current);
        if (sync == kColonSync && mpr::FUNameOf(root) == L"Colon")
            UpdateData();
        else if (sync == kMPRSync && mpr::FUNameOf(root) == L"MPR")
            SyncPosByOtherSeries();
    } else if (id == kPlaneCentre && mpr::FUNameOf(root) == L"MPR" &&
               CVParamIDGen::FetchFUIndex(packedId) == root->GetFUIndex()) {
        // Reached for this view's own plane only, as a notice with another function unit index is
        // filtered out above.
        PublishPlaneCentre(root->GetFUIndex());
    }
    return 0;
}
