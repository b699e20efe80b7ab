// Subtraction of a multiframe image: the dialog's pre-fill from mask attributes that pydicom
// writes, the reference's tokens, and the parameters the view sets for a choice.
#include "view2d/tests/StudyFixture.h"
#include "view2d/tests/TestHost.h"

#include "Ambrel/DcmObject.h"
#include "api/framework/VParamIDGen.h"
#include "api/framework/tests/DcmTestSession.h"
#include "api/host/IVLoader.h"
#include "api/host/ObjectIds.h"
#include "api/render2d/VWnd.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "ui/UiThread.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DMaskFrameWait.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"
#include "view2d/VDlg2DSubtract.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace subtractiontest {

namespace fs = std::filesystem;

// Hands the image's header over as the loader does.
class MaskHeaderLoader : public IVLoader {
public:
    // Answers only the header request, and only while a header is set. Everything else returns 0
    // with *result untouched, so a null header makes the view see an image without one.
    int Request(int code, void*, CString&, CString&, void** result, int, int, int) override
    {
        if (code != corbant::kLoaderRequestHeader || header == nullptr)
            return 0;
        *result = header;
        return corbant::kLoaderHeaderDelivered;
    }
    int ReleaseRequest(int, void**, CString*, int) override { return 1; }
    // Borrowed, not owned: the tests point it at a CDcmObject on their own stack, which has to
    // live through every DSA_Multiframe call.
    CDcmObject* header = nullptr;
};

// The image's frame count and mask state as the parameters answer them; every subtraction
// parameter set is recorded as "id value [extra]".
class SubtractionSet : public CV2DParamSet {
public:
    SubtractionSet() : CV2DParamSet(0) {}
    int GetParam(std::uint64_t id, void* value, void* extra) override
    {
        // The id is packed, so the parameter number is fetched out of it before comparing. The
        // answers come from the two fields below, whatever was set before.
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == 10407 || param == 31107) {
            *static_cast<int*>(value) = param == 10407 ? frames : maskOn;
            return 2;
        }
        return CV2DParamSet::GetParam(id, value, extra);
    }
    // The listed parameters are recorded and go no further: setting 31107 does not change maskOn,
    // so a test decides the mask state itself. For example, 31109 with the values 2 and -1 and an
    // extra of 1 is recorded as "31109 2,-1 1". Other parameters go on to the base class.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        const unsigned int param = CVParamIDGen::FetchID(id);
        if (param == 31108 || param == 10406 || param == 31061 || param == 31060 || param == 31107 || param == 31109 ||
            param == 31120) {
            const int* in = static_cast<const int*>(value);
            std::string call = std::to_string(param);
            if (in != nullptr)
                call += " " + std::to_string(in[0]);
            // 31109 is read as two ints, so its caller must pass an array of at least two.
            if (param == 31109 && in != nullptr)
                call += "," + std::to_string(in[1]);
            // The extra of 31061 is left out of the record, so no expectation depends on it.
            if (extra != nullptr && param != 31061)
                call += " " + std::to_string(*static_cast<const int*>(extra));
            calls.push_back(call);
            return 2;
        }
        return CV2DParamSet::SetParam(id, value, extra);
    }
    int frames = 4;
    int maskOn = 0;
    std::vector<std::string> calls;
};

// The dialog as the user leaves it, and each mask frame's wait as the test decides.
class SubtractView : public CV2DView {
public:
    SubtractView() : CV2DView(0) {}
    // Stands in for the modal dialog. A confirmed run always leaves the same shift and range, so
    // cases differ only by their reference text; a cancelled one returns before any of the choices
    // are written.
    INT_PTR RunSubtractDialog(CVDlg2DSubtract& dialog) override
    {
        ++dialogs;
        // Read before SetReference below overwrites it; this is the text the view itself put into
        // the dialog.
        prefilled = plimsortest::Narrow(dialog.GetReference());
        if (!ok)
            return IDCANCEL;
        dialog.SetReference(CString(reference.c_str()));
        dialog.SetShift(2, -1);
        dialog.SetRange(2, 3);
        dialog.SetNegative(1);
        return IDOK;
    }
    // Each wait takes one outcome off the front of the queue, and an empty queue means Ready. The
    // frame is noted first, so a wait that times out or is stopped still shows up in waited.
    MaskWaitOutcome WaitForMaskFrame(int, int frame) override
    {
        waited.push_back(frame);
        if (outcomes.empty())
            return MaskWaitOutcome::Ready;
        const MaskWaitOutcome next = outcomes.front();
        outcomes.pop_front();
        return next;
    }
    bool ok = true;
    std::string reference;
    std::string prefilled;
    int dialogs = 0;
    std::vector<int> waited;
    std::deque<MaskWaitOutcome> outcomes;
};

