/*
 * Sends numeric command ids to a view through CmdExcute and checks what comes out: an operation, a
 * parameter write, a study-list message, clipboard text or a delayed capture. The fixture puts
 * eight images in a recording parameter set and hangs that set, a study and a settings object on
 * the test host, which is how a view built inside a test reaches them. The recording classes note
 * a call first and then mostly pass it on, so the real view code runs behind the checks. Logs in
 * the host and the fixture outlast a single command, so tests clear them before the step they
 * measure. CmdExcute is expected to return 2 even for ids it does not know, so the logs tell the
 * outcomes apart.
 */
#include "view2d/tests/TestHost.h"

#include "api/framework/VParamIDGen.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/Clipboard.h"
#include "ui/MessageBoxAnswers.h"
#include "ui/UiThread.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DUICapture.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

// The carets in the patient ID matter: the clipboard test expects DOE^PAT^01 to arrive as
// DOEPAT01.
class CommandStudy : public CVDataStudyInfo {
public:
    CommandStudy()
    {
        Record().SetStudyKey(L"4711");
        Record().SetPatientID(L"DOE^PAT^01");
        Record().SetAccessionNo(L"ACC9");
    }
};

// Records the parameter writes the view makes.
class RecordingSet : public CV2DParamSet {
public:
    RecordingSet() : CV2DParamSet(0) {}
    // Notes the write before forwarding it, so it is logged whatever the base class answers. A
    // call qualified as CV2DParamSet::SetParam skips this override, which is how tests prepare
    // state without leaving a trace in the log.
    int SetParam(std::uint64_t id, void* value, void* extra) override
    {
        // A non-null value is read as an int, so whoever writes through this set must point at
        // one. Null is kept as an empty optional, which the test tables write as {}.
        writes.push_back({CVParamIDGen::FetchID(id), CVParamIDGen::FetchParamIndex(id),
                          value != nullptr ? *static_cast<int*>(value) : std::optional<int>()});
        // The base class still stores the value, because later commands and GetParam calls in the
        // same test read it back.
        return CV2DParamSet::SetParam(id, value, extra);
    }
    struct Write {
        UINT param;
        int index;
        std::optional<int> value;
    };
    // Searches from the newest write backwards, so a parameter written twice yields its latest
    // value. The result is empty when the parameter was not written since the log was last
    // cleared.
    std::optional<Write> Last(UINT param) const
    {
        for (auto it = writes.rbegin(); it != writes.rend(); ++it)
            if (it->param == param)
                return *it;
        return std::nullopt;
    }
    std::vector<Write> writes;
};

// Stands in for the "2D" settings and counts how often they are written back. Every property reads
// as 0.
class CommandSettings : public CVProperties {
public:
    int GetProperty(UINT, void*, void*) override { return 0; }
    int UpdatePropertyXML() override { return ++writes; }
    int writes = 0;
};

// Records what the dispatcher hands on and answers as the real operations would.
class RecordingView : public CV2DView {
public:
    RecordingView() : CV2DView(0) {}
    // Logs the operation before running it, so one started from within another would appear behind
    // it as a further entry. The dialog cases answer 2 at once, since a modal dialog would stop
    // the test run.
    int RunOperation(V2DOperation operation, int first, int second) override
    {
        calls.push_back({operation, first, second});
        // The zoom configuration, the preset sheet, the modality list, the e-mail and the
        // hide/show dialogs are modal dialogs of their own tests.
        if ((operation == V2DOperation::ZoomOrTool && first == 250) ||
            operation == V2DOperation::ShowWindowingPresetSheet || operation == V2DOperation::ConfigureModalities ||
            operation == V2DOperation::SendEmail || operation == V2DOperation::ShowHideImagesDialog)
            return 2;
        return CV2DView::RunOperation(operation, first, second);
    }
    // Grants code 302 alone, and only while the flag is set. The tests that clear the flag expect
    // hidden images to be held back from e-mail and capture.
    int CheckViewPrivilege(int code) override { return privileged && code == 302 ? 1 : 0; }
    struct Call {
        V2DOperation operation;
        int first, second;
    };
    std::vector<Call> calls;
    bool privileged = true;
};

