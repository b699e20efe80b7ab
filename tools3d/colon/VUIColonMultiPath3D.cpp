/*
 * Draws the colon paths of a 3D view with the links between them, and turns mouse gestures into
 * edits that are written both to the child paths and to the view's parameter set. Update receives
 * parameter ids and the current tool. The tool sets m_status, and the mouse handlers, Select and
 * Draw branch on that value. Paths are held as child components, and child order is kept in step
 * with the unit's id list because several methods use one index for both. Gesture state such as
 * m_source, m_target and m_candidates holds child indexes, while m_start and m_popup hold path ids
 * that survive reordering.
 */
#include "colon/VUIColonMultiPath3D.h"
#include "colon/ColonViewMapping.h"

#include "colon/VUIColonCurvePath3D.h"
#include "colon/VUIColonPathBase.h"

#include "Gorvane/GorvaneEntry.h"
#include "Gorvane_MLSupport/VGorvaneMLSupport.h"
#include "Ylvane/XMsgBox.h"
#include "api/framework/ActionGroupIds.h"
#include "api/framework/ColonPathIds.h"
#include "api/framework/IVParameter.h"
#include "api/framework/VMatrix4D.h"
#include "api/host/ObjectIds.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "api/config/VStateVariablesManager.h"
#include "api/host/IVRelationManager.h"
#include "api/render2d/VView.h"
#include "api/framework/VStateVariables.h"
#include "api/render3d/VVolumeObject.h"
#include "api/render3d/VDataUnit.h"
#include "ui/DC.h"
#include "ui/GdiConst.h"
#include "ui/Pen.h"
#include "ui/WinUserConst.h"
#include "ui/SelectedObject.h"
#include "api/framework/MPRParamIds.h"
#include "api/render3d/Viewing3DParamIds.h"
#include "api/render3d/VolumeObjectParamIds.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace colonmultipath {

constexpr unsigned int kLinkAction = 12917;
// Starting value for the nearest-end search, in squared pixels, so an end 1000 pixels away or more
// is never picked. An end 600 across and 800 down gives 360000 + 640000 = 1000000, which is not
// below the limit.
constexpr int kNoTarget = 1000000;
constexpr unsigned int kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

// Packs a bare id into the key that GetParam and SetParam take. Update does the reverse with
// FetchID before it compares ids.
std::uint64_t Id(unsigned int id)
{
    return CVParamIDGen::GenID(CString(), id);
}

} // namespace colonmultipath

CVUIColonMultiPath3D::CVUIColonMultiPath3D() : CVUIComponent(0) {}

CVUIColonMultiPath3D::~CVUIColonMultiPath3D()
{
    RemoveAllComponent();
}

// Gives null for an index out of range and for a child that is not a path, so the -1 from
// FindChild and the {-1, -1} of an empty pick can be passed straight in. Callers test the pointer,
// not the index.
CVUIColonPathBase* CVUIColonMultiPath3D::GetPath(int index)
{
    return index >= 0 && index < GetComponentCount() ? dynamic_cast<CVUIColonPathBase*>(GetComponent(index)) : nullptr;
}

IVParameter* CVUIColonMultiPath3D::RelatedParams(CVComposite* component)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
    auto* root = component != nullptr ? dynamic_cast<CVView*>(component->GetRoot()) : nullptr;
    return relations != nullptr && root != nullptr ? relations->GetParamSet(root, 0) : nullptr;
}

// Looks up the state group named by the component's root view. The action comes back through the
// second output of parameter 1, not through its value, and a result below 2 counts as failure, in
// which case the action must not be used.
bool CVUIColonMultiPath3D::MouseAction(CVComposite* component, DWORD& action)
{
    auto* states = static_cast<CVStateVariablesManager*>(GetViewerObjectUI2(corbant::kViewerStateVariablesManager));
    auto* root = component != nullptr ? dynamic_cast<CVView*>(component->GetRoot()) : nullptr;
    CVStateVariables* group =
        states != nullptr && root != nullptr ? states->GetStateVariable(root->GetStateName()) : nullptr;
    DWORD value = 0;
    return group != nullptr && group->GetParam(1, &value, &action) >= 2;
}

IVParameter* CVUIColonMultiPath3D::Params()
{
    return RelatedParams(this);
}

DWORD CVUIColonMultiPath3D::GetToolAttribute()
{
    DWORD action = 0;
    return MouseAction(this, action) ? action : 0;
}

// Maps the current tool to m_status: 1 edits points, 2 waits for the first end of a link, 4
// selects groups, 5 cuts, 6 leaves the mouse to the seed point, 8 waits for an end to extend, 10
// picks the start. States 3 (link pending) and 9 (extension being pulled) are not set here; they
// are entered during a gesture. With no readable action GetToolAttribute gives 0 and the state
// normally falls back to 0.
void CVUIColonMultiPath3D::SetStatusFromAction()
{
    switch (GetToolAttribute()) {
    case corbant::kColonActionEditPoints:
        m_status = 1;
        break;
    case corbant::kColonActionLink:
        m_status = 2;
        break;
    case corbant::kColonActionSelectGroup:
        m_status = 4;
        break;
    case corbant::kColonActionCut:
        m_status = 5;
        break;
    case corbant::kColonActionSeedPoint:
        m_status = 6;
        break;
    case corbant::kColonActionExtend:
        m_status = 8;
        break;
    case corbant::kColonActionStartPosition:
        // The list must be built before state 10 is in use, as hovering and drawing in that state
        // read m_candidates.
        FindStartPosCandidate();
        m_status = 10;
        break;
    default:
        m_status = 0;
        break;
    }
}

