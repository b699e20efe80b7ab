// A medium made at test time (dump2dcm, img2dcm, dcmcjpeg, dcmmkdir) opened through module
// message 1000 with an answer pydicom wrote from its DICOMDIR: the records match dcmdump's
// count of the DICOMDIR, every frame decodes in the background, and the frames a data unit
// asks for reach it with pydicom's pixels. Bad answers and bad files open nothing or end in
// the loader's errors, never in a crash.
#include "ModuleTestHost.h"

#include "Ambrel/DcmApp.h"
#include "api/host/IVImageReceiver.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/XmlHelpers.h"
#include "Ostrel/LData.h"
#include "api/instance/LImage.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/CallerID.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "ui/WinApp.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/VLoader.h"
#include "base/StringArray.h"
#include "viewer/module/VViewerGUIController.h"
#include "viewer/module/VViewerObjectSet.h"
#include "viewer/workflow/ZeltoDSMessages.h"
#include "viewer/module/XQuenrrAdarov.h"
#include "viewer/viewmodel/VRelationManager.h"
#include "viewer/vmonitor/VVirtualMonitor.h"
#include "viewer/vmonitor/monitor/VMonitorCore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <random>

#include <unistd.h>

namespace open_end_to_end {

namespace fs = std::filesystem;

std::string Narrow(const CString& text)
{
    return module_test::Narrow(text);
}

// Each char becomes one wide character with no decoding, so the text must be ASCII; the UIDs, file
// paths and messages of these tests go through here.
CString Wide(const std::string& text)
{
    return CString(std::wstring(text.begin(), text.end()).c_str());
}

std::string ReadBytes(const fs::path& path)
{
    return testkit::ReadFileBytes(path);
}

// The host of the module tests with the DICOM application and the folders the loader uses.
struct EndToEndHost {
    module_test::TestHost host;
    CDcmApp app;
    fs::path folder;

    // ID 1000 is answered with the DICOM application owned here; other IDs fall through to the
    // module tests' host.
    void* Lookup(UINT id) { return id == 1000 ? static_cast<void*>(&app) : host.Lookup(id); }
};

// The module takes a plain function for its lookups, which can carry no object, so the current
// host is kept here. SetUp sets it before the module's Init and TearDown clears it before the host
// is freed, so a lookup outside that span gets null instead of a dangling pointer.
EndToEndHost* g_e2eHost = nullptr;

void* EndToEndLookup(UINT id)
{
    return g_e2eHost != nullptr ? g_e2eHost->Lookup(id) : nullptr;
}

// The data unit of the test: it asks the loader for frames under its caller key and keeps
// what reaches it, at once or through the loader's notification.
class TestDataUnit : public IVData, public IVImageReceiver {
public:
    int ProcessRelation(unsigned int, void*) override { return 1; }
    int CleanUp() override { return 2; }
    int TransferData(const _CALLERID&, void*, unsigned int, int, int) override { return 0; }
    CString GetType() override { return CString(L"DATA_TEST"); }
    // done separates "no answer yet" from an answer that brought no pixels; failed means something
    // only once done is true.
    struct Arrival {
        bool done = false;
        bool failed = false;
        std::string pixels;
    };
    // A null store is how a failure arrives here. The two indexes are the i and f that Ask wrote
    // at the end of its caller key, so the answer lands in the entry the test looks at.
    int OnImageReady(const _CALLERID& caller, void* store, int, int instanceIndex, int frameIndex) override
    {
        Take(instanceIndex, frameIndex, static_cast<CLImage*>(store), store == nullptr);
        ++notified;
        return 1;
    }
    // Asks for frame f of the instance that the test numbers i, waking the loader as a view does.
    void Ask(CVLoader& loader, CVDataInstanceInfo* instance, int i, int f)
    {
        CString caller;
        // The last two numbers are i and f, by which the answer is filed. The number before them,
        // i * 10 + f, is unique while an instance has at most ten frames: instance 2, frame 1
        // gives 21.
        caller.Format(L"0/11/%d/%d/%d/%d", GetRelationID(), i * 10 + f, i, f);
        CString type(L"0");
        void* image = nullptr;
        // Three outcomes: 3 with an image means the frame is already in memory and is taken at
        // once, 0 is filed as a failure, and any other result leaves the entry open until
        // OnImageReady brings the answer.
        const int result = loader.Request(LTT_IMAGE, instance->GetFrameInfo(f), caller, type, &image, 0, 0, 1);
        if (result == 3 && image != nullptr)
            Take(i, f, static_cast<CLImage*>(image), false);
        else if (result == 0)
            Take(i, f, nullptr, true);
    }
    // Looking up a pair that has no entry creates an empty one with done false, so a wait may poll
    // before anything has arrived.
    const Arrival& At(int i, int f) { return arrivals[{i, f}]; }

