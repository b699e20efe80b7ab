// The main program's application object: one running copy, the start-up order, the two
// modules, and what is undone at the end.
#pragma once

#include "base/CString.h"
#include "Shell/SplashWnd.h"
#include "base/StringArray.h"
#include "ui/WinApp.h"

#include <functional>
#include <memory>

class IXCommonModule;
class CNamedMutex;

class CVelornaApp : public CWinApp {
public:
    CVelornaApp();
    ~CVelornaApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Offers key presses to the viewer unless they go to a text field or into a dialog, or
    // the viewer keys are off; TRUE when the viewer consumed the key.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Cancels the open dialogs and closes the main window without asking the viewer.
    virtual int ProcessAutoLogOut();
    virtual int InitializeDICOMEnv();
    virtual void FinalizeDICOMEnv();

    // 1 when another copy holds the single-instance lock.
    int IsAnotherVelornaRunning();
    // 1 when a non-empty command line went to the running copy.
    int HandOverCommandLine();
    void ReleaseRunningMutex();
    void SetMainTitle(const CString& text);

    // MERGE_INI for the toolkit: the merge.ini found (see FindReadOnlyFile); 0 when the
    // variable cannot be set.
    int SetMergeIniVariable();
    void SetWorkingDirectory();
    // The machine check and the plug-in folder on PATH.
    int CheckSystemSpec();
    int AddPluginFolderToPath();

    void* GetModuleObject(UINT id) const;
    int CreateModules();
    int DestroyModule(UINT id);
    // What a close that did not run (a start-up cut short) left, in the main frame's order:
    // the exit frees the modules while their libraries are still loaded.
    void FreeModules();

    // How the modules are made; tests put modules of their own in place of the real ones.
    using ModuleFactory = std::function<std::unique_ptr<IXCommonModule>()>;
    void SetModuleFactories(ModuleFactory viewer, ModuleFactory worklist);

    CSplashWnd m_wndSplash;
    CStringArray m_arrProgressText;
    // Freed by DestroyModule, at the latest in ExitInstance, while their libraries are loaded.
    std::unique_ptr<IXCommonModule> m_pViewerModule;
    std::unique_ptr<IXCommonModule> m_pWorklistModule;
    int m_bStopViewerKeys = 0;

    // Registered window messages, in the order of registration.
    static UINT s_msgOpenImage;
    static UINT s_msgOpenPacsWorklist;
    static UINT s_msgReqStudyStatusRefresh;
    static UINT s_msgReqPacsOperation;
    static UINT s_msgShareImageFromPacs;

private:
    void FillProgressTexts();
    void RegisterMessages();
    int InitMonitorManager();

    std::unique_ptr<CNamedMutex> m_hRunningMutex;
    ModuleFactory m_makeViewer;
    ModuleFactory m_makeWorklist;
};