// A link can begin from the tool or from the popup through LinkPath. With the tool still active
// the state returns to 2, ready for another link; otherwise it goes back to idle.
int CVUIColonMultiPath3D::StatusAfterLink()
{
    return GetToolAttribute() == colonmultipath::kLinkAction ? 2 : 0;
}

// Finds a live child by path id. Deleted paths stay in the child list but are passed over here, so
// the id of a deleted path gives -1 just like an unknown one.
int CVUIColonMultiPath3D::FindChild(int pathId, int skipIndex)
{
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIColonPathBase* path = GetPath(i);
        if (i != skipIndex && path != nullptr && path->IsDeleted() == 0 && path->GetID() == pathId)
            return i;
    }
    return -1;
}

bool CVUIColonMultiPath3D::IsShown(int index)
{
    auto* component =
        index >= 0 && index < GetComponentCount() ? dynamic_cast<CVUIComponent*>(GetComponent(index)) : nullptr;
    return component != nullptr && component->IsVisible() != 0;
}

// Keeps the path id rather than a child index, because children may be reordered between opening
// the popup and running its command.
void CVUIColonMultiPath3D::SetPopupTriggerInfo(int pathId, int pointIndex)
{
    m_popup = {pathId, pointIndex};
}

// Gives an unused negative group id. The sign of a group id carries the selection: positive is
// selected, negative is not. With groups 2, -1 and -3 this returns -4 and GetMaxGroupID returns 3.
// Deleted paths are counted too, so their ids are not handed out again while they are still
// children.
int CVUIColonMultiPath3D::GetMinGroupID()
{
    int lowest = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIColonPathBase* path = GetPath(i))
            lowest = std::min(lowest, path->GetPathGroupID());
    return lowest - 1;
}

int CVUIColonMultiPath3D::GetMaxGroupID()
{
    int highest = 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIColonPathBase* path = GetPath(i))
            highest = std::max(highest, path->GetPathGroupID());
    return highest + 1;
}

void CVUIColonMultiPath3D::SendGroup(int group, int pathId)
{
    if (IVParameter* params = Params())
        params->SetParam(colonmultipath::Id(corbant::kColonPathGroup), &group, &pathId);
}

void CVUIColonMultiPath3D::SendLink(const COLON_PATH_END& end, const COLON_PATH_END& other)
{
    COLON_PATH_END value = end, extra = other;
    if (IVParameter* params = Params())
        params->SetParam(colonmultipath::Id(corbant::kColonPathLink), &value, &extra);
}

// Selects or deselects a path by moving its whole group to a fresh id of the other sign. A null
// path means the one the popup was opened on. Selecting a path of group -2 when the highest group
// is 3 moves each live path of group -2 to group 4. Asking for the state the group already has
// changes nothing and returns 0.
int CVUIColonMultiPath3D::SelectPath(unsigned int command, CVUIColonPathBase* path)
{
    if (path == nullptr) {
        path = GetPath(FindChild(m_popup.first));
        if (path == nullptr)
            return 0;
    }
    // The old id is kept in a local because the loop renumbers this path as well. Comparing with
    // the path's current group would stop matching the other members after that.
    const int h = path->GetPathGroupID();
    int group = 0;
    if (command == kSelect && h < 0)
        group = GetMaxGroupID();
    else if (command == kDeselect && h > 0)
        group = GetMinGroupID();
    else
        return 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIColonPathBase* p = GetPath(i);
        if (p == nullptr || p->IsDeleted() != 0 || p->GetPathGroupID() != h)
            continue;
        p->SetPathGroupID(group);
        SendGroup(group, p->GetID());
    }
    return 2;
}

// Follows links from one side of a child and calls visit for each path reached. It returns true
// when the chain runs out, and false when visit stops it or a path comes round a second time.
template <typename Visit>
bool CVUIColonMultiPath3D::WalkChain(int from, int side, Visit visit)
{
    // The unit's records may hold cycles or links to ids it no longer has: a walk must end.
    std::set<int> seen{from};
    CVUIColonPathBase* path = GetPath(from);
    COLON_PATH_END link = path != nullptr ? path->GetPathLinkInfo().Side(side) : COLON_PATH_END();
    while (!link.IsFree()) {
        // A link to an id with no live child is treated like a free end, so the chain counts as
        // finished there.
        const int next = FindChild(link.pathId);
        if (next < 0)
            return true;
        if (!seen.insert(next).second)
            return false;
        if (!visit(next))
            return false;
        // link.end is the end by which the next path is entered, so the walk leaves by the
        // opposite one. A link {B, 0} enters B at its start and goes on from B's end.
        link = GetPath(next)->GetPathLinkInfo().Side(link.end == 0 ? 1 : 0);
    }
    return true;
}

// Tells whether a path may be the target of the pending link. With both ends free it may, with
// both taken it may not. With one end taken, the chain behind that end is searched for the source,
// because joining two ends of the same chain would close a loop. A chain that already loops is
// refused too.
int CVUIColonMultiPath3D::CheckValidLink(int candidate)
{
    CVUIColonPathBase* path = GetPath(candidate);
    if (path == nullptr || !IsShown(candidate))
        return 0;
    const COLON_PATH_LINK_INFO links = path->GetPathLinkInfo();
    if (links.startLink.IsFree() && links.endLink.IsFree())
        return 1;
    if (!links.startLink.IsFree() && !links.endLink.IsFree())
        return 0;
    const int source = m_source.first;
    return WalkChain(candidate, links.startLink.IsFree() ? 1 : 0, [source](int k) { return k != source; }) ? 1 : 0;
}