    // Keyed by the test's own instance number and the frame number, not by UID.
    std::map<std::pair<int, int>, Arrival> arrivals;
    // Counts deliveries through OnImageReady alone; frames that Ask gets at once are not in it,
    // which lets a test prove that the notification path ran.
    int notified = 0;

private:
    void Take(int i, int f, CLImage* image, bool failed)
    {
        // A second answer for the same frame reuses the entry; its pixels are replaced only if the
        // new answer brings some.
        Arrival& arrival = arrivals[{i, f}];
        arrival.done = true;
        arrival.failed = failed;
        if (image != nullptr && f < image->GetFrameDataCount()) {
            // The bytes are copied between lock and unlock, so the later comparison does not
            // depend on the loader keeping the image in memory.
            CLData* data = image->LockFrameData(f);
            if (data->m_pPixels != nullptr)
                arrival.pixels.assign(reinterpret_cast<const char*>(data->m_pPixels), data->m_nPixelLength);
            image->UnlockFrameData(f);
        }
    }
};

int FrameState(CVDataInstanceInfo* instance, int frame)
{
    // Gives the frame's decoding state, or -1 when there is no image yet or it has too few frames.
    // As -1 is neither decoded nor an error, a wait built on this simply goes on. GetImageData is
    // paired with ReleaseImageData on every path.
    CLImage* image = instance->GetImageData();
    int state = -1;
    if (image != nullptr && frame < image->GetFrameDataCount()) {
        state = image->LockFrameData(frame)->m_nState;
        image->UnlockFrameData(frame);
    }
    instance->ReleaseImageData();
    return state;
}

bool Settled(int state)
{
    // The states in which a wait may stop: decoded, or one of the two errors. A wait for
    // FDS_DECODED alone would run until its time limit on a file that cannot be read.
    return state == FDS_DECODED || state == FDS_ERROR || state == FDS_ERROR_INSUFFICIENT_MEMORY;
}

// Runs the user-interface work (the loader's deliveries) until the test holds.
bool PumpUntil(const std::function<bool()>& done)
{
    // The queue is emptied before each check because the test's own thread plays the
    // user-interface thread: while it waits, nobody else would run the queued deliveries. The
    // result is false when the wait gives up.
    return testkit::WaitUntil([&] {
        RunQueuedUiWork();
        return done();
    });
}

std::vector<CVDataInstanceInfo*> Instances(CVDataManager& data)
{
    // The order is study, then series, then instance, and the tests use the position in this list
    // as the instance number for Ask and At. Non-image series are not visited.
    std::vector<CVDataInstanceInfo*> instances;
    for (int s = 0; s < data.GetLoadedStudyCount(); ++s) {
        CVDataStudyInfo* study = data.GetLoadedStudy(s);
        for (int i = 0; i < study->GetNumOfSeries(); ++i) {
            CVDataSeriesInfo* series = study->GetSeriesInfo(i);
            for (int k = 0; k < series->GetInstanceCount(); ++k)
                instances.push_back(series->GetInstanceInfo(k));
        }
    }
    return instances;
}

std::string Pixels16(int count, unsigned seed, bool isSigned)
{
    // The same seed gives the same samples on every run, and different seeds keep files apart, so
    // a mix-up between two images shows in the pixel comparison.
    std::mt19937 random(seed);
    std::string bytes;
    for (int i = 0; i < count; ++i) {
        // Signed samples run from -2000 to 1999, so negative values are covered; unsigned ones run
        // from 0 to 4095, which fills exactly the 12 bits MakeImage declares for them.
        const int value = isSigned ? static_cast<int>(random() % 4000) - 2000 : static_cast<int>(random() % 4096);
        const auto word = static_cast<unsigned short>(value);
        // Low byte first, as the explicit little endian files need: -2 becomes the word 0xFFFE and
        // is written as FE FF.
        bytes += static_cast<char>(word & 0xFF);
        bytes += static_cast<char>(word >> 8);
    }
    return bytes;
}

class OpenEndToEndTest : public ::testing::Test {
protected:
    static constexpr const char* kStudyUID = "1.2.826.0.1.3680043.2.1125.29.1";
    static constexpr const char* kSecondUID = "1.2.826.0.1.3680043.2.1125.29.2";

    // The monitors the program starts with.
    virtual int Screens() const { return 1; }

