/*
 * Makes each read or write of a field one locked step on the shared m_lock. The getter forms all
 * go through GetText, so they hold the lock only while copying the field and write the caller's
 * text after it is released.
 */
#include "Shell/infofromserver/XGuardedFields.h"

void CXGuardedFields::SetText(CString& field, const wchar_t* text)
{
    CSingleLock lock(&m_lock, TRUE);
    field = text != nullptr ? text : L"";
}

CString CXGuardedFields::GetText(const CString& field)
{
    CSingleLock lock(&m_lock, TRUE);
    // The returned copy is made before the lock is released.
    return field;
}

int CXGuardedFields::GetInt(const int& field)
{
    CSingleLock lock(&m_lock, TRUE);
    return field;
}

void CXGuardedFields::SetInt(int& field, int value)
{
    CSingleLock lock(&m_lock, TRUE);
    field = value;
}

CString& CXGuardedFields::Fill(const CString& field, CString& out)
{
    out = GetText(field);
    return out;
}

int CXGuardedFields::FillIfSet(const CString& field, CString& out)
{
    // One read serves both the test and the result, so a change by another thread cannot come
    // between them.
    const CString value = GetText(field);
    if (value.IsEmpty())
        return 0;
    out = value;
    return 1;
}

int CXGuardedFields::EmptyThenFill(const CString& field, CString& out)
{
    out.Empty();
    return FillIfSet(field, out);
}
