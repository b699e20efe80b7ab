// Related exams: filed newest first or by CS code, replaced by UID, held while the data manager
// holds them, refused for the study's own key; their marks computed on the main study.
#include "StudyTestKit.h"

#include "api/framework/tests/TestLookups.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/host/XmlHelpers.h"
#include "api/study/VDataStudyInfo.h"
#include "xml/MsXml.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace studyrelatedexamstest {

// Without a key the exam gets "K" plus its UID, for example K1.9, so two exams share a key only
// when a test asks for it. The caller owns the result until an Add call answers 2; after the
// answer 0 it still does.
CVDataStudyInfo* Exam(const std::wstring& uid, const std::wstring& date, const std::wstring& csCode = L"",
                      const std::wstring& key = L"")
{
    const std::wstring text = L"<study><study_key>" + (key.empty() ? L"K" + uid : key) +
                              L"</study_key><study_instance_uid>" + uid + L"</study_instance_uid><study_dttm>" + date +
                              L"</study_dttm><cs_code>" + csCode + L"</cs_code></study>";
    IXMLDOMDocumentPtr document = CreateEmptyXMLDocument(FALSE);
    EXPECT_EQ(document->loadXML(CString(text.c_str())), VARIANT_TRUE);
    return new CVDataStudyInfo(document->GetdocumentElement(), 0);
}

// Reads the list through its index lookup, so the result shows the order in which the exams are
// filed.
std::vector<std::wstring> UIDs(const CVDataStudyInfo& study, bool cs)
{
    std::vector<std::wstring> uids;
    const int count = cs ? study.GetCSRelatedExamCount() : study.GetRelatedExamCount();
    for (int i = 0; i < count; ++i)
        uids.push_back((cs ? study.GetCSRelatedExam(i) : study.GetRelatedExam(i))->GetStudyUID().str());
    return uids;
}

class Manager : public IVDataManager {
public:
    CVDataStudyInfo* GetCurrentStudy() override { return current; }
    unsigned int GetNewDataUID() override { return 0; }
    CVDataStudyInfo* FindOpenedStudyByUID(CString uid) override
    {
        // Main studies named by UID are found here, so a test must enter its main study in this
        // map before asking for marks.
        const auto found = opened.find(uid.str());
        return found == opened.end() ? nullptr : found->second;
    }
    void SetStudyBookmark(CString, CString uid, int bookmark) override
    {
        // Marks are kept by UID alone and the group is ignored, so clearing this set drops the
        // bookmarks of all groups.
        if (bookmark != 0)
            marks.insert(uid.str());
        else
            marks.erase(uid.str());
    }
    BOOL IsStudyBookmarked(CString, CString uid) override { return marks.count(uid.str()) != 0 ? TRUE : FALSE; }
    int IsRelatedExamHold() override { return hold; }

    CVDataStudyInfo* current = nullptr;
    std::map<std::wstring, CVDataStudyInfo*> opened;
    std::set<std::wstring> marks;
    int hold = 0;
};

class RelatedExams : public ::testing::Test {
protected:
    // Runs before each test body, so the records made there find the manager for opened studies,
    // bookmarks and the hold.
    RelatedExams() { lookups.SetViewer(corbant::kViewerDataManager, &manager); }

    ScopedLookups lookups;
    Manager manager;
};

