#include "Marnoc/StdioFileEx.h"

#include "base/CodePage.h"
#include "base/Exception.h"

#include <fstream>

namespace stdiofileex {

constexpr size_t kChunk = 4096;

// A line as the run time's text mode hands it over: CR LF has become LF.
void StripLineEnd(std::wstring& text)
{
    if (text.size() >= 2 && text[text.size() - 2] == L'\r' && text.back() == L'\n')
        text.resize(text.size() - 2);
    else if (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
}

} // namespace stdiofileex

bool CStdioFileEx::StartsWithUnicodeMark(LPCTSTR fileName)
{
    if (fileName == nullptr)
        return false;
    std::ifstream in(base::ToNarrow(fileName, CP_UTF8), std::ios::binary);
    unsigned char mark[2] = {};
    return in.read(reinterpret_cast<char*>(mark), 2) && mark[0] == 0xFF && mark[1] == 0xFE;
}

BOOL CStdioFileEx::Open(LPCTSTR fileName, UINT openFlags, CFileException* error)
{
    m_bUnicode = false;
    m_bAtStart = true;
    m_buffer.clear();
    m_nPos = 0;
    const bool text = (openFlags & typeBinary) == 0;
    const bool writing = (openFlags & (modeCreate | modeWrite | modeReadWrite)) != 0;
    if (text && !writing && StartsWithUnicodeMark(fileName)) {
        m_bUnicode = true;
        openFlags = (openFlags & ~static_cast<UINT>(typeText)) | typeBinary;
    }
    m_nFlags = openFlags;
    const BOOL opened = CStdioFile::Open(fileName, openFlags, error);
    if (opened && fileName != nullptr)
        m_strPath = fileName;
    return opened;
}

bool CStdioFileEx::NextByte(unsigned char& byte)
{
    if (m_nPos >= m_buffer.size()) {
        m_buffer.resize(stdiofileex::kChunk);
        const UINT count = Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
        m_buffer.resize(count);
        m_nPos = 0;
        if (count == 0)
            return false;
    }
    byte = static_cast<unsigned char>(m_buffer[m_nPos++]);
    return true;
}

BOOL CStdioFileEx::ReadString(CString& line)
{
    std::wstring text;
    bool any = false;
    unsigned char low = 0;
    unsigned char high = 0;
    if (m_bUnicode) {
        if (m_bAtStart && !(NextByte(low) && NextByte(high)))
            low = high = 0;
        m_bAtStart = false;
        while (NextByte(low)) {
            any = true;
            // A last odd byte is half a code unit: it ends the text.
            if (!NextByte(high))
                break;
            const wchar_t unit = static_cast<wchar_t>(low | (high << 8));
            text += unit;
            if (unit == L'\n')
                break;
        }
    } else {
        m_bAtStart = false;
        bool pendingCr = false;
        while (NextByte(low)) {
            any = true;
            if (pendingCr && low != '\n')
                text += L'\r';
            pendingCr = low == '\r' && (m_nFlags & typeBinary) == 0;
            if (pendingCr)
                continue;
            text += static_cast<wchar_t>(low);
            if (low == '\n')
                break;
        }
        if (pendingCr)
            text += L'\r';
    }
    stdiofileex::StripLineEnd(text);
    line = CString(text);
    return any ? TRUE : FALSE;
}

void CStdioFileEx::SetFilePath(LPCTSTR path)
{
    if (path == nullptr)
        throw CInvalidArgException();
    m_strPath = path;
}

CString CStdioFileEx::GetFilePath() const
{
    return m_strPath;
}
