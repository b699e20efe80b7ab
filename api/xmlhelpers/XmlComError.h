// The COM-error reporter of the shared XML helpers: keeps the helpers' last error text and
// shows nothing.
#pragma once

#include "base/CString.h"
#include "api/xmlhelpers/XmlHelpersExport.h"

class _com_error;

// "error code = %08lx, code meaning = %s, source = %s, error description =%s"
XMLHELPERS_EXPORT void ReportXmlComError(const _com_error& error);
// The text of the last reported error on this thread.
XMLHELPERS_EXPORT CString GetXmlLastError();