TEST_F(RelatedExams, ExamsAreFiledNewestFirstAndMarkedAroundTheMainStudy)
{
    // Dated 2008, between the exams of 2007 and 2009 added below, so that both newer and older
    // marks occur.
    std::unique_ptr<CVDataStudyInfo> main(Exam(L"1.8", L"20080101"));
    std::unique_ptr<CVDataStudyInfo> other(Exam(L"2.0", L"20100101"));
    manager.opened[L"1.8"] = main.get();
    manager.opened[L"2.0"] = other.get();
    // Added in the order 2007, 2009, 2005. Plain appending would leave 1.7 in front, so the
    // expected order shows that each exam is put in its place by date.
    for (const auto& [uid, date] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"1.7", L"20070101"}, {L"1.9", L"20090101"}, {L"1.5", L"20050101"}})
        EXPECT_EQ(main->AddRelatedExam(Exam(uid, date), 0), 2);
    EXPECT_EQ(UIDs(*main, false), (std::vector<std::wstring>{L"1.9", L"1.7", L"1.5"}));
    // Exam 3.3 goes before 3.1, being the newer one of CS1. Exam 3.4 is the oldest of all but
    // still comes before 3.2, because it belongs to CS1 and the code counts before the date.
    for (const auto& [uid, code, date] : std::vector<std::tuple<std::wstring, std::wstring, std::wstring>>{
             {L"3.1", L"CS1", L"20010101"}, {L"3.2", L"CS2", L"20020101"}, {L"3.3", L"CS1", L"20030101"},
             {L"3.4", L"CS1", L"20000101"}})
        EXPECT_EQ(main->AddCSRelatedExam(Exam(uid, date, code), 0), 2);
    EXPECT_EQ(UIDs(*main, true), (std::vector<std::wstring>{L"3.3", L"3.1", L"3.4", L"3.2"}))
        << "the exams of one code stay together, newest first";
    // Three related exams and four CS exams. The common index runs through the related list first,
    // so 2 is its last entry and 3 is the first CS exam.
    EXPECT_EQ(main->GetAllRelatedExamCount(), 7);
    EXPECT_EQ(main->GetAllRelatedExam(2)->GetStudyUID(), L"1.5");
    EXPECT_EQ(main->GetAllRelatedExam(3)->GetStudyUID(), L"3.3");

    // Marked on the main study, whatever record is asked; the current study for one argument.
    manager.current = main.get();
    // N counts the newer exams and P the older ones, each outward from the main study's date: 2009
    // is N1, 2007 is P1 and 2005 is P2. C is the place in the CS list counted from 1, so 3.2 in
    // fourth place is C4. An exam of the other list, the main study itself and an unknown UID give
    // an empty mark.
    const struct {
        const wchar_t* uid;
        const wchar_t* mark;
        const wchar_t* csMark;
    } cases[] = {
        {L"1.9", L"N1", L""}, {L"1.7", L"P1", L""}, {L"1.5", L"P2", L""}, {L"3.3", L"", L"C1"},
        {L"3.2", L"", L"C4"}, {L"1.8", L"", L""},   {L"9.9", L"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        EXPECT_EQ(other->GetRelatedExamMark(c.uid), c.mark);
        EXPECT_EQ(CVDataStudyInfo::GetRelatedExamMark(L"1.8", c.uid), c.mark);
        EXPECT_EQ(other->GetCSRelatedExamMark(c.uid), c.csMark);
        EXPECT_EQ(CVDataStudyInfo::GetCSRelatedExamMark(L"1.8", c.uid), c.csMark);
        EXPECT_EQ(main->GetRelatedExamMark(L"2.0", c.uid), L"") << "a main study without related exams";
    }
    manager.current = nullptr;
    // Without a current study the form with one argument has no main study to count from. It does
    // not fall back on the record it is called on, although 1.9 is N1 there.
    EXPECT_EQ(main->GetRelatedExamMark(L"1.9"), L"");
    // The main study's own UID gives no mark, in any case of its letters.
    EXPECT_EQ(CVDataStudyInfo::GetRelatedExamMark(L"1.8", L"1.8"), L"");
}

