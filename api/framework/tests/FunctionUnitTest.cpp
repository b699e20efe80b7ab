/*
 * Tests how a function unit ties a display, parameters, engines and views together, and how a
 * display counts references and owns per-module parameters. Small subclasses of the framework
 * classes return fixed answers and count calls, deletions or start and stop order, so the tests
 * can see what the framework did with them. A unit is built on a display or on null, is filled
 * through its add methods and then fans calls out to what was added. Objects on the stack stay
 * with the test, while those made with new go to an owner whose clean-up is part of what is
 * checked.
 */
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VDisplay.h"
#include "api/framework/VFUBar.h"
#include "api/framework/VISCommonParam.h"
#include "api/framework/VParameter.h"
#include "api/framework/VStateVariables.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VFunctionUnit.h"
#include "api/render2d/VView.h"
#include "api/render3d/IVEngine.h"

#include "TestLookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Display : public CVDisplay {
public:
    // A derived destructor has to make this call: once the base destructor runs, the overrides of
    // this class are no longer reachable.
    ~Display() override { Destroy(); }
    int Destroy() override { return CVDisplay::Destroy(); }
};

class CommonParam : public CVISCommonParam {
public:
    explicit CommonParam(int* deaths) : m_deaths(deaths) {}
    // Counts deletions through the caller's pointer, so the counter must outlive every object that
    // was given it.
    ~CommonParam() override { ++*m_deaths; }
    int ResetCommonParam() override { return 2; }

private:
    int* m_deaths;
};

