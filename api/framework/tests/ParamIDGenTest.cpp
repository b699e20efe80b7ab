/*
 * Checks how a parameter's address is packed into one 64-bit id and taken apart again. From the
 * low end the id holds 16 bits of parameter id, 15 of parameter index, the sync flag at bit 31,
 * then 8 bits each for function unit index, function unit code and view. Names become codes
 * through a manager found by lookup, so the fixture registers a small one and the last test runs
 * without it. Values too wide for their field are cut, and a field with all bits set reads back as
 * -1 for the indexes and the view.
 */
#include "api/framework/VParamIDGen.h"
#include "api/host/IVFUManager.h"
#include "api/host/ObjectIds.h"

#include "TestLookups.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Codes as the viewer shell's manager hands them out.
class FUManager : public IVFUManager {
public:
    // An empty name gives 0 and an unknown one gives 1, so a misspelt unit still packs, under the
    // code that reads back as Undefined.
    int IsFUName(CString name) override
    {
        if (name.IsEmpty())
            return 0;
        const auto it = m_codes.find(name);
        return it == m_codes.end() ? 1 : it->second;
    }
    // Searches by value, as the map is keyed by name; a code that nobody has gives an empty
    // string.
    CString GetFUName(int code) override
    {
        if (code == 1)
            return L"Undefined";
        for (const auto& entry : m_codes) {
            if (entry.second == code)
                return entry.first;
        }
        return CString();
    }

private:
    // 0x1FF needs nine bits, one more than the field has, so it packs as 0xFF.
    std::map<CString, int> m_codes{{L"2D", 2}, {L"MPR", 5}, {L"BASIC", 7}, {L"WIDE", 0x1FF}};
};

class ParamIDGenTest : public ::testing::Test {
protected:
    ParamIDGenTest() { lookups.SetViewer(corbant::kViewerFUManager, &manager); }

    // Declared before the lookups that point to it, so it is destroyed after them.
    FUManager manager;
    ScopedLookups lookups;
};

struct PackCase {
    const wchar_t* fuName;
    int fuIndex;
    unsigned int paramId;
    int paramIndex;
    std::uint64_t packed;
    int fetchedFUIndex;
    int fetchedParamIndex;
};

TEST_F(ParamIDGenTest, PacksTheFieldsIntoTheirBits)
{
    // Some rows overflow on purpose. Unit index 0x1FE keeps 0xFE, id 0x12345 keeps 0x2345, and
    // parameter index 0x8000 becomes 0 instead of spilling into the sync flag at bit 31. An index
    // of -1 fills its field, 0xFF or 0x7FFF, and comes back as -1.
    const PackCase cases[] = {
        {L"", 0, 10701, 0, 10701ull, 0, 0},
        {L"2D", 0, 10701, 0, (2ull << 40) | 10701, 0, 0},
        {L"2D", 3, 0xFFFF, 0x7FFE, (2ull << 40) | (3ull << 32) | (0x7FFEull << 16) | 0xFFFF, 3, 0x7FFE},
        {L"MPR", -1, 5903, -1, (5ull << 40) | (0xFFull << 32) | (0x7FFFull << 16) | 5903, -1, -1},
        {L"Nobody", 1, 1, 2, (1ull << 40) | (1ull << 32) | (2ull << 16) | 1, 1, 2},
        {L"2D", 0x1FE, 0x12345, 0x8000, (2ull << 40) | (0xFEull << 32) | 0x2345, 0xFE, 0},
        {L"WIDE", 0, 7, 0x8001, (0xFFull << 40) | (1ull << 16) | 7, 0, 1},
    };
    for (const PackCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fu " << CStringA(c.fuName).GetString() << " param " << c.paramId);
        const std::uint64_t id = CVParamIDGen::GenID(c.fuName, c.fuIndex, c.paramId, c.paramIndex);
        EXPECT_EQ(id, c.packed);
        EXPECT_EQ(CVParamIDGen::FetchID(id), c.paramId & 0xFFFF);
        EXPECT_EQ(CVParamIDGen::FetchParamIndex(id), c.fetchedParamIndex);
        EXPECT_EQ(CVParamIDGen::FetchFUIndex(id), c.fetchedFUIndex);
        EXPECT_EQ(CVParamIDGen::FetchSync(id), 0);
        EXPECT_EQ(CVParamIDGen::FetchViewID(id), 0); // GenID gives view 0, not none
        EXPECT_EQ(id >> 56, 0u);
    }
}

TEST_F(ParamIDGenTest, ShortFormsDefaultTheOtherIndexesToZero)
{
    // The unsigned suffix picks the overload: it marks which number is the parameter id and so
    // whether the other is the unit index or the parameter index.
    EXPECT_EQ(CVParamIDGen::GenID(L"2D", 10101u), CVParamIDGen::GenID(L"2D", 0, 10101u, 0));
    EXPECT_EQ(CVParamIDGen::GenID(L"2D", 4, 10101u), CVParamIDGen::GenID(L"2D", 4, 10101u, 0));
    EXPECT_EQ(CVParamIDGen::GenID(L"2D", 10101u, 6), CVParamIDGen::GenID(L"2D", 0, 10101u, 6));
}

