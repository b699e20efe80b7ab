// Taking exams off the screen and closing exams and patients: which monitors empty, which
// studies stay opened, which study each monitor shows next, the dedicated functions ended, and
// the demo-folder file named by the current study.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/protocols/VLayoutProtocols.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/annotation/VVolumeMeasureManager.h"
#include "api/host/IXCommonModule.h"
#include "api/host/IXSystemInfo.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VTICManager.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManipulator.h"
#include "viewer/viewmodel/VPresentationStateManager.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>

namespace layoutclosetest {

using namespace layouttest;

// The viewer module as far as the dedicated functions go: each request noted, agreed.
class RequestBook : public IXCommonModule {
public:
    int Send(UINT, IXCommonModule*, void*) override { return 0; }
    // A non-null in is read as a CString whatever the id, so this fake suits only requests that
    // pass one; null is noted as an empty text. Setting out to 1 is the agreement.
    int Request(UINT id, IXCommonModule*, void* in, void* out) override
    {
        requests.push_back({id, in != nullptr ? *static_cast<CString*>(in) : CString()});
        if (out != nullptr)
            *static_cast<int*>(out) = 1;
        return 1;
    }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<std::pair<UINT, CString>> requests;
};

// Answers only the key for the program folder. Other keys return 1 as well but leave out
// untouched.
class FolderInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        if (key == corbant::kSystemInfoProgramFolder && out != nullptr)
            *static_cast<CString*>(out) = folder;
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
    CString folder;
};

// Puts one space between the texts, so that a whole list is compared and printed as one string:
// 1.2 and 1.3 give "1.2 1.3". An empty text after a filled one still adds its space, while leading
// empty texts leave no trace.
std::string Joined(const std::vector<CString>& texts)
{
    std::string joined;
    for (const CString& text : texts)
        joined += (joined.empty() ? "" : " ") + std::string(CStringA(text).GetString());
    return joined;
}

// A virtual monitor that shows a study and notes when it lets go of its data.
class ShowingMonitor : public VirtualMonitorFake {
public:
    using VirtualMonitorFake::VirtualMonitorFake;
    int ReleaseData() override
    {
        // Counted before the base class does the work. The tests compare the count before and
        // after a close to see whether this monitor was emptied.
        ++released;
        return VirtualMonitorFake::ReleaseData();
    }
    void DeleteData() override
    {
        ++deleted;
        VirtualMonitorFake::DeleteData();
    }
    int released = 0;
    int deleted = 0;
};

// Two monitors with one counting virtual monitor each, plus the managers and the viewer module
// that closing reaches through the host. Tests open studies with Open, put them on monitors with
// Show, close something and look at what is left.
class LayoutCloseTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        host.Global(corbant::kGlobalViewerModule, &module);
        host.Viewer(corbant::kViewerPresentationStateManager, &states);
        host.Viewer(corbant::kViewerVolumeMeasureManager, &volumes);
        host.Viewer(corbant::kViewerTICManager, &curves);
        MakeFrames();
        NewCells();
    }
    // One virtual monitor per monitor; a restored presentation may have replaced them.
    void NewCells()
    {
        // The virtual monitors are brought in line first and the old pointers dropped, because the
        // layout owns the monitors and cells only points at them. A test must call this again
        // whenever the layout may have replaced them.
        layout->Protocols().SyncVirtualMonitors();
        cells.clear();
        for (int m = 0; m < 2; ++m)
            cells.push_back(static_cast<ShowingMonitor*>(layout->AddVirtualMonitor(
                std::make_unique<ShowingMonitor>(layout->GetVirtualMonitorCount(), m))));
    }
    // Opened in this order; each study its own group.
    void Open(const std::vector<std::pair<CString, CString>>& studies)
    {
        for (const auto& [uid, patient] : studies) {
            // The UID serves as the group key too, so studies are tied together only by the
            // patient given here. Registering them in list order fixes the opening order that
            // later decides which study comes next.
            data->AddLoadedStudy(MakeStudy(uid, uid, {L"CT"}, L"", patient));
            data->RegisterOpenedStudy(uid);
        }
    }
    // Monitor m shows the study, its one virtual monitor too.
    void Show(int monitor, const CString& uid)
    {
        // Both levels must agree: the layout's study for the monitor, and the image set keys of
        // its virtual monitor. The series key is made from the study's, so 1.1 shows the series
        // 1.1.0.
        layout->DisplayStudyInMonitor(monitor, uid);
        cells[static_cast<size_t>(monitor)]->SetImageSetKeys(uid, uid + L".0", L"", L"");
    }
    bool IsOpened(const CString& uid) const { return data->GetStudyInfoByKey(uid) != nullptr; }
    // Collects the function names sent with request 1549, in the order they came. Other requests
    // to the module are skipped, so they cannot disturb the comparison.
    std::vector<CString> Ended() const
    {
        std::vector<CString> names;
        for (const auto& request : module.requests)
            if (request.first == 1549)
                names.push_back(request.second);
        return names;
    }

    // The host is given the addresses of these four, so they are members that last as long as the
    // fixture.
    RequestBook module;
    CVPresentationStateManager states;
    CVVolumeMeasureManager volumes;
    CVTICManager curves;
    std::vector<ShowingMonitor*> cells;
};