// Merges the groups of two paths that are being linked. The larger id wins, so selection wins:
// groups -2 and 3 both become 3, while -5 and -2 become -2. Both old ids are read before the loop
// because it overwrites them.
int CVUIColonMultiPath3D::GroupingLinkedPath(int i, int j)
{
    CVUIColonPathBase* a = GetPath(i);
    CVUIColonPathBase* b = GetPath(j);
    if (a == nullptr || b == nullptr)
        return 0;
    const int ga = a->GetPathGroupID(), gb = b->GetPathGroupID();
    const int g = std::max(ga, gb);
    for (int k = 0; k < GetComponentCount(); ++k) {
        CVUIColonPathBase* p = GetPath(k);
        if (p == nullptr || p->IsDeleted() != 0 || (p->GetPathGroupID() != ga && p->GetPathGroupID() != gb))
            continue;
        p->SetPathGroupID(g);
        SendGroup(g, p->GetID());
    }
    return 2;
}

// Splits a group after a link between i and j was cut, so the link records must already be cleared
// when this runs. Paths already in different groups need no change.
int CVUIColonMultiPath3D::PartitionLinkedPath(int i, int j)
{
    CVUIColonPathBase* a = GetPath(i);
    CVUIColonPathBase* b = GetPath(j);
    if (a == nullptr || b == nullptr)
        return 0;
    if (a->GetPathGroupID() != b->GetPathGroupID())
        return 2;
    const auto unlinked = [](CVUIColonPathBase* p) {
        const COLON_PATH_LINK_INFO l = p->GetPathLinkInfo();
        return l.startLink.IsFree() && l.endLink.IsFree();
    };
    // If one of the two paths has no links left, it alone moves to a new group and the rest keep
    // theirs.
    if (unlinked(a)) {
        a->SetPathGroupID(FreshGroup(a->GetPathGroupID()));
        return 2;
    }
    if (unlinked(b)) {
        b->SetPathGroupID(FreshGroup(b->GetPathGroupID()));
        return 2;
    }
    // Both sides still have neighbours, so j and the paths chained behind it take the new id. The
    // cut has just freed one end of j, and the walk starts from the other.
    const int e = FreshGroup(b->GetPathGroupID());
    b->SetPathGroupID(e);
    WalkChain(j, b->GetPathLinkInfo().startLink.IsFree() ? 1 : 0, [this, e](int k) {
        GetPath(k)->SetPathGroupID(e);
        return true;
    });
    return 2;
}

// Frees the end held in m_source, if it is linked, so that it can take a new link. Both records of
// the link are cleared, the partner's and the source's, before the group is split. The candidates
// are rebuilt at the end because freed ends can now be start positions.
void CVUIColonMultiPath3D::LinkInfoChanged()
{
    const int s = m_source.first, a = m_source.second;
    if (CVUIColonPathBase* source = GetPath(s)) {
        COLON_PATH_LINK_INFO links = source->GetPathLinkInfo();
        const COLON_PATH_END side = links.Side(a);
        if (!side.IsFree()) {
            const int partnerIndex = FindChild(side.pathId, s);
            if (CVUIColonPathBase* partner = GetPath(partnerIndex)) {
                COLON_PATH_LINK_INFO theirs = partner->GetPathLinkInfo();
                // The partner's record names the source end, so this reports the source end as
                // free. It must be sent before the next line clears the record. The later call
                // with side reports the partner end.
                SendLink(theirs.Side(side.end), COLON_PATH_END());
                theirs.Side(side.end) = COLON_PATH_END();
                partner->SetPathLinkInfo(theirs);
            }
            SendLink(side, COLON_PATH_END());
            links.Side(a) = COLON_PATH_END();
            source->SetPathLinkInfo(links);
            PartitionLinkedPath(s, partnerIndex);
        }
    }
    FindStartPosCandidate();
}

// Completes the pending link. Each path's record gets the other's end, so the link can be followed
// from both sides, and the two groups become one. Without a target it returns 0 and leaves the
// link pending.
int CVUIColonMultiPath3D::SetParamLink()
{
    CVUIColonPathBase* s = GetPath(m_source.first);
    CVUIColonPathBase* t = GetPath(m_target.first);
    if (s == nullptr || t == nullptr)
        return 0;
    const COLON_PATH_END from{s->GetID(), m_source.second};
    const COLON_PATH_END to{t->GetID(), m_target.second};
    COLON_PATH_LINK_INFO sl = s->GetPathLinkInfo();
    sl.Side(from.end) = to;
    s->SetPathLinkInfo(sl);
    COLON_PATH_LINK_INFO tl = t->GetPathLinkInfo();
    tl.Side(to.end) = from;
    t->SetPathLinkInfo(tl);
    GroupingLinkedPath(m_source.first, m_target.first);
    SendLink(from, to);
    m_status = StatusAfterLink();
    // The picks are cleared after grouping, which still needs both indexes.
    m_source = m_target = {-1, -1};
    FindStartPosCandidate();
    return 2;
}

// Starts a link from the popup. Point 0 stands for the path's start and any other point for its
// end. The state goes straight to 3, as the source is already known.
int CVUIColonMultiPath3D::LinkPath()
{
    const int index = FindChild(m_popup.first);
    if (index < 0)
        return 2;
    m_source = {index, m_popup.second == 0 ? 0 : 1};
    m_target = {-1, -1};
    LinkInfoChanged();
    m_status = 3;
    return 2;
}

