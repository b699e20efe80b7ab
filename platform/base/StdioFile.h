// CStdioFile: a file of text lines. Text is 8-bit in the ANSI code page; in text mode (the
// default, as typeText) each line feed written becomes carriage return and line feed, and
// reading drops the carriage return before a line feed.
#pragma once

#include "base/BaseExport.h"
#include "base/File.h"

class PLATFORM_BASE_EXPORT CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(LPCTSTR fileName, UINT openFlags);

    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    virtual void WriteString(LPCTSTR text);
    // The next line without its end; FALSE at the end of the file with nothing read.
    virtual BOOL ReadString(CString& line);

private:
    bool m_binary = false;
};