    void SetUp() override
    {
        // The application object is static, so it is made once and serves all later tests of the
        // process; a second one is not made if something else already created it.
        if (AfxGetApp() == nullptr) {
            static CWinApp app(L"Halvex open end-to-end tests");
        }
        ASSERT_TRUE(MakeUiThread());
        e2e = std::make_unique<EndToEndHost>();
        // The process ID in the name keeps test programs that run side by side out of each other's
        // folder; what an earlier process with the same ID left is removed first.
        e2e->folder = fs::temp_directory_path() / ("pelidor-open-" + std::to_string(::getpid()));
        fs::remove_all(e2e->folder);
        fs::create_directories(e2e->folder / "tmp");
        const CString base = CString(e2e->folder.wstring().c_str()) + L"/";
        // Paths handed out through the system information end in a slash, and the tmp folder named
        // here was created just above.
        e2e->host.systemInfo.texts[10000] = base;
        e2e->host.systemInfo.texts[10005] = base + L"tmp/";
        e2e->host.systemInfo.texts[10013] = base;
        // SetUp runs after construction, so the Screens() of a derived fixture decides here. The
        // monitors must be in place before the module's Init, which builds the start-up layout.
        for (int screen = 0; screen < Screens(); ++screen)
            e2e->host.monitors.monitors.push_back(std::make_unique<module_test::HostMonitor>(100));
        e2e->host.settings.Use(L"<viewer_config><General/></viewer_config>");
        // The DICOM library is initialised before the application registers; TearDown undoes the
        // two in reverse order.
        ASSERT_EQ(CDcmApp::DcmInit(), DCM_SUCCESS);
        ASSERT_EQ(e2e->app.Register(L"OPEN_TEST"), DCM_SUCCESS);
        // This must come before Init below, which is given EndToEndLookup: until the pointer is
        // set, each lookup answers null.
        g_e2eHost = e2e.get();
        module = std::make_unique<CXQuenrrAdarov>();
        e2e->host.viewer = module.get();
        // The object set is shared by all tests in the process, so studies, the current study and
        // the flags left by an earlier test are cleared before the module starts; the study counts
        // below rely on an empty data manager.
        CVViewerObjectSet& objects = CVViewerObjectSet::Get();
        objects.DataManager().ReleaseAll();
        objects.DataManager().SetCurrentStudyUID(CString());
        objects.LayoutManager().Core().SetOpenRelatedExamFlag(0);
        // The layout manager outlives each test: a mode an earlier test left must not decide the layout.
        objects.LayoutManager().SetDisplayMode(0);
        ASSERT_EQ(module->Init(&EndToEndLookup), 1);
        ASSERT_EQ(module_test::SendProfile(*module, this), 0);
        // Makes the data unit known to the relation manager. Its relation ID goes into each caller
        // key that Ask builds, and TearDown uses the same ID to remove it.
        objects.RelationManager().CreateRelation(nullptr, nullptr, nullptr, nullptr, &unit, nullptr);
        TakeStandInCalls();
    }
    void TearDown() override
    {
        CVViewerObjectSet& objects = CVViewerObjectSet::Get();
        // The relation goes first, while the module still runs, because the unit is a member of
        // the fixture and must not be reachable once the fixture is destroyed.
        objects.RelationManager().DeleteRelation(unit.GetRelationID());
        module->Destroy();
        // Work queued before or during Destroy runs now, while the module object, the host and the
        // studies it may refer to still exist.
        RunQueuedUiWork();
        objects.DataManager().ReleaseAll();
        objects.DataManager().SetCurrentStudyUID(CString());
        // The data manager is left as a fresh one: loading not stopped.
        objects.DataManager().StartLoading(0);
        module.reset();
        // Cleared after the module is gone and before the host is freed.
        g_e2eHost = nullptr;
        e2e->app.Release();
        CDcmApp::DcmExit();
        std::error_code ignored;
        // The overload with an error code does not throw, so a file that cannot be removed does
        // not turn a passed test into a failed one.
        fs::remove_all(e2e->folder, ignored);
        e2e.reset();
        TakeStandInCalls();
    }
    fs::path Path(const std::string& name) const { return e2e->folder / name; }
    std::vector<std::string> Common(const std::string& series, const std::string& number,
                                    const std::string& study = kStudyUID) const
    {
        // Patient, date, study ID and accession number are the same for every study made here, so
        // two studies of one medium differ at study level in their UID alone.
        return {"(0010,0010) PN [Open^Test]",
                "(0010,0020) LO [P29]",
                "(0008,0020) DA [20240105]",
                "(0008,0030) TM [101500]",
                "(0020,000d) UI [" + study + "]",
                "(0020,000e) UI [" + series + "]",
                "(0020,0011) IS [" + number + "]",
                "(0020,0010) SH [29]",
                "(0008,0050) SH [A29]"};
    }
    // A file of 16-bit samples through dump2dcm.
    bool MakeImage(const fs::path& file, const std::string& sop, const std::string& sopClass,
                   const std::string& modality, const std::vector<std::string>& series, int frames, bool isSigned,
                   unsigned seed)
    {
        // One frame is 12 x 10 samples of two bytes, 240 bytes; the two-frame MR has 480 bytes of
        // pixel data in one run.
        const int rows = 12;
        const int columns = 10;
        const fs::path raw = file.string() + ".pixels";
        std::ofstream(raw, std::ios::binary) << Pixels16(rows * columns * frames, seed, isSigned);
        std::vector<std::string> lines = series;
        // Signed images use all 16 bits with the high bit at 15, unsigned ones 12 bits with the
        // high bit at 11. The value after "=" in the pixel data line is a file that dump2dcm reads
        // the samples from. The instance number is fixed at 1, so a series that needs an order
        // must have it changed afterwards.
        lines.insert(lines.end(),
                     {"(0002,0010) UI =LittleEndianExplicit", "(0008,0016) UI =" + sopClass,
                      "(0008,0018) UI [" + sop + "]", "(0008,0060) CS [" + modality + "]", "(0020,0013) IS [1]",
                      "(0028,0002) US 1", "(0028,0004) CS [MONOCHROME2]", "(0028,0010) US " + std::to_string(rows),
                      "(0028,0011) US " + std::to_string(columns), "(0028,0100) US 16",
                      "(0028,0101) US " + std::string(isSigned ? "16" : "12"),
                      "(0028,0102) US " + std::string(isSigned ? "15" : "11"),
                      "(0028,0103) US " + std::string(isSigned ? "1" : "0"), "(7fe0,0010) OW =" + raw.string()});
        // The number of frames is written for multi-frame images alone; single-frame files go
        // without the attribute.
        if (frames > 1)
            lines.push_back("(0028,0008) IS [" + std::to_string(frames) + "]");
        return testkit::MakeDicom(file, lines);
    }
    // A 24-bit bitmap of a colour ramp, for img2dcm.
    void MakeBitmap(const fs::path& file, int width, int height)
    {
        // Bitmap rows are padded to a multiple of four bytes: a width of 8 needs 24 bytes and no
        // padding, a width of 5 needs 15 and takes 16.
        const int stride = (width * 3 + 3) & ~3;
        std::string pixels(static_cast<size_t>(stride * height), '\0');
        // Each channel is offset by 71 and each column by 37, modulo 256, so swapped channels or
        // shifted pixels change the bytes: the first pixel is 0, 71, 142 and its right neighbour
        // 37, 108, 179. The padding bytes stay zero.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    pixels[static_cast<size_t>(y * stride + x * 3 + c)] =
                        static_cast<char>((x * 37 + y * 11 + c * 71) & 0xFF);
        // Appends the value low byte first, whatever the byte order of the machine: 54 in four
        // bytes is 36 00 00 00 in hexadecimal.
        auto le = [](std::string& out, unsigned value, int bytes) {
            for (int i = 0; i < bytes; ++i)
                out += static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        // The pixels start at byte 54, after the 14-byte file header and the 40-byte information
        // header. For the 8 x 6 bitmap of the medium there are 144 pixel bytes, so the file size
        // written is 198. The positive height means that the first row stored is the bottom one.
        std::string header = "BM";
        le(header, 54 + static_cast<unsigned>(pixels.size()), 4);
        le(header, 0, 4);
        le(header, 54, 4);
        le(header, 40, 4);
        le(header, static_cast<unsigned>(width), 4);
        le(header, static_cast<unsigned>(height), 4);
        le(header, 1, 2);
        le(header, 24, 2);
        le(header, 0, 4);
        le(header, static_cast<unsigned>(pixels.size()), 4);
        le(header, 2835, 4);
        le(header, 2835, 4);
        le(header, 0, 4);
        le(header, 0, 4);
        std::ofstream(file, std::ios::binary) << header << pixels;
    }
    // The medium: a study of a signed CT, a two-frame MR, an RGB secondary capture and a JPEG
    // lossless CT, a second study of one CT; its DICOMDIR, and the answers with the oracle
    // frames that pydicom writes from it.
    void MakeMedium()
    {
        // An ASSERT in here ends this function but not the test that called it, so callers must
        // check HasFatalFailure afterwards.
        fs::create_directories(Path("disc/IMAGES"));
        fs::create_directories(Path("sources"));
        fs::create_directories(Path("frames"));
        const std::string uid = kStudyUID;
        ASSERT_TRUE(MakeImage(Path("disc/IMAGES/CT1"), uid + ".1.1", "CTImageStorage", "CT", Common(uid + ".1", "3"), 1,
                              true, 1));
        // The uncompressed original is kept under its SOP Instance UID in a folder outside the
        // disc, so the DICOMDIR does not list it next to its compressed copy; the answer script is
        // given that folder too.
        ASSERT_TRUE(MakeImage(Path("sources/" + uid + ".1.2.dcm"), uid + ".1.2", "CTImageStorage", "CT",
                              Common(uid + ".1", "3"), 1, true, 2));
        // The compression has to be lossless: the test compares decoded pixels byte for byte,
        // which a lossy process would not survive.
        ASSERT_EQ(testkit::RunTool("dcmcjpeg +e1 " + testkit::Quote(Path("sources/" + uid + ".1.2.dcm")) + " " +
                                   testkit::Quote(Path("disc/IMAGES/CTJ2"))),
                  0);
        ASSERT_TRUE(MakeImage(Path("disc/IMAGES/MR1"), uid + ".2.1", "MRImageStorage", "MR", Common(uid + ".2", "12"),
                              2, false, 3));
        const std::string second = kSecondUID;
        ASSERT_TRUE(MakeImage(Path("disc/IMAGES/CT9"), second + ".1.1", "CTImageStorage", "CT",
                              Common(second + ".1", "1", second), 1, true, 9));
        MakeBitmap(Path("colour.bmp"), 8, 6);
        std::string keys;
        // img2dcm takes the attributes from these keys. The study UID is that of the CT and MR
        // files, so the capture becomes a third series of the shown study.
        for (const std::string& key : std::vector<std::string>{
                 "PatientName=Open^Test", "PatientID=P29", "StudyDate=20240105", "StudyTime=101500", "StudyID=29",
                 "AccessionNumber=A29", "Modality=OT", "StudyInstanceUID=" + uid, "SeriesInstanceUID=" + uid + ".3",
                 "SOPInstanceUID=" + uid + ".3.1", "SeriesNumber=5", "InstanceNumber=1"})
            keys += " -k " + testkit::Quote(key);
        ASSERT_EQ(testkit::RunTool("img2dcm -i BMP" + keys + " " + testkit::Quote(Path("colour.bmp")) + " " +
                                   testkit::Quote(Path("disc/IMAGES/RGB1"))),
                  0);
        std::string out;
        // The tool runs inside the disc folder, so the DICOMDIR is written there and its file IDs
        // start at IMAGES, relative to the medium. The error output is joined in to appear in the
        // message if the tool fails.
        ASSERT_EQ(testkit::RunTool("cd " + testkit::Quote(Path("disc")) + " && dcmmkdir -Pdv +I +r IMAGES 2>&1", &out),
                  0)
            << out;
        // The script gets the DICOMDIR, the prefix of the answer files, the folders for the frames
        // and of the originals, and the UID of the study to show. The tests then read
        // answer-<study UID>.xml and frames/<SOP Instance UID>_<frame>.raw.
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                                       testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "open_answer.py") + " " +
                                       testkit::Quote(Path("disc/DICOMDIR")) + " " + testkit::Quote(Path("answer-")) +
                                       " " + testkit::Quote(Path("frames")) + " " + testkit::Quote(Path("sources")) +
                                       " " + kStudyUID + " 2>&1",
                                   &out),
                  0)
            << out;
    }
    // The records of the DICOMDIR of that type, as dcmdump lists them.
    int DicomdirCount(const std::string& type)
    {
        // Lists just the record type attribute of each directory record, one value in brackets per
        // record. The brackets belong to the search text, so a type is not counted inside a longer
        // name.
        std::string out;
        testkit::RunTool("dcmdump +P 0004,1430 " + testkit::Quote(Path("disc/DICOMDIR")), &out);
        int count = 0;
        for (size_t at = out.find("[" + type + "]"); at != std::string::npos; at = out.find("[" + type + "]", at + 1))
            ++count;
        return count;
    }
    int Send1000(const IXMLDOMDocumentPtr& answer)
    {
        // The record lives on the stack and is valid for the duration of the call. The tests
        // expect 1 when a study is put on screen and 0 both for one that is only added and for a
        // refused answer, so a 0 has to be backed by the study count.
        ModuleMessageRecord record;
        record.originator = this;
        record.second = answer;
        return module->Send(1000, nullptr, &record);
    }
    IXMLDOMDocumentPtr Load(const fs::path& file)
    {
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        document->load(CString(file.wstring().c_str()));
        return document;
    }

    // The host is declared before the module and so is destroyed after it, the order TearDown also
    // follows, because the module looks objects up in the host.
    std::unique_ptr<EndToEndHost> e2e;
    std::unique_ptr<CXQuenrrAdarov> module;
    TestDataUnit unit;
};

