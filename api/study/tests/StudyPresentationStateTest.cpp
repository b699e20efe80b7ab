// The study's presentation states linked to the frames they name, its saved viewing state and
// its key images. The image and the state are made by pydicom and dcmpsmk and checked by
// dciodvfy; dcmdump reads the state back after the links were built.
#include "StudyTestKit.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "api/framework/CorbantEntry.h"
#include "api/host/XmlHelpers.h"
#include "api/instance/VDataFrameInfo.h"
#include "api/instance/VDataInstanceInfo.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "testkit/PythonServer.h"
#include "testkit/TestKit.h"
#include "xml/MsXml.h"
#include "xml/XMLDOMNodeList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace studypresentationstatetest {

namespace fs = std::filesystem;

const std::wstring kRoot = L"1.2.826.0.1.3680043.10.1437.65.";

IXMLDOMNodePtr SeriesElement(const std::wstring& uid, const std::wstring& modality,
                             const std::vector<std::pair<std::wstring, int>>& instances)
{
    std::wstring xml = L"<series><series_instance_uid>" + uid + L"</series_instance_uid><modality>" + modality +
                       L"</modality>";
    for (const auto& [sop, frames] : instances) {
        xml += L"<instance><sop_instance_uid>" + sop + L"</sop_instance_uid>";
        for (int f = 0; f < frames; ++f)
            xml += L"<frame_info>" + std::to_wstring(f + 1) + L"</frame_info>";
        xml += L"</instance>";
    }
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(CString((xml + L"</series>").c_str())), VARIANT_TRUE);
    return document->GetdocumentElement();
}

// A study whose image list the tests fill directly, whatever the modality.
class Study : public CVDataStudyInfo {
public:
    CVDataSeriesInfo* AddImageSeries(const std::wstring& uid, const std::wstring& modality,
                                     const std::vector<std::pair<std::wstring, int>>& instances)
    {
        return Series().AppendToList(
            0, std::make_unique<CVDataSeriesInfo>(SeriesElement(uid, modality, instances), this, 0, CString(), 0));
    }
    void SetKey(const CString& key) { Record().SetStudyKey(key); }
};

std::string Fixture(const std::string& arguments)
{
    std::string output;
    const fs::path script = fs::path(PELIDOR_TEST_DATA) / "gsps_fixture.py";
    EXPECT_EQ(testkit::RunPython(testkit::Quote(script) + " " + arguments, &output), 0) << output;
    return output;
}

int ErrorCount(const fs::path& file)
{
    std::string report;
    testkit::RunTool("dciodvfy " + testkit::Quote(file) + " 2>&1", &report);
    int errors = 0;
    for (size_t at = report.find("Error"); at != std::string::npos; at = report.find("Error", at + 1))
        ++errors;
    return errors;
}

// The state named frame number `frame` of the three-frame image.
fs::path MakeState(const fs::path& folder, const fs::path& image, int frame)
{
    const fs::path state = folder / ("pr" + std::to_string(frame) + ".dcm");
    EXPECT_EQ(testkit::RunTool("dcmpsmk " + testkit::Quote(image) + " " + testkit::Quote(state)), 0);
    Fixture("frame " + testkit::Quote(state) + " " + std::to_string(frame));
    return state;
}

int LinkCount(CVDataInstanceInfo* instance, int frameKey)
{
    int count = 0;
    instance->ViewState().GetGSPSLink(frameKey, nullptr, count);
    return count;
}

