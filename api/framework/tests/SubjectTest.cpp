#include "api/framework/IVObserver.h"
#include "api/framework/IVRelationEntity.h"
#include "api/framework/VSubject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class Subject : public CVSubject {
public:
    ~Subject() override = default;
};

// Records each call into a shared journal and runs an optional action inside Update.
class Observer : public IVObserver {
public:
    Observer(std::string name, std::vector<std::string>& journal) : m_name(std::move(name)), m_journal(journal) {}

    int Update(CVSubject* subject, std::uint64_t packedId) override
    {
        m_journal.push_back(m_name + ":" + std::to_string(packedId));
        lastSubject = subject;
        if (action)
            action();
        return 1;
    }

    std::function<void()> action;
    CVSubject* lastSubject = nullptr;

private:
    std::string m_name;
    std::vector<std::string>& m_journal;
};

using Journal = std::vector<std::string>;

class SubjectTest : public ::testing::Test {
protected:
    Journal journal;
    Subject subject;
    Observer a{"a", journal};
    Observer b{"b", journal};
    Observer c{"c", journal};
};

TEST(RelationEntityTest, WordsStartAtZeroAndMinusOne)
{
    struct Entity : IVRelationEntity {};
    Entity e;
    EXPECT_EQ(e.GetRelationID(), 0);
    EXPECT_EQ(e.GetRelationData(), -1);
    e.SetRelationID(17);
    e.SetRelationData(-9);
    EXPECT_EQ(e.GetRelationID(), 17);
    EXPECT_EQ(e.GetRelationData(), -9);
}

TEST_F(SubjectTest, AttachTwiceKeepsOneEntryAndCountsOnce)
{
    EXPECT_EQ(subject.Attach(&a), 1);
    EXPECT_EQ(subject.Attach(&a), 0);
    EXPECT_EQ(subject.GetAttachedObserverCount(), 1);
    EXPECT_EQ(a.GetSubjectCount(), 1);
    subject.Notify(5);
    EXPECT_EQ(journal, Journal{"a:5"});
}

TEST_F(SubjectTest, DetachOfStrangerChangesNothing)
{
    subject.Attach(&a);
    EXPECT_EQ(subject.Detach(&b), 0);
    EXPECT_EQ(b.GetSubjectCount(), 0);
    EXPECT_EQ(subject.Detach(&a), 1);
    EXPECT_EQ(a.GetSubjectCount(), 0);
    EXPECT_EQ(subject.GetAttachedObserverCount(), 0);
    subject.Notify(1); // no observers: nothing happens
    EXPECT_TRUE(journal.empty());
}

TEST_F(SubjectTest, NotifiesInAttachOrderNamingTheSubject)
{
    Subject other;
    subject.Attach(&c);
    subject.Attach(&a);
    subject.Attach(&b);
    other.Attach(&a);
    subject.Notify(7);
    other.Notify(8);
    EXPECT_EQ(journal, (Journal{"c:7", "a:7", "b:7", "a:8"}));
    EXPECT_EQ(a.lastSubject, &other);
    EXPECT_EQ(a.GetSubjectCount(), 2);
    other.Detach(&a);
}

TEST_F(SubjectTest, LockedNotificationsAreLostNotQueued)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.LockNofify(1);
    subject.Notify(1);
    EXPECT_TRUE(journal.empty());
    subject.LockNofify(0);
    subject.Notify(2);
    EXPECT_EQ(journal, (Journal{"a:2", "b:2"}));
}

TEST_F(SubjectTest, ObserverDetachingItselfDuringNotifyLetsTheOthersFollow)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    b.action = [&] { subject.Detach(&b); };
    subject.Notify(1);
    EXPECT_EQ(journal, (Journal{"a:1", "b:1", "c:1"}));
    EXPECT_EQ(subject.GetAttachedObserverCount(), 2);
    EXPECT_EQ(b.GetSubjectCount(), 0);
    journal.clear();
    subject.Notify(2);
    EXPECT_EQ(journal, (Journal{"a:2", "c:2"}));
}

TEST_F(SubjectTest, ObserverDetachedByAnEarlierOneIsNotCalled)
{
    // Once detached the later observer may be gone; calling it would touch freed memory.
    auto* doomed = new Observer("doomed", journal);
    subject.Attach(&a);
    subject.Attach(doomed);
    subject.Attach(&c);
    a.action = [&] {
        subject.Detach(doomed);
        delete doomed;
        doomed = nullptr;
    };
    subject.Notify(3);
    EXPECT_EQ(journal, (Journal{"a:3", "c:3"}));
    EXPECT_EQ(subject.GetAttachedObserverCount(), 2);
}

TEST_F(SubjectTest, ObserverAttachedDuringNotifyIsToldNextTime)
{
    subject.Attach(&a);
    a.action = [&] { subject.Attach(&b); };
    subject.Notify(1);
    EXPECT_EQ(journal, Journal{"a:1"});
    a.action = nullptr;
    subject.Notify(2);
    EXPECT_EQ(journal, (Journal{"a:1", "a:2", "b:2"}));
}

TEST_F(SubjectTest, NestedNotifyWithDetachKeepsOrder)
{
    subject.Attach(&a);
    subject.Attach(&b);
    subject.Attach(&c);
    int depth = 0;
    a.action = [&] {
        if (depth++ == 0) {
            subject.Notify(9); // a re-entrant walk
            subject.Detach(&b);
        }
    };
    subject.Notify(1);
    EXPECT_EQ(journal, (Journal{"a:1", "a:9", "b:9", "c:9", "c:1"}));
    EXPECT_EQ(subject.GetAttachedObserverCount(), 2);

    // Detach and attach again inside Update moves the observer to the end of the list.
    journal.clear();
    a.action = [&] { subject.Detach(&a); subject.Attach(&a); };
    subject.Notify(4);
    EXPECT_EQ(journal, (Journal{"a:4", "c:4"}));
    journal.clear();
    a.action = nullptr;
    subject.Notify(5);
    EXPECT_EQ(journal, (Journal{"c:5", "a:5"}));
    EXPECT_EQ(a.GetSubjectCount(), 1);
}

TEST_F(SubjectTest, DestroyedSubjectDoesNotReleaseObservers)
{
    auto* owned = new Subject;
    owned->Attach(&a);
    delete owned;
    EXPECT_EQ(a.GetSubjectCount(), 1);
}

} // namespace
