// The colon path records and path base, and the path set over paths of known ends: groups,
// linking with the mouse, unlinking, chains that must stay free of cycles (also when the
// unit's records hold cycles or dangling links), the sync to the unit, its cuts and the
// drawing of links and start.
#include "colon/ColonPathInfo.h"
#include "colon/VUIColonMultiPath3D.h"
#include "colon/VUIColonPathBase.h"
#include "tool3d_demo/ToolHost.h"

#include "api/framework/VCurve.h"
#include "api/framework/VFreehandLine.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParameter.h"
#include "ui/Bitmap.h"
#include "ui/DC.h"
#include "ui/WinUserConst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace colonpathsettest {

// A path of two known ends; its hit part is set by the test.
class TestPath : public CVUIComponent, public CVUIColonPathBase {
public:
    // The group is set on its own because SetPathInfo does not take it over from the record.
    TestPath(int id, int group, CPoint start, CPoint end) : CVUIComponent(0), start(start), end(end)
    {
        _COLON_PATH_INFO info;
        info.pathId = id;
        SetPathInfo(&info);
        SetPathGroupID(group);
    }
    CPoint GetStartPoint() override { return start; }
    CPoint GetEndPoint() override { return end; }
    // Notes the order and reports success, but leaves start and end alone, so a test can check
    // what was asked without its points moving.
    int CutPath(int side, int index) override
    {
        cuts.emplace_back(side, index);
        return 2;
    }
    int IsSelected() override { return hit; }
    int Draw(CDC* dc) override
    {
        dc->MoveTo(start);
        dc->LineTo(end);
        return 2;
    }
    CPoint start, end;
    // Handed out by IsSelected: 4 stands for a hit on the line, 3 for one on a control point and 0
    // for none.
    int hit = 0;
    std::vector<std::pair<int, int>> cuts;
};

// The colon unit's parameters: the answers the set reads and every write it makes.
class Unit : public CVParameter {
public:
    // The integers are copied out of the caller's memory, which need not outlive the call. For ids
    // that SetParam does not decode both lists stay empty, but the write is still noted.
    struct Write {
        unsigned int id;
        std::vector<int> value;
        std::vector<int> extra;
    };
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == 37126 && value != nullptr) {
            *static_cast<int*>(value) = count;
            return 2;
        }
        // extra brings the path id in, and value takes back whether the unit has deleted that
        // path.
        if (param == 37143 && value != nullptr && extra != nullptr) {
            *static_cast<int*>(value) = deletes.count(*static_cast<int*>(extra)) != 0 ? 1 : 0;
            return 2;
        }
        // No buffer length is passed, so ids must not be longer than the count the caller sized
        // its buffer by; tests that change one set the other with it.
        if (param == 37127 && value != nullptr && idsReadable) {
            std::copy(ids.begin(), ids.end(), static_cast<int*>(value));
            return 2;
        }
        if (param == 37113 && value != nullptr) {
            *static_cast<int*>(value) = display;
            return 2;
        }
        // Fills in nothing but the kind, which is enough to make the set see a record that is not
        // a curve.
        if (param == 37102 && value != nullptr && newKind >= 0) {
            static_cast<_COLON_PATH_INFO*>(value)->kind = newKind;
            return 2;
        }
        // value receives the side, while extra receives the path id and the point index.
        if (param == 37129 && value != nullptr && extra != nullptr) {
            *static_cast<int*>(value) = cut[0];
            static_cast<int*>(extra)[0] = cut[1];
            static_cast<int*>(extra)[1] = cut[2];
            return 2;
        }
        return 0;
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        Write w{param, {}, {}};
        // A null pointer gives an empty list, and so does a count of 0, whatever the pointer.
        const auto ints = [](void* p, int n) {
            return p != nullptr ? std::vector<int>(static_cast<int*>(p), static_cast<int*>(p) + n) : std::vector<int>();
        };
        // Two pairs of path id and end: the end being linked and the one it is linked to, or {-1,
        // -1} to free it.
        if (param == 37132) {
            w.value = ints(value, 2);
            w.extra = ints(extra, 2);
        } else if (param == 37142 || param == 37130) {
            // 37142 brings a group and, in extra, the path id; 37130 brings the start as path id
            // and end, with no extra.
            w.value = ints(value, param == 37130 ? 2 : 1);
            w.extra = ints(extra, param == 37130 ? 0 : 1);
        } else if (param == 37143) {
            w.value = ints(value, 1);
            // A refused deletion still returns 2, as the write itself was taken. The refusal shows
            // when 37143 is read back and answers 0.
            if (acceptDelete)
                deletes.insert(w.value[0]);
        } else if (param == 37133) {
            // Four integers for each path, its start link and then its end link, with the count of
            // paths in extra.
            w.value = ints(value, 4 * *static_cast<int*>(extra));
        } else if (param == 37134) {
            w.value = ints(value, *static_cast<int*>(extra));
        }
        // Every write is kept in order, decoded or not, so a test can also check which one came
        // last.
        writes.push_back(w);
        return 2;
    }
    std::vector<Write> Of(unsigned int id) const
    {
        std::vector<Write> out;
        for (const Write& w : writes)
            if (w.id == id)
                out.push_back(w);
        return out;
    }
    // Kept apart from ids, so that a test can change what the unit reports without touching the
    // paths in the set.
    int count = 0;
    int cut[3] = {0, 0, 0};
    std::vector<int> ids;
    bool idsReadable = true;
    int display = 0;
    int newKind = -1;  // the kind of the record 37102 answers; none below 0
    std::set<int> deletes;
    bool acceptDelete = true;
    std::vector<Write> writes;
};

