// The base of every MFER tag set: all items of one tag number within one frame.
#pragma once

#include "base/CString.h"
#include "base/Types.h"

class CTLVBase;

// A byte order: 0 big-endian, 1 little-endian; any other value is unusable.
enum : BYTE { MFER_BIG_ENDIAN = 0, MFER_LITTLE_ENDIAN = 1 };

class CTLVSet {
public:
    explicit CTLVSet(int tagId = -1) : m_tagId(tagId) {}
    virtual ~CTLVSet() = default;

    // Takes the item over; -1 when the set keeps none.
    virtual int AddTag(CTLVBase* item);
    virtual CTLVBase* AddNumericTag(int tag, int value, BYTE byteOrder);
    virtual CTLVBase* AddStringTag(int tag, const CString& text, BYTE byteOrder);
    virtual int SetNumericTag(int tag, int value, BYTE byteOrder);
    virtual int SetStringTag(int tag, const CString& text, BYTE byteOrder);
    virtual int IsMultipleTag() const { return 1; }
    // Reads one item of `available` bytes at most; consumed -1 and null when it cannot.
    virtual CTLVBase* ParseTLV(const BYTE* bytes, UINT available, int& consumed);

    // The items in the order a file holds them (null past the end).
    virtual UINT GetItemCount() const { return 0; }
    virtual const CTLVBase* GetItem(UINT index) const { return nullptr; }

    int GetTagID() const { return m_tagId; }
    UINT GetTagCount() const { return m_count; }

protected:
    CTLVSet(const CTLVSet&) = default;
    CTLVSet& operator=(const CTLVSet&) = default;

    // n (at most 4) bytes as an unsigned number in the byte order; 0 for another order.
    static UINT GetDatabyEndianity(const BYTE* bytes, int n, BYTE byteOrder);
    // Each non-zero byte as a character, reversed for little-endian; the count written.
    static int GetDatabyEndianity(CString& text, const BYTE* bytes, int n, BYTE byteOrder);
    // The low n bytes of value in the byte order; 0 (nothing written) for another order.
    static int SetDatabyEndianity(BYTE* buffer, int n, UINT value, BYTE byteOrder);
    // n bytes as they are for big-endian, reversed for little-endian.
    static int SetDatabyEndianityEx(BYTE* destination, int n, const BYTE* source, BYTE byteOrder);

    // A value's bytes as text: one character a non-zero byte.
    static CString TextOf(const BYTE* bytes, UINT length);
    // A text as one byte a character; characters of 256 and above become "?".
    static void BytesOf(const CString& text, BYTE* out);

    int m_tagId;
    UINT m_count = 0;
};
