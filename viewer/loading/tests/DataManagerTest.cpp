// The data manager's registry of studies: loaded and opened studies, study groups, the
// data-unit counter and the opened-study list sent to the study list.
#include "viewer/loading/VDataManager.h"

#include "api/host/ObjectIds.h"
#include "api/study/VDataStudyInfo.h"
#include "viewer/layout/VLayoutManager.h"
#include "viewer/layout/manager/core/VLayoutCore.h"
#include "viewer/loading/tests/ViewerTestHost.h"

#include <gtest/gtest.h>

namespace datamanagertest {

using namespace viewertesthost;

// A record that notes when it is freed.
class WatchedStudy : public CVDataStudyInfo {
public:
    // The flag is held by reference and only ever set to true here, so the caller must start it at
    // false and keep it alive until the record is gone.
    WatchedStudy(IXMLDOMNodePtr element, bool& freed) : CVDataStudyInfo(element, 0), m_freed(freed) {}
    ~WatchedStudy() override { m_freed = true; }

private:
    bool& m_freed;
};

// A study record from a worklist study element; series elements make it a study with series.
// With `freed` the record sets it when it is freed.
CVDataStudyInfo* MakeStudy(const CString& uid, const CString& key, int series = 0, const CString& group = L"",
                           bool* freed = nullptr)
{
    CString text;
    text.Format(L"<study><study_key>%s</study_key><study_instance_uid>%s</study_instance_uid>"
                L"<modality>CT</modality>",
                static_cast<LPCWSTR>(key), static_cast<LPCWSTR>(uid));
    for (int i = 0; i < series; ++i) {
        CString one;
        one.Format(L"<series><series_instance_uid>%s.%d</series_instance_uid><modality>CT</modality>"
                   L"<instance><sop_instance_uid>%s.%d.1</sop_instance_uid><file_location>a.dcm</file_location>"
                   L"</instance></series>",
                   static_cast<LPCWSTR>(uid), i, static_cast<LPCWSTR>(uid), i);
        text += one;
    }
    text += L"</study>";
    IXMLDOMDocumentPtr document = Parse(text);
    // Returned as a raw pointer: the caller owns the record until it hands it to a manager, or to
    // another study as a related exam.
    CVDataStudyInfo* study = freed != nullptr ? new WatchedStudy(document->GetdocumentElement(), *freed)
                                              : new CVDataStudyInfo(document->GetdocumentElement(), 0);
    IXMLDOMNodeListPtr nodes = SelectNodes(document->GetdocumentElement(), L"series");
    for (long i = 0; nodes && i < nodes->Getlength(); ++i)
        study->CreateSeries(nodes->Getitem(i), 0, 0, 0, 0);
    // The group is not part of the XML, so it is set on the record afterwards. It must be there
    // before the record is added, because the manager enters the study under this group at that
    // moment.
    study->Record().SetStudyGroupID(group);
    return study;
}

TEST(DataManagerTest, LoadedStudiesAreReplacedOnlyWhenTheKeptRecordIsEmpty)
{
    // The manager owns every record given to it: the one it does not keep is freed at once.
    struct Case {
        const char* name;
        int keptSeries;      // series of the record loaded first
        bool sameRecord;     // the same record added again
        bool replaced;       // the new record takes the place
    };
    const Case cases[] = {
        {"empty record replaced", 0, false, true},
        {"record with series kept", 1, false, false},
        {"same record kept", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags stand outside the inner block because the manager's destructor, run at the end
        // of that block, still frees records that write to them.
        bool firstFreed = false;
        bool secondFreed = false;
        {
            CVDataManager manager;
            CVDataStudyInfo* first = MakeStudy(L"1.2.1", L"K1", c.keptSeries, L"G", &firstFreed);
            ASSERT_EQ(first->GetNumOfSeries(), c.keptSeries);
            EXPECT_EQ(manager.AddLoadedStudy(first), 2);
            // In the same-record case the one pointer is passed twice; treating it as an unwanted
            // duplicate would free the record the registry still holds.
            CVDataStudyInfo* second = c.sameRecord ? first : MakeStudy(L"1.2.1", L"K1", 1, L"G", &secondFreed);
            // The answer is 2 even when the new record is discarded, so it does not tell which
            // record is held; StoreLoadedStudy does.
            EXPECT_EQ(manager.AddLoadedStudy(second), 2);
            EXPECT_EQ(manager.GetLoadedStudyCount(), 1);
            // Only addresses are compared, as one of the two records may already be freed at this
            // point.
            EXPECT_EQ(manager.FindStudyByUID(L"1.2.1"), c.replaced ? second : first);
            EXPECT_TRUE(manager.IsStudyGroupMember(L"G", L"1.2.1"));
            EXPECT_EQ(firstFreed, c.replaced) << "only a replaced record goes";
            // When the record with series is kept, both terms are true and the second record is
            // gone at once. In the same-record case no second one was made, so its flag stays
            // false.
            EXPECT_EQ(secondFreed, !c.sameRecord && !c.replaced) << "a record not kept goes";
        }
        EXPECT_TRUE(firstFreed && (c.sameRecord || secondFreed)) << "the manager frees what it kept";
    }
}

TEST(DataManagerTest, StoringAnswersTheKeptRecordOrNull)
{
    CVDataManager manager;
    CVDataStudyInfo* empty = manager.StoreLoadedStudy(std::unique_ptr<CVDataStudyInfo>(MakeStudy(L"1.2.1", L"K1")));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(manager.StoreLoadedStudy(nullptr), nullptr);
    // Once this record is stored, the pointer named empty refers to a freed record and must not be
    // used again.
    CVDataStudyInfo* full = manager.StoreLoadedStudy(std::unique_ptr<CVDataStudyInfo>(MakeStudy(L"1.2.1", L"K1", 1)));
    EXPECT_EQ(manager.GetLoadedStudy(0), full) << "the empty record is replaced";
    bool freed = false;
    // Two series do not displace one: what counts is that the kept record is not empty. The
    // newcomer is freed and the answer is null.
    EXPECT_EQ(manager.StoreLoadedStudy(std::unique_ptr<CVDataStudyInfo>(MakeStudy(L"1.2.1", L"K1", 2, L"", &freed))),
              nullptr);
    EXPECT_TRUE(freed);
    EXPECT_EQ(manager.GetLoadedStudy(0), full);
    EXPECT_EQ(manager.GetLoadedStudyCount(), 1);
}

TEST(DataManagerTest, MarkingAndGroupListsFollowTheSeries)
{
    CVDataManager manager;
    // This study has no series, yet adding it enters it under G1, which is the one group left when
    // G2 is emptied below.
    manager.AddLoadedStudy(MakeStudy(L"1.2.1", L"K1", 0, L"G1"));
    manager.AddLoadedStudy(MakeStudy(L"1.2.2", L"K2", 2, L"G2"));
    manager.SetStudyGroupMember(L"G2", L"1.2.2", 0);
    EXPECT_FALSE(manager.IsStudyGroupMember(L"G2", L"1.2.2"));
    EXPECT_EQ(manager.GetStudyGroupCount(), 1) << "an emptied group leaves the map";

    EXPECT_EQ(manager.MarkLoadedStudy(L"1.2.1"), 0) << "a study without series is not marked";
    EXPECT_EQ(manager.MarkLoadedStudy(L"1.2.9"), 0);
    EXPECT_EQ(manager.MarkLoadedStudy(L"1.2.2"), 2);
    EXPECT_TRUE(manager.IsStudyGroupMember(L"G2", L"1.2.2"));

    // Added twice but removed only once further down, after which it is no longer a member: a
    // group holds a UID once.
    manager.SetStudyGroupMember(L"G2", L"1.2.3", 1);
    manager.SetStudyGroupMember(L"G2", L"1.2.3", 1);
    // G2 survives this removal through 1.2.3. Removing that one as well empties the group, which
    // brings the count back to 1, G1 alone.
    manager.SetStudyGroupMember(L"G2", L"1.2.2", 0);
    EXPECT_TRUE(manager.IsStudyGroupMember(L"G2", L"1.2.3"));
    manager.SetStudyGroupMember(L"G2", L"1.2.3", 0);
    EXPECT_FALSE(manager.IsStudyGroupMember(L"G2", L"1.2.3"));
    EXPECT_FALSE(manager.IsStudyGroupMember(L"G9", L"1.2.3"));
    manager.SetStudyGroupMember(L"G7", L"1.2.3", 0);
    EXPECT_EQ(manager.GetStudyGroupCount(), 1) << "removing from an unknown group makes none";

    EXPECT_EQ(manager.FindStudyByKey(L"K2")->GetStudyUID(), L"1.2.2");
    EXPECT_EQ(manager.FindStudyByKey(L"K9"), nullptr);
    manager.ReleaseAll();
    EXPECT_EQ(manager.GetLoadedStudyCount(), 0);
    EXPECT_EQ(manager.GetStudyGroupCount(), 0);
}

TEST(DataManagerTest, DataUnitNumbersWrapBeforeTheLastValue)
{
    CVDataManager manager;
    EXPECT_EQ(manager.GetNewDataUID(), 0u);
    EXPECT_EQ(manager.GetNewDataUID(), 1u);
    // Sets the number the next call gives out, not the last one used. The three calls then give
    // 0xFFFFFFFD, 0xFFFFFFFE and 0, so 0xFFFFFFFF is skipped.
    manager.SetNextDataUnitID(0xFFFFFFFDu);
    EXPECT_EQ(manager.GetNewDataUID(), 0xFFFFFFFDu);
    EXPECT_EQ(manager.GetNewDataUID(), 0xFFFFFFFEu);
    EXPECT_EQ(manager.GetNewDataUID(), 0u);
}

TEST(DataManagerTest, OpenedKeysStepToTheirNeighbours)
{
    CVDataManager manager;
    for (const wchar_t* uid : {L"A", L"B", L"C"})
        manager.RegisterOpenedStudy(uid);
    // At an end of the list the step turns back to the one neighbour instead of wrapping round:
    // the previous key of A is B, not C, and the next key of C is B, not A. A key that is not
    // listed gives an empty string.
    const struct {
        const wchar_t* uid;
        const wchar_t* next;
        const wchar_t* previous;
    } cases[] = {{L"A", L"B", L"B"}, {L"B", L"C", L"A"}, {L"C", L"B", L"B"}, {L"X", L"", L""}};
    for (const auto& c : cases) {
        EXPECT_EQ(manager.GetNextOpenedStudyKey(c.uid), c.next) << c.uid;
        EXPECT_EQ(manager.GetPrevOpenedStudyKey(c.uid), c.previous) << c.uid;
    }
    EXPECT_EQ(manager.GetStudyKeyAt(3), L"");
    EXPECT_EQ(manager.GetStudyKeyAt(-1), L"");
    EXPECT_EQ(manager.GetOpenedStudyInfo(0), nullptr) << "a listed key of no loaded study";
    EXPECT_EQ(manager.IsKeyInList(L"B"), 2);
    EXPECT_EQ(manager.IsKeyInList(L"b"), 0);

    CVDataManager single;
    single.RegisterOpenedStudy(L"A");
    EXPECT_EQ(single.GetNextOpenedStudyKey(L"A"), L"");
    EXPECT_EQ(single.GetPrevOpenedStudyKey(L"A"), L"");
}

TEST(DataManagerTest, RelatedExamOfAnOpenedStudyGoesToTheHistoryOnlyInRelatedMode)
{
    ScopedHost host;
    CVLayoutManager layout;
    CVDataManager manager;
    host.Viewer(corbant::kViewerLayoutManager, &layout);
    CVDataStudyInfo* study = MakeStudy(L"1.2.1", L"K1", 1);
    study->AddRelatedExam(MakeStudy(L"1.2.5", L"K5"), 0);
    manager.AddLoadedStudy(study);
    manager.RegisterOpenedStudy(L"1.2.1");

    // The layout manager has read no settings yet, so the mode is off and the exam is listed
    // although it is a related exam of an opened study.
    manager.RegisterOpenedStudy(L"1.2.5");
    EXPECT_EQ(manager.IsKeyInList(L"1.2.5"), 2) << "without the mode every exam is listed";

    SettingManagerFake settings(Scratch("related-mode.xml"));
    settings.Load(L"<viewer_config><General><GUI_Option><OpenMode Open_Related_Exam='1'/></GUI_Option>"
                  L"</General></viewer_config>");
    host.Global(corbant::kGlobalSettingManager, &settings);
    // The settings must be registered with the host before this call, which takes the mode into
    // the layout manager. The assertion after it keeps the rest from running with the mode off.
    layout.Core().ReadGUIOptions();
    ASSERT_EQ(layout.GetOpenRelatedExam(), 1);
    // A fresh manager is needed, because the first one already lists 1.2.5 from the run without
    // the mode.
    CVDataManager related;
    related.AddLoadedStudy(MakeStudy(L"1.2.1", L"K1", 1));
    related.FindStudyByUID(L"1.2.1")->AddRelatedExam(MakeStudy(L"1.2.5", L"K5"), 0);
    related.RegisterOpenedStudy(L"1.2.1");
    related.RegisterOpenedStudy(L"1.2.5");
    // The exam is missing from the list but takes index 1 of the history, behind the study
    // registered first.
    EXPECT_EQ(related.IsKeyInList(L"1.2.5"), 0);
    EXPECT_EQ(related.GetOpenedStudyKey(1), L"1.2.5");
    related.AddUniqueStudyKey(L"1.2.5");
    EXPECT_EQ(related.GetOpenedStudyKey(2), L"");
}

// A related exam is shown once it is loaded and an opened study has bookmarked it; it is not
// opened itself, so the opened-study look-up alone does not find it.
TEST(DataManagerTest, AShownExamIsAnOpenedStudyOrALoadedRelatedExamBookmarkedByOne)
{
    CVDataManager manager;
    CVDataStudyInfo* study = MakeStudy(L"1.2.1", L"K1", 1);
    CVDataStudyInfo* bookmarked = MakeStudy(L"1.2.5", L"K5");
    // The bookmark sits on the related record held by the opened study, not on the record loaded
    // separately below, so the look-up has to connect the two by their UID.
    bookmarked->SetBookmark(1);
    study->AddRelatedExam(bookmarked, 0);
    study->AddRelatedExam(MakeStudy(L"1.2.6", L"K6"), 0);
    manager.AddLoadedStudy(study);
    manager.RegisterOpenedStudy(L"1.2.1");
    // The exams as the data manager loads them, each a record of its own.
    for (const wchar_t* uid : {L"1.2.5", L"1.2.6"})
        manager.AddLoadedStudy(MakeStudy(uid, L"L"));
    // 1.2.6 differs from 1.2.5 only in the bookmark: it is related and loaded, yet not shown.
    const struct {
        const wchar_t* uid;
        bool shown;
    } cases[] = {{L"1.2.1", true}, {L"1.2.5", true}, {L"1.2.6", false}, {L"1.2.9", false}, {L"", false}};
    for (const auto& c : cases) {
        CVDataStudyInfo* found = manager.FindShownExam(c.uid);
        EXPECT_EQ(found != nullptr, c.shown) << static_cast<LPCWSTR>(CString(c.uid));
        if (found != nullptr)
            EXPECT_EQ(found, manager.FindLoaded(c.uid)) << "the loaded record, not the original's";
    }
    EXPECT_EQ(manager.GetStudyInfoByKey(L"1.2.5"), nullptr);
}

TEST(DataManagerTest, OpenedStudyListNamesTheSelectedAndBookmarkedExams)
{
    ScopedHost host;
    StudyListFake studyList;
    host.Global(corbant::kGlobalStudyListModule, &studyList);
    // The two integers serve only as distinct addresses that stand for owners; their values do not
    // matter.
    int owner = 0;
    int otherOwner = 0;
    CVDataManager manager;

    EXPECT_EQ(manager.SendOpenedStudyList(), 0) << "no owner, no current study";
    CVDataStudyInfo* study = MakeStudy(L"1.2.1", L"K1", 1);
    study->Record().SetWDataObject(&owner);
    CVDataStudyInfo* selected = MakeStudy(L"1.2.2", L"K2");
    selected->SetSelectedFlag(1);
    study->AddRelatedExam(selected, 0);
    // Neither selected nor bookmarked, so this is the related exam the list must leave out: two of
    // the three are named.
    study->AddRelatedExam(MakeStudy(L"1.2.4", L"K4"), 0);
    CVDataStudyInfo* bookmarked = MakeStudy(L"1.2.3", L"K3");
    bookmarked->SetBookmark(1);
    bookmarked->Record().SetCSCode(L"C1");
    study->AddCSRelatedExam(bookmarked, 0);
    manager.AddLoadedStudy(study);
    // Loaded and opened like the first study but tied to the other owner, so the list sent for the
    // first owner must not name it.
    CVDataStudyInfo* foreign = MakeStudy(L"1.2.7", L"K7", 1);
    foreign->Record().SetWDataObject(&otherOwner);
    manager.AddLoadedStudy(foreign);
    manager.RegisterOpenedStudy(L"1.2.1");
    manager.RegisterOpenedStudy(L"1.2.7");
    manager.SetCurrentStudyUID(L"1.2.1");
    EXPECT_EQ(manager.SendOpenedStudyList(), 0) << "no owner yet";
    EXPECT_TRUE(studyList.messages.empty());

    manager.SetOwner(&owner);
    EXPECT_TRUE(studyList.messages.empty()) << "the first owner sends nothing";
    manager.SetOwner(&owner);
    EXPECT_TRUE(studyList.messages.empty());
    // A change from one owner to another sends the list. Going to the other owner and back gives
    // two messages, and the last one describes the first owner's studies.
    manager.SetOwner(&otherOwner);
    manager.SetOwner(&owner);
    ASSERT_EQ(studyList.Count(1308), 2);

    IXMLDOMDocumentPtr sent = Parse(studyList.messages.back().request);
    EXPECT_EQ(XPath(sent, "count(/worklist/opened_study)"), "1");
    EXPECT_EQ(XPath(sent, "string(/worklist/opened_study/@study_key)"), "K1");
    EXPECT_EQ(XPath(sent, "count(//related_study)"), "2");
    EXPECT_EQ(XPath(sent, "string(//related_study[1]/@study_key)"), "K2");
    // An exam without a code must lack the attribute altogether; an empty attribute would still be
    // counted as 1.
    EXPECT_EQ(XPath(sent, "count(//related_study[1]/@cs_code)"), "0");
    EXPECT_EQ(XPath(sent, "string(//related_study[2]/@study_key)"), "K3");
    EXPECT_EQ(XPath(sent, "string(//related_study[2]/@cs_code)"), "C1");

    manager.SetCurrentStudyUID(L"9.9");
    EXPECT_EQ(manager.SendOpenedStudyList(), 0) << "no current study";
    EXPECT_EQ(studyList.Count(1308), 2);
}

} // namespace datamanagertest