class SetBed {
public:
    SetBed() : view(CString(L"Colon"), 1, 5)
    {
        host.relations.entries.push_back({&view, nullptr, &unit, nullptr, nullptr, nullptr});
        set = new CVUIColonMultiPath3D();
        view.AddComponent(set);
        CRect place(0, 0, 400, 400);
        view.SetPosition(&place, 0);
    }
    // The entry holds the addresses of view and unit, which are destroyed before host, so it is
    // cleared first.
    ~SetBed() { host.relations.entries.clear(); }
    // Keeps the unit's count and id list in step with the set. A test that wants them to differ
    // changes them afterwards.
    TestPath* Add(int id, int group, CPoint start, CPoint end)
    {
        auto* path = new TestPath(id, group, start, end);
        set->AddComponent(path);
        unit.count = set->GetComponentCount();
        unit.ids.push_back(id);
        return path;
    }
    static void Link(TestPath* a, int aEnd, TestPath* b, int bEnd)
    {
        // A link is stored at both ends, each naming the other. Both records are read, changed and
        // written back whole, so a and b must be different paths, or the second write would undo
        // the first. The unit is not told.
        COLON_PATH_LINK_INFO la = a->GetPathLinkInfo(), lb = b->GetPathLinkInfo();
        la.Side(aEnd) = {b->GetID(), bEnd};
        lb.Side(bEnd) = {a->GetID(), aEnd};
        a->SetPathLinkInfo(la);
        b->SetPathLinkInfo(lb);
    }
    void Action(DWORD action)
    {
        tool3d::ToolGroup& group = host.Group(L"Colon");
        group.group = 12900;
        group.action = action;
        // The notice goes straight to the set; the group must already hold the action, which is
        // read from there.
        set->Update(nullptr, CVParamIDGen::GenID(CString(), 12900));
    }
    void Move(CPoint p, unsigned int flags = 0)
    {
        POINT q = p;
        // Sent to the set itself, not through the view, so the point need not lie on a path; what
        // is hit comes from the hit value of the paths.
        set->Dragging(flags, &q);
    }
    int Press(CPoint p)
    {
        POINT q = p;
        return set->StartDragging(MK_LBUTTON, &q);
    }
    int Release(CPoint p)
    {
        POINT q = p;
        return set->EndDragging(MK_LBUTTON, &q);
    }

    tool3d::ToolHost host;
    tool3d::HostView view;
    Unit unit;
    CVUIColonMultiPath3D* set = nullptr;
};

} // namespace colonpathsettest

using namespace colonpathsettest;

