// The system information (global object 1001): facts about the machine, the program's
// folders, the command line and run-time switches, by key, under one re-entrant lock.
#pragma once

#include "api/host/IXSystemInfo.h"
#include "base/CString.h"
#include "base/CriticalSection.h"
#include "base/StringArray.h"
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
    int GetRunType() override { return m_nRunType; }
    double GetMemoryBudget() override { return m_dMemoryBudget; }
    int IsShiftDelayEnabled() override { return m_bShiftDelay; }
    void SetReservedFlag(int flag) override { m_nReservedFlag = flag; }

    // The start-up values the shell needs: command-line switches, folders, machine values.
    // The medium folder is the one argument that is not a switch.
    void Initialize(const CString& commandLine);
    CString GetMediumFolder() const { return m_strMediumFolder; }

    // The foot switch: no joystick device here, so it is never captured.
    void SetFootSwitchCapture(int enable, HWND hwnd);
    int m_bFootSwitchEnabled = 1;
    int m_bFootSwitchCaptured = 0;

private:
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
    int m_nRunType = 3;
    double m_dMemoryBudget = 2.0;
    int m_bShiftDelay = 0;
    int m_nReservedFlag = 1;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
};