// Wires a four-frame XA study, a recording parameter set and a header loader into the test host,
// with a real window as the pane. The host gets plain pointers to the fixture's members, so
// TearDown takes the data unit and the window back out before those members are destroyed.
class SubtractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeUiThread();
        CV2DMLSupport::LoadStringTable();
        // A fatal failure here skips the rest of SetUp and the test body, but TearDown still runs,
        // with no windows created.
        ASSERT_TRUE(session.Started());
        dir = fs::path(PELIDOR_TEST_TMP) / "subtraction";
        // Clears scripts and headers of an earlier run, so a header that Python fails to write
        // cannot be mistaken for a fresh one.
        fs::remove_all(dir);
        fs::create_directories(dir);
        study = plimsortest::MakeStudy(1, L"XA", nullptr, L"1|4|3|1|16|12|2|0|1|1\\1", 4);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        auto* image = new CV2DParam(0);
        int valid = 1;
        image->SetParam(CVParamIDGen::GenID(L"2D", 0, 10400, 0), &valid, nullptr);
        set.AppendImage(image);
        host.relations.SetParamSet(1, &set, 0);
        host.relations.data = unit.get();
        host.relations.paneWindow = &window;
        host.objects[corbant::kViewerLoader] = static_cast<IVLoader*>(&loader);
        parent.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr);
        window.Create(nullptr, L"view", WS_VISIBLE, CRect(0, 0, 100, 100), &parent, 77);
    }
    void TearDown() override
    {
        // The child goes before its parent, since destroying the parent would take the child
        // window with it.
        window.DestroyWindow();
        parent.DestroyWindow();
        host.relations.data = nullptr;
        host.relations.paneWindow = nullptr;
        set.RemoveAllComponent();
    }
    // An XA header by pydicom; mask holds Python statements on the sequence item `m`, or
    // is empty for none.
    bool Header(CDcmObject& header, const std::string& name, const std::string& mask)
    {
        // Script and output share the case's name, so the cases of a table do not overwrite each
        // other's files.
        const fs::path script = dir / (name + ".py");
        const fs::path file = dir / (name + ".dcm");
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before Python runs it. The caller's mask text lands between the
        // creation of `m` and its wrapping in the sequence, and has to be valid unindented Python.
        std::ofstream(script)
            << "import sys\nfrom pydicom.dataset import Dataset, FileMetaDataset\n"
               "from pydicom.sequence import Sequence\nfrom pydicom.uid import ExplicitVRLittleEndian\n"
               "ds = Dataset()\nds.file_meta = FileMetaDataset()\n"
               "ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian\n"
               "ds.file_meta.MediaStorageSOPClassUID = '1.2.840.10008.5.1.4.1.1.12.1'\n"
               "ds.file_meta.MediaStorageSOPInstanceUID = '7.1.0'\n"
               "ds.SOPClassUID = '1.2.840.10008.5.1.4.1.1.12.1'\nds.SOPInstanceUID = '7.1.0'\n"
               "ds.Modality = 'XA'\nds.NumberOfFrames = 4\n"
            << (mask.empty() ? ""
                             : "m = Dataset()\nm.MaskOperation = 'AVG_SUB'\n" + mask +
                                   "\nds.MaskSubtractionSequence = Sequence([m])\n")
            << "ds.is_little_endian = True\nds.is_implicit_VR = False\nds.save_as(sys.argv[1], write_like_original=False)\n";
        if (testkit::RunPython(script.string() + " " + file.string()) != 0)
            return false;
        auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
        return app != nullptr && header.Open(CString(file.wstring().c_str())) == DCM_SUCCESS &&
               header.ReadFile(*app) == DCM_SUCCESS;
    }

    // Members are destroyed in reverse order, so the data unit goes before the study it was built
    // on, and the session outlasts them all.
    DcmTestSession session{L"PLIMSOR_TEST"};
    plimsortest::Host host;
    fs::path dir;
    MaskHeaderLoader loader;
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> unit;
    SubtractionSet set;
    SubtractView view;
    CWnd parent;
    CVWnd window;
};

} // namespace subtractiontest

using subtractiontest::SubtractionTest;