class Engine : public IVEngine {
public:
    // The journal is shared by reference, so entries of several engines land in one list and show
    // the order between them. It must outlive the engines.
    explicit Engine(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    int Start() override
    {
        m_journal.push_back("start " + m_name);
        return 0;
    }
    int Stop() override
    {
        m_journal.push_back("stop " + m_name);
        return 0;
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

class Param : public CVParameter {
public:
    explicit Param(int answer) : m_answer(answer) {}
    // Counts the call and gives the fixed answer without touching value or extra, so a test can
    // tell a parameter that was asked and declined (0) from one that was never asked.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        ++gets;
        return m_answer;
    }
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        ++sets;
        return m_answer;
    }
    int CopyParam(CVParameter* source) override
    {
        ++copies;
        return 2;
    }
    int gets = 0;
    int sets = 0;
    int copies = 0;

private:
    int m_answer;
};

class View : public CVView {
public:
    // The state name is the key by which the unit later finds its state variables.
    explicit View(const wchar_t* stateName) { m_stateName = stateName; }
    int ProcessCommand(UINT) override { return 0; }
    int ProcessCommandUI(CCmdUI*) override { return 0; }
    int BuildContextMenu() override { return 0; }
};

// A plug-in's unit that owns what it adds.
class Unit : public CVFunctionUnit {
public:
    explicit Unit(CVDisplay* display) : CVFunctionUnit(display) {}
    ~Unit() override
    {
        // The derived destructor body runs before the base destructor, so the parameters are
        // already gone when CVFunctionUnit is torn down.
        for (Param* p : owned)
            delete p;
    }
    // Takes ownership as well as registering: p must come from new and be added once, or the
    // destructor would delete it wrongly. AddParameter alone leaves ownership with the caller.
    void Add(Param* p)
    {
        owned.push_back(p);
        AddParameter(p);
    }
    std::vector<Param*> owned;
};

class StateGroup : public CVStateVariables {
public:
    int EnableState(int state, int flag) override { return 1; }
};

TEST(FunctionUnitTest, ShowAndHideRegisterTheNameOnce)
{
    Display display;
    Unit unit(&display);
    // The name is set before ShowFU because the shown unit is registered with the display under
    // it.
    unit.SetFUName(L"2D");
    EXPECT_EQ(unit.GetFUName(), L"2D");
    EXPECT_EQ(unit.IsShowFU(), 0);
    EXPECT_EQ(unit.ShowFU(), 1);
    EXPECT_EQ(unit.IsShowFU(), 1);
    EXPECT_EQ(unit.HideFU(), 1);
    EXPECT_EQ(unit.IsShowFU(), 0);
    // Hiding does not take the name back: it stays registered until ResetParamID clears it.
    EXPECT_EQ(display.IsParamID(L"2D"), 1);
    EXPECT_EQ(display.SetParamID(L"2D"), 0); // registered once
    EXPECT_EQ(display.SetParamID(L"MPR"), 1);
    display.ResetParamID();
    EXPECT_EQ(display.IsParamID(L"2D"), 0);

    Unit loose(nullptr); // no display: nothing is registered and nothing breaks
    loose.SetFUName(L"3D");
    EXPECT_EQ(loose.ShowFU(), 1);
    EXPECT_EQ(loose.GetDS(), nullptr);
}

TEST(FunctionUnitTest, FansValuesOutToEveryParameter)
{
    Unit unit(nullptr);
    auto* first = new Param(2);
    // The middle parameter answers 0 while its neighbours answer 2. The counters below show that a
    // declining parameter does not end the fan-out, and the combined answer is still 2.
    auto* second = new Param(0);
    auto* third = new Param(2);
    unit.Add(first);
    unit.Add(second);
    unit.Add(third);
    EXPECT_EQ(first->GetParentFU(), &unit);
    int value = 0;
    EXPECT_EQ(unit.SetValue(1, &value, nullptr), 2);
    EXPECT_EQ(unit.GetValue(1, &value, nullptr), 2);
    for (Param* p : unit.owned) {
        EXPECT_EQ(p->sets, 1);
        EXPECT_EQ(p->gets, 1);
    }
    // The unit's own answer is 1, although each parameter's CopyParam returns 2, so the result is
    // not passed through. A null source is still handed on to the parameters.
    EXPECT_EQ(unit.CopyParam(nullptr), 1);
    EXPECT_EQ(third->copies, 1);

    Unit none(nullptr);
    auto* silent = new Param(0);
    none.Add(silent);
    EXPECT_EQ(none.SetValue(1, &value, nullptr), 2); // handled by nobody, still 2
}

TEST(FunctionUnitTest, EnginesViewsAndMembership)
{
    std::vector<std::string> journal;
    Engine a(journal, "a");
    Engine b(journal, "b");
    View view(L"2DState");
    Param param(0);
    Param stranger(0);
    Unit unit(nullptr);
    unit.AddEngine(&a);
    unit.AddEngine(&b);
    unit.AddView(&view);
    unit.owned.clear();
    EXPECT_EQ(unit.Start(), 1);
    EXPECT_EQ(unit.Stop(), 1);
    // Engines stop in the order in which they were started, not in reverse.
    EXPECT_EQ(journal, (std::vector<std::string>{"start a", "start b", "stop a", "stop b"}));
    EXPECT_EQ(view.GetParentFU(), &unit);
    CString name;
    // The name is set after the view was added and the view still reports it, so it is read from
    // the parent at the time of the call.
    unit.SetFUName(L"Mammo");
    view.GetFUName(name);
    EXPECT_EQ(name, L"Mammo");

    EXPECT_EQ(unit.IsExist(&view), 1);
    EXPECT_EQ(unit.IsExist(&b), 1);
    // Membership is decided per object: a parameter never added to this unit is not found, and
    // null is answered with 0.
    EXPECT_EQ(unit.IsExist(&stranger), 0);
    EXPECT_EQ(unit.IsExist(nullptr), 0);
    EXPECT_EQ(unit.GetView(0), &view);
    // A negative index and an index equal to the count both give null, so callers can probe
    // without asking for the count first.
    EXPECT_EQ(unit.GetView(-1), nullptr);
    EXPECT_EQ(unit.GetView(1), nullptr);
    EXPECT_EQ(unit.GetEngine(1), &b);
    EXPECT_EQ(unit.GetEngine(2), nullptr);
    EXPECT_EQ(unit.GetParameter(0), nullptr);
}

TEST(FunctionUnitTest, BaseHooksAnswerTheirDefaults)
{
    Unit unit(nullptr);
    EXPECT_EQ(unit.LoadLayoutInfo(nullptr), 0);
    EXPECT_EQ(unit.SaveLayoutInfo(nullptr), 0);
    EXPECT_EQ(unit.LoadFUToDemoFolder(nullptr), 0);
    EXPECT_EQ(unit.SaveFUToDemoFolder(nullptr), 0);
    EXPECT_EQ(unit.LoadLayoutInfoToDemoFolder(), 0);
    EXPECT_EQ(unit.SaveLayoutInfoToDemoFolder(), 0);
    EXPECT_EQ(unit.UpdateFUPSToData(), 2);
    EXPECT_EQ(unit.UpdateFUFromDataToPS(), 0);
    EXPECT_EQ(unit.IsNeedBookmarkForVolumeData(), 1);
    EXPECT_EQ(unit.ResetParamForChangingHP(), 0);

    CVFUBar bar;
    bar.SetName(L"bar");
    EXPECT_EQ(bar.GetName(), L"bar");
    // There is no expectation on these two calls; they check only that creating with a null parent
    // and then destroying runs through.
    bar.Create(nullptr, RECT{0, 0, 1, 1}, L"x");
    bar.Destroy();
}

TEST(FunctionUnitTest, StateVariableOfTheFirstView)
{
    ScopedLookups lookups;
    CVStateVariablesManager manager;
    // The manager has to be installed in the lookups before the unit asks for its state variables,
    // since the unit is never given it directly.
    lookups.SetViewer(corbant::kViewerStateVariablesManager, &manager);
    auto* group = new StateGroup;
    manager.AddStateVariable(group, L"2DState");
    Unit unit(nullptr);
    EXPECT_EQ(unit.GetStateVariable(), nullptr); // no view 0
    View view(L"2DState");
    unit.AddView(&view);
    // The group is found because view 0 carries the same name, 2DState, under which it was added
    // to the manager.
    EXPECT_EQ(unit.GetStateVariable(), group);
    manager.UnInitialize();
}

TEST(DisplayTest, ReferenceCountFollowsUnitsAndGetDS)
{
    Display display;
    auto* first = new Unit(&display);
    auto* second = new Unit(&display);
    EXPECT_EQ(display.GetDS(), &display);
    // Each of the two units holds one reference and the display's own GetDS adds a third.
    EXPECT_EQ(display.GetDSRefCount(), 3);
    EXPECT_EQ(first->GetDS(), &display);
    delete first;
    delete second;
    // Only the reference from display.GetDS remains. The unit's GetDS left none behind, so its
    // result needs no ReleaseDS.
    EXPECT_EQ(display.GetDSRefCount(), 1);
    display.ReleaseDS();
    EXPECT_EQ(display.GetDSRefCount(), 0);
}

TEST(DisplayTest, CommonParametersAreOwnedOncePerModule)
{
    int deaths = 0;
    // The made-up handles serve only as two distinct keys; no module is loaded at these addresses.
    auto* module = reinterpret_cast<HINSTANCE>(0x1000);
    auto* other = reinterpret_cast<HINSTANCE>(0x2000);
    {
        Display display;
        auto* kept = new CommonParam(&deaths);
        EXPECT_EQ(display.AddDSParam(module, kept), 1);
        // AddDSParam takes ownership even when it answers 0, so a caller must not use or delete a
        // refused object afterwards.
        EXPECT_EQ(display.AddDSParam(module, new CommonParam(&deaths)), 0);
        EXPECT_EQ(deaths, 1); // the refused one is freed, not leaked
        EXPECT_EQ(display.GetDSParam(module), kept);
        // A refusal normally deletes its argument. Here that argument is the object already held,
        // so deleting it would leave the display with a dangling pointer; the count of 2 after
        // Destroy confirms it was freed just once.
        EXPECT_EQ(display.AddDSParam(module, kept), 0); // the same one again stays
        EXPECT_EQ(display.GetDSParam(other), nullptr);
        EXPECT_EQ(display.Destroy(), 1);
        EXPECT_EQ(deaths, 2);
        EXPECT_EQ(display.GetDSParam(module), nullptr);
        display.Destroy(); // deletes nothing twice
        EXPECT_EQ(deaths, 2);
        // A destroyed display still accepts parameters, and the Destroy in its destructor frees
        // this one, taking the count from 2 to 3.
        display.AddDSParam(other, new CommonParam(&deaths));
    }
    EXPECT_EQ(deaths, 3); // what is left in a display goes with it
}

TEST(DisplayTest, ProcessWideFlags)
{
    CVDisplay::SetKeep3DJobSave(1);
    CVDisplay::SetEnableDemoFolder3DFU(1);
    CVDisplay::SetEnableBookMark3DFU(0);
    EXPECT_EQ(CVDisplay::IsKeep3DJobSave(), 1);
    EXPECT_EQ(CVDisplay::IsEnableDemoFolder3DFU(), 1);
    EXPECT_EQ(CVDisplay::IsEnableBookMark3DFU(), 0);
    // The flags are static and outlive the test, so the two raised above are lowered again;
    // otherwise later tests in the same process would start with them set.
    CVDisplay::SetKeep3DJobSave(0);
    CVDisplay::SetEnableDemoFolder3DFU(0);
    EXPECT_EQ(CVDisplay::IsKeep3DJobSave(), 0);
}

} // namespace
