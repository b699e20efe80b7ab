/*
 * Writes and reads a stream of tagged elements through a file it does not own, with the file's
 * position as the only cursor. A reader calls GetNextTag, then exactly one of LoadElement,
 * LoadText or SkipElement if that tag carries data. An element saved with length 0 has no length
 * field, so the reader must know from the tag not to ask for one. The end is fixed in SetTarget,
 * so data written afterwards can be read back only once SetTarget is called again.
 */
#include "api/framework/VPresentationStateAgent.h"

#include "base/MemFile.h"

#include <cstring>
#include <vector>

void CVPresentationStateAgent::SetTarget(CMemFile* file)
{
    m_target = file;
    m_length = file != nullptr ? file->GetLength() : 0;
    if (file != nullptr)
        file->SeekToBegin();
}

void CVPresentationStateAgent::SaveElement(unsigned short tag, unsigned int length, const unsigned char* data)
{
    if (m_target == nullptr)
        return;
    // Low byte first: tag 0x0102 with three data bytes is written as 02 01, 03 00 00 00 and the
    // data, nine bytes in all.
    const unsigned char tagBytes[2] = {static_cast<unsigned char>(tag & 0xFF), static_cast<unsigned char>(tag >> 8)};
    m_target->Write(tagBytes, 2);
    if (length == 0)
        return;
    unsigned char lengthBytes[4];
    for (int i = 0; i < 4; ++i)
        lengthBytes[i] = static_cast<unsigned char>((length >> (8 * i)) & 0xFF);
    m_target->Write(lengthBytes, 4);
    if (data != nullptr) {
        m_target->Write(data, length);
    } else {
        // Zeros stand in for null data, so the stored length still matches what follows and the
        // next tag is found.
        const std::vector<unsigned char> zeros(length, 0);
        m_target->Write(zeros.data(), length);
    }
}

void CVPresentationStateAgent::SaveText(unsigned short tag, const CString& text)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(2 * (static_cast<size_t>(text.GetLength()) + 1));
    for (int i = 0; i < text.GetLength(); ++i) {
        const auto unit = static_cast<unsigned>(text[i]) & 0xFFFF;
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    // The closing NUL gives even an empty text a length of 2, so the length field that LoadText
    // reads is always written.
    bytes.push_back(0);
    bytes.push_back(0);
    SaveElement(tag, static_cast<unsigned int>(bytes.size()), bytes.data());
}

unsigned long long CVPresentationStateAgent::Remaining() const
{
    if (m_target == nullptr)
        return 0;
    const unsigned long long position = m_target->GetPosition();
    // After writing, the position can be past the recorded length; the test keeps the unsigned
    // difference from wrapping.
    return position < m_length ? m_length - position : 0;
}

void CVPresentationStateAgent::SkipToEnd()
{
    if (m_target != nullptr)
        m_target->Seek(static_cast<LONGLONG>(m_length), CMemFile::begin);
}

int CVPresentationStateAgent::GetNextTag()
{
    if (Remaining() < 2) {
        SkipToEnd();
        return -1;
    }
    unsigned char bytes[2];
    m_target->Read(bytes, 2);
    return bytes[0] | (bytes[1] << 8);
}

unsigned int CVPresentationStateAgent::GetDataLength()
{
    if (Remaining() < 4) {
        SkipToEnd();
        return 0;
    }
    unsigned char bytes[4];
    m_target->Read(bytes, 4);
    return static_cast<unsigned int>(bytes[0]) | (static_cast<unsigned int>(bytes[1]) << 8) |
           (static_cast<unsigned int>(bytes[2]) << 16) | (static_cast<unsigned int>(bytes[3]) << 24);
}

unsigned int CVPresentationStateAgent::GetData(unsigned int count, unsigned char* buffer)
{
    if (buffer == nullptr || count == 0)
        return 0;
    const unsigned long long remaining = Remaining();
    const auto n = static_cast<unsigned int>(count < remaining ? count : remaining);
    return n == 0 ? 0 : m_target->Read(buffer, n);
}

BOOL CVPresentationStateAgent::LoadElement(unsigned char* buffer, unsigned int bufferSize)
{
    if (m_target == nullptr)
        return FALSE;
    // Taken before the read because GetDataLength answers 0 both for a stored zero and for a
    // missing length.
    const unsigned long long before = Remaining();
    const unsigned int length = GetDataLength();
    if (before < 4)
        return FALSE;
    if (length > Remaining()) {
        SkipToEnd();
        return FALSE;
    }
    if (length > bufferSize || (buffer == nullptr && length > 0)) {
        m_target->Seek(length, CMemFile::current);
        return FALSE;
    }
    // Data shorter than the storage is accepted, and the rest of the buffer keeps its old content.
    return GetData(length, buffer) == length ? TRUE : FALSE;
}

BOOL CVPresentationStateAgent::LoadText(CString& text)
{
    text.Empty();
    if (m_target == nullptr || Remaining() < 4)
        return FALSE;
    unsigned long long length = GetDataLength();
    // Done in 64 bits, so an odd length such as 5 becomes 6 and the largest 32-bit length does not
    // wrap to 0.
    length += length & 1;
    if (length > Remaining()) {
        SkipToEnd();
        return FALSE;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    if (length > 0)
        GetData(static_cast<unsigned int>(length), bytes.data());
    CString result;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto unit = static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == L'\0')
            break;
        result += unit;
    }
    text = result;
    return TRUE;
}

BOOL CVPresentationStateAgent::SkipElement()
{
    if (m_target == nullptr || Remaining() < 4) {
        SkipToEnd();
        return FALSE;
    }
    const unsigned int length = GetDataLength();
    if (length > Remaining()) {
        SkipToEnd();
        return FALSE;
    }
    m_target->Seek(length, CMemFile::current);
    return TRUE;
}