TEST_F(ParamIDGenTest, FunctionUnitNamesComeBackFromTheirCodes)
{
    EXPECT_EQ(CVParamIDGen::FetchFUName(CVParamIDGen::GenID(L"MPR", 1u)), L"MPR");
    EXPECT_EQ(CVParamIDGen::FetchFUName(CVParamIDGen::GenID(L"unknown", 1u)), L"Undefined");
    EXPECT_EQ(CVParamIDGen::FetchFUName(CVParamIDGen::GenID(L"", 1u)), L"");
    EXPECT_EQ(CVParamIDGen::FetchFUName(0x42ull << 40), L""); // a code nobody has
}

TEST_F(ParamIDGenTest, SettersChangeOnlyTheirFields)
{
    // The top byte belongs to no field; a pattern there shows whether a setter writes too far.
    const std::uint64_t high = 0xAB00000000000000ull;
    std::uint64_t id = high | CVParamIDGen::GenID(L"MPR", 2, 300, 4);

    CVParamIDGen::SetViewID(id, 2);
    EXPECT_EQ(CVParamIDGen::FetchViewID(id), 2);
    EXPECT_EQ(id & 0xFF00000000000000ull, high); // bits 56-63 stay
    CVParamIDGen::SetViewID(id, -1);
    EXPECT_EQ(CVParamIDGen::FetchViewID(id), -1);
    // Back to a view other than 0, so that the later setters have something to disturb.
    CVParamIDGen::SetViewID(id, 2);

    EXPECT_EQ(CVParamIDGen::SetSync(id, 1), 1);
    EXPECT_EQ(CVParamIDGen::FetchSync(id), 1);
    EXPECT_EQ(CVParamIDGen::FetchViewID(id), 2);
    EXPECT_EQ(CVParamIDGen::FetchFUName(id), L"MPR");

    EXPECT_EQ(CVParamIDGen::SetParamID(id, 77, -1), 1);
    EXPECT_EQ(CVParamIDGen::FetchID(id), 77u);
    EXPECT_EQ(CVParamIDGen::FetchParamIndex(id), -1);
    // The flag sits directly above the index, where writing an index of -1 with one bit too many
    // would change it.
    EXPECT_EQ(CVParamIDGen::FetchSync(id), 1); // bit 31 kept
    EXPECT_EQ(CVParamIDGen::FetchFUIndex(id), 2);

    EXPECT_EQ(CVParamIDGen::SetFUID(id, L"2D", 9), 1);
    EXPECT_EQ(CVParamIDGen::FetchFUName(id), L"2D");
    EXPECT_EQ(CVParamIDGen::FetchFUIndex(id), 9);
    EXPECT_EQ(CVParamIDGen::FetchViewID(id), 2);
    EXPECT_EQ(CVParamIDGen::FetchID(id), 77u);

    // Clearing the sync flag clears the whole upper half too.
    EXPECT_EQ(CVParamIDGen::SetSync(id, 0), 1);
    EXPECT_EQ(id >> 32, 0u);
    EXPECT_EQ(CVParamIDGen::FetchViewID(id), 0);
    EXPECT_EQ(CVParamIDGen::FetchFUName(id), L"");
    EXPECT_EQ(CVParamIDGen::FetchID(id), 77u);
    // The lower half keeps its id and index; only the flag in it is cleared. A caller that needs
    // the view or unit must set them again.
    EXPECT_EQ(CVParamIDGen::FetchParamIndex(id), -1);
}

TEST_F(ParamIDGenTest, PlainNumbersReadAsParameterIds)
{
    // 65536 is bit 16, the lowest bit of the index, so 75637 reads as id 10101 with index 1.
    EXPECT_EQ(CVParamIDGen::FetchID(65536 + 10101), 10101u);
    EXPECT_EQ(CVParamIDGen::FetchParamIndex(65536 + 10101), 1);
}

// A plain test, not the fixture, so that no manager is registered.
TEST(ParamIDGenNoManagerTest, WithoutTheManagerCodesAreZero)
{
    ScopedLookups lookups; // no function-unit manager
    const std::uint64_t id = CVParamIDGen::GenID(L"2D", 1, 10701, 0);
    // The name packs as code 0, but the unit index of 1 still goes in at bit 32, as it needs no
    // manager.
    EXPECT_EQ(id, (1ull << 32) | 10701);
    EXPECT_EQ(CVParamIDGen::FetchFUName(id | (2ull << 40)), L"");
}

} // namespace