TEST_F(OpenEndToEndTest, AMediumStudyOpensLoadsInTheBackgroundAndReachesTheDataUnit)
{
    MakeMedium();
    // A failed ASSERT inside MakeMedium returns from that function alone; without this check the
    // test would go on with half a medium.
    if (HasFatalFailure())
        return;
    // The study list sends one message per study: the shown one, then one that is only added.
    EXPECT_EQ(Send1000(Load(Path("answer-" + std::string(kStudyUID) + ".xml"))), 1);
    EXPECT_EQ(Send1000(Load(Path("answer-" + std::string(kSecondUID) + ".xml"))), 0);
    CVLoader& loader = CVViewerObjectSet::Get().Loader();
    CVDataManager& data = CVViewerObjectSet::Get().DataManager();

    ASSERT_EQ(data.GetLoadedStudyCount(), DicomdirCount("STUDY"));
    // The fixed number keeps the comparison above honest: two empty results, 0 and 0, would agree
    // as well.
    ASSERT_EQ(data.GetLoadedStudyCount(), 2);
    int series = 0;
    // The DICOMDIR has a SERIES record for each series whatever it holds, so the non-image series
    // are added to match it.
    for (int s = 0; s < data.GetLoadedStudyCount(); ++s)
        series += data.GetLoadedStudy(s)->GetNumOfSeries() + data.GetLoadedStudy(s)->GetNumOfNonImageSeries();
    EXPECT_EQ(series, DicomdirCount("SERIES"));
    std::vector<CVDataInstanceInfo*> all = Instances(data);
    ASSERT_EQ(static_cast<int>(all.size()), DicomdirCount("IMAGE"));
    ASSERT_EQ(all.size(), 5u) << "the medium lists all five images";
    CVDataStudyInfo* study = data.FindStudyByUID(Wide(kStudyUID));
    CVDataStudyInfo* added = data.FindStudyByUID(Wide(kSecondUID));
    ASSERT_NE(study, nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(study->GetOpenType(), 3);
    EXPECT_TRUE(module_test::IsOnScreen(Wide(kStudyUID)));
    EXPECT_FALSE(module_test::IsOnScreen(Wide(kSecondUID))) << "an answer that does not ask to be shown is only added";
    EXPECT_EQ(data.GetCurrentStudyUID(), Wide(kStudyUID));
    std::vector<CVDataInstanceInfo*> shown;
    std::vector<CVDataInstanceInfo*> other;
    // The order within each half is kept, so an index into shown stays the same instance for the
    // whole test.
    for (CVDataInstanceInfo* instance : all)
        (instance->GetParentStudyInfo() == study ? shown : other).push_back(instance);
    // The signed CT, the JPEG CT, the MR and the RGB capture.
    ASSERT_EQ(shown.size(), 4u);

    // Frames of the shown study asked for while its background loading runs.
    for (size_t i = 0; i < shown.size(); ++i)
        unit.Ask(loader, shown[i], static_cast<int>(i), 0);

    // Every frame of the shown study decodes in the background, the second MR frame included.
    ASSERT_TRUE(PumpUntil([&] {
        // An instance that reports no frames yet still has its frame 0 checked, so a count of 0
        // cannot make the wait end early.
        for (CVDataInstanceInfo* instance : shown)
            for (int f = 0; f < std::max(1, instance->GetFrameCount()); ++f)
                if (FrameState(instance, f) != FDS_DECODED)
                    return false;
        return true;
    })) << "not every frame decoded";
    int frames = 0;
    for (CVDataInstanceInfo* instance : shown)
        frames += instance->GetFrameCount();
    // One frame each from the two CTs and the capture, two from the MR: 1 + 1 + 1 + 2.
    EXPECT_EQ(frames, 5);

    // The study only added is not loaded in the background; its frame reaches the data unit
    // through the loader's notification once its header is read.
    ASSERT_EQ(other.size(), 1u);
    // Checked after the shown study has decoded completely, when background loading has had its
    // time to reach this study if it were going to.
    EXPECT_NE(FrameState(other[0], 0), FDS_DECODED);
    CString headerCaller(L"header");
    CString headerType;
    void* header = nullptr;
    // The result 3 means the header is there when the call returns, so the frame can be asked for
    // without running the queue in between.
    EXPECT_EQ(loader.Request(LTT_LUMEQ_HEADER, other[0], headerCaller, headerType, &header, 0, 0, 1), 3);
    // The index after the last shown instance, here 4. It is the position other[0] gets when it is
    // appended to shown below, so its answer is found in the common loop.
    const int late = static_cast<int>(shown.size());
    unit.Ask(loader, other[0], late, 0);
    // Nothing runs the user-interface queue between the request and this check, so a delivery that
    // is already waiting there cannot be counted yet.
    EXPECT_FALSE(unit.At(late, 0).done) << "not in memory yet: an order for the data unit";

    // The rest of the frames, and the answers of the early ones.
    for (size_t i = 0; i < shown.size(); ++i)
        for (int f = 1; f < shown[i]->GetFrameCount(); ++f)
            unit.Ask(loader, shown[i], static_cast<int>(i), f);
    shown.push_back(other[0]);
    ASSERT_TRUE(PumpUntil([&] {
        for (size_t i = 0; i < shown.size(); ++i)
            for (int f = 0; f < shown[i]->GetFrameCount(); ++f)
                if (!unit.At(static_cast<int>(i), f).done)
                    return false;
        return true;
    })) << "a frame never reached the data unit";
    // The frame of the added study was still open above, so it must have come through the
    // notification. The others may have come either way, depending on how far the loading was,
    // hence no exact number.
    EXPECT_GE(unit.notified, 1);
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::string sop = Narrow(shown[i]->GetSOPInstanceUID());
        for (int f = 0; f < shown[i]->GetFrameCount(); ++f) {
            SCOPED_TRACE(sop + " frame " + std::to_string(f));
            const TestDataUnit::Arrival& arrival = unit.At(static_cast<int>(i), f);
            EXPECT_FALSE(arrival.failed);
            const std::string oracle = ReadBytes(Path("frames/" + sop + "_" + std::to_string(f) + ".raw"));
            // An empty oracle would equal an arrival without pixels, and the comparison below
            // would then prove nothing.
            ASSERT_FALSE(oracle.empty());
            EXPECT_EQ(arrival.pixels, oracle);
        }
    }
}

