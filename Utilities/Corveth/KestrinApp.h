// The EKG viewer program: started with "-f" and a file-info document it shows exactly the
// records listed there; started without a file it shows the menu band to open MFER files.
// Every start is a process of its own.
#pragma once

#include "Corveth/CorvethWorkFolder.h"
#include "Corveth/EcgRecord.h"

#include "ui/WinApp.h"

#include <memory>

class CEXResMngr;

class CKestrinApp : public CWinApp {
public:
    CKestrinApp();
    ~CKestrinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The path after the last "-f" among the program's arguments, loaded into the record
    // list; 1 when the document loaded.
    int LoadFileInfoFromCommandLine();
    // The path after the last "-f" of the arguments; empty when none gives one.
    static CString FileInfoPath(int argc, char** argv);

    ECG_RECORD_LIST* GetRecordList() const { return m_pRecordList.get(); }
    // 1 when the command line named a file, whether or not it loaded.
    int IsFileInfoMode() const { return m_bFileInfo; }
    // Where the converted reports and pictures of this running copy go.
    CCorvethWorkFolder& GetWorkFolder() { return m_workFolder; }

    // Manager 1 holds the bitmap library and the registrations, manager 2 names the program's
    // own module; null for any other number.
    static CEXResMngr* ResourceManager(int which);
    // The program's path, whose folder holds the bitmap library; empty: the running program.
    CString m_strProgramPath;

protected:
    void OnAppAbout();
    void OnFileNewCommand() { OnFileNew(); }
    void OnFileOpenCommand() { OnFileOpen(); }
    DECLARE_MESSAGE_MAP()

private:
    void InitResMngr();

    std::unique_ptr<ECG_RECORD_LIST> m_pRecordList;
    int m_bFileInfo = 0;
    CCorvethWorkFolder m_workFolder;
};

// The program object; null before it exists.
CKestrinApp* GetKestrinApp();
// Posts the message (wParam 0) to the active view of the main frame; 0 without one.
BOOL PostToActiveView(UINT message, LPARAM lParam);
