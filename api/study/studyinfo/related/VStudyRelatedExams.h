// The related exams of a study: the same patient's exams newest first, other patients' exams
// (the CS exams) grouped by their CS code, the exams held while the data manager holds them,
// and the marks (N1, P1, C1) that place an exam beside the main study.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"

#include <memory>
#include <vector>

class CVDataSeriesInfo;
class CVDataStudyInfo;
class CVStudyRecord;

class CORBANT_EXPORT CVStudyRelatedExams {
public:
    // The exams of the record's own study key are never filed.
    explicit CVStudyRelatedExams(const CVStudyRecord& record);
    CVStudyRelatedExams(const CVStudyRelatedExams&) = delete;
    CVStudyRelatedExams& operator=(const CVStudyRelatedExams&) = delete;
    ~CVStudyRelatedExams();

    CVDataStudyInfo* GetRelatedExam(int index) const;
    CVDataStudyInfo* GetCSRelatedExam(int index) const;
    int GetRelatedExamCount() const { return static_cast<int>(m_relatedExams.size()); }
    int GetCSRelatedExamCount() const { return static_cast<int>(m_csRelatedExams.size()); }
    int GetAllRelatedExamCount() const { return GetRelatedExamCount() + GetCSRelatedExamCount(); }
    // The related exams first, then the CS exams.
    CVDataStudyInfo* GetAllRelatedExam(int index) const;
    // Searches the related and then the CS-related exams; null when neither lists the UID.
    CVDataStudyInfo* GetRelatedExam(CString studyUID) const;
    CVDataSeriesInfo* GetRelatedSeriesInfo(CString uid, int useOriginalUID) const;
    // Files the exam newest first (while the data manager holds related exams, in the held
    // list), replacing one of the same UID; keepState passes the old one's selection and
    // bookmark on. 2 when filed (the study owns it then), 0 for a null exam or one with this
    // study's (non-empty) key, which the caller still owns.
    int AddRelatedExam(CVDataStudyInfo* exam, int keepState);
    // The same for an exam of another patient, kept with the exams of its CS code.
    int AddCSRelatedExam(CVDataStudyInfo* exam, int keepState);
    // The exam's place beside the main study ("N1" the nearest newer, "P1" the nearest prior;
    // "C1" the first exam of another patient), computed on the main study: the data manager's
    // current study, or the opened study of mainStudyUID. Empty when it has no such exam.
    static CString GetRelatedExamMark(CString studyUID);
    static CString GetRelatedExamMark(CString mainStudyUID, CString studyUID);
    static CString GetCSRelatedExamMark(CString studyUID);
    static CString GetCSRelatedExamMark(CString mainStudyUID, CString studyUID);

private:
    using ExamList = std::vector<std::unique_ptr<CVDataStudyInfo>>;

    bool HasOwnKey(const CVDataStudyInfo* exam) const;
    // Puts the exam in the place of a filed one of the same UID; false when none is filed.
    static bool ReplaceFiled(ExamList& list, CVDataStudyInfo* exam, int keepState);

    const CVStudyRecord& m_record;
    ExamList m_relatedExams; // newest first
    ExamList m_csRelatedExams;
    ExamList m_heldRelatedExams;
};
