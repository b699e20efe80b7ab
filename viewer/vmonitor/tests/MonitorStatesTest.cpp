// Saving and restoring what a virtual monitor shows: the monitor record against bytes that
// Python writes, unit states and layout states by key, malformed records, the near-line
// polling file, the scout manager's active monitor and the XML layout records.
#include "MonitorDataFixture.h"

#include "api/framework/StandInJournal.h"
#include "api/framework/tests/QuietWindowSystem.h"
#include "api/host/XmlHelpers.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VVolumeData.h"
#include "api/render3d/VDataUnit.h"
#include "api/video/VCineTimer.h"
#include "base/Library.h"
#include "base/MemFile.h"
#include "ui/UiThread.h"
#include "viewer/layout/WindowPaneInfo.h"
#include "viewer/loading/VDataManipulator.h"
#include "api/host/WorklistMsg.h"
#include "viewer/module/VViewerFrm.h"
#include "viewer/viewmodel/ImageSetInfo.h"
#include "viewer/viewmodel/PresentationMap.h"
#include "viewer/viewmodel/VParamLayout.h"
#include "viewer/vmonitor/VWindowPane.h"
#include "viewer/workflow/VComboineSelectedSeries.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "viewer/vmonitor/monitor/VMonitorCore.h"

namespace monitordatatest {

namespace {

// Writes the script to a file named after the process id, runs it with python3 and returns what it
// printed, without trailing line ends. Test processes running side by side so use different files,
// while calls within one process reuse the same name, one after the other. The arguments reach the
// shell as they are, so a caller quotes any that may be empty or hold spaces. A script that cannot
// run shows up as missing output, which the caller's comparison then catches.
std::string RunScript(const std::string& script, const std::string& arguments = "")
{
    std::filesystem::create_directories(PELIDOR_TEST_TMP);
    const std::string file = std::string(PELIDOR_TEST_TMP) + "/states-" + std::to_string(::getpid()) + ".py";
    // The stream is a temporary: it is closed, and so flushed, at the end of this statement,
    // before python3 opens the file.
    std::ofstream(file) << script;
    // The pipe is closed by pclose through the deleter, which unique_ptr does not call for a null
    // pipe.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("/usr/bin/python3 " + file + " " + arguments).c_str(), "r"),
                                               pclose);
    std::string out;
    char buffer[4096];
    // A pipe that failed to open skips the loop and leaves the result empty. Output longer than
    // the buffer arrives in pieces and is joined here.
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()) != nullptr)
        out += buffer;
    // Closing the pipe waits for the script to end, so its file is removed only after python3 is
    // done with it.
    pipe.reset();
    std::filesystem::remove(file);
    // print() ends its output with a line end, which would otherwise spoil the exact comparisons
    // in the tests.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// The Python writer of monitor records: arguments are the four keys and, optionally, the
// data unit's sort type, sequence and laterality.
const char* const kRecordWriter = R"PY(
import struct, sys
def text(tag, s):
    b = (s + "\0").encode("utf-16-le")
    return struct.pack("<HI", tag, len(b)) + b
keys = sys.argv[1:5]
out = struct.pack("<H", 250)
for tag, key in zip((251, 252, 253, 254), keys):
    out += text(tag, key)
if len(sys.argv) > 5:
    out += struct.pack("<HIi", 5849, 4, int(sys.argv[5]))
    out += text(5850, sys.argv[6])
    out += struct.pack("<HIi", 5851, 4, int(sys.argv[7]))
out += struct.pack("<H", 250)
sys.stdout.write(out.hex())
)PY";

// The quotes keep an empty key as an argument of its own. Without them the shell would drop it,
// and the writer, which takes its keys by position, would see fewer than four.
std::string Quote(const std::string& text)
{
    return "\"" + text + "\"";
}

// Gives the whole content of the file as lower-case hex, two digits a byte, the form in which the
// Python writer prints its record. An empty file gives an empty text.
std::string Hex(CMemFile& file)
{
    std::string out;
    char digits[3];
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // After a save the position stands behind the last byte written, so reading has to start over
    // from the beginning.
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    for (BYTE b : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        out += digits;
    }
    return out;
}

