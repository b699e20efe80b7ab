// The viewer module: the one object through which the main program drives the viewer
// library. Init starts the viewer's services, module message 1401 reads the user's profile,
// Send and Request answer the module messages, Destroy stops the services again.
#pragma once

#include "api/host/IXCommonModule.h"
#include "api/host/ModuleMessageRecord.h"
#include "base/CString.h"
#include "base/Types.h"
#include "viewer/module/HalvexExport.h"

#include <vector>

class CVDataInstanceInfo;
class CVDataStudyInfo;
class CXEvalTime;

class HALVEX_EXPORT CXQuenrrAdarov : public IXCommonModule {
public:
    CXQuenrrAdarov();
    ~CXQuenrrAdarov() override;
    CXQuenrrAdarov(const CXQuenrrAdarov&) = delete;
    CXQuenrrAdarov& operator=(const CXQuenrrAdarov&) = delete;

    // 0 for a message the module does not handle.
    int Send(UINT id, IXCommonModule* sender, void* data) override;
    int Request(UINT id, IXCommonModule* sender, void* in, void* out) override;
    int Init(PFN_GLOBAL_OBJECT lookup) override;
    int Destroy() override;

    // The host's object of that id; null before Init has handed the host's lookup over.
    static void* GetGlobalObject(UINT id);

    int GetBatchStartFlag() const { return m_nBatchStart; }

protected:
    // Keeps the host's lookup for the whole library and hands it, and the viewer's lookup, to
    // the libraries the viewer uses.
    static void SetGlobalObjectToAPI(PFN_GLOBAL_OBJECT lookup);

private:
    int InitProfile(void* data);
    void RegisterOptionPages();

    int SendHotKeyAction(UINT id);
    int OpenStudyRequest(UINT id, IXCommonModule* sender, void* data);
    int CloseUnlessDisplayed(void* data);
    int OnCloseRequest();
    void EndCompanion();
    int OnKeyMessage(void* data);
    int SetLoadType(void* data);
    int CloseAndOpenNext(void* data);
    int ShowHPDialog();
    int SetStudyStatus(void* data);
    int MovePreview(void* data);
    int GetLoadSettingNames(void* in, void* out);
    // Message 1740: the studies handed to the outside 3D workstation; what the hand-over answered.
    int ExecuteZeltoDS(void* data);

    int m_nBatchStart = 1;
    DWORD m_nFolderSize = 0;
    DWORD m_nFileCount = 0;

public:
    // The open messages, each routed to the operation that handles it; 0 when none did.
    int PreopenProcessing(UINT id, IXCommonModule* sender, void* data);
    // 0 when a precondition fails, 1 when the user declined to open a prior exam, otherwise
    // what the mode's layout step answered (0 when the mode showed nothing).
    int OpenStudy(void* data, int mode);
    int OpenStudyForMultiPatient(void* data, int mode);
    // Closes the open copy of the study a request names, when the study list asks for it.
    void CloseStudy(const IXMLDOMNodePtr& request);

private:
    struct OpenRun;
    struct QueuedOpen {
        ModuleMessageRecord record;
        int mode = 0;
    };
    // An open under way runs the message loop while it waits for a file's header or asks the
    // user; the opens asked for meanwhile wait here for it to end, in their order.
    int m_nOpening = 0;
    std::vector<QueuedOpen> m_queuedOpens;
    // The open's steps, OpenStudy's own after the checks.
    int RunOpen(void* data, int mode);
    int OpenInMode(OpenRun& run, int mode);
    int OpenNormal(OpenRun& run);
    int OpenLocalFolder(OpenRun& run);
    int OpenWithoutQuestions(OpenRun& run);
    int OpenParentStudy(OpenRun& run);
    int AddToDisplayedStudy(OpenRun& run);
    int ShowOpenedStudy(OpenRun& run, int refreshToolbox, const CString& modality, bool stopAutoLoading);
    void StartReportViewers(CVDataStudyInfo* study);
    // 1 when the study is older than the site's prior-exam limit and the user said Cancel.
    int DeclinedPriorExam(const IXMLDOMNodePtr& request);
    int RefreshOpenStudies(const IXMLDOMNodePtr& request);
    void HandVolumesToServer(const IXMLDOMNodePtr& request);
    int AddToOpenExams(void* data);
    int AddStudiesOfBatch(void* data);
    void CloseExamsBeyondLimit(bool batchEnd);
    void RefreshOpenButtons();

