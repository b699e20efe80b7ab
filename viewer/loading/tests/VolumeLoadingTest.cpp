// Volumes as a 3D unit asks for them: a CT series made with pydicom loads through the worker
// into a volume whose slice order, spacing and voxels are numpy's, reporting its progress once
// per percent, and the same series, now decoded, is built at once with the same values; the
// cases that give candidates to choose from, errors or a repair.
#include "LoaderStudy.h"
#include "RangeServer.h"
#include "testkit/ShareServer.h"
#include "VolumeSeries.h"
#include "VolumeSink.h"

#include "api/framework/tests/QuietWindowSystem.h"
#include "api/instance/LVolume.h"
#include "api/host/XmlHelpers.h"
#include "ui/User.h"
#include "ui/Wnd.h"
#include "viewer/loading/LoaderTypes.h"
#include "viewer/loading/VLoader.h"
#include "viewer/loading/VLoaderNotifier.h"
#include "viewer/loading/VMemoryManager.h"
#include "viewer/vmonitor/VSubSeriesManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

using namespace loaderstudy;

using volumesink::TextAt;
using volumesink::VolumeSink;

// The window services a modal dialog needs: the sub-series dialog answers as the test says.
class AnsweringWindows : public QuietWindowSystem {
public:
    // Any other dialog gets -1, the value MFC returns when a dialog can't be shown. For the
    // sub-series dialog the candidates are copied out before it returns, as the dialog may not
    // outlive the call, and the selection is set even when the answer is a cancel.
    INT_PTR DoModal(CDialog* dialog) override
    {
        auto* choice = dynamic_cast<CVSubSeriesManager*>(dialog);
        if (choice == nullptr)
            return -1;
        ++shown;
        offered = choice->GetCandidates();
        choice->SetSelectedIndices(chosen);
        return answer;
    }

    // Counts sub-series dialogs only, as the early return for other dialogs comes before the
    // increment.
    int shown = 0;
    // Returned as the dialog's result: 1 is IDOK and 2 is IDCANCEL, so a test that sets nothing
    // cancels.
    INT_PTR answer = 2;
    // Indices into the offered candidates, counted from 0.
    std::vector<int> chosen;
    std::vector<SUBSERIES_CANDIDATE> offered;
};

