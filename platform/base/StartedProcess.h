// Programs this process starts, kept by the id the system gave them: a program is started
// from its path with an argument vector (never through a shell), and only a process started
// here can be ended, by its recorded id, never by its name.
#pragma once

#include "base/BaseExport.h"
#include "base/CString.h"
#include "base/Types.h"

#include <vector>

PLATFORM_BASE_EXPORT_BEGIN

// The program of that name in the first absolute folder of PATH (the usual system folders when
// PATH is unset) that holds it as an executable file; empty when none does. Relative PATH
// entries are skipped: they would run a program of the current folder.
CString FindProgramOnPath(const CString& name);
// Starts the program with these arguments (the program's path is its first argument) and
// records it; the process id, or 0 when it could not be started.
DWORD StartRecordedProcess(const CString& path, const std::vector<CString>& arguments);
// The same, started in that working folder (none: this process's); 0 also when the folder
// cannot be entered.
DWORD StartRecordedProcessIn(const CString& path, const std::vector<CString>& arguments, const CString& folder);
// The id of the running process last started from that path ('\' or '/' as separators); 0
// when none runs.
DWORD FindRecordedProcess(const CString& path);
// The running processes started here whose program's file name (after the last separator) is
// exactly that name, in the order they were started.
std::vector<DWORD> FindRecordedProcessesNamed(const CString& fileName);
// The program path a running process started here was started from ('/' as separator); empty
// for an id this process did not start or one that has ended.
CString GetRecordedProcessPath(DWORD processId);
// TRUE while a process started here runs; FALSE for an id this process did not start.
BOOL IsRecordedProcessRunning(DWORD processId);
// Waits up to the time limit for a process started here to end; TRUE with its exit code
// (128 + the signal for one ended by a signal) when it ended, FALSE when it still runs or was
// not started here.
BOOL WaitRecordedProcess(DWORD processId, DWORD milliseconds, DWORD* exitCode);
// Ends a process started here (terminate, then kill when it lingers) and forgets it; FALSE
// for an id this process did not start.
BOOL EndRecordedProcess(DWORD processId);

PLATFORM_BASE_EXPORT_END
