// The reload of an opened study known without its series: the series request the worklist
// side receives, the answer's series built into the study's own record with its related
// exams, the new-exam message, and the studies that need or allow no reload.
#include "viewer/loading/VDataManipulator.h"

#include "Ylvane/XMsgBox.h"
#include "api/host/IVDataManipulator.h"
#include "api/host/IVLayoutManager.h"
#include "api/host/NewExamMsg.h"
#include "api/host/ObjectIds.h"
#include "api/host/WorklistMsg.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "ui/UiThread.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/loading/VDataManager.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

namespace reloadstudytest {

using namespace viewertesthost;

// The worklist side: answers the series request with the text it is given and keeps what the
// new-exam message carried.
class WorklistAnswering : public IXCommonModule {
public:
    int Send(UINT id, IXCommonModule*, void* data) override
    {
        if (id == 1509) {
            auto* record = static_cast<_WORKLIST_MSG*>(data);
            requests.push_back(record->request);
            contexts.push_back(record->context);
            if (answer.IsEmpty())
                return 0;
            record->answer->loadXML(answer);
            return 1;
        }
        if (id == 1544) {
            const auto* opened = static_cast<const _NEWEXAM_MSG*>(data);
            newExams.push_back(*opened);
            return newExamResult;
        }
        return -1;
    }
    int Request(UINT, IXCommonModule*, void*, void*) override { return 1; }
    int Init(PFN_GLOBAL_OBJECT) override { return 1; }

    CString answer;
    int newExamResult = 0;
    std::vector<IXMLDOMDocumentPtr> requests;
    std::vector<void*> contexts;
    std::vector<_NEWEXAM_MSG> newExams;
};

CString StudyElement(const wchar_t* uid, const wchar_t* key, const wchar_t* version, const CString& series)
{
    CString text;
    text.Format(L"<study ver=\"%s\"><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<folder_lock><root_folder>F9</root_folder></folder_lock>%s</study>",
                version, key, uid, series.GetString());
    return text;
}

CString Series(const wchar_t* uid, const wchar_t* modality, const wchar_t* open, int instances)
{
    CString text;
    text.Format(L"<series open=\"%s\"><series_instance_uid>%s</series_instance_uid><modality>%s</modality>", open, uid,
                modality);
    for (int i = 0; i < instances; ++i) {
        CString instance;
        instance.Format(L"<instance><sop_instance_uid>%s.%d</sop_instance_uid><frame_info>1</frame_info></instance>",
                        uid, i + 1);
        text += instance;
    }
    return text + L"</series>";
}

class ReloadStudyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeUiThread());
        host.Global(103, static_cast<IXCommonModule*>(&worklist));
        host.Viewer(corbant::kViewerDataManager, &data);
        host.Viewer(corbant::kViewerDataManipulator, &manipulator);
        manipulator.SetLoadingMode(1);
    }
    void TearDown() override
    {
        CXMsgBox::SetAnswerHook(nullptr);
        data.ReleaseAll();
    }
    // An opened study that the worklist side named without series.
    CVDataStudyInfo* Opened(const wchar_t* uid, const wchar_t* key)
    {
        IXMLDOMDocumentPtr document = Parse(StudyElement(uid, key, L"", CString()));
        auto* study = new CVDataStudyInfo(document->GetdocumentElement(), 0);
        study->Record().SetWDataObject(&handle);
        EXPECT_EQ(data.AddLoadedStudy(study), 2);
        data.RegisterOpenedStudy(uid);
        return study;
    }
    CString Answer(const CString& study, const CString& related) const
    {
        return L"<worklist><response status=\"SUCCESS\">" + study + L"</response><response status=\"SUCCESS\">" +
               related + L"</response></worklist>";
    }

    ScopedHost host;
    WorklistAnswering worklist;
    CVDataManager data;
    CVDataManipulator manipulator;
    int handle = 0;
};