CPoint CVUIColonMultiPath3D::EndPoint(int index, int end)
{
    CVUIColonPathBase* path = GetPath(index);
    if (path == nullptr)
        return CPoint(0, 0);
    return end == 0 ? path->GetStartPoint() : path->GetEndPoint();
}

// Picks the first path end within one pixel of the mouse on both axes, in child order. The old
// target is dropped as well, so a new link starts without one.
int CVUIColonMultiPath3D::SelectLinkCandidate1(POINT point)
{
    m_source = m_target = {-1, -1};
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIColonPathBase* path = GetPath(i);
        if (path == nullptr || path->IsDeleted() != 0)
            continue;
        for (int end = 0; end < 2; ++end) {
            const CPoint p = EndPoint(i, end);
            if (std::abs(p.x - point.x) <= 1 && std::abs(p.y - point.y) <= 1) {
                m_source = {i, end};
                return 2;
            }
        }
    }
    return 0;
}

// Picks the free end nearest to the mouse as the link target, leaving out the source path, paths
// refused by CheckValidLink and the end where the fly-through starts, which has to stay unlinked.
int CVUIColonMultiPath3D::SelectLinkCandidate2(POINT point)
{
    m_target = {-1, -1};
    long long best = colonmultipath::kNoTarget;
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIColonPathBase* path = GetPath(i);
        if (i == m_source.first || path == nullptr || path->IsDeleted() != 0 || CheckValidLink(i) == 0)
            continue;
        const COLON_PATH_LINK_INFO links = path->GetPathLinkInfo();
        for (int end = 0; end < 2; ++end) {
            if (!links.Side(end).IsFree() || (path->GetID() == m_start.pathId && (end == 0) == (m_start.end == 0)))
                continue;
            const CPoint p = EndPoint(i, end);
            // The 1LL factor makes the products 64-bit, so the squares of large offsets do not
            // overflow.
            const long long d = 1LL * (p.x - point.x) * (p.x - point.x) + 1LL * (p.y - point.y) * (p.y - point.y);
            if (d < best) {
                best = d;
                m_target = {i, end};
            }
        }
    }
    // With no end to offer, link mode is dropped rather than left waiting for a target.
    if (m_target.first < 0)
        m_status = 0;
    return 2;
}

// Lists the unlinked ends of live paths as possible start positions. Entries are child indexes, so
// the list has to be rebuilt when links change.
void CVUIColonMultiPath3D::FindStartPosCandidate()
{
    m_candidates.clear();
    for (int i = 0; i < GetComponentCount(); ++i) {
        CVUIColonPathBase* path = GetPath(i);
        if (path == nullptr || path->IsDeleted() != 0)
            continue;
        const COLON_PATH_LINK_INFO links = path->GetPathLinkInfo();
        if (links.startLink.IsFree())
            m_candidates.emplace_back(i, 0);
        if (links.endLink.IsFree())
            m_candidates.emplace_back(i, 1);
    }
}

// Writes links, groups and start to the unit as arrays in child order, sized by the unit's own
// path count. Positions without a child send default links and group 0.
int CVUIColonMultiPath3D::SyncPathToParam()
{
    IVParameter* params = Params();
    int n = 0;
    if (params == nullptr || params->GetParam(colonmultipath::Id(corbant::kColonPathCount), &n, nullptr) < 2 || n <= 0)
        return 0;
    std::vector<COLON_PATH_LINK_INFO> links(static_cast<std::size_t>(n));
    std::vector<int> groups(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        if (CVUIColonPathBase* path = GetPath(i)) {
            links[static_cast<std::size_t>(i)] = path->GetPathLinkInfo();
            groups[static_cast<std::size_t>(i)] = path->GetPathGroupID();
        }
    params->SetParam(colonmultipath::Id(corbant::kColonPathLinks), links.data(), &n);
    params->SetParam(colonmultipath::Id(corbant::kColonPathGroups), groups.data(), &n);
    COLON_PATH_END start = m_start;
    params->SetParam(colonmultipath::Id(corbant::kColonPathStart), &start, nullptr);
    // Sent after the data, because Update answers this id by rebuilding the children from the
    // unit.
    params->SetParam(colonmultipath::Id(corbant::kColonPathSynced), nullptr, nullptr);
    return 2;
}

int CVUIColonMultiPath3D::CutFromUnit()
{
    IVParameter* params = Params();
    int side = 0;
    int where[2] = {-1, -1};
    if (params == nullptr || params->GetParam(colonmultipath::Id(corbant::kColonPathCut), &side, where) < 2)
        return 0;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (CVUIColonPathBase* path = GetPath(i); path != nullptr && path->GetID() == where[0])
            return path->CutPath(side, where[1]);
    return 0;
}

// Handles colon notifications itself and passes the rest to the children through the base class.
// Without a parameter set nothing is handled, not even the ids that need no data.
int CVUIColonMultiPath3D::Update(CVSubject* subject, std::uint64_t packedId)
{
    if (Params() == nullptr)
        return 0;
    switch (CVParamIDGen::FetchID(packedId)) {
    case 9:
        RemoveAllComponent();
        return 2;
    case corbant::kActionGroupColon:
        SetStatusFromAction();
        return CVUIComponent::Update(subject, packedId);
    case corbant::kColonPathArrived:
        UpdateData();
        return 0;
    case corbant::kColonPathCut:
        return CutFromUnit();
    case corbant::kColonPathSyncAsked:
        return SyncPathToParam();
    case corbant::kColonPathSynced: {
        const int result = SyncPathFromParam();
        m_status = 0;
        return result;
    }
    case corbant::kColonPathsUpdated:
        m_status = 0;
        return CVUIComponent::Update(subject, packedId);
    default:
        return CVUIComponent::Update(subject, packedId);
    }
}

// Begins a gesture according to m_status. State 6 ignores the press. In state 3 the press is taken
// but has no effect, since the link is made on release.
int CVUIColonMultiPath3D::StartDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == 6)
        return 0;
    if (m_status == 3)
        return 2;
    const bool left = (flags & MK_LBUTTON) != 0;
    if (left && m_status == 4)
        return SelectByMouse();
    if (left && m_status == 5 && m_hoveredPath != 0)
        return DeleteHovered(flags, point);
    if (left && m_status == 8) {
        if (GetPath(m_extension.first) == nullptr)
            return 0;
        m_status = 9;
        return 0;
    }
    if (left && m_status == 10) {
        if (m_chosen >= 0 && m_chosen < static_cast<int>(m_candidates.size())) {
            // Setting the start changes m_start and nothing else here; SyncPathToParam is what
            // sends it to the unit.
            const auto [index, end] = m_candidates[static_cast<std::size_t>(m_chosen)];
            CVUIColonPathBase* path = GetPath(index);
            if (path != nullptr && path->IsDeleted() == 0)
                m_start = {path->GetID(), end};
        }
        return 0;
    }
    if (m_status != 2 || !left)
        return CVUIComponent::StartDragging(flags, point);
    CVUIColonPathBase* source = GetPath(m_source.first);
    if (source == nullptr)
        return 0;
    // The end where the fly-through starts may not be linked, so the user gets a message and the
    // state stays 2. Ends are compared as zero or non-zero.
    if (source->GetID() == m_start.pathId && (m_source.second == 0) == (m_start.end == 0)) {
        CXMsgBox box(CVGorvaneMLSupport::GetString(5), 0, nullptr);
        box.DoModal();
        return 0;
    }
    LinkInfoChanged();
    m_status = 3;
    return 2;
}