// The inverse of Hex: every two digits become one byte, so "fb00" gives 0xfb and 0x00. A single
// digit left at the end is dropped, and an empty text gives no bytes.
std::vector<BYTE> Bytes(const std::string& hex)
{
    std::vector<BYTE> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::vector<std::string> ShownKeys(Monitor& monitor)
{
    CString study, series, sequence, dimension;
    monitor.GetImageSetKeys(study, series, sequence, dimension);
    // The last two keys change places: the monitor hands out the sequence before the dimension,
    // while the record stores the dimension first. In this order the result compares directly with
    // the arguments given to the Python writer.
    return {Narrow(study), Narrow(series), Narrow(dimension), Narrow(sequence)};
}

// A record of a pane covering the whole frame 0.
_WINDOWPANE_INFO PaneRecord(int key, const CString& unit)
{
    // The key tells the panes of frame 0 apart, and the unit name decides which of the monitor's
    // units the rebuilt pane gets. A caller wanting several panes narrows the ratio afterwards.
    _WINDOWPANE_INFO record;
    record.Index = key;
    record.ViewerFrmIndex = 0;
    record.ImageSetIndex = 0;
    record.FUName = unit;
    record.SetRatio(0, 1, 0, 1);
    return record;
}

// A unit that fails while it saves its state.
class ThrowingUnit : public UnitFake {
public:
    using UnitFake::UnitFake;
    // SaveFUWithException has to catch this and report 0; the test also checks that the map it was
    // filling keeps its earlier content.
    int SaveFUPS(CVPresentationStateAgent*) override { throw std::runtime_error("save failed"); }
};

// A unit whose layout state is one number.
class LayoutUnit : public UnitFake {
public:
    using UnitFake::UnitFake;
    // Stores the raw bytes of the number under tag 7, which LoadLayoutInfo looks for. The tests
    // change the number between saves, so that a restored value tells which save it came from.
    int SaveLayoutInfo(CVPresentationStateAgent* agent) override
    {
        agent->SaveElement(7, sizeof state, reinterpret_cast<const unsigned char*>(&state));
        return 1;
    }
    int LoadLayoutInfo(CVPresentationStateAgent* agent) override
    {
        // Another tag leaves the number as it was, so a test sees a missing layout state as an
        // unchanged value.
        if (agent->GetNextTag() == 7)
            agent->LoadElement(state);
        return 1;
    }
    int state = 0;
};

// A unit that logs the text of the demo-folder element it reads.
class DemoUnit : public UnitFake {
public:
    using UnitFake::UnitFake;
    // The untyped argument is the address of a node pointer, not the node itself, hence the cast
    // before the text is read.
    int LoadFUToDemoFolder(void* node) override
    {
        read.push_back(Narrow(GetNodeText(*static_cast<IXMLDOMNodePtr*>(node))));
        return 1;
    }
    std::vector<std::string> read;
};

// A monitor whose server answers with a prepared document.
class AnsweredMonitor : public Monitor {
public:
    using Monitor::Monitor;
    // Takes the place of the server request: it notes the key asked for and returns the prepared
    // node, which is null unless a test sets one.
    IXMLDOMNodePtr RequestNewExam(const CString& key, CVDataStudyInfo*) override
    {
        requests.push_back(Narrow(key));
        return answer;
    }
    IXMLDOMNodePtr answer;
    std::vector<std::string> requests;
};

// A study list as a medium's: a related-form request (pelidor_related "1") is answered with
// the study and its series; a request by key gets what the test set.
class RelatedStudyList : public IXCommonModule {
public:
    // Answers message 1509 alone and returns -1 for any other. The request document is kept before
    // it is answered, so a test can check both the order and the form of what was asked.
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id != 1509)
            return -1;
        auto* record = static_cast<_WORKLIST_MSG*>(data);
        requests.push_back(record->request);
        if (GetNodeText(SelectSingleNode(record->request, L"//pelidor_related")) == L"1") {
            const CString uid = GetNodeText(SelectSingleNode(record->request, L"//study_instance_uid"));
            const CString key = GetNodeText(SelectSingleNode(record->request, L"//study_key"));
            // The answer is built from the request's own UID: study 7.1 comes back with one CT
            // series 7.1.1 holding one instance 7.1.1.1. The tests count on exactly one series and
            // one instance.
            record->answer->loadXML(L"<worklist><response status=\"SUCCESS\"><study><study_key>" + key +
                                    L"</study_key><study_instance_uid>" + uid +
                                    L"</study_instance_uid><series><series_instance_uid>" + uid +
                                    L".1</series_instance_uid><modality>CT</modality><instance><sop_instance_uid>" +
                                    uid + L".1.1</sop_instance_uid><frame_info>1</frame_info></instance></series>"
                                    L"</study></response><response/></worklist>");
            return 1;
        }
        // With no text prepared the answer document stays untouched, so a test can return any
        // result code together with no answer at all.
        if (!byKeyAnswer.IsEmpty())
            record->answer->loadXML(byKeyAnswer);
        return byKeyResult;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return -1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }

    int byKeyResult = 0;
    CString byKeyAnswer;
    std::vector<IXMLDOMDocumentPtr> requests;
};

class MonitorStatesTest : public MonitorDataTest {
protected:
    // Builds on the data fixture: a visible frame of 1920 by 1080, a screen of the same size that
    // belongs to it, and the frame area in the layout parameters. Panes given as ratios need that
    // area to get their size.
    void SetUp() override
    {
        // The UI thread comes before everything else, as the frame window is created further down
        // in this set-up.
        ASSERT_TRUE(MakeUiThread());
        MonitorDataTest::SetUp();
        frame = layout->AddViewerFrame(std::make_unique<CVViewerFrm>(0));
        ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), L"Frame", WS_POPUP | WS_VISIBLE,
                                    RECT{0, 0, 1920, 1080}, nullptr, 0));
        screen = std::make_unique<viewertesthost::MonitorFake>(RECT{0, 0, 1920, 1080}, frame, 1);
        monitors.monitors.push_back(screen.get());
        RECT area{0, 0, 1920, 1080};
        int append = 0;
        layout->GetParamLayout()->SetParam(CVParamLayout::kFrameArea, &append, &area);
        // Empties the journal of calls made during the set-up, so that a test finds only its own.
        TakeStandInCalls();
    }
    // Adds the records to frame 0 in the given order. They have to be in place before a monitor
    // rebuilds its panes, since the panes are made from them.
    void PutRecords(const std::vector<_WINDOWPANE_INFO>& records)
    {
        for (const _WINDOWPANE_INFO& record : records)
            layout->GetParamLayout()->PutPane(0, record, -1);
    }
    // Quotes each argument, which keeps empty keys in their position, and returns the record as
    // hex. Four arguments give the keys alone; seven add the sort type, sequence and laterality of
    // the data unit.
    std::string PythonRecord(const std::vector<std::string>& arguments)
    {
        std::string line;
        for (const std::string& a : arguments)
            line += Quote(a) + " ";
        return RunScript(kRecordWriter, line);
    }
    // Most units in these tests are local variables, while a monitor frees the units it lists when
    // it ends. They are therefore taken out of the list first; destroying the monitor with them
    // still in it would free objects that were never allocated with new.
    static void Finish(Monitor& monitor)
    {
        monitor.ForgetUnits();
        monitor.Destroy();
    }

    CVViewerFrm* frame = nullptr;  // the layout manager's
    std::unique_ptr<viewertesthost::MonitorFake> screen;
};

