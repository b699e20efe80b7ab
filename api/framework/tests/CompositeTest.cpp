/*
 * Checks the child list of a CVComposite: where a new child lands, how children are found, taken,
 * exchanged and removed, and who deletes them. Node supplies children that report their own
 * destruction into a journal, and Ids and Priorities flatten the list so that a whole order can be
 * compared at once. A parent deletes the children it still holds, so the tests allocate them with
 * new and free by hand just those that were handed back. The edit calls checked here answer 2 when
 * done and 0 when refused.
 */
#include "api/framework/VComposite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A node that names itself by its component id and writes its destruction into a journal.
class Node : public CVComposite {
public:
    // The base constructor takes just the id, so the priority has to be set afterwards, and before
    // the node is added, because its place in the parent follows from it.
    Node(int id, int priority, std::vector<int>* journal = nullptr) : CVComposite(id), m_journal(journal)
    {
        SetPriority(priority);
    }
    ~Node() override
    {
        // The base part is still alive while this body runs, so the id can be read here. The
        // children are not yet deleted at this point, which puts a parent's id ahead of theirs in
        // the journal.
        if (m_journal != nullptr)
            m_journal->push_back(GetComponentID());
    }

    using CVComposite::GetEndingIndex;
    using CVComposite::GetStartingIndex;
    using CVComposite::RemovePriorityGroup;

private:
    // Not owned; null switches recording off. The journal must outlive the node, so the tests
    // declare it before the root, which is then destroyed first.
    std::vector<int>* m_journal;
};

std::vector<int> Priorities(CVComposite& node)
{
    std::vector<int> out;
    for (int i = 0; i < node.GetComponentCount(); ++i)
        out.push_back(node.GetComponent(i)->GetPriority());
    return out;
}

std::vector<int> Ids(CVComposite& node)
{
    std::vector<int> out;
    for (int i = 0; i < node.GetComponentCount(); ++i)
        out.push_back(node.GetComponent(i)->GetComponentID());
    return out;
}

TEST(CompositeTest, ConstructorSetsIdsAndDefaultPriority)
{
    Node node(9, 4);
    CVComposite plain(12);
    EXPECT_EQ(plain.GetComponentID(), 12);
    EXPECT_EQ(plain.GetInstanceIndex(), 12);
    EXPECT_EQ(plain.GetPriority(), 4);
    EXPECT_EQ(plain.GetParent(), nullptr);
    EXPECT_EQ(plain.GetComponentCount(), 0);
    // Done is answered as 2, not as the new priority.
    EXPECT_EQ(plain.SetPriority(3), 2);
}

// The priorities in the order of adding, and the order in which the children must then stand.
struct PriorityCase {
    std::vector<int> added;
    std::vector<int> expected;
};

class CompositePriorityTest : public ::testing::TestWithParam<PriorityCase> {};

TEST_P(CompositePriorityTest, ChildrenFollowThePriorityRule)
{
    Node root(0, 4);
    int id = 1;
    // The root owns each node from here on and deletes it at the end of the test.
    for (int priority : GetParam().added)
        EXPECT_EQ(root.AddComponent(new Node(id++, priority)), 2);
    EXPECT_EQ(Priorities(root), GetParam().expected);
    for (int i = 0; i < root.GetComponentCount(); ++i)
        EXPECT_EQ(root.GetComponent(i)->GetParent(), &root);
}

// Priority 4, the default, goes to the end whatever stands there; another priority goes before the
// first greater one. For 4, 7, 4, 6 the list grows as 4, then 4 7, then 4 7 4, and the 6 goes in
// before the 7, giving 4 6 7 4. The list is therefore not sorted in general.
INSTANTIATE_TEST_SUITE_P(Table, CompositePriorityTest,
                         ::testing::Values(PriorityCase{{4, 2, 7, 2}, {2, 2, 4, 7}},
                                           PriorityCase{{7, 4}, {7, 4}},
                                           PriorityCase{{4, 4, 1}, {1, 4, 4}},
                                           PriorityCase{{5, 3, 5, 1, 9, 3}, {1, 3, 3, 5, 5, 9}},
                                           PriorityCase{{4, 7, 4, 6}, {4, 6, 7, 4}}));

