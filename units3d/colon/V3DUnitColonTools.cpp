/*
 * Turns the mouse and key events of a 3D view into work on the colon paths, and draws and traces
 * the result. A click is followed as a ray from the camera to the middle of a run of air, which
 * becomes the seed from which the paths are computed; other presses go to the path set. Changes
 * come back through Tell, which updates the set and redraws, or queues the id while the set is
 * still handling an event. The current action lives in the view's state variables and is read
 * afresh at each event, so keys, menus and clicks agree. The arrow and page keys walk the camera
 * along the sampled path, and while they do the path itself is not drawn.
 */
#include "units3d/colon/V3DUnitColonTools.h"

#include "colon/ColonViewMapping.h"
#include "colon/VColonPathMenu.h"
#include "colon/VUIColonMultiPath3D.h"
#include "units3d/common/Units3DTools.h"
#include "units3d/colon/ColonLumenCentre.h"
#include "units3d/colon/V3DUnitColonParam.h"
#include "units3d/view/V3DUnitView.h"

#include "api/framework/ActionGroupIds.h"
#include "api/framework/ColonPathIds.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render3d/VCoordinateConverter.h"
#include "api/framework/VParamIDGen.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/ZeltoTrace.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/Viewing3DParamIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace v3dunitcolontools {

constexpr unsigned int kKeyUp = 0x26, kKeyDown = 0x28, kKeyPageUp = 0x21, kKeyPageDown = 0x22, kKeyHome = 0x24;
// Hounsfield units above which a sample is body tissue rather than air.
constexpr int kTissue = -400;
// Pixels the mouse may wander on either axis before a seed click becomes a drag: a move of 3 is
// still a click, a move of 4 is not.
constexpr int kClickSlack = 3;
// How many path points ahead the fly-through looks.
constexpr int kLookAhead = 3;

struct KeyAction {
    unsigned int key;
    unsigned int action;
};
// A letter's virtual key code equals its capital's character code, so 0x53 is S and 0x45 is E.
// KeyDown searches this table before its own switch, so a key listed here would hide a case of the
// same value there.
constexpr KeyAction kKeys[] = {
    {0x53, corbant::kColonActionSeedPoint},     {0x45, corbant::kColonActionEditPoints},
    {0x4C, corbant::kColonActionLink},          {0x47, corbant::kColonActionSelectGroup},
    {0x43, corbant::kColonActionCut},           {0x58, corbant::kColonActionExtend},
    {0x54, corbant::kColonActionStartPosition},
};

CVStateVariablesManager* States()
{
    return GetViewerObject<CVStateVariablesManager>(corbant::kViewerStateVariablesManager);
}

std::uint64_t Notice(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), 0, id, 0);
}

// The result has length 1 or 0: a vector too short to have a direction gives zero instead of a
// division by almost nothing. Callers tell the two apart by testing whether its dot product with
// itself is below 0.5.
CVVect4D Unit(CVVect4D v)
{
    v.w = 0.0;
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return n > 1e-12 ? CVVect4D(v.x / n, v.y / n, v.z / n, 0.0) : CVVect4D(0.0, 0.0, 0.0, 0.0);
}

double Dot(const CVVect4D& a, const CVVect4D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The Hounsfield value of the voxel nearest a voxel-space point; false outside the volume.
bool Sample(CVVolumeData& volume, const CVVect4D& p, int& value)
{
    // Rounding comes before the range test, so -0.4 counts as voxel 0 and -0.6 is outside. The
    // wide integers are narrowed to int only after the test has shown that they fit.
    const long long x = std::llround(p.x), y = std::llround(p.y), z = std::llround(p.z);
    if (x < 0 || y < 0 || z < 0 || x >= volume.GetVolX() || y >= volume.GetVolY() || z >= volume.GetSliceNum())
        return false;
    std::int16_t v = 0;
    // Reads one signed 16-bit sample. The volume must hold raw samples of two bytes each, which
    // LumenCentre checks before its first call.
    std::memcpy(&v,
                volume.GetRawSamples() +
                    volume.GetIndexTableSum(static_cast<int>(x), static_cast<int>(y), static_cast<int>(z)),
                sizeof v);
    value = v;
    return true;
}

} // namespace v3dunitcolontools