// Cancels the series-combining dialog, counting it.
class CombineCancelled : public QuietWindowSystem {
public:
    // Every dialog is cancelled, but only the series-combining one is counted, so another dialog
    // that opens does not blur the count.
    INT_PTR DoModal(CDialog* dialog) override
    {
        if (dynamic_cast<CVComboineSelectedSeries*>(dialog) != nullptr)
            ++asked;
        return IDCANCEL;
    }
    int asked = 0;
};

} // namespace

// Compares the saved bytes with those of an independent writer, first for a monitor without data
// and then for one with a data unit, whose record has three more elements. A change to tags,
// order, length fields or text encoding in SavePS shows up here.
TEST_F(MonitorStatesTest, TheMonitorRecordIsWhatPythonWrites)
{
    AddStudy(L"1.2", {{L"1.2.3", 2}});
    Monitor empty(0);
    CMemFile file;
    CVPresentationStateAgent agent;
    agent.SetTarget(&file);
    EXPECT_EQ(empty.SavePS(&agent), 1);
    EXPECT_EQ(Hex(file), PythonRecord({"", "", "", ""})) << "six elements, each empty key one zero character";
    // The bare tag 250 opens and closes the record with 2 bytes each. Between them each empty key
    // takes a 2-byte tag, a 4-byte length and a 2-byte zero character: 2 + 4 * 8 + 2 = 36 bytes,
    // or 72 hex digits.
    EXPECT_EQ(Hex(file).size(), 2u * (2 + 4 * (6 + 2) + 2));

    Monitor shown(0);
    shown.CreateData(L"1.2", L"1.2.3", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    ASSERT_NE(shown.GetDataUnit(), nullptr);
    CMemFile withUnit;
    // The agent is pointed at a new file, so the second record does not follow the first one.
    agent.SetTarget(&withUnit);
    shown.SavePS(&agent);
    // The last three arguments are what a freshly created data unit saves: sort type 1, an empty
    // sequence and laterality -1.
    EXPECT_EQ(Hex(withUnit), PythonRecord({"1.2", "1.2.3", "", "", "1", "", "-1"}));
    // "1.2" is element 251 with length 8.
    EXPECT_EQ(Hex(withUnit).substr(4, 12), "fb0008000000");
    Finish(shown);
}

// One monitor loads all the records in turn, so each load also has to replace what the one before
// left behind. Without a series key the load reports 0, shows no data and sets status 2002, yet
// the key that was read and the pane are still there.
TEST_F(MonitorStatesTest, LoadISRestoresTheKeysAndRebuildsThePanes)
{
    AddStudy(L"1.2", {{L"1.2.3", 2}});
    PutRecords({PaneRecord(1, L"2D")});
    UnitFake unit(L"2D", log, 11);
    Monitor monitor(0);
    monitor.AddUnit(&unit);
    const struct {
        const char* what;
        std::vector<std::string> record;
        int result;
        bool dataUnit;
        int status;
    } cases[] = {
        {"keys only", {"1.2", "1.2.3", "D", "S"}, 1, true, -1},
        {"keys and the data unit", {"1.2", "1.2.3", "", "", "1", "", "-1"}, 1, true, -1},
        {"no series key", {"1.2", "", "", ""}, 0, false, 2002},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = Bytes(PythonRecord(c.record));
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CVPresentationStateAgent agent;
        agent.SetTarget(&file);
        EXPECT_EQ(monitor.LoadISWithException(&agent), c.result) << c.what;
        // Only the first four entries are keys; the others of the longer record belong to the data
        // unit and are not reported by the monitor.
        EXPECT_EQ(ShownKeys(monitor), c.record.size() >= 4 ? std::vector<std::string>(c.record.begin(), c.record.begin() + 4)
                                                        : c.record)
            << c.what;
        EXPECT_EQ(monitor.GetDataUnit() != nullptr, c.dataUnit) << c.what;
        ASSERT_EQ(monitor.GetPaneCount(), 1) << c.what;
        EXPECT_EQ(monitor.GetPane(0)->GetFU(), &unit) << c.what;
        // Here -1 means that the status is not checked for the case.
        if (c.status != -1) {
            EXPECT_EQ(monitor.Core().GetLoadingStatus(), c.status) << c.what;
        }
    }
    Finish(monitor);
    EXPECT_EQ(data.GetDataUnitCount(), 0) << "each restored unit was released";
}

// Feeds records that end early or carry wrong lengths. None of them yields a series key, so each
// load must report 0 and status 2002; the cases differ in how much of the study key may still be
// taken over.
TEST_F(MonitorStatesTest, MalformedRecordsReadNothingPastTheirEnd)
{
    AddStudy(L"1.2", {{L"1.2.3", 2}});
    PutRecords({PaneRecord(1, L"2D")});
    UnitFake unit(L"2D", log, 12);
    Monitor monitor(0);
    monitor.AddUnit(&unit);
    // The cuts count hex digits of this record. Ten digits are 5 bytes: the opening tag, the study
    // tag and one byte of its length. Eighteen are 9 bytes and end after the first byte of the
    // text. The last case keeps 4 + 2 * (6 + 8) = 32 digits, which is the opening tag and the
    // complete study element.
    const std::string good = PythonRecord({"1.2", "1.2.3", "", ""});
    const struct {
        const char* what;
        std::string hex;
        const char* study;
    } cases[] = {
        {"empty", "", ""},
        {"a lone byte", "fa", ""},
        {"cut inside the length", good.substr(0, 10), ""},
        {"cut inside the study text", good.substr(0, 18), ""},
        {"a length past the end", "fa00fb00ffffff7f3100", ""},
        {"an odd length, rounded up", "fa00fb000300000031003200", "12"},
        {"an odd length at the end", "fa00fb0003000000310032", ""},
        {"a text with an inner zero", "fa00fb00080000003100000032000000", "1"},
        {"only the study", good.substr(0, 4 + 2 * (6 + 8)), "1.2"},
    };
    for (const auto& c : cases) {
        // Clears the keys of the previous case; otherwise an old study key could pass for one read
        // from the new record.
        monitor.SetImageSetKeys(L"", L"", L"", L"");
        // The bytes sit at the end of a larger block: a read past the record's end would read
        // the guard bytes, or AddressSanitizer would stop it.
        std::vector<BYTE> bytes = Bytes(c.hex);
        std::vector<BYTE> block(bytes);
        block.insert(block.end(), 16, 0x41);
        // The file is told the length of the record alone, without the guard bytes. For the odd
        // length 3 this matters: rounded up to 4 it fits when 4 bytes follow and gives "12", but
        // with only 3 left the text is refused.
        CMemFile file(block.data(), static_cast<UINT>(bytes.size()));
        CVPresentationStateAgent agent;
        agent.SetTarget(&file);
        EXPECT_EQ(monitor.LoadISWithException(&agent), 0) << c.what;
        EXPECT_EQ(ShownKeys(monitor)[0], c.study) << c.what;
        EXPECT_EQ(monitor.Core().GetLoadingStatus(), 2002) << c.what;
    }
    Finish(monitor);
}

// Follows one number through the saves, 5 then 6 then 7, to tell whether a layout state was
// replaced, kept beside another or restored. It then covers restarting units from stored states, a
// cancelled combine dialog, a monitor without data and a unit that fails to save.
TEST_F(MonitorStatesTest, SaveISStoresUnitsAndLayoutStatesByKey)
{
    AddStudy(L"3.1", {{L"3.1.1", 2}});
    PutRecords({PaneRecord(1, L"2D")});
    LayoutUnit unit(L"2D", log, 21);
    Monitor monitor(0);
    monitor.AddUnit(&unit);
    monitor.RebuildPanes();
    monitor.SetDataFromLayoutPS(L"3.1", L"3.1.1", L"", L"", -1);
    ASSERT_NE(monitor.Core().GetLayoutPS(), nullptr);
    ASSERT_NE(monitor.GetDataUnit(), nullptr);

    CVVirtualMonitor::CVStoredStates map;
    unit.state = 5;
    EXPECT_EQ(monitor.SaveFUWithException(map), 1);
    std::vector<std::string> keys;
    for (const auto& entry : map)
        keys.push_back(Narrow(entry.first));
    // The unit's state goes under its name and the volume's under the series key, so the volume
    // state of one series is not taken for that of another.
    EXPECT_EQ(keys, (std::vector<std::string>{"0_2D", "0_3.1.1_VolumeData"}));
    ASSERT_NE(monitor.Core().GetLayoutPS()->Find(L"2D", L"CT"), nullptr) << "the layout state under the modality";
    unit.state = 6;
    monitor.SaveIS(map);
    EXPECT_EQ(monitor.Core().GetLayoutPS()->GetFileCount(), 1) << "the same modality keeps only the latest";

    // Switching to the combined display keeps the modality's state and restores it on the way
    // back, with a cell-layout text that starts with 1.
    unit.state = 7;
    monitor.SetCombinedData(L"2D", L"COMBINE", 1, 1);
    EXPECT_EQ(monitor.Core().GetLayoutPS()->GetFileCount(), 1);
    // The 8 is set only to be overwritten: the switch back has to load the CT entry, which was
    // stored as 7 on the way out. A load that did nothing, or took the wrong entry, would leave
    // another number.
    unit.state = 8;
    monitor.SetImageSetKeys(L"3.1", L"3.1", L"", L"");
    monitor.SetCombinedData(L"2D", L"CT", 1, 1);
    EXPECT_EQ(unit.state, 7);
    EXPECT_EQ(monitor.Core().GetLayoutPS()->GetFileCount(), 2) << "COMBINE and CT side by side";

    // The stored state restarts the unit; a cancelled combine dialog changes nothing.
    log.clear();
    EXPECT_EQ(monitor.LoadFU(map), 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "2D load 2D"), log.end());
    CombineCancelled windows;
    // The replacement is a local object, so the previous window system is put back right after the
    // one call that needs it.
    corbant::IWindowSystem* previous = corbant::SetWindowSystem(&windows);
    EXPECT_EQ(monitor.ChangeData(), 0);
    corbant::SetWindowSystem(previous);
    EXPECT_EQ(windows.asked, 1);
    Monitor nothing(2);
    EXPECT_EQ(nothing.LoadFU(map), 0) << "a monitor that shows nothing touches no unit";

    // A unit that fails leaves the map as it was before the call.
    CVVirtualMonitor::CVStoredStates other;
    // An entry from before the call shows the difference between undoing the failed save and
    // clearing the whole map.
    other[L"kept"] = std::make_unique<CMemFile>();
    ThrowingUnit failing(L"2D", log, 22);
    Monitor broken(1);
    broken.AddUnit(&failing);
    broken.SetImageSetKeys(L"3.1", L"3.1.1", L"", L"");
    auto* pane = new CVWindowPane(&broken);
    pane->SetPaneID(9);
    broken.PaneList().emplace_back(pane); // the monitor owns it
    // The failing unit is reached through a pane, so the monitor gets one by hand instead of
    // rebuilding its panes from the records.
    pane->SetFU(&failing);
    EXPECT_EQ(broken.SaveFUWithException(other), 0);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other.begin()->first, L"kept");
    Finish(broken);
    Finish(monitor);
}

