/*
 * Keeps a last-error code for each thread and looks up message texts in a fixed table. The two
 * halves are independent: SystemErrorMessage works from the code it is handed and neither reads
 * nor changes the stored one.
 */
#include "base/SystemError.h"

#include <map>

namespace {

// Starts at 0 in each thread, and a failure in one thread cannot overwrite the code another is
// about to read.
thread_local DWORD t_lastError = 0;

const std::map<DWORD, const wchar_t*>& Messages()
{
    // Built once, on the first call, which the language makes thread-safe; being const afterwards,
    // it can be searched by several threads without a lock.
    static const std::map<DWORD, const wchar_t*> messages = {
        {0, L"The operation completed successfully."},
        {1, L"Incorrect function."},
        {2, L"The system cannot find the file specified."},
        {3, L"The system cannot find the path specified."},
        {4, L"The system cannot open the file."},
        {5, L"Access is denied."},
        {6, L"The handle is invalid."},
        {8, L"Not enough memory resources are available to process this command."},
        {13, L"The data is invalid."},
        {14, L"Not enough memory resources are available to complete this operation."},
        {15, L"The system cannot find the drive specified."},
        {32, L"The process cannot access the file because it is being used by another process."},
        {38, L"Reached the end of the file."},
        {80, L"The file exists."},
        {87, L"The parameter is incorrect."},
        {112, L"There is not enough space on the disk."},
        {122, L"The data area passed to a system call is too small."},
        {123, L"The filename, directory name, or volume label syntax is incorrect."},
        {183, L"Cannot create a file when that file already exists."},
        {1460, L"This operation returned because the timeout period expired."},
    };
    return messages;
}

} // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

namespace base {

bool SystemErrorMessage(DWORD code, CString& message)
{
    const auto it = Messages().find(code);
    // An unlisted code such as 7 leaves message untouched, so callers must look at the result
    // before using it.
    if (it == Messages().end())
        return false;
    message = CString(it->second) + L"\r\n";
    return true;
}

} // namespace base