int CVUIColonMultiPath3D::SelectByMouse()
{
    int result = 0;
    for (int i = 0; i < GetComponentCount(); ++i) {
        auto* c = dynamic_cast<CVUIComponent*>(GetComponent(i));
        CVUIColonPathBase* path = GetPath(i);
        if (c == nullptr || path == nullptr)
            break;
        if (c->IsSelected() == 4)
            result = SelectPath(path->GetPathGroupID() >= 0 ? kDeselect : kSelect, path);
    }
    return result;
}

// Deletes the hovered path by asking the unit and then reading back whether it agreed; on a
// refusal the child is left as it was. A deleted child is marked, not removed, which keeps child
// indexes in line with the unit's list.
int CVUIColonMultiPath3D::DeleteHovered(unsigned int flags, POINT* point)
{
    const int index = FindChild(m_hoveredPath);
    auto* c = index >= 0 ? dynamic_cast<CVUIComponent*>(GetComponent(index)) : nullptr;
    IVParameter* params = Params();
    if (c == nullptr || params == nullptr || c->IsSelected() == 3)
        return CVUIComponent::StartDragging(flags, point);
    CVUIColonPathBase* path = GetPath(index);
    int id = path->GetID();
    params->SetParam(colonmultipath::Id(corbant::kColonPathDelete), &id, nullptr);
    int deleted = 0;
    params->GetParam(colonmultipath::Id(corbant::kColonPathDelete), &deleted, &id);
    if (deleted == 0)
        return 2;
    path->SetDeleted(1);
    if (id != m_start.pathId)
        return 2;
    int n = 0;
    params->GetParam(colonmultipath::Id(corbant::kColonPathCount), &n, nullptr);
    // std::max keeps a negative count from turning into a huge vector size.
    std::vector<int> ids(static_cast<std::size_t>(std::max(n, 0)), -1);
    if (n <= 0 || params->GetParam(colonmultipath::Id(corbant::kColonPathIds), ids.data(), nullptr) < 2)
        return 2;
    // The deleted path held the start, so the search for a default begins anew over the unit's
    // remaining paths. Index k is used for both the id array and the child, which relies on the
    // order ReorderByUnit sets up.
    ResetDefaultSearch();
    for (int k = 0; k < n; ++k) {
        int other = ids[static_cast<std::size_t>(k)];
        int gone = 0;
        params->GetParam(colonmultipath::Id(corbant::kColonPathDelete), &gone, &other);
        if (gone == 0)
            SearchDefaultPath(other, GetPath(k));
    }
    return 2;
}

// Lets the children track the mouse, then records the first live path that is hit; 0 in
// m_hoveredPath means none. If the children report no change but the hit moved to another child,
// it returns 1 so that the change is not lost.
int CVUIColonMultiPath3D::HoverTracking(unsigned int flags, POINT* point)
{
    const auto firstHit = [this](bool skipDeleted) {
        for (int i = 0; i < GetComponentCount(); ++i) {
            CVUIColonPathBase* path = GetPath(i);
            auto* c = dynamic_cast<CVUIComponent*>(GetComponent(i));
            if (c != nullptr && c->IsSelected() != 0 && !(skipDeleted && (path == nullptr || path->IsDeleted() != 0)))
                return i;
        }
        return -1;
    };
    const int before = firstHit(false);
    m_hoveredGroup = m_hoveredPath = 0;
    const int result = CVUIComponent::Dragging(flags, point);
    const int now = firstHit(true);
    if (CVUIColonPathBase* path = GetPath(now)) {
        m_hoveredGroup = path->GetPathGroupID();
        m_hoveredPath = path->GetID();
    }
    return result > 0 || now == before ? result : 1;
}

