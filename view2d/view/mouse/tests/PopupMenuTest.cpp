// The right-click menu of a 2D view in a real pane window: which entries it holds for the image
// under the mouse, and that a choice reaches the view's dispatcher through the pane.
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"

#include "api/config/VGUIControllerManager.h"
#include "api/framework/CorbantEntry.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/VParamWindowingPreset.h"
#include "api/framework/tests/DcmTestSession.h"
#include "base/PtrArray.h"
#include "api/host/IVLayoutManager.h"
#include "api/framework/IVScoutManager.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/WorklistMsg.h"
#include "api/host/tests/SystemInfoFake.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "api/framework/VDib.h"
#include "api/render2d/VWnd.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "ui/Menu.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/PopupMenu.h"
#include "ui/ShellBrowse.h"
#include "ui/UiThread.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/PlimsorEntry.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DProperties.h"
#include "testkit/TestKit.h"
#include "view2d/V2DView.h"
#include "view2d/VEmailSendDlg.h"
#include "Ylvane/XMsgBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace popupmenutest {

class MenuRelations : public plimsortest::Relations {
public:
    CVWnd* GetWnd(IVRelationEntity*, int index) override { return index == 0 ? window : nullptr; }
    CVView* GetView(IVRelationEntity*, int index) override { return index == 0 ? view : nullptr; }
    CVView* GetView(int, int index) override { return index == 0 ? view : nullptr; }
    CVParameter* GetParamSet(IVRelationEntity*, int index) override { return index == 0 ? parameter : nullptr; }
    CVWnd* window = nullptr;
    CVView* view = nullptr;
};

class MenuView : public CV2DView {
public:
    MenuView() : CV2DView(0) {}
    int RunOperation(V2DOperation operation, int first, int second) override
    {
        operations.push_back({operation, first, second});
        return recordOnly ? 0 : CV2DView::RunOperation(operation, first, second);
    }
    int CheckViewPrivilege(int code) override { return code == deniedPrivilege ? 0 : 1; }
    int deniedPrivilege = 0;
    // The image as shown: a small grey picture, as the renderer would give.
    int GetCaptureImage(WORD, CVDib* dib) override
    {
        *dib = CVDib(CSize(8, 6), 32);
        return 1;
    }
    int GetUnscaledCaptureImage(WORD kind, CVDib* dib) override { return GetCaptureImage(kind, dib); }
    void GetFUName(CString& name) override { name = L"2D"; }
    struct Call {
        V2DOperation operation;
        int first;
        int second;
    };
    std::vector<Call> operations;
    // The dispatcher's operations recorded and not run (the hand-overs are their own tests').
    bool recordOnly = false;
};

// The site profile: the menu only needs it to be there.
class Server : public IXInfoFromServer {
public:
    int GetUserID() override { return 1; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString& folder) override
    {
        folder.Empty();
        return 0;
    }
    int IsFrameOfReferenceCompared() override { return 0; }
    int GetSiteName(CString& name) override
    {
        name = siteName;
        return name.IsEmpty() ? 0 : 1;
    }
    CString GetSiteExportPath() override { return exportPath; }
    CString GetSiteImageSize() override { return imageSize; }
    CString GetSitePathTemplate() override { return pathTemplate; }
    int GetWebServerURL(CString& text) override
    {
        text = url;
        return text.IsEmpty() ? 0 : 1;
    }
    int GetWADOPath(CString& text) override
    {
        text = wado;
        return text.IsEmpty() ? 0 : 1;
    }
    CString url;
    CString wado;
    CString siteName;
    CString exportPath;
    CString imageSize;
    CString pathTemplate;
};

// The zoom factors sent to the images as change notices (10004 or, with "Apply All" on, 10008
// aimed at 10106), and to which of the two.
class ZoomSet : public CV2DParamSet {
public:
    ZoomSet() : CV2DParamSet(0) {}
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int notice = CVParamIDGen::FetchID(id);
        if ((notice == 10004 || notice == 10008) && extra != nullptr && *static_cast<UINT*>(extra) == 10106)
            notices.push_back(notice);
        if ((notice == 10004 || notice == 10008) && value != nullptr && extra != nullptr &&
            *static_cast<UINT*>(extra) == 10106)
            zooms.push_back(*static_cast<double*>(value));
        // The saves of the annotations are the save's own tests: only which images is kept.
        if (CVParamIDGen::FetchID(id) == 31006 && value != nullptr) {
            saves.push_back(*static_cast<int*>(value));
            return 2;
        }
        return CV2DParamSet::SetParam(id, value, extra);
    }
    // The windowing presets (10756) of whatever modality is asked: Brain, and Bone with a filter.
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        if (CVParamIDGen::FetchID(id) != 10756 || value == nullptr || extra == nullptr)
            return CV2DParamSet::GetParam(id, value, extra);
        askedModality = *static_cast<CString*>(extra);
        const wchar_t* rows[][3] = {{L"Brain", L"40", L"70"}, {L"Bone", L"500", L"2000"}};
        for (int i = 0; i < 2; ++i) {
            auto* preset = new _WINDOWING_PRESET_INFO;
            preset->strModality = askedModality;
            preset->strTitle = rows[i][0];
            preset->strLevel = rows[i][1];
            preset->strWidth = rows[i][2];
            preset->nFilter = i == 1 ? 2 : 0;
            preset->nFilterValue = i == 1 ? 2 : 0;
            static_cast<CPtrArray*>(value)->Add(preset);
        }
        return 2;
    }
    std::vector<double> zooms;
    std::vector<unsigned int> notices;
    std::vector<int> saves;
    CString askedModality;
};

// The layout manager's context-toolbar requests (8404: unit name, point as the third argument).
class ToolbarLayout : public IVLayoutManager {
public:
    int DoCommand(UINT id, void* p1, void* p2, void* p3) override
    {
        if (id == 8404 && p1 != nullptr && p2 == nullptr && p3 != nullptr)
            units.push_back(*static_cast<CString*>(p1));
        return 1;
    }
    std::vector<CString> units;
};

// The scout manager's switches the menu reads and the one its scout entry turns.
class MenuScouts : public IVScoutManager {
public:
    int GetScoutLineMode() override { return mode; }
    int GetAutoSync() override { return autoSync; }
    int GetScoutSync() override { return sync; }
    int SetScoutSync(int value) override
    {
        sync = value;
        return 2;
    }
    int RegisterScoutLineText(CString, CVDataInstanceInfo*) override { return 0; }
    int mode = 0;
    int autoSync = 1;
    int sync = 0;
};

// The layout's scout synchronisation between monitors: 1 registered, 0 removed, in call order.
class ScoutLayout : public IVLayoutManager {
public:
    int DoCommand(UINT, void*, void*, void*) override { return 1; }
    int SetScoutSync(void* on) override
    {
        calls.push_back(on != nullptr ? 1 : 0);
        return 2;
    }
    std::vector<int> calls;
};

std::string Shell(const std::string& command)
{
    std::string out;
    testkit::RunTool(command, &out);
    return out;
}

MenuRelations* g_relations = nullptr;
CVGUIControllerManager* g_controllers = nullptr;

