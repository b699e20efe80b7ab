// The system information (global object 1001): facts about the machine, the program's
// folders, the command line and run-time switches, by key, under one re-entrant lock.
#pragma once

#include "api/host/IXSystemInfo.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/StringArray.h"
#include "base/UiLanguage.h"
#include "ui/WinDef.h"

#include <map>

class CXSystemInfo : public IXSystemInfo {
public:
    CXSystemInfo();
    ~CXSystemInfo() override;
    CXSystemInfo(const CXSystemInfo&) = delete;
    CXSystemInfo& operator=(const CXSystemInfo&) = delete;

    int GetInfo(UINT key, void* out1, void* out2) override;
    int SetInfo(UINT key, void* in1, void* in2) override;
    // This build is a 64-bit process: run type 3.
    int GetRunType() override;
    double GetMemoryBudget() override { return m_dMemoryBudget; }
    int IsShiftDelayEnabled() override { return m_bShiftDelay; }
    void SetReservedFlag(int flag) override { m_nReservedFlag = flag; }
    // The tooth list in the template's notation and order for the site's country code.
    CString ConvertToothList(CString result, CString toothList, CString templateName) override;
    // The hand-over file of the event in the folder of key 10082; 1 when it was written.
    int WriteEpicEvent(CString event, CString userId, CString accessionNumber) override;

    // The start-up values: command line, folders, settings files, memory budget, language.
    // The medium folder is the one argument that is not a switch.
    void Initialize(const CString& commandLine);
    CString GetMediumFolder() const { return m_strMediumFolder; }

    // The foot switch, the first joystick's buttons sent to the window; 1 while captured.
    int SetFootSwitchCapture(int enable, HWND hwnd);
    int m_bFootSwitchEnabled = 1;
    int m_bFootSwitchCaptured = 0;

protected:
    // What the machine gives the budget and the language; tests put their own values in.
    virtual ULONGLONG GetTotalVirtualBytes();
    virtual LANGID GetUserDefaultLanguage();

private:
    void InitFolders();
    void InitSettings();
    void InitVersion();
    void InitLanguage();
    void InitOutsidePrograms();
    int CaptureFootSwitch(int enable, HWND hwnd);
    bool GetComputed(UINT key, void* out1, void* out2);
    bool SetToFrame(UINT key, void* in1, void* in2);
    void ReadCommandLine(const CString& commandLine);

    CCriticalSection m_lock;
    std::map<UINT, CString> m_texts;
    std::map<UINT, int> m_ints;
    CStringArray m_addresses;  // key 10015
    short m_nLanguage = 9;     // key 10053
    short m_nSubLanguage = 1;
    CString m_strProgramFolder;
    CString m_strParentFolder;
    CString m_strMediumFolder;
    CString m_strKey10078;
    CString m_strBuildDate;  // key 10023's second value
    double m_dMemoryBudget = 2.0;
    int m_bShiftDelay = 0;
    int m_nReservedFlag = 1;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
};