// Takes the first live end within three pixels on both axes. Start and current point are both set
// to that end, so a click without movement gives a zero-length extension, which FinishExtension
// ignores. It returns 1 when the choice differs from the last one.
int CVUIColonMultiPath3D::ChooseExtensionEnd(POINT point)
{
    const std::pair<int, int> before = m_extension;
    m_extension = {-1, -1};
    for (int i = 0; i < GetComponentCount() && m_extension.first < 0; ++i) {
        CVUIColonPathBase* path = GetPath(i);
        if (path == nullptr || path->IsDeleted() != 0)
            continue;
        for (int end = 0; end < 2; ++end) {
            const CPoint p = EndPoint(i, end);
            if (std::abs(p.x - point.x) <= 3 && std::abs(p.y - point.y) <= 3) {
                m_extension = {i, end};
                m_extensionStart = m_extensionCurrent = p;
                break;
            }
        }
    }
    return m_extension != before ? 1 : 0;
}

int CVUIColonMultiPath3D::ChooseCandidate(POINT point)
{
    const int before = m_chosen;
    m_chosen = -1;
    for (std::size_t k = 0; k < m_candidates.size(); ++k) {
        const auto [index, end] = m_candidates[k];
        CVUIColonPathBase* path = GetPath(index);
        if (path == nullptr || path->IsDeleted() != 0)
            continue;
        const CPoint p = EndPoint(index, end);
        if (std::abs(p.x - point.x) <= 3 && std::abs(p.y - point.y) <= 3) {
            m_chosen = static_cast<int>(k);
            break;
        }
    }
    return m_chosen != before ? 1 : 0;
}

// Turns the release pixel into a lumen centre and sends it to the unit with the path id and the
// end to extend. If that succeeds, the state returns to 8 for the next extension.
int CVUIColonMultiPath3D::FinishExtension(POINT point)
{
    m_extensionCurrent = point;
    if (m_extensionCurrent == m_extensionStart)
        return 0;
    CVUIColonPathBase* path = GetPath(m_extension.first);
    IVParameter* params = Params();
    CVPoint3D<double> centre;
    if (path == nullptr || params == nullptr || FindLumenCenter(m_extensionCurrent, centre) == 0)
        return 0;
    COLON_PATH_EXTENSION extension{path->GetID(), m_extension.second, centre.x, centre.y, centre.z};
    params->SetParam(colonmultipath::Id(corbant::kColonPathExtend), &extension, nullptr);
    m_status = 8;
    return 2;
}

int CVUIColonMultiPath3D::Dragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == 6)
        return 0;
    const bool left = (flags & MK_LBUTTON) != 0;
    switch (m_status) {
    case 3:
        // While a button is down the target is frozen, so movement between press and release
        // cannot switch the link to another end.
        return (flags & colonmultipath::kButtons) != 0 ? 2 : SelectLinkCandidate2(*point);
    case 2:
        if (left)
            return 2;
        if (SelectLinkCandidate1(*point) == 2)
            return 2;
        break;
    case 8:
        return left ? 2 : ChooseExtensionEnd(*point);
    case 9:
        if (!left)
            return 0;
        m_extensionCurrent = *point;
        return 2;
    case 10: {
        if (left)
            return 2;
        const int changed = ChooseCandidate(*point);
        // HoverTracking runs even when the candidate changed, because it also refreshes the
        // hovered path.
        return std::max(changed, HoverTracking(flags, point));
    }
    default:
        break;
    }
    return HoverTracking(flags, point);
}

int CVUIColonMultiPath3D::EndDragging(unsigned int flags, POINT* point)
{
    if (point == nullptr || m_status == 6)
        return 0;
    const bool left = (flags & MK_LBUTTON) != 0;
    // The release of the click that chose the source also lands here. There is no target yet at
    // that point, so SetParamLink returns 0 and the link stays pending until a later click.
    if (left && m_status == 3)
        return SetParamLink();
    if (left && m_status == 2)
        return m_source.first >= 0 ? 2 : 0;
    if (left && m_status == 9)
        return FinishExtension(*point);
    if (left && m_status == 10)
        return m_chosen >= 0 ? 2 : 0;
    return CVUIComponent::EndDragging(flags, point);
}

// In the gesture states the component answers for itself, without asking the children, so they
// cannot take over the mouse from the current tool.
int CVUIColonMultiPath3D::Select(POINT* point)
{
    switch (m_status) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
        return 3;
    case 6:
        return 0;
    default:
        return CVUIComponent::Select(point);
    }
}

int CVUIColonMultiPath3D::KeyDown(unsigned int key, unsigned int repeat, unsigned int flags)
{
    // Key 27 is Escape and gives up a pending link. The source end was already freed when the link
    // began, and it stays free.
    if (m_status == 3 && key == 27) {
        m_status = StatusAfterLink();
        return 2;
    }
    return CVUIComponent::KeyDown(key, repeat, flags);
}