TEST(CompositeTest, EqualPrioritiesKeepTheirArrivalOrder)
{
    Node root(0, 4);
    root.AddComponent(new Node(1, 2));
    root.AddComponent(new Node(2, 7));
    root.AddComponent(new Node(3, 2));
    root.AddComponent(new Node(4, 7));
    EXPECT_EQ(Ids(root), (std::vector<int>{1, 3, 2, 4}));
}

TEST(CompositeTest, PriorityGroupsAreAddressedAndRemoved)
{
    std::vector<int> deleted;
    Node root(0, 4);
    root.AddComponent(new Node(1, 1, &deleted));
    root.AddComponent(new Node(2, 3, &deleted));
    root.AddComponent(new Node(3, 3, &deleted));
    root.AddComponent(new Node(4, 6, &deleted));
    // 1 | 3 3 | 6
    EXPECT_EQ(root.GetStartingIndex(3), 1);
    // The ending index is inclusive: the two children of priority 3 stand at indexes 1 and 2.
    EXPECT_EQ(root.GetEndingIndex(3), 2);
    EXPECT_EQ(root.GetEndingIndex(6), 3); // the last group ends at the last index
    // A priority that no child has answers -1 in all three calls, and nothing is deleted.
    EXPECT_EQ(root.GetStartingIndex(5), -1);
    EXPECT_EQ(root.GetEndingIndex(5), -1);
    EXPECT_EQ(root.RemovePriorityGroup(5), -1);

    EXPECT_EQ(root.RemovePriorityGroup(3), 2);
    EXPECT_EQ(deleted, (std::vector<int>{3, 2})); // from the end of the group down
    EXPECT_EQ(Ids(root), (std::vector<int>{1, 4}));
    EXPECT_EQ(root.RemovePriorityGroup(1), 2); // a group of one at index 0
    EXPECT_EQ(Ids(root), (std::vector<int>{4}));
}

TEST(CompositeTest, InvalidIndexesAreHarmless)
{
    Node root(0, 4);
    root.AddComponent(new Node(1, 4));
    // An invalid index also answers 2, so the result does not tell whether a child was removed;
    // only the count does.
    EXPECT_EQ(root.RemoveAtComponent(-1), 2);
    EXPECT_EQ(root.RemoveAtComponent(1), 2);
    EXPECT_EQ(root.GetComponentCount(), 1);
    EXPECT_EQ(root.GetComponent(-1), nullptr);
    EXPECT_EQ(root.GetComponent(1), nullptr);
    EXPECT_EQ(root.GetNRemoveAtComponent(5), nullptr);
    EXPECT_EQ(root.IsValidComponent(0), 1);
    EXPECT_EQ(root.IsValidComponent(1), 0);
    // Null and the node itself are refused. A node that held itself would be its own parent and
    // would be deleted by its own destructor.
    EXPECT_EQ(root.AddComponent(nullptr), 0);
    EXPECT_EQ(root.AddComponent(&root), 0);
    EXPECT_EQ(root.ReplaceComponent(0, 3), 0);
    // Exchanging a child with itself counts as done, while the index 3, which no child has, is
    // refused.
    EXPECT_EQ(root.ReplaceComponent(0, 0), 2);
}

TEST(CompositeTest, TreeNavigation)
{
    Node root(0, 4);
    auto* child = new Node(1, 4);
    auto* grandchild = new Node(2, 4);
    root.AddComponent(new Node(5, 4));
    root.AddComponent(child);
    child->AddComponent(grandchild);
    EXPECT_EQ(grandchild->GetRoot(), &root);
    EXPECT_EQ(root.GetRoot(), &root);
    EXPECT_EQ(root.GetComponentLevel(), 0);
    // The level counts the steps up to the root: grandchild, child, root makes 2.
    EXPECT_EQ(grandchild->GetComponentLevel(), 2);
    EXPECT_EQ(root.GetComponentIndex(), 0); // a root answers 0, as the first child does
    EXPECT_EQ(root.GetComponent(0)->GetComponentIndex(), 0);
    EXPECT_EQ(child->GetComponentIndex(), 1);

    // Taking a child out passes it to the caller with its subtree. Its parent pointer still names
    // the old root, so the parent cannot tell whether a node is in a list; the index of -1 can.
    CVComposite* taken = root.GetNRemoveAtComponent(1);
    ASSERT_EQ(taken, child);
    EXPECT_EQ(child->GetParent(), &root); // left as it was
    EXPECT_EQ(child->GetComponentIndex(), -1);
    delete taken;
}

