// Deleting the selected images from the archive through the view's command 183: the purge
// document xmllint reads, the archive's answers and the marks they leave, and the refusals
// that keep one image in every series.
#include "TestHost.h"
#include "StudyFixture.h"

#include "Ylvane/XMsgBox.h"
#include "api/framework/VParamIDGen.h"
#include "api/host/IXInfoFromServer.h"
#include "api/host/ModuleMessageRecord.h"
#include "api/host/ObjectIds.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/render3d/VDataUnit.h"
#include "testkit/TestKit.h"
#include "view2d/MLSupport/V2DMLSupport.h"
#include "view2d/V2DParam.h"
#include "view2d/V2DParamSet.h"
#include "view2d/V2DView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace deleteimagestest {

namespace fs = std::filesystem;

// Answers the archive queries with constants. The 42 is the one value the tests look for again, as
// user_key in the purge document; the other answers stay 0.
class Server : public IXInfoFromServer {
public:
    int GetUserID() override { return 42; }
    int IsMainDBCheck() override { return 0; }
    int IsCombineSeriesByDescription() override { return 0; }
    int GetJobOpenType() override { return 0; }
    int GetLocalJobFolder(CString&) override { return 0; }
    int IsFrameOfReferenceCompared() override { return 0; }
};

// Packs a parameter number and an image index into one id, so the same 10401 or 10492 can address
// different images of the set.
std::uint64_t Id(unsigned int param, int index) { return CVParamIDGen::GenID(L"2D", 0, param, index); }

