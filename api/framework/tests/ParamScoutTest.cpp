// The scout parameter: values by id, whole record copies, and a notice after every set.
#include "api/framework/IVObserver.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamScout.h"

#include <gtest/gtest.h>

#include <vector>

namespace paramscouttest {

// Keeps each announced id in order of arrival, so both the number and the order of notices can be
// checked.
class Heard : public IVObserver {
public:
    int Update(CVSubject*, std::uint64_t packedId) override
    {
        ids.push_back(packedId);
        return 0;
    }
    std::vector<std::uint64_t> ids;
};

// The index of 3 makes the packed id differ from the plain number. The parameter must pick out its
// own id to answer, yet announce the whole packed one.
std::uint64_t Id(unsigned int param) { return CVParamIDGen::GenID(L"2D", 0, param, 3); }

_SCOUT_INFO Plane(double z, int instance)
{
    _SCOUT_INFO plane;
    plane.position = CVVect4D(0, 0, z);
    plane.normal = CVVect4D(0, 0, 1);
    plane.instanceNo = instance;
    plane.frameOfReferenceUID = L"1.2.3";
    return plane;
}

TEST(ParamScoutTest, ValuesAndRecordsGoInAndOutByIdAndEverySetIsHeard)
{
    CVParamScout scout;
    Heard heard;
    scout.Attach(&heard);

    CString name = L"scout";
    int value = 7;
    int marker = 0;
    void* pointer = &marker;
    std::vector<_SCOUT_INFO> planes = {Plane(1.5, 1), Plane(-2.5, 2)};
    // Most ids take the address of a value, but 11405 stores the pointer itself. 11401 is the
    // number of planes, which follows the list and cannot be set; 11999 is unknown. Both answer 0.
    const struct {
        unsigned int param;
        void* value;
        int answer;
    } sets[] = {
        {11402, &name, 2},    {11404, &value, 2}, {11405, pointer, 2}, {11403, &planes, 2},
        {11401, &value, 0},   {11999, &value, 0},
    };
    for (const auto& set : sets)
        EXPECT_EQ(scout.SetParam(Id(set.param), set.value, nullptr), set.answer) << set.param;
    // Unknown and read-only ids are announced as well, with the id as given.
    ASSERT_EQ(heard.ids.size(), std::size(sets));
    for (size_t i = 0; i < heard.ids.size(); ++i)
        EXPECT_EQ(heard.ids[i], Id(sets[i].param));

    planes.clear();  // the parameter holds its own copy
    CString nameOut;
    int valueOut = 0;
    void* pointerOut = nullptr;
    int count = 0;
    // Starts with three other planes, so a read that appended, or overwrote only the first two,
    // would not end with a size of 2.
    std::vector<_SCOUT_INFO> planesOut = {Plane(9, 9), Plane(9, 9), Plane(9, 9)};
    EXPECT_EQ(scout.GetParam(Id(11402), &nameOut, nullptr), 2);
    EXPECT_EQ(scout.GetParam(Id(11404), &valueOut, nullptr), 2);
    EXPECT_EQ(scout.GetParam(Id(11405), &pointerOut, nullptr), 2);
    EXPECT_EQ(scout.GetParam(Id(11401), &count, nullptr), 2);
    EXPECT_EQ(scout.GetParam(Id(11403), &planesOut, nullptr), 2);
    EXPECT_EQ(scout.GetParam(Id(11999), &count, nullptr), 0);
    EXPECT_EQ(nameOut, L"scout");
    EXPECT_EQ(valueOut, 7);
    // The same address comes back, not a copy of what it points to.
    EXPECT_EQ(pointerOut, &marker);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(planesOut.size(), 2u);
    EXPECT_DOUBLE_EQ(planesOut[1].position.z, -2.5);
    EXPECT_EQ(planesOut[1].instanceNo, 2);
    EXPECT_EQ(planesOut[0].frameOfReferenceUID, L"1.2.3");

    // An empty list read back is empty; the count follows.
    std::vector<_SCOUT_INFO> none;
    EXPECT_EQ(scout.SetParam(Id(11403), &none, nullptr), 2);
    EXPECT_EQ(scout.GetParam(Id(11403), &planesOut, nullptr), 2);
    EXPECT_TRUE(planesOut.empty());
    EXPECT_EQ(scout.GetParam(Id(11401), &count, nullptr), 2);
    EXPECT_EQ(count, 0);
    // A null pointer is a value of its own; null for the others changes nothing.
    EXPECT_EQ(scout.SetParam(Id(11405), nullptr, nullptr), 2);
    EXPECT_EQ(scout.SetParam(Id(11402), nullptr, nullptr), 0);
    EXPECT_EQ(scout.GetParam(Id(11402), &nameOut, nullptr), 2);
    EXPECT_EQ(nameOut, L"scout");
    // The observer is declared after the parameter and so destroyed first; detaching keeps the
    // parameter from holding a pointer to it.
    scout.Detach(&heard);
}

// Duplicate gives null, which a caller copying parameters in general has to expect. Reset and
// Refresh answer 0, and the value set before them is still 4 afterwards.
TEST(ParamScoutTest, NeitherDuplicatedNorReset)
{
    CVParamScout scout;
    int value = 4;
    scout.SetParam(Id(11404), &value, nullptr);
    EXPECT_EQ(scout.Duplicate(), nullptr);
    EXPECT_EQ(scout.Reset(0), 0);
    EXPECT_EQ(scout.Refresh(), 0);
    int out = 0;
    scout.GetParam(Id(11404), &out, nullptr);
    EXPECT_EQ(out, 4);
}

} // namespace paramscouttest
