/*
 * Moves numbers, raw bytes and strings between callers and a CFile through one buffer, which
 * serves whichever direction the mode selects. Numbers and string prefixes go through WriteLE and
 * ReadLE, which sit on Write and EnsureRead, so direction checks, buffering and end-of-file errors
 * are handled there. When loading, m_bufferPos to m_bufferEnd is the unread part; when storing,
 * m_bufferPos counts the bytes not yet handed to the file. The file is borrowed: Close, Abort and
 * the destructor only drop the pointer, after which reads and writes raise genericException.
 */
#include "base/Archive.h"

#include "base/ArchiveException.h"
#include "base/CodePage.h"
#include "base/File.h"

#include <algorithm>
#include <cstring>

namespace {

// The most ReadStringBytes adds to its result before the stream has to supply those bytes.
constexpr size_t kStringPiece = 64 * 1024;

// Code points above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper
// bits give 0xD83D and whose low ten bits give 0xDE00.
std::vector<WORD> ToUtf16(const CStringW& s)
{
    std::vector<WORD> units;
    const int n = s.GetLength();
    const wchar_t* p = s.GetString();
    units.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto c = static_cast<std::uint32_t>(p[i]);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units.push_back(static_cast<WORD>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<WORD>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<WORD>(c));
        }
    }
    return units;
}

// Reads little-endian byte pairs and joins surrogate pairs into one wchar_t. A surrogate without
// its partner is kept as it stands, not rejected, and an odd last byte is ignored.
std::wstring FromUtf16(const std::vector<BYTE>& bytes)
{
    std::wstring out;
    const size_t n = bytes.size() / 2;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const std::uint32_t u = bytes[2 * i] | (bytes[2 * i + 1] << 8);
        // The test on i + 1 keeps the look-ahead inside the data when a high surrogate is the last
        // unit.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
            const std::uint32_t low = bytes[2 * i + 2] | (bytes[2 * i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(u));
    }
    return out;
}

std::wstring FromAnsi(const std::vector<BYTE>& bytes)
{
    return base::ToWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace

// Sizes below 512, zero and negative ones included, are raised to 512, so the Read and Write loops
// always have room to progress. The caller's buffer argument is ignored.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize, void*)
    : m_file(file), m_mode(mode),
      m_buffer(static_cast<size_t>(std::max(bufferSize, 512)))
{
}

CArchive::~CArchive()
{
    if (!m_file)
        return;
    if (IsStoring() && !(m_mode & bNoFlushOnDelete)) {
        try {
            Flush();
        } catch (const CException&) {
        }
    }
    m_file = nullptr;
}

void CArchive::CheckLoading() const
{
    if (!m_file)
        throw CArchiveException(CArchiveException::genericException);
    if (!IsLoading())
        throw CArchiveException(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    if (!m_file)
        throw CArchiveException(CArchiveException::genericException);
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly);
}

UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufferPos == m_bufferEnd) {
            m_bufferPos = 0;
            m_bufferEnd = m_file->Read(m_buffer.data(), static_cast<UINT>(m_buffer.size()));
            // Only a read of zero bytes ends the loop; after a short read the file is simply asked
            // again.
            if (m_bufferEnd == 0)
                break;
        }
        const size_t n = std::min<size_t>(count - done, m_bufferEnd - m_bufferPos);
        std::memcpy(out + done, m_buffer.data() + m_bufferPos, n);
        m_bufferPos += n;
        done += static_cast<UINT>(n);
    }
    return done;
}

// When this throws, the bytes that were available have already been copied out and consumed.
void CArchive::EnsureRead(void* buffer, UINT count)
{
    if (Read(buffer, count) != count)
        throw CArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());
}

// A full buffer is flushed only when another byte needs the room, so data that exactly fills it
// stays in memory until a later Write or flush.
void CArchive::Write(const void* buffer, UINT count)
{
    CheckStoring();
    const auto* in = static_cast<const BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        if (m_bufferPos == m_buffer.size())
            Flush();
        const size_t n = std::min<size_t>(count - done, m_buffer.size() - m_bufferPos);
        std::memcpy(m_buffer.data() + m_bufferPos, in + done, n);
        m_bufferPos += n;
        done += static_cast<UINT>(n);
    }
}