TEST(StudyPresentationStateTest, AStateForOneFrameLinksThatFrameAndStaysAsLoaded)
{
    studytest::Session session;
    ASSERT_TRUE(session.Started());
    auto* app = static_cast<CDcmApp*>(GetGlobalObjectAPI(corbant::kGlobalDcmApp));
    const fs::path folder = studytest::Scratch("study_gsps");
    const fs::path image = folder / "image.dcm";
    Fixture("image " + testkit::Quote(image));
    const fs::path state = MakeState(folder, image, 2);
    const fs::path beyond = MakeState(folder, image, 7);
    ASSERT_EQ(ErrorCount(image), 0);
    ASSERT_EQ(ErrorCount(state), 0);

    Study study;
    CVDataInstanceInfo* frames = study.AddImageSeries(kRoot + L"2", L"OT", {{kRoot + L"3", 3}})->GetInstanceInfo(0);
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->GetFrameCount(), 3);
    CDcmObject loaded;
    ASSERT_EQ(loaded.Open(CString(state.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(loaded.ReadFile(*app), DCM_SUCCESS);
    EXPECT_EQ(study.AddGSPS(&loaded), 2);
    EXPECT_EQ(study.GetGSPS(0), &loaded);
    EXPECT_EQ(LinkCount(frames, 1), 1) << "frame 2 carries the link";
    EXPECT_EQ(LinkCount(frames, 0), 0);
    EXPECT_EQ(LinkCount(frames, 2), 0);
    CDcmObject* linked = nullptr;
    int count = 0;
    frames->ViewState().GetGSPSLink(1, &linked, count);
    EXPECT_EQ(linked, &loaded);

    // The frame numbers stay in the object as it was loaded.
    const fs::path kept = folder / "kept.dcm";
    ASSERT_EQ(loaded.RenameFile(CString(kept.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(loaded.WriteFile(*app), DCM_SUCCESS);
    EXPECT_EQ(testkit::DcmdumpValue(kept, "0008,1160"), "2");

    // A frame beyond the instance and a state without any references link nothing.
    CDcmObject outside;
    ASSERT_EQ(outside.Open(CString(beyond.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(outside.ReadFile(*app), DCM_SUCCESS);
    EXPECT_EQ(study.AddGSPS(&outside), 2);
    const fs::path bare = folder / "bare.dcm";
    ASSERT_TRUE(studytest::MakeDicom(bare, {"(0008,0016) UI [1.2.840.10008.5.1.4.1.1.11.1]",
                                            "(0008,0018) UI [1.2.826.0.1.3680043.10.1437.65.9]",
                                            "(0008,1115) SQ (Sequence with undefined length)",
                                            "(fffe,e000) na (Item with undefined length)",
                                            "(0020,000e) UI [1.2.826.0.1.3680043.10.1437.65.2]",
                                            "(fffe,e00d) na (ItemDelimitationItem)",
                                            "(fffe,e0dd) na (SequenceDelimitationItem)"}));
    CDcmObject empty;
    ASSERT_EQ(empty.Open(CString(bare.wstring().c_str())), DCM_SUCCESS);
    ASSERT_EQ(empty.ReadFile(*app), DCM_SUCCESS);
    EXPECT_EQ(study.AddGSPS(&empty), 2);
    EXPECT_EQ(study.AddGSPS(static_cast<CDcmObject*>(nullptr)), 0);
    for (int key : {-1, 0, 1, 2, 6})
        EXPECT_EQ(LinkCount(frames, key), key == 1 ? 1 : 0) << key;
    EXPECT_EQ(study.GetGSPS(2), &empty);
}

TEST(StudyPresentationStateTest, TheStudyLevelListsTheUpdatedSeries)
{
    Study study;
    study.SetKey(L"K65");
    CVDataSeriesInfo* first = study.AddImageSeries(L"6.1", L"CT", {{L"6.1.1", 1}});
    CVDataSeriesInfo* second = study.AddImageSeries(L"6.2", L"CT", {{L"6.2.1", 1}});
    study.AddImageSeries(L"6.3", L"CT", {{L"6.3.1", 1}});
    IXMLDOMNodePtr root = CreateXMLDocument(L"ps", FALSE);
    EXPECT_EQ(study.WritePSInfo(root), 0);
    EXPECT_FALSE(SelectSingleNode(root, L"study"));
    first->SetPSUpdatedFlag(1);
    second->SetPSUpdatedFlag(1);
    EXPECT_EQ(study.WritePSInfo(root), 2);
    IXMLDOMNodeListPtr studies = SelectNodes(root, L"study");
    ASSERT_TRUE(studies);
    ASSERT_EQ(studies->Getlength(), 1);
    EXPECT_EQ(GetChildText(studies->Getitem(0), L"study_key"), L"K65");
    IXMLDOMNodeListPtr series = SelectNodes(studies->Getitem(0), L"series");
    ASSERT_TRUE(series);
    EXPECT_EQ(series->Getlength(), 2);
}

TEST(StudyPresentationStateTest, KeyImagesAreMarkedOutsideKeyObjectReportAndStateSeries)
{
    Study study;
    study.AddImageSeries(L"7.0", L"KO", {{L"7.9", 1}});
    study.AddImageSeries(L"7.5", L"pr", {{L"7.8", 1}});
    CVDataSeriesInfo* images = study.AddImageSeries(L"7.1", L"MR", {{L"7.1.1", 1}, {L"7.1.2", 4}});
    CVDataInstanceInfo* single = images->GetInstanceInfo(0);
    CVDataInstanceInfo* multi = images->GetInstanceInfo(1);
    EXPECT_EQ(study.SetAsKeyImage(L"7.1.1", 0), 1);
    EXPECT_EQ(single->GetKOState(), 4);
    EXPECT_EQ(study.SetAsKeyImage(L"7.1.2", 2), 1);
    EXPECT_EQ(multi->GetFrameInfo(2)->GetKOState(), 4);
    EXPECT_EQ(multi->GetFrameInfo(1)->GetKOState(), 0);
    EXPECT_EQ(multi->GetKOState(), 0);
    const struct {
        const wchar_t* sop;
        int frame;
    } refused[] = {{L"7.9", 0}, {L"7.8", 0}, {L"7.1.2", 4}, {L"7.1.2", -1}, {L"none", 0}};
    for (const auto& c : refused)
        EXPECT_EQ(study.SetAsKeyImage(c.sop, c.frame), 0) << c.sop << " " << c.frame;
}

} // namespace studypresentationstatetest