TEST(ColonPathRecords, DefaultsAndOwnership)
{
    const COLON_PATH_LINK_INFO links;
    EXPECT_EQ(links.startLink, (COLON_PATH_END{-1, -1}));
    EXPECT_EQ(links.endLink, (COLON_PATH_END{-1, -1}));
    {
        // The inner block ends the record's life early, so its release of everything handed to it
        // happens within the test.
        _COLON_PATH_INFO info;
        EXPECT_EQ(info.curve, nullptr);
        EXPECT_EQ(info.pathId, 0);
        EXPECT_EQ(info.sourceId, 0u);
        EXPECT_EQ(info.shown, 1);
        EXPECT_EQ(info.deleted, 0);
        EXPECT_EQ(info.colour, RGB(255, 255, 0));
        EXPECT_EQ(info.links, links);
        // Both kinds of points and the lists' items go with the record (AddressSanitizer sees
        // a leak or a mismatched delete otherwise).
        auto* curve = new CVCurve();
        curve->AddPoint(0.1, 0.2, 0.3);
        info.SetCurve(curve);
        EXPECT_EQ(info.GetCurve(), curve);
        auto* line = new CVFreehandLine();
        line->AddPoint(0.5, 0.5, 0.5);
        // Taking the line replaces the curve: GetCurve answers null from here on, and the record
        // has to release the curve it owned.
        info.SetLine(line);
        EXPECT_EQ(info.GetCurve(), nullptr);
        // Raw memory from operator new, so the record must give it back with the matching operator
        // delete and run no destructor on it.
        info.firstItems.Add(::operator new(16));
        info.secondItems.Add(::operator new(8));
    }
    _COLON_PATH_INFO empty;
    // A record of the other kind with no points set: its destructor has to cope with the null
    // pointer.
    empty.kind = 1;
}

TEST(ColonPathBase, FreshBaseAndPathInfo)
{
    CVUIColonPathBase base;
    EXPECT_EQ(base.GetPathLinkInfo(), COLON_PATH_LINK_INFO());
    EXPECT_EQ(base.GetPathGroupID(), 0);
    EXPECT_EQ(base.IsDeleted(), 0);
    EXPECT_EQ(base.GetStartPoint(), CPoint(0, 0));
    EXPECT_EQ(base.GetEndPoint(), CPoint(0, 0));
    EXPECT_EQ(base.CutPath(0, 3), 0);
    // Group and deletion are set first and contradicted by the record below (-9 and 0). They must
    // survive SetPathInfo, which takes over the id, the kind and the links.
    base.SetPathGroupID(7);
    base.SetDeleted(1);
    _COLON_PATH_INFO info;
    info.pathId = 42;
    info.kind = 1;
    info.groupId = -9;
    info.deleted = 0;
    info.links.endLink = {3, 0};
    base.SetPathInfo(&info);
    EXPECT_EQ(base.GetID(), 42);
    EXPECT_EQ(base.GetKind(), 1);
    EXPECT_EQ(base.GetPathLinkInfo().endLink, (COLON_PATH_END{3, 0}));
    EXPECT_EQ(base.GetPathGroupID(), 7);
    EXPECT_EQ(base.IsDeleted(), 1);
    const CVUIColonPathBase copy(base);
    EXPECT_EQ(copy.GetPathGroupID(), 7);
    EXPECT_EQ(copy.GetPathLinkInfo(), base.GetPathLinkInfo());
}