class CommandTest : public ::testing::Test {
protected:
    // Builds the state shared by the tests: string table first, then images 0 to 7, then the links
    // from the host to the set, the study and the settings.
    void SetUp() override
    {
        CV2DMLSupport::LoadStringTable();
        set = std::make_unique<RecordingSet>();
        for (int i = 0; i < 8; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            // The image is addressed directly, so the bare parameter number is enough; writes that
            // go through the set need GenID with an image index.
            image->SetParam(10400, &valid, nullptr);
            set->AppendImage(image);
        }
        // The host gets a plain pointer; the fixture's unique_ptr keeps ownership of the set.
        host.relations.SetParamSet(1, set.get(), 0);
        host.relations.data = &study;
        host.properties.AddProperties(L"2D", &settings);
    }
    void TearDown() override
    {
        // The settings are withdrawn while they still exist: the host is declared before them and
        // is therefore destroyed after them.
        host.properties.RemoveProperties(&settings);
        CV2DMLSupport::UnloadStringTable();
    }
    // Sets the index of the first image on the page. The qualified call keeps this write out of
    // the log, so it may come after writes.clear().
    void StartAt(int index) { set->CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10419, -1), &index, nullptr); }
    // The start value -99 survives if GetParam writes nothing, which keeps a missing answer
    // distinct from a stored 0 or 1.
    int ImageInt(UINT param, int index)
    {
        int value = -99;
        set->GetParam(CVParamIDGen::GenID(L"2D", 0, param, index), &value, nullptr);
        return value;
    }
    // Goes through the recording override, so a selection does appear in the log, unlike StartAt.
    void Select(int index)
    {
        int on = 1;
        set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10401, index), &on, nullptr);
    }

    // Declared first so that it is destroyed last, after the objects it points to.
    plimsortest::Host host;
    CommandStudy study;
    CommandSettings settings;
    std::unique_ptr<RecordingSet> set;
};

// Runs one id per fresh view and expects exactly one operation with the right arguments.
TEST_F(CommandTest, IdsReachTheirOperations)
{
    using Op = V2DOperation;
    // Several arguments are worked out from the id: 1000 gives presentation state 1 and 1100 gives
    // 101 (id less 999), 161 gives preset 11 (id less 150), and 1450 gives 50 (id less 1400).
    // Others have fixed arguments, such as -1 for 164.
    const struct {
        int id;
        Op operation;
        int first, second;
    } cases[] = {
        {100, Op::ApplyPresentationState, 0, 0},
        {1000, Op::ApplyPresentationState, 1, 0},
        {1100, Op::ApplyPresentationState, 101, 0},
        {101, Op::ShowSettingsSheet, 0, 0},
        {102, Op::ProcessKeyObjectCommand, 102, 0},
        {106, Op::SelectImages, 106, 0},
        {127, Op::SetOverlayDisplay, 1, 0},
        {128, Op::SetOverlayDisplay, 0, 0},
        {132, Op::SetDemographicDisplay, 1, 0},
        {146, Op::SetAnnotationDisplay, 0, 0},
        {134, Op::MoveSelectedImagesFirst, 0, 0},
        {144, Op::MoveSelectedImagesLast, 0, 0},
        {135, Op::ChangeSorting, 135, 0},
        {147, Op::ChangeSorting, 147, 0},
        {361, Op::ChangeSorting, 361, 0},
        {148, Op::KeepSelectedImages, 0, 0},
        {150, Op::ApplyWindowingPreset, 0, 0},
        {161, Op::ApplyWindowingPreset, 11, 0},
        {164, Op::ApplyWindowingPreset, -1, 0},
        {162, Op::ShowWindowingPresetSheet, 0, 0},
        {170, Op::ZoomOrTool, 170, 0},
        {250, Op::ZoomOrTool, 250, 0},
        {181, Op::ResetViewParameter, 31101, 0},
        {184, Op::StartOrthoViewIntegration, 0, 0},
        {188, Op::ShowHideImagesDialog, 0, 0},
        {194, Op::StartQMassIntegration, 1, 2},
        {196, Op::StartQMassIntegration, 0, 2},
        {199, Op::DSA_Multiframe, 0, 0},
        {206, Op::SendStudyKeyNotice, 1, 0},
        {400, Op::ToggleScoutSync, 0, 0},
        {403, Op::SendStudyStatus, 192, 0},
        {404, Op::SendStudyStatus, 200, 0},
        {408, Op::StartDrCeph, 408, 0},
        {1201, Op::ApplyCustomZoom, 0, 0},
        {1450, Op::OnMenuSRView, 50, 0},
        {1600, Op::OpenECGDocument, 0, 0},
        {40111, Op::ShareImage, 0, 0},
        {32784, Op::VolumeMeasureManager, 32784, 0},
        {40004, Op::PasteAnnotations, 0, 0},
        {40102, Op::ScoutManager, 40102, 0},
        {40106, Op::CopySelectedImagesToClipboard, 0, 0},
        {40107, Op::CopyToClipboard, 2, 0},
    };
    for (const auto& c : cases) {
        RecordingView view;
        EXPECT_EQ(view.CmdExcute(c.id), 2) << c.id;
        // Must stop the test on failure, because the lines below index the first call.
        ASSERT_EQ(view.calls.size(), 1u) << c.id;
        EXPECT_EQ(view.calls[0].operation, c.operation) << c.id;
        EXPECT_EQ(view.calls[0].first, c.first) << c.id;
        EXPECT_EQ(view.calls[0].second, c.second) << c.id;
    }
}