// Restarting the units with stored states asks for the volume on behalf of a unit that uses
// it, and of one that does not say whether it does.
TEST_F(MonitorStatesTest, RestartedUnitsAskForTheVolumeUnlessTheySayTheyNeedNone)
{
    AddStudy(L"3.1", {{L"3.1.1", 2}});
    const struct {
        int answer; // -2: not answered
        bool asks;
    } cases[] = {{-2, true}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        PutRecords({PaneRecord(1, L"2D")});
        LayoutUnit unit(L"2D", log, 31);
        unit.usesVolume = c.answer;
        Monitor monitor(0);
        monitor.AddUnit(&unit);
        monitor.RebuildPanes();
        monitor.SetDataFromLayoutPS(L"3.1", L"3.1.1", L"", L"", -1);
        ASSERT_NE(monitor.GetDataUnit(), nullptr);
        ASSERT_NE(monitor.GetDataUnit()->GetVolumeData(), nullptr);
        // Showing the series may already have asked for the volume, so the test looks for growth
        // after the restart and not for a fixed number of requests.
        const std::size_t before = monitor.GetDataUnit()->GetVolumeData()->GetRequestViews().size();
        CVVirtualMonitor::CVStoredStates map;
        // The map is empty: units are restarted, and the volume asked for, even when no state was
        // stored for them.
        EXPECT_EQ(monitor.LoadFU(map), 1);
        const std::vector<int>& views = monitor.GetDataUnit()->GetVolumeData()->GetRequestViews();
        EXPECT_EQ(views.size() > before, c.asks);
        if (c.asks && !views.empty()) {
            // The request carries the view id of the unit it is made for, which is the 31 given to
            // the unit above.
            EXPECT_EQ(views.back(), 31);
        }
        Finish(monitor);
    }
}

