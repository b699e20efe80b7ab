/*
 * Supplies the defaults of a tag set and the byte conversions its subclasses share. The default
 * add, set and parse methods keep nothing and report failure, so a subclass overrides just the
 * operations its tag allows. The number conversions get the byte order from the caller on each
 * call; the set stores none.
 */
#include "mfer/TLVSet.h"

#include "mfer/TLVBase.h"

int CTLVSet::AddTag(CTLVBase*) { return -1; }

CTLVBase* CTLVSet::AddNumericTag(int, int, BYTE) { return nullptr; }

CTLVBase* CTLVSet::AddStringTag(int, const CString&, BYTE) { return nullptr; }

int CTLVSet::SetNumericTag(int, int, BYTE) { return 0; }

int CTLVSet::SetStringTag(int, const CString&, BYTE) { return 0; }

CTLVBase* CTLVSet::ParseTLV(const BYTE*, UINT, int& consumed)
{
    consumed = -1;
    return nullptr;
}

UINT CTLVSet::GetDatabyEndianity(const BYTE* bytes, int n, BYTE byteOrder)
{
    if (n > 4)
        n = 4;
    UINT value = 0;
    for (int i = 0; i < n; ++i) {
        // The bytes 01 F4 read as 500 in big-endian order and as 62465 in little-endian order.
        if (byteOrder == MFER_BIG_ENDIAN)
            value |= static_cast<UINT>(bytes[i]) << (8 * (n - 1 - i));
        else if (byteOrder == MFER_LITTLE_ENDIAN)
            value |= static_cast<UINT>(bytes[i]) << (8 * i);
        else
            return 0;
    }
    return value;
}

int CTLVSet::GetDatabyEndianity(CString& text, const BYTE* bytes, int n, BYTE byteOrder)
{
    if (byteOrder != MFER_BIG_ENDIAN && byteOrder != MFER_LITTLE_ENDIAN)
        return 0;
    int written = 0;
    for (int i = 0; i < n; ++i) {
        const BYTE b = byteOrder == MFER_BIG_ENDIAN ? bytes[i] : bytes[n - 1 - i];
        // Zero bytes are dropped, so the text can be shorter than n.
        if (b != 0) {
            text.AppendChar(static_cast<wchar_t>(b));
            ++written;
        }
    }
    return written;
}

int CTLVSet::SetDatabyEndianity(BYTE* buffer, int n, UINT value, BYTE byteOrder)
{
    if (byteOrder != MFER_BIG_ENDIAN && byteOrder != MFER_LITTLE_ENDIAN)
        return 0;
    for (int i = 0; i < n; ++i) {
        // Bytes past the fourth are 0 without a shift, since shifting a 32-bit value by 32 or more
        // is undefined. 500 in four big-endian bytes is 00 00 01 F4.
        const BYTE b = i < 4 ? static_cast<BYTE>(value >> (8 * i)) : 0;
        buffer[byteOrder == MFER_BIG_ENDIAN ? n - 1 - i : i] = b;
    }
    return 1;
}

int CTLVSet::SetDatabyEndianityEx(BYTE* destination, int n, const BYTE* source, BYTE byteOrder)
{
    if (byteOrder != MFER_BIG_ENDIAN && byteOrder != MFER_LITTLE_ENDIAN)
        return 0;
    // The reversed copy uses no temporary, so the two buffers must not overlap.
    for (int i = 0; i < n; ++i)
        destination[i] = byteOrder == MFER_BIG_ENDIAN ? source[i] : source[n - 1 - i];
    return 1;
}

CString CTLVSet::TextOf(const BYTE* bytes, UINT length)
{
    CString text;
    for (UINT i = 0; i < length; ++i)
        if (bytes[i] != 0)
            text.AppendChar(static_cast<wchar_t>(bytes[i]));
    return text;
}

void CTLVSet::BytesOf(const CString& text, BYTE* out)
{
    const wchar_t* chars = text.GetString();
    // The unsigned cast turns a negative wchar_t into a large number, which also becomes "?".
    // `out` needs GetLength bytes; no terminator is written.
    for (int i = 0; i < text.GetLength(); ++i)
        out[i] = static_cast<unsigned long>(chars[i]) < 256 ? static_cast<BYTE>(chars[i]) : static_cast<BYTE>('?');
}