// Runs a real loader against a study made on the spot. AddSeries and its variants write the files,
// register each instance and read its header; Request3D then orders a volume, and the sink, as the
// application's main window, collects the XML documents that report progress and the result.
// ExpectNumpyStack compares a volume with what the script left beside the files.
class VolumeLoadingTest : public ::testing::Test {
protected:
    VolumeLoadingTest() : host(::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // Fixed memory figures, 16 GiB and 8 GiB, keep the loader's memory check independent of
        // the machine the tests run on.
        SetMachineMemory(16ull << 30, 8ull << 30);
        EXPECT_TRUE(host.StartDicom());
        host.lookups.SetViewer(5012, static_cast<IVDataManager*>(&manager));
        manager.current = &records.study;
        records.series->SetModality(L"CT");
        EXPECT_TRUE(sink.CreateEx(0, nullptr, L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
        LoadingTestApp()->m_pMainWnd = &sink;
        // The previous window system is kept because the destructor has to put it back for the
        // tests that follow.
        previousWindows = corbant::SetWindowSystem(&windows);
    }
    // The order matters. The loader goes first, so that nothing new is reported, then the
    // notifier; messages still queued are dispatched while the sink's window exists; the main
    // window pointer is cleared before that window is destroyed. Leaving the loader to member
    // destruction would end it only after all of this.
    ~VolumeLoadingTest() override
    {
        loader.reset();
        CVLoaderNotifier::DestroyNotifier();
        AfxPumpPendingMessages();
        corbant::SetWindowSystem(previousWindows);
        LoadingTestApp()->m_pMainWnd = nullptr;
        sink.DestroyWindow();
    }
    // The series of that kind on disc and in the records, headers read as a shown series has them.
    // With a server, the files are its own and the records name them by their web address.
    std::vector<std::string> AddSeries(const std::string& kind, const wchar_t* syntax = L"1.2.840.10008.1.2.1",
                                       const rangeserver::RangeServer* server = nullptr, bool tls = false)
    {
        // The instances keep the full path that records.Add was given, so there is nothing left to
        // place.
        if (server == nullptr)
            return AddSeriesAt(host.folder / kind, kind, syntax, [](CVDataInstanceInfo*, const std::string&) {});
        // The script writes straight into the server's root, so a file's URL is its bare name
        // after a slash. The lambda may hold the server pointer because it is used only during
        // this call.
        return AddSeriesAt(server->Root(), kind, syntax,
                           [server, tls](CVDataInstanceInfo* instance, const std::string& name) {
                               instance->Identity().GetFilePathList()[0] = Wide(server->Url("/" + name, tls));
                               instance->Locations().GetShareNames()[0] = L"web";
                           });
    }
    // The series in the share of a Samba server, named as an archive volume on a share names it.
    std::vector<std::string> AddShareSeries(const std::string& kind, const shareserver::ShareServer& server)
    {
        // The profile and the port have to be set before AddSeriesAt, which already reads every
        // header through the loader.
        host.profile.shareAccess = 1;
        // The key S1 is the volume code given to each instance below; this entry supplies the UNC
        // root and the account, while the instance itself carries only a file name.
        host.profile.volumes[L"S1"] = {L"images", L"\\\\127.0.0.1\\images\\", Wide(server.User()), L"secret"};
        loader->SetRetrieverSettings(CString(), server.Port());
        return AddSeriesAt(server.Share(), kind, L"1.2.840.10008.1.2.1",
                           [](CVDataInstanceInfo* instance, const std::string& name) {
                               instance->Identity().GetFilePathList()[0] = Wide(name);
                               instance->Locations().GetShareNames()[0] = L"images";
                               instance->Locations().GetVolumeCodes()[0] = L"S1";
                           });
    }
    // Shared by the local, web and share variants. The place callback rewrites where an instance
    // says its file is, and the names come back in the order of uids.txt, which is the order in
    // which the script made the slices.
    template <class Place>
    std::vector<std::string> AddSeriesAt(const fs::path& at, const std::string& kind, const wchar_t* syntax,
                                         const Place& place)
    {
        // Kept for ExpectNumpyStack, which reads expect.txt and the .hu files from here, so it
        // checks against the series added last.
        folder = at;
        EXPECT_TRUE(volumeseries::MakeSeries(folder, kind));
        std::vector<std::string> names;
        std::ifstream uids(folder / "uids.txt");
        std::string name;
        for (std::string uid; uids >> name >> uid;) {
            names.push_back(name);
            CVDataInstanceInfo* instance = records.Add(folder / name, uid, syntax);
            // Must run before the header request below, so that the header too is fetched from the
            // place under test and not from the local path.
            place(instance, name);
            CString caller(L"header");
            CString type;
            void* header = nullptr;
            EXPECT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, caller, type, &header, 0, 0, 1), 3) << name;
            byName[name] = instance;
        }
        return names;
    }
    // A null series means the fixture's own, so this helper can't be used to ask for a volume
    // without a series. The result code is returned and the volume, if one was built at once,
    // lands in out, where it belongs to the caller.
    int Request3D(CLVolume** out, const wchar_t* volumeId = L"VOL1", CVDataSeriesInfo* series = nullptr)
    {
        CString caller(L"MPR_1");
        CString id(volumeId);
        void* volume = nullptr;
        const int result = loader->Request3D(series != nullptr ? series : records.series, caller, id, &volume, L"", L"");
        *out = static_cast<CLVolume*>(volume);
        return result;
    }
    IXMLDOMDocumentPtr WaitForVolume() { return sink.WaitForVolume(); }
    // The series' volume through the worker: nothing at once, then the document that announces
    // it (kept in announced when asked); null when none came.
    std::unique_ptr<CLVolume> LoadThroughWorker(IXMLDOMDocumentPtr* announced = nullptr)
    {
        // The worker has to run before the order is placed, or the wait below would have nothing
        // to wait for. A result of 1 with a null volume means that the order was accepted and the
        // volume will follow by notification.
        EXPECT_EQ(loader->StartLoader(), 1);
        CLVolume* immediate = nullptr;
        EXPECT_EQ(Request3D(&immediate), 1);
        EXPECT_EQ(immediate, nullptr);
        const IXMLDOMDocumentPtr document = WaitForVolume();
        if (announced != nullptr)
            *announced = document;
        if (!document)
            return nullptr;
        EXPECT_EQ(TextAt(document, L"//notification_message_type"), "NMT_ORD_VOLUME_LOAD_INFO");
        // The document carries a raw pointer; wrapping it here makes the test the owner, so
        // callers who also keep the document must not take the volume from it again.
        return std::unique_ptr<CLVolume>(VolumeOf(document));
    }
    // The percentages of one message type in order of arrival. The sink keeps its documents until
    // a test clears them, so values from an earlier load would show up here as well.
    std::vector<int> Progress(const char* kind)
    {
        std::vector<int> values;
        for (const IXMLDOMDocumentPtr& document : sink.documents)
            if (TextAt(document, L"//notification_message_type") == kind)
                values.push_back(std::stoi(TextAt(document, L"//current_index")));
        return values;
    }
    static CLVolume* VolumeOf(const IXMLDOMDocumentPtr& document) { return VolumeSink::VolumeOf(document); }
    // numpy's order and spacing, and every slice buffer equal to pydicom's array of its file
    // through its modality transform, which the pixel store applies to every decoded frame.
    void ExpectNumpyStack(const CLVolume& volume)
    {
        // The script writes expect.txt only for the kinds uniform, tilted and gap. For another
        // kind the order stays empty and the slice count check fails.
        std::ifstream expect(folder / "expect.txt");
        double spacing = 0.0;
        expect >> spacing;
        std::vector<std::string> order;
        for (std::string name; expect >> name;)
            order.push_back(name);
        // A failed ASSERT leaves only this helper, not the test that called it; here it keeps the
        // loop from asking for slices the volume doesn't have.
        ASSERT_EQ(volume.GetSliceCount(), static_cast<int>(order.size()));
        // A tolerance is needed: the script computes the spacing from unrounded positions and
        // prints nine decimals, while the files hold positions rounded to six.
        EXPECT_NEAR(volume.GetSliceSpacing(), spacing, 1e-6);
        EXPECT_EQ(volume.IsUniformSpacing(), 1);
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(order[i]);
            const CLVolume::_SLICE_INFO* slice = volume.GetSlice(static_cast<int>(i));
            // Instance numbers are shuffled independently of position, so a match shows that the
            // slice came from the right file and not merely that the numbers ascend.
            EXPECT_EQ(slice->nOrder, byName[order[i]]->GetInstanceNo());
            const std::string pixels = ReadBytes(folder / (order[i] + ".hu"));
            // Sizes are compared first so that memcmp never reads past the shorter buffer. A 32 x
            // 32 slice of 16-bit values is 2048 bytes. The script's stored values of -1000 to 2999
            // become -2024 to 1975 after the rescale, so they still fit.
            ASSERT_EQ(static_cast<size_t>(volume.GetSliceSize()), pixels.size());
            EXPECT_EQ(std::memcmp(slice->pData, pixels.data(), pixels.size()), 0);
        }
    }
    // The progress expected of a series with 100 slices, where each slice is exactly one percent.
    static std::vector<int> OneToHundred()
    {
        std::vector<int> values;
        for (int i = 1; i <= 100; ++i)
            values.push_back(i);
        return values;
    }

    LoaderTestHost host;
    FakeDataManager manager;
    TestStudy records;
    VolumeSink sink;
    AnsweringWindows windows;
    corbant::IWindowSystem* previousWindows = nullptr;
    fs::path folder;
    std::map<std::string, CVDataInstanceInfo*> byName;
    // Declared last, so it is built after the members above and would be destroyed before them. It
    // already exists when the constructor body registers the data manager.
    std::unique_ptr<CVLoader> loader = std::make_unique<CVLoader>();
};