void* MenuHostLookup(UINT id)
{
    if (id == 5004 && g_controllers != nullptr)
        return static_cast<IVGUIControllerManager*>(g_controllers);
    return id == 5002 ? g_relations : plimsortest::Host::Lookup(id);
}

void* MenuLookup(int id)
{
    return MenuHostLookup(static_cast<UINT>(id));
}

// One entry of a shown menu: its text, id (0 for a popup or separator), state and children.
struct Entry {
    std::wstring text;
    UINT id = 0;
    UINT state = 0;
    std::vector<Entry> items;
};

std::vector<Entry> ReadMenu(HMENU menu)
{
    std::vector<Entry> entries;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        Entry entry;
        wchar_t text[256] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        entry.text = text;
        entry.state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (HMENU sub = ::GetSubMenu(menu, i))
            entry.items = ReadMenu(sub);
        else
            entry.id = ::GetMenuItemID(menu, i);
        entries.push_back(entry);
    }
    return entries;
}

struct Shown {
    int calls = 0;
    std::vector<Entry> entries;
    UINT choose = 0;
};

UINT RecordMenu(HMENU menu, UINT, int, int, HWND, void* user)
{
    auto* shown = static_cast<Shown*>(user);
    ++shown->calls;
    shown->entries = ReadMenu(menu);
    return shown->choose;
}

const Entry* Find(const std::vector<Entry>& entries, const std::wstring& text)
{
    for (const Entry& e : entries)
        if (e.text == text)
            return &e;
    return nullptr;
}

bool HasId(const std::vector<Entry>& entries, UINT id)
{
    for (const Entry& e : entries)
        if (e.id == id || HasId(e.items, id))
            return true;
    return false;
}

std::wstring Text(UINT id)
{
    return std::wstring(static_cast<LPCWSTR>(CV2DMLSupport::GetString(id)));
}

class PopupMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeUiThread();
        CV2DMLSupport::LoadStringTable();
        g_relations = &relations;
        SetViewerObjectInterface(&MenuLookup);
        SetGlobalObjectInterface(&MenuLookup);
        plimsor::SetHostLookup(&MenuHostLookup);
        host.objects[corbant::kGlobalInfoFromServer] = static_cast<IXInfoFromServer*>(&server);
        settings.InitDefaultProperties();
        host.properties.AddProperties(L"2D", &settings);
        study = plimsortest::MakeStudy(4);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        for (int i = 0; i < 4; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, i), &valid, nullptr);
            set.AppendImage(image);
        }
        relations.SetParamSet(1, &set, 0);
        relations.data = unit.get();
        relations.view = &view;
        relations.window = &window;
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 200, 200), &parent, 77);
        SetPopupMenuHook(&RecordMenu, &shown);
    }
    void TearDown() override
    {
        SetPopupMenuHook(nullptr, nullptr);
        window.DestroyWindow();
        parent.DestroyWindow();
        set.RemoveAllComponent();
        relations.parameter = nullptr;
        relations.data = nullptr;
        host.properties.RemoveProperties(&settings);
        SetViewerObjectInterface(nullptr);
        SetGlobalObjectInterface(nullptr);
        g_relations = nullptr;
        g_controllers = nullptr;
    }
    void SetImage(UINT param, int index, int value)
    {
        set.SetParam(CVParamIDGen::GenID(L"2D", 0, param, index), &value, nullptr);
    }

    plimsortest::Host host;
    Server server;
    MenuRelations relations;
    CV2DProperties settings;
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> unit;
    ZoomSet set;
    MenuView view;
    CWnd parent;
    CVWnd window;
    Shown shown;
};

TEST_F(PopupMenuTest, MenuHoldsTheViewEntriesAndMarksTheDisplayFlags)
{
    int on = 1;
    int off = 0;
    set.SetParam(CVParamIDGen::GenID(CString(), 0, 31078, -1), &on, nullptr);
    set.SetParam(CVParamIDGen::GenID(CString(), 0, 31080, -1), &off, nullptr);
    EXPECT_EQ(view.ShowPopupMenu(CPoint(10, 10)), 2);
    ASSERT_EQ(shown.calls, 1);
    const auto& menu = shown.entries;

    const Entry* zoom = Find(menu, Text(1065));
    ASSERT_NE(zoom, nullptr);
    std::vector<UINT> zoomIds;
    for (const Entry& e : zoom->items)
        if (e.id != 0)
            zoomIds.push_back(e.id);
    EXPECT_EQ(zoomIds, (std::vector<UINT>{250, 170, 171, 172, 173}));
    EXPECT_EQ(zoom->items.back().text, L"300%");

    const Entry* demographic = Find(menu, Text(1094));
    ASSERT_NE(demographic, nullptr);
    ASSERT_EQ(demographic->items.size(), 2U);
    EXPECT_EQ(demographic->items[0].id, 132U);
    EXPECT_NE(demographic->items[0].state & MF_CHECKED, 0U);
    EXPECT_EQ(demographic->items[1].state & MF_CHECKED, 0U);
    const Entry* overlay = Find(menu, Text(1103));
    ASSERT_NE(overlay, nullptr);
    EXPECT_NE(overlay->items[1].state & MF_CHECKED, 0U);

    // The key-object entry is there but greyed for a CT series.
    const Entry* keys = Find(menu, Text(1074));
    ASSERT_NE(keys, nullptr);
    EXPECT_NE(keys->items[0].state & MF_GRAYED, 0U);
    // The save beside it stays greyed while no image is marked key.
    ASSERT_EQ(keys->items.size(), 2U);
    EXPECT_EQ(keys->items[1].id, 103U);
    EXPECT_NE(keys->items[1].state & MF_GRAYED, 0U);
    // No structured report or ECG in the study, no study-list answers: their entries stay out.
    EXPECT_EQ(Find(menu, Text(1126)), nullptr);
    EXPECT_EQ(Find(menu, Text(1129)), nullptr);
    EXPECT_FALSE(HasId(menu, 405));
    EXPECT_FALSE(HasId(menu, 204));
    EXPECT_FALSE(HasId(menu, 199));
    EXPECT_TRUE(HasId(menu, 101));
    EXPECT_TRUE(HasId(menu, 50303));
    for (const Entry& e : menu)
        EXPECT_FALSE(e.text.empty() && e.id != 0 && e.id != static_cast<UINT>(-1)) << "an entry without text: " << e.id;
}

TEST_F(PopupMenuTest, NoMenuOnDeletedImagesOrWithoutData)
{
    // The image's own mark: the set's 10492 deletes from the archive.
    int on = 1;
    set.GetImage(0)->SetParam(CVParamIDGen::GenID(L"2D", 0, 10492, 0), &on, nullptr);
    EXPECT_EQ(view.ShowPopupMenu(CPoint(10, 10)), 2);
    EXPECT_EQ(shown.calls, 0);
    on = 0;
    set.GetImage(0)->SetParam(CVParamIDGen::GenID(L"2D", 0, 10492, 0), &on, nullptr);
    relations.data = nullptr;
    EXPECT_EQ(view.ShowPopupMenu(CPoint(10, 10)), 0);
    EXPECT_EQ(shown.calls, 0);
    relations.data = unit.get();
    EXPECT_EQ(view.ShowPopupMenu(CPoint(10, 10)), 2);
    EXPECT_EQ(shown.calls, 1);
}