TEST(ColonPathSet, SelectingAndDeselectingGroups)
{
    // Selecting gives a group the next number above the highest, deselecting the next below the
    // lowest: with {-3, -1, 2}, path 0 becomes 3 and path 2 becomes -4. All paths of the group
    // move together, so {-2, -2, 0} turns into {1, 1, 0}. A group already on the wanted side, or
    // 0, is left alone with answer 0.
    const struct {
        std::vector<int> groups;
        int path;
        unsigned int command;
        int answer;
        std::vector<int> after;
    } cases[] = {
        {{-3, -1, 2}, 0, CVUIColonMultiPath3D::kSelect, 2, {3, -1, 2}},
        {{-3, -1, 2}, 2, CVUIColonMultiPath3D::kDeselect, 2, {-3, -1, -4}},
        {{-3, -1, 2}, 2, CVUIColonMultiPath3D::kSelect, 0, {-3, -1, 2}},
        {{-3, -1, 2}, 1, CVUIColonMultiPath3D::kDeselect, 0, {-3, -1, 2}},
        {{-2, -2, 0}, 1, CVUIColonMultiPath3D::kSelect, 2, {1, 1, 0}},
        {{0, 0}, 0, CVUIColonMultiPath3D::kSelect, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        SetBed bed;
        // Ids start at 10, so a path id in a write minus 10 is the index into this list.
        std::vector<TestPath*> paths;
        for (std::size_t i = 0; i < c.groups.size(); ++i)
            paths.push_back(bed.Add(10 + static_cast<int>(i), c.groups[i], CPoint(10, 10), CPoint(20, 20)));
        EXPECT_EQ(bed.set->SelectPath(c.command, paths[static_cast<std::size_t>(c.path)]), c.answer);
        std::vector<int> groups;
        for (TestPath* p : paths)
            groups.push_back(p->GetPathGroupID());
        EXPECT_EQ(groups, c.after);
        // Each path that changed group is told to the unit.
        for (const auto& w : bed.unit.Of(37142))
            EXPECT_EQ(paths[static_cast<std::size_t>(w.extra[0] - 10)]->GetPathGroupID(), w.value[0]);
    }
    // Without a path the popup's path is taken; an unknown popup path does nothing.
    SetBed bed;
    TestPath* p = bed.Add(4, -1, CPoint(1, 1), CPoint(2, 2));
    // The popup names its path by id, not by index.
    bed.set->SetPopupTriggerInfo(4, -1);
    EXPECT_EQ(bed.set->SelectPath(CVUIColonMultiPath3D::kSelect, nullptr), 2);
    EXPECT_EQ(p->GetPathGroupID(), 1);
    bed.set->SetPopupTriggerInfo(99, -1);
    EXPECT_EQ(bed.set->SelectPath(CVUIColonMultiPath3D::kDeselect, nullptr), 0);
}

TEST(ColonPathSet, LinkingWithTheMouseMergesGroups)
{
    SetBed bed;
    TestPath* a = bed.Add(1, -1, CPoint(50, 50), CPoint(150, 60));
    TestPath* b = bed.Add(2, -2, CPoint(200, 70), CPoint(300, 80));
    bed.Action(12917);
    EXPECT_EQ(bed.set->GetStatus(), 2);
    bed.Move(CPoint(151, 59));
    // Source and target are pairs of index in the set and end, so {0, 1} is the end of a, about 1
    // px from the mouse.
    EXPECT_EQ(bed.set->GetLinkSource(), std::make_pair(0, 1));
    EXPECT_EQ(bed.Press(CPoint(151, 59)), 2);
    EXPECT_EQ(bed.set->GetStatus(), 3);
    // The release of the first click answers 0: the link is picked up by one click and put down by
    // a second, not dragged with the button held.
    EXPECT_EQ(bed.Release(CPoint(151, 59)), 0);
    // About 11 px from b's start at (200, 70), which is still offered as the nearest end.
    bed.Move(CPoint(190, 75));
    EXPECT_EQ(bed.set->GetLinkTarget(), std::make_pair(1, 0));
    EXPECT_EQ(bed.Press(CPoint(190, 75)), 2);
    EXPECT_EQ(bed.Release(CPoint(190, 75)), 2);
    const auto links = bed.unit.Of(37132);
    ASSERT_EQ(links.size(), 1u);
    // The unit gets path ids, 1 and 2, where the pairs above held the indices 0 and 1.
    EXPECT_EQ(links[0].value, (std::vector<int>{1, 1}));
    EXPECT_EQ(links[0].extra, (std::vector<int>{2, 0}));
    EXPECT_EQ(a->GetPathLinkInfo().endLink, (COLON_PATH_END{2, 0}));
    EXPECT_EQ(b->GetPathLinkInfo().startLink, (COLON_PATH_END{1, 1}));
    EXPECT_EQ(a->GetPathGroupID(), -1);
    // b gives up -2 and joins a's group, as linked paths share one group.
    EXPECT_EQ(b->GetPathGroupID(), -1);
    // Back to 2 and not to idle, so the next link can be started at once.
    EXPECT_EQ(bed.set->GetStatus(), 2);
    // The free ends are the start candidates.
    EXPECT_EQ(bed.set->GetStartCandidates(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}}));
    // Esc while a link is held gives it up.
    bed.Move(CPoint(50, 50));
    bed.Press(CPoint(50, 50));
    // Key 27 is Esc. It gives up the held link but stays in linking mode.
    EXPECT_EQ(bed.set->KeyDown(27, 1, 0), 2);
    EXPECT_EQ(bed.set->GetStatus(), 2);
}