// Value 8207 switches the cross-link on or off, and 8208 passes the monitor's data to the scout
// manager. With the link on, the reference data has to come before the active series; the journal
// is compared as a list, so a changed order fails too.
TEST_F(MonitorStatesTest, TheActiveMonitorGivesTheScoutManagerItsDataAndSeries)
{
    AddStudy(L"4.1", {{L"4.1.1", 1}});
    Monitor monitor(0);
    monitor.CreateData(L"4.1", L"4.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    _IMAGESETINFO info;
    int append = -1;
    layout->GetParamLayout()->SetParam(CVParamLayout::kImageSetInfo, &append, &info);
    int on = 1;
    monitor.SetValue(8207, &on, nullptr);
    // Drops whatever creating the data and setting the switch have logged, leaving only the calls
    // caused by 8208.
    TakeStandInCalls();
    EXPECT_EQ(monitor.SetValue(8208, nullptr, nullptr), 2);
    EXPECT_EQ(TakeStandInCalls(), (std::vector<std::string>{"CVScoutManager::SetReferenceData",
                                                            "CVScoutManager::SetActiveSeries 4.1 4.1.1"}));
    on = 0;
    monitor.SetValue(8207, &on, nullptr);
    TakeStandInCalls();
    monitor.SetValue(8208, nullptr, nullptr);
    EXPECT_EQ(TakeStandInCalls(), (std::vector<std::string>{"CVScoutManager::SetActiveSeries 4.1 4.1.1"}))
        << "without cross-link only the series";
    monitor.SetValue(8209, nullptr, nullptr);
    EXPECT_TRUE(TakeStandInCalls().empty()) << "8209 follows the data only with the click-or-wheel setting";
    Finish(monitor);
}

// The study starts with status 1 and a running timer 9090. A poll without a file returns 0, one
// with a file returns 2, and only an exact "Y" beside the study's own key makes it available:
// status 2, the timer stopped and the unit reset. The ready case has to stay last, as the others
// expect the waiting state.
TEST_F(MonitorStatesTest, PollingWaitsForExactlyY)
{
    AddStudy(L"5.1", {{L"5.1.1", 1}}, 1);
    UnitFake unit(L"2D", log, 31);
    unit.ShowFU();
    Monitor monitor(0);
    monitor.AddUnit(&unit);
    auto* pane = new CVWindowPane(&monitor);
    pane->SetPaneID(1);
    pane->Create(frame);
    monitor.PaneList().emplace_back(pane); // the monitor owns it
    monitor.CreateData(L"5.1", L"5.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    // The polling timer must exist once the data of a waiting study is created; everything below
    // depends on it.
    ASSERT_NE(monitor.PollTimer(), nullptr);
    CVDataStudyInfo* study = data.FindStudyByUID(L"5.1");
    const std::string file = Narrow(CString(base::ProgramFolder().c_str())) + "/HSMStudyList.xml";
    const char* const writer = R"PY(
import sys
kind, path = sys.argv[1], sys.argv[2]
bodies = {
    "lower": "<HSMStudyList><Study study_key=\"K5.1\" study_status=\"y\"/></HSMStudyList>",
    "missing": "<HSMStudyList><Study study_key=\"K5.1\"/></HSMStudyList>",
    "other": "<HSMStudyList><Study study_key=\"K9\" study_status=\"Y\"/></HSMStudyList>",
    "quote": "<HSMStudyList><Study study_key=\"K5.1&quot;]|//*[&quot;\" study_status=\"Y\"/></HSMStudyList>",
    "broken": "<HSMStudyList><Study study_key=\"K5.1\" study_status=\"Y\">",
    "ready": "<HSMStudyList><Study study_key=\"K9\" study_status=\"N\"/><Study study_key=\"K5.1\" study_status=\"Y\"/></HSMStudyList>",
}
open(path, "w").write(bodies[kind])
)PY";
    const struct {
        const char* kind;
        int result;
        bool available;
    } cases[] = {
        {"none", 0, false},   {"lower", 2, false},  {"missing", 2, false}, {"other", 2, false},
        {"quote", 2, false},  {"broken", 2, false}, {"ready", 2, true},
    };
    const auto resets = [&] { return std::count(log.begin(), log.end(), "2D reset"); };
    // Counted after the data was created, so resets from showing the series do not add to the one
    // expected at the end.
    const auto before = resets();
    for (const auto& c : cases) {
        // Each case starts without a file, so "none" really finds nothing and no case reads what
        // an earlier one wrote.
        std::filesystem::remove(file);
        if (std::string(c.kind) != "none")
            RunScript(writer, std::string(c.kind) + " " + file);
        // The poll is called directly with the timer's id, so the test does not wait for real time
        // to pass. A key that merely begins with K5.1 and goes on with quotes must not match, and
        // a file that is not well-formed XML counts as not ready.
        EXPECT_EQ(monitor.OnPollTimer(9090), c.result) << c.kind;
        EXPECT_EQ(study->ViewState().GetHSMStatus(), c.available ? 2 : 1) << c.kind;
        EXPECT_EQ(monitor.PollTimer()->IsRunning(9090), c.available ? 0 : 1) << c.kind;
    }
    EXPECT_EQ(resets(), before + 1) << "woken once after the data became available";
    std::filesystem::remove(file);
    Finish(monitor);
}

// Saves what one monitor shows into XML, lets xmllint check the file, then opens the same node in
// a second monitor. The UIDs are generated anew on each run, so the expected values come from
// dcmdump instead of being written into the test.
TEST_F(MonitorStatesTest, LayoutRecordsRoundTripThroughXml)
{
    // The study's UIDs come from DICOM files that pydicom writes and dcmdump reads.
    const std::string folder = std::string(PELIDOR_TEST_TMP) + "/records-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    const char* const maker = R"PY(
import sys
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import generate_uid, ExplicitVRLittleEndian
ds = Dataset()
ds.file_meta = FileMetaDataset()
ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
ds.StudyInstanceUID = generate_uid()
ds.SeriesInstanceUID = generate_uid()
ds.Modality = "CT"
ds.is_little_endian = True
ds.is_implicit_VR = False
ds.save_as(sys.argv[1] + "/one.dcm", write_like_original=False)
)PY";
    RunScript(maker, folder);
    const char* const reader = R"PY(
import subprocess, sys
out = subprocess.run(["dcmdump", "+P", "0020,000d", "+P", "0020,000e", sys.argv[1] + "/one.dcm"],
                     capture_output=True, text=True).stdout
print(" ".join(line.split("[")[1].split("]")[0] for line in out.splitlines() if "[" in line))
)PY";
    std::istringstream uids(RunScript(reader, folder));
    std::string studyUID, seriesUID;
    uids >> studyUID >> seriesUID;
    // Stops here when a Python module or a tool is absent; otherwise the test would go on
    // comparing empty UIDs.
    ASSERT_FALSE(seriesUID.empty()) << "dcmdump reads both UIDs";
    const CString study(studyUID.c_str());
    const CString series(seriesUID.c_str());
    // The series ending in .9 is known to the study but has no instances. The one ending in .8,
    // used further down, is deliberately not added.
    AddStudy(study, {{series, 2}, {series + L".9", 0}});

    PutRecords({PaneRecord(1, L"2D")});
    UnitFake unit(L"2D", log, 41);
    Monitor monitor(0);
    monitor.AddUnit(&unit);
    monitor.RebuildPanes();
    monitor.CreateData(study, series, L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    IXMLDOMDocumentPtr document = viewertesthost::Parse(L"<Layout><Monitor/></Layout>");
    IXMLDOMNodePtr node = SelectSingleNode(document->GetdocumentElement(), L"Monitor");
    monitor.SaveDataUnitToDemoFolder(node);
    monitor.SaveVolumeDataParam(node);
    const std::string xml = folder + "/layout.xml";
    ASSERT_TRUE(SaveXMLFile(document, CString(xml.c_str())));
    const std::string lint = R"PY(
import subprocess, sys
ok = subprocess.run(["xmllint", "--noout", sys.argv[1]]).returncode
study = subprocess.run(["xmllint", "--xpath", "string(//UID/@Study)", sys.argv[1]], capture_output=True, text=True).stdout
series = subprocess.run(["xmllint", "--xpath", "string(//UID/@Series)", sys.argv[1]], capture_output=True, text=True).stdout
units = subprocess.run(["xmllint", "--xpath", "count(//FU)", sys.argv[1]], capture_output=True, text=True).stdout
print(ok, study.strip(), series.strip(), units.strip())
)PY";
    // The four parts are the exit code 0 for well-formed XML, the study UID, the series UID and a
    // single FU element for the one unit.
    EXPECT_EQ(RunScript(lint, xml), "0 " + studyUID + " " + seriesUID + " 1");

    // A fresh monitor shows the same series from the record.
    UnitFake other(L"2D", log, 42);
    Monitor fresh(0);
    fresh.AddUnit(&other);
    fresh.OpenData(node);
    EXPECT_EQ(ShownKeys(fresh)[0], studyUID);
    EXPECT_EQ(ShownKeys(fresh)[1], seriesUID);
    EXPECT_NE(fresh.GetDataUnit(), nullptr);
    ASSERT_EQ(fresh.GetPaneCount(), 1);
    EXPECT_EQ(fresh.GetPane(0)->GetFU(), &other);

    // A series without instances waits (2003), a series that is gone leaves the monitor
    // empty (2002), a node without UID changes nothing.
    const struct {
        CString series;
        int status;
    } gone[] = {{series + L".9", 2003}, {series + L".8", 2002}};
    for (const auto& c : gone) {
        // The series is changed in the saved node itself, so everything else in the record stays
        // as the first monitor wrote it.
        SetAttribute(SelectSingleNode(node, L"UID"), L"Series", c.series);
        fresh.OpenData(node);
        EXPECT_EQ(fresh.Core().GetLoadingStatus(), c.status);
        EXPECT_EQ(fresh.GetDataUnit(), nullptr);
    }
    fresh.OpenData(SelectSingleNode(document->GetdocumentElement(), L"Nothing"));
    // The study key is still the one from the last record, which shows that opening a missing node
    // does not clear the keys.
    EXPECT_EQ(ShownKeys(fresh)[0], studyUID);
    Finish(fresh);
    Finish(monitor);
    std::filesystem::remove_all(folder);
}

