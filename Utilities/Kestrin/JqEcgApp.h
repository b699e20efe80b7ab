// The waveform viewer program: one running copy per user; a later start hands its command
// line over and ends. The first copy opens the file of its command line through the
// single-document template (document, frame and page view).
#pragma once

#include "base/StringList.h"
#include "ui/WinApp.h"

#include <memory>

class CEXResMngr;
class CNamedMutex;

class CJqEcgApp : public CWinApp {
public:
    CJqEcgApp();
    ~CJqEcgApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // Every file opened goes through here and is recorded in order.
    CDocument* OpenDocumentFile(LPCWSTR path) override;

    // The command line as the shell would pass it: arguments with blanks quoted.
    static CString RawCommandLine(int argc, char** argv);
    // Whether another copy holds the instance mutex; this copy then keeps nothing.
    BOOL IsAnotherRunning();
    // Broadcasts the command line to the running copy; FALSE when the atom cannot be made.
    BOOL HandOver() const;

    const CStringList& GetOpenedPaths() const { return m_openedPaths; }
    // The process's resource manager; null before the program object exists.
    static CEXResMngr* ResourceManager();

    static UINT s_msgEcgRunning;
    // The program's path, whose folder holds the bitmap library; empty: the running program.
    CString m_strProgramPath;

protected:
    void OnFileNewCommand() { OnFileNew(); }
    void OnFileOpenCommand() { OnFileOpen(); }
    void OnAppExitCommand() { OnAppExit(); }
    DECLARE_MESSAGE_MAP()

private:
    BOOL RegisterResources();
    std::unique_ptr<CNamedMutex> m_hMutex;
    CStringList m_openedPaths{10};
};