TEST(ColonPathSet, RelinkingUnlinksTwiceAndSplitsTheGroup)
{
    for (const int group : {3, -3}) {
        SetBed bed;
        TestPath* a = bed.Add(1, group, CPoint(50, 50), CPoint(150, 60));
        TestPath* b = bed.Add(2, group, CPoint(200, 70), CPoint(300, 80));
        TestPath* c = bed.Add(3, group, CPoint(320, 90), CPoint(380, 200));
        SetBed::Link(a, 1, b, 0);
        SetBed::Link(b, 1, c, 0);
        // Path id and control point: any point but 0 used in these tests stands for the path's
        // end, so 5 picks the end of b, which is linked to c.
        bed.set->SetPopupTriggerInfo(2, 5);
        EXPECT_EQ(bed.set->LinkPath(), 2);
        EXPECT_EQ(bed.set->GetStatus(), 3);
        const auto unlinks = bed.unit.Of(37132);
        // One write for each side of the broken link, so that the unit's records do not keep a
        // half link.
        ASSERT_EQ(unlinks.size(), 2u);
        EXPECT_EQ(unlinks[0].value, (std::vector<int>{2, 1}));
        EXPECT_EQ(unlinks[1].value, (std::vector<int>{3, 0}));
        for (const auto& w : unlinks)
            EXPECT_EQ(w.extra, (std::vector<int>{-1, -1}));
        EXPECT_TRUE(b->GetPathLinkInfo().endLink.IsFree());
        EXPECT_TRUE(c->GetPathLinkInfo().startLink.IsFree());
        // c has no link left: a fresh group of the same sign; a and b keep theirs.
        EXPECT_EQ(a->GetPathGroupID(), group);
        EXPECT_EQ(b->GetPathGroupID(), group);
        // With group 3 the split-off c gets 4, with -3 it gets -4: the next number away from zero,
        // so the sign that marks it as selected or not is kept.
        EXPECT_EQ(c->GetPathGroupID(), group > 0 ? group + 1 : group - 1);
    }
}

TEST(ColonPathSet, ChainsStayFreeOfCycles)
{
    // Source a's start; c's end would close the chain a-b-c back onto a: never offered.
    SetBed bed;
    TestPath* a = bed.Add(1, -1, CPoint(50, 50), CPoint(100, 50));
    TestPath* b = bed.Add(2, -1, CPoint(110, 50), CPoint(150, 50));
    TestPath* c = bed.Add(3, -1, CPoint(160, 50), CPoint(200, 50));
    bed.Add(4, -2, CPoint(50, 300), CPoint(100, 300));
    SetBed::Link(a, 1, b, 0);
    SetBed::Link(b, 1, c, 0);
    // Point 0 picks a's start as the source, the one free end of the chain besides c's end.
    bed.set->SetPopupTriggerInfo(1, 0);
    bed.set->LinkPath();
    bed.Move(CPoint(200, 50));
    // d's end (100, 300) is nearer than its start (50, 300); c's end at the mouse is refused.
    EXPECT_EQ(bed.set->GetLinkTarget(), std::make_pair(3, 1));
}

