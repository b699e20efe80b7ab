// The relation manager over scripted members: each case runs a few operations, then its
// results and the log of the wiring they made are compared with what the manager promises.
#include "viewer/viewmodel/VRelationManager.h"

#include "api/render3d/VDataUnit.h"
#include "viewer/viewmodel/tests/RelationMembers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace relationmanagertest {

using namespace relationmembers;

// The log is declared first because the scripted members take it and write to it, so it is built
// before them and destroyed after them. Each case gets its own set, which keeps ids, observers and
// log entries from leaking into the next one.
struct Members {
    Log log;
    ScriptedWnd w1{"w1", log}, w2{"w2", log};
    ScriptedToolWnd t1{"t1", log};
    ScriptedView v1{"v1", log}, v2{"v2", log};
    ScriptedEngine e1{"e1", log}, e2{"e2", log};
    ScriptedParam p1{"p1", log}, p2{"p2", log};
    // Parameter sets owned by the data below: q1 belongs to d1, and so on. They are never stored
    // in a relation themselves; the manager reaches them through the data and links them to the p
    // sets, the views and the engines.
    ScriptedParam q1{"q1", log}, q2{"q2", log}, q3{"q3", log};
    ScriptedData d1{"d1", log, &q1}, d2{"d2", log, &q2}, d3{"d3", log, &q3};
    // Data without a parameter set of its own, so wiring it logs no attach or addon entry for one.
    ScriptedData bare{"bare", log, nullptr};
};

// Turns a pointer comparison into an int that fits a result list. Addresses are compared as void
// pointers, so a getter's result matches only while the type it returns lies at the start of the
// scripted object.
int Same(const void* a, const void* b) { return a == b ? 1 : 0; }

// A relation of w1, v1, e1 and p1 with d1 as data, wired as AddData wires it; the log starts
// empty after it.
int WiredRelation(Members& m, CVRelationManager& r)
{
    // The data is left out here because CreateRelation stores data without wiring it; only the
    // AddData that follows attaches e1 to d1, attaches v1 and e1 to q1, and adds q1 to p1.
    const int id = r.CreateRelation(&m.w1, &m.v1, &m.e1, &m.p1, nullptr, nullptr);
    r.AddData(id, &m.d1);
    // Drops the attach, addon and reset entries of the setup, so that a case's expected log lists
    // just its own operations.
    m.log.clear();
    return id;
}

// One row of the table: run works on fresh members and a fresh manager, and both its returned
// numbers and the complete, ordered log must match.
struct Case {
    const char* name;
    // The runs return braced lists, whose elements are evaluated left to right. Calls placed
    // inside the braces therefore happen in the order written, and a getter after a DeleteRelation
    // sees the state after the deletion. Reordering elements changes what is tested.
    std::function<std::vector<int>(Members&, CVRelationManager&)> run;
    std::vector<int> results;
    Log log;
};