// EXPECT is used because gtest's ASSERT macros need a void function; a failing tool is reported
// and its output still returned. Trailing newlines are cut so that a printed "2" and a newline
// compares equal to "2".
std::string Shell(const std::string& command)
{
    std::string out;
    EXPECT_EQ(testkit::RunTool(command, &out), 0) << command << out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class Deleting : public ::testing::Test {
protected:
    void SetUp() override
    {
        CV2DMLSupport::LoadStringTable();
        dir = fs::path(PELIDOR_TEST_TMP) / "delete_images";
        fs::create_directories(dir);
        host.objects[corbant::kGlobalInfoFromServer] = &server;
        host.studyList.onSend = [this](UINT id, void* data) {
            // Other messages get a plain 1 and are not counted, so purges and request reflect
            // message 1515 alone.
            if (id != 1515)
                return 1;
            auto* record = static_cast<ModuleMessageRecord*>(data);
            ++purges;
            request = plimsortest::Narrow(record->first->Getxml());
            // One response element per status, in list order: {"SUCCESS", "FAILED"} leaves two
            // nodes with FAILED last. An empty list leaves the answer without any response.
            for (const char* status : statuses) {
                IXMLDOMNodePtr response = AppendChildElement(record->second, L"response", CString(), 0);
                AppendChildElement(response, L"status", CString(status), 0);
            }
            // Returned after the responses are appended, so a row can combine a refusal of -1 with
            // a SUCCESS response.
            return sendAnswer;
        };
        // Every box is recorded, but only type 1 takes its answer from yes; the others get 1.
        CXMsgBox::SetAnswerHook([this](const CString& text, int type) {
            boxes.push_back(text);
            return type == 1 ? yes : 1;
        });
    }
    void TearDown() override
    {
        // The hook is static and captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        CXMsgBox::SetAnswerHook(nullptr);
        Close();
        CV2DMLSupport::UnloadStringTable();
    }
    // The set, then the unit, then the study it reads.
    void Close()
    {
        // The host holds raw pointers to the set and unit. They are cleared before the owners let
        // go, so nothing can reach freed objects through the relations.
        host.relations.parameter = nullptr;
        host.relations.data = nullptr;
        set.reset();
        unit.reset();
        study.reset();
    }
    // One series of that many images, instance keys "k0", "k1", ...
    void Open(int images)
    {
        // Lets one test open several studies in a row, as the table tests do for each row.
        Close();
        std::wstring xml = L"<series><series_instance_uid>7.1</series_instance_uid><series_key>S1</series_key>"
                           L"<modality>CT</modality>";
        // Keys count from 0 and image numbers from 1: with two images, k0 has image_no 1 and k1
        // has image_no 2.
        for (int i = 0; i < images; ++i)
            xml += L"<instance><sop_instance_uid>7.1." + std::to_wstring(i) + L"</sop_instance_uid><instance_key>k" +
                   std::to_wstring(i) + L"</instance_key><image_no>" + std::to_wstring(i + 1) +
                   L"</image_no><image_info>1|4|3|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
        xml += L"</series>";
        IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
        // A failed ASSERT leaves only this helper; the calling test carries on with whatever was
        // built so far.
        ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
        study = std::make_unique<plimsortest::Study>();
        study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"7.1"), CString(), 1, 1, -1);
        // The set below gets one parameter object per image. The counts must agree, because
        // Mark(i) reads the set and Instance(i) reads the unit with the same index.
        ASSERT_EQ(unit->GetNumOfInstance(), images);
        set = std::make_unique<CV2DParamSet>(0);
        for (int i = 0; i < images; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(10400, &valid, nullptr);
            set->AppendImage(image);
        }
        host.relations.SetParamSet(1, set.get(), 0);
        host.relations.data = unit.get();
    }
    // The whole study of two series in one unit: S1 of three images, S2 of two.
    void OpenStudy()
    {
        Close();
        study = std::make_unique<plimsortest::Study>();
        for (const auto& [uid, key, images] : {std::tuple{L"7.1", L"S1", 3}, std::tuple{L"7.2", L"S2", 2}}) {
            std::wstring xml = L"<series><series_instance_uid>" + std::wstring(uid) + L"</series_instance_uid><series_key>" +
                               key + L"</series_key><modality>CT</modality>";
            // The series key is put in front of the instance key, giving S1k0 to S1k2 and S2k0 to
            // S2k1, so a key alone tells which series an image belongs to.
            for (int i = 0; i < images; ++i)
                xml += L"<instance><sop_instance_uid>" + std::wstring(uid) + L"." + std::to_wstring(i) +
                       L"</sop_instance_uid><instance_key>" + key + L"k" + std::to_wstring(i) +
                       L"</instance_key><image_no>" + std::to_wstring(i + 1) +
                       L"</image_no><image_info>1|4|3|1|16|12|2|0|1|1\\1</image_info><frame_info>1</frame_info></instance>";
            xml += L"</series>";
            IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
            ASSERT_TRUE(document->loadXML(CString(xml.c_str())));
            study->CreateSeries(document->GetdocumentElement(), 0, 0, 0, 0);
        }
        // The uid matches neither series. The two asserts confirm the result the test relies on:
        // no single volume series, and all 3 + 2 = 5 instances in the unit.
        unit = std::make_unique<CVDataUnit>(study.get(), CString(L"no such series"), CString(), 1, 1, -1);
        ASSERT_EQ(unit->GetVolumeSeriesInfo(), nullptr);
        ASSERT_EQ(unit->GetNumOfInstance(), 5);
        set = std::make_unique<CV2DParamSet>(0);
        for (int i = 0; i < 5; ++i) {
            auto* image = new CV2DParam(i);
            int valid = 1;
            image->SetParam(10400, &valid, nullptr);
            set->AppendImage(image);
        }
        host.relations.SetParamSet(1, set.get(), 0);
        host.relations.data = unit.get();
    }
    // Goes from the frame to its parent instance, and gives an empty string when either is absent,
    // which matches no series prefix.
    CString KeyAt(int index)
    {
        CVDataFrameInfo* frame = unit->GetFrameInfo(static_cast<unsigned int>(index));
        return frame != nullptr && frame->GetParentInstance() != nullptr ? frame->GetParentInstance()->GetInstanceKey()
                                                                        : CString();
    }
    void Select(int index)
    {
        int on = 1;
        set->SetParam(Id(10401, index), &on, nullptr);
    }
    int Mark(int index)
    {
        // Starts at -1, so a GetParam that writes nothing fails against both 0 and 1 instead of
        // passing as "not deleted".
        int deleted = -1;
        set->GetImage(index)->GetParam(Id(10492, index), &deleted, nullptr);
        return deleted;
    }
    CVDataInstanceInfo* Instance(int index) { return unit->GetInstanceInfo(static_cast<unsigned int>(index)); }
    // Each call uses a new view that is gone on return, so what carries over between two commands
    // is the state in the set, the unit and the host.
    void Command183()
    {
        CV2DView view(0);
        view.CmdExcute(183);
    }
    std::string Query(const std::string& xpath)
    {
        const fs::path file = dir / "request.xml";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before xmllint opens it. The text is that of the latest purge, as each one overwrites
        // request.
        std::ofstream(file) << request;
        return Shell("xmllint --xpath " + testkit::Quote(xpath) + " " + testkit::Quote(file));
    }
    CString Text(UINT id) { return CV2DMLSupport::GetString(id); }

    plimsortest::Host host;
    Server server;
    fs::path dir;
    // Declared in order of dependence: members are destroyed in reverse, so even without Close the
    // set goes first, then the unit, then the study.
    std::unique_ptr<plimsortest::Study> study;
    std::unique_ptr<CVDataUnit> unit;
    std::unique_ptr<CV2DParamSet> set;
    std::vector<const char*> statuses;
    int sendAnswer = 1;
    int yes = 1;
    // Counts up over the whole test; Open does not reset it, so a test that checks it for each row
    // must set it to 0 itself.
    int purges = 0;
    std::string request;
    std::vector<CString> boxes;
};

} // namespace deleteimagestest

