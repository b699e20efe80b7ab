// The program object of the class library: start-up, the message loop and the main window.
#pragma once

#include "base/CString.h"
#include "ui/CmdTarget.h"
#include "ui/UiExport.h"

class CWnd;
class CDocTemplate;
class CDocument;
class CCommandLineInfo;

class PLATFORM_UI_EXPORT CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_exitCode; }
    // Runs the message loop until the program posts its quit message.
    virtual int Run();
    // Sees every message of the thread before it is dispatched; nonzero consumes it. The
    // default offers it to the target window's chain.
    virtual BOOL PreTranslateMessage(MSG* msg);

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    CString m_lpCmdLine;
    HINSTANCE m_hInstance = nullptr;

protected:
    int m_exitCode = 0;

    // Documents, the shell command of the command line, recent files and the profile.
public:
    // The program object owns the template.
    void AddDocTemplate(CDocTemplate* docTemplate);
    CDocTemplate* GetFirstDocTemplate() const;
    // Opens the path through the first template. One leading double quote is dropped and
    // the text is cut at its last double quote; a path the shown document already has only
    // brings its frame forward.
    virtual CDocument* OpenDocumentFile(LPCWSTR path);
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    // The program's arguments (as started); the first that is not a switch is the file.
    void ParseCommandLine(CCommandLineInfo& info);
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    void EnableControlContainer() {}

    // The profile: a file per registry key and program below the user's registry folder
    // (PELIDOR_REGISTRY when set, else the user's configuration folder).
    void SetRegistryKey(LPCWSTR key);
    void LoadStdProfileSettings(UINT maxMru = 4);
    void AddToRecentFileList(LPCWSTR path);
    CString GetRecentFile(int index) const;
    UINT GetProfileInt(LPCWSTR section, LPCWSTR entry, int defaultValue) const;
    BOOL WriteProfileInt(LPCWSTR section, LPCWSTR entry, int value) const;
    CString GetProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR defaultValue = nullptr) const;
    BOOL WriteProfileString(LPCWSTR section, LPCWSTR entry, LPCWSTR value) const;
    CString GetProfileFilePath() const;

    CString m_strRegistryKey;
    CString m_strProfileName;
    int m_argc = 0;
    char** m_argv = nullptr;

private:
    void DeleteDocTemplates();
    CDocTemplate* m_docTemplates[4] = {};
    UINT m_nMaxMru = 0;
};

// The one program object; null before it is made.
PLATFORM_UI_EXPORT CWinApp* AfxGetApp();
PLATFORM_UI_EXPORT CWnd* AfxGetMainWnd();
// Starts the program object: InitInstance, then Run when it succeeds, then ExitInstance.
PLATFORM_UI_EXPORT int AfxWinMain(int argc, char** argv);