// One hundred slices, 2.5 mm apart, from z = -100 to 147.5. The first request goes through the
// worker and decodes every frame; the second finds them decoded and must give the same volume from
// the call itself.
TEST_F(VolumeLoadingTest, AShuffledCtSeriesStacksAsNumpyDoesInBothBuilds)
{
    AddSeries("uniform");
    IXMLDOMDocumentPtr document;
    std::unique_ptr<CLVolume> worker = LoadThroughWorker(&document);
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(TextAt(document, L"//volume_id"), "VOL1");
    EXPECT_EQ(TextAt(document, L"//caller_id"), "MPR_1");
    EXPECT_EQ(windows.shown, 0);
    ExpectNumpyStack(*worker);
    EXPECT_EQ(Progress("NMT_ORD_VOLUME_PROGRESS_INFO"), OneToHundred());
    EXPECT_EQ(Progress("NMT_ORD_VOLUME_PROGRESS_INFO2"), OneToHundred());
    EXPECT_DOUBLE_EQ(worker->GetRescaleIntercept(), -1024.0);
    EXPECT_DOUBLE_EQ(worker->GetRescaleSlope(), 1.0);
    EXPECT_DOUBLE_EQ(worker->GetIntercept(), -1024.0);

    // Every frame is decoded now: the volume comes at once, without an order.
    sink.documents.clear();
    CLVolume* built = nullptr;
    // The result is 1 here as it was for the queued order; what tells the two apart is whether the
    // volume pointer is filled.
    ASSERT_EQ(Request3D(&built, L"VOL2"), 1);
    std::unique_ptr<CLVolume> synchronous(built);
    ASSERT_NE(synchronous, nullptr);
    ExpectNumpyStack(*synchronous);
    EXPECT_DOUBLE_EQ(synchronous->GetRescaleSlope(), worker->GetRescaleSlope());
    EXPECT_DOUBLE_EQ(synchronous->GetRescaleIntercept(), worker->GetRescaleIntercept());
    EXPECT_EQ(synchronous->GetModalityLutFlag(), worker->GetModalityLutFlag());
    EXPECT_EQ(synchronous->GetMinValue(), worker->GetMinValue());
    EXPECT_EQ(synchronous->GetMaxValue(), worker->GetMaxValue());
    // Guards the two comparisons above, which would also hold if both builds had left the range
    // unset.
    EXPECT_LT(synchronous->GetMinValue(), synchronous->GetMaxValue());
    // A notification posted by mistake would still sit in the message queue, so the queue is
    // emptied before the sink is checked.
    AfxPumpPendingMessages();
    EXPECT_TRUE(sink.documents.empty());
}