// The order matters: the set must be in place before the first action is chosen, because
// ChooseAction ends in Tell, which updates the set so that it starts with the seed action.
CV3DUnitColonTools* CV3DUnitColonTools::Install(CV3DUnitView* view, CV3DUnitColonParam* params)
{
    auto* tools = new CV3DUnitColonTools(view, params);
    view->AddComponent(tools);
    tools->m_set = new CVUIColonMultiPath3D();
    view->AddComponent(tools->m_set);
    // A click in the lumen seeds the centre line until the user picks another action.
    tools->ChooseAction(corbant::kColonActionSeedPoint);
    return tools;
}

// The three callbacks capture this object, so the destructor takes them back. The parameters must
// therefore still be alive when the tools are destroyed. Without parameters the tools stand idle.
CV3DUnitColonTools::CV3DUnitColonTools(CV3DUnitView* view, CV3DUnitColonParam* params)
    : CVUIComponent(0), m_view(view), m_params(params)
{
    if (m_params == nullptr)
        return;
    m_params->Paths().SetNotice([this](unsigned int id) { Tell(id); });
    m_params->Paths().SetSnap([this](CVPoint3D<double>& point) { return Snap(point); });
    m_params->SetVoxelMap([this](const CVPoint3D<double>& p) {
        // The volume is asked for at each call, so the map follows a change of volume; without one
        // the point comes back as it went in.
        CVVolumeData* volume = m_view->GetVolume();
        return volume != nullptr ? volume->GetCoordinateConverter()->GetMatrixNVStoRVS() * p : p;
    });
}

CV3DUnitColonTools::~CV3DUnitColonTools()
{
    if (m_params == nullptr)
        return;
    m_params->Paths().SetNotice(nullptr);
    m_params->Paths().SetSnap(nullptr);
    m_params->SetVoxelMap(nullptr);
}

// Projects the point to a view pixel and looks for the lumen along that pixel's ray. On false the
// point is left as it was.
bool CV3DUnitColonTools::Snap(CVPoint3D<double>& point) const
{
    CVMatrix4D toView;
    if (!m_view->OverlayMatrix(toView))
        return false;
    const CVPoint3D<double> pixel = colonview::Map(toView, point);
    CVVect4D centre;
    // The projection divides by depth and can give infinity or no number at all; those are turned
    // away first because rounding them to an integer has no defined result.
    if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y) ||
        !LumenCentre(CPoint(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))), centre))
        return false;
    point = CVPoint3D<double>(centre.x, centre.y, centre.z);
    return true;
}

void CV3DUnitColonTools::Flush()
{
    // The busy mark must go first, or Tell would put each id straight back in the queue. The ids
    // are taken into a local list so that the loop does not depend on the member while the views
    // are being updated.
    m_busy = false;
    const std::vector<unsigned int> pending = std::move(m_pending);
    m_pending.clear();
    for (unsigned int id : pending)
        Tell(id);
}

CVStateVariables* CV3DUnitColonTools::Group() const
{
    CVStateVariablesManager* states = v3dunitcolontools::States();
    return states != nullptr ? states->GetStateVariable(m_view->GetStateName()) : nullptr;
}

unsigned int CV3DUnitColonTools::Action() const
{
    CVStateVariables* group = Group();
    unsigned int current = 0, action = 0;
    // A result below 2 means the state was not read. Zero therefore stands for both an unreadable
    // state and a current group other than the colon's.
    if (group == nullptr || group->GetParam(CVStateVariablesManager::kCurrentState, &current, &action) < 2)
        return 0;
    return current == corbant::kActionGroupColon ? action : 0;
}

bool CV3DUnitColonTools::Seeding() const
{
    CVStateVariables* group = Group();
    unsigned int current = 0, state = 0;
    if (group == nullptr || group->GetParam(CVStateVariablesManager::kCurrentState, &current, &state) < 2)
        return false;
    // Inside the colon group only the seed action seeds, even when there is no path yet. Outside
    // it a click seeds while there is no fly path; in group 10100 the pointer must also be the
    // chosen tool.
    if (current == corbant::kActionGroupColon)
        return state == corbant::kColonActionSeedPoint;
    // Until there is a centre line a click seeds it, unless a toolbox tool of its own takes the drag.
    return m_params != nullptr && m_params->Paths().FlyPath() == nullptr &&
           (current != 10100 || state == units3d::kToolPointer);
}

