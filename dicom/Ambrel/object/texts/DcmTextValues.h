// Text values. LO, LT, PN, SH, ST and UT values go through the character-set conversion of
// nNLS (-1: the object's own code); other values through the thread's ANSI code page. A
// CString is assigned also when reading fails (then as a rule empty).
#pragma once

#include "Ambrel/AmbrelExport.h"
#include "Ambrel/object/handle/DcmAttributeName.h"
#include "Ambrel/object/handle/DcmObjectHandle.h"
#include "base/CString.h"

class AMBREL_EXPORT DcmTextValues {
public:
    explicit DcmTextValues(const DcmObjectHandle& object) : m_object(object) {}

    DCMRESULT SetValue(unsigned long tag, const char* text, int nNLS = -1);
    DCMRESULT SetValue(unsigned long tag, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetValue(unsigned long tag, const CString& text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const char* text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const wchar_t* text, int nNLS = -1);
    DCMRESULT SetNextValue(unsigned long tag, const CString& text, int nNLS = -1);
    DCMRESULT GetValue(unsigned long tag, CString& value, int nNLS = -1);
    DCMRESULT GetValue(unsigned long tag, int bufferSize, char* buffer, int nNLS = -1);
    DCMRESULT GetNextValue(unsigned long tag, CString& value, int nNLS = -1);
    DCMRESULT GetNextValue(unsigned long tag, int bufferSize, char* buffer, int nNLS = -1);

    // The same for any attribute, standard or private; `next` appends or reads the next value.
    DCMRESULT SetText(const DcmAttributeName& name, bool next, const char* narrow, const wchar_t* wide, int nNLS);
    DCMRESULT GetText(const DcmAttributeName& name, bool next, CString& value, int nNLS);
    DCMRESULT GetText(const DcmAttributeName& name, bool next, int bufferSize, char* buffer, int nNLS);

    // Whether a text for the attribute goes through the character-set conversion. An attribute
    // not in the object yet is left present without a value by the probe.
    bool IsNLSAttribute(unsigned long tag);
    bool IsNLSAttribute(const DcmAttributeName& name);

private:
    DcmObjectHandle m_object;
};