TEST_F(OpenEndToEndTest, BadAnswersAndBadFilesEndInErrorsNotInCrashes)
{
    // An answer that is not well formed, and a study without its UID, open nothing.
    IXMLDOMDocumentPtr broken = CreateEmptyXMLDocument(FALSE);
    // The parse must fail here, as the point is to send the module a document without usable
    // content.
    EXPECT_EQ(broken->loadXML(L"<worklist><response status=\"SUCCESS\"><study>"), VARIANT_FALSE);
    EXPECT_EQ(Send1000(broken), 0);
    CVDataManager& data = CVViewerObjectSet::Get().DataManager();
    EXPECT_EQ(data.GetLoadedStudyCount(), 0);
    IXMLDOMDocumentPtr nameless = CreateEmptyXMLDocument(FALSE);
    nameless->loadXML(L"<worklist><response status=\"SUCCESS\" component=\"DICOMDIR\" open=\"T\"><study>"
                      L"<study_key>K</study_key><series><series_instance_uid>9.1</series_instance_uid>"
                      L"<modality>CT</modality><instance><sop_instance_uid>9.1.1</sop_instance_uid>"
                      L"<file_location>/nowhere</file_location></instance></series></study></response></worklist>");
    EXPECT_EQ(Send1000(nameless), 0);
    EXPECT_EQ(data.GetLoadedStudyCount(), 0);

    // A missing file and a file that is no DICOM: the frames fail with the loader's texts; a
    // record whose file the study list refused (its file ID leads outside the medium) says so.
    std::ofstream(Path("notdicom.dcm")) << "plain text, not an image";
    CString text;
    // The third instance has an empty location and a file_problem text instead. The paths are cast
    // to plain pointers because a format call takes its arguments untyped; the temporary strings
    // live until the call ends.
    text.Format(
        L"<worklist><response status=\"SUCCESS\" component=\"DICOMDIR\" open=\"T\"><study component=\"DICOMDIR\">"
        L"<study_key>8</study_key><study_instance_uid>8.1</study_instance_uid><modality>CT</modality>"
        L"<series><series_instance_uid>8.1.1</series_instance_uid><modality>CT</modality>"
        L"<instance><sop_instance_uid>8.1.1.1</sop_instance_uid><file_location>%s</file_location></instance>"
        L"<instance><sop_instance_uid>8.1.1.2</sop_instance_uid><file_location>%s</file_location></instance>"
        L"<instance><sop_instance_uid>8.1.1.3</sop_instance_uid><file_location></file_location>"
        L"<file_problem>IMAGE01: its file ID ..\\OUT\\IMAGE01 leads outside the medium (/media/disc/DICOMDIR)"
        L"</file_problem></instance>"
        L"</series></study></response></worklist>",
        static_cast<LPCWSTR>(Wide(Path("missing.dcm").string())),
        static_cast<LPCWSTR>(Wide(Path("notdicom.dcm").string())));
    IXMLDOMDocumentPtr answer = CreateEmptyXMLDocument(FALSE);
    ASSERT_EQ(answer->loadXML(text), VARIANT_TRUE);
    // The study opens although none of its files can be read: opening works from the answer, and
    // the errors come out later, frame by frame.
    EXPECT_EQ(Send1000(answer), 1);
    std::vector<CVDataInstanceInfo*> instances = Instances(data);
    ASSERT_EQ(instances.size(), 3u);
    CVLoader& loader = CVViewerObjectSet::Get().Loader();
    for (size_t i = 0; i < instances.size(); ++i)
        unit.Ask(loader, instances[i], static_cast<int>(i), 0);
    // Both the state of each frame and the answer to the data unit are waited for, since the error
    // may be set in the image before the unit has heard of it.
    ASSERT_TRUE(PumpUntil([&] {
        return Settled(FrameState(instances[0], 0)) && Settled(FrameState(instances[1], 0)) &&
               Settled(FrameState(instances[2], 0)) && unit.At(0, 0).done && unit.At(1, 0).done && unit.At(2, 0).done;
    }));
    // Neither file gives a header, so the loader knows no frame size for either: each frame
    // names its file, why and where.
    const std::string folder = Path("missing.dcm").parent_path().string();
    // In the order of the instances in the answer, which Instances keeps. The first two texts are
    // the loader's own; the third is the file_problem of the answer, passed on unchanged.
    const CString expected[] = {
        Wide("missing.dcm: the file cannot be found (" + folder + ")"),
        Wide("notdicom.dcm: no DICOM file, or its header is damaged (" + folder + ")"),
        L"IMAGE01: its file ID ..\\OUT\\IMAGE01 leads outside the medium (/media/disc/DICOMDIR)"};
    for (size_t i = 0; i < instances.size(); ++i) {
        SCOPED_TRACE(i);
        // Settled also lets the insufficient-memory state through, so the exact state is checked
        // here.
        EXPECT_EQ(FrameState(instances[i], 0), FDS_ERROR);
        EXPECT_EQ(Narrow(instances[i]->GetFrameInfo(0)->GetLoaderErrorMsg()), Narrow(expected[i]));
        EXPECT_TRUE(unit.At(static_cast<int>(i), 0).failed) << "the data unit hears the error";
    }
}

