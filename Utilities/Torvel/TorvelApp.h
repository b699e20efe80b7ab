// The structured-report manager program: one running copy per user; a later start hands its
// paths to the running copy and ends. The first copy opens reports and report lists through
// the single-document template, and deletes the copies handed to it once it is done with
// them (only files in the programs' temporary folder: a report of the user's own stays).
#pragma once

#include "Torvel/DcmGPPPSRequestor.h"

#include "base/StringList.h"
#include "ui/WinApp.h"

#include <memory>

class CDcmApp;
class CEXResMngr;
class CNamedMutex;

class CTorvelApp : public CWinApp {
public:
    CTorvelApp();
    ~CTorvelApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(LPCWSTR path) override;

    // The process's DICOM application object and resource manager.
    static CDcmApp& DcmApp();
    static CEXResMngr* ResourceManager();
    // Makes the program's folder the current directory.
    static void SetWorkingFolder();
    // The registered id of "TorvelOpenDocumentMessage"; 0 before start-up registers it.
    static UINT s_msgOpenDocument;

    void LoadSettings();
    void SaveSettings() const;
    // Whether the path is in the hand-over list (compared without case).
    BOOL IsHandedOverFile(const CString& path) const;
    // Deletes the listed files that exist and may be deleted, then empties the list.
    void DeleteHandedOverFiles();
    // Adds the list's reports and the list itself; TRUE when every entry was known already.
    BOOL RegisterListFiles(const CString& listPath);
    const CStringList& GetHandedOverFiles() const { return m_handedOver; }

    // The settings, as read at start-up.
    int m_nNLS = 0;
    CString m_strLocalAE;
    CString m_strStoreAE, m_strStoreHost;
    int m_nStorePort = 104;
    CString m_strQueryAE, m_strQueryHost;
    int m_nQueryPort = 104;
    CString m_strImageQueryAE, m_strImageQueryHost;
    int m_nImageQueryPort = 104;
    CString m_strVerifierOrganization, m_strVerifierName, m_strVerifierIdValue, m_strVerifierIdScheme,
        m_strVerifierIdMeaning;
    // The program's path, whose folder holds the bitmap library; empty: the running program.
    CString m_strProgramPath;

protected:
    void OnAppAbout();
    void OnFileNewCommand() { OnFileNew(); }
    void OnFileOpenCommand() { OnFileOpen(); }
    DECLARE_MESSAGE_MAP()

private:
    // Posts each path of the command line to the running copy.
    void HandOver() const;
    // The toolkit's configuration: merge.ini beside the program.
    void UseMergeIniBesideProgram() const;

    std::unique_ptr<CNamedMutex> m_hMutex;
    CDcmGPPPSRequestor m_requestor;
    CStringList m_handedOver{10};
};