TEST_F(SubtractionTest, TheDialogIsPrefilledFromTheFirstMaskItem)
{
    // Fractional shifts are cut toward zero: 1.75 gives 1 and -2.5 gives -2. A lone shift value
    // sets X and leaves Y at 0, and a lone range value sets the start while the end becomes the
    // frame count, so [3] of four frames reads 3 to 4. Without mask frame numbers the reference is
    // "1".
    const struct {
        const char* name;
        const char* mask;
        const char* reference;
        int shiftX, shiftY, start, end;
    } cases[] = {
        {"whole", "m.MaskFrameNumbers = [2, 3]\nm.MaskSubPixelShift = [1.75, -2.5]\nm.ApplicableFrameRange = [2, 4]",
         "2,3", 1, -2, 2, 4},
        {"frames_only", "m.MaskFrameNumbers = 4", "4", 0, 0, 1, 4},
        {"one_shift_one_range", "m.MaskSubPixelShift = [3.0]\nm.ApplicableFrameRange = [3]", "1", 3, 0, 3, 4},
        {"no_sequence", "", "1", 0, 0, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDcmObject header;
        ASSERT_TRUE(Header(header, c.name, c.mask));
        CVDlg2DSubtract dialog;
        EXPECT_EQ(plimsortest::Narrow(dialog.GetReference()), "0");
        // Set to 1 first, so that the 0 expected below proves the pre-fill resets it.
        dialog.SetNegative(1);
        dialog.PrefillFromHeader(&header, 4);
        EXPECT_EQ(plimsortest::Narrow(dialog.GetReference()), c.reference);
        EXPECT_EQ(dialog.GetShiftX(), c.shiftX);
        EXPECT_EQ(dialog.GetShiftY(), c.shiftY);
        EXPECT_EQ(dialog.GetRangeStart(), c.start);
        EXPECT_EQ(dialog.GetRangeEnd(), c.end);
        EXPECT_EQ(dialog.GetNegative(), 0);
    }
}

TEST_F(SubtractionTest, ReferenceTokensReadAsNumbersAndNeverCrash)
{
    // Empty tokens are dropped, while text that is no number, or one too big for an int, reads as
    // 0. Thus "a,,-3,999" gives 0, -3 and 999: the range is not checked here but when the view
    // applies the frames.
    const struct {
        const wchar_t* text;
        std::vector<int> frames;
    } cases[] = {
        {L"2,5", {2, 5}},
        {L"3", {3}},
        {L"3,", {3}},
        {L"", {}},
        {L"a,,-3,999", {0, -3, 999}},
        {L"99999999999999999999", {0}},
        {L" 2, 4", {2, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVDlg2DSubtract::ReferenceFrames(c.text), c.frames) << plimsortest::Narrow(c.text);
}

TEST_F(SubtractionTest, TheChosenMaskFramesShiftAndRangeReachTheImage)
{
    CDcmObject header;
    ASSERT_TRUE(Header(header, "plain", ""));
    loader.header = &header;
    // Every confirmed choice ends with these four calls, even when no mask frame was usable.
    const std::vector<std::string> applied = {"31109 2,-1 1", "31120 2 3", "31108 0", "31061 0"};
    auto with = [&](std::vector<std::string> head) {
        head.insert(head.end(), applied.begin(), applied.end());
        return head;
    };
    // References count from 1, frames from 0: "1,4" waits for 0 and 3. Each frame is set through
    // 31061, and 31107 follows only if its wait was Ready, with the number of frames already in
    // the mask as extra. In "1,2" the first frame times out, so the second still joins with extra
    // 0. In "1,2,3" the stop at frame 1 means frame 2 is never waited for.
    const struct {
        const char* reference;
        std::deque<MaskWaitOutcome> outcomes;
        std::vector<int> waited;
        std::vector<std::string> calls;
    } cases[] = {
        // Frame 5 of four is skipped: frame 2 alone is the mask.
        {"2,5", {}, {1}, with({"31108 1", "10406 0", "31061 1", "31107 1 0"})},
        {"3", {}, {2}, with({"31108 1", "10406 0", "31061 2", "31107 1 0"})},
        // Frames join the mask in order, each counted by those already in it.
        {"1,4", {}, {0, 3}, with({"31108 1", "10406 0", "31061 0", "31107 1 0", "31061 3", "31107 1 1"})},
        // No mask, still the shift and the range.
        {"", {}, {}, with({"31108 1", "10406 0"})},
        {"a,,-3,999", {}, {}, with({"31108 1", "10406 0"})},
        // A frame that never came is given up; Escape ends the mask with the frames in it.
        {"1,2", {MaskWaitOutcome::TimedOut}, {0, 1}, with({"31108 1", "10406 0", "31061 0", "31061 1", "31107 1 0"})},
        {"1,2,3",
         {MaskWaitOutcome::Ready, MaskWaitOutcome::Stopped},
         {0, 1},
         with({"31108 1", "10406 0", "31061 0", "31107 1 0", "31061 1"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        // One view and one set serve all cases, so whatever the previous case recorded or queued
        // is replaced first.
        set.calls.clear();
        view.reference = c.reference;
        view.outcomes = c.outcomes;
        view.waited.clear();
        EXPECT_EQ(view.DSA_Multiframe(), 1);
        // The "plain" header has no mask sequence, so each dialog opens with "1", not with the
        // reference of the case before.
        EXPECT_EQ(view.prefilled, "1");
        EXPECT_EQ(view.waited, c.waited);
        EXPECT_EQ(set.calls, c.calls);
    }
}

TEST_F(SubtractionTest, CancelOrASubtractedImageSwitchesOffAndSingleFramesAreLeftAlone)
{
    CDcmObject header;
    ASSERT_TRUE(Header(header, "plain", ""));
    loader.header = &header;
    // Cancelling and calling the command on an already subtracted image must produce these same
    // four calls.
    const std::vector<std::string> off = {"31108 1", "31107 0", "31108 0", "31060 0 0"};
    view.ok = false;
    EXPECT_EQ(view.DSA_Multiframe(), 1);
    EXPECT_EQ(set.calls, off);
    EXPECT_EQ(view.dialogs, 1);

    set.calls.clear();
    set.maskOn = 1;
    // With ok true again, a dialog opened by mistake would record the shift and range calls and
    // fail the comparison.
    view.ok = true;
    EXPECT_EQ(view.DSA_Multiframe(), 1);
    EXPECT_EQ(set.calls, off);
    EXPECT_EQ(view.dialogs, 1) << "switching off asks nothing";

    set.calls.clear();
    set.maskOn = 0;
    // Without a header the command returns 0 before it sets a recorded parameter.
    loader.header = nullptr;
    EXPECT_EQ(view.DSA_Multiframe(), 0);
    EXPECT_TRUE(set.calls.empty());

    // The header is back, so the next 0 comes from the single-frame data unit and not from a
    // missing header; set.frames still answers 4.
    loader.header = &header;
    // A study of its own: the fixture's data unit still reads the four-frame study's series.
    const auto singleStudy = plimsortest::MakeStudy(1, L"XA");
    auto single = std::make_unique<CVDataUnit>(singleStudy.get(), CString(L"7.1"), CString(), 1, 1, -1);
    host.relations.data = single.get();
    EXPECT_EQ(view.DSA_Multiframe(), 0);
    EXPECT_TRUE(set.calls.empty());
    EXPECT_EQ(view.dialogs, 1);
    // The host held a plain pointer to the local unit, so the fixture's own is put back before
    // that one is destroyed.
    host.relations.data = unit.get();
}

TEST(MaskFrameWait, ReadyStopsTimesOutAndEndsForAGoneOwner)
{
    MakeUiThread();
    int asked = 0;
    CV2DMaskFrameWait atOnce([&] { return ++asked > 0; });
    EXPECT_EQ(atOnce.Run(), MaskWaitOutcome::Ready);
    asked = 0;
    // False twice, then true: the count of exactly 3 shows that the condition is asked again until
    // it holds and not after.
    CV2DMaskFrameWait later([&] { return ++asked >= 3; });
    EXPECT_EQ(later.Run(), MaskWaitOutcome::Ready);
    EXPECT_EQ(asked, 3);
    // The second argument limits the wait, so a condition that never holds ends in TimedOut.
    CV2DMaskFrameWait never([] { return false; }, 2);
    EXPECT_EQ(never.Run(), MaskWaitOutcome::TimedOut);
    // The condition has to stop the very wait that asks it, so it goes through a pointer that is
    // set after construction and before Run. It returns false, leaving Stop as the only way to end
    // as Stopped.
    CV2DMaskFrameWait* running = nullptr;
    CV2DMaskFrameWait stopped([&] {
        running->Stop();
        return false;
    });
    running = &stopped;
    EXPECT_EQ(stopped.Run(), MaskWaitOutcome::Stopped);
}
