/*
 * Holds the cause of an archive failure with an optional file name, and turns both into a message
 * on request.
 */
#include "base/ArchiveException.h"

// A null name becomes an empty string, since std::wstring must not be built from a null pointer.
CArchiveException::CArchiveException(int cause, LPCTSTR fileName)
    : m_cause(cause), m_strFileName(fileName ? fileName : L"")
{
}

std::wstring CArchiveException::Description() const
{
    std::wstring text;
    switch (m_cause) {
    case none: text = L"No error occurred"; break;
    case readOnly: text = L"Tried to write to an archive opened for loading"; break;
    case endOfFile: text = L"Reached end of file while reading an object"; break;
    case writeOnly: text = L"Tried to read from an archive opened for storing"; break;
    case badIndex: text = L"Invalid file format"; break;
    case badClass: text = L"Tried to read an object into an object of the wrong type"; break;
    case badSchema: text = L"Tried to read an object with a different version of the class"; break;
    // genericException has no case of its own and shares this text with unknown causes.
    default: text = L"An unexpected error occurred while reading or writing an archive"; break;
    }
    if (!m_strFileName.empty())
        text += L": " + m_strFileName;
    return text;
}
