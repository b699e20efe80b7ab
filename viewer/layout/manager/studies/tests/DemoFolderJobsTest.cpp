// The demo folder's 3D jobs: the progress of the loader and its dialog (average of the active
// jobs, the user's Cancel), the start without 3D monitors, and the clean-up of old mask files.
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/layout/manager/studies/VLayoutStudies.h"
#include "viewer/layout/tests/LayoutFixture.h"

#include "api/framework/VDisplay.h"
#include "api/host/IXSystemInfo.h"
#include "testkit/TestKit.h"
#include "ui/WinMessages.h"
#include "viewer/loading/VDemoFolder3DLoader.h"
#include "viewer/loading/VDlgDemoFolderProgress.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <utime.h>

namespace demofolderjobstest {

using namespace layouttest;

// Stands in for the host's system information and hands out the two folders a test has set. The
// caller's out must point to a CString for those two keys.
class FoldersInfo : public IXSystemInfo {
public:
    int GetInfo(UINT key, void* out, void*) override
    {
        if (out != nullptr && key == corbant::kSystemInfoTempFolder)
            *static_cast<CString*>(out) = temp;
        if (out != nullptr && key == 10029)
            *static_cast<CString*>(out) = jobs;
        // The result is 1 even for a key that fills nothing, so out then keeps what the caller had
        // in it.
        return 1;
    }
    int SetInfo(UINT, void*, void*) override { return 1; }
    int GetRunType() override { return 3; }
    double GetMemoryBudget() override { return 0.0; }
    int IsShiftDelayEnabled() override { return 0; }
    CString temp;
    CString jobs;
};

// Only the volume key is set; the other members keep the defaults of the struct. The unique_ptr
// lets AddJob take the job over directly.
std::unique_ptr<_DEMOFOLDER_3DJOB> Job(unsigned int key)
{
    auto job = std::make_unique<_DEMOFOLDER_3DJOB>();
    job->volumeKey = key;
    return job;
}

// A pane whose function unit reads as a volume rendering.
class VolumePane : public CVWindowPane {
public:
    int GetValue(UINT id, void* out, void* arg) override
    {
        // Only id 9200 with a place for the answer is handled here; any other id, or a null out,
        // falls through to the base pane.
        if (id == 9200 && out != nullptr) {
            *static_cast<CString*>(out) = L"VR";
            return 1;
        }
        return CVWindowPane::GetValue(id, out, arg);
    }
};

// A virtual monitor showing a volume of that id in a 3D pane.
class VolumeMonitor : public LoadingMonitorFake {
public:
    VolumeMonitor(int position, int monitor, unsigned int volume) : LoadingMonitorFake(position, monitor)
    {
        // The pane goes straight into the core's list, so the monitor owns it and has a volume
        // pane from construction on, before the layout ever sees it.
        Core().m_arrPane.push_back(std::make_unique<VolumePane>());
        unit.SetVolumeID(volume);
        shown = true;
    }
};

// Gives each test an empty folder tree and a system information object pointing into it. The host
// is handed the address of info, which is therefore a member and not a local of SetUp.
class DemoFolderJobs : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        root = Scratch("demo-jobs");
        // The scratch name is the same for every test here, so files left by an earlier one must
        // go first; otherwise the checks that a file does not exist could fail on leftovers.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Demofolder");
        // temp ends in a slash and jobs does not, although both name the same root.
        info.temp = CString(root.wstring()) + L"/";
        info.jobs = CString(root.wstring());
        host.Global(corbant::kGlobalSystemInfo, static_cast<IXSystemInfo*>(&info));
    }
    // A mask file last changed that many seconds ago.
    std::filesystem::path Mask(const std::string& name, std::time_t age)
    {
        const std::filesystem::path file = root / "Demofolder" / name;
        // The temporary stream closes at the end of this statement, before utime runs. A later
        // flush would set the modification time back to now and make the file look new.
        std::ofstream(file) << "mask";
        const std::time_t when = std::time(nullptr) - age;
        const utimbuf times{when, when};
        ::utime(file.c_str(), &times);
        return file;
    }
    FoldersInfo info;
    std::filesystem::path root;
};

