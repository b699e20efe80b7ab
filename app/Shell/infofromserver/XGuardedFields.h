// The lock of one part of the information from the server and the getter forms its fields are
// read through: the loader's thread reads the fields while the user-interface thread sets them.
#pragma once

#include "base/CString.h"
#include "base/CriticalSection.h"

class CXGuardedFields {
public:
    CXGuardedFields() = default;
    CXGuardedFields(const CXGuardedFields&) = delete;
    CXGuardedFields& operator=(const CXGuardedFields&) = delete;

    void SetText(CString& field, const wchar_t* text);
    CString GetText(const CString& field);
    int GetInt(const int& field);
    void SetInt(int& field, int value);
    // The three getter forms: fill; fill only when set (1, else 0 and untouched); empty, then
    // fill when set.
    CString& Fill(const CString& field, CString& out);
    int FillIfSet(const CString& field, CString& out);
    int EmptyThenFill(const CString& field, CString& out);
    // For the operations that read or write several fields at once.
    CCriticalSection* Lock() { return &m_lock; }

private:
    CCriticalSection m_lock;
};
