/*
 * Throws HRESULT codes as _com_error exceptions and gives each error a text, preferring the
 * component's own description.
 */
#include "base/ComError.h"

CString _com_error::ErrorMessage() const
{
    if (!m_description.IsEmpty())
        return m_description;
    CString text;
    switch (m_hr) {
    case E_POINTER: text = L"Invalid pointer"; break;
    case E_INVALIDARG: text = L"The parameter is incorrect."; break;
    case E_OUTOFMEMORY: text = L"Not enough memory resources are available."; break;
    case E_NOTIMPL: text = L"Not implemented"; break;
    case E_ACCESSDENIED: text = L"Access is denied."; break;
    case E_UNEXPECTED: text = L"Catastrophic failure"; break;
    case E_FAIL: text = L"Unspecified error"; break;
    // The cast prints the code as eight unsigned hex digits, so a negative HRESULT such as
    // 0x80070002 reads "Unknown error 0x80070002".
    default: text.Format(L"Unknown error 0x%08X", static_cast<DWORD>(m_hr)); break;
    }
    return text;
}

void _com_issue_error(HRESULT hr, const CString& description)
{
    throw _com_error(hr, description);
}
