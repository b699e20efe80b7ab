// Character sets: the object's Specific Character Set (0008,0005) as a packed code, and the
// conversions between wide or local narrow text and stored bytes. The object's own code for
// its text values is the object's (SetAutoNLS, GetAutoNLS).
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/DcmString.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"

class AMBREL_EXPORT DcmCharacterSet {
public:
    explicit DcmCharacterSet(const DcmObjectHandle& object) : m_object(object) {}

    // Writes (0008,0005) from a packed code; codes without a term of their own write nothing.
    DCMRESULT SetNLS(int nNLS);
    // Reads (0008,0005) as a packed code; success when the code is not 0.
    DCMRESULT GetNLS(int* pNLS);

    static CDcmString EncodeNLS(const CString& text, int nNLS);
    static CString DecodeNLS(const CDcmString& bytes, int nNLS);
    static CDcmString _EncodeNLS(const CDcmString& text, int nNLS);
    static CDcmString _DecodeNLS(const CDcmString& bytes, int nNLS);

private:
    DcmObjectHandle m_object;
};
