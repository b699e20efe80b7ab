// The hot-key action processor: the library's one object that carries out the viewer's own
// actions, reached by keys (KeyDown and the viewer module's key dispatch), module messages,
// GUI commands and the toolbox. Every action takes the key word (virtual key low, the
// viewer's modifier bits high; 0 from a command) and the key information (the key message's
// lParam; 0 or a data value from other callers) and answers 2 done, 1 done by a mammography
// sequence step, 0 not applicable (the key passes on) or -1 when a service is missing.
#pragma once

#include "api/render2d/VUIComponent.h"
#include "base/CString.h"
#include "base/Types.h"
#include "ui/WinDef.h"
#include "viewer/actions/VSysHotKeyActionList.h"
#include "viewer/module/HalvexExport.h"
#include "xml/XMLDOMNode.h"

class CStringList;
class CVDlgAdvancedThumbnail;

#include <map>
#include <string>
#include <vector>

class HALVEX_EXPORT CVSysHotKeyActionProcessor : public CVUIComponent {
public:
    CVSysHotKeyActionProcessor();
    ~CVSysHotKeyActionProcessor() override;
    CVSysHotKeyActionProcessor(const CVSysHotKeyActionProcessor&) = delete;
    CVSysHotKeyActionProcessor& operator=(const CVSysHotKeyActionProcessor&) = delete;

    using CVUIComponent::KeyDown;
    // A key that nothing more specific took: looked up in the module "SYSTEM"; the action's
    // result, 0 when no action is bound. The point is the cursor in client coordinates.
    virtual int KeyDown(UINT key, UINT repeat, UINT flags, POINT* point);

#define PELIDOR_DECLARE_HOTKEY_ACTION(name) int name(UINT key = 0, UINT info = 0);
#define PELIDOR_DECLARE_STATE_ACTION(name, group, state, traced) int name(UINT key = 0, UINT info = 0);
    PELIDOR_PENDING_HOTKEY_ACTIONS(PELIDOR_DECLARE_HOTKEY_ACTION)
    PELIDOR_STATE_HOTKEY_ACTIONS(PELIDOR_DECLARE_STATE_ACTION)
    PELIDOR_BUILT_HOTKEY_ACTIONS(PELIDOR_DECLARE_HOTKEY_ACTION)
#undef PELIDOR_DECLARE_STATE_ACTION
#undef PELIDOR_DECLARE_HOTKEY_ACTION

    // The external link with that module message (1717 to 1719, 1785): the study and the
    // middle half of the monitor frame under the cursor go to the study-list module; 2 when it
    // took the link, else 0 (no study, no frame, or refused), so that the key passes on.
    int ActionExternalLink(UINT linkId, UINT key = 0, UINT info = 0);

    // Module message 1537: dictation with the message's data; module message 1539: the close
    // option and study key it carries.
    int ActionDictate(HWND window);
    int ActionCloseExamAfterReading(int closeOption, CString studyKey);
    // Forgets what the actions keep of a closed study.
    void RemoveStudyKey(CString studyKey);

    // One step back or forward through the mammography sequence in use, for the study on the
    // monitor under the cursor (hot keys 1927 and 1926, module request 1552); 0 when no
    // monitor is under the cursor, else 1.
    int ActionMammoHPSeqPrev(UINT key = 0, UINT info = 0);
    int ActionMammoHPSeqNext(UINT key = 0, UINT info = 0);