// Draws a line for each link between two shown paths, with the pen Draw has selected. Each pair is
// visited once and the lower-indexed path's record is read, which is enough because SetParamLink
// writes a link into both records.
void CVUIColonMultiPath3D::DrawLinks(CDC* dc)
{
    const int n = GetComponentCount();
    for (int i = 0; i < n; ++i) {
        CVUIColonPathBase* a = GetPath(i);
        if (a == nullptr || a->IsDeleted() != 0 || !IsShown(i))
            continue;
        const COLON_PATH_LINK_INFO links = a->GetPathLinkInfo();
        for (int j = i + 1; j < n; ++j) {
            CVUIColonPathBase* b = GetPath(j);
            if (b == nullptr || b->IsDeleted() != 0 || !IsShown(j))
                continue;
            for (int side = 0; side < 2; ++side) {
                const COLON_PATH_END link = links.Side(side);
                if (link.pathId != b->GetID())
                    continue;
                dc->MoveTo(EndPoint(i, side));
                dc->LineTo(EndPoint(j, link.end == 0 ? 0 : 1));
            }
        }
    }
    if (m_status == 3 && GetPath(m_source.first) != nullptr && GetPath(m_target.first) != nullptr) {
        CPen pending(PS_DOT, 1, RGB(255, 80, 255));
        // Locals are destroyed in reverse order, so penScope ends before the pen it selected.
        // Swapping the two lines would delete a pen while it may still be selected.
        const CSelectedObject penScope(dc->GetSafeHdc(), pending.GetSafeHandle());
        dc->MoveTo(EndPoint(m_source.first, m_source.second));
        dc->LineTo(EndPoint(m_target.first, m_target.second));
    }
}

void CVUIColonMultiPath3D::DrawStart(CDC* dc)
{
    if (m_status == 10)
        for (const auto& [index, end] : m_candidates) {
            CVUIColonPathBase* path = GetPath(index);
            if (path == nullptr || path->IsDeleted() != 0 || !IsShown(index))
                continue;
            const CPoint p = EndPoint(index, end);
            // The square is centred on the end: for a point at 100, 50 it covers 4 by 4 pixels
            // from 98, 48.
            dc->FillSolidRect(p.x - 2, p.y - 2, 4, 4, RGB(255, 128, 255));
        }
    const int start = FindChild(m_start.pathId);
    if (start < 0)
        return;
    const CPoint p = EndPoint(start, m_start.end == 0 ? 0 : 1);
    const COLORREF old = dc->SetTextColor(RGB(255, 255, 255));
    dc->TextOut(p.x + 5, p.y - 5, CString(L"S"));
    dc->SetTextColor(old);
}

int CVUIColonMultiPath3D::Draw(CDC* dc)
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (dc == nullptr || GetComponentCount() == 0 || m_visible == 0 || (root != nullptr && root->GetBatchMode() != 0))
        return 0;
    // The children are drawn first, so links and start marks lie on top of the paths.
    CVUIComponent::Draw(dc);
    // With a transparent background the gaps of the dotted pens and the area around the S leave
    // the picture visible. The old mode is restored at the end.
    const int mode = dc->SetBkMode(TRANSPARENT);
    CPen dotted(PS_DOT, 1, RGB(0, 255, 255));
    // Created before penScope so that it outlives it; the pen is selected below without a scope of
    // its own.
    CPen extension(PS_DOT, 1, RGB(255, 255, 255));
    const CSelectedObject penScope(dc->GetSafeHdc(), dotted.GetSafeHandle());
    DrawLinks(dc);
    DrawStart(dc);
    if (m_status == 9) {
        dc->SelectObject(&extension);
        dc->MoveTo(m_extensionStart);
        dc->LineTo(m_extensionCurrent);
    }
    dc->SetBkMode(mode);
    return 2;
}

// Asks the volume object for the lumen centre under a pixel of this view. xyz carries the pixel in
// and the 3D point out. out is written even when the lookup gives 0, so callers must test the
// result before using it.
int CVUIColonMultiPath3D::FindLumenCenter(CPoint point, CVPoint3D<double>& out)
{
    auto* relations = static_cast<IVRelationManager*>(GetViewerObjectUI2(corbant::kViewerRelationManager));
    auto* root = dynamic_cast<CVView*>(GetRoot());
    IVParameter* params = Params();
    auto* unit =
        relations != nullptr && root != nullptr ? dynamic_cast<CVDataUnit*>(relations->GetData(root, 0)) : nullptr;
    CVVolumeObject* object = unit != nullptr ? unit->GetVolumeObject() : nullptr;
    if (params == nullptr || object == nullptr)
        return 0;
    double xyz[3] = {static_cast<double>(point.x), static_cast<double>(point.y), 0.0};
    const int found = object->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kVolObjRayPointD, 0), xyz, params);
    out = CVPoint3D<double>(xyz[0], xyz[1], xyz[2]);
    return found;
}

// Maps the point through the inverse of the 3D view matrix and makes it the centre of MPR planes
// 0, 1 and 2, setting each unit's plane number first.
int CVUIColonMultiPath3D::ChangeObliqueCenter(CVPoint3D<double> point)
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    CVMatrix4D toView;
    params->GetParam(CVParamIDGen::GenID(CString(), 0, corbant::kViewing3DMatrix, 0), &toView, nullptr);
    const CVPoint3D<double> v = colonview::Map(toView.Inverse(), point);
    for (int k = 0; k < 3; ++k) {
        int plane = k;
        params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), k, corbant::kMPRPlaneNumber, 0), &plane, nullptr);
        double centre[3] = {v.x, v.y, v.z};
        params->SetParam(CVParamIDGen::GenID(CString(L"MPR"), k, corbant::kMPRPlaneCentre, 0), centre, nullptr);
    }
    return 1;
}