// Two monitors: the start-up puts a frame and a virtual monitor on each, and the default rule
// for two monitors spreads a two-series CT over them.
class TwoScreenOpenTest : public OpenEndToEndTest {
protected:
    int Screens() const override { return 2; }
    static constexpr const char* kCTStudy = "1.2.826.0.1.3680043.2.1125.31.1";

    // Two series of four CT images each, written in file-name order unlike their instance
    // numbers; the DICOMDIR, and the answer pydicom writes from it.
    void MakeTwoSeriesMedium()
    {
        fs::create_directories(Path("disc/IMAGES"));
        fs::create_directories(Path("sources"));
        fs::create_directories(Path("frames"));
        const std::string study = kCTStudy;
        // File I0 gets number 3, I1 gets 1, I2 gets 4 and I3 gets 2. The monitor must therefore
        // show I1, I3, I0, I2, that is the SOP Instance UIDs ending in 2, 4, 1, 3; file-name order
        // or UID order would fail.
        const int numbers[4] = {3, 1, 4, 2};
        for (int s = 1; s <= 2; ++s)
            for (int i = 0; i < 4; ++i) {
                const std::string series = study + "." + std::to_string(s);
                const std::string sop = series + "." + std::to_string(i + 1);
                std::vector<std::string> lines = Common(series, std::to_string(s), study);
                // The seed s * 10 + i differs for all eight files (10 to 13 and 20 to 23), so a
                // frame delivered for the wrong instance has the wrong pixels.
                ASSERT_TRUE(MakeImage(Path("disc/IMAGES/S" + std::to_string(s) + "I" + std::to_string(i)), sop,
                                      "CTImageStorage", "CT", lines, 1, true, static_cast<unsigned>(s * 10 + i)));
                // The instance number dump2dcm wrote as 1 is set to its own number.
                ASSERT_EQ(testkit::RunTool(
                              "dcmodify -nb -m " + testkit::Quote("(0020,0013)=" + std::to_string(numbers[i])) + " " +
                              testkit::Quote(Path("disc/IMAGES/S" + std::to_string(s) + "I" + std::to_string(i)))),
                          0);
            }
        std::string out;
        // This has to follow the change of the instance numbers, because the directory records
        // take their values from the files as they are now.
        ASSERT_EQ(testkit::RunTool("cd " + testkit::Quote(Path("disc")) + " && dcmmkdir -Pdv +I +r IMAGES 2>&1", &out),
                  0)
            << out;
        ASSERT_EQ(testkit::RunTool("/usr/bin/python3 " +
                                       testkit::Quote(fs::path(PELIDOR_TEST_DATA) / "open_answer.py") + " " +
                                       testkit::Quote(Path("disc/DICOMDIR")) + " " + testkit::Quote(Path("answer-")) +
                                       " " + testkit::Quote(Path("frames")) + " " + testkit::Quote(Path("sources")) +
                                       " " + kCTStudy + " 2>&1",
                                   &out),
                  0)
            << out;
    }
    // The CT study opened from the medium with a series on each monitor.
    void ShowCTOnBothMonitors()
    {
        MakeTwoSeriesMedium();
        if (HasFatalFailure())
            return;
        CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();
        // Checked before the rules are touched: with fewer than two frames or monitors the rule
        // for two monitors would not apply.
        ASSERT_EQ(layout.GetViewerFrameCount(), 2);
        ASSERT_EQ(layout.GetVirtualMonitorCount(), 2);
        // The start-up's CT rule for two monitors keeps the study list on the first; here both
        // monitors show series, one after the other (matching type 1).
        IXSettingManager& settings = e2e->host.settings;
        // The rule is changed in the node and written back before the answer is sent, since the
        // layout is chosen while the study opens.
        IXMLDOMNodePtr rules = settings.GetSettingNode(L"//General/Layout_Setting/Default_Layout");
        IXMLDOMNodePtr sequence =
            SelectSingleNode(rules, L"Modality_sequence[@Name='CT']/Monitor_sequence[@Monitor_Count='2']");
        ASSERT_TRUE(sequence);
        SetAttribute(sequence, L"Matching_Type", L"1");
        IXMLDOMNodePtr first = SelectSingleNode(sequence, L"Monitor[@Index='0']");
        ASSERT_TRUE(first);
        SetAttribute(first, L"Imageset_Layout_Name", L"1 X 1");
        settings.SetSettingNode(L"General/Layout_Setting", L"Default_Layout", rules);
        EXPECT_EQ(Send1000(Load(Path("answer-" + std::string(kCTStudy) + ".xml"))), 1);
        ASSERT_TRUE(module_test::IsOnScreen(Wide(kCTStudy)));
    }
    // The SOP Instance UIDs of a series' files in instance-number order, as dcmdump reads them.
    std::vector<std::string> DcmdumpOrder(int series)
    {
        // The map sorts by instance number, so walking it gives the expected order. The numbers
        // are read back from the files instead of taken from the table that made them, which also
        // catches a change that did not reach a file.
        std::map<int, std::string> byNumber;
        for (int i = 0; i < 4; ++i) {
            const fs::path file = Path("disc/IMAGES/S" + std::to_string(series) + "I" + std::to_string(i));
            byNumber[std::stoi(testkit::DcmdumpValue(file, "0020,0013"))] = testkit::DcmdumpValue(file, "0008,0018");
        }
        std::vector<std::string> order;
        for (const auto& [number, sop] : byNumber)
            order.push_back(sop);
        return order;
    }
};

