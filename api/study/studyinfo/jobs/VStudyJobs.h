// The reading jobs saved for a study: all jobs and the user's jobs of the archive's "save_job"
// answer, the current job and the walk between jobs, and the request to the job loader.
#pragma once

#include "api/host/CorbantExport.h"
#include "api/study/JobSaveInfo.h"
#include "base/CString.h"
#include "xml/XMLDOMNode.h"

#include <vector>

class CVStudyRecord;

class CORBANT_EXPORT CVStudyJobs {
public:
    // The jobs' paths name the record's study key.
    explicit CVStudyJobs(const CVStudyRecord& record);
    CVStudyJobs(const CVStudyJobs&) = delete;
    CVStudyJobs& operator=(const CVStudyJobs&) = delete;

    // Reads a "save_job" answer into all jobs and the user's jobs: 1 when the answer has a job
    // list (even an empty one), 0 when it has none. A job whose study key or text would step
    // out of its folder is skipped.
    int CreateJob(IXMLDOMNodePtr answer);
    // 1.
    int AddJobItem(CString key, CString user, CString info, CString volumeUser, CString volumePassword);
    int IsExistJobKey(CString key) const;
    // The job the site opens first (the profile's job open type).
    _JOB_SAVE_INFO GetFirstJob();
    // Towards the front of all jobs, from the first to the last; empty below two jobs.
    _JOB_SAVE_INFO GetNextJob();
    // Towards the end, from the last to the first; empty below two jobs.
    _JOB_SAVE_INFO GetPrevJob();
    // The job of the current key, else the last job; empty without jobs.
    _JOB_SAVE_INFO GetCurrentJob() const;
    // Hands the job (the first job for one without info) to the job loader under the program
    // folder that this program started, waiting a bounded time for its window: 1 when the
    // loader took it, 0 when it cannot be started, shows no window, does not answer in time
    // or answers 1 (failure).
    int DownloadJob(_JOB_SAVE_INFO job);
    // Where the current job's downloaded state lies; empty without one.
    CString GetLocalJobPath() const;
    const std::vector<_JOB_SAVE_INFO>& GetAllJobs() const { return m_allJobs; }
    const std::vector<_JOB_SAVE_INFO>& GetMyJobs() const { return m_myJobs; }
    int CanApplyJob() const { return m_nJobFlag; }
    void SetCurrentJobKey(CString key) { m_strCurrentJobKey = key; }
    // Set once a saved job has laid the study out; a later switch to it opens the job again.
    int IsOpenedByJob() const { return m_nOpenedByJob; }
    void SetOpenedByJob(int flag) { m_nOpenedByJob = flag != 0 ? 1 : 0; }

private:
    const CVStudyRecord& m_record;
    int m_nJobFlag = 0;
    int m_nOpenedByJob = 0;
    CString m_strCurrentJobKey;
    std::vector<_JOB_SAVE_INFO> m_allJobs;
    std::vector<_JOB_SAVE_INFO> m_myJobs;
};