TEST(CompositeTest, RemoveAndReplaceOwnership)
{
    std::vector<int> deleted;
    Node root(0, 4);
    auto* first = new Node(1, 2, &deleted);
    auto* second = new Node(2, 4, &deleted);
    root.AddComponent(first);
    root.AddComponent(second);

    // Both outsiders are automatic objects, so a call that deleted or adopted them would break the
    // test. Being refused with 0 leaves them with the caller.
    Node stranger(9, 4);
    EXPECT_EQ(root.RemoveComponent(&stranger), 0);
    Node unused(10, 4);
    EXPECT_EQ(root.ReplaceComponent(&stranger, &unused), 0);

    // The new child takes over the priority of the place, 2 instead of its own 8, so the order of
    // the list stays valid.
    auto* replacement = new Node(3, 8, &deleted);
    EXPECT_EQ(root.ReplaceComponent(first, replacement), 2);
    EXPECT_EQ(replacement->GetPriority(), 2);
    EXPECT_EQ(replacement->GetParent(), &root);
    EXPECT_EQ(Ids(root), (std::vector<int>{3, 2}));
    EXPECT_TRUE(deleted.empty()); // the replaced child goes back to the caller
    delete first;
    EXPECT_EQ(deleted, std::vector<int>{1});

    // Unlike a replaced child, a removed one is deleted by the parent, and the pointer is dead
    // afterwards.
    EXPECT_EQ(root.RemoveComponent(second), 2);
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));
    EXPECT_EQ(root.RemoveAllComponent(), 2);
    EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(root.GetComponentCount(), 0);
}

TEST(CompositeTest, DestructionDeletesSubtreesFrontToBack)
{
    std::vector<int> deleted;
    {
        Node root(0, 4, &deleted);
        auto* a = new Node(1, 4, &deleted);
        a->AddComponent(new Node(11, 4, &deleted));
        a->AddComponent(new Node(12, 4, &deleted));
        root.AddComponent(a);
        root.AddComponent(new Node(2, 4, &deleted));
    }
    // A node's own destructor body runs first, then its children go, front to back.
    EXPECT_EQ(deleted, (std::vector<int>{0, 1, 11, 12, 2}));
}

} // namespace

// The form with two indexes swaps two children of the same parent; neither comes from outside and
// neither is handed back.
TEST(CompositeTest, ReplaceByIndexesExchangesTheChildren)
{
    // For the indexes 0 and 2 the ids 1, 2, 3 become 3, 2, 1, and child 3 now has priority 2 while
    // child 1 has 4. The last two rows hold an invalid index and must leave the list as it was.
    struct Case {
        int first;
        int second;
        int result;
        std::vector<int> ids;
    };
    // Children 1, 2, 3 (priorities 2, 4, 4); each case starts from that list.
    const Case cases[] = {
        {0, 2, 2, {3, 2, 1}},
        {2, 1, 2, {1, 3, 2}},
        {1, 1, 2, {1, 2, 3}},
        {0, 3, 0, {1, 2, 3}},
        {-1, 0, 0, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<int> deleted;
        Node root(0, 4);
        for (const auto& [id, priority] : {std::pair{1, 2}, std::pair{2, 4}, std::pair{3, 4}})
            root.AddComponent(new Node(id, priority, &deleted));
        EXPECT_EQ(root.ReplaceComponent(c.first, c.second), c.result) << c.first << "," << c.second;
        EXPECT_EQ(Ids(root), c.ids) << c.first << "," << c.second;
        // The places keep their priorities; the children keep their parent and index.
        EXPECT_EQ(Priorities(root), (std::vector<int>{2, 4, 4}));
        for (int i = 0; i < root.GetComponentCount(); ++i) {
            EXPECT_EQ(root.GetComponent(i)->GetParent(), &root);
            EXPECT_EQ(root.GetComponent(i)->GetComponentIndex(), i);
        }
        EXPECT_TRUE(deleted.empty());
    }
}