    // Messages 1305 (type 5) and 1304 (type 6): the DICOM files an "ulkviewer_export" document
    // lists join the current study; type 6 also stores them on the web server and hands the
    // extra files to the outside planning share. 1 when done, -1 without planning settings.
    int OpenSeries(void* data, int mode);

public:
    // 1743: a demonstration folder with its saved job; 1808: the folder's saved job changed;
    // 1961: a study opened with a job fetched from a server volume.
    int OpenDemoFolder(void* data);
    int UpdateDemoFolder(void* data);
    int OpenJobMode(void* data);
    // 1991: the original study key of the record's keys; 2 when one was written.
    int GetOriginalStudyKey(void* data);
    // 1 when the node has a child element "job".
    static int CheckJobExist(IXMLDOMNodePtr node);
    // The saved job's jobs as the study's job items, one current; 0 without a saved job.
    static int AddJobInfoToStudy(IXMLDOMNodePtr request, CVDataStudyInfo* study);
    // How many files each store request of a list of that many carries.
    static int SeriesBatchSize(int count);

private:
    void ShowReportOnlyStudy(OpenRun& run);
    void FinishJobOpen(CXEvalTime& timer);

public:
    // The study-list module's audit entry of the studies of the request that carry a mode:
    // 1 when handed over, 0 without a study-list module.
    int SetAuditLog(const IXMLDOMNodePtr& request, int mode);
    // The same through the viewer module that the host knows, for the data manager and the
    // data manipulator; 0 without one.
    // The audit modes: exams opened anew, and related exams opened from the viewer.
    static constexpr int kAuditNewExam = 1000;
    static constexpr int kAuditRelatedFromViewer = 1001;
    static int AuditOpenedStudies(const IXMLDOMNodePtr& request, int mode);
    // The reports of the study's first count report series, each copied into the temporary
    // folder and listed in one file (root "viewer") when two or more could be had: its path,
    // else empty. The number of reports copied.
    int SetMultiSRParse(CVDataStudyInfo* study, int count, CString& path);
    // Starts the report viewer on the file, or, with no file, on a copy of the instance's.
    void ViewSRFile(CVDataInstanceInfo* instance, CString path);
    // Starts the waveform viewer on the instance's file.
    void ViewECGFile(CVDataInstanceInfo* instance);
    // Process functions over the programs this module started (no other process is seen):
    // 1 when the process runs a program of that file name (exactly), else 0; whether such a
    // program runs; every running one of them ended (1).
    static int GetProcessModule(DWORD processId, CString moduleName);
    static int IsRunningProcess(CString name);
    static int ProcessKill(CString name);
    // Non-zero: the report viewer of the site variant (the study list's answer to the key map).
    static void SetReportViewerVariant(int variant);

private:
    // The medium's integrity check: the stored digest beside the program against the digest
    // of the image folders' size total and file count; the outcome goes to the layout manager.
    int CheckMedium();
    static CString UptoHigherLevelDir(const CString& path);
    void GetFolderSize(const CString& folder, BOOL recursive);
    int GetImageFolderSize(const CString& root);
    void FileCount(const CString& folder);
    int GetImageFileCount(const CString& root);
    CString GetHashInputString(const CString& root);
    static CString HashProcess_Sha256(const CString& text);
    static CString GetOriginalHashKey(const CString& folder);
    static CString GetHashWarningMessage(const CString& folder);
};
