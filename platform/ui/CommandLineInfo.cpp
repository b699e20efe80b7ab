/*
 * Turns one argument per call into fields of the object: a flag picks the command or sets a mode,
 * and the first other argument names the file.
 */
#include "ui/CommandLineInfo.h"

void CCommandLineInfo::ParseParam(LPCWSTR param, BOOL isFlag, BOOL)
{
    if (param == nullptr)
        return;
    const CString text(param);
    if (isFlag) {
        if (text.CompareNoCase(L"p") == 0)
            m_nShellCommand = FilePrint;
        else if (text.CompareNoCase(L"Embedding") == 0)
            m_bRunEmbedded = TRUE, m_bShowSplash = FALSE;
        else if (text.CompareNoCase(L"Automation") == 0)
            m_bRunAutomated = TRUE, m_bShowSplash = FALSE;
        else if (text.CompareNoCase(L"nologo") == 0)
            m_bShowSplash = FALSE;
        return;
    }
    // The first parameter is the file; later ones are the program's own business.
    if (m_strFileName.IsEmpty()) {
        m_strFileName = text;
        // Only the default command is replaced, so FilePrint from an earlier p flag stays.
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}
