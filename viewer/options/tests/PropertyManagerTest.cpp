// The property manager: sets found by their exact name in registration order, values asked of
// every set or of the first that answers, every set initialised and deleted at once.
#include "viewer/options/VPropertyManager.h"

#include "api/config/VProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace propertymanagertest {

// A set that knows one id and its value, and notes what it is asked.
class NotingProperties : public CVProperties {
public:
    // The name given to the base is a placeholder. The log lines expected below carry the
    // registered names, so adding a set to the manager must rename it.
    NotingProperties(UINT known, int value, std::vector<std::string>* log, int* deleted)
        : CVProperties(L"x"), m_known(known), m_value(value), m_log(log), m_deleted(deleted)
    {
    }
    // Writes through the test's counter, which therefore has to outlive the set. The tests declare
    // the log and the counter before the manager, so they are destroyed after it.
    ~NotingProperties() override { ++*m_deleted; }
    int Init() override
    {
        m_log->push_back("init " + Name());
        return 2;
    }
    // Notes the question before looking at the id, so the log also shows the sets that were asked
    // and did not know. An unknown id gives 0 and leaves the output untouched.
    int GetProperty(UINT id, void* out, void*) override
    {
        m_log->push_back("get " + Name());
        if (id != m_known)
            return 0;
        *static_cast<int*>(out) = m_value;
        return 2;
    }
    int SetProperty(UINT id, void* in, void*) override
    {
        m_log->push_back("set " + Name());
        if (id != m_known)
            return 0;
        m_value = *static_cast<int*>(in);
        return 2;
    }
    int Value() const { return m_value; }

private:
    // Reads the name at the time of the call, so a renaming by the manager shows in the log. Wide
    // characters are cut to char one by one, which suits the plain ASCII names used here.
    std::string Name()
    {
        const CString name = GetFUName();
        return std::string(name.GetString(), name.GetString() + name.GetLength());
    }

    UINT m_known;
    int m_value;
    std::vector<std::string>* m_log;
    int* m_deleted;
};

TEST(PropertyManagerTest, SetsAreFoundByTheirExactNameAndTheFirstOfANameWins)
{
    std::vector<std::string> log;
    int deleted = 0;
    CVPropertyManager manager;
    auto* option = new NotingProperties(12027, 1, &log, &deleted);
    auto* twoD = new NotingProperties(12027, 2, &log, &deleted);
    // Shares its name with the first set but knows only id 0, so it cannot answer 12027. It can be
    // told from the first by the pointer, and by its place in the log.
    auto* second = new NotingProperties(0, 0, &log, &deleted);
    EXPECT_EQ(manager.AddProperties(L"OPTION", option), 2);
    EXPECT_EQ(manager.AddProperties(L"2D", twoD), 2);
    EXPECT_EQ(manager.AddProperties(L"OPTION", second), 2);
    // A null set is refused with 0 and takes no place in the order.
    EXPECT_EQ(manager.AddProperties(L"none", nullptr), 0);
    EXPECT_EQ(manager.GetProperties(L"OPTION"), option);
    EXPECT_EQ(manager.GetProperties(L"2D"), twoD);
    // The comparison minds upper and lower case.
    EXPECT_EQ(manager.GetProperties(L"option"), nullptr);
    EXPECT_EQ(manager.GetProperties(L""), nullptr);

    // An id two sets know is answered by the one registered first.
    int value = 0;
    log.clear();
    EXPECT_EQ(manager.GetPropertyFirst(12027, &value, nullptr), 2);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"get OPTION"}));
    log.clear();
    value = 7;
    // No set knows 99, so the search passes through all three, the second OPTION included, and the
    // caller's 7 survives.
    EXPECT_EQ(manager.GetPropertyFirst(99, &value, nullptr), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"get OPTION", "get 2D", "get OPTION"}));

    int given = 5;
    // Stops at the first set that accepts: OPTION goes from 1 to 5 while 2D keeps its 2.
    EXPECT_EQ(manager.SetPropertyFirst(12027, &given, nullptr), 2);
    EXPECT_EQ(option->Value(), 5);
    EXPECT_EQ(twoD->Value(), 2);
    given = 6;
    // Reaches both sets that know the id. The answer is 2 although the third set refuses with 0,
    // so it does not mean that every set took the value.
    EXPECT_EQ(manager.SetPropertyAll(12027, &given, nullptr), 2);
    EXPECT_EQ(option->Value(), 6);
    EXPECT_EQ(twoD->Value(), 6);

    log.clear();
    EXPECT_EQ(manager.InitAllProperties(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"init OPTION", "init 2D", "init OPTION"}));

    // A set given back is the caller's again; the others go with the registry.
    EXPECT_EQ(manager.RemoveProperties(twoD), 1);
    // The set is no longer held, so a second removal finds nothing and gives 0.
    EXPECT_EQ(manager.RemoveProperties(twoD), 0);
    EXPECT_EQ(manager.GetProperties(L"2D"), nullptr);
    // Deletes the two sets still held, which share the name OPTION. The set given back is not
    // among them, so the count is 2 and not 3.
    EXPECT_EQ(manager.RemoveAllProperties(), 2);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(manager.GetProperties(L"OPTION"), nullptr);
    EXPECT_EQ(manager.RemoveAllProperties(), 2);
    // Ownership came back with the removal, so the test has to delete this one itself.
    delete twoD;
    EXPECT_EQ(deleted, 3);
}

// The refusal of the second name is what keeps one pointer from being held in two places and
// deleted twice. The set stays reachable under its first name.
TEST(PropertyManagerTest, ASetRegisteredTwiceIsHeldAndDeletedOnce)
{
    std::vector<std::string> log;
    int deleted = 0;
    CVPropertyManager manager;
    auto* option = new NotingProperties(1, 0, &log, &deleted);
    EXPECT_EQ(manager.AddProperties(L"OPTION", option), 2);
    EXPECT_EQ(manager.AddProperties(L"OTHER", option), 0);
    EXPECT_EQ(manager.GetCount(), 1);
    EXPECT_EQ(manager.GetProperties(L"OPTION"), option);
    EXPECT_EQ(manager.GetProperties(L"OTHER"), nullptr);
    EXPECT_EQ(manager.RemoveAllProperties(), 2);
    EXPECT_EQ(deleted, 1);
}

// The calls that look for a first answer give 0 when there is no set, while those that go over
// every set give 2 even for none. The value passed in stays 3 throughout.
TEST(PropertyManagerTest, AnEmptyRegistryAnswersNothing)
{
    CVPropertyManager manager;
    int value = 3;
    EXPECT_EQ(manager.GetPropertyFirst(1, &value, nullptr), 0);
    EXPECT_EQ(manager.SetPropertyFirst(1, &value, nullptr), 0);
    EXPECT_EQ(manager.SetPropertyAll(1, &value, nullptr), 2);
    EXPECT_EQ(manager.InitAllProperties(), 2);
    EXPECT_EQ(manager.RemoveAllProperties(), 2);
    EXPECT_EQ(value, 3);
}

} // namespace propertymanagertest