    // Closing exams (key C, module message 1925): 0 when the user kept them at the question
    // about new images, else 2.
    int ActionCloseExam(UINT key = 0, UINT info = 0);
    // The advanced thumbnail dialog (Shift+Alt+K, command 32790), one at a time, at the bottom
    // right of the monitor under the mouse; -1 without a monitor.
    int ActionAdvancedThumbnail(UINT key = 0, UINT info = 0);
    // The dialog while its window lives (it deletes itself when the window goes), else null.
    CVDlgAdvancedThumbnail* GetAdvancedThumbnail() const;
    // F1 to F12 (actions 45121 to 45132): the number of the action bound to the key goes to the
    // shown function units of the monitor under the mouse, whose 2D views apply that windowing
    // preset; 2, or 0 with no study loaded or no action bound to the key.
    int ActionFunctionKey(UINT key = 0, UINT info = 0);
    // The periodic checks of module messages 1979 and 1999.
    int ActionAutoLoading(UINT key = 0, UINT info = 0);
    int ActionAdditionalImage(UINT key = 0, UINT info = 0);
    // 1 when the archive reports a modification time of the study (empty: of any loaded
    // study) other than the one first seen, else 0.
    int ChkAdditionalImage(CString studyKey);
    void ResetAdditionalImage();
    void ForgetModifyTime(CString studyUID);
    void SetAutoLoadingEnable(int flag);
    void SetAdditionalImageEnable(int flag);
    // One refresh answer of automatic loading against the loaded studies.
    void CompareRefreshAnswer(IXMLDOMNodePtr answer, int multiframe, IXMLDOMNodePtr add,
                              std::vector<CString>& refreshed, CStringList& changed);

    // The next-exam request (module message 1731) after the last exam closed.
    struct NextExamRecord {
        int setting = 0;
        CString key;
        int flag = 1;
        int reserved = 0;
    };

    UINT GetUploadJobMessage() const { return m_uploadJobMessage; }

    // Image-set presets by key, layout and exam steps.
    void ShiftSeries(int code);
    void RunCineCommand(int command);
    // Demo-folder jobs: the ordinal (-1 none) or one step back or forward; 2 when the file was
    // read, else 0.
    int ApplyDemoFolderJob(int ordinal, int previous, int next);
    // "//host/folder/.../name" ('\' as well): 1 when host, folder and name are all there, each
    // output written only when its part is found.
    static int ParseJobPath(CString path, CString& host, CString& folder, CString& fileName, CString& jobKey);
    static int ShowTimedMessage(CString text);
    // A name that may stand as one component of a path: not empty, no separator, no "..", no
    // control character.
    static bool IsPlainName(const CString& name);
    // The per-user folder of saved jobs ("Job/job_save.xml") and their local copies
    // ("job/<study key>/<name>.xml"); empty when it cannot be had.
    static CString JobDataFolder();

private:
    // The report's file copied into a new folder of its own that only this user may enter,
    // named by its UID; empty when the UID is no UID or the copy failed.
    CString CopyReportFile(const CString& source, const CString& sopInstanceUID);
    void RemoveReportCopies();
    int OpenJobFile(int next);
    int ApplyImageSetPreset(int number);
    void ApplyISPresetOnMonitor(const CString& name, int monitor);
    int OpenExamStep(int next);
    int MovePatientStep(int next, UINT key, UINT info);
    int SendStudyRequest(UINT message, bool withFolder, bool mainOnly);
    int UploadJob(const CString& location, const CString& user);
    int StepMammoSequence(int forward);
    int AskAdditionalImages(const CString& studyKey);
    bool CloseByOption(int option, const CString& activeKey, const CString& currentKey);
    // False when the user kept the exams at the question about new images.
    bool CloseWithOptions(int option, int next);
    void ReportClose(int option, const CString& accession);
    void RunNextOperation(int next, const CString& currentKey);
    void EndViewerWhenEmpty();
    void RecordKnownTime(const CString& key, const CString& time);
    int ReadModifyTimes(IXMLDOMNodePtr answer);
    void EnableRefreshTools();

    UINT m_uploadJobMessage = 0;
    // Keeps a second exam-information refresh from starting while one runs.
    int m_refreshBusy = 0;
    std::map<std::wstring, std::wstring> m_knownModified;
    std::map<std::wstring, std::wstring> m_reportedModified;
    HWND m_advancedThumbnail = nullptr;
    // The folders of the report copies handed to the report program.
    std::vector<CString> m_reportFolders;
};