TEST_F(VolumeLoadingTest, TheSameSeriesFromAnHttpsServer)
{
    rangeserver::RangeServer server(host.folder / "https", true);
    ASSERT_TRUE(server.Running());
    // The CA file lets the loader verify the test server's certificate, so it must be set before
    // AddSeries makes the first request. The second argument is the port for shares, which this
    // test doesn't use.
    loader->SetRetrieverSettings(Wide(server.CAFile().string()), 445);
    AddSeries("tilted", L"1.2.840.10008.1.2.1", &server, true);
    // The header reads of AddSeries are dropped from the log, so that the count below covers the
    // volume load alone.
    server.ClearLog();
    std::unique_ptr<CLVolume> volume = LoadThroughWorker();
    ASSERT_NE(volume, nullptr);
    ExpectNumpyStack(*volume);
    // Twelve slices: each one a step of whole percent.
    const std::vector<int> progress = {8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100};
    // Slice k of 12 reports k * 100 / 12 with the fraction cut off: the 5th gives 41.67 and so 41,
    // the 12th gives 100.
    EXPECT_EQ(Progress("NMT_ORD_VOLUME_PROGRESS_INFO"), progress);
    // One range per slice: the frame's bytes and no more.
    size_t ranged = 0;
    for (const std::string& line : server.Log())
        if (line.find("|bytes=") != std::string::npos)
            ++ranged;
    EXPECT_EQ(ranged, 12u);
}