void CArchive::Flush()
{
    if (!m_file || !IsStoring() || m_bufferPos == 0)
        return;
    const size_t n = m_bufferPos;
    // Reset before the file is written: if that throws, the bytes are dropped and the destructor's
    // Flush does not send them a second time.
    m_bufferPos = 0;
    m_file->Write(m_buffer.data(), static_cast<UINT>(n));
}

void CArchive::Close()
{
    if (!m_file)
        return;
    // If the flush throws, m_file is still set and the archive stays attached.
    if (IsStoring())
        Flush();
    m_file = nullptr;
}

void CArchive::Abort()
{
    m_bufferPos = m_bufferEnd = 0;
    m_file = nullptr;
}

// Shifting makes the output independent of the host's byte order: 0x1234 in two bytes goes out as
// 34 12. bytes may be at most 8, the size of raw.
CArchive& CArchive::WriteLE(ULONGLONG v, int bytes)
{
    BYTE raw[8];
    for (int i = 0; i < bytes; ++i)
        raw[i] = static_cast<BYTE>(v >> (8 * i));
    Write(raw, static_cast<UINT>(bytes));
    return *this;
}

// Bytes above the requested width are zero; the casts in the signed operators bring the sign back,
// so FF FF read as a SHORT is -1.
ULONGLONG CArchive::ReadLE(int bytes)
{
    BYTE raw[8];
    EnsureRead(raw, static_cast<UINT>(bytes));
    ULONGLONG v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<ULONGLONG>(raw[i]) << (8 * i);
    return v;
}

CArchive& CArchive::operator<<(float v)
{
    DWORD bits;
    std::memcpy(&bits, &v, sizeof bits);
    return WriteLE(bits, 4);
}

CArchive& CArchive::operator<<(double v)
{
    ULONGLONG bits;
    std::memcpy(&bits, &v, sizeof bits);
    return WriteLE(bits, 8);
}

// In these operators ReadLE throws before the assignment, so a failed read leaves the target
// unchanged.
CArchive& CArchive::operator>>(BYTE& v) { v = static_cast<BYTE>(ReadLE(1)); return *this; }
CArchive& CArchive::operator>>(char& v) { v = static_cast<char>(ReadLE(1)); return *this; }
CArchive& CArchive::operator>>(bool& v) { v = ReadLE(1) != 0; return *this; }
CArchive& CArchive::operator>>(WORD& v) { v = static_cast<WORD>(ReadLE(2)); return *this; }
CArchive& CArchive::operator>>(SHORT& v) { v = static_cast<SHORT>(ReadLE(2)); return *this; }
// A lone wchar_t is stored as one 16-bit unit; surrogate pairs are handled only for whole strings.
CArchive& CArchive::operator>>(wchar_t& v) { v = static_cast<wchar_t>(ReadLE(2)); return *this; }
CArchive& CArchive::operator>>(int& v) { v = static_cast<int>(static_cast<DWORD>(ReadLE(4))); return *this; }
CArchive& CArchive::operator>>(DWORD& v) { v = static_cast<DWORD>(ReadLE(4)); return *this; }
CArchive& CArchive::operator>>(LONGLONG& v) { v = static_cast<LONGLONG>(ReadLE(8)); return *this; }
CArchive& CArchive::operator>>(ULONGLONG& v) { v = ReadLE(8); return *this; }

CArchive& CArchive::operator>>(float& v)
{
    const auto bits = static_cast<DWORD>(ReadLE(4));
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

CArchive& CArchive::operator>>(double& v)
{
    const ULONGLONG bits = ReadLE(8);
    std::memcpy(&v, &bits, sizeof v);
    return *this;
}

// The top value of each width is an escape to the next: 0xFF, 0xFFFF, then 0xFFFFFFFF. The word
// 0xFFFE is the UTF-16 tag, so lengths from 0xFFFE on need the four-byte form. A narrow length of
// 300 goes out as FF 2C 01, a wide length of 3 as FF FE FF 03.
void CArchive::WriteStringLength(ULONGLONG length, bool unicode)
{
    if (unicode) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFE);
    }
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(length);
    } else if (length < 0xFFFFFFFFull) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(0xFFFFFFFF);
        *this << length;
    }
}