void CV3DUnitColonTools::ChooseAction(unsigned int action)
{
    if (CVStateVariables* group = Group()) {
        // The state is written before Tell, so the set finds the new action when it is updated.
        // The trace reads the action back from the state and so shows whether the write took
        // effect.
        unsigned int state = action;
        group->SetParam(CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(state)), &state, nullptr);
    }
    ZeltoTraceEx(L"units3d colon action %u %u\n", action, Action());
    Tell(corbant::kActionGroupColon);
}

void CV3DUnitColonTools::Tell(unsigned int id)
{
    // Each waiting id is kept once, in order of first arrival: 7, 9, 7 is told as 7, 9. Telling
    // the set at once would update it in the middle of its own call.
    if (m_busy) {
        if (std::find(m_pending.begin(), m_pending.end(), id) == m_pending.end())
            m_pending.push_back(id);
        return;
    }
    if (m_set != nullptr)
        m_set->Update(nullptr, v3dunitcolontools::Notice(id));
    m_traceDrawn = true;
    m_view->Redraw();
}

int CV3DUnitColonTools::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    using namespace v3dunitcolontools;
    (void)repeat;
    (void)flags;
    // Keys with anything above the low 16 bits are refused, and so is every key while the set
    // holds a press, so the action cannot change in the middle of a drag.
    if ((key >> 16) != 0 || m_pressed)
        return 0;
    key &= 0xFFFF;
    for (const KeyAction& k : kKeys)
        if (k.key == key) {
            // The key of the current action goes back to the pointer.
            if (Action() == k.action) {
                unsigned int pointer = units3d::kToolPointer;
                if (CVStateVariables* group = Group())
                    group->SetParam(CVParamIDGen::GenID(L"BASIC", CVStateVariablesManager::MatchGroupID(pointer)),
                                    &pointer, nullptr);
                ZeltoTraceEx(L"units3d colon action %u %u\n", pointer, Action());
                Tell(corbant::kActionGroupColon);
            } else {
                ChooseAction(k.action);
            }
            return 2;
        }
    switch (key) {
    case kKeyUp:
        return Fly(1) ? 2 : 0;
    case kKeyDown:
        return Fly(-1) ? 2 : 0;
    case kKeyPageUp:
        return Fly(10) ? 2 : 0;
    case kKeyPageDown:
        return Fly(-10) ? 2 : 0;
    case kKeyHome:
        // Leaving the flight brings the drawn path back. The place on the path is kept, so the
        // next arrow key returns the camera there without a step.
        m_flying = false;
        m_view->PlaceCamera();
        m_view->RequestRendering(true);
        m_traceDrawn = true;
        m_view->Redraw();
        return 2;
    default:
        return 0;
    }
}

