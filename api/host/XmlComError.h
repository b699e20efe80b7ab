// The COM-error reporter of the shared XML helpers: keeps the helpers' last error text and
// shows nothing.
#pragma once

#include "api/framework/CorbantExport.h"
#include "base/CString.h"

class _com_error;

// "error code = %08lx, code meaning = %s, source = %s, error description =%s"
CORBANT_EXPORT void ReportXmlComError(const _com_error& error);
// The text of the last reported error on this thread.
CORBANT_EXPORT CString GetXmlLastError();