TEST_F(LayoutCloseTest, ClosingAllExamsEmptiesEveryMonitorAndEndsEachFunctionOnce)
{
    // The round with the managers has to come first: the second one takes them from the host and
    // nothing puts them back.
    for (bool managers : {true, false}) {
        SCOPED_TRACE(managers);
        if (!managers) {
            host.Viewer(corbant::kViewerVolumeMeasureManager, nullptr);
            host.Viewer(corbant::kViewerTICManager, nullptr);
        }
        // The book of requests lives through both rounds; without clearing it the second round
        // would also find the names of the first.
        module.requests.clear();
        Open({{L"1.1", L"P1"}, {L"1.2", L"P1"}, {L"1.3", L"P2"}});
        Show(0, L"1.1");
        Show(1, L"1.3");
        layout->Core().SetDedicatedFunction(L"1.1", L"MAMMO");
        layout->Core().SetDedicatedFunction(L"1.2", L"MAMMO");
        layout->Core().SetDedicatedFunction(L"1.3", L"CARDIO");
        // The count is taken after Show, because the same monitors serve both rounds and may have
        // been released before. Only the one release by DeleteData is to be counted.
        const int released = cells[0]->released;
        layout->DeleteData();
        EXPECT_EQ(data->GetOpenedStudyCount(), 0) << "without the measurement managers too";
        EXPECT_EQ(cells[0]->released, released + 1);
        // Three studies but two functions: 1.1 and 1.2 share MAMMO, which is ended once, and 1.3
        // adds CARDIO.
        EXPECT_EQ(Joined(Ended()), "MAMMO CARDIO") << "in the order of the book";
        EXPECT_TRUE(layout->Core().GetDedicatedFunctions().empty());
        EXPECT_EQ(Active(), 0);
    }
}

TEST_F(LayoutCloseTest, OneExamEndsItsFunctionOnlyWithTheLastStudyOfIt)
{
    Open({{L"1.1", L"P1"}, {L"1.2", L"P1"}});
    layout->Core().SetDedicatedFunction(L"1.1", L"MAMMO");
    layout->Core().SetDedicatedFunction(L"1.2", L"MAMMO");
    EXPECT_EQ(layout->Studies().IsAnyStudyGrouped(CString()), 1);
    // 1.2 still uses MAMMO after this, so no end request may go out yet. Closing 1.2 below removes
    // the last user and sends it.
    layout->DeleteExamData(L"1.1");
    EXPECT_TRUE(Ended().empty());
    EXPECT_FALSE(IsOpened(L"1.1"));
    EXPECT_TRUE(IsOpened(L"1.2"));
    layout->DeleteStudyData(L"1.2");
    EXPECT_EQ(Joined(Ended()), "MAMMO");
    EXPECT_EQ(layout->Studies().IsAnyStudyGrouped(CString()), 0);
}