// The element texts name the units in the opposite order to the panes. The first pane's unit, 2D,
// still reads the first element, "VR", so the pairing goes by position and not by name. The third
// element has no pane and is left out.
TEST_F(MonitorStatesTest, DemoFolderElementsPairWithPanesByPosition)
{
    AddStudy(L"7.1", {{L"7.1.1", 1}});
    _WINDOWPANE_INFO second = PaneRecord(2, L"VR");
    // The two panes split the first ratio range at 0.5 and share the whole of the second.
    second.SetRatio(0.5, 1, 0, 1);
    _WINDOWPANE_INFO first = PaneRecord(1, L"2D");
    first.SetRatio(0, 0.5, 0, 1);
    PutRecords({first, second});
    DemoUnit twoD(L"2D", log, 51);
    DemoUnit volume(L"VR", log, 52);
    Monitor monitor(0);
    monitor.AddUnit(&twoD);
    monitor.AddUnit(&volume);
    monitor.RebuildPanes();
    ASSERT_EQ(monitor.GetPaneCount(), 2);
    monitor.CreateData(L"7.1", L"7.1.1", L"", L"", 0, 0, nullptr, nullptr, -1, 0);
    // Written in the other order, and one element more than there are panes.
    IXMLDOMDocumentPtr document =
        viewertesthost::Parse(L"<Monitor><FU>VR</FU><FU>2D</FU><FU>extra</FU></Monitor>");
    monitor.LoadVolumeDataParam(document->GetdocumentElement());
    EXPECT_EQ(twoD.read, (std::vector<std::string>{"VR"}));
    EXPECT_EQ(volume.read, (std::vector<std::string>{"2D"}));
    Finish(monitor);
}