TEST(ColonPathSet, CyclicAndDanglingRecordsNeverHang)
{
    const struct {
        const char* what;
        bool cycle;
        std::pair<int, int> target;
    } cases[] = {
        // x's end leads into a cycle of p and q: the walk stops there and x is refused.
        {"cycle", true, {3, 0}},
        // x's end names a path the unit no longer has: a free end, x is offered.
        {"dangling", false, {1, 0}},
    };
    for (const auto& c : cases) {
        SetBed bed;
        bed.Add(1, -1, CPoint(10, 10), CPoint(30, 10));        // the source
        TestPath* x = bed.Add(2, -2, CPoint(40, 10), CPoint(60, 10));
        TestPath* p = bed.Add(3, -3, CPoint(100, 100), CPoint(120, 100));
        TestPath* q = bed.Add(4, -4, CPoint(130, 100), CPoint(150, 100));
        bed.Add(5, -5, CPoint(300, 300), CPoint(350, 300)); // a farther free path
        COLON_PATH_LINK_INFO lx;
        // Path 3 is p; 77 is the id of no path in the set.
        lx.endLink = {c.cycle ? 3 : 77, 0};
        x->SetPathLinkInfo(lx);
        if (c.cycle) {
            COLON_PATH_LINK_INFO lp, lq;
            // Followed from x, the links go to p, on to q and back to p's start for ever. A walk
            // that waits for a free end would not return, so it has to notice that it is going
            // round.
            lp.startLink = {2, 1};
            lp.endLink = {4, 0};
            lq.startLink = {3, 1};
            lq.endLink = {3, 0}; // back onto p's start, which names x: inconsistent records
            p->SetPathLinkInfo(lp);
            q->SetPathLinkInfo(lq);
        }
        bed.set->SetPopupTriggerInfo(1, 5);
        bed.set->LinkPath();
        // Exactly on x's start, the nearest end there is, so another target means that x was
        // refused and not merely beaten by distance.
        bed.Move(CPoint(40, 10));
        EXPECT_EQ(bed.set->GetLinkTarget(), c.cycle ? std::make_pair(4, 0) : c.target) << c.what;
    }
    // Unlinking inside a cycle of one path linked to itself ends too.
    SetBed bed;
    TestPath* r = bed.Add(1, 2, CPoint(10, 10), CPoint(30, 10));
    TestPath* s = bed.Add(2, 2, CPoint(40, 10), CPoint(60, 10));
    // r's start claims s's end, while s's end names itself, so a walk out of s by its end arrives
    // at s again.
    COLON_PATH_LINK_INFO lr, ls;
    lr.endLink = {2, 0};
    lr.startLink = {2, 1};
    ls.startLink = {1, 1};
    ls.endLink = {2, 1};
    r->SetPathLinkInfo(lr);
    s->SetPathLinkInfo(ls);
    bed.set->SetPopupTriggerInfo(1, 5);
    EXPECT_EQ(bed.set->LinkPath(), 2);
    // Which group s ends up with is left open; it must have one, and LinkPath must have returned.
    EXPECT_NE(s->GetPathGroupID(), 0);
}

