#include "units3d/common/V3DUnitPropertySets.h"

#include "Gorvane/V3DProperties.h"
#include "api/config/Layout4Demographic.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/ObjectIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace v3dunitpropertysets_test {

// Keeps the sets as the viewer's manager does: by name, deleting what it still holds when it goes.
class Manager : public IVPropertyManager {
public:
    ~Manager() override
    {
        for (CVProperties* set : sets)
            delete set;
    }
    CVProperties* GetProperties(CString name) override
    {
        for (CVProperties* set : sets)
            if (set->GetFUName() == name)
                return set;
        return nullptr;
    }
    int AddProperties(CString name, CVProperties* set) override
    {
        set->SetFUName(name);
        sets.push_back(set);
        return 2;
    }
    int RemoveProperties(CVProperties* set) override
    {
        const auto found = std::find(sets.begin(), sets.end(), set);
        if (found == sets.end())
            return 0;
        sets.erase(found);
        return 1;
    }
    std::vector<CVProperties*> sets;
};

Manager* g_manager = nullptr;

void* Lookup(int id) { return id == corbant::kViewerPropertyManager ? g_manager : nullptr; }

class PropertySetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_manager = &manager;
        SetViewerObjectInterface(&Lookup);
    }
    void TearDown() override
    {
        units3d::DropPropertySets();
        SetViewerObjectInterface(nullptr);
        g_manager = nullptr;
    }
    Manager manager;
};

TEST_F(PropertySetsTest, EachUnitGetsItsSetWithThePlainLayoutAndAHeldSetIsKept)
{
    auto* held = new CV3DProperties(L"VR");
    manager.AddProperties(L"VR", held);
    units3d::AddPropertySets();
    ASSERT_EQ(manager.sets.size(), 5u);
    EXPECT_EQ(manager.GetProperties(L"VR"), held);
    for (const wchar_t* name : {L"MPR", L"MIP", L"Endo", L"Colon"}) {
        CVProperties* set = manager.GetProperties(name);
        ASSERT_NE(set, nullptr);
        int annotation = 0;
        int demographic = 0;
        EXPECT_EQ(set->GetProperty(gorvane::kPropAnnotation, &annotation, nullptr), 2);
        EXPECT_EQ(set->GetProperty(gorvane::kPropDemographic, &demographic, nullptr), 2);
        EXPECT_EQ(annotation, 1);
        EXPECT_EQ(demographic, 1);
        // The plain layout the texts start with: the institution first in the top left, the
        // patient ID at the end of the top right's first row.
        SLayout4Demographic layout;
        EXPECT_EQ(set->GetProperty(corbant::kPropDicomDisplayLT, &layout.m_topLeft, nullptr), 2);
        EXPECT_EQ(set->GetProperty(corbant::kPropDicomDisplayRT, &layout.m_topRight, nullptr), 2);
        EXPECT_EQ(layout.m_topLeft[0].m_tag, 0x00080080u);
        EXPECT_EQ(layout.m_topRight[2].m_tag, 0x00100020u);
    }
    // A second start adds nothing; the drop gives back only the plug-in's own sets.
    units3d::AddPropertySets();
    EXPECT_EQ(manager.sets.size(), 5u);
    units3d::DropPropertySets();
    ASSERT_EQ(manager.sets.size(), 1u);
    EXPECT_EQ(manager.sets[0], held);
}

TEST_F(PropertySetsTest, ADropAfterTheManagerLetGoAndAStartWithoutOneDoNothing)
{
    units3d::AddPropertySets();
    // The viewer deletes every set before it closes the plug-ins.
    for (CVProperties* set : manager.sets)
        delete set;
    manager.sets.clear();
    units3d::DropPropertySets();
    EXPECT_TRUE(manager.sets.empty());
    g_manager = nullptr;
    units3d::AddPropertySets();
    units3d::DropPropertySets();
}

} // namespace v3dunitpropertysets_test