// Walks from the camera through the pixel in half steps and looks for tissue, then air, then
// tissue again. The middle of that air is returned if it is closed in. Nothing is written to the
// centre unless the result is true.
bool CV3DUnitColonTools::LumenCentre(CPoint pixel, CVVect4D& centre) const
{
    using namespace v3dunitcolontools;
    CVVolumeData* volume = m_view->GetVolume();
    CVMatrix4D toView;
    if (volume == nullptr || volume->GetRawSamples() == nullptr || volume->GetBytePerVoxel() != 2 ||
        m_params == nullptr || !m_view->OverlayMatrix(toView))
        return false;
    CVMatrix4D toVolume;
    if (toView.TryInverse(toVolume) == 0)
        return false;
    CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    double camera[3] = {0.0, 0.0, 0.0};
    if (m_params->GetCameraParam(corbant::kCameraPosition, camera, nullptr) != 2)
        return false;
    // The ray from the camera through the pixel, in gantry space, where a step is about a voxel.
    const CVVect4D near = converter->ConvertNVStoGCS(colonview::Map(toVolume, CVVect4D(pixel.x, pixel.y, 0.1, 1.0)));
    // Two depths under the same pixel give the line of sight. They serve for its direction only;
    // the walk itself starts at the camera position.
    const CVVect4D far = converter->ConvertNVStoGCS(colonview::Map(toVolume, CVVect4D(pixel.x, pixel.y, 0.9, 1.0)));
    CVVect4D direction = Unit(CVVect4D(far.x - near.x, far.y - near.y, far.z - near.z, 0.0));
    CVVect4D look(0.0, 0.0, 1.0, 0.0);
    m_params->GetCameraParam(corbant::kCameraDirection, &look, nullptr);
    // Which of the two depths lies nearer the viewer is not taken for granted: a direction that
    // runs against the camera's look is turned round. If the look cannot be read, the positive z
    // axis stands in for it.
    if (Dot(direction, look) < 0.0)
        direction = CVVect4D(-direction.x, -direction.y, -direction.z, 0.0);
    if (Dot(direction, direction) < 0.5)
        return false;
    const CVMatrix4D toVoxel = converter->GetMatrixGCStoRVS();
    // The bound ends the walk for a ray that misses the volume. With 512 by 512 by 300 voxels it
    // is 2048, or 4096 half steps, which leaves room for a camera standing well outside.
    const double reach = 4.0 * std::max({volume->GetVolX(), volume->GetVolY(), volume->GetSliceNum()});
    // The air before the first tissue is the room around the body and is not counted. A negative
    // airFrom means that no run of air is open.
    bool entered = false, tissue = false;
    double airFrom = -1.0;
    for (double t = 0.0; t < reach; t += 0.5) {
        const CVVect4D g(camera[0] + direction.x * t, camera[1] + direction.y * t, camera[2] + direction.z * t, 1.0);
        int value = 0;
        if (!Sample(*volume, toVoxel * g, value)) {
            if (entered)
                return false; // out through the far side: the air there is outside the body
            continue;
        }
        entered = true;
        if (value > kTissue) {
            if (tissue && airFrom >= 0.0) {
                // Air first met at 100 and tissue again at 120 give the middle 110.
                const double middle = (airFrom + t) / 2.0;
                const CVVect4D at(camera[0] + direction.x * middle, camera[1] + direction.y * middle,
                                  camera[2] + direction.z * middle, 1.0);
                // Air between tissue is a lumen only where tissue closes round it: where a ray
                // grazes the body, the air beside a step of its voxel outline lies between two
                // tissue samples too, and a seed there reached no lumen. The ray goes on past it.
                if (colonlumen::InClosedAir(*volume, CVPoint3D<double>(at.x, at.y, at.z))) {
                    centre = converter->ConvertGCStoNVS(at);
                    centre.w = 1.0;
                    return true;
                }
            }
            tissue = true;
            // Tissue closes the run, also one that was just refused, so the next air is measured
            // from its own start.
            airFrom = -1.0;
        } else if (tissue && airFrom < 0.0) {
            airFrom = t;
        }
    }
    return false;
}

// A failed seed leaves its reason on the view and keeps the current action, so the user can simply
// click again. Success moves on to point editing.
bool CV3DUnitColonTools::SeedAt(CPoint pixel)
{
    if (m_params == nullptr)
        return false;
    CVVect4D seed;
    // The text of an earlier attempt is cleared before the search, so it does not remain beside a
    // seed that succeeds.
    m_notice.Empty();
    m_view->SetNotice(m_notice);
    if (!LumenCentre(pixel, seed)) {
        ZeltoTraceEx(L"units3d colon no lumen under %ld %ld\n", static_cast<long>(pixel.x), static_cast<long>(pixel.y));
        Notice(static_cast<int>(CV3DUnitColonPaths::Outcome::NotInLumen));
        return false;
    }
    CV3DUnitColonPaths& paths = m_params->Paths();
    paths.Set(corbant::kColonSeed, &seed, nullptr);
    CVVolumeData* volume = m_view->GetVolume();
    const CVVect4D voxel = volume->GetCoordinateConverter()->ConvertNVStoRVS(seed);
    ZeltoTraceEx(L"units3d colon seed %.4f %.4f %.4f\n", voxel.x, voxel.y, voxel.z);
    const CV3DUnitColonPaths::Outcome outcome = paths.Compute(volume, seed);
    if (outcome != CV3DUnitColonPaths::Outcome::Made) {
        ZeltoTraceEx(L"units3d colon no centre line %d\n", static_cast<int>(outcome));
        Notice(static_cast<int>(outcome));
        return false;
    }
    for (const CV3DUnitColonPaths::Path& path : paths.Paths())
        m_params->TracePath(path.id);
    const CV3DUnitColonPaths::Path* fly = paths.FlyPath();
    ZeltoTraceEx(L"units3d colon fly path %d %d\n", fly != nullptr ? fly->id : -1,
                 static_cast<int>(paths.FlySamples().size()));
    m_flying = false;
    // The set reads every path anew; point editing is the action that follows.
    Tell(corbant::kColonPathSynced);
    // With the edit action current Seeding is false, so the next click goes to the path set
    // instead of placing another seed.
    ChooseAction(corbant::kColonActionEditPoints);
    return true;
}