TEST_F(VolumeLoadingTest, TheSameSeriesFromASambaShare)
{
    shareserver::ShareServer server(host.folder / "samba");
    // GTEST_SKIP returns from the test body; the fixture is still torn down by its destructor.
    if (!server.Ready())
        GTEST_SKIP() << "no Samba server could be started here (smbd, smbpasswd and root are needed)";
    AddShareSeries("uniform", server);
    std::unique_ptr<CLVolume> volume = LoadThroughWorker();
    ASSERT_NE(volume, nullptr);
    ExpectNumpyStack(*volume);
    EXPECT_EQ(Progress("NMT_ORD_VOLUME_PROGRESS_INFO"), OneToHundred());
    EXPECT_EQ(Progress("NMT_ORD_VOLUME_PROGRESS_INFO2"), OneToHundred());
    EXPECT_DOUBLE_EQ(volume->GetRescaleIntercept(), -1024.0);
}

// The gantry is tilted by 12 degrees, and each position moves 3.0 mm along the slice normal and
// 1.7 mm within the slice plane. The distance between neighbouring positions is therefore about
// 3.45 mm and their z step about 2.58 mm, but the spacing must be 3.0, the part along the normal.
TEST_F(VolumeLoadingTest, ATiltedGantryStacksAlongItsSliceNormal)
{
    AddSeries("tilted");
    std::unique_ptr<CLVolume> volume = LoadThroughWorker();
    ASSERT_NE(volume, nullptr);
    ExpectNumpyStack(*volume);
}