ULONGLONG CArchive::ReadStringLength(int& charSize)
{
    charSize = 1;
    BYTE byteLength;
    *this >> byteLength;
    if (byteLength < 0xFF)
        return byteLength;
    WORD wordLength;
    *this >> wordLength;
    // After the tag the length starts again at its one-byte form.
    if (wordLength == 0xFFFE) {
        charSize = 2;
        *this >> byteLength;
        if (byteLength < 0xFF)
            return byteLength;
        *this >> wordLength;
    }
    if (wordLength < 0xFFFF)
        return wordLength;
    DWORD dwordLength;
    *this >> dwordLength;
    if (dwordLength < 0xFFFFFFFF)
        return dwordLength;
    ULONGLONG longLength;
    *this >> longLength;
    return longLength;
}

ULONGLONG CArchive::GetBytesLeft() const
{
    if (!m_file || !IsLoading())
        return 0;
    const ULONGLONG length = m_file->GetLength();
    const ULONGLONG position = m_file->GetPosition();
    const ULONGLONG inFile = length > position ? length - position : 0;
    // The file's position runs ahead of the archive's by the unread part of the buffer. With 10000
    // bytes in the file, 4096 buffered and 96 of them consumed, this is 5904 + 4000 = 9904.
    return inFile + (m_bufferEnd - m_bufferPos);
}

std::vector<BYTE> CArchive::ReadStringBytes(ULONGLONG length, int charSize)
{
    std::vector<BYTE> bytes;
    // Half the range is the limit so that doubling the length for two-byte units cannot wrap.
    if (length > (~0ull) / 2)
        throw CArchiveException(CArchiveException::endOfFile, m_file->GetFilePath());
    ULONGLONG remaining = length * static_cast<ULONGLONG>(charSize);
    while (remaining > 0) {
        const size_t piece = static_cast<size_t>(std::min<ULONGLONG>(remaining, kStringPiece));
        const size_t at = bytes.size();
        bytes.resize(at + piece);
        EnsureRead(bytes.data() + at, static_cast<UINT>(piece));
        remaining -= piece;
    }
    return bytes;
}

// The prefix counts UTF-16 units, so it exceeds GetLength when the string holds surrogate pairs.
CArchive& CArchive::operator<<(const CStringW& s)
{
    const std::vector<WORD> units = ToUtf16(s);
    WriteStringLength(units.size(), true);
    for (const WORD u : units)
        *this << u;
    return *this;
}

CArchive& CArchive::operator<<(const CStringA& s)
{
    const int n = s.GetLength();
    WriteStringLength(static_cast<ULONGLONG>(n), false);
    Write(s.GetString(), static_cast<UINT>(n));
    return *this;
}

// Takes either stored form, whichever the prefix announces. s is assigned only after all bytes
// have been read, so a truncated stream leaves it as it was.
CArchive& CArchive::operator>>(CStringW& s)
{
    int charSize = 1;
    const ULONGLONG length = ReadStringLength(charSize);
    const std::vector<BYTE> bytes = ReadStringBytes(length, charSize);
    const std::wstring text = charSize == 2 ? FromUtf16(bytes) : FromAnsi(bytes);
    s = CStringW(text.c_str(), static_cast<int>(text.size()));
    return *this;
}

// Tagged text is decoded and narrowed by way of CStringW; untagged bytes are taken over
// unconverted.
CArchive& CArchive::operator>>(CStringA& s)
{
    int charSize = 1;
    const ULONGLONG length = ReadStringLength(charSize);
    const std::vector<BYTE> bytes = ReadStringBytes(length, charSize);
    if (charSize == 2) {
        const std::wstring text = FromUtf16(bytes);
        s = CStringA(CStringW(text.c_str(), static_cast<int>(text.size())));
    } else {
        s = CStringA(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    }
    return *this;
}