// Outcomes without a text of their own, NotInLumen and NoVolume, share the default one.
void CV3DUnitColonTools::Notice(int outcome)
{
    using Outcome = CV3DUnitColonPaths::Outcome;
    switch (static_cast<Outcome>(outcome)) {
    case Outcome::NoBody:
        m_notice = L"No body found in the volume: no centre line can be made.";
        break;
    case Outcome::TooLarge:
        m_notice = L"The volume is too large for a centre line.";
        break;
    default:
        m_notice = L"No lumen at the seed: click where the colon's air shows.";
        break;
    }
    ZeltoTraceEx(L"units3d colon notice %s\n", m_notice.GetString());
    m_view->SetNotice(m_notice);
    m_view->Redraw();
}

bool CV3DUnitColonTools::Fly(int delta)
{
    if (m_params == nullptr || m_view->GetVolume() == nullptr)
        return false;
    CV3DUnitColonPaths& paths = m_params->Paths();
    const int n = static_cast<int>(paths.FlySamples().size());
    if (n == 0)
        return false;
    // The first press puts the camera where the fly-through stands, later ones move it; at
    // either end the step stops at the end.
    if (m_flying) {
        // The step is cut to what is left: at sample 95 of 100, a delta of 10 gives target 99 and
        // a step of 4. At the end itself the step is 0, the camera is placed again and the result
        // is still true.
        const int target = std::clamp(paths.FlyIndex() + delta, 0, n - 1);
        paths.Step(target - paths.FlyIndex());
    }
    m_flying = true;
    PlaceFlyCamera();
    return true;
}