// Each row of the table makes its own series, sets the dialog's answer, asks for the volume and
// checks in turn the result code, the candidates offered and the notification, if one is due. The
// one loader and its worker serve all the rows.
TEST_F(VolumeLoadingTest, CandidatesErrorsAndRepairs)
{
    enum Damage { kNone, kFrameBytesWrong, kFileBroken };
    struct Case {
        const char* name;
        const char* kind;
        Damage damage;
        INT_PTR answer;  // of the sub-series dialog
        // Indices of the candidates to take; they matter only where a dialog is shown.
        std::vector<int> chosen;
        // What Request3D returns: 1 when the order is accepted, even if the volume then fails, and
        // 0 when it ends without an order.
        int result;
        std::vector<size_t> offered;  // frames of each candidate shown; empty: no dialog
        const char* error;            // of the volume notification; null: no notification
        int slices;
    };
    // In the gap series z runs from 0 to 45 in steps of 5, ten slices, and then from 55 to 95 in
    // steps of 10, five slices. That gives candidates of 10 and 5 frames, and choosing index 1
    // yields a volume of 5 slices.
    const std::vector<Case> cases = {
        {"a 5 to 10 mm gap", "gap", kNone, 2, {}, 0, {10, 5}, nullptr, 0},
        {"the gap's second run chosen", "gap", kNone, 1, {1}, 1, {10, 5}, "No error", 5},
        {"two interleaved orientations", "interleaved", kNone, 1, {1}, 1, {6, 6}, "No error", 6},
        {"two image sizes", "mixed", kNone, 1, {0}, 1, {6, 6}, "No error", 6},
        {"no positions, cancelled", "unplaced", kNone, 2, {}, 0, {6}, nullptr, 0},
        {"no positions, taken: one place", "unplaced", kNone, 1, {0}, 1, {6}, "No error", 6},
        {"a multi-frame instance", "multiframe", kNone, 1, {0}, 0, {}, nullptr, 0},
        {"two slices", "pair", kNone, 1, {0}, 1, {}, "Color Data", 0},
        {"a frame read wrong once", "small", kFrameBytesWrong, 1, {}, 1, {}, "No error", 6},
        {"a frame broken in its file", "small", kFileBroken, 1, {}, 1, {}, "Decompress Failure", 0},
    };
    ASSERT_EQ(loader->StartLoader(), 1);
    int run = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh series for every case.
        TestStudy local;
        local.series->SetModality(L"CT");
        // The data manager points at a study that lives only for this pass of the loop, so it is
        // set back to the fixture's study before the pass ends.
        manager.current = &local.study;
        const std::string kind = test.kind;
        // The counter keeps folders apart when a kind is used twice, as in gap0 and gap1. The
        // script appends to uids.txt, so a shared folder would list the files of both runs.
        const fs::path made = host.folder / (kind + std::to_string(run++));
        ASSERT_TRUE(volumeseries::MakeSeries(made, kind));
        // Damaged cases use JPEG, because a wrong stretch of uncompressed bytes would still pass
        // as pixels, whereas a JPEG decoder can tell. The compression is lossless, so the .hu
        // files written before it remain valid.
        const bool compressed = test.damage != kNone;
        if (compressed) {
            for (const auto& entry : fs::directory_iterator(made))
                if (entry.path().extension() == ".dcm") {
                    ASSERT_EQ(testkit::RunTool("dcmcjpeg +e1 " + testkit::Quote(entry.path()) + " " +
                                               testkit::Quote(entry.path())),
                              0);
                }
        }
        std::ifstream uids(made / "uids.txt");
        std::string name;
        std::vector<CVDataInstanceInfo*> instances;
        for (std::string uid; uids >> name >> uid;) {
            const fs::path file = made / name;
            // Hits the third file listed in uids.txt, before the loader has read anything of it.
            if (test.damage == kFileBroken && instances.size() == 2) {
                // The JPEG stream's start marker is gone: no read of this file ever decodes.
                std::string bytes = ReadBytes(file);
                const size_t soi = bytes.find("\xFF\xD8\xFF", 300);
                ASSERT_NE(soi, std::string::npos);
                // The bytes are zeroed in place and not removed, so the file's length and its
                // DICOM element lengths stay right and the header can still be read.
                bytes[soi] = bytes[soi + 1] = 0;
                // The temporary stream closes at the end of this statement, so the file is
                // complete before the header request below.
                std::ofstream(file, std::ios::binary) << bytes;
            }
            // The recorded transfer syntax has to match the file: JPEG lossless after dcmcjpeg,
            // explicit little endian otherwise.
            CVDataInstanceInfo* instance =
                local.Add(file, uid, compressed ? L"1.2.840.10008.1.2.4.70" : L"1.2.840.10008.1.2.1");
            CString caller(L"header");
            CString type;
            void* header = nullptr;
            EXPECT_EQ(loader->Request(LTT_LUMEQ_HEADER, instance, caller, type, &header, 0, 0, 1), 3) << name;
            instances.push_back(instance);
        }
        if (test.damage == kFrameBytesWrong) {
            // The archive names the wrong bytes of one frame; its whole file is sound.
            instances[3]->GetFrameInfo(0)->SetFrameOffset(0, 0);
        }
        // The window object is shared by all rows, so the candidates of the previous row must go;
        // an empty list is how a row proves that no dialog appeared.
        windows.shown = 0;
        windows.offered.clear();
        windows.answer = test.answer;
        windows.chosen = test.chosen;
        sink.documents.clear();
        CLVolume* immediate = nullptr;
        EXPECT_EQ(Request3D(&immediate, L"VOL1", local.series), test.result);
        // Even an accepted order gives no volume here, since the frames of a fresh series are not
        // decoded yet.
        EXPECT_EQ(immediate, nullptr);
        std::vector<size_t> offered;
        for (const SUBSERIES_CANDIDATE& candidate : windows.offered)
            offered.push_back(candidate.frames.size());
        EXPECT_EQ(offered, test.offered);
        if (kind == "gap" && windows.offered.size() == 2) {
            EXPECT_NEAR(windows.offered[0].interval, 5.0, 1e-9);
            EXPECT_NEAR(windows.offered[1].interval, 10.0, 1e-9);
        }
        // Rows without a notification end here. Pending messages are dispatched first, so that one
        // sent against expectation would be seen.
        if (test.error == nullptr) {
            AfxPumpPendingMessages();
            EXPECT_TRUE(sink.documents.empty());
            manager.current = &records.study;
            continue;
        }
        const IXMLDOMDocumentPtr document = WaitForVolume();
        ASSERT_TRUE(document);
        const std::string error = TextAt(document, L"//error_desc");
        std::unique_ptr<CLVolume> volume(VolumeOf(document));
        // A volume that loaded well may come with an empty description; it is counted as "No
        // error" so that the table needs only one spelling.
        EXPECT_EQ(error.empty() ? std::string("No error") : error, test.error);
        EXPECT_EQ(volume ? volume->GetSliceCount() : 0, test.slices);
        if (volume && kind == "interleaved") {
            // The last direction cosine is -1 for the coronal slices and 0 for the axial ones, so
            // this shows that the chosen second candidate was built.
            EXPECT_DOUBLE_EQ(volume->GetOrientation()[5], -1.0);
        }
        if (volume && kind == "unplaced") {
            // Without positions there is no distance to measure. The expected value equals the
            // script's pixel spacing of 0.75, not its slice thickness of 2.5.
            EXPECT_DOUBLE_EQ(volume->GetSliceSpacing(), 0.75);
        }
        if (volume && test.damage == kFrameBytesWrong) {
            // The repaired frame holds its file's values like every other.
            for (int i = 0; i < volume->GetSliceCount(); ++i) {
                const CLVolume::_SLICE_INFO* slice = volume->GetSlice(i);
                // The small series has no expect.txt, so each slice is traced to its file through
                // the instance number.
                const auto owner = std::find_if(instances.begin(), instances.end(), [slice](CVDataInstanceInfo* each) {
                    return each->GetInstanceNo() == slice->nOrder;
                });
                ASSERT_NE(owner, instances.end());
                const std::string file = CStringA((*owner)->Identity().GetFilePathList()[0]).GetString();
                const std::string pixels = ReadBytes(file + ".hu");
                ASSERT_EQ(pixels.size(), static_cast<size_t>(volume->GetSliceSize()));
                EXPECT_EQ(std::memcmp(slice->pData, pixels.data(), pixels.size()), 0) << file;
            }
        }
        if (kind == "pair") {
            // Decoded now, the two slices fail at once in the synchronous build.
            sink.documents.clear();
            CLVolume* again = nullptr;
            // The request is accepted with 1 again, yet the notification now carries a different
            // text from the worker's "Color Data".
            EXPECT_EQ(Request3D(&again, L"VOL1", local.series), 1);
            EXPECT_EQ(again, nullptr);
            const IXMLDOMDocumentPtr failed = WaitForVolume();
            ASSERT_TRUE(failed);
            EXPECT_EQ(TextAt(failed, L"//error_desc"), "Can't create volume");
        }
        // The 3D unit gives its frames back before the series goes.
        for (CVDataInstanceInfo* instance : instances)
            loader->GetMemoryManager()->ReleaseFrameUse(instance->GetFrameInfo(0)->GetMemoryKey());
        manager.current = &records.study;
    }
}

