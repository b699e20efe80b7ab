// The data manipulator (viewer object 5028): the loading mode, the loading-progress count shown
// as a timed message, and the named string lists it owns.
#pragma once

#include "api/host/IVDataManipulator.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

#include <chrono>
#include <map>
#include <memory>

class CVDataStudyInfo;

class HALVEX_EXPORT CVDataManipulator : public IVDataManipulator {
public:
    CVDataManipulator() = default;
    ~CVDataManipulator() override;
    CVDataManipulator(const CVDataManipulator&) = delete;
    CVDataManipulator& operator=(const CVDataManipulator&) = delete;

    static CVDataManipulator& Instance();

    int StepLoadingProgress() override;
    void SetLoadingProgress(int enable, int total) override;
    void SetLoadingMode(int mode) override { m_nLoadingMode = mode; }
    CStringList* GetStringList(CString name) override;
    // Takes the list; the one it replaces is freed.
    int SetStringList(CString name, CStringList* list) override;
    int RemoveStringList(CString name) override;

    int GetLoadingMode() const { return m_nLoadingMode; }
    int GetProgressCount() const { return m_nProgressCount; }
    int GetProgressTotal() const { return m_nProgressTotal; }
    // Over the loaded studies' series: 2 when a series has no instance yet, 1 when every one has,
    // 0 without loaded studies.
    int CheckStudies();

private:
    bool ShowsProgress() const { return m_nLoadingMode == 0 || m_nLoadingMode == 1; }
    bool ProgressDue() const;
    void ShowProgress();

    int m_nLoadingMode = 0;
    int m_nProgressEnabled = 0;
    int m_nProgressTotal = -1;
    int m_nProgressCount = -1;
    // The message display time, read when a run begins: each step of the run shows it.
    float m_progressSeconds = 0.0f;
    // The count shown last and when: a run of thousands of steps shows its count at each
    // hundredth of the total and at the screen's pace rather than at every step.
    int m_nProgressShown = -1;
    std::chrono::steady_clock::time_point m_progressShownAt;
    std::map<CString, std::unique_ptr<CStringList>> m_stringLists;

public:
    // Study handling of the open messages (data: the module message record). The answered
    // studies become related exams of the study on screen and are laid out beside it: 1, 0
    // when nothing was opened or the displayed study has no opened series.
    int OpenStudiesFromResponse(void* data, int allResponses);
    // The parent study of a prior made current, then the answered studies already loaded
    // opened on screen: 2, 0 without record or current study.
    int OpenParentAndRelatedStudies(void* data);
    // The related exams of the study named by the key node and its following siblings
    // opened by request: 2, 0 without data manager, node or study.
    int OpenListedRelatedExams(IXMLDOMNodePtr firstKey, CVDataStudyInfo* study);
    // Appends opened_study with the study's key and related_study for each of its selected or
    // bookmarked exams that no other opened study lists: 2, 0 without node or study.
    int ListOpenedAndRelatedStudies(IXMLDOMNodePtr target, CString studyUID);
    // Sends exam_close for the listed opened_study keys the viewer no longer holds.
    int ReportExamClose(IXMLDOMNodePtr listed);
    // Asks the worklist side for the study of that key (action and folder as given): the
    // answer document, or none when the request was not answered (only 1 answers it).
    IXMLDOMNodePtr RequestNewExamToWorklist(CString studyKey, void* context, int openMode, CString action,
                                            CString folderName);
    // Asks the worklist side for every opened study of the main database again and files
    // what the answers add; the layout manager gets the flags of what changed (command 1009).
    // 2 when a related exam was added, else 0.
    int RefreshRelatedExams();
    // False when the answer holds a study the archive has not migrated yet and the user did
    // not agree to wait for it (asked in loading mode 0 only).
    bool AcceptsUnmigratedStudies(IXMLDOMNodePtr answer) const;
    // The image series that the answer marks not opened leave the record.
    static void RemoveSeriesNotOpened(CVDataStudyInfo& study);

    // An opened study known without its series gets them from the worklist side: 2 when
    // reloaded, 0 when there was nothing to do or the worklist side refused.
    int ReloadStudy(CString studyUID);
    // Opens a related exam of the study shown on the monitor, by its index among the related
    // exams (uid empty) or by its study instance UID; handle 0 takes the exam's own server
    // handle. 2 when a study was built, 0 when there was nothing to do, -1 on failure.
    int OpenRelatedExam(int monitor, int relatedIndex, void* owner, CString studyUID, void* handle);
    // Records for the studies of an answer, registered with the data manager and tied to the
    // current study's related exams (a null current study ties nothing). The number of
    // studies built; last, when given, gets the last of them.
    int AddStudiesFromAnswer(IXMLDOMNodePtr answer, void* handle, CVDataStudyInfo* current,
                             CVDataStudyInfo** last = nullptr);
    // The same for the data manager's opening of a related exam by request: the current
    // study's related exams are refreshed only when named by UID and their count differs.
    int AddRequestedStudies(IXMLDOMNodePtr answer, void* handle, CVDataStudyInfo* base, bool byUID,
                            CVDataStudyInfo** last);

private:
    // What one reading of a study answer works for.
    struct StudyAnswerRun {
        CVDataStudyInfo* target = nullptr;   // a reload: the record that takes the series
        CVDataStudyInfo* current = nullptr;  // a related exam: the study on the monitor
        CVDataStudyInfo* related = nullptr;  // and its entry of the exam
        void* handle = nullptr;
        bool byUID = false;
        // An answer read for a given current study, not for a related exam of a monitor.
        bool fromAnswer = false;
        bool refreshCurrentAlways = false;
        CVDataStudyInfo** last = nullptr;
    };
    // The studies of the answer, in pairs of a study and its related studies; the number of
    // studies built (a reload counts its own record).
    int ReadStudyAnswer(IXMLDOMNodePtr answer, const StudyAnswerRun& run);
    int ReadAnswerFor(IXMLDOMNodePtr answer, void* handle, CVDataStudyInfo* current, bool byUID,
                      bool refreshCurrentAlways, CVDataStudyInfo** last);
    CVDataStudyInfo* BuildAnsweredStudy(IXMLDOMNodePtr studyNode, const StudyAnswerRun& run, int openType);
    void TieRelatedExam(CVDataStudyInfo* built, IXMLDOMNodePtr partner, const StudyAnswerRun& run);
    // The studies of one refresh answer filed under the opened study; the flags of what
    // changed are added to flags. 2 when an exam was added.
    static int FileRefreshedStudies(IXMLDOMNodePtr answer, CVDataStudyInfo& opened, int& flags);
    // The question for a study the archive has not migrated yet; true to go on.
    bool AskToLoadUnmigrated() const;

    // The series of an answered study element: its image series with that merge switch, its
    // key-object series.
    static void CreateAnsweredSeries(CVDataStudyInfo& study, const IXMLDOMNodePtr& studyNode, int openType, int merge);
    // The steps of OpenStudiesFromResponse.
    struct ResponseRun;
    int OpenFirstResponse(IXMLDOMNodePtr response, ResponseRun& run);
    void OpenEveryResponse(IXMLDOMNodeListPtr responses, ResponseRun& run);
    void OpenBesideLoaded(CVDataStudyInfo& loaded, std::unique_ptr<CVDataStudyInfo> record, IXMLDOMNodePtr related,
                          ResponseRun& run);
    void OpenAsNewRecord(std::unique_ptr<CVDataStudyInfo> record, IXMLDOMNodePtr studyNode, IXMLDOMNodePtr related,
                         ResponseRun& run);
};