TEST_F(TwoScreenOpenTest, EachMonitorShowsItsSeriesInInstanceNumberOrder)
{
    ShowCTOnBothMonitors();
    if (HasFatalFailure())
        return;
    CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();

    CVDataManager& data = CVViewerObjectSet::Get().DataManager();
    CVDataStudyInfo* study = data.FindStudyByUID(Wide(kCTStudy));
    ASSERT_NE(study, nullptr);
    ASSERT_EQ(study->GetNumOfSeries(), 2);
    // Monitor 0 must hold the series ending in .1 and monitor 1 the one ending in .2.
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        CVVirtualMonitor* monitor = layout.GetVirtualMonitor(m);
        ASSERT_NE(monitor, nullptr);
        CString studyKey, seriesKey, sequence, dimension;
        monitor->GetImageSetKeys(studyKey, seriesKey, sequence, dimension);
        EXPECT_EQ(Narrow(studyKey), kCTStudy);
        EXPECT_EQ(Narrow(seriesKey), std::string(kCTStudy) + "." + std::to_string(m + 1));
        // This local name hides the fixture's data unit inside the loop; after the loop, unit is
        // the test's own again.
        CVDataUnit* unit = monitor->GetDataUnit();
        ASSERT_NE(unit, nullptr);
        std::vector<std::string> rows;
        for (int r = 0; r < unit->GetNumOfInstance(); ++r)
            rows.push_back(Narrow(unit->GetInstanceInfo(static_cast<unsigned int>(r))->GetSOPInstanceUID()));
        // Comparing whole lists checks the number of rows together with their order.
        EXPECT_EQ(rows, DcmdumpOrder(m + 1));
    }

    // Every frame of the study decodes in the background to pydicom's pixels.
    std::vector<CVDataInstanceInfo*> all = Instances(data);
    ASSERT_EQ(all.size(), 8u);
    // Nothing has been asked for yet, so the frames can decode here through the background loading
    // alone.
    ASSERT_TRUE(PumpUntil([&] {
        for (CVDataInstanceInfo* instance : all)
            if (FrameState(instance, 0) != FDS_DECODED)
                return false;
        return true;
    })) << "not every frame decoded";
    for (size_t i = 0; i < all.size(); ++i)
        unit.Ask(CVViewerObjectSet::Get().Loader(), all[i], static_cast<int>(i), 0);
    // Frames in memory were already taken by Ask; this wait covers those the loader answers
    // through the queue.
    ASSERT_TRUE(PumpUntil([&] {
        for (size_t i = 0; i < all.size(); ++i)
            if (!unit.At(static_cast<int>(i), 0).done)
                return false;
        return true;
    }));
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string sop = Narrow(all[i]->GetSOPInstanceUID());
        SCOPED_TRACE(sop);
        EXPECT_FALSE(unit.At(static_cast<int>(i), 0).failed);
        const std::string oracle = ReadBytes(Path("frames/" + sop + "_0.raw"));
        ASSERT_FALSE(oracle.empty());
        EXPECT_EQ(unit.At(static_cast<int>(i), 0).pixels, oracle);
    }
}

