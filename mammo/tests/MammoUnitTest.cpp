// The unit "Mammo" as the plug-in makes it: a 2D unit that it asks the host's function-unit
// manager for, given the plug-in's extension, which answers the dedicated keys' target and
// leaves every other value to the 2D unit; the plug-in takes its extensions back when it closes.
#include "mammo/MammoEntry.h"
#include "mammo/MammoUnit.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/host/IV2DUnitExtension.h"
#include "api/host/IVFUManager.h"
#include "api/render2d/VView.h"
#include "ui/UiThread.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace mammounittest {

// Stands in for the 2D plug-in's unit: it holds the extension it is given and asks it first.
class TwoDUnit : public CVFunctionUnit {
public:
    TwoDUnit(bool takes, int& gone) : CVFunctionUnit(nullptr), m_takes(takes), m_gone(gone) {}
    ~TwoDUnit() override
    {
        extension.reset();
        ++m_gone;
    }
    int SetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (id != corbant::kUnitExtension)
            return CVFunctionUnit::SetValue(id, value, extra);
        if (!m_takes)
            return 0;
        extension.reset(static_cast<IV2DUnitExtension*>(value));
        return 2;
    }
    int GetValue(std::uint64_t id, void* value, void* extra) override
    {
        if (extension != nullptr)
            if (const int answer = extension->GetValue(id, value, extra); answer != 0)
                return answer;
        return id == 4242 ? 7 : 0;
    }
    std::unique_ptr<IV2DUnitExtension> extension;

private:
    bool m_takes;
    int& m_gone;
};

class Units : public IVFUManager {
public:
    int IsFUName(CString) override { return 1; }
    CString GetFUName(int) override { return CString(); }
    CVFunctionUnit* CreateFU(CString name, void* display) override
    {
        asked.push_back(name);
        displays.push_back(display);
        return new TwoDUnit(takes, gone);
    }
    std::vector<CString> asked;
    std::vector<void*> displays;
    bool takes = true;
    int gone = 0;
};

Units* g_units = nullptr;

void* ViewerLookup(int id)
{
    return id == corbant::kViewerFUManager ? static_cast<IVFUManager*>(g_units) : nullptr;
}

class MammoUnitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        g_units = &units;
        SetViewerObjectInterface(&ViewerLookup);
    }
    void TearDown() override
    {
        SetViewerObjectInterface(nullptr);
        g_units = nullptr;
    }
    static int KeyTarget(CVFunctionUnit& unit, const wchar_t* module, CVView*& target)
    {
        CString name = module;
        target = nullptr;
        return unit.GetValue(5531, &target, &name);
    }
    Units units;
    int display = 0;
};

TEST_F(MammoUnitTest, TheUnitIsTheManagers2DUnitWithTheDedicatedKeysTarget)
{
    EXPECT_EQ(zeltomammo::CreateUnit(L"2D", &display), nullptr) << "not a name of the plug-in";
    EXPECT_TRUE(units.asked.empty());

    std::unique_ptr<CVFunctionUnit> unit(zeltomammo::CreateUnit(L"Mammo", &display));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(units.asked, (std::vector<CString>{L"2D"}));
    EXPECT_EQ(units.displays, (std::vector<void*>{&display}));
    ASSERT_EQ(zeltomammo::Units().size(), 1u);
    EXPECT_EQ(&zeltomammo::Units()[0]->Unit(), unit.get());

    CVView* target = nullptr;
    EXPECT_EQ(KeyTarget(*unit, L"DEDICATED_HOTKEY", target), 2);
    EXPECT_NE(target, nullptr);
    // The unit's other keys and values stay the 2D unit's.
    EXPECT_EQ(KeyTarget(*unit, L"2D", target), 0);
    EXPECT_EQ(target, nullptr);
    int value = 0;
    EXPECT_EQ(unit->GetValue(4242, &value, nullptr), 7);
    // No data shown yet: no row to show, no quarter.
    EXPECT_EQ(zeltomammo::Units()[0]->GetShownData(), nullptr);
    EXPECT_EQ(zeltomammo::Units()[0]->ShowRow(0), 0);
    EXPECT_EQ(zeltomammo::Units()[0]->ShowQuarter(1), 0);
    EXPECT_EQ(zeltomammo::Units()[0]->IsShowingQuarter(), 0);

    // The 2D unit deletes its extension with itself.
    unit.reset();
    EXPECT_EQ(units.gone, 1);
    EXPECT_TRUE(zeltomammo::Units().empty());
}

TEST_F(MammoUnitTest, NoUnitWithoutTheManagerOrFromAUnitThatTakesNoExtension)
{
    units.takes = false;
    EXPECT_EQ(zeltomammo::CreateUnit(L"Mammo", &display), nullptr);
    EXPECT_EQ(units.asked.size(), 1u);
    EXPECT_EQ(units.gone, 1) << "the refusing unit is not kept";
    EXPECT_TRUE(zeltomammo::Units().empty());

    g_units = nullptr;
    EXPECT_EQ(zeltomammo::CreateUnit(L"Mammo", &display), nullptr);
}

TEST_F(MammoUnitTest, ClosingThePluginTakesItsExtensionsBackFromTheUnitsTheHostStillHolds)
{
    std::unique_ptr<CVFunctionUnit> first(zeltomammo::CreateUnit(L"Mammo", &display));
    std::unique_ptr<CVFunctionUnit> second(zeltomammo::CreateUnit(L"Mammo", &display));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(zeltomammo::Units().size(), 2u);

    EXPECT_EQ(zeltomammo::Shutdown(), 1);
    EXPECT_TRUE(zeltomammo::Units().empty());
    EXPECT_EQ(static_cast<TwoDUnit&>(*first).extension, nullptr);
    EXPECT_EQ(static_cast<TwoDUnit&>(*second).extension, nullptr);
    EXPECT_EQ(units.gone, 0) << "the units stay the host's";
    CVView* target = nullptr;
    EXPECT_EQ(KeyTarget(*first, L"DEDICATED_HOTKEY", target), 0);
}

} // namespace mammounittest