// Built once on first use. The lambdas capture nothing and get their state as arguments, so
// sharing the table between calls carries nothing over.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"ids count from 1 and are not reused",
         [](Members&, CVRelationManager& r) {
             // Asking for the new id does not use it up: the answer is 1 and the relation created
             // next still gets 1. After that relation is deleted the answer is 2, not 1 again.
             const int before = static_cast<int>(r.GetNewRelationID());
             const int first = r.CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
             const int deleted = r.DeleteRelation(first);
             const int next = static_cast<int>(r.GetNewRelationID());
             return std::vector<int>{before, first, deleted, next, r.CreateRelation(nullptr, nullptr, nullptr, nullptr,
                                                                                     nullptr, nullptr)};
         },
         {1, 1, 2, 2, 2},
         {}},
        {"a store at or past the count appends, below it replaces",
         [](Members& m, CVRelationManager& r) {
             const int id = r.CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
             // The list is empty, so index 5 is past the count and the view lands at 0, which is
             // what the call returns. Index 1 then equals the count and appends; the second store
             // at 1 finds an entry and replaces it, leaving two views.
             const int first = r.SetView(id, &m.v1, 5);
             const int second = r.SetView(id, &m.v2, 1);
             const int replaced = r.SetView(id, &m.v1, 1);
             return std::vector<int>{first, second, replaced, r.GetViewCount(&m.v1), Same(r.GetView(id, 1), &m.v1),
                                     m.v2.GetRelationID()};
         },
         // The replaced view keeps its id.
         {0, 1, 1, 2, 1, 1},
         {}},
        {"a relation holds its members at index 0 and gives each its id, wiring nothing",
         [](Members& m, CVRelationManager& r) {
             // All six members get id 1, so the sum of their ids at the end of the results is 6.
             const int id = r.CreateRelation(&m.w1, &m.v1, &m.e1, &m.p1, &m.d1, &m.t1);
             return std::vector<int>{id,
                                     Same(r.GetWnd(&m.t1, 0), &m.w1),
                                     Same(r.GetView(id, 0), &m.v1),
                                     Same(r.GetEngine(&m.w1, 0), &m.e1),
                                     Same(r.GetParamSet(id, 0), &m.p1),
                                     Same(r.GetData(&m.e1, 0), &m.d1),
                                     Same(r.GetToolWnd(id, 0), &m.t1),
                                     m.w1.GetRelationID() + m.v1.GetRelationID() + m.e1.GetRelationID() +
                                         m.p1.GetRelationID() + m.d1.GetRelationID() + m.t1.GetRelationID()};
         },
         {1, 1, 1, 1, 1, 1, 1, 6},
         {}},
        {"deleting a relation clears every member's id but the windows'",
         [](Members& m, CVRelationManager& r) {
             const int id = r.CreateRelation(&m.w1, &m.v1, &m.e1, &m.p1, &m.d1, &m.t1);
             // A second window shows that the rule covers the whole window list: w1 and w2 both
             // still answer 1 after the deletion, while the other members answer 0.
             r.SetWnd(id, &m.w2, 1);
             m.log.clear();
             // 2 reports a deletion that took place, and the repeated call on the same id gives 0.
             return std::vector<int>{r.DeleteRelation(id), m.w1.GetRelationID(), m.w2.GetRelationID(),
                                     m.v1.GetRelationID(), m.e1.GetRelationID(), m.p1.GetRelationID(),
                                     m.d1.GetRelationID(), m.t1.GetRelationID(), r.DeleteRelation(id),
                                     Same(r.GetWnd(id, 0), nullptr)};
         },
         {2, 1, 1, 0, 0, 0, 0, 0, 0, 1},
         // The data was stored without wiring; unwiring what was never made is harmless.
         {"d1 detach e1", "q1 detach v1", "q1 detach e1", "p1 remove q1"}},
        {"removing data from the middle moves the later entries down",
         [](Members& m, CVRelationManager& r) {
             const int id = r.CreateRelation(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
             r.AddData(id, &m.d1);
             r.AddData(id, &m.d2);
             r.AddData(id, &m.d3);
             // With d1, d2, d3 at 0, 1, 2, removing d2 leaves a count of 2 and d3 at index 1.
             // Removing d2 again, or null, answers 0 and changes nothing. The log stays empty
             // because the relation has no engine, view or parameter set to wire.
             return std::vector<int>{r.RemoveData(id, &m.d2), r.GetDataCount(&m.d1), Same(r.GetData(id, 1), &m.d3),
                                     r.GetDataIndex(&m.d3), m.d2.GetRelationID(), r.RemoveData(id, &m.d2),
                                     r.RemoveData(id, nullptr)};
         },
         {2, 2, 1, 1, 0, 0, 0},
         {}},
        {"a window cleared from the relations leaves a null in place",
         [](Members& m, CVRelationManager& r) {
             const int id = r.CreateRelation(&m.w1, nullptr, nullptr, nullptr, nullptr, nullptr);
             const int other = r.CreateRelation(&m.w2, nullptr, nullptr, nullptr, nullptr, nullptr);
             // Each window now sits in both relations, at different indices. A member remembers
             // just one id, the one stored last, so w1 now carries 2.
             r.SetWnd(id, &m.w2, 1);
             r.SetWnd(other, &m.w1, 1);
             // Both relations are searched, not just the one w1 names. The null keeps w2 at index
             // 1 of the first relation and the count at 2, and w1 keeps its id 2.
             r.RemoveWndFromRelations(&m.w1);
             return std::vector<int>{r.GetWndCount(&m.w2), Same(r.GetWnd(id, 0), nullptr),
                                     Same(r.GetWnd(id, 1), &m.w2), Same(r.GetWnd(other, 1), nullptr),
                                     m.w1.GetRelationID()};
         },
         {2, 1, 1, 1, 2},
         {}},
        {"the relation-id walk ends with -1 and then starts again",
         [](Members& m, CVRelationManager& r) {
             const int first = r.CreateRelation(nullptr, &m.v1, nullptr, nullptr, nullptr, nullptr);
             r.CreateRelation(nullptr, &m.v2, nullptr, nullptr, nullptr, nullptr);
             const int third = r.CreateRelation(nullptr, nullptr, nullptr, &m.p1, nullptr, nullptr);
             r.SetView(third, &m.v1, 1);
             // v1 is in relations 1 and 3, and the walk skips 2. The -1 marks the end and rewinds,
             // so one further call gives 1 again. An entity in no relation, and null, give -1 at
             // once.
             return std::vector<int>{first, third, r.GetFirstRelationID(&m.v1), r.GetNextRelationID(&m.v1),
                                     r.GetNextRelationID(&m.v1), r.GetNextRelationID(&m.v1),
                                     r.GetFirstRelationID(&m.e1), r.GetFirstRelationID(nullptr)};
         },
         {1, 3, 1, 3, -1, 1, -1, -1},
         {}},
        {"the parameter-set walk answers the set at the data's own index",
         [](Members& m, CVRelationManager& r) {
             const int first = r.CreateRelation(nullptr, &m.v1, nullptr, &m.p1, nullptr, nullptr);
             // The sets are now p1 at 0 and p2 at 1, and the data will be bare at 0 and d2 at 1.
             // The walk therefore answers p2 for d2 here, and p2 again in the second relation,
             // where both stand at index 0.
             r.AddParamSet(first, &m.p2);
             r.AddData(first, &m.bare);
             r.AddData(first, &m.d2);
             // d2 enters the second relation through CreateRelation, so the log gains nothing from
             // it. After both relations the walk gives null once, then starts over.
             const int second = r.CreateRelation(nullptr, nullptr, nullptr, &m.p2, &m.d2, nullptr);
             return std::vector<int>{second,
                                     Same(r.GetFirstParamSetOfData(&m.d2), &m.p2),
                                     Same(r.GetNextParamSetOfData(&m.d2), &m.p2),
                                     Same(r.GetNextParamSetOfData(&m.d2), nullptr),
                                     Same(r.GetNextParamSetOfData(&m.d2), &m.p2),
                                     // In the relation, but as its view, not as data.
                                     Same(r.GetFirstParamSetOfData(&m.v1), nullptr),
                                     Same(r.GetFirstParamSetOfData(&m.d3), nullptr)};
         },
         {2, 1, 1, 1, 1, 1, 1},
         {"p1 reset -1", "q2 attach v1", "p2 addon q2", "p2 reset -1"}},
        {"SetData with the same object at the same index does not reset",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // The same object is still unwired and wired again in full; only the reset of the
             // parameter set is left out.
             return std::vector<int>{r.SetData(id, &m.d1, 0)};
         },
         {0},
         {"d1 detach e1", "d1 attach e1", "q1 detach v1", "q1 detach e1", "p1 remove q1", "q1 attach v1",
          "q1 attach e1", "p1 addon q1"}},
        {"SetData with another object unwires the old one, wires the new one and resets",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // The replaced d1 loses its observer but keeps relation id 1, so a nonzero id does
             // not prove that a relation still holds the object. The one add-on left in p1 is q2.
             return std::vector<int>{r.SetData(id, &m.d2, 0), m.d1.GetRelationID(), m.d2.GetRelationID(),
                                     m.d1.GetAttachedObserverCount(), m.p1.GetAddOnParamCount()};
         },
         {0, 1, 1, 0, 1},
         {"d1 detach e1", "d2 attach e1", "q1 detach v1", "q1 detach e1", "p1 remove q1", "q2 attach v1",
          "q2 attach e1", "p1 addon q2", "p1 reset -1"}},
        {"SetData with null at 0 is how data leaves, and resets",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // The null occupies index 0, so the count stays 1 and the later store at 4 lands at
             // 1. Although no parameter set stands at index 1, SetData still links d2 to p1,
             // unlike AddData, which goes by the data's index.
             return std::vector<int>{r.SetData(id, nullptr, 0), r.GetDataCount(&m.v1), Same(r.GetData(id, 0), nullptr),
                                     r.SetData(id, &m.d2, 4)};
         },
         {0, 1, 1, 1},
         {"d1 detach e1", "q1 detach v1", "q1 detach e1", "p1 remove q1", "p1 reset -1", "d2 attach e1",
          "q2 attach v1", "q2 attach e1", "p1 addon q2", "p1 reset -1"}},
        {"SetEngine unwires the replaced engine and attaches the new one to the first data",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // The old engine is detached from both d1 and q1, but the new one is attached to d1
             // alone, so q1 is left with just v1 as observer. Storing e2 again attaches without a
             // detach first, and e1 at index 3 is appended at 1 beside e2.
             return std::vector<int>{r.SetEngine(id, &m.e2, 0), m.e2.GetRelationID(), m.d1.GetAttachedObserverCount(),
                                     m.q1.GetAttachedObserverCount(), r.SetEngine(id, &m.e2, 0),
                                     r.SetEngine(id, &m.e1, 3)};
         },
         {0, 1, 1, 1, 0, 1},
         {"d1 detach e1", "q1 detach e1", "d1 attach e2", "d1 attach e2", "d1 attach e1"}},
        {"AddData wires the data to the parameter set of its index only",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // d2 lands at index 1, where no parameter set stands yet, so it is attached to the
             // engine and q2 is linked to nothing. Adding p2 at index 1 afterwards does not make
             // up for it: the log gains no entry.
             const int second = r.AddData(id, &m.d2);
             r.AddParamSet(id, &m.p2);
             // A null is stored like any data and takes index 2, which brings the count to 3.
             return std::vector<int>{second, r.AddData(id, nullptr), r.GetDataCount(&m.p2), r.GetParamSetIndex(&m.p2)};
         },
         {1, 2, 3, 1},
         {"d2 attach e1"}},
        {"AddDataAt unwires what it replaces and resets even for null",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // d2 takes index 0 and with it p1, so the exchange is complete and p1 is reset. The
             // null that follows unwires d2 in the same way. d3 asked for at 9 lands at 1, which
             // has no parameter set, so it gets the engine and no reset.
             const int used = r.AddDataAt(id, &m.d2, 0);
             return std::vector<int>{used, m.d1.GetAttachedObserverCount(), m.q1.GetAttachedObserverCount(), r.AddDataAt(id, nullptr, 0),
                                     r.AddDataAt(id, &m.d3, 9)};
         },
         {0, 0, 0, 0, 1},
         {"d1 detach e1", "q1 detach v1", "q1 detach e1", "p1 remove q1", "d2 attach e1", "q2 attach v1",
          "q2 attach e1", "p1 addon q2", "p1 reset -1", "d2 detach e1", "q2 detach v1", "q2 detach e1",
          "p1 remove q2", "p1 reset -1", "d3 attach e1"}},
        {"RemoveData unwires from the first engine and parameter set",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // In contrast to SetData with null, the entry itself goes, so the count falls to 0,
             // and the id of d1 is cleared.
             return std::vector<int>{r.RemoveData(id, &m.d1), m.d1.GetRelationID(), r.GetDataCount(&m.v1)};
         },
         {2, 0, 0},
         {"d1 detach e1", "q1 detach v1", "q1 detach e1", "p1 remove q1"}},
        {"RemoveParamSet unlinks every data from the set",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // d2 sits at index 1 and was never linked to p1, yet removing p1 unlinks it as well:
             // the data are walked without regard to their index.
             r.AddData(id, &m.d2);
             m.log.clear();
             return std::vector<int>{r.RemoveParamSet(id, &m.p1), m.p1.GetRelationID(), r.GetParamSetCount(&m.v1),
                                     r.RemoveParamSet(id, &m.p1), r.RemoveParamSet(id, nullptr)};
         },
         {2, 0, 0, 0, 0},
         // A set no longer held is still unlinked from every data before nothing is removed.
         {"q1 detach v1", "q1 detach e1", "p1 remove q1", "q2 detach v1", "q2 detach e1", "p1 remove q2",
          "q1 detach v1", "q1 detach e1", "p1 remove q1", "q2 detach v1", "q2 detach e1", "p1 remove q2"}},
        {"deleting a relation of three data unwires each from its set",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             r.AddParamSet(id, &m.p2);
             // Of the three data, d1 belongs to p1 and d2 to p2, while d3 at index 2 has no set.
             // Deletion unwires each from the set at its index, if there is one, and from the
             // first set too, which is why q2 is removed from p2 and then from p1.
             r.AddData(id, &m.d2);
             r.AddData(id, &m.d3);
             m.log.clear();
             return std::vector<int>{r.DeleteRelation(id), m.d1.GetAttachedObserverCount() +
                                                               m.d2.GetAttachedObserverCount() +
                                                               m.d3.GetAttachedObserverCount(),
                                     m.p1.GetAddOnParamCount() + m.p2.GetAddOnParamCount()};
         },
         {2, 0, 0},
         {"d1 detach e1", "q1 detach v1", "q1 detach e1", "p1 remove q1", "d2 detach e1", "q2 detach v1",
          "q2 detach e1", "p2 remove q2", "q2 detach v1", "q2 detach e1", "p1 remove q2", "d3 detach e1",
          "q3 detach v1", "q3 detach e1", "p1 remove q3"}},
        {"bad ids, null entities and indices outside the lists",
         [](Members& m, CVRelationManager& r) {
             const int id = WiredRelation(m, r);
             // Only relation 1 exists, so 6 names none. Since 0 is also the answer for a store at
             // index 0, the refused stores are told apart by the empty log and by w2 still having
             // id 0.
             const int unknown = id + 5;
             // A data index asked for an object in no relation, or for null, is 0, while the
             // parameter set index of d1, which is held but as data, is -1. The view stored at -4
             // is not refused: it is appended and lands at 1.
             return std::vector<int>{Same(r.GetWnd(0, 0), nullptr), Same(r.GetView(unknown, 0), nullptr),
                                     Same(r.GetEngine(id, -1), nullptr), Same(r.GetParamSet(id, 1), nullptr),
                                     Same(r.GetData(static_cast<IVRelationEntity*>(nullptr), 0), nullptr),
                                     Same(r.GetToolWnd(-3, 0), nullptr), r.GetWndCount(nullptr), r.GetDataIndex(nullptr),
                                     r.GetDataIndex(&m.d2), r.GetParamSetIndex(&m.d1), r.SetData(0, &m.d2, 0),
                                     r.SetEngine(unknown, &m.e2, 0), r.AddData(unknown, &m.d2),
                                     r.AddDataAt(-1, &m.d2, 0), r.RemoveData(unknown, &m.d1),
                                     r.RemoveParamSet(0, &m.p1), r.DeleteRelation(0), r.DeleteRelation(unknown),
                                     r.SetWnd(unknown, &m.w2, 0), m.w2.GetRelationID(), r.SetView(id, &m.v2, -4),
                                     r.GetFirstRelationID(&m.d2)};
         },
         {1, 1, 1, 1, 1, 1, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, -1},
         {}},
        {"one object in two relations, one of them deleted during the walk",
         [](Members& m, CVRelationManager& r) {
             const int first = WiredRelation(m, r);
             const int second = r.CreateRelation(nullptr, &m.v2, &m.e2, &m.p2, nullptr, nullptr);
             // d1 is now wired in two relations and has both e1 and e2 as observers. The third
             // relation holds it too, but unwired.
             r.AddData(second, &m.d1);
             const int third = r.CreateRelation(nullptr, nullptr, nullptr, nullptr, &m.d1, nullptr);
             m.log.clear();
             const int found = r.GetFirstRelationID(&m.d1);
             // The deletion falls between two steps of the walk, which must go from 1 straight to
             // 3. It detaches only what the second relation wired, so e1 stays as the one observer
             // of d1.
             r.DeleteRelation(second);
             return std::vector<int>{first, found, r.GetNextRelationID(&m.d1), third, r.GetNextRelationID(&m.d1),
                                     m.d1.GetAttachedObserverCount()};
         },
         {1, 1, 3, 3, -1, 1},
         {"d1 detach e2", "q1 detach v2", "q1 detach e2", "p2 remove q1"}},
    };
    return cases;
}