TEST(ColonPathSet, SyncCutsAndDrawing)
{
    SetBed bed;
    TestPath* a = bed.Add(1, 2, CPoint(50, 50), CPoint(150, 50));
    TestPath* b = bed.Add(2, 2, CPoint(150, 150), CPoint(250, 150));
    SetBed::Link(a, 1, b, 0);
    bed.set->SetStartPosition({1, 0});
    EXPECT_EQ(bed.set->Update(nullptr, CVParamIDGen::GenID(CString(), 37136)), 2);
    ASSERT_EQ(bed.unit.Of(37133).size(), 1u);
    // a has a free start and its end on {2, 0}; b has its start on {1, 1} and a free end.
    EXPECT_EQ(bed.unit.Of(37133)[0].value, (std::vector<int>{-1, -1, 2, 0, 1, 1, -1, -1}));
    EXPECT_EQ(bed.unit.Of(37134)[0].value, (std::vector<int>{2, 2}));
    EXPECT_EQ(bed.unit.Of(37130)[0].value, (std::vector<int>{1, 0}));
    // 37137 comes after links, groups and start, so whoever acts on it finds all three in place.
    EXPECT_EQ(bed.unit.writes.back().id, 37137u);
    // The unit orders a cut: the path of that id cuts.
    bed.unit.cut[0] = 1;
    // With the side 1 set above, this asks path id 2 to cut after its point 4, and b notes {1, 4}.
    bed.unit.cut[1] = 2;
    bed.unit.cut[2] = 4;
    EXPECT_EQ(bed.set->Update(nullptr, CVParamIDGen::GenID(CString(), 37129)), 2);
    EXPECT_EQ(b->cuts, (std::vector<std::pair<int, int>>{{1, 4}}));
    bed.unit.count = 0;
    // The unit's own count decides: at 0 there is nothing to send, although the set still holds
    // two paths.
    EXPECT_EQ(bed.set->Update(nullptr, CVParamIDGen::GenID(CString(), 37136)), 0);

    // The link is a dotted cyan line from a's end to b's start; "S" stands by a's start.
    CDC screen;
    screen.Attach(::GetDC(nullptr));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // Made from the screen dc, since a fresh memory dc holds a monochrome bitmap and one made from
    // it could not show the colours checked below.
    bitmap.CreateCompatibleBitmap(&screen, 400, 400);
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 400, 400, RGB(0, 0, 0));
    ::ReleaseDC(nullptr, screen.Detach());
    ASSERT_EQ(bed.set->Draw(&memory), 2);
    // The link runs straight down x = 150 from y 50 to 150. The 90 rows from 55 to 144 leave out
    // both ends; a solid line would give 90 cyan pixels, so fewer than 90 but more than 20 means
    // dotted.
    int cyan = 0;
    for (int y = 55; y < 145; ++y)
        cyan += memory.GetPixel(150, y) == RGB(0, 255, 255) ? 1 : 0;
    EXPECT_GT(cyan, 20);
    EXPECT_LT(cyan, 90);
    // The box lies just right of a's start at (50, 50), where the letter is drawn; a few white
    // pixels are enough, whatever the font.
    int white = 0;
    for (int y = 30; y < 60; ++y)
        for (int x = 52; x < 70; ++x)
            white += memory.GetPixel(x, y) == RGB(255, 255, 255) ? 1 : 0;
    EXPECT_GT(white, 5);
    a->SetDeleted(1);
    memory.FillSolidRect(0, 0, 400, 400, RGB(0, 0, 0));
    bed.set->Draw(&memory);
    // With a deleted, the link to b is no longer drawn, and the middle of its line stays black.
    EXPECT_EQ(memory.GetPixel(150, 100), RGB(0, 0, 0));
}

