// Related exams of a study: the same patient's exams newest first, other patients' exams grouped
// by their CS code, and the marks (N1, P1, C1) that place an exam beside the main study.
#include "api/study/studyinfo/related/VStudyRelatedExams.h"

#include "api/framework/CorbantEntry.h"
#include "api/host/IVDataManager.h"
#include "api/host/ObjectIds.h"
#include "api/study/VDataSeriesInfo.h"
#include "api/study/VDataStudyInfo.h"
#include "api/study/studyinfo/ListAt.h"

namespace studyrelated {

IVDataManager* DataManager()
{
    return GetViewerObject<IVDataManager>(corbant::kViewerDataManager);
}

// The exam of that UID already filed; the list's end when none is.
template <typename List>
typename List::iterator Filed(List& list, const CString& uid)
{
    // Every entry is dereferenced, so a list passed here must hold no null exam.
    for (auto it = list.begin(); it != list.end(); ++it)
        if ((*it)->GetStudyUID() == uid)
            return it;
    return list.end();
}

// The main study of a mark: with an empty UID the data manager's current study.
CVDataStudyInfo* MainStudy(const CString* mainStudyUID)
{
    // Only a null pointer selects the current study: a UID passed in is looked up among the opened
    // studies even when it is empty. Without a data manager there is no main study, and MarkIn and
    // CSMarkIn turn that null into an empty mark.
    IVDataManager* manager = DataManager();
    if (manager == nullptr)
        return nullptr;
    return mainStudyUID == nullptr ? manager->GetCurrentStudy() : manager->FindOpenedStudyByUID(*mainStudyUID);
}

CString Numbered(const wchar_t* letter, int number)
{
    CString mark;
    mark.Format(L"%s%d", letter, number);
    return mark;
}

CString MarkIn(const CVDataStudyInfo* main, const CString& studyUID)
{
    // i is the exam's place in the main study's list and j that of the first exam older than the
    // main study; as the list runs newest first, everything before j is newer or of the same date.
    // Newer exams count back from j, prior ones forward from it. With j = 2, i = 1 gives d = 1 and
    // N1, i = 0 gives N2, i = 2 gives d = 0 and P1, and i = 3 gives P2.
    const int count = main != nullptr ? main->GetRelatedExamCount() : 0;
    if (count == 0 || main->GetStudyUID().CompareNoCase(studyUID) == 0)
        return CString();
    int i = -1;
    int j = -1;
    for (int k = 0; k < count; ++k) {
        const CVDataStudyInfo* exam = main->GetRelatedExam(k);
        if (i < 0 && exam->GetStudyUID() == studyUID)
            i = k;
        if (j < 0 && exam->GetStudyDate().Compare(main->GetStudyDate()) < 0)
            j = k;
    }
    if (i < 0)
        return CString();
    // No exam is older, so counting starts past the list's end: of three exams the last (i = 2) is
    // N1 and the first N3.
    if (j < 0)
        return Numbered(L"N", count - i);
    if (j == 0)
        return Numbered(L"P", i + 1);
    const int d = j - i;
    return d > 0 ? Numbered(L"N", d) : Numbered(L"P", 1 - d);
}

CString CSMarkIn(const CVDataStudyInfo* main, const CString& studyUID)
{
    const int count = main != nullptr ? main->GetCSRelatedExamCount() : 0;
    if (count == 0 || main->GetStudyUID().CompareNoCase(studyUID) == 0)
        return CString();
    // CS exams are numbered by place alone, whatever their dates, so a mark changes when another
    // exam is filed before this one.
    for (int k = 0; k < count; ++k)
        if (main->GetCSRelatedExam(k)->GetStudyUID() == studyUID)
            return Numbered(L"C", k + 1);
    return CString();
}

} // namespace studyrelated

CVStudyRelatedExams::CVStudyRelatedExams(const CVStudyRecord& record) : m_record(record) {}

CVStudyRelatedExams::~CVStudyRelatedExams()
{
    m_relatedExams.clear();
    m_csRelatedExams.clear();
    m_heldRelatedExams.clear();
}

CVDataStudyInfo* CVStudyRelatedExams::GetRelatedExam(int index) const
{
    return studyinfo::At(m_relatedExams, index);
}

CVDataStudyInfo* CVStudyRelatedExams::GetCSRelatedExam(int index) const
{
    return studyinfo::At(m_csRelatedExams, index);
}

CVDataStudyInfo* CVStudyRelatedExams::GetRelatedExam(CString studyUID) const
{
    for (const auto* exams : {&m_relatedExams, &m_csRelatedExams})
        for (const auto& exam : *exams)
            if (exam != nullptr && exam->GetStudyUID() == studyUID)
                return exam.get();
    return nullptr;
}