TEST_F(ReloadStudyTest, SeriesOfTheAnswerComeIntoTheStudysOwnRecord)
{
    CVDataStudyInfo* study = Opened(L"5.1", L"K5");
    ASSERT_EQ(study->Series().IsHasSeriesInfo(), 0);
    worklist.answer =
        Answer(StudyElement(L"5.1", L"K5", L"",
                            Series(L"5.1.1", L"CT", L"Y", 2) + Series(L"5.1.2", L"CT", L"N", 1) +
                                Series(L"5.1.3", L"KO", L"Y", 1)),
               StudyElement(L"5.0", L"K4", L"", Series(L"5.0.1", L"MR", L"Y", 1)));
    EXPECT_EQ(manipulator.ReloadStudy(L"5.1"), 2);

    ASSERT_EQ(worklist.requests.size(), 1u);
    EXPECT_EQ(worklist.contexts[0], &handle);
    const IXMLDOMDocumentPtr request = worklist.requests[0];
    EXPECT_EQ(XPath(request, "string(/worklist/request/@object)"), "VIEWER");
    EXPECT_EQ(XPath(request, "string(/worklist/request/@action)"), "STUDY_INFO2");
    EXPECT_EQ(XPath(request, "string(/worklist/request/@id)"), "1");
    EXPECT_EQ(XPath(request, "string(/worklist/request/folder_lock/root_folder)"), "F9");
    EXPECT_EQ(XPath(request, "string(/worklist/request/study/study_key)"), "K5");
    EXPECT_EQ(XPath(request, "count(/worklist/request/*)"), "2");

    // The record stays the one opened; the series left out by the answer are not kept.
    EXPECT_EQ(data.FindLoaded(L"5.1"), study);
    EXPECT_EQ(study->Series().IsHasSeriesInfo(), 1);
    const int ownUID = 0;
    EXPECT_NE(study->GetSeriesInfo(CString(L"5.1.1"), ownUID), nullptr);
    EXPECT_EQ(study->GetSeriesInfo(CString(L"5.1.2"), ownUID), nullptr);
    ASSERT_EQ(study->GetRelatedExamCount(), 1);
    EXPECT_EQ(study->GetRelatedExam(0)->GetStudyUID(), CString(L"5.0"));

    ASSERT_EQ(worklist.newExams.size(), 1u);
    EXPECT_EQ(worklist.newExams[0].context, &handle);
    EXPECT_EQ(worklist.newExams[0].studyKey, CString(L"K5"));
    EXPECT_EQ(worklist.newExams[0].kind, 3);
    EXPECT_EQ(worklist.newExams[0].reserved, 0);
}

TEST_F(ReloadStudyTest, StudiesThatNeedOrAllowNoReload)
{
    // Unknown, or known with its series: no request.
    EXPECT_EQ(manipulator.ReloadStudy(L"6.9"), 0);
    CVDataStudyInfo* study = Opened(L"6.1", L"K6");
    study->CreateSeries(Parse(Series(L"6.1.1", L"CT", L"Y", 1))->GetdocumentElement(), 0, 0, 1, 0);
    ASSERT_EQ(study->Series().IsHasSeriesInfo(), 1);
    EXPECT_EQ(manipulator.ReloadStudy(L"6.1"), 0);
    EXPECT_TRUE(worklist.requests.empty());

    // A refused request builds nothing; a refused new-exam message answers 0 after the series.
    CVDataStudyInfo* bare = Opened(L"6.2", L"K62");
    EXPECT_EQ(manipulator.ReloadStudy(L"6.2"), 0);
    EXPECT_EQ(bare->GetNumOfSeries(), 0);
    EXPECT_TRUE(worklist.newExams.empty());
    worklist.answer = Answer(StudyElement(L"6.2", L"K62", L"", Series(L"6.2.1", L"CT", L"Y", 1)), CString());
    worklist.newExamResult = -1;
    EXPECT_EQ(manipulator.ReloadStudy(L"6.2"), 0);
    EXPECT_EQ(bare->GetNumOfSeries(), 1);
}

// A study the archive has not migrated: with loading mode 0 the user is asked and "No" stops
// the reload before any series; with mode 1 nobody is asked and the progress counts the
// answer's instances.
TEST_F(ReloadStudyTest, UnmigratedStudiesAskOrCountTheirInstances)
{
    CVDataStudyInfo* study = Opened(L"7.1", L"K7");
    worklist.answer = Answer(StudyElement(L"7.1", L"K7", L"P", Series(L"7.1.1", L"CT", L"Y", 3)), CString());
    int asked = 0;
    CXMsgBox::SetAnswerHook([&asked](const CString& text, int type) {
        ++asked;
        EXPECT_EQ(type, 1);
        EXPECT_GE(text.Find(L"not yet migrated"), 0);
        return 2;
    });
    // The question needs the layout manager, which tells the monitor it is shown on.
    CVLayoutManager layout;
    host.Viewer(corbant::kViewerLayoutManager, &layout);
    manipulator.SetLoadingMode(0);
    manipulator.ReloadStudy(L"7.1");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(study->GetNumOfSeries(), 0);

    manipulator.SetLoadingMode(1);
    EXPECT_EQ(manipulator.ReloadStudy(L"7.1"), 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(study->GetNumOfSeries(), 1);
    EXPECT_EQ(manipulator.GetProgressTotal(), 3);
}

} // namespace reloadstudytest