TEST_F(PopupMenuTest, ZoomStepsOfTheSettingsAndTheChoiceReachTheDispatcher)
{
    _ZOOM_TO half;
    half.name = L"Half";
    half.zoom = 0.5F;
    int flag = 0;
    settings.SetProperty(12112, &half, &flag);
    shown.choose = 133;
    view.ShowPopupMenu(CPoint(10, 10));
    const Entry* zoom = Find(shown.entries, Text(1065));
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->items[0].text, L"Half");
    EXPECT_EQ(zoom->items[0].id, 1201U);
    // The choice is posted to the pane window, which hands it to the dispatcher.
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    ASSERT_FALSE(view.operations.empty());
    EXPECT_EQ(view.operations.back().operation, V2DOperation::SetDemographicDisplay);
    EXPECT_EQ(view.operations.back().first, 0);
}

TEST_F(PopupMenuTest, AStudyOfTwoModalitiesOffersTheFusionViewAboveTheViewEntries)
{
    // One modality of images, a key-object series beside them: nothing to blend.
    IXMLDOMDocumentPtr report = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(report->loadXML(CString(L"<series><series_instance_uid>7.3</series_instance_uid><modality>KO</modality>"
                                        L"<instance><sop_instance_uid>7.3.0</sop_instance_uid><image_no>1</image_no>"
                                        L"<image_info>1|4|3|1|16|12|2|0|1|1\\1</image_info></instance></series>")));
    study->CreateSeries(report->GetdocumentElement(), 0, 1, 0, 0);
    ASSERT_EQ(study->GetNumOfSeries(), 2);
    view.ShowPopupMenu(CPoint(10, 10));
    EXPECT_FALSE(HasId(shown.entries, 401));
    // A PET series beside the CT: the entry stands first and reaches the dispatcher.
    IXMLDOMDocumentPtr pet = CreateEmptyXMLDocument(FALSE);
    ASSERT_TRUE(pet->loadXML(CString(L"<series><series_instance_uid>7.2</series_instance_uid><modality>PT</modality>"
                                     L"<instance><sop_instance_uid>7.2.0</sop_instance_uid><image_no>1</image_no>"
                                     L"<image_info>1|4|3|1|16|12|2|0|1|1\\1</image_info></instance></series>")));
    study->CreateSeries(pet->GetdocumentElement(), 0, 0, 0, 0);
    ASSERT_EQ(study->GetNumOfSeries(), 3);
    shown.choose = 401;
    view.ShowPopupMenu(CPoint(10, 10));
    ASSERT_GE(shown.entries.size(), 2U);
    EXPECT_EQ(shown.entries[0].id, 401U);
    EXPECT_EQ(shown.entries[0].text, L"Image Fusion View");
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    ASSERT_FALSE(view.operations.empty());
    EXPECT_EQ(view.operations.back().operation, V2DOperation::ShowSeriesPreview);
}

