/*
 * Turns a COM error into one line of text and keeps it in a thread-local string until the next
 * report on that thread.
 */
#include "api/xmlhelpers/XmlComError.h"

#include "base/ComError.h"

namespace {

thread_local CString t_lastError;

} // namespace

void ReportXmlComError(const _com_error& error)
{
    CString text;
    text.Format(L"error code = %08lx, code meaning = %s, source = %s, error description =%s",
                static_cast<DWORD>(error.Error()), error.ErrorMessage().GetString(), L"",
                error.Description().GetString());
    t_lastError = text;
}

CString GetXmlLastError()
{
    return t_lastError;
}