using deleteimagestest::Deleting;

TEST_F(Deleting, TwoImagesGoInOnePurgeRequestXmllintReads)
{
    Open(4);
    Select(1);
    Select(2);
    statuses = {"SUCCESS"};
    Command183();
    ASSERT_EQ(purges, 1);
    EXPECT_EQ(Query("count(/worklist/*)"), "2");
    EXPECT_EQ(Query("name(/worklist/*[1])"), "request_ex");
    EXPECT_EQ(Query("name(/worklist/*[2])"), "user");
    EXPECT_EQ(Query("string(/worklist/request_ex/@object)"), "COMMON");
    EXPECT_EQ(Query("string(/worklist/request_ex/@action)"), "BATCH");
    EXPECT_EQ(Query("count(//request)"), "1");
    EXPECT_EQ(Query("string(//request[@object='INSTANCE']/@action)"), "PURGE2");
    EXPECT_EQ(Query("name(//request/*[1])"), "message");
    // Both keys travel in the single request, joined by a bar, in index order.
    EXPECT_EQ(Query("string(//request/instance_key)"), "k1|k2");
    EXPECT_EQ(Query("string(/worklist/user/user_key)"), "42");
    EXPECT_EQ(Mark(0), 0);
    EXPECT_EQ(Mark(1), 1);
    EXPECT_EQ(Mark(2), 1);
    EXPECT_EQ(Instance(2)->IsDeletedImage(), 1);
    EXPECT_EQ(Instance(3)->IsDeletedImage(), 0);
    // A single box, the success text, shows that plain images are purged without a question first.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], Text(1106));
}

// Each row selects image 0 of three and varies only the archive's answer. With two responses the
// last decides: FAILED then SUCCESS marks the image, the reverse order does not. A return of -1
// outweighs even a SUCCESS response.
TEST_F(Deleting, OnlyASuccessfulLastAnswerMarksImages)
{
    const struct {
        const char* name;
        int sendAnswer;
        std::vector<const char*> statuses;
        int deleted;
        int box;  // 0: none
    } rows[] = {
        {"success", 1, {"SUCCESS"}, 1, 1106},
        {"failed", 1, {"FAILED"}, 0, 1107},
        {"success then failed", 1, {"SUCCESS", "FAILED"}, 0, 1107},
        {"failed then success", 1, {"FAILED", "SUCCESS"}, 1, 1106},
        {"cancelled", 1, {"DLG_CANCEL"}, 0, 0},
        {"no response", 1, {}, 0, 1107},
        {"study list refuses (-1)", -1, {}, 0, 1107},
        {"study list refuses with a response", -1, {"SUCCESS"}, 0, 1107},
    };
    for (const auto& row : rows) {
        Open(3);
        Select(0);
        boxes.clear();
        statuses = row.statuses;
        sendAnswer = row.sendAnswer;
        Command183();
        EXPECT_EQ(Mark(0), row.deleted) << row.name;
        EXPECT_EQ(Instance(0)->IsDeletedImage(), row.deleted) << row.name;
        EXPECT_EQ(Mark(1), 0) << row.name;
        // Cancelling is silent: no mark and no failure box, unlike a missing response, which
        // reports 1107.
        if (row.box == 0) {
            EXPECT_TRUE(boxes.empty()) << row.name;
        } else {
            ASSERT_EQ(boxes.size(), 1U) << row.name;
            EXPECT_EQ(boxes[0], Text(row.box)) << row.name;
        }
    }
}