// The viewer module as the workstation button reaches it: the hand-over's keys, each noted.
class HandOverNotes : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        const auto* record = static_cast<const _CX_MSG_EXT_LINK_3D*>(data);
        // The data pointer is read as a hand-over record for message 1740 alone; for other
        // messages it may point to something else, so they are turned away before any field is
        // used.
        if (id != 1740 || record == nullptr)
            return 0;
        // One flat list per hand-over: the study key, then the series keys, then the study keys. A
        // list that is null adds nothing.
        std::vector<std::string> keys = {Narrow(record->strStudyKey)};
        for (const CStringArray* list : {record->pSeriesKeys, record->pStudyKeys})
            for (INT_PTR i = 0; list != nullptr && i < list->GetSize(); ++i)
                keys.push_back(Narrow(list->GetAt(i)));
        handOvers.push_back(keys);
        return 1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 0; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }
    std::vector<std::vector<std::string>> handOvers;
};

TEST_F(TwoScreenOpenTest, TheWorkstationButtonHandsTheActiveMonitorsStudyAndSeriesOver)
{
    CVViewerGUIController controller;
    HandOverNotes notes;
    IXCommonModule* viewer = e2e->host.viewer;
    // The notes take the viewer's place in the host, so what the controller sends to the viewer is
    // recorded instead of carried out.
    e2e->host.viewer = &notes;
    // The command counts as handled even with no study on screen; the empty notes show that
    // nothing was sent.
    EXPECT_EQ(controller.OnCmd(nullptr, CVViewerGUIController::ButtonModule(), 6810), 1);
    EXPECT_TRUE(notes.handOvers.empty()) << "no study on screen";
    // The real module must be back before the study opens, or whatever looks the viewer up through
    // the host would reach the notes.
    e2e->host.viewer = viewer;
    ShowCTOnBothMonitors();
    if (HasFatalFailure())
        return;
    CVLayoutManager& layout = CVViewerObjectSet::Get().LayoutManager();
    // The active monitor is asked for instead of assumed to be the first, since the layout decides
    // which one is active after opening.
    CVVirtualMonitor* active = layout.GetVirtualMonitor(layout.GetActiveIndex());
    ASSERT_NE(active, nullptr);
    CVDataStudyInfo* study = CVViewerObjectSet::Get().DataManager().FindStudyByUID(Wide(kCTStudy));
    ASSERT_NE(study, nullptr);
    const std::string key = Narrow(study->GetStudyKey());
    const std::string series = Narrow(active->Core().GetSeriesKey());
    // With empty keys the comparison below could pass without a study or series having been handed
    // over.
    ASSERT_FALSE(key.empty());
    ASSERT_FALSE(series.empty());
    e2e->host.viewer = &notes;
    EXPECT_EQ(controller.OnCmd(nullptr, CVViewerGUIController::ButtonModule(), 6810), 1);
    // Put back at once: notes is local to this test, and TearDown still works with the host after
    // it is gone.
    e2e->host.viewer = viewer;
    // Exactly one hand-over: the study's key, the single series of the active monitor, and the
    // study's key again from the list of studies. The series on the other monitor must not appear.
    EXPECT_EQ(notes.handOvers, (std::vector<std::vector<std::string>>{{key, series, key}}));
    EXPECT_TRUE(module_test::IsOnScreen(Wide(kCTStudy))) << "the monitor keeps its study";
}

} // namespace open_end_to_end