// The outside programs the machine has stand in a popup of their own above the view's entries,
// each choice reaching its hand-over; a program whose keys or folders are missing has no entry,
// and with none there is no popup; those that fetch from the archive wait for its web server.
// The MFER entry needs the EKG viewer.
TEST_F(PopupMenuTest, OutsideProgramsTheMachineHasAreOfferedAndReachTheirHandOvers)
{
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / ("programs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path machine = root / "machine";
    const fs::path user = root / "user";
    fs::create_directories(machine / "TALLKid");
    fs::create_directories(machine / "Hectec GmbH");
    fs::create_directories(user / "Osstem");
    // The registry folders and the system information as they were, whatever the test's end.
    struct Restore {
        plimsortest::Host& host;
        fs::path root;
        std::map<std::string, std::string> kept;
        int initialised = IsHostInitialised();
        ~Restore()
        {
            for (const auto& [name, value] : kept)
                if (value.empty())
                    ::unsetenv(name.c_str());
                else
                    ::setenv(name.c_str(), value.c_str(), 1);
            host.objects.erase(corbant::kGlobalSystemInfo);
            plimsor::SetHostInitialised(initialised);
            std::error_code error;
            fs::remove_all(root, error);
        }
    } restore{host, root, {}};
    for (const char* name : {"PELIDOR_MACHINE_REGISTRY", "PELIDOR_REGISTRY"}) {
        const char* value = std::getenv(name);
        restore.kept[name] = value != nullptr ? value : "";
    }
    ::setenv("PELIDOR_MACHINE_REGISTRY", machine.c_str(), 1);
    ::setenv("PELIDOR_REGISTRY", user.c_str(), 1);
    SystemInfoFake info;
    host.objects[corbant::kGlobalSystemInfo] = static_cast<IXSystemInfo*>(&info);
    view.recordOnly = true;

    const auto programs = [&]() -> std::vector<std::pair<std::wstring, UINT>> {
        view.ShowPopupMenu(CPoint(10, 10));
        std::vector<std::pair<std::wstring, UINT>> found;
        if (const Entry* popup = Find(shown.entries, L"Outside Programs"))
            for (const Entry& e : popup->items)
                found.emplace_back(e.text, e.id);
        return found;
    };
    EXPECT_TRUE(programs().empty());
    EXPECT_EQ(Find(shown.entries, L"Outside Programs"), nullptr);
    EXPECT_FALSE(HasId(shown.entries, 192));

    // Half a configuration offers nothing: mediCAD without its export folder, QMass without its
    // program folder, a TallKid key without its folder value.
    std::ofstream(machine / "Hectec GmbH" / "mediCAD.ini") << "[]\nImportDCM=\"/in\"\n";
    std::ofstream(machine / "Hectec GmbH" / "mediCAD II.ini") << "[]\nPath=\"/program\"\n";
    std::ofstream(machine / "TALLKid" / "[].ini") << "[]\nOther=\"x\"\n";
    info.texts[10045] = L"/qmass data";
    info.texts[10047] = L"/qflow data";
    EXPECT_TRUE(programs().empty());

    std::ofstream(machine / "Hectec GmbH" / "mediCAD.ini") << "[]\nImportDCM=\"/in\"\nExportDCM=\"/out\"\n";
    std::ofstream(machine / "TALLKid" / "[].ini") << "[]\nDir=\"/tall kid\"\n";
    std::ofstream(user / "Osstem" / "Vceph.ini") << "[]\nProgram Path=\"/v ceph\"\n";
    info.texts[10046] = L"/qmass";
    info.texts[10048] = L"/qflow";
    info.texts[10050] = L"/ortho view/";
    info.texts[10051] = L"/wmx/WmxInterface";
    info.texts[10055] = L"/mosaren";
    const std::vector<std::pair<std::wstring, UINT>> all = {
        {L"OrthoView", 184},    {L"mediCAD", 189},       {L"QMass: Study", 193}, {L"QMass: Series", 194},
        {L"QFlow: Study", 195}, {L"QFlow: Series", 196}, {L"TallKid", 198},      {L"Qze", 202},
        {L"Mosaren", 203},      {L"VCeph", 402}};
    EXPECT_EQ(programs(), all);
    // The archive's hand-overs are greyed until its web server is known; VCeph starts without.
    const auto greyed = [&]() {
        std::vector<UINT> ids;
        for (const Entry& e : Find(shown.entries, L"Outside Programs")->items)
            if ((e.state & MF_GRAYED) != 0)
                ids.push_back(e.id);
        return ids;
    };
    EXPECT_EQ(greyed(), (std::vector<UINT>{184, 189, 202}));
    server.url = L"http://127.0.0.1:1/";
    programs();
    EXPECT_EQ(greyed(), (std::vector<UINT>{184, 189, 202}));
    server.wado = L"/wado";
    EXPECT_EQ(programs(), all);
    EXPECT_TRUE(greyed().empty());
    // Above the view's own entries, below the ones the Part puts at the top.
    ASSERT_GE(shown.entries.size(), 3U);
    EXPECT_EQ(shown.entries[0].text, L"Outside Programs");
    EXPECT_EQ(shown.entries[2].text, Text(1062));
    EXPECT_FALSE(HasId(shown.entries, 407));
    EXPECT_FALSE(HasId(shown.entries, 408));

    // Each choice reaches the dispatcher's hand-over through the pane.
    struct Reached {
        UINT id;
        V2DOperation operation;
        int first;
        int second;
    };
    const Reached reached[] = {{184, V2DOperation::StartOrthoViewIntegration, 0, 0},
                               {189, V2DOperation::StartMediCADIntegration, 0, 0},
                               {193, V2DOperation::StartQMassIntegration, 1, 1},
                               {194, V2DOperation::StartQMassIntegration, 1, 2},
                               {195, V2DOperation::StartQMassIntegration, 0, 1},
                               {196, V2DOperation::StartQMassIntegration, 0, 2},
                               {198, V2DOperation::OnMenuTallKid, 0, 0},
                               {202, V2DOperation::SendToQze, 0, 0},
                               {203, V2DOperation::StartMosaren, 0, 0},
                               {402, V2DOperation::StartVCeph, 0, 0}};
    for (const Reached& r : reached) {
        SCOPED_TRACE(r.id);
        view.operations.clear();
        shown.choose = r.id;
        view.ShowPopupMenu(CPoint(10, 10));
        for (int i = 0; i < 3; ++i)
            AfxPumpPendingMessages();
        ASSERT_EQ(view.operations.size(), 1U);
        EXPECT_EQ(view.operations[0].operation, r.operation);
        EXPECT_EQ(view.operations[0].first, r.first);
        EXPECT_EQ(view.operations[0].second, r.second);
    }
    shown.choose = 0;

    // The MFER hand-over stands between the reports and the ECGs once the EKG viewer is there
    // and the host has initialised the plug-in.
    info.texts[10042] = L"/ekg/Corveth";
    plimsor::SetHostInitialised(0);
    view.ShowPopupMenu(CPoint(10, 10));
    EXPECT_FALSE(HasId(shown.entries, 192));
    plimsor::SetHostInitialised(1);
    view.ShowPopupMenu(CPoint(10, 10));
    const auto mfer =
        std::find_if(shown.entries.begin(), shown.entries.end(), [](const Entry& e) { return e.id == 192; });
    ASSERT_NE(mfer, shown.entries.end());
    EXPECT_EQ(mfer->text, Text(1182));
    EXPECT_EQ((mfer - 2)->text, Text(1075));
}

TEST_F(PopupMenuTest, TheScoutEntryFollowsTheScoutModeAndSwitchesTheSynchronisationBetweenMonitors)
{
    MenuScouts scouts;
    ScoutLayout layout;
    host.objects[corbant::kViewerScoutManager] = static_cast<IVScoutManager*>(&scouts);
    host.objects[corbant::kViewerLayoutManager] = static_cast<IVLayoutManager*>(&layout);
    // Scout mode off, or automatic synchronisation off: no entry.
    view.ShowPopupMenu(CPoint(10, 10));
    EXPECT_FALSE(HasId(shown.entries, 400));
    scouts.mode = 1;
    scouts.autoSync = 0;
    view.ShowPopupMenu(CPoint(10, 10));
    EXPECT_FALSE(HasId(shown.entries, 400));

    // Both on: the entry, checked while the monitors are synchronised; each choice turns it.
    scouts.autoSync = 1;
    shown.choose = 400;
    for (int round = 0; round < 2; ++round) {
        view.ShowPopupMenu(CPoint(10, 10));
        const Entry* entry = Find(shown.entries, Text(1329));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->id, 400U);
        EXPECT_EQ((entry->state & MF_CHECKED) != 0, round == 1);
        for (int i = 0; i < 3; ++i)
            AfxPumpPendingMessages();
        EXPECT_EQ(scouts.sync, round == 0 ? 1 : 0);
    }
    EXPECT_EQ(layout.calls, (std::vector<int>{1, 0}));
    // Without the scout manager the command does nothing.
    host.objects.erase(corbant::kViewerScoutManager);
    host.withScouts = false;
    EXPECT_EQ(view.ToggleScoutSync(), 0);
    EXPECT_EQ(layout.calls.size(), 2U);
    host.objects.erase(corbant::kViewerLayoutManager);
}