// Drives the loader directly, without a layout: two jobs with a range of 300, from before the
// start until the last job turns inactive.
TEST_F(DemoFolderJobs, TheDialogShowsTheAverageOfTheActiveJobs)
{
    cvDemoFolder3DLoader loader;
    EXPECT_EQ(loader.AreAllStarted(), 0) << "no jobs";
    loader.SetRange(300);
    loader.AddJob(Job(7));
    loader.AddJob(Job(9));
    loader.SetVolumeProgress(7, 100);
    EXPECT_EQ(loader.Jobs()[0]->progress, 0) << "no dialog yet: nothing is kept";
    ASSERT_EQ(loader.Start(), 1);
    ASSERT_NE(loader.GetDialog(), nullptr);
    loader.StartVolume(7);
    EXPECT_EQ(loader.AreAllStarted(), 0);
    loader.StartVolume(9);
    EXPECT_EQ(loader.AreAllStarted(), 1);
    loader.SetVolumeProgress(9, 300);
    // Job 9 stands at 300 and job 7, which has only been started, counts 200: (200 + 300) / 2 =
    // 250. The text shows 250 of 300 as a whole percentage, 83.
    EXPECT_EQ(loader.GetDialog()->GetPosition(), 250);
    EXPECT_EQ(loader.GetDialog()->GetText(), CString(L"Loading for DemoFolder....83 %"));
    loader.SetVolumeActive(7, 0);
    // Job 7 is out of the average now, so 290 / 1 is the position; with its 200 still counted it
    // would be 245.
    loader.SetVolumeProgress(9, 290);
    EXPECT_EQ(loader.GetDialog()->GetPosition(), 290) << "an inactive job no longer counts";
    loader.SetVolumeActive(9, 0);
    EXPECT_EQ(loader.GetDialog(), nullptr) << "the last job inactive ends the dialog";
    // The dialog is gone by now. These two calls check nothing by value; they show that late
    // progress and a late end are accepted without a dialog.
    loader.SetVolumeProgress(9, 300);
    loader.EndIfNotCancelled();
}

TEST_F(DemoFolderJobs, AfterCancelTheLoaderNoLongerReachesTheDialog)
{
    cvDemoFolder3DLoader loader;
    loader.AddJob(Job(1));
    ASSERT_EQ(loader.Start(), 1);
    CVDlgDemoFolderProgress* dialog = loader.GetDialog();
    ASSERT_NE(dialog, nullptr);
    // SendMessage returns only after the dialog has handled the Cancel click, so the checks below
    // already see the result. The dialog pointer is not used again after this.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(loader.IsCancelled(), 1);
    EXPECT_EQ(loader.GetDialog(), nullptr);
    loader.SetVolumeProgress(1, 150);
    loader.EndIfNotCancelled();
    // The 150 sent after the Cancel was dropped, just as progress sent before the start is.
    EXPECT_EQ(loader.Jobs()[0]->progress, 0);
}