void CVUIColonMultiPath3D::ResetDefaultSearch()
{
    m_lowestEndY = 0;
    m_defaultPathId = -1;
}

// Needs a CVView as root and gives null without one, which both callers check.
CVUIColonPathBase* CVUIColonMultiPath3D::AddPath(_COLON_PATH_INFO& info)
{
    auto* root = dynamic_cast<CVView*>(GetRoot());
    if (root == nullptr)
        return nullptr;
    auto* path = new CVUIColonCurvePath3D(root);
    AddComponent(path);
    path->SetPathInfo(&info);
    return path;
}

// Takes in one path that the unit has just announced. With display switched off the component
// hides itself and does not fetch the path.
int CVUIColonMultiPath3D::UpdateData()
{
    IVParameter* params = Params();
    if (params == nullptr)
        return 0;
    int display = 0;
    params->GetParam(colonmultipath::Id(corbant::kColonPathDisplay), &display, nullptr);
    if (display == 0) {
        m_visible = 0;
        return 0;
    }
    m_visible = 1;
    int count = 0;
    params->GetParam(colonmultipath::Id(corbant::kColonPathCount), &count, nullptr);
    // A count of 1 while children exist means the unit has begun a new set, so the old children
    // and the old default are dropped.
    if (count == 1 && GetComponentCount() > 0) {
        RemoveAllComponent();
        ResetDefaultSearch();
    }
    _COLON_PATH_INFO info;
    if (params->GetParam(colonmultipath::Id(corbant::kColonPathArrived), &info, nullptr) < 2)
        return 0;
    if (info.kind == 0) {
        CVUIColonPathBase* path = AddPath(info);
        if (path != nullptr) {
            // A new path starts in an unselected group of its own.
            const int group = GetMinGroupID();
            path->SetPathGroupID(group);
            SendGroup(group, path->GetID());
            int points = 0;
            int id = path->GetID();
            params->GetParam(colonmultipath::Id(corbant::kColonPathPointCount), &points, &id);
            // Short paths cannot become the default start: 101 points are enough, 100 are not.
            if (points > 100)
                SearchDefaultPath(id, path);
        }
    }
    ReorderByUnit();
    return 0;
}

// Brings the children into the order of the unit's id list by selection. With unit ids 7, 4, 9 and
// children 4, 7, 9, position 0 finds id 7 at index 1 and calls ReplaceComponent(0, 1). Positions
// before i are settled and are not searched again.
void CVUIColonMultiPath3D::ReorderByUnit()
{
    IVParameter* params = Params();
    int n = 0;
    if (params == nullptr || params->GetParam(colonmultipath::Id(corbant::kColonPathCount), &n, nullptr) < 2 || n <= 0)
        return;
    std::vector<int> ids(static_cast<std::size_t>(n), -1);
    if (params->GetParam(colonmultipath::Id(corbant::kColonPathIds), ids.data(), nullptr) < 2)
        return;
    for (int i = 0; i < n && GetPath(i) != nullptr; ++i) {
        int j = i;
        while (GetPath(j) != nullptr && GetPath(j)->GetID() != ids[static_cast<std::size_t>(i)] && j < n - 1)
            ++j;
        if (j != i && GetPath(j) != nullptr)
            ReplaceComponent(i, j);
    }
}

// Keeps the path end lowest on the screen as the default start, where y grows downwards, across
// calls since ResetDefaultSearch. From 0, a path with its start at y 300 and its end at 420 first
// takes 300, then 420, so its end becomes the start position. A later path with ends at 400 and
// 410 changes nothing.
void CVUIColonMultiPath3D::SearchDefaultPath(int pathId, CVUIColonPathBase* path)
{
    if (path == nullptr)
        return;
    int side = -1;
    if (path->GetStartPoint().y > m_lowestEndY) {
        m_lowestEndY = path->GetStartPoint().y;
        side = 0;
    }
    if (path->GetEndPoint().y > m_lowestEndY) {
        m_lowestEndY = path->GetEndPoint().y;
        side = 1;
    } else if (side < 0) {
        return;
    }
    m_start = {pathId, side};
    SelectPath(kSelect, path);
    // The earlier default is found again by its id: the children may have been reordered.
    if (m_defaultPathId != -1 && m_defaultPathId != pathId)
        if (CVUIColonPathBase* earlier = GetPath(FindChild(m_defaultPathId)))
            SelectPath(kDeselect, earlier);
    m_defaultPathId = pathId;
}

// Throws away the children and builds them again from the unit's records. Group ids are taken as
// stored, so nothing is sent back. A path whose record cannot be read is skipped.
int CVUIColonMultiPath3D::SyncPathFromParam()
{
    RemoveAllComponent();
    IVParameter* params = Params();
    int n = 0;
    if (params == nullptr || params->GetParam(colonmultipath::Id(corbant::kColonPathCount), &n, nullptr) < 2 || n <= 0)
        return 2;
    std::vector<int> ids(static_cast<std::size_t>(n), -1);
    if (params->GetParam(colonmultipath::Id(corbant::kColonPathIds), ids.data(), nullptr) < 2)
        return 0;
    for (int k = 0; k < n; ++k) {
        _COLON_PATH_INFO info;
        info.pathId = ids[static_cast<std::size_t>(k)];
        if (params->GetParam(colonmultipath::Id(corbant::kColonPath), &info, nullptr) < 2)
            continue;
        if (k == 0)
            m_start = {info.pathId, 0};
        if (CVUIColonPathBase* path = AddPath(info))
            path->SetPathGroupID(info.groupId);
    }
    return 2;
}