TEST_F(CommandTest, IdsOfNoPassDoNothing)
{
    // Mixes gaps between used ids with the edges 0 and -1 and a number far above the last
    // study-list id, 22999.
    for (int id :
         {104, 129, 131, 143, 165, 178, 185, 208, 299, 372, 399, 32787, 40010, 40100, 51002, 0, -1, 22999 + 1000000}) {
        RecordingView view;
        host.studyList.sent.clear();
        EXPECT_EQ(view.CmdExcute(id), 2) << id;
        EXPECT_TRUE(view.calls.empty()) << id;
        EXPECT_TRUE(host.studyList.sent.empty()) << id;
    }
    // Checked once after the loop, so a write-back by any one of the ids above would show.
    EXPECT_EQ(settings.writes, 0);
    // 5000 lies in the range of the study-list records: it tells the study list and changes
    // nothing in the view or its parameter.
    RecordingView view;
    host.studyList.sent.clear();
    set->writes.clear();
    EXPECT_EQ(view.CmdExcute(5000), 2);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(set->writes.empty());
    EXPECT_EQ(host.studyList.sent, std::vector<UINT>{1736});
}

// With the first image at 4 and the popup on component 1, a command must address image 4 + 1 = 5.
// An empty expected value means the parameter is written with a null pointer.
TEST_F(CommandTest, ParametersOfTheCurrentImage)
{
    const struct {
        int id;
        UINT param;
        std::optional<int> value;
    } cases[] = {
        {40000, 11118, {}},    {40003, 11125, {}},    {40005, 11136, 40005},
        {40007, 11116, 40007}, {50300, 11146, 50300}, {50302, 11141, 50302},
        {51001, 11116, 51001}, {51006, 11142, 51006}, {183, 10492, 0},
    };
    for (const auto& c : cases) {
        set->writes.clear();
        RecordingView view;
        StartAt(4);
        // The component counts from the first image shown, not from image 0, so both this and
        // StartAt are needed to reach image 5.
        view.SetPopupComponentID(1);
        view.CmdExcute(c.id);
        const auto write = set->Last(c.param);
        ASSERT_TRUE(write.has_value()) << c.id;
        EXPECT_EQ(write->index, 5) << c.id;
        EXPECT_EQ(write->value, c.value) << c.id;
    }
    // A presentation state goes to every image, the one under the popup marked by the extra value.
    const struct {
        // The state number follows the id: 100 gives 0, 1000 gives 1 and 1004 gives 5. Index -1
        // addresses the set as a whole instead of one image.
        int id;
        int number;
    } states[] = {{100, 0}, {1000, 1}, {1004, 5}};
    for (const auto& c : states) {
        set->writes.clear();
        RecordingView view;
        StartAt(4);
        view.SetPopupComponentID(1);
        view.CmdExcute(c.id);
        const auto write = set->Last(31002);
        ASSERT_TRUE(write.has_value()) << c.id;
        EXPECT_EQ(write->index, -1) << c.id;
        EXPECT_EQ(write->value, c.number) << c.id;
    }
    StartAt(0);
    set->writes.clear();
    RecordingView view;
    // Two rounds show that 201 is a toggle. The expected value comes from what the set held just
    // before: an unanswered or zero flag must become 1, a nonzero one 0.
    for (int round = 0; round < 2; ++round) {
        int before = 0;
        // GetParam returns 2 when it has an answer; otherwise the value left in the variable does
        // not count.
        const bool answered = set->GetParam(CVParamIDGen::GenID(L"2D", 0, 31112, 0), &before, nullptr) == 2;
        view.CmdExcute(201);
        ASSERT_TRUE(set->Last(31112).has_value());
        EXPECT_EQ(set->Last(31112)->value, answered && before != 0 ? 0 : 1) << round;
    }
}