CVDataStudyInfo* CVStudyRelatedExams::GetAllRelatedExam(int index) const
{
    // With three related exams, index 4 is CS exam 1. The boundary moves with each related exam
    // filed, so an index kept across AddRelatedExam may name another exam.
    const int related = GetRelatedExamCount();
    return index < related ? GetRelatedExam(index) : GetCSRelatedExam(index - related);
}

CVDataSeriesInfo* CVStudyRelatedExams::GetRelatedSeriesInfo(CString uid, int useOriginalUID) const
{
    for (const auto* exams : {&m_relatedExams, &m_csRelatedExams})
        for (const auto& exam : *exams)
            if (CVDataSeriesInfo* series = exam->GetSeriesInfo(uid, useOriginalUID))
                return series;
    return nullptr;
}

bool CVStudyRelatedExams::ReplaceFiled(ExamList& list, CVDataStudyInfo* exam, int keepState)
{
    // The new exam takes over the old one's slot; its date and CS code are not compared again.
    const auto filed = studyrelated::Filed(list, exam->GetStudyUID());
    if (filed == list.end())
        return false;
    const CVDataStudyInfo* old = filed->get();
    // Copied before the reset below, which destroys the old exam.
    if (keepState != 0) {
        exam->SetSelectedFlag(old->GetSelectedFlag());
        exam->SetBookmark(old->GetBookmark());
    }
    // Filing the very same object again must not reset: the pointer would delete the exam it is to
    // keep.
    if (old != exam)
        filed->reset(exam);
    return true;
}

bool CVStudyRelatedExams::HasOwnKey(const CVDataStudyInfo* exam) const
{
    // An empty key names no study: keyless exams are filed.
    const CString own = m_record.GetStudyKey();
    return !own.IsEmpty() && exam->GetStudyKey() == own;
}

int CVStudyRelatedExams::AddRelatedExam(CVDataStudyInfo* exam, int keepState)
{
    // Ownership passes once filed; the caller deletes what is not.
    if (exam == nullptr || HasOwnKey(exam))
        return 0;
    // While the hold is on, the exam goes to a list that the counts, look-ups and marks do not
    // read. It is owned here all the same, hence the 2; keepState has no effect on it.
    if (IVDataManager* manager = studyrelated::DataManager(); manager != nullptr && manager->IsRelatedExamHold()) {
        m_heldRelatedExams.emplace_back(exam);
        return 2;
    }
    if (ReplaceFiled(m_relatedExams, exam, keepState))
        return 2;
    // Stops at the first strictly older exam, so exams of one date keep the order they were added
    // in. MarkIn relies on this descending order.
    auto before = m_relatedExams.begin();
    while (before != m_relatedExams.end() && (*before)->GetStudyDate().Compare(exam->GetStudyDate()) >= 0)
        ++before;
    m_relatedExams.emplace(before, exam);
    return 2;
}

int CVStudyRelatedExams::AddCSRelatedExam(CVDataStudyInfo* exam, int keepState)
{
    if (exam == nullptr || HasOwnKey(exam))
        return 0;
    if (ReplaceFiled(m_csRelatedExams, exam, keepState))
        return 2;
    // Before the first older exam of its code, else after the last of its code, so that the
    // exams of one code stay together; a new code goes last.
    auto at = m_csRelatedExams.end();
    // With A 2024, A 2022, B 2023 listed, a new A 2023 stops at A 2022 and goes before it, a new A
    // 2021 goes between A 2022 and B 2023, and a new B 2022 goes last.
    for (auto it = m_csRelatedExams.begin(); it != m_csRelatedExams.end(); ++it) {
        if ((*it)->Record().GetCSCode() != exam->Record().GetCSCode())
            continue;
        if ((*it)->GetStudyDate().Compare(exam->GetStudyDate()) < 0) {
            at = it;
            break;
        }
        at = it + 1;
    }
    m_csRelatedExams.emplace(at, exam);
    return 2;
}

CString CVStudyRelatedExams::GetRelatedExamMark(CString studyUID)
{
    return studyrelated::MarkIn(studyrelated::MainStudy(nullptr), studyUID);
}

CString CVStudyRelatedExams::GetRelatedExamMark(CString mainStudyUID, CString studyUID)
{
    return studyrelated::MarkIn(studyrelated::MainStudy(&mainStudyUID), studyUID);
}

CString CVStudyRelatedExams::GetCSRelatedExamMark(CString studyUID)
{
    return studyrelated::CSMarkIn(studyrelated::MainStudy(nullptr), studyUID);
}

CString CVStudyRelatedExams::GetCSRelatedExamMark(CString mainStudyUID, CString studyUID)
{
    return studyrelated::CSMarkIn(studyrelated::MainStudy(&mainStudyUID), studyUID);
}
