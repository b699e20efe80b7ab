/*
 * Moves text between CString and the 8-bit bytes of a CFile. Open settles the mode that
 * WriteString and ReadString later consult, so it comes before both; the constructor goes through
 * it too and turns a failure into a thrown CFileException.
 */
#include "base/StdioFile.h"

#include "base/CodePage.h"
#include "base/FileException.h"

#include <string>

CStdioFile::CStdioFile(LPCTSTR fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

BOOL CStdioFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    m_binary = (openFlags & typeBinary) != 0;
    return CFile::Open(fileName, openFlags & ~static_cast<UINT>(typeText | typeBinary), error);
}

void CStdioFile::WriteString(LPCTSTR text)
{
    if (!text)
        throw CInvalidArgException();
    std::string bytes = base::ToNarrow(text);
    if (!m_binary) {
        std::string out;
        out.reserve(bytes.size() + 8);
        for (char c : bytes) {
            if (c == '\n')
                out += '\r';
            out += c;
        }
        bytes.swap(out);
    }
    Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL CStdioFile::ReadString(CString& line)
{
    std::string bytes;
    char c = 0;
    bool any = false;
    while (Read(&c, 1) == 1) {
        any = true;
        if (c == '\n')
            break;
        bytes += c;
    }
    // The line feed was never stored, so "ab\r\n" has become "ab\r" here and yields "ab". A
    // carriage return inside the line stays.
    if (!m_binary && !bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = CString(base::ToWide(bytes).c_str());
    return any ? TRUE : FALSE;
}