// Images already deleted count as gone: with three images, selecting 0 and 1 while 2 is deleted
// would leave 3 - 2 - 1 = 0, so the command refuses. An empty selection has its own text, 1310.
TEST_F(Deleting, OneImageOfTheSeriesAlwaysStays)
{
    const struct {
        const char* name;
        int images;
        std::vector<int> selected;
        std::vector<int> alreadyDeleted;
        int box;
    } rows[] = {
        {"all selected", 3, {0, 1, 2}, {}, 1109},
        {"two images, one deleted", 2, {0}, {1}, 1109},
        {"the rest of the series selected", 3, {0, 1}, {2}, 1109},
        {"nothing selected", 3, {}, {}, 1310},
    };
    for (const auto& row : rows) {
        Open(row.images);
        for (int i : row.selected)
            Select(i);
        // Set directly on the data instance, not through the set, so the refusal has to take the
        // unit's state into account.
        for (int i : row.alreadyDeleted)
            Instance(i)->DeleteImage();
        boxes.clear();
        purges = 0;
        Command183();
        // The refusal comes before anything is sent, not as an answer from the archive.
        EXPECT_EQ(purges, 0) << row.name;
        ASSERT_EQ(boxes.size(), 1U) << row.name;
        EXPECT_EQ(boxes[0], Text(row.box)) << row.name;
        for (int i : row.selected)
            EXPECT_EQ(Mark(i), 0) << row.name;
    }
}

TEST_F(Deleting, KeyImagesPurgeTheirSeriesOnlyWhenTheUserAgrees)
{
    Open(3);
    Select(0);
    Instance(0)->Identity().SetKOState(2);
    Instance(0)->Identity().SetKOInstanceKey(L"ko1");
    statuses = {"SUCCESS"};
    // Makes the type 1 question return 0, which must stop the command before any request or mark.
    yes = 0;
    Command183();
    EXPECT_EQ(purges, 0);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], Text(1300));
    EXPECT_EQ(Mark(0), 0);
    boxes.clear();
    yes = 1;
    // The selection is not made again: it survives the declined question.
    Command183();
    ASSERT_EQ(purges, 1);
    // The agreed purge names the series by its key S1 instead of listing instances, yet the
    // selected image still ends up marked.
    EXPECT_EQ(Query("count(//request[@object='INSTANCE'])"), "0");
    EXPECT_EQ(Query("string(//request[@object='SERIES']/@action)"), "PURGE");
    EXPECT_EQ(Query("string(//request/series_key)"), "S1");
    EXPECT_EQ(Query("string(/worklist/user/user_key)"), "42");
    EXPECT_EQ(Mark(0), 1);
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1], Text(1106));
}

TEST_F(Deleting, WithoutADataUnitNothingIsAsked)
{
    Open(3);
    Select(0);
    // Only the host's link is dropped; the unit itself stays alive. The parameter is then set on
    // the set directly, without the view, and must return -1 with no box and no request.
    host.relations.data = nullptr;
    EXPECT_EQ(set->SetParam(deleteimagestest::Id(10492, 0), nullptr, nullptr), -1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(purges, 0);
}

TEST_F(Deleting, AcrossSeriesEverySeriesKeepsAnImage)
{
    OpenStudy();
    // The two images of S2, wherever the unit puts them.
    std::vector<int> second;
    for (int i = 0; i < 5; ++i)
        if (KeyAt(i).Left(2) == L"S2")
            second.push_back(i);
    // Also guards the uses of second[0] and second[1] below.
    ASSERT_EQ(second.size(), 2U);
    for (int i : second)
        Select(i);
    statuses = {"SUCCESS"};
    // Three images of S1 would remain, but S2 would be left with none: the rule is applied to each
    // series, not to the unit as a whole.
    Command183();
    EXPECT_EQ(purges, 0);
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0], Text(1109));
    // One of S2 and one of S1 may go.
    int on = 0;
    // Clears the selection of one S2 image, so that series keeps it.
    set->SetParam(deleteimagestest::Id(10401, second[1]), &on, nullptr);
    const int first = second[0] == 0 ? 1 : 0;
    Select(first);
    boxes.clear();
    Command183();
    ASSERT_EQ(purges, 1);
    // XPath string() takes the first matching node, so finding both keys here shows that images of
    // two series share one instance_key. Each is searched for separately, which leaves their order
    // open.
    const std::string keys = Query("string(//request/instance_key)");
    EXPECT_NE(keys.find(plimsortest::Narrow(KeyAt(first))), std::string::npos) << keys;
    EXPECT_NE(keys.find(plimsortest::Narrow(KeyAt(second[0]))), std::string::npos) << keys;
    EXPECT_EQ(Mark(second[0]), 1);
    EXPECT_EQ(Mark(first), 1);
    EXPECT_EQ(Mark(second[1]), 0);
}