TEST(RelationManagerTest, OperationsAnswerAndWireAsPromised)
{
    for (const Case& c : Cases()) {
        // Names the case in any failure message; the expectations do not abort, so the remaining
        // cases still run.
        SCOPED_TRACE(c.name);
        Members members;
        CVRelationManager relations;
        EXPECT_EQ(c.run(members, relations), c.results);
        // Compares the whole log in order, so a superfluous or misplaced call fails as much as a
        // lacking one.
        EXPECT_EQ(members.log, c.log);
    }
}

// Engines freed after they left a relation: the data that notifies afterwards must not reach
// them (AddressSanitizer reports the use of freed memory otherwise).
TEST(RelationManagerTest, EnginesAndDataThatLeftAreNoLongerReachedByNotifications)
{
    Members m;
    CVRelationManager r;
    // Held on the heap so that it can be freed in mid-test, while m and r live on.
    auto replaced = std::make_unique<ScriptedEngine>("old", m.log);
    const int id = r.CreateRelation(&m.w1, &m.v1, replaced.get(), &m.p1, nullptr, nullptr);
    r.AddData(id, &m.d1);
    r.SetEngine(id, &m.e1, 0);
    // Freed only after SetEngine has taken it off d1 and q1; from here on a notification that
    // still went to it would touch freed memory.
    replaced.reset();
    m.d1.Notify(1);
    EXPECT_EQ(m.e1.updates, 1);
    EXPECT_EQ(m.d1.GetAttachedObserverCount(), 1);

    // d2 takes index 0 from d1. Both d1 and its own q1 must fall silent, so the two notifications
    // below leave the count of e1 at 1.
    r.AddDataAt(id, &m.d2, 0);
    m.d1.Notify(2);
    m.q1.Notify(2);
    EXPECT_EQ(m.e1.updates, 1);
    EXPECT_EQ(m.d1.GetAttachedObserverCount() + m.q1.GetAttachedObserverCount(), 0);
    // The remaining add-on is q2; that of d1 was removed in the exchange.
    EXPECT_EQ(m.p1.GetAddOnParamCount(), 1);
}

