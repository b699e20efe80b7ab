/*
 * Drives the function-unit manager with real shared objects, copied into a temporary plug-in
 * folder, and with crafted files it has to turn down. The plug-ins reach their host through a
 * lookup callback that answers with the fakes of the running test, so what they register can be
 * read back. Test plug-ins also write words to a log named by an environment variable, which shows
 * what code ran and how often. The fixture sets up folder, log and host before a test, and unloads
 * the plug-ins before it withdraws the host.
 */
#include "viewer/toolbox/VFUManager.h"

#include "api/config/VGUIController.h"
#include "api/config/VProperties.h"
#include "api/config/VStateVariablesManager.h"
#include "api/framework/VDisplay.h"
#include "api/host/ActionInfo.h"
#include "api/host/FUInfo.h"
#include "api/host/IVGUIControllerManager.h"
#include "api/host/IVPropertyManager.h"
#include "api/host/IVUIMapManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/tests/PluginHostFakes.h"
#include "api/render2d/VFunctionUnit.h"
#include "base/ElfSymbols.h"
#include "base/Library.h"
#include "base/StringArray.h"
#include "testkit/TestKit.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using TestDisplay = hostfakes::Display;
using FakeControllers = hostfakes::Controllers;
using FakeProperties = hostfakes::PropertyManager;

// Records what a plug-in hands to AddActions, so a test can check it; the other methods keep
// nothing and give fixed answers or a masked key.
class FakeUIMap : public IVUIMapManager {
public:
    UINT GetKeyCode(UINT key, UINT, UINT) override { return key & 0xFFFF; }
    UINT GetActionKeyCode(int, CString) override { return 0; }
    void GetActionKeyText(CString& text, int, CString) override { text.Empty(); }
    _ACTIONHANDLER GetActionHandler(UINT, CString) override { return {}; }
    int LoadKeyMap() override { return 1; }
    int ClearKeyMap() override { return 0; }
    int AddFallbackActions(_ACTIONINFO*, int, CString, UINT*) override { return 1; }
    _ACTIONHANDLER GetFallbackActionHandler(UINT, CString) override { return {}; }
    int AddActions(_ACTIONINFO* actions, int count, CString module, UINT* keys) override
    {
        // The keys run parallel to the actions, so both arrays need count elements. The fields are
        // copied out, which spares the checks from reading the plug-in's own tables.
        for (int i = 0; i < count; ++i) {
            ids.push_back(actions[i].actionId);
            modules.push_back(actions[i].moduleName);
            defaultKeys.push_back(keys[i]);
        }
        registeredModule = module;
        return 1;
    }
    std::vector<UINT> ids;
    std::vector<CString> modules;
    std::vector<UINT> defaultKeys;
    CString registeredModule;
};

// The viewer objects the plug-ins reach through the lookup, for one test at a time.
struct Host {
    FakeControllers controllers;
    FakeProperties properties;
    FakeUIMap map;
    CVStateVariablesManager states;

    // The lookup is a plain function without a context argument, so it can find the running test's
    // host only through this static pointer. It is null between tests.
    static Host*& Current()
    {
        static Host* host = nullptr;
        return host;
    }
    static void* Lookup(UINT id)
    {
        Host* host = Current();
        // Outside a test nothing is handed out, and an id other than the four below gets null as
        // well.
        if (host == nullptr)
            return nullptr;
        switch (id) {
        case corbant::kViewerGUIControllerManager:
            return &host->controllers;
        case corbant::kViewerStateVariablesManager:
            return &host->states;
        case corbant::kViewerPropertyManager:
            return &host->properties;
        case corbant::kViewerUIMapManager:
            return &host->map;
        default:
            return nullptr;
        }
    }
};

class FUManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(PELIDOR_TEST_TMP) / info->name();
        // The folder is named after the test and wiped first, so files or log lines of an earlier
        // run are neither loaded nor counted.
        fs::remove_all(root);
        folder = root / "Plugin";
        fs::create_directories(folder);
        // The log lies beside the plug-in folder, not in it, and so is not among the files to
        // load.
        log = root / "calls.log";
        ::setenv("PLUGIN_TEST_LOG", log.c_str(), 1);
        // The host and the lookup have to stand before LoadPlugins, since plug-ins register
        // controllers and properties while they are being loaded.
        Host::Current() = &host;
        manager.SetObjectLookup(&Host::Lookup);
    }
    void TearDown() override
    {
        // Plug-ins give back what they registered as they close, so this has to run while Current
        // still points at the host. A test may already have unloaded them; a second unload is
        // allowed.
        manager.UnloadPlugins();
        Host::Current() = nullptr;
        ::unsetenv("PLUGIN_TEST_LOG");
    }

    static fs::path Built(const char* name) { return fs::path(TOOLBOX_TEST_PLUGINS) / name; }
    void Copy(const fs::path& from, const char* name) { fs::copy_file(from, folder / name); }
    void Write(const char* name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    static std::string Read(const fs::path& file)
    {
        // A missing file reads as an empty string, so Calls gives 0 as long as nothing has written
        // the log.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Counts whole lines equal to the word; a longer line that merely contains it does not count.
    int Calls(const std::string& word) const
    {
        std::istringstream lines(Read(log));
        std::string line;
        int count = 0;
        while (std::getline(lines, line))
            count += line == word ? 1 : 0;
        return count;
    }
    void Load() { manager.LoadPlugins(CString(folder.wstring().c_str())); }

    fs::path root;
    fs::path folder;
    fs::path log;
    // Declared before the manager, so it is destroyed after it.
    Host host;
    CVFUManager manager;
};

TEST_F(FUManagerTest, ThePlugInDeclaresOneStartUpUnitAndTakesBackAllItMadeWhenClosed)
{
    Copy(PLIMSOR_LIBRARY, "libplimsor.so");
    Load();
    ASSERT_EQ(manager.GetFUCount(), 1);
    const _FU_ENTITY entity = manager.GetFUEntity(L"2D");
    // Unit ids start at 2, because 1 is the answer for an unknown name and 0 for an empty one.
    EXPECT_EQ(entity.id, 2);
    EXPECT_TRUE(entity.group.IsEmpty());
    EXPECT_EQ(entity.startupFlag, 1);
    EXPECT_EQ(entity.secondNumber, 1);
    ASSERT_NE(entity.module, nullptr);
    int count = 0;
    CString* names = manager.GetStartUpFUNames(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(names[0], L"2D");
    // The array of names belongs to the caller and has to go with delete[], as do the other name
    // arrays the manager returns.
    delete[] names;
    // Loading alone made the plug-in register a controller and its properties; no unit has been
    // created yet.
    EXPECT_EQ(host.controllers.held.size(), 1u);
    ASSERT_EQ(host.properties.held.size(), 1u);
    EXPECT_EQ(host.properties.held[0]->GetFUName(), L"2D");

    TestDisplay first;
    TestDisplay second;
    CVFunctionUnit* a = manager.CreateFU(L"2D", &first);
    ASSERT_NE(a, nullptr);
    // Creating the first unit brought this group into being. The pointer is kept to show that the
    // second unit shares it.
    CVStateVariables* group = host.states.GetStateVariable(L"2D");
    ASSERT_NE(group, nullptr);
    CVFunctionUnit* b = manager.CreateFU(L"2D", &second);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(host.states.GetStateVariable(L"2D"), group); // one group for both panes
    EXPECT_EQ(a->GetFUName(), L"2D");
    // A unit holds one reference on its pane, which is given back when the unit is deleted below.
    EXPECT_EQ(first.GetDSRefCount(), 1);
    EXPECT_EQ(manager.CreateFU(L"3D", &first), nullptr);

    // The export comes back as an untyped address, so the cast has to match its real signature,
    // and it may be called only while the library is loaded.
    auto registerActions = reinterpret_cast<PFN_REGISTERACTION>(GetProcAddress(entity.module, "RegisterAction"));
    ASSERT_NE(registerActions, nullptr);
    EXPECT_EQ(registerActions(), 1);
    EXPECT_EQ(host.map.ids.size(), 68u);
    EXPECT_EQ(host.map.registeredModule, L"2D");

    RECT rect = {0, 0, 120, 60};
    CWnd* panel = manager.CreateViewParamWnd(L"2D", nullptr, rect, 1.5F, 30, 40);
    ASSERT_NE(panel, nullptr); // the window, whether or not the window system made it
    // Where there is no window system the object exists without a handle, so only a real window is
    // destroyed; the object itself is the caller's to delete either way.
    if (panel->GetSafeHwnd() != nullptr)
        panel->DestroyWindow();
    delete panel;
    EXPECT_EQ(manager.CreateViewParamWnd(L"Nobody", nullptr, rect, 1.0F, 1, 1), nullptr);

    // A unit's destructor is code of the plug-in, so a caller who deletes one has to do it before
    // the unload.
    delete a;
    EXPECT_EQ(first.GetDSRefCount(), 0);
    // b is still held by its pane when the plug-in goes: its code must not outlive it.
    EXPECT_EQ(manager.UnloadPlugins(), 1);
    // The unload itself let go of b, which dropped the pane's count to 0; b must not be used or
    // deleted after it.
    EXPECT_EQ(second.GetDSRefCount(), 0);
    EXPECT_TRUE(host.controllers.held.empty());
    EXPECT_TRUE(host.properties.held.empty());
    EXPECT_EQ(host.states.GetStateVariable(L"2D"), nullptr);
    EXPECT_EQ(manager.GetFUCount(), 0);
}

TEST_F(FUManagerTest, AFolderOfGoodAndBadFilesLoadsOnlySharedObjectsThatExportTheEntryPoint)
{
    Copy(PLIMSOR_LIBRARY, "libplimsor.so");
    Copy(Built("libthreeunits.so"), "libthreeunits.so");
    Copy(Built("librefusing.so"), "librefusing.so");
    Copy(Built("libnoinit.so"), "libnoinit.so");
    Copy(Built("sharpen.ipu"), "sharpen.ipu");
    Write("libfake.so", "not a library\n");
    const std::string three = Read(Built("libthreeunits.so"));
    // The first 200 bytes keep the whole ELF header but lose what it refers to, so the file passes
    // for a library only at first sight.
    Write("libtrunc.so", three.substr(0, 200));
    std::string foreign = three;
    foreign[18] = 40; // e_machine: 32-bit ARM
    foreign[19] = 0;
    Write("libforeign.so", foreign);
    const fs::path outside = root / "elsewhere";
    fs::create_directories(outside);
    fs::copy_file(Built("libthreeunits.so"), outside / "libout.so");
    // This link leads out of the plug-in folder. Its name sorts before libplimsor.so, so if it
    // were loaded its units would take the first ids and the checks below would fail.
    fs::create_symlink(outside / "libout.so", folder / "libout.so");
    // This link names a library that is in the folder already; loading it again would raise the
    // count above 4 and log a second three-init.
    fs::create_symlink("libthreeunits.so", folder / "libzalias.so");
    fs::create_symlink("libmissing.so", folder / "libdangling.so");
    fs::create_directories(folder / "libdir.so");

    Load();
    // In name order: libplimsor.so's "2D", then libthreeunits.so's three.
    ASSERT_EQ(manager.GetFUCount(), 4);
    EXPECT_EQ(manager.IsFUName(L"2D"), 2); // the first loaded wins
    EXPECT_EQ(manager.IsFUName(L"Alpha"), 3);
    EXPECT_EQ(manager.IsFUName(L"Beta"), 4);
    // Positions count from 0 and ids from 2, so position 3 has id 5. The second "2D" stays in the
    // table and is reached by position, while its name leads to the first.
    EXPECT_EQ(manager.GetFUEntityAt(3).name, L"2D");
    EXPECT_EQ(manager.GetFUEntityAt(3).id, 5);
    EXPECT_EQ(manager.GetFUEntityAt(1).group, L"CT");
    EXPECT_EQ(manager.GetFUEntityAt(2).secondNumber, 8);
    EXPECT_EQ(manager.GetFUEntityAt(1).module, manager.GetFUEntityAt(3).module);
    // A position past the end gives an entity without a module.
    EXPECT_EQ(manager.GetFUEntityAt(9).module, nullptr);
    EXPECT_EQ(manager.IsFUName(L""), 0);
    EXPECT_EQ(manager.IsFUName(L"Refused"), 1);
    EXPECT_EQ(manager.GetFUName(1), L"Undefined");
    EXPECT_EQ(manager.GetFUName(4), L"Beta");
    // An id past the end reads as empty text, unlike id 1, which has a name of its own.
    EXPECT_TRUE(manager.GetFUName(99).IsEmpty());
    EXPECT_EQ(manager.HasFUGroup(L"Alpha"), 1);
    // The name finds the first "2D", whose group is empty, although the second one is listed under
    // CT below.
    EXPECT_EQ(manager.HasFUGroup(L"2D"), 0);
    EXPECT_EQ(manager.HasFUGroup(L"Nobody"), 0);
    int count = 0;
    CString* ct = manager.GetFUNamesByModality(L"CT", count);
    // Three of the four units count here; the "2D" without a group is left out.
    ASSERT_EQ(count, 3);
    EXPECT_EQ(ct[2], L"2D");
    delete[] ct;
    // delete[] accepts null, so this holds whether an empty result is an array or no array.
    delete[] manager.GetFUNamesByModality(L"", count);
    EXPECT_EQ(count, 0);

    TestDisplay display;
    CVFunctionUnit* beta = manager.CreateFU(L"Beta", &display); // the dedicated entry point
    CVFunctionUnit* alpha = manager.CreateFU(L"Alpha", &display);
    ASSERT_NE(beta, nullptr);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(beta->GetFUName(), L"Beta");
    // Two units were made but the word was logged once, so only one of them came through the entry
    // point that logs it.
    EXPECT_EQ(Calls("three-create"), 1);
    EXPECT_EQ(manager.CreateFU(L"", &display), nullptr);
    delete beta;
    delete alpha;

    EXPECT_EQ(manager.HasIPU(L"Sharpen", L"StartUp"), 1);
    // A processor is asked for by name and by occasion: Sharpen has something for StartUp but
    // nothing for Night, and the unknown Blur simply gives 0 when called.
    EXPECT_EQ(manager.HasIPU(L"Sharpen", L"Night"), 0);
    EXPECT_EQ(manager.CallIPUFunction(L"Sharpen", L"Manual", nullptr), 42);
    EXPECT_EQ(manager.CallIPUFunction(L"Blur", L"Manual", nullptr), 0);
    CStringArray ipuNames;
    CStringArray functions;
    manager.GetStartUpIPUs(ipuNames, functions);
    ASSERT_EQ(ipuNames.GetSize(), 1);
    // The two arrays run in parallel, so the function at index 0 belongs to the processor at index
    // 0.
    EXPECT_EQ(functions[0], L"SharpenImage");

    // Nothing ran of the files without the entry point, and each library once.
    EXPECT_EQ(Calls("noinit-loaded"), 0);
    // This one has the entry point, so its init did run, but none of its units entered the table,
    // as the lookup of "Refused" showed.
    EXPECT_EQ(Calls("refusing-init"), 1);
    EXPECT_EQ(Calls("three-init"), 1);
    // Unloaded here and not left to TearDown, so that the closing calls can still be counted.
    manager.UnloadPlugins();
    EXPECT_EQ(Calls("three-close"), 1);
    EXPECT_EQ(Calls("processor-close"), 1);
    EXPECT_EQ(manager.GetFUCount(), 0);
    EXPECT_EQ(manager.HasIPU(L"Sharpen", L"StartUp"), 0);
}

TEST_F(FUManagerTest, GroupListsKeepRunsOfEqualNeighboursOnce)
{
    Copy(Built("libgroups.so"), "libgroups.so");
    Load();
    ASSERT_EQ(manager.GetFUCount(), 5);
    CStringArray groups;
    manager.GetFUGroupList(groups);
    // Five units give three groups because only neighbours are merged: CT comes back after MR and
    // is listed again, so the result can hold the same group twice.
    ASSERT_EQ(groups.GetSize(), 3);
    EXPECT_EQ(groups[0], L"CT");
    EXPECT_EQ(groups[1], L"MR");
    EXPECT_EQ(groups[2], L"CT");
}

TEST_F(FUManagerTest, AMissingFolderLeavesTheTablesEmpty)
{
    // SetUp wiped the test's root, and nothing creates this folder.
    manager.LoadPlugins(CString((root / "none").wstring().c_str()));
    EXPECT_EQ(manager.GetFUCount(), 0);
    EXPECT_EQ(manager.IsFUName(L"2D"), 1);
    EXPECT_EQ(manager.CreateFU(L"2D", nullptr), nullptr);
    RECT rect = {0, 0, 10, 10};
    EXPECT_EQ(manager.CreateViewParamWnd(L"2D", nullptr, rect, 1.0F, 1, 1), nullptr);
}

// The reader's symbols against nm's, and its refusals of crafted files.
TEST_F(FUManagerTest, DynamicSymbolsAreThoseNmListsAndCraftedFilesAreRefused)
{
    for (const fs::path& library : {fs::path(PLIMSOR_LIBRARY), Built("libthreeunits.so"), Built("sharpen.ipu")}) {
        std::string output;
        // nm prints address, type and name for a defined symbol, and awk keeps the third column.
        // Undefined symbols are left out, as the reader has to leave them out.
        ASSERT_EQ(testkit::RunTool("nm -D --defined-only " + testkit::Quote(library) + " | awk '{print $3}'", &output), 0);
        std::vector<std::string> expected;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                expected.push_back(line);
        std::vector<std::string> names;
        ASSERT_EQ(base::ReadElfDynamicSymbols(library.wstring(), names), base::ElfCheck::Ok) << library;
        // Neither side promises an order, so both are sorted; duplicates stay in and would still
        // make the lists differ.
        std::sort(expected.begin(), expected.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, expected) << library;
    }
    std::vector<std::string> plimsor;
    base::ReadElfDynamicSymbols(fs::path(PLIMSOR_LIBRARY).wstring(), plimsor);
    std::sort(plimsor.begin(), plimsor.end());
    // Pins the exact exports, so a symbol that becomes visible by accident fails here as surely as
    // a missing entry point.
    EXPECT_EQ(plimsor, (std::vector<std::string>{"Close", "CreateFU", "CreateViewParamWnd", "InitFU", "RegisterAction"}));

    const std::string three = Read(Built("libthreeunits.so"));
    std::string foreign = three;
    // e_machine is a two-byte little-endian field at offset 18, so the bytes 40 and 0 read as 40.
    foreign[18] = 40;
    foreign[19] = 0;
    std::string notShared = three;
    notShared[16] = 2; // ET_EXEC
    std::string badSections = three;
    // e_shoff takes eight little-endian bytes from 0x28. Setting the highest to 0x7f makes the
    // offset at least 0x7f00000000000000: far past the file, yet still positive as a signed
    // number, so a test for negative values alone would miss it.
    badSections[0x28] = '\xff'; // e_shoff far past the end
    badSections[0x2f] = '\x7f';
    // 64 bytes are exactly the header of a 64-bit ELF file, so "header only" gets past the magic
    // and is Malformed, while text and an empty file are NotElf.
    const struct {
        const char* name;
        std::string bytes;
        base::ElfCheck expected;
    } cases[] = {
        {"text", "not a library\n", base::ElfCheck::NotElf},
        {"empty", "", base::ElfCheck::NotElf},
        {"truncated", three.substr(0, 200), base::ElfCheck::Malformed},
        {"header only", three.substr(0, 64), base::ElfCheck::Malformed},
        {"foreign", foreign, base::ElfCheck::WrongMachine},
        {"executable", notShared, base::ElfCheck::NotSharedObject},
        {"sections out of the file", badSections, base::ElfCheck::Malformed},
    };
    for (const auto& c : cases) {
        // Each round overwrites the same file. Its name has no extension, so the verdict comes
        // from the bytes alone.
        Write("crafted", c.bytes);
        std::vector<std::string> names;
        EXPECT_EQ(base::ReadElfDynamicSymbols((folder / "crafted").wstring(), names), c.expected) << c.name;
        // A refused file must leave no names behind, not even those read before the bad part was
        // reached.
        EXPECT_TRUE(names.empty()) << c.name;
    }
    std::vector<std::string> names;
    // A file that is not there is told apart from an empty one, which was NotElf above.
    EXPECT_EQ(base::ReadElfDynamicSymbols((folder / "absent").wstring(), names), base::ElfCheck::Unreadable);
}

} // namespace