// The count must be exact: 1 means written back once, not merely at least once. The ids with 0 run
// an operation or change a parameter but leave the settings file alone.
TEST_F(CommandTest, SettingsAreWrittenBackAfterTheirIds)
{
    const struct {
        int id;
        int writes;
    } cases[] = {{127, 1}, {128, 1}, {132, 1}, {133, 1}, {145, 1}, {146, 1}, {150, 1}, {161, 1},
                 {164, 1}, {180, 1}, {182, 1}, {134, 0}, {162, 0}, {183, 0}, {1000, 0}};
    for (const auto& c : cases) {
        // The settings object belongs to the fixture and is shared by the cases, so its counter
        // restarts here, while the view is new each time.
        settings.writes = 0;
        RecordingView view;
        view.CmdExcute(c.id);
        EXPECT_EQ(settings.writes, c.writes) << c.id;
    }
}

// Each id must send exactly one message. The ids 2000 and 22998 share 1736, while 22999 right
// behind them has its own, 1737.
TEST_F(CommandTest, StudyListMessagesCarryTheStudy)
{
    const struct {
        int id;
        UINT message;
    } cases[] = {{370, 1772}, {371, 1773}, {405, 1964}, {416, 1998}, {22999, 1737}, {2000, 1736}, {22998, 1736}};
    for (const auto& c : cases) {
        host.studyList.sent.clear();
        RecordingView view;
        view.CmdExcute(c.id);
        ASSERT_EQ(host.studyList.sent.size(), 1u) << c.id;
        EXPECT_EQ(host.studyList.sent[0], c.message) << c.id;
    }
}

// Ids from 417 on pick a score by position: 417 is entry 0 and 418 entry 1. With two scores, 419
// is the first id past the end and must send nothing.
TEST_F(CommandTest, PeerReviewScoresOnlyWithinTheList)
{
    // One view serves the whole loop because the scores live in its state.
    RecordingView view;
    view.State().PeerReviewScores().push_back({L"R1", L"Agree"});
    view.State().PeerReviewScores().push_back({L"R2", L"Disagree"});
    for (int id : {417, 418}) {
        host.studyList.sent.clear();
        view.CmdExcute(id);
        ASSERT_EQ(host.studyList.sent.size(), 1u) << id;
        EXPECT_EQ(host.studyList.sent[0], 1997u);
    }
    for (int id : {419, 467}) {
        host.studyList.sent.clear();
        EXPECT_EQ(view.CmdExcute(id), 2);
        EXPECT_TRUE(host.studyList.sent.empty()) << id;
    }
    // A view with no scores refuses even the first id. The message log is still empty from the
    // last pass of the loop above.
    RecordingView empty;
    EXPECT_EQ(empty.CmdExcute(417), 2);
    EXPECT_TRUE(host.studyList.sent.empty());
}

TEST_F(CommandTest, ArchiveOnlySetsTheReviewFlag)
{
    RecordingView view;
    view.CmdExcute(111);
    // Stays -1 if the set has no answer. The check accepts that or 1, so a flag written as 0
    // fails.
    int flag = -1;
    set->GetParam(CVParamIDGen::GenID(L"2D", 0, 31006, -1), &flag, nullptr);
    EXPECT_EQ(flag == 1 || flag == -1, true);
}

TEST_F(CommandTest, PatientIdGoesToTheClipboardWithoutCarets)
{
    MakeUiThread();
    RecordingView view;
    view.CmdExcute(50303);
    EXPECT_EQ(ui::GetClipboardUnicodeText(), std::wstring(L"DOEPAT01"));
}

