// A text file that reads UTF-16 little-endian files (known by their byte-order mark) as well
// as 8-bit ones, one line at a time without its line end.
#pragma once

#include "Marnoc/MarnocExport.h"
#include "base/StdioFile.h"

#include <string>

class MARNOC_EXPORT CStdioFileEx : public CStdioFile {
public:
    CStdioFileEx() = default;

    // A file opened for reading in text mode that starts with FF FE is read as UTF-16.
    BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
    // The next line without CR LF, CR or LF; FALSE at the end of the file. 8-bit files give
    // each byte as the character of the same code, CR LF read as LF as in text mode.
    BOOL ReadString(CString& line) override;
    // Keeps the path; a null path is an invalid argument.
    void SetFilePath(LPCTSTR path);
    CString GetFilePath() const;

    bool IsUnicode() const { return m_bUnicode; }
    UINT GetOpenFlags() const { return m_nFlags; }

private:
    static bool StartsWithUnicodeMark(LPCTSTR fileName);
    bool NextByte(unsigned char& byte);

    bool m_bUnicode = false;
    UINT m_nFlags = 0;
    bool m_bAtStart = true;
    CString m_strPath;
    std::string m_buffer;
    size_t m_nPos = 0;
};