TEST_F(PopupMenuTest, SiteExportsAreOfferedWhereTheirPlaceIsKnownAndWriteTheImages)
{
    const std::string root = ::testing::TempDir() + "site_export_" + std::to_string(::getpid());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const CString folder(std::wstring(root.begin(), root.end()).c_str());
    // Without the system information nothing is written.
    server.siteName = L"KORVALENS";
    server.exportPath = folder;
    EXPECT_EQ(view.ExportToSite(0), -1);
    SystemInfoFake system;
    host.objects[corbant::kGlobalSystemInfo] = static_cast<IXSystemInfo*>(&system);
    struct Case {
        const wchar_t* name;
        const wchar_t* path;
        const wchar_t* pathTemplate;
        bool offered;
    };
    const Case cases[] = {{L"", L"", L"", false},
                          {L"KORVALENS", L"", L"", false},
                          {L"KORVALENS", L"/x", L"", true},
                          {L"VL_KEYIMAGE", L"/x", L"", false},
                          {L"VL_KEYIMAGE", L"", L"/x/%seq.jpg", true},
                          {L"MIRKON", L"/x", L"/x", true},
                          {L"OTHER", L"/x", L"/x", false}};
    for (const Case& c : cases) {
        server.siteName = c.name;
        server.exportPath = c.path;
        server.pathTemplate = c.pathTemplate;
        view.ShowPopupMenu(CPoint(10, 10));
        EXPECT_EQ(HasId(shown.entries, 190), c.offered) << plimsortest::Narrow(c.name);
        EXPECT_EQ(HasId(shown.entries, 191), c.offered && c.name == CString(L"MIRKON")) << plimsortest::Narrow(c.name);
    }

    // KORVALENS: the study's folder under the export folder, the series number padded to four.
    server.siteName = L"KORVALENS";
    server.exportPath = folder;
    shown.choose = 190;
    view.ShowPopupMenu(CPoint(10, 10));
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    const std::string korvalens = root + "/7/FILE00000001.jpg";
    ASSERT_TRUE(std::filesystem::exists(korvalens));
    EXPECT_EQ(Shell("identify -format '%m %w %h' " + korvalens), "JPEG 8 6");
    // Again, and beside a file of another kind of export: the next free numbers, nothing
    // overwritten.
    const auto written = std::filesystem::last_write_time(korvalens);
    std::ofstream(root + "/7/FILE00000002.jpg") << "taken";
    EXPECT_EQ(view.ExportToSite(0), 1);
    EXPECT_EQ(std::filesystem::last_write_time(korvalens), written);
    EXPECT_EQ(Shell("cat " + root + "/7/FILE00000002.jpg"), "taken");
    EXPECT_EQ(Shell("identify -format '%m' " + root + "/7/FILE00000003.jpg"), "JPEG");

    // PAVLEN: numbered from 1001, the first free number taken; texts of the records that hold a
    // separator stay inside the folder.
    server.siteName = L"PAVLEN";
    server.exportPath = folder + L"/pavlen/%mo_%pi_%seq.jpg";
    study->SetPatientID(L"A^B/C");
    std::filesystem::create_directories(root + "/pavlen");
    std::ofstream(root + "/pavlen/CT_AB_C_1001.jpg") << "taken";
    EXPECT_EQ(view.ExportToSite(0), 1);
    EXPECT_TRUE(std::filesystem::exists(root + "/pavlen/CT_AB_C_1002.jpg"));
    EXPECT_EQ(Shell("identify -format '%m' " + root + "/pavlen/CT_AB_C_1002.jpg"), "JPEG");

    // VL_KEYIMAGE: four digits from 0001; a size that reads as no number gives the plain capture.
    server.siteName = L"VL_KEYIMAGE";
    server.pathTemplate = folder + L"/key/%sd-%seq.jpg";
    server.imageSize = L"abc";
    EXPECT_EQ(view.ExportToSite(0), 1);
    EXPECT_EQ(view.ExportToSite(0), 1);
    EXPECT_TRUE(std::filesystem::exists(root + "/key/-0001.jpg"));
    EXPECT_TRUE(std::filesystem::exists(root + "/key/-0002.jpg"));
    // At a fixed size the picture is scaled to that width.
    server.imageSize = L"512";
    EXPECT_EQ(view.ExportToSite(0), 1);
    EXPECT_EQ(Shell("identify -format '%m %w' " + root + "/key/-0003.jpg"), "JPEG 512");
    // A folder that cannot be written: the failure is reported, not the success.
    server.pathTemplate = folder + L"/key/none/%seq.jpg";
    std::ofstream(root + "/key/none") << "a file, not a folder";
    EXPECT_EQ(view.ExportToSite(0), -1);

    // A study UID that names another folder is refused.
    server.siteName = L"KORVALENS";
    study->SetStudyUID(L"../escape");
    EXPECT_EQ(view.ExportToSite(0), -1);
    EXPECT_FALSE(std::filesystem::exists(root + "/../escape"));
    // No site name: nothing.
    server.siteName.Empty();
    EXPECT_EQ(view.ExportToSite(0), -1);
    host.objects.erase(corbant::kGlobalSystemInfo);
    std::filesystem::remove_all(root);
}

} // namespace popupmenutest

namespace popupmenutest {

TEST_F(PopupMenuTest, ZoomStepKeepsTheFactorItIsStoredWith)
{
    _ZOOM_TO half;
    half.name = L"Half";
    half.zoom = 0.5F;
    int flag = 0;
    settings.SetProperty(12112, &half, &flag);
    shown.choose = 1201;
    view.ShowPopupMenu(CPoint(10, 10));
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    EXPECT_EQ(set.zooms, (std::vector<double>{0.5}));
    // With "Apply All" on (the setting's default) the zoom goes to every image of the series,
    // so that it holds while the series is paged; off, to the selected images.
    EXPECT_EQ(set.notices, (std::vector<unsigned int>{view.GetSyncAllFlag() != 0 ? 10008u : 10004u}));
    for (const int all : {0, 1}) {
        view.SetSyncAllFlag(all);
        set.notices.clear();
        view.ShowPopupMenu(CPoint(10, 10));
        for (int i = 0; i < 3; ++i)
            AfxPumpPendingMessages();
        EXPECT_EQ(set.notices, (std::vector<unsigned int>{all != 0 ? 10008u : 10004u})) << all;
    }
}

} // namespace popupmenutest

namespace popupmenutest {

TEST_F(PopupMenuTest, MessagesTheStudyListDoesNotHandleLeaveTheirEntriesOut)
{
    // The study list of a medium answers -1 to every message it does not handle.
    host.studyList.sendAnswer = -1;
    view.ShowPopupMenu(CPoint(10, 10));
    ASSERT_EQ(shown.calls, 1);
    for (UINT id : {405U, 204U, 205U, 206U, 207U, 403U, 416U})
        EXPECT_FALSE(HasId(shown.entries, id)) << id;
    EXPECT_EQ(Find(shown.entries, L"Assign Review Doctor"), nullptr);
    host.studyList.sendAnswer = 1;
    view.ShowPopupMenu(CPoint(10, 10));
    EXPECT_TRUE(HasId(shown.entries, 207U)) << "an answer of 1 still shows its entry";
}

} // namespace popupmenutest

namespace popupmenutest {

TEST_F(PopupMenuTest, ARightClickSelectsTheImageUnderItAlone)
{
    SetImage(10401, 2, 1);
    view.ShowPopupMenu(CPoint(10, 10));
    int first = -1;
    int other = -1;
    set.GetParam(CVParamIDGen::GenID(CString(), 0, 10401, 0), &first, nullptr);
    set.GetParam(CVParamIDGen::GenID(CString(), 0, 10401, 2), &other, nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(other, 0);
    // An image already selected keeps the selection it belongs to.
    SetImage(10401, 2, 1);
    view.ShowPopupMenu(CPoint(10, 10));
    set.GetParam(CVParamIDGen::GenID(CString(), 0, 10401, 2), &other, nullptr);
    EXPECT_EQ(other, 1);
}

} // namespace popupmenutest

namespace popupmenutest {

TEST_F(PopupMenuTest, WindowingPresetsListTheirKeysWindowsAndFilters)
{
    EXPECT_EQ(view.ShowPopupMenu(CPoint(10, 10)), 2);
    ASSERT_EQ(shown.calls, 1);
    const Entry* presets = Find(shown.entries, Text(1098));
    ASSERT_NE(presets, nullptr);
    std::vector<std::pair<UINT, std::wstring>> items;
    for (const Entry& e : presets->items)
        items.emplace_back(e.id, e.text);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], std::make_pair(150u, std::wstring(L"[F1] : Brain    W:70   L:40    ")));
    EXPECT_EQ(items[1], std::make_pair(151u, std::wstring(L"[F2] : Bone    W:2000   L:500    A:M")));
    EXPECT_EQ(items[2].first, 164u);
    EXPECT_EQ(items[3].first, 162u);
    // Each entry says what its command does: 164 applies the default windowing, 162 opens the sheet.
    EXPECT_EQ(items[2].second, L"Default Windowing");
    EXPECT_EQ(items[3].second, L"Windowing Presets...");
    EXPECT_FALSE(set.askedModality.IsEmpty());
}

} // namespace popupmenutest