TEST(ColonPathSet, SelectDeleteAndStartByMouse)
{
    SetBed bed;
    TestPath* a = bed.Add(1, -1, CPoint(50, 400), CPoint(150, 300));
    TestPath* b = bed.Add(2, -2, CPoint(200, 100), CPoint(300, 350));
    // Selection mode: a press over a line flips its group.
    bed.Action(12918);
    EXPECT_EQ(bed.set->GetStatus(), 4);
    // The test sets the hit itself, as a TestPath does no hit test of its own.
    a->hit = 4;
    EXPECT_EQ(bed.Press(CPoint(100, 350)), 2);
    EXPECT_EQ(a->GetPathGroupID(), 1);
    EXPECT_EQ(bed.Press(CPoint(100, 350)), 2);
    // Deselecting gives -3 and not the old -1, because b holds -2 and the new number goes one
    // below the lowest in use.
    EXPECT_EQ(a->GetPathGroupID(), -3);
    EXPECT_EQ(b->GetPathGroupID(), -2);
    a->hit = 0;
    EXPECT_EQ(bed.Press(CPoint(10, 10)), 0);
    POINT p{10, 10};
    // Select answers 3 where no path is under the point, while the press above turns that into 0.
    EXPECT_EQ(bed.set->Select(&p), 3);

    // Delete mode: the hovered path goes when the unit deletes it; on a control point the press
    // is the path's (a cut), not a deletion.
    bed.Action(12919);
    b->hit = 3;
    // The move is what makes the set remember the hovered path; the press then acts on that.
    bed.Move(CPoint(250, 200));
    bed.Press(CPoint(250, 200));
    EXPECT_TRUE(bed.unit.Of(37143).empty());
    b->hit = 4;
    bed.unit.acceptDelete = false;
    bed.Move(CPoint(250, 200));
    EXPECT_EQ(bed.Press(CPoint(250, 200)), 2);
    // The set goes by what the unit reports back, not by having asked, so a refused deletion
    // leaves the path in place.
    EXPECT_EQ(b->IsDeleted(), 0);
    bed.unit.acceptDelete = true;
    EXPECT_EQ(bed.Press(CPoint(250, 200)), 2);
    EXPECT_EQ(b->IsDeleted(), 1);
    // The refused request and the accepted one; the second press needed no new move.
    EXPECT_EQ(bed.unit.Of(37143).size(), 2u);
    b->hit = 0;

    // Start position: the free ends are offered; a press on one makes it the start.
    bed.Action(12923);
    EXPECT_EQ(bed.set->GetStatus(), 10);
    // b is deleted, so its ends are not offered although they are free.
    EXPECT_EQ(bed.set->GetStartCandidates(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    bed.Move(CPoint(152, 298));
    // An index into the candidate list, here {0, 1}, a's end at (150, 300), 2 px away in x and y.
    EXPECT_EQ(bed.set->GetChosenCandidate(), 1);
    bed.Press(CPoint(152, 298));
    EXPECT_EQ(bed.set->GetStartPosition(), (COLON_PATH_END{1, 1}));
    EXPECT_EQ(bed.Release(CPoint(152, 298)), 2);
    bed.Move(CPoint(250, 250));
    // The nearest candidate is about 112 px away. Unlike a link target, a start must be close to
    // the mouse to be chosen.
    EXPECT_EQ(bed.set->GetChosenCandidate(), -1);
}

TEST(ColonPathSet, DeletingTheStartPathSearchesTheDefaultAgain)
{
    SetBed bed;
    TestPath* a = bed.Add(1, -1, CPoint(50, 400), CPoint(150, 300));
    TestPath* b = bed.Add(2, -2, CPoint(200, 100), CPoint(300, 350));
    // a's start at y 400 is the lowest end of all, so it can serve as start until a is deleted.
    bed.set->SetStartPosition({1, 0});
    bed.Action(12919);
    a->hit = 4;
    bed.Move(CPoint(100, 350));
    EXPECT_EQ(bed.Press(CPoint(100, 350)), 2);
    EXPECT_EQ(a->IsDeleted(), 1);
    // b's end (y 350) is now the lowest end of a path left.
    EXPECT_EQ(bed.set->GetStartPosition(), (COLON_PATH_END{2, 1}));
    // Being chosen as start also selects the path: its group was -2.
    EXPECT_GT(b->GetPathGroupID(), 0);
}

TEST(ColonPathSet, NewPathReordersTheSetAsTheUnitLists)
{
    // Paths the unit lists come first in its order, and those it leaves out follow: {2, 1} gives
    // {2, 1, 3}. With an unreadable or empty list the order stays as it was.
    struct Case {
        int count;
        std::vector<int> ids;
        bool readable;
        std::vector<int> order;
    };
    // The set holds paths 1, 2, 3; a record of another kind than a curve adds no path.
    const Case cases[] = {
        {3, {3, 1, 2}, true, {3, 1, 2}},
        {3, {2, 3, 1}, true, {2, 3, 1}},
        {2, {2, 1}, true, {2, 1, 3}},
        {3, {1, 2, 3}, true, {1, 2, 3}},
        {3, {3, 1, 2}, false, {1, 2, 3}},
        {0, {}, true, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SetBed bed;
        for (int id : {1, 2, 3})
            bed.Add(id, 2, CPoint(10 * id, 10), CPoint(10 * id, 50));
        bed.unit.display = 1;
        // The record is answered but is no curve, so Update gives 0 and adds no path; the
        // reordering is expected all the same.
        bed.unit.newKind = 1;
        // Set after Add, which has already filled count and ids with the order of adding.
        bed.unit.count = c.count;
        bed.unit.ids = c.ids;
        bed.unit.idsReadable = c.readable;
        EXPECT_EQ(bed.set->Update(nullptr, CVParamIDGen::GenID(CString(), 37102)), 0);
        std::vector<int> order;
        for (int i = 0; i < bed.set->GetComponentCount(); ++i)
            order.push_back(bed.set->GetPath(i)->GetID());
        EXPECT_EQ(order, c.order) << c.count << " " << c.readable;
    }
}