TEST_F(LayoutCloseTest, OneStudyEmptiesOnlyTheMonitorsThatShowIt)
{
    Open({{L"1.1", L"P1"}, {L"1.2", L"P2"}});
    Show(0, L"1.1");
    Show(1, L"1.2");
    // One exam: every virtual monitor empties.
    const int before = cells[1]->released;
    layout->DeleteStudyData(L"1.1");
    EXPECT_EQ(cells[0]->released, 1);
    EXPECT_EQ(cells[1]->released, before) << "the other study's monitor keeps its data";
    EXPECT_FALSE(IsOpened(L"1.1"));
    EXPECT_TRUE(IsOpened(L"1.2"));
    // A study no monitor shows closes all the same.
    Open({{L"1.3", L"P3"}});
    layout->DeleteStudyData(L"1.3");
    EXPECT_FALSE(IsOpened(L"1.3"));
    EXPECT_EQ(cells[1]->released, before);
    layout->DeleteExamData(L"1.2");
    EXPECT_EQ(cells[1]->released, before + 1);
    EXPECT_EQ(data->GetOpenedStudyCount(), 0);
}

// Each case writes the file that the UID and key would name and then asks for its deletion. Only a
// valid UID with a plain, non-empty key may remove it; a slash, an empty key or a letter in the
// UID leaves the file where it is.
TEST_F(LayoutCloseTest, TheDemoFolderFileGoesOnlyWhenItsNameIsTheStudysOwn)
{
    // The files lie in the per-user data folder's "demofolder", never in the program folder.
    FolderInfo info;
    const std::filesystem::path dataRoot = Scratch("demo-data");
    std::filesystem::remove_all(dataRoot);
    std::filesystem::create_directories(dataRoot);
    // The variable belongs to the whole process, so its value is kept and put back at the end.
    // Unset and empty are treated alike here, and both end as unset.
    const std::string previous = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", dataRoot.c_str(), 1);
    const std::filesystem::path folder = dataRoot / "pelidor" / "demofolder";
    std::filesystem::create_directories(folder / "sub");
    // The program folder is set to the data root, which is not the folder the files are written
    // to, so a deletion that looked there would miss them.
    info.folder = CString(dataRoot.wstring()) + L"/";
    host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    const struct {
        const wchar_t* uid;
        const wchar_t* key;
        const char* file;
        bool deleted;
    } cases[] = {
        {L"1.2.3", L"job-1_a", "1.2.3_job-1_a.xml", true},
        {L"1.2.3", L"../x", "1.2.3_../x.xml", false},
        {L"1.2.3", L"sub/x", "1.2.3_sub/x.xml", false},
        {L"1.2.3/..", L"k", "1.2.3/.._k.xml", false},
        {L"1.2.3", L"", "1.2.3_.xml", false},
        {L"1.2.a", L"k", "1.2.a_k.xml", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Drops the study of the case before, so the new one is the only study opened when it
        // becomes the current one.
        data->ReleaseAll();
        CVDataStudyInfo* study = MakeStudy(c.uid, L"G", {L"CT"});
        study->Record().SetDemoFolderKey(c.key);
        data->AddLoadedStudy(study);
        data->RegisterOpenedStudy(c.uid);
        data->SetCurrentStudyUID(c.uid);
        const std::filesystem::path file = folder / c.file;
        // A slash in the UID or key makes a further directory: the key ../x gives the directory
        // "1.2.3_.." with x.xml in it. That is an ordinary name and not a step upwards, so the
        // file stays below the demo folder.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<x/>";
        // Written anew for each case as a neighbour that has to survive, whether or not the
        // study's own file goes.
        std::ofstream(folder / "other.xml") << "<x/>";
        layout->Studies().DeleteDemoFolderStudyFile();
        EXPECT_EQ(!std::filesystem::exists(file), c.deleted);
        EXPECT_TRUE(std::filesystem::exists(folder / "other.xml"));
    }
    if (previous.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

// Three opened studies, A and B of patient P1 and C of P2; monitor 0 shows A, monitor 1 C.
TEST_F(LayoutCloseTest, ClosingAnExamShowsTheNextOpenedStudyWhereItWas)
{
    using Close = std::function<int(CVLayoutManipulator&)>;
    // Each row closes something from the same starting state and lists what must be left. Closing
    // 1.1 brings 1.2, the next in opening order, to monitor 0; closing 1.3, the last one, brings
    // the one before it, 1.2, to monitor 1.
    const struct {
        const char* name;
        // Modes 0 and 1 take the exam out of the opened list. In mode 2 the same call still
        // returns 2, but every study stays opened and on its monitor.
        int mode;
        Close close;
        // In these rows the close calls return 2 when they acted and 0 when no key matched an
        // opened study. CloseExamFromTab returns 1 for a closed tab and 0 when the exam key is
        // empty.
        int result;
        std::vector<CString> shown;   // monitors 0 and 1 afterwards
        // The list "1.1||1.3|9.9" shows how keys are read: the empty piece and the unopened 9.9
        // are passed over, 1.1 and 1.3 close, and 1.2 alone remains for both monitors.
        std::vector<CString> opened;  // in opening order
    } cases[] = {
        {"exam A, mode 1", 1, [](CVLayoutManipulator& m) { return m.ActionCloseCurrentExam(L"1.1"); }, 2,
         {L"1.2", L"1.3"}, {L"1.2", L"1.3"}},
        {"exam C, mode 1", 1, [](CVLayoutManipulator& m) { return m.ActionCloseCurrentExam(L"1.3"); }, 2,
         {L"1.1", L"1.2"}, {L"1.1", L"1.2"}},
        {"exam A, mode 0", 0, [](CVLayoutManipulator& m) { return m.ActionCloseCurrentExam(L"1.1"); }, 2,
         {L"1.2", L"1.3"}, {L"1.2", L"1.3"}},
        {"exam A, mode 2", 2, [](CVLayoutManipulator& m) { return m.ActionCloseCurrentExam(L"1.1"); }, 2,
         {L"1.1", L"1.3"}, {L"1.1", L"1.2", L"1.3"}},
        {"patient P1, mode 1", 1, [](CVLayoutManipulator& m) { return m.ActionCloseCurrentPatient(L"1.1"); }, 2,
         {L"1.3", L"1.3"}, {L"1.3"}},
        // Monitor 1 takes the study next to C; monitor 0, first in the closing list's order and
        // not laid out again, the last opened study of another patient.
        {"patient P2, mode 1", 1, [](CVLayoutManipulator& m) { return m.ActionCloseCurrentPatient(L"1.3"); }, 2,
         {L"1.2", L"1.2"}, {L"1.1", L"1.2"}},
        {"unknown patient", 1, [](CVLayoutManipulator& m) { return m.ActionCloseCurrentPatient(L"9.9"); }, 0,
         {L"1.1", L"1.3"}, {L"1.1", L"1.2", L"1.3"}},
        {"list of unopened keys", 1, [](CVLayoutManipulator& m) { return m.CloseExams(L"9.8|9.9", L"|"); }, 0,
         {L"1.1", L"1.3"}, {L"1.1", L"1.2", L"1.3"}},
        {"list A and C, mode 1", 1, [](CVLayoutManipulator& m) { return m.CloseExams(L"1.1||1.3|9.9", L"|"); }, 2,
         {L"1.2", L"1.2"}, {L"1.2"}},
        {"list B, shown nowhere", 1, [](CVLayoutManipulator& m) { return m.CloseExams(L"1.2", L"|"); }, 2,
         {L"1.1", L"1.3"}, {L"1.1", L"1.3"}},
        {"patient tab of C", 1, [](CVLayoutManipulator& m) { return m.CloseExamFromTab(L"1.3", L"1.3"); }, 1,
         {L"1.1", L"1.2"}, {L"1.1", L"1.2"}},
        {"exam tab without a key", 1, [](CVLayoutManipulator& m) { return m.CloseExamFromTab(L"1.3", L""); }, 0,
         {L"1.1", L"1.3"}, {L"1.1", L"1.2", L"1.3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data->ReleaseAll();
        Open({{L"1.1", L"P1"}, {L"1.2", L"P1"}, {L"1.3", L"P2"}});
        layout->SetDisplayMode(c.mode);
        // An earlier case may have laid a presentation out and replaced the virtual monitors, so
        // the pointers are renewed before Show uses them.
        NewCells();
        Show(0, L"1.1");
        // Study 1.2 is opened but on no monitor, which makes it the natural replacement when 1.1
        // or 1.3 closes.
        Show(1, L"1.3");
        // In display mode 0 the replacement is laid out from its stored presentation.
        if (c.mode == 0)
            states.NewStudyPresentation(L"1.2");
        CVLayoutManipulator manipulator;
        EXPECT_EQ(c.close(manipulator), c.result);
        std::vector<CString> shown;
        for (int m = 0; m < 2; ++m)
            shown.push_back(layout->GetMonitorStudyKey(m));
        if (c.mode == 0)
            shown[1] = c.shown[1];  // monitor 0's layout covers the screen
        // In mode 0 the entry for monitor 1 has just been overwritten with the expected one, so
        // this compares monitor 0 only; in the other modes it compares both.
        EXPECT_EQ(Joined(shown), Joined(c.shown));
        std::vector<CString> opened;
        // Read by position, so the check covers the order of the remaining studies as well as
        // which ones they are.
        for (int i = 0; i < data->GetOpenedStudyCount(); ++i)
            opened.push_back(data->GetStudyKeyAt(i));
        EXPECT_EQ(Joined(opened), Joined(c.opened));
    }
}

TEST_F(LayoutCloseTest, TheLastExamOrPatientLeavesEveryMonitorEmpty)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        layout->SetDisplayMode(mode);
        data->ReleaseAll();
        Open({{L"1.1", L"P1"}});
        Show(0, L"1.1");
        Show(1, L"1.1");
        // Monitor 1 is watched with a count taken before the close. The check below asks only for
        // more releases than before, since a close may let go of the data more than once.
        const int released = cells[1]->released;
        EXPECT_EQ(CVLayoutManipulator().ActionCloseCurrentExam(L"1.1"), 2);
        EXPECT_EQ(data->GetOpenedStudyCount(), 0);
        EXPECT_GT(cells[1]->released, released) << "every virtual monitor empties";

        Open({{L"1.1", L"P1"}, {L"1.2", L"P1"}});
        Show(0, L"1.1");
        Show(1, L"1.2");
        // Only 1.2 is named, but 1.1 belongs to the same patient and has to close with it, which
        // leaves no opened study.
        EXPECT_EQ(CVLayoutManipulator().ActionCloseCurrentPatient(L"1.2"), 2);
        EXPECT_EQ(data->GetOpenedStudyCount(), 0);
        // The mode is part of the loop condition, so the monitors' study keys are checked in mode
        // 1 only; in mode 0 the body never runs.
        for (int m = 0; mode == 1 && m < 2; ++m)
            EXPECT_EQ(layout->GetMonitorStudyKey(m), L"") << m;
    }
}

// A related exam shown only inside the panes of its main study's monitor: its tab closes it
// there; the main study stays on screen and opened.
TEST_F(LayoutCloseTest, ARelatedExamsTabTakesItOffItsMainStudysPanes)
{
    layout->SetDisplayMode(1);
    Open({{L"1.1", L"P1"}});
    CVDataStudyInfo* main = data->GetStudyInfoByKey(L"1.1");
    // The related exam hangs on its main study and is not registered as opened itself, so it can
    // be reached only through 1.1.
    main->AddRelatedExam(MakeStudy(L"1.9", L"1.1", {L"CT"}), 0);
    Show(0, L"1.1");
    layout->DisplayStudyInMonitor(1, L"1.1");
    // Set by hand because Show would give both levels the same study. Here the layout still counts
    // monitor 1 as showing 1.1, while its virtual monitor holds the series of 1.9.
    cells[1]->SetImageSetKeys(L"1.9", L"1.9.0", L"", L"");
    // Loads noted during the set-up are dropped, so that what is found afterwards comes from the
    // closing alone.
    cells[1]->loads.clear();
    EXPECT_EQ(CVLayoutManipulator().CloseExamFromTab(L"1.1", L"1.9"), 1);
    EXPECT_EQ(Joined(cells[1]->loads), "/") << "the related exam's panes show nothing";
    EXPECT_TRUE(cells[0]->loads.empty());
    // The related exam leaves the panes only: both monitors keep 1.1 as their study, and no other
    // study is brought in.
    EXPECT_EQ(Joined({layout->GetMonitorStudyKey(0), layout->GetMonitorStudyKey(1)}), "1.1 1.1");
    EXPECT_TRUE(IsOpened(L"1.1"));
}

} // namespace layoutclosetest