namespace popupmenutest {

TEST_F(PopupMenuTest, PresentationStatesOfferTheSavesOfAllAndOfTheSelectedImages)
{
    shown.choose = 111;
    view.ShowPopupMenu(CPoint(10, 10));
    const Entry* states = Find(shown.entries, Text(1068));
    ASSERT_NE(states, nullptr);
    // Below the states to apply, a separator and the two saves, enabled for an image of a series.
    std::vector<std::pair<UINT, std::wstring>> items;
    for (const Entry& e : states->items)
        if (!e.text.empty())
            items.emplace_back(e.id, e.text);
    const std::vector<std::pair<UINT, std::wstring>> expected = {
        {100, Text(1067)}, {110, Text(1342)}, {111, Text(1343)}};
    EXPECT_EQ(items, expected);
    ASSERT_EQ(states->items.size(), 4U);
    EXPECT_TRUE(states->items[1].text.empty());
    EXPECT_EQ(states->items[2].state & MF_GRAYED, 0U);
    EXPECT_EQ(states->items[3].state & MF_GRAYED, 0U);
    // The choice goes through the pane to the dispatcher, which saves the selected images.
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    EXPECT_EQ(set.saves, std::vector<int>{1});
}

} // namespace popupmenutest

namespace popupmenutest {

TEST_F(PopupMenuTest, AContextToolbarPresetIsOfferedOrTakesTheMenusPlace)
{
    // A preset without the show switch: the menu offers it at its top, and the entry asks the
    // layout manager for the toolbar at the cursor.
    plimsortest::XmlSettings offered(
        L"<viewer_config><General><Toolbar_Preset Show_Context_TB='-1'>"
        L"<Simple_Toolbar Context_Toolbar='Reading'/></Toolbar_Preset></General></viewer_config>");
    CVGUIControllerManager controllers;
    ToolbarLayout layout;
    g_controllers = &controllers;
    host.objects[corbant::kGlobalSettingManager] = static_cast<IXSettingManager*>(&offered);
    host.objects[corbant::kViewerLayoutManager] = static_cast<IVLayoutManager*>(&layout);
    shown.choose = 200;
    EXPECT_EQ(view.ShowPopupMenu(CPoint(10, 10)), 2);
    ASSERT_EQ(shown.calls, 1);
    ASSERT_GE(shown.entries.size(), 2U);
    EXPECT_EQ(shown.entries[0].id, 200U);
    EXPECT_EQ(shown.entries[0].text, Text(1282));
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    EXPECT_EQ(layout.units, std::vector<CString>{L"2D"});

    // Shown at the cursor: the toolbar opens in place of the menu.
    plimsortest::XmlSettings shownAtCursor(
        L"<viewer_config><General><Toolbar_Preset Show_Context_TB='1'>"
        L"<Simple_Toolbar Context_Toolbar='Reading'/></Toolbar_Preset></General></viewer_config>");
    host.objects[corbant::kGlobalSettingManager] = static_cast<IXSettingManager*>(&shownAtCursor);
    EXPECT_EQ(view.ShowPopupMenu(CPoint(10, 10)), 2);
    EXPECT_EQ(shown.calls, 1);
    EXPECT_EQ(layout.units, (std::vector<CString>{L"2D", L"2D"}));

    // No preset: neither.
    plimsortest::XmlSettings none(
        L"<viewer_config><General><Toolbar_Preset Show_Context_TB='1'/></General></viewer_config>");
    host.objects[corbant::kGlobalSettingManager] = static_cast<IXSettingManager*>(&none);
    shown.choose = 0;
    view.ShowPopupMenu(CPoint(10, 10));
    EXPECT_EQ(shown.calls, 2);
    EXPECT_FALSE(HasId(shown.entries, 200));
    host.objects.erase(corbant::kGlobalSettingManager);
    host.objects.erase(corbant::kViewerLayoutManager);
}

} // namespace popupmenutest

