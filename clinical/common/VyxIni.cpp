/*
 * Keeps only the path of one ini file and sends each read and write straight to the profile
 * functions, so values are never held in the object. SetIni checks the mark first and stores the
 * path as its last step. The other methods test through IsAvailable or CanAccess that the file
 * still exists before they touch it. Numbers travel as text through ReadString and WriteString.
 */
#include "common/VyxIni.h"

#include "common/VyxGF.h"

#include "base/File.h"
#include "base/FileException.h"
#include "base/FileSystem.h"
#include "base/Profile.h"

namespace vyxini {

constexpr DWORD kValueBuffer = 4096;

// 1 when the file starts with FF FE, 0 without it (or unreadable), -1 when it does not exist.
int HasMark(LPCTSTR path)
{
    if (!PathFileExists(path))
        return -1;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error))
        return 0;
    unsigned char mark[2] = {};
    try {
        // A file shorter than two bytes counts as unmarked, so an existing empty file is refused,
        // not given a mark.
        if (file.Read(mark, 2) != 2)
            return 0;
    } catch (const CFileException&) {
        return 0;
    }
    return mark[0] == 0xFF && mark[1] == 0xFE;
}

// Makes the file (and its folders) holding only the mark.
bool CreateMarked(LPCTSTR path)
{
    if (VyxGF::CreateFileW(path, 1, 0) < 0)
        return false;
    CFile file;
    CFileException error;
    // Opened without modeCreate, so the file has to exist already from the call above.
    if (!file.Open(path, CFile::modeWrite, &error))
        return false;
    try {
        file.Write("\xFF\xFE", 2);
        file.Close();
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

} // namespace vyxini

VyxIni::VyxIni(LPCTSTR path) { SetIni(path, 1); }

VyxIni::VyxIni(LPCTSTR folder, LPCTSTR name) { SetIni(folder, name, 1); }

VyxIni::~VyxIni() = default;

int VyxIni::SetIni(LPCTSTR path, int)
{
    // Both flag values behave alike: a missing file is always made.
    if (!path)
        return 0;
    const int mark = vyxini::HasMark(path);
    // 0 means a file that exists without the mark: it is left untouched. Only -1, no file at all,
    // leads to CreateMarked.
    if (mark == 0)
        return 0;
    if (mark < 0 && !vyxini::CreateMarked(path))
        return 0;
    m_strPath = path;
    return 1;
}

int VyxIni::SetIni(LPCTSTR folder, LPCTSTR name, int)
{
    return SetIni(VyxGF::MakePath(folder, name), 1);
}

int VyxIni::IsAvailable() const { return !m_strPath.IsEmpty() && VyxGF::IsFile(m_strPath) ? 1 : 0; }

void VyxIni::DeleteSection(LPCTSTR section)
{
    // A null key makes the profile function remove the whole section.
    if (IsAvailable() && !VyxGF::IsEmpty(section))
        WritePrivateProfileStringW(section, nullptr, nullptr, m_strPath);
}

void VyxIni::DeleteEntry(LPCTSTR section, LPCTSTR key)
{
    if (CanAccess(section, key))
        WritePrivateProfileStringW(section, key, nullptr, m_strPath);
}

int VyxIni::CanAccess(LPCTSTR section, LPCTSTR key) const
{
    return IsAvailable() && !VyxGF::IsEmpty(section) && !VyxGF::IsEmpty(key);
}

CString VyxIni::ReadString(LPCTSTR section, LPCTSTR key, LPCTSTR defaultValue)
{
    if (!CanAccess(section, key))
        return CString();
    CString value;
    wchar_t* buffer = value.GetBuffer(vyxini::kValueBuffer);
    // The returned length leaves out the terminator, as ReleaseBuffer expects. The buffer holds
    // 4096 characters with the terminator, so at most 4095 characters of a value come back.
    const DWORD length = GetPrivateProfileStringW(section, key, defaultValue ? defaultValue : L"", buffer,
                                                  vyxini::kValueBuffer, m_strPath);
    value.ReleaseBuffer(static_cast<int>(length));
    return value;
}

int VyxIni::ReadInt(LPCTSTR section, LPCTSTR key, int defaultValue)
{
    // The default takes the same way as a stored value: 7 becomes "7" and is parsed back. When
    // access is refused ReadString gives an empty text, and the result is then what StringToInt
    // makes of that, not the default.
    CString fallback;
    fallback.Format(L"%d", defaultValue);
    return VyxGF::StringToInt(ReadString(section, key, fallback));
}

int VyxIni::WriteString(LPCTSTR section, LPCTSTR key, LPCTSTR value)
{
    if (!CanAccess(section, key))
        return 0;
    return WritePrivateProfileStringW(section, key, value, m_strPath) ? 1 : 0;
}

int VyxIni::WriteInt(LPCTSTR section, LPCTSTR key, int value)
{
    CString text;
    text.Format(L"%d", value);
    return WriteString(section, key, text);
}

double VyxIni::ReadDouble(LPCTSTR section, LPCTSTR key, double defaultValue)
{
    CString fallback;
    fallback.Format(L"%f", defaultValue);
    return VyxGF::StringToDouble(ReadString(section, key, fallback));
}

int VyxIni::WriteDouble(LPCTSTR section, LPCTSTR key, double value)
{
    // "%f" writes six decimals: 0.12345678 is stored as "0.123457".
    CString text;
    text.Format(L"%f", value);
    return WriteString(section, key, text);
}