TEST_F(RelatedExams, MarksWhenAllExamsAreNewerOrAllOlder)
{
    // The names describe the exams, not the studies: the study of 2000 has only newer exams, and
    // the study of 2020 only older ones.
    std::unique_ptr<CVDataStudyInfo> newer(Exam(L"1", L"20000101"));
    std::unique_ptr<CVDataStudyInfo> older(Exam(L"2", L"20200101"));
    manager.opened = {{L"1", newer.get()}, {L"2", older.get()}};
    for (const wchar_t* date : {L"20010101", L"20030101", L"20020101"}) {
        newer->AddRelatedExam(Exam(std::wstring(L"n") + date, date), 0);
        older->AddRelatedExam(Exam(std::wstring(L"o") + date, date), 0);
    }
    // Both lists are filed as 2003, 2002, 2001. From 2000 the count starts at the end, so 2001 is
    // N1 and 2003 is N3; from 2020 it starts at the front, so 2003 is P1 and 2001 is P3.
    EXPECT_EQ(CVDataStudyInfo::GetRelatedExamMark(L"1", L"n20010101"), L"N1") << "the nearest is the last";
    EXPECT_EQ(CVDataStudyInfo::GetRelatedExamMark(L"1", L"n20030101"), L"N3");
    EXPECT_EQ(CVDataStudyInfo::GetRelatedExamMark(L"2", L"o20030101"), L"P1") << "the nearest is the first";
    EXPECT_EQ(CVDataStudyInfo::GetRelatedExamMark(L"2", L"o20010101"), L"P3");
}

TEST_F(RelatedExams, ReplacedByUIDHeldOnRequestAndRefusedForTheOwnKey)
{
    std::unique_ptr<CVDataStudyInfo> home(Exam(L"1.0", L"20080101", L"", L"KM"));
    CVDataStudyInfo& main = *home;
    // Another UID but the same key KM, which shows that the refusal goes by key. The unique_ptr
    // stays the owner, because a refused exam is not taken over.
    std::unique_ptr<CVDataStudyInfo> own(Exam(L"1.1", L"20080101", L"", L"KM"));
    EXPECT_EQ(main.AddRelatedExam(own.get(), 0), 0) << "the study's own key: the caller keeps it";
    EXPECT_EQ(main.AddCSRelatedExam(own.get(), 0), 0);
    EXPECT_EQ(main.AddRelatedExam(nullptr, 0), 0);
    EXPECT_EQ(main.GetRelatedExamCount(), 0);
    CVDataStudyInfo keyless;
    EXPECT_EQ(keyless.AddRelatedExam(new CVDataStudyInfo, 0), 2) << "an empty key names no study";

    // A plain pointer, since the study takes the exam over when it answers 2.
    CVDataStudyInfo* first = Exam(L"1.2", L"20070101");
    first->SetSelectedFlag(1);
    first->SetBookmark(1);
    ASSERT_EQ(main.AddRelatedExam(first, 0), 2);
    EXPECT_EQ(main.AddRelatedExam(first, 1), 2) << "the same record again changes nothing";
    CVDataStudyInfo* second = Exam(L"1.2", L"20070101");
    // Removes the mark that SetBookmark left under this UID. The bookmark found on second can then
    // only come from the record it replaces.
    manager.marks.clear();
    // The UID is already filed, so the count stays 1. From here on first must not be used.
    ASSERT_EQ(main.AddRelatedExam(second, 1), 2);  // deletes the first (AddressSanitizer checks)
    ASSERT_EQ(main.GetRelatedExamCount(), 1);
    EXPECT_EQ(main.GetRelatedExam(0), second);
    EXPECT_EQ(second->GetSelectedFlag(), 1);
    EXPECT_EQ(second->GetBookmark(), 1);
    CVDataStudyInfo* third = Exam(L"1.2", L"20070101");
    ASSERT_EQ(main.AddRelatedExam(third, 0), 2);
    EXPECT_EQ(third->GetSelectedFlag(), 0) << "without keepState nothing passes on";

    manager.hold = 1;
    // A held exam is answered with 2 as well, so the answer does not tell whether it was filed;
    // only the count shows it.
    EXPECT_EQ(main.AddRelatedExam(Exam(L"1.3", L"20090101"), 0), 2);
    EXPECT_EQ(main.GetRelatedExamCount(), 1) << "held, not filed";
    EXPECT_EQ(main.AddCSRelatedExam(Exam(L"3.1", L"20090101", L"CS"), 0), 2) << "the CS list is never held";
    EXPECT_EQ(main.GetCSRelatedExamCount(), 1);
}

} // namespace studyrelatedexamstest