// Sets the camera at the current sample, looking along the path, and reports the index and the new
// place to the parameters. It works in gantry space, since equal distances there are equal in
// every direction.
void CV3DUnitColonTools::PlaceFlyCamera()
{
    using namespace v3dunitcolontools;
    CV3DUnitColonPaths& paths = m_params->Paths();
    const std::vector<CVPoint3D<double>>& samples = paths.FlySamples();
    const CV3DUnitColonPaths::Path* path = paths.FlyPath();
    CVVolumeData* volume = m_view->GetVolume();
    if (path == nullptr || samples.empty() || volume == nullptr)
        return;
    CVCoordinateConverter* converter = volume->GetCoordinateConverter();
    const int n = static_cast<int>(samples.size());
    const int i = paths.FlyIndex();
    const auto gantry = [&](int k) {
        const CVPoint3D<double>& p = samples[static_cast<std::size_t>(std::clamp(k, 0, n - 1))];
        return converter->ConvertNVStoGCS(CVVect4D(p.x, p.y, p.z, 1.0));
    };
    const CVVect4D at = gantry(i);
    // Looking a few samples ahead smooths the turns; at the last one, on from the one before.
    const int ahead = std::min(i + kLookAhead, n - 1);
    // With 50 samples, sample 48 looks from 48 to 49, while sample 49 has nothing ahead and takes
    // the direction from 46 to 49.
    CVVect4D direction = ahead > i ? Unit(gantry(ahead) - at) : Unit(at - gantry(std::max(i - kLookAhead, 0)));
    // A path of one sample, or samples that coincide, gives no direction, so the y axis is used.
    if (Dot(direction, direction) < 0.5)
        direction = CVVect4D(0.0, 1.0, 0.0, 0.0);
    // The view's up kept as far as it can be: the last up made square to the new direction.
    const auto square = [&direction](const CVVect4D& v) {
        const double d = Dot(v, direction);
        return Unit(CVVect4D(v.x - direction.x * d, v.y - direction.y * d, v.z - direction.z * d, 0.0));
    };
    // The up vector is carried from step to step, which keeps the picture from rolling as the path
    // bends. It vanishes when the view looks straight along it, as the initial (0, 0, 1) does on a
    // path along z, and then another axis is needed.
    CVVect4D up = square(m_up);
    // The replacement must not be nearly parallel to the direction: minus y serves until the
    // direction lies within about 26 degrees of the y axis, and z takes over from there.
    if (Dot(up, up) < 0.5)
        up = square(std::fabs(direction.y) < 0.9 ? CVVect4D(0.0, -1.0, 0.0, 0.0) : CVVect4D(0.0, 0.0, 1.0, 0.0));
    m_up = up;
    // Nine numbers in fixed order: position, direction, up.
    double place[9] = {at.x, at.y, at.z, direction.x, direction.y, direction.z, up.x, up.y, up.z};
    m_params->SetParam(corbant::kCameraAll, place, nullptr);
    int index = i;
    m_params->SetParam(corbant::kColonPathIndex, &index, nullptr);
    const CVVect4D voxel = converter->ConvertGCStoRVS(at);
    const CVVect4D look = converter->GetMatrixGCStoRVS().TransformVect3D(direction);
    ZeltoTraceEx(L"units3d colon camera %d %d %.4f %.4f %.4f %.5f %.5f %.5f\n", path->id, i, voxel.x, voxel.y, voxel.z,
                 look.x, look.y, look.z);
    m_view->RequestRendering(true);
    m_traceDrawn = true;
    m_view->Redraw();
}

// A result of 0 leaves the press to the view, 2 keeps it here. A seed press is left to the view as
// well, so the same press can still become a turn of the volume.
int CV3DUnitColonTools::OfferPress(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_set == nullptr)
        return 0;
    m_press = *point;
    if (Seeding()) {
        // The seed goes in on the release of a click; a drag still turns the view.
        m_seedPress = (flags & MK_LBUTTON) != 0;
        return 0;
    }
    int result = 0;
    // Notices raised by the set are held until both calls have returned. Select gets a copy of the
    // point, so StartDragging starts from the place of the press whatever Select does to its own.
    m_busy = true;
    if (flags & MK_LBUTTON) {
        POINT kept = *point;
        result = m_set->Select(&kept);
    }
    result = std::max(result, m_set->StartDragging(flags, point));
    Flush();
    m_pressed = result != 0;
    if (m_pressed)
        m_view->Redraw();
    return m_pressed ? 2 : 0;
}

int CV3DUnitColonTools::OfferMove(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_set == nullptr)
        return 0;
    // Once past the slack the seed press is lost for good; bringing the mouse back before the
    // release does not revive it.
    if (m_seedPress && (std::abs(point->x - m_press.x) > v3dunitcolontools::kClickSlack ||
                        std::abs(point->y - m_press.y) > v3dunitcolontools::kClickSlack))
        m_seedPress = false;
    if (Seeding())
        return 0;
    m_busy = true;
    const int result = m_set->Dragging(flags, point);
    Flush();
    if (result != 0)
        m_view->Redraw();
    // Without a held press, a result of 1 from the set causes a redraw but leaves the move to the
    // view; a higher one takes the move as well.
    return m_pressed || result > 1 ? 2 : 0;
}

int CV3DUnitColonTools::OfferRelease(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_set == nullptr)
        return 0;
    if (m_seedPress) {
        m_seedPress = false;
        // The action is asked for again because keys still work during a seed press and may have
        // changed it since. If no centre line is made, the release goes on to the view.
        if (Seeding() && SeedAt(*point))
            return 2;
        return 0;
    }
    m_busy = true;
    const int result = m_set->EndDragging(flags, point);
    Flush();
    if (!m_pressed)
        return result != 0 ? 2 : 0;
    m_pressed = false;
    m_traceDrawn = true;
    m_view->Redraw();
    return 2;
}

