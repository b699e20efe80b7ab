// What the program's command line asks for: the shell command and its file.
#pragma once

#include "base/CString.h"
#include "ui/UiExport.h"

class PLATFORM_UI_EXPORT CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
    virtual ~CCommandLineInfo() = default;

    // Each argument in turn: a switch ("-" and a name, without the dash) or a parameter.
    virtual void ParseParam(LPCWSTR param, BOOL isFlag, BOOL isLast);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    BOOL m_bShowSplash = TRUE;
};
