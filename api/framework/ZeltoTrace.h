// Trace helpers of every viewer library: a formatted text to the debugger output, or a line
// appended to the trace file. The trace file lives in a folder that is a setting (default:
// PELIDOR_TRACE_DIR from the environment, else the system temporary folder) and is rotated to
// ZELTOTRACE.old.txt once it would pass its size limit, so it never grows without bound.
#pragma once

#include "api/host/CorbantExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <cstdarg>

CORBANT_EXPORT_BEGIN

// Formats (Windows rules) into 1024 characters at most, the terminator included, and sends
// the text to the debugger output as it is (no line feed added).
void ZeltoTraceEx(LPCWSTR format, ...);

// Formats into a line of at most 259 characters, adds a line feed when the text has none and
// appends the line to the trace file. Never throws.
void ZeltoTraceToFile(LPCWSTR format, ...);

namespace corbant {

constexpr ULONGLONG kDefaultTraceFileLimit = 4ull * 1024 * 1024;

void SetTraceFolder(const CString& folder);
CString GetTraceFolder();
// The full path of the trace file in the trace folder.
CString GetTraceFilePath();
// Size in bytes past which the trace file is rotated; 0 keeps the default.
void SetTraceFileLimit(ULONGLONG bytes);

// The texts the two helpers send: the debugger text cut to 1023 characters, the file line cut
// to 259 characters including its line feed.
CString FormatTraceTextV(LPCWSTR format, va_list args);
CString FormatTraceLineV(LPCWSTR format, va_list args);

} // namespace corbant

CORBANT_EXPORT_END