int CV3DUnitColonTools::Command(unsigned int id)
{
    if (m_set == nullptr || m_params == nullptr)
        return 0;
    switch (id) {
    case CVColonPathMenu::kCut1:
    case CVColonPathMenu::kCut2:
        // The first cut command passes side 0, the second side 1. A refused cut returns 0 with no
        // redraw. Link and select run inside the set, so only they need the busy mark.
        if (!m_params->Paths().Cut(id == CVColonPathMenu::kCut1 ? 0 : 1))
            return 0;
        break;
    case CVColonPathMenu::kLink:
        m_busy = true;
        m_set->LinkPath();
        Flush();
        break;
    case CVUIColonMultiPath3D::kSelect:
    case CVUIColonMultiPath3D::kDeselect:
        m_busy = true;
        m_set->SelectPath(id, nullptr);
        Flush();
        break;
    default:
        return 0;
    }
    m_traceDrawn = true;
    m_view->Redraw();
    return 2;
}

void CV3DUnitColonTools::DrawTools(CDC* dc)
{
    if (dc == nullptr || m_set == nullptr)
        return;
    // From inside the colon the path runs through the camera: points behind it have no place
    // on the screen, so the path is shown from outside only.
    if (!m_flying)
        m_set->Draw(dc);
    // The matrix is compared at every drawing, since the camera may have moved. The drawn path is
    // traced only after something has asked for it, once for each request.
    TraceMatrix();
    if (m_traceDrawn) {
        m_traceDrawn = false;
        TraceDrawn();
    }
}

// The screen position of the window's top left client pixel. Without a window it stays 0, 0, and
// the traces then give plain view pixels.
CPoint CV3DUnitColonTools::ScreenOrigin() const
{
    auto* relations = GetViewerObject<IVRelationManager>(corbant::kViewerRelationManager);
    CWnd* window = relations != nullptr ? relations->GetWnd(m_view, 0) : nullptr;
    CPoint origin(0, 0);
    if (window != nullptr && window->GetSafeHwnd() != nullptr)
        window->ClientToScreen(&origin);
    return origin;
}

void CV3DUnitColonTools::TraceMatrix()
{
    // The map from voxels to the screen's pixels (projective) each time it changes, for a run
    // under test.
    CVVolumeData* volume = m_view->GetVolume();
    CVMatrix4D toView;
    if (volume == nullptr || !m_view->OverlayMatrix(toView))
        return;
    const CPoint origin = ScreenOrigin();
    CVMatrix4D shift;
    shift.Translate(origin.x, origin.y, 0.0);
    // Read from right to left: voxel to normalised, to view pixel, to screen. With the window at
    // 100, 50, a voxel shown at view pixel 10, 20 comes out at 110, 70.
    const CVMatrix4D m = shift * toView * volume->GetCoordinateConverter()->GetMatrixRVStoNVS();
    // The flag makes sure the first matrix is written even if it equals the initial value of the
    // stored one.
    if (m_traced && m == m_tracedMatrix)
        return;
    m_traced = true;
    m_tracedMatrix = m;
    CString line(L"units3d colon matrix");
    for (const auto& row : m.m)
        for (double v : row) {
            CString number;
            number.Format(L" %.10g", v);
            line += number;
        }
    ZeltoTraceEx(L"%s\n", line.GetString());
}

void CV3DUnitColonTools::TraceDrawn()
{
    // Where the fly-through path went on the screen, for a run under test.
    const CV3DUnitColonPaths::Path* path = m_params != nullptr ? m_params->Paths().FlyPath() : nullptr;
    CVMatrix4D toView;
    if (path == nullptr || m_flying || !m_view->OverlayMatrix(toView))
        return;
    const CPoint origin = ScreenOrigin();
    CString line;
    line.Format(L"units3d colon drawn %d %d", path->id, static_cast<int>(path->points.size()));
    // These are the path's own points, not the finer samples the flight uses, so their number
    // matches the count at the head of the line.
    for (const CVPoint3D<double>& p : path->points) {
        const CVPoint3D<double> q = colonview::Map(toView, p);
        CString xy;
        xy.Format(L" %.2f %.2f", q.x + origin.x, q.y + origin.y);
        line += xy;
    }
    ZeltoTraceEx(L"%s\n", line.GetString());
}