// The current study already lists exam K7 with UID 7.2, which is what allows the monitor to ask
// for it. Of the four studies answered, the first has another patient id, the second another key
// and the fourth another UID. Only 7.2 remains, marked with bookmark 1, and the list does not grow
// although it was listed before.
TEST_F(MonitorStatesTest, ARequestedStudyJoinsOnlyWhenItIsTheSamePatients)
{
    AddStudy(L"6.1", {{L"6.1.1", 1}});
    CVDataStudyInfo* current = data.FindStudyByUID(L"6.1");
    data.SetCurrentStudyUID(L"6.1");
    IXMLDOMDocumentPtr listed = viewertesthost::Parse(
        L"<study><study_key>K7</study_key><study_instance_uid>7.2</study_instance_uid></study>");
    ASSERT_EQ(current->AddRelatedExam(new CVDataStudyInfo(listed->GetdocumentElement(), 0), 0), 2);
    PutRecords({PaneRecord(1, L"2D")});
    AnsweredMonitor monitor(0);
    IXMLDOMDocumentPtr answer = viewertesthost::Parse(
        L"<response status=\"SUCCESS\">"
        L"<study><study_key>K7</study_key><patient_id>OTHER</patient_id><study_instance_uid>7.1</study_instance_uid></study>"
        L"<study><study_key>K8</study_key><patient_id></patient_id><study_instance_uid>8.1</study_instance_uid></study>"
        L"<study><study_key>K7</study_key><patient_id></patient_id><study_instance_uid>7.2</study_instance_uid></study>"
        L"<study><study_key>K7</study_key><patient_id></patient_id><study_instance_uid>7.3</study_instance_uid></study>"
        L"</response>");
    monitor.answer = answer->GetdocumentElement();
    IXMLDOMDocumentPtr layoutRecord =
        viewertesthost::Parse(L"<Monitor><UID Study=\"7.2\" Series=\"7.2.1\" Demension=\"\" Sequence=\"\" studykey=\"K7\"/></Monitor>");
    monitor.OpenData(layoutRecord->GetdocumentElement());
    EXPECT_EQ(monitor.requests, (std::vector<std::string>{"K7"}));
    ASSERT_EQ(current->GetRelatedExamCount(), 1) << "only the asked study of the same patient, once";
    EXPECT_EQ(Narrow(current->GetRelatedExam(0)->GetStudyUID()), "7.2");
    EXPECT_EQ(current->GetRelatedExam(0)->GetBookmark(), 1);
    // A key the current study does not list among its exams is not asked for.
    IXMLDOMDocumentPtr unlisted =
        viewertesthost::Parse(L"<Monitor><UID Study=\"8.1\" Series=\"8.1.1\" Demension=\"\" Sequence=\"\" studykey=\"K8\"/></Monitor>");
    monitor.OpenData(unlisted->GetdocumentElement());
    // Still the one request for K7 from before: K8 was in the earlier answer but did not become an
    // exam of the current study.
    EXPECT_EQ(monitor.requests.size(), 1u);
    Finish(monitor);
}