// Uses two parameter sets for three data, so the data cover a first set, a second set and an index
// without one. The deletion has to detach the engine from all of them before it is freed.
TEST(RelationManagerTest, ADeletedRelationOfThreeDataLeavesNothingAttached)
{
    Members m;
    CVRelationManager r;
    auto engine = std::make_unique<ScriptedEngine>("engine", m.log);
    const int id = r.CreateRelation(&m.w1, &m.v1, engine.get(), &m.p1, nullptr, nullptr);
    r.AddParamSet(id, &m.p2);
    r.AddData(id, &m.d1);
    r.AddData(id, &m.d2);
    r.AddData(id, &m.d3);
    ASSERT_EQ(r.DeleteRelation(id), 2);
    engine.reset();
    // Notifying after the engine is gone exercises the observer lists themselves, and the counts
    // then confirm that they are empty.
    for (ScriptedData* data : {&m.d1, &m.d2, &m.d3}) {
        data->Notify(3);
        EXPECT_EQ(data->GetAttachedObserverCount(), 0) << data->Name();
        EXPECT_EQ(data->GetRelationID(), 0) << data->Name();
    }
    for (ScriptedParam* own : {&m.q1, &m.q2, &m.q3}) {
        own->Notify(3);
        EXPECT_EQ(own->GetAttachedObserverCount(), 0) << own->Name();
    }
    EXPECT_EQ(m.p1.GetAddOnParamCount() + m.p2.GetAddOnParamCount(), 0);
    // The window keeps the id of the deleted relation, unlike the data checked above.
    EXPECT_EQ(m.w1.GetRelationID(), id);
}

// A data unit takes the engine the manager hands it as its observer, and lets it go again.
TEST(RelationManagerTest, ADataUnitObservesTheRelationsEngine)
{
    Members m;
    CVRelationManager r;
    CVDataUnit unit;
    // The relation has an engine and nothing else, so the engine is the only observer the unit can
    // gain, and the count of 1 stands for it.
    const int id = r.CreateRelation(nullptr, nullptr, &m.e1, nullptr, nullptr, nullptr);
    r.AddData(id, &unit);
    EXPECT_EQ(unit.GetAttachedObserverCount(), 1);
    static_cast<CVSubject&>(unit).Notify(4);
    EXPECT_EQ(m.e1.updates, 1);
    // Removal has to undo the attachment made by AddData, here for a real CVDataUnit in place of
    // the scripted data.
    EXPECT_EQ(r.RemoveData(id, &unit), 2);
    EXPECT_EQ(unit.GetAttachedObserverCount(), 0);
}

} // namespace relationmanagertest
