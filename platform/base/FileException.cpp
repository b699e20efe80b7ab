#include "base/FileException.h"

#include <cerrno>

CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName ? fileName : L"")
{
}

int CFileException::OsErrorToException(LONG osError)
{
    switch (osError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

std::wstring CFileException::Description() const
{
    std::wstring text;
    switch (m_cause) {
    case none: text = L"No error occurred"; break;
    case fileNotFound: text = L"The file could not be located"; break;
    case badPath: text = L"All or part of the path is invalid"; break;
    case tooManyOpenFiles: text = L"Too many open files"; break;
    case accessDenied: text = L"The file could not be accessed"; break;
    case invalidFile: text = L"There was an attempt to use an invalid file handle"; break;
    case badSeek: text = L"There was an error trying to set the file pointer"; break;
    case hardIO: text = L"There was a hardware error"; break;
    case diskFull: text = L"The disk is full"; break;
    case endOfFile: text = L"The end of file was reached"; break;
    default: text = L"An unspecified error occurred"; break;
    }
    if (!m_strFileName.empty())
        text += L": " + m_strFileName;
    return text;
}