namespace popupmenutest {

// The system information that keeps the export folder the user confirmed or chose.
class FolderInfo : public SystemInfoFake {
public:
    int SetInfo(UINT key, void* in, void*) override
    {
        if (key == 10041 && in != nullptr)
            texts[key] = *static_cast<CString*>(in);
        return 1;
    }
};

// The folder browser answered by the test: the folder it names, or Cancel for an empty one.
BOOL AnswerBrowser(LPCWSTR, LPCWSTR, LPWSTR chosen, void* user)
{
    const auto* answers = static_cast<std::vector<std::wstring>*>(user);
    static size_t next = 0;
    const std::wstring answer = next < answers->size() ? (*answers)[next++] : std::wstring();
    if (answer.empty()) {
        next = 0;
        return FALSE;
    }
    wcsncpy(chosen, answer.c_str(), MAX_PATH - 1);
    return TRUE;
}

TEST_F(PopupMenuTest, TheMirkonExportWritesTheCurrentImageUncompressedIntoADayFolder)
{
    DcmTestSession session{L"MIRKON_EXPORT"};
    ASSERT_TRUE(session.Started());
    // The session's lookups stand in for the menu's: the pane finds its view through them.
    session.Lookups().SetGlobal(corbant::kGlobalInfoFromServer, static_cast<IXInfoFromServer*>(&server));
    session.Lookups().SetViewer(corbant::kViewerRelationManager, &relations);
    host.objects[corbant::kGlobalDcmApp] = GetGlobalObjectAPI(corbant::kGlobalDcmApp);
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("mirkon_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "base");
    // The image's file as the archive would keep it: JPEG lossless, made by pydicom and DCMTK.
    const std::filesystem::path plain = root / "plain.dcm";
    const std::filesystem::path source = root / "source.dcm";
    ASSERT_EQ(Shell("/usr/bin/python3 -c " +
                    testkit::Quote(
                        std::string("import sys, numpy, pydicom\n"
                                    "from pydicom.dataset import Dataset, FileMetaDataset\n"
                                    "from pydicom.uid import ExplicitVRLittleEndian, generate_uid\n"
                                    "m = FileMetaDataset(); m.TransferSyntaxUID = ExplicitVRLittleEndian\n"
                                    "m.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.7'\n"
                                    "m.MediaStorageSOPInstanceUID = generate_uid()\n"
                                    "d = Dataset(); d.file_meta = m; d.SOPClassUID = m.MediaStorageSOPClassUID\n"
                                    "d.SOPInstanceUID = m.MediaStorageSOPInstanceUID; d.Modality = 'OT'\n"
                                    "d.StudyInstanceUID = '7'; d.SeriesInstanceUID = '7.1'; d.PatientID = 'P7'\n"
                                    "d.Rows, d.Columns, d.SamplesPerPixel = 6, 8, 1\n"
                                    "d.PhotometricInterpretation = 'MONOCHROME2'\n"
                                    "d.BitsAllocated, d.BitsStored, d.HighBit, d.PixelRepresentation = 16, 12, 11, 0\n"
                                    "d.PixelData = (numpy.arange(48, dtype=numpy.uint16) * 80).tobytes()\n"
                                    "d.is_little_endian = True; d.is_implicit_VR = False\n"
                                    "d.save_as(sys.argv[1], write_like_original=False)\n")) +
                    " " + testkit::Quote(plain) + " && dcmcjpeg " + testkit::Quote(plain) + " " +
                    testkit::Quote(source) + " && echo made"),
              "made\n");
    study->SetOpenType(3);
    study->SetStudyDate(L"20240315");
    study->SetOtherPatient(L"DOE", L"X");
    CVDataInstanceInfo* image = unit->GetInstanceInfo(0);
    ASSERT_NE(image, nullptr);
    image->Locations().GetFileLocations().assign(1, CString(source.wstring().c_str()));
    image->Locations().SetLocationID(0);
    FolderInfo system;
    host.objects[corbant::kGlobalSystemInfo] = static_cast<IXSystemInfo*>(&system);
    server.siteName = L"MIRKON";
    const std::filesystem::path day = root / "base" / "2024.03.15";
    std::filesystem::create_directories(day);
    std::ofstream(day / "DOE_X.dcm") << "taken";
    std::ofstream(day / "DOE_X_1.dcm") << "taken";

    // A base folder that exists is taken as it stands; the names already there are kept.
    system.texts[10041] = CString((root / "base").wstring().c_str());
    EXPECT_EQ(view.ExportToSite(0), 1);
    const std::filesystem::path written = day / "DOE_X_2.dcm";
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_FALSE(std::filesystem::exists(day / "DOE_X.tmp"));
    EXPECT_EQ(Shell("cat " + testkit::Quote(day / "DOE_X.dcm")), "taken");
    EXPECT_EQ(testkit::DcmdumpAnyValue(source, "0002,0010"), "=JPEGLossless:Non-hierarchical-1stOrderPrediction");
    EXPECT_EQ(testkit::DcmdumpAnyValue(written, "0002,0010"), "=LittleEndianImplicit");
    EXPECT_EQ(Shell("/usr/bin/python3 -c " +
                    testkit::Quote(std::string("import sys, numpy, pydicom\n"
                                               "a = pydicom.dcmread(sys.argv[1]).pixel_array\n"
                                               "b = pydicom.dcmread(sys.argv[2]).pixel_array\n"
                                               "print(numpy.array_equal(a, b))\n")) +
                    " " + testkit::Quote(plain) + " " + testkit::Quote(written) + " 2>&1"),
              "True\n");

    // A base folder that is gone: the browser first, its folder kept; Cancel writes nothing.
    std::vector<std::wstring> answers{(root / "chosen").wstring()};
    std::filesystem::create_directories(root / "chosen");
    SetBrowseFolderHook(&AnswerBrowser, &answers);
    system.texts[10041] = CString((root / "gone").wstring().c_str());
    EXPECT_EQ(view.ExportToSite(0), 1);
    EXPECT_TRUE(std::filesystem::exists(root / "chosen" / "2024.03.15" / "DOE_X.dcm"));
    EXPECT_EQ(system.texts[10041], CString((root / "chosen").wstring().c_str()));
    answers.clear();
    system.texts[10041] = CString((root / "gone").wstring().c_str());
    EXPECT_EQ(view.ExportToSite(0), -1);
    EXPECT_FALSE(std::filesystem::exists(root / "gone"));
    EXPECT_EQ(system.texts[10041], CString((root / "gone").wstring().c_str())) << "a cancel keeps the folder";

    // Command 191 from the menu: the folder chosen is the one the next export takes.
    answers.assign(1, (root / "base").wstring());
    shown.choose = 191;
    view.ShowPopupMenu(CPoint(10, 10));
    for (int i = 0; i < 3; ++i)
        AfxPumpPendingMessages();
    EXPECT_EQ(plimsortest::Narrow(system.texts[10041]), (root / "base").string());
    SetBrowseFolderHook(nullptr, nullptr);

    // Names from the records stay inside the day folder.
    study->SetOtherPatient(L"../../up", L"X");
    EXPECT_EQ(view.ExportToSite(0), 1);
    EXPECT_TRUE(std::filesystem::exists(day / "____up_X.dcm"));
    EXPECT_FALSE(std::filesystem::exists(root / "up_X.dcm"));

    // A file that is no DICOM file: nothing written and no success told, the download gone.
    std::ofstream(root / "text.dcm") << "not a DICOM file";
    image->Locations().GetFileLocations().assign(1, CString((root / "text.dcm").wstring().c_str()));
    const auto before = std::distance(std::filesystem::directory_iterator(day), std::filesystem::directory_iterator());
    EXPECT_EQ(view.ExportToSite(0), -1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(day), std::filesystem::directory_iterator()), before);

    // The image's file cannot be had: -3, nothing left behind.
    image->Locations().GetFileLocations().assign(1, CString((root / "missing.dcm").wstring().c_str()));
    std::wstring told;
    SetMessageBoxHook(
        [](LPCWSTR text, LPCWSTR, UINT, void* user) {
            *static_cast<std::wstring*>(user) = text;
            return IDOK;
        },
        &told);
    EXPECT_EQ(view.ExportToSite(0), -3);
    SetMessageBoxHook(nullptr, nullptr);
    EXPECT_EQ(told.rfind(L"Failed to download the image.", 0), 0U) << plimsortest::Narrow(told.c_str());
    EXPECT_FALSE(std::filesystem::exists(day / "____up_X.tmp"));
    host.objects.erase(corbant::kGlobalSystemInfo);
    host.objects.erase(corbant::kGlobalDcmApp);
    std::filesystem::remove_all(root);
}

// The instance file: copied for local studies, refused without a path or a study.
TEST_F(PopupMenuTest, AnInstanceFileOfALocalStudyIsCopiedAndAMissingOneRefused)
{
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("fetch_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    std::ofstream(root / "a.dcm") << "bytes of the file";
    std::ofstream(root / "target.dcm") << "old";
    const CString target((root / "target.dcm").wstring().c_str());
    CVDataInstanceInfo* image = unit->GetInstanceInfo(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(CV2DView::FetchInstanceFile(nullptr, target), -1);
    study->SetOpenType(3);
    image->Locations().GetFileLocations().assign(1, CString());
    image->Locations().SetLocationID(0);
    EXPECT_EQ(CV2DView::FetchInstanceFile(image, target), -1);
    EXPECT_EQ(Shell("cat " + testkit::Quote(root / "target.dcm")), "old");
    image->Locations().GetFileLocations().assign(1, CString((root / "a.dcm").wstring().c_str()));
    for (const int type : {3, 4}) {
        study->SetOpenType(type);
        EXPECT_EQ(CV2DView::FetchInstanceFile(image, target), 2);
        EXPECT_EQ(Shell("cat " + testkit::Quote(root / "target.dcm")), "bytes of the file");
    }
    std::filesystem::remove_all(root);
}

TEST_F(PopupMenuTest, SelectedImagesGoToTheMailProgramAsFilesOfAFreshPrivateFolder)
{
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("mail_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "tmp");
    const std::filesystem::path log = root / "argv.txt";
    // The stub mail program writes down its arguments, one a line, and ends with the code the
    // test puts in the file "code".
    {
        std::ofstream stub(root / "bin" / "xdg-email");
        stub << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " << testkit::Quote(log)
             << "\nexit $(cat " << testkit::Quote(root / "code") << ")\n";
    }
    std::filesystem::permissions(root / "bin" / "xdg-email", std::filesystem::perms::owner_all);
    std::ofstream(root / "code") << "0";
    // Two instances as DICOM files; the second selected image has no file.
    for (int i : {0, 2}) {
        const std::string file = (root / ("i" + std::to_string(i) + ".dcm")).string();
        ASSERT_EQ(Shell("/usr/bin/python3 -c " +
                        testkit::Quote("import sys\nfrom pydicom.dataset import Dataset, FileMetaDataset\n"
                                       "from pydicom.uid import ExplicitVRLittleEndian, generate_uid\n"
                                       "m = FileMetaDataset(); m.TransferSyntaxUID = ExplicitVRLittleEndian\n"
                                       "m.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.7'\n"
                                       "m.MediaStorageSOPInstanceUID = generate_uid()\n"
                                       "d = Dataset(); d.file_meta = m; d.SOPClassUID = m.MediaStorageSOPClassUID\n"
                                       "d.SOPInstanceUID = m.MediaStorageSOPInstanceUID; d.Modality = 'OT'\n"
                                       "d.PatientID = 'P7'\n"
                                       "d.is_little_endian = True; d.is_implicit_VR = False\n"
                                       "d.save_as(sys.argv[1], write_like_original=False)\n") +
                        " " + testkit::Quote(file) + " && echo made"),
                  "made\n");
        CVDataInstanceInfo* image = unit->GetInstanceInfo(static_cast<unsigned int>(i));
        image->Locations().GetFileLocations().assign(1, CString(std::wstring(file.begin(), file.end()).c_str()));
        image->Locations().SetLocationID(0);
    }
    unit->GetInstanceInfo(1)->Locations().GetFileLocations().assign(1,
                                                                    CString((root / "missing.dcm").wstring().c_str()));
    unit->GetInstanceInfo(1)->Locations().SetLocationID(0);
    study->SetOpenType(3);
    for (int i : {0, 1, 2}) {
        int on = 1;
        set.CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10401, i), &on, nullptr);
    }
    SystemInfoFake system;
    system.texts[10005] = CString((root / "tmp").wstring().c_str());
    host.objects[corbant::kGlobalSystemInfo] = static_cast<IXSystemInfo*>(&system);
    std::vector<std::string> boxes;
    CXMsgBox::SetAnswerHook([&boxes](const CString& text, int) {
        boxes.push_back(plimsortest::Narrow(text));
        return 1;
    });
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", ((root / "bin").string() + ":" + savedPath).c_str(), 1);

    CVEmailSendDlg dialog;
    dialog.m_strSubject = L"Chest, 2 views";
    dialog.m_strFilePrefix = L"../x/";
    EXPECT_EQ(view.SendImagesByEmail(&dialog), 1);
    EXPECT_TRUE(boxes.empty());
    // Names count the files listed; the prefix keeps no separator; the folder is the user's only.
    const std::string argv = Shell("cat " + testkit::Quote(log));
    std::vector<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(root / "tmp"))
        folders.push_back(entry.path());
    ASSERT_EQ(folders.size(), 1u);
    const std::string folder = folders[0].string() + "/";
    EXPECT_EQ(argv, "--subject\nChest, 2 views\n--attach\n" + folder + "..x1.dcm\n--attach\n" + folder + "..x2.dcm\n");
    EXPECT_EQ(std::filesystem::status(folders[0]).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    for (const char* name : {"..x1.dcm", "..x2.dcm"})
        EXPECT_EQ(Shell("dcmdump +P PatientID " + testkit::Quote(folder + name) + " | grep -c P7"), "1\n") << name;
    EXPECT_FALSE(std::filesystem::exists(root / "x"));

    // With the report: the study's saved report, as the worklist answers for the study's key,
    // is the message's text; a study the worklist has no report for gets none.
    study->SetStudyKey(L"SK-41");
    std::string asked;
    std::string answer = "<worklist><response><study><lookup_report>R1</lookup_report><study_info>"
                         "<study_stat>240</study_stat></study_info><report_info><report_key>R1</report_key>"
                         "<report_type>other</report_type><report_text>No acute findings.</report_text>"
                         "</report_info></study></response></worklist>";
    host.studyList.onSend = [&](UINT id, void* data) {
        if (id != 1509 || data == nullptr)
            return 0;
        auto* message = static_cast<_WORKLIST_MSG*>(data);
        asked = CStringA(GetChildText(message->request, L"worklist/request/study/study_key")).GetString();
        message->answer->loadXML(CString(answer.c_str()));
        return 1;
    };
    dialog.m_bWithReport = 1;
    for (const auto& [report, text] : {std::pair<std::string, std::string>{answer, "--body\nNo acute findings.\n"},
                                       {"<worklist><response/></worklist>", ""}}) {
        answer = report;
        EXPECT_EQ(view.SendImagesByEmail(&dialog), 1);
        EXPECT_EQ(asked, "SK-41");
        const std::string sent = Shell("cat " + testkit::Quote(log));
        EXPECT_EQ(sent.substr(0, sent.find("--attach")), "--subject\nChest, 2 views\n" + text) << report;
    }
    host.studyList.onSend = nullptr;
    dialog.m_bWithReport = 0;

    // The mail program refuses (a cancelled logon, a missing account): the failure, never the
    // success text.
    std::ofstream(root / "code") << "3";
    EXPECT_EQ(view.SendImagesByEmail(&dialog), 1);
    EXPECT_EQ(boxes, std::vector<std::string>{"The images could not be handed to the mail program."});
    // Without the right to mail: the refusal, and the mail program is not started.
    std::filesystem::remove(log);
    view.deniedPrivilege = 402;
    EXPECT_EQ(view.SendImagesByEmail(&dialog), 1);
    EXPECT_EQ(boxes.back(), "You have no right to send images by e-mail.");
    EXPECT_FALSE(std::filesystem::exists(log));
    view.deniedPrivilege = 0;
    // No mail program: the command ends quietly.
    ::setenv("PATH", (root / "tmp").string().c_str(), 1);
    boxes.clear();
    EXPECT_EQ(view.SendImagesByEmail(&dialog), 0);
    EXPECT_EQ(view.SendImagesByEmail(nullptr), 0);
    EXPECT_TRUE(boxes.empty());

    ::setenv("PATH", savedPath.c_str(), 1);
    CXMsgBox::SetAnswerHook(nullptr);
    host.objects.erase(corbant::kGlobalSystemInfo);
    std::filesystem::remove_all(root);
}

} // namespace popupmenutest