// No worker is started here: each refusal must come from the request itself, with its own code, 3
// for too little memory and 0 for a series that can't be used.
TEST_F(VolumeLoadingTest, MemoryBelowTheEstimateRefusesTheVolume)
{
    AddSeries("small");
    // The memory manager is 2 GiB over its budget: a deficit, which must not read as plenty.
    host.info.budget = 4.0;
    // The last figure, 6 GiB, stands against the budget of 4 set above. In unsigned 64-bit
    // arithmetic 4 GiB minus 6 GiB would wrap to a huge number, and the volume would wrongly be
    // let through.
    SetMachineMemory(16ull << 30, 8ull << 30, 1ull << 46, 6ull << 30);
    CLVolume* volume = nullptr;
    EXPECT_EQ(Request3D(&volume), 3);
    EXPECT_EQ(volume, nullptr);
    // Without a series, or with its study in hierarchical storage: nothing.
    SetMachineMemory(16ull << 30, 8ull << 30);
    CString caller(L"MPR_1");
    CString id(L"VOL1");
    void* none = nullptr;
    // Calls the loader directly, because the Request3D helper replaces a null series with the
    // fixture's own.
    EXPECT_EQ(loader->Request3D(nullptr, caller, id, &none, L"", L""), 0);
    records.study.ViewState().SetHSMStatus(1);
    // Memory is plentiful again at this point, so the 0 comes from the study's storage status and
    // not from the memory check.
    EXPECT_EQ(Request3D(&volume), 0);
}

} // namespace