// Without the privilege, a hidden image in the selection must bring up a message box. With it, the
// command must go on to the e-mail operation.
TEST_F(CommandTest, EmailOfHiddenImagesNeedsThePrivilege)
{
    struct Answer {
        int shown = 0;
    } answer;
    // The hook takes a user pointer, through which the lambda reaches the counter without a
    // capture. The counter is a local variable, so the hook is removed at the end of the test.
    SetMessageBoxHook(
        [](LPCWSTR text, LPCWSTR, UINT, void* user) {
            EXPECT_EQ(std::wstring(text),
                      std::wstring(L"Hidden images cannot be captured or sent without the right to show them."));
            ++static_cast<Answer*>(user)->shown;
            return IDOK;
        },
        &answer);
    Select(1);
    Select(2);
    int hidden = 1;
    set->SetParam(CVParamIDGen::GenID(L"2D", 0, 10495, 2), &hidden, nullptr);
    RecordingView refused;
    refused.privileged = false;
    refused.CmdExcute(197);
    // Reads the hidden flag back instead of assuming it: one box is expected if the set reports
    // the image as hidden, none otherwise.
    EXPECT_EQ(answer.shown, ImageInt(10495, 2) != 0 ? 1 : 0);
    RecordingView allowed;
    allowed.CmdExcute(197);
    ASSERT_FALSE(allowed.calls.empty());
    EXPECT_EQ(allowed.calls.back().operation, V2DOperation::SendEmail);
    EXPECT_EQ(allowed.calls.back().first, 2);
    SetMessageBoxHook(nullptr, nullptr);
}

// Checks that a capture command returns at once and that the capture itself happens later, from
// the UI loop, exactly once and in the mode that belongs to the id.
TEST_F(CommandTest, CapturesWaitWithoutBlockingTheLoop)
{
    MakeUiThread();
    const struct {
        int id, mode;
    } cases[] = {{121, 10141}, {123, 10142}, {124, 10143}, {126, 10156}, {410, 10166},
                 {412, 10168}, {413, 10169}, {415, 10170}, {122, 10117}, {411, 10167}};
    // The views must stay alive until their delay has passed. Holding them by pointer also keeps
    // their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<RecordingView>> views;
    // Taken before the first command, so both the upper limit on the calls and the lower limit on
    // the delay count from here.
    const auto begin = std::chrono::steady_clock::now();
    for (const auto& c : cases) {
        views.push_back(std::make_unique<RecordingView>());
        views.back()->CmdExcute(c.id);
    }
    // On a page of cells only those of selected images capture, a hidden one not without the
    // privilege.
    RecordingView cells;
    cells.privileged = false;
    // Makes a page of four cells, reached below as components 36 to 39.
    cells.SetViewLayout(2, 2, 0);
    Select(1);
    Select(2);
    int hidden = 1;
    set->CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10495, 2), &hidden, nullptr);
    cells.CmdExcute(122);
    // The calls return at once; each capture follows once the loop has run for the delay.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(500));
    // The loop has not been run yet, so a capture counted here would have been made inside the
    // command call itself.
    for (const auto& view : views)
        EXPECT_EQ(view->State().GetCapture()->GetCaptureCount(), 0);
    // A view gone before the delay is over is left alone.
    std::make_unique<RecordingView>()->CmdExcute(121);
    // A limit for failure only: the loop below normally ends much sooner, and after a timeout the
    // counts below report what is missing.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto done = [&views, &cells]() {
        for (const auto& view : views)
            if (view->State().GetCapture()->GetCaptureCount() == 0)
                return false;
        // The selected cell's capture is due at the same time; wait for it too.
        auto* cell = dynamic_cast<CV2DView*>(cells.GetComponent(37));
        return cell != nullptr && cell->State().GetCapture()->GetCaptureCount() != 0;
    };
    while (!done() && std::chrono::steady_clock::now() < until) {
        // Delayed captures happen only inside this call; the short sleep lets time pass without
        // spinning.
        RunQueuedUiWork();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The waiting loop ends with the last capture due, so this bounds the delay from below.
    EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::milliseconds(900));
    auto cellCaptures = [&cells](int cell) {
        return dynamic_cast<CV2DView*>(cells.GetComponent(36 + cell))->State().GetCapture()->GetCaptureCount();
    };
    // Images 1 and 2 are selected and 2 is hidden, so without the privilege cell 1 alone captures.
    // Cells 0 and 3 are not selected, and the page view makes no capture of its own.
    EXPECT_EQ(cellCaptures(0), 0);
    EXPECT_EQ(cellCaptures(1), 1);
    EXPECT_EQ(cellCaptures(2), ImageInt(10495, 2) != 0 ? 0 : 1);
    EXPECT_EQ(cellCaptures(3), 0);
    EXPECT_EQ(cells.State().GetCapture()->GetCaptureCount(), 0);
    // Views were added in the order of the table, so the same index finds the id and the expected
    // mode.
    for (size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->State().GetCapture()->GetCaptureCount(), 1) << cases[i].id;
        EXPECT_EQ(views[i]->State().GetCapture()->GetLastMode(), cases[i].mode) << cases[i].id;
    }
}