TEST_F(DemoFolderJobs, ALayoutWithoutThreeDMonitorsStartsNothingButCleansTheMasks)
{
    // The flag is static and outlives a test, so it is set here instead of relying on what ran
    // before.
    CVDisplay::SetKeep3DJobSave(0);
    MakeFrames(false, 1);
    AddMonitor(0);
    const std::filesystem::path old = Mask("old.msk", 200 * 86400);
    const std::filesystem::path recent = Mask("recent.msk", 10 * 86400);
    const std::filesystem::path other = Mask("old.txt", 200 * 86400);
    std::filesystem::create_directories(root / "Demofolder" / "dir.msk");
    IXMLDOMNodePtr node =
        SelectSingleNode(Parse(L"<worklist><response_ex><response><save_job/></response></response_ex></worklist>"), L"//save_job");
    layout->Studies().StartDemoFolder3DJobs(node);
    EXPECT_EQ(layout->Core().GetDemoFolderLoader(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(root / "DemoFolderFor3D.xml"));
    EXPECT_EQ(CVDisplay::IsKeep3DJobSave(), 0);
    // The clean-up is part of the start even when there is no volume to build. Of the two
    // 200-day-old files only the .msk one goes; the 10-day-old mask stays.
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(std::filesystem::is_directory(root / "Demofolder" / "dir.msk"));
    layout->LoadDemoFolder3DJobs(3);  // no loader: nothing happens
}

// Each 3D monitor gets a job; the job document is kept once, and the saved parameters apply
// when every volume has started, after which the document goes and the dialog ends.
TEST_F(DemoFolderJobs, ThreeDMonitorsBuildTheirVolumesBehindOneDialog)
{
    // Must be 0 before the first start: while the flag is set, a start leaves the job document
    // alone, as the second start below shows.
    CVDisplay::SetKeep3DJobSave(0);
    MakeFrames(false, 1);
    layout->AddVirtualMonitor(std::make_unique<VolumeMonitor>(0, 0, 41));
    layout->AddVirtualMonitor(std::make_unique<VolumeMonitor>(1, 0, 42));
    AddMonitor(0);
    const wchar_t first[] = L"<worklist><response_ex><response><save_job><LayoutManager><FUInfo/><FUInfo/><FUInfo/>"
                            L"<FUInfo/></LayoutManager></save_job></response></response_ex></worklist>";
    IXMLDOMNodePtr node = SelectSingleNode(Parse(first), L"//save_job");
    layout->Studies().StartDemoFolder3DJobs(node);
    cvDemoFolder3DLoader* loader = layout->Core().GetDemoFolderLoader();
    ASSERT_NE(loader, nullptr);
    // Three monitors but two jobs: the plain monitor from AddMonitor has no volume pane and gets
    // none.
    ASSERT_EQ(loader->Jobs().size(), 2u);
    EXPECT_EQ(loader->Jobs()[0]->volumeKey, 41u);
    EXPECT_EQ(loader->GetRange(), 300);
    const std::filesystem::path kept = root / "DemoFolderFor3D.xml";
    ASSERT_TRUE(std::filesystem::exists(kept));
    EXPECT_EQ(CVDisplay::IsKeep3DJobSave(), 1);
    // A second start while the document is kept starts the jobs but keeps the first document.
    layout->Studies().StartDemoFolder3DJobs(SelectSingleNode(Parse(L"<worklist><response_ex><response><save_job/></response>"
                                                         L"</response_ex></worklist>"),
                                                   L"//save_job"));
    // Fetched anew, because the second start may have put another loader in place of the first.
    loader = layout->Core().GetDemoFolderLoader();
    ASSERT_NE(loader, nullptr);
    std::string output;
    // The first document has four FUInfo elements and the second none, so a count of 4 proves that
    // the first was kept. Only the first character is compared, since the tool's output may end in
    // a line break.
    EXPECT_EQ(testkit::RunTool("xmllint --xpath 'count(//FUInfo)' " + testkit::Quote(kept), &output), 0);
    EXPECT_EQ(output.substr(0, 1), "4");
    // The volumes' progress reaches the dialog with the demo-folder 3D function on; the second
    // kind of progress counts 100 more.
    CVDisplay::SetEnableDemoFolder3DFU(1);
    int volume = 41;
    int value = 50;
    layout->DoCommand(8201, &volume, &value, nullptr);
    // Command 8201 turns the value 50 into 150, while 8200 below stores 20 as it is. The second
    // value replaces the first, so progress may also go down.
    EXPECT_EQ(loader->Jobs()[0]->progress, 150);
    value = 20;
    layout->DoCommand(8200, &volume, &value, nullptr);
    EXPECT_EQ(loader->Jobs()[0]->progress, 20);
    CVDisplay::SetEnableDemoFolder3DFU(0);
    layout->DoCommand(8200, &volume, &value, nullptr);
    layout->LoadDemoFolder3DJobs(41);
    EXPECT_TRUE(std::filesystem::exists(kept)) << "volume 42 has not started";
    EXPECT_NE(loader->GetDialog(), nullptr);
    layout->LoadDemoFolder3DJobs(42);
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_EQ(CVDisplay::IsKeep3DJobSave(), 0);
    // 300 is the full range: the job ends complete once the saved parameters have been applied.
    EXPECT_EQ(loader->Jobs()[1]->progress, 300);
    EXPECT_EQ(loader->GetDialog(), nullptr) << "the dialog ends once the parameters are applied";
    layout->LoadDemoFolder3DJobs(42);  // nothing more to apply
}

// The rough count: three months back on the same day is 90 days and goes; 80 days stays.
TEST_F(DemoFolderJobs, MaskFilesGoFromNinetyDaysByTheRoughCount)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    std::tm then = today;
    // The month may become negative, and mktime carries it into the year before: January is 0, 0 -
    // 3 = -3, which is October. With tm_isdst at -1 mktime works out daylight saving for the new
    // date itself.
    then.tm_mon -= 3;
    then.tm_isdst = -1;
    const std::time_t threeMonths = std::mktime(&then);
    // mktime has normalised the date in place. From 31 May the result would be 31 February, which
    // becomes 2 or 3 March; the day differs from 31 and the test is skipped.
    if (then.tm_mday != today.tm_mday)
        GTEST_SKIP() << "three months back on this day of the month is no calendar day";
    // The age is the true span, which can differ from 90 days: 1 February to 1 May is 89 days in a
    // common year, yet the rough count takes three months as 90 and passes the limit of 89.
    const std::filesystem::path ninety = Mask("ninety.msk", now - threeMonths);
    const std::filesystem::path eighty = Mask("eighty.msk", 80 * 86400);
    layout->Studies().CleanUpDemofolder();
    EXPECT_FALSE(std::filesystem::exists(ninety));
    EXPECT_TRUE(std::filesystem::exists(eighty));
}

} // namespace demofolderjobstest