// Whatever the request by key brings, be it 0, -1, an answer without a study or a usable one, the
// monitor must go on with the related form and open the exam from that answer. The cases differ in
// the first answer, the loading mode and the open mode.
TEST_F(MonitorStatesTest, ASavedLayoutOfAnUnloadedExamOfTheCurrentPatientAsksForItAndOpensIt)
{
    RelatedStudyList studyList;
    CVDataManipulator manipulator;
    host.Global(corbant::kGlobalStudyListModule, static_cast<IXCommonModule*>(&studyList));
    host.Viewer(corbant::kViewerDataManipulator, &manipulator);
    PutRecords({PaneRecord(1, L"2D")});
    const CString success = L"<worklist><response status=\"SUCCESS\"><study><study_key>K%d</study_key>"
                            L"<study_instance_uid>7.%d</study_instance_uid></study></response></worklist>";
    const struct {
        const char* what;
        int result;
        const wchar_t* answer;  // %d: the case's number
        int loadingMode;
        int openMode = 0;
    } cases[] = {
        {"a disc: asked by key, answered 0", 0, L"", 2},
        {"not handled", -1, L"", 2},
        {"answered", 1, success, 2},
        {"answered, key-object open mode", 1, success, 2, 1},
        {"an answer without study", 1, L"<worklist><response status=\"SUCCESS\"/></worklist>", 2},
        {"not migrated, loading mode 1", 1,
         L"<worklist><response status=\"SUCCESS\"><study ver=\"p\"><study_key>K%d</study_key>"
         L"<study_instance_uid>7.%d</study_instance_uid></study></response></worklist>", 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own study 6.n, key Kn and related exam 7.n, so an exam opened by an
        // earlier case cannot be found again and hide a request that was never sent.
        ++n;
        CString uid;
        uid.Format(L"6.%d", n);
        CString key;
        key.Format(L"K%d", n);
        CString related;
        related.Format(L"7.%d", n);
        CVDataStudyInfo* current = AddStudy(uid, {{uid + L".1", 1}});
        current->Record().SetOpenMode(c.openMode);
        data.SetCurrentStudyUID(uid);
        frame->SetMonitorStudyKey(uid);
        IXMLDOMDocumentPtr listed = viewertesthost::Parse(L"<study><study_key>" + key + L"</study_key><study_instance_uid>" +
                                                          related + L"</study_instance_uid></study>");
        ASSERT_EQ(current->AddRelatedExam(new CVDataStudyInfo(listed->GetdocumentElement(), 0), 0), 2);
        studyList.requests.clear();
        studyList.byKeyResult = c.result;
        // Puts the case number in both places of the answer; for the second case with success they
        // become K4 and 7.4. An empty format stays empty, and the study list then leaves the
        // answer document alone.
        studyList.byKeyAnswer.Format(c.answer, n, n);
        manipulator.SetLoadingMode(c.loadingMode);

        Monitor monitor(0);
        IXMLDOMDocumentPtr record = viewertesthost::Parse(L"<Monitor><UID Study=\"" + related + L"\" Series=\"" + related +
                                                          L".1\" Demension=\"\" Sequence=\"\" studykey=\"" + key +
                                                          L"\"/><DataUnit><DataUnitInfo SortType=\"0\"/></DataUnit></Monitor>");
        monitor.OpenData(record->GetdocumentElement());
        // Asked by key, then opened in the related form, which the medium answers.
        ASSERT_EQ(studyList.requests.size(), 2u);
        // The open mode of the current study picks the action of the first request: mode 1 asks
        // with STUDY_INFO_KO, the others with STUDY_INFO3.
        EXPECT_EQ(viewertesthost::XPath(studyList.requests[0], "string(/worklist/request/@action)"),
                  c.openMode == 1 ? "STUDY_INFO_KO" : "STUDY_INFO3");
        EXPECT_EQ(viewertesthost::XPath(studyList.requests[0], "string(/worklist/request/study/study_key)"), Narrow(key));
        EXPECT_EQ(viewertesthost::XPath(studyList.requests[0], "count(//pelidor_related)"), "0");
        EXPECT_EQ(viewertesthost::XPath(studyList.requests[1], "string(//pelidor_related)"), "1");
        EXPECT_EQ(current->GetRelatedExamCount(), 1);
        EXPECT_EQ(current->GetRelatedExam(0)->GetBookmark(), 1);
        CVDataStudyInfo* opened = data.FindStudyByUID(related);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->GetNumOfSeries(), 1);
        ASSERT_NE(monitor.GetDataUnit(), nullptr);
        // The data unit has to rest on the newly opened exam, not on the current study 6.n. Its
        // single instance is the one the study list put into the related answer.
        EXPECT_EQ(monitor.GetDataUnit()->GetBaseStudy(), opened);
        EXPECT_EQ(monitor.GetDataUnit()->GetNumOfInstance(), 1);
        Finish(monitor);
    }

    // Another patient's study, not among the current study's exams: nothing is asked.
    studyList.requests.clear();
    Monitor other(0);
    IXMLDOMDocumentPtr record = viewertesthost::Parse(
        L"<Monitor><UID Study=\"8.1\" Series=\"8.1.1\" Demension=\"\" Sequence=\"\" studykey=\"K81\"/><DataUnit/></Monitor>");
    other.OpenData(record->GetdocumentElement());
    // No request, no data unit and no study record: a key that is not among the current study's
    // exams stops the opening before anything is created.
    EXPECT_TRUE(studyList.requests.empty());
    EXPECT_EQ(other.GetDataUnit(), nullptr);
    EXPECT_EQ(data.FindStudyByUID(L"8.1"), nullptr);
    Finish(other);
}

} // namespace monitordatatest