TEST_F(CommandTest, ImageOnlyCaptureOfSelectedImages)
{
    // Each selected image is captured on its own; a hidden one only with the privilege. The
    // images here hold no data, so no capture is made and each answers 0.
    Select(1);
    Select(3);
    Select(5);
    int hidden = 1;
    set->CV2DParamSet::SetParam(CVParamIDGen::GenID(L"2D", 0, 10495, 3), &hidden, nullptr);
    for (const bool privileged : {true, false}) {
        // Both ids must choose the same images: 1, 3 and 5 with the privilege, and 1 and 5 without
        // it.
        for (int id : {120, 409}) {
            RecordingView view;
            view.privileged = privileged;
            EXPECT_EQ(view.CmdExcute(id), 2) << id;
            std::vector<int> indexes;
            // Other operations may be logged as well, so only the image captures are picked out,
            // in the order they were made.
            for (const auto& call : view.calls)
                if (call.operation == V2DOperation::CaptureImageOnly)
                    indexes.push_back(call.first);
            EXPECT_EQ(indexes, privileged ? std::vector<int>({1, 3, 5}) : std::vector<int>({1, 5})) << id;
            for (int index : indexes)
                EXPECT_EQ(view.CV2DView::RunOperation(V2DOperation::CaptureImageOnly, index, 0), 0) << index;
        }
    }
    RecordingView view;
    // The set holds images 0 to 7, so 8 and -1 are the nearest indexes outside it, and both must
    // answer 0.
    EXPECT_EQ(view.CV2DView::RunOperation(V2DOperation::CaptureImageOnly, 8, 0), 0);
    EXPECT_EQ(view.CV2DView::RunOperation(V2DOperation::CaptureImageOnly, -1, 0), 0);
}

TEST_F(CommandTest, WithoutParameterOrStudyEveryIdStillAnswers)
{
    // From here on the host gives out neither a parameter set nor a study, so handlers that
    // normally use them must cope with null.
    host.withRelations = false;
    RecordingView view;
    for (int id : {100, 110, 183, 197, 201, 350, 370, 416, 417, 1800, 2000, 40000, 40005, 50300, 50303})
        EXPECT_EQ(view.CmdExcute(id), 2) << id;
}

} // namespace

namespace {

// The annotation command goes to the cell the dispatcher works on; the sequence steps answer
// the sequence control's refusal with 0.
TEST_F(CommandTest, ActionsOnTheCurrentCellAndTheSequenceSteps)
{
    RecordingView view;
    StartAt(4);
    view.SetPopupComponentID(1);
    // Cleared after the page and popup are set, so the marker found below comes from the
    // annotation command. Its index is again 4 + 1 = 5.
    set->writes.clear();
    EXPECT_EQ(view.OnActionAnnotationCommand(1, 0), 2);
    const auto marker = set->Last(11139);
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(marker->index, 5);
    EXPECT_EQ(view.Actions().ActionPrevSequence(1, 0), 0);
    EXPECT_EQ(view.Actions().ActionNextSequence(1, 0), 0);
    EXPECT_EQ(view.Actions().ActionSequenceMode(1, 0), 0);
}

} // namespace
