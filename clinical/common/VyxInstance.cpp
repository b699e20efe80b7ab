/*
 * Tells by a named mutex whether an instance runs and by a window property which process shows its
 * window. LockInstance takes the mutex, parks it in a process-wide map and marks the window;
 * FindRegWindow looks for that mark in this process first and then asks the message bus. Programs
 * are started through StartProgram and awaited by WaitProcess in steps, with messages handled in
 * between. TerminateProcess joins both halves: it finds the process by the window and signals it
 * only after checking its user and its hold on the lock.
 */
#include "common/VyxInstance.h"

#include "common/VyxGF.h"

#include "base/CodePage.h"
#include "base/NamedMutex.h"
#include "base/StartedProcess.h"
#include "ui/MessageBus.h"
#include "ui/User.h"

#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr DWORD kInstanceWaitStepMs = 500;

// The instance locks this process holds: kept until the process ends, as they mark it.
std::mutex g_instanceLocksGuard;
// Callers hold g_instanceLocksGuard while they use the map. Destroying an entry would destroy its
// mutex object, so entries are not removed.
std::map<std::wstring, std::unique_ptr<CNamedMutex>>& HeldInstanceLocks()
{
    static std::map<std::wstring, std::unique_ptr<CNamedMutex>> locks;
    return locks;
}

std::string NarrowPath(const CString& path) { return base::ToNarrow(path.GetString(), CP_UTF8); }

struct PropertyWindowSearch {
    LPCTSTR name;
    HWND found = nullptr;
};

BOOL FindWindowWithProperty(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<PropertyWindowSearch*>(data);
    // Only the presence of the property counts, which is why RegWindow stores a nonzero value.
    // FALSE ends the enumeration, so the first marked window wins.
    if (GetPropW(window, search->name) == nullptr)
        return TRUE;
    search->found = window;
    return FALSE;
}

bool IsProcessOfThisUser(DWORD processId)
{
    struct stat st {};
    // The owner of the /proc entry is taken as the user of the process. A process that is gone has
    // no entry and gives false.
    return ::stat(("/proc/" + std::to_string(processId)).c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

// The system's table of file locks names the process that holds the flock of the lock file.
bool HoldsLockFile(DWORD processId, const CString& lockPath)
{
    struct stat st {};
    if (::stat(NarrowPath(lockPath).c_str(), &st) != 0)
        return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, device;
        long long pid = 0;
        // A line with "->" in second place describes a process still waiting for a lock, not one
        // that holds it.
        if (!(in >> number >> kind) || kind == "->")
            continue;
        if (!(in >> mode >> access >> pid >> device) || kind != "FLOCK")
            continue;
        // In "1: FLOCK ADVISORY WRITE 1234 08:02:5678 0 EOF" the process is 1234 and device is
        // "08:02:5678"; the part after the last colon, 5678, is the inode compared with that of
        // the lock file.
        const size_t colon = device.rfind(':');
        if (colon != std::string::npos && static_cast<DWORD>(pid) == processId
            && std::strtoull(device.c_str() + colon + 1, nullptr, 10) == static_cast<unsigned long long>(st.st_ino))
            return true;
    }
    return false;
}

bool HasEnded(DWORD processId)
{
    // Signal 0 delivers nothing and only tests whether the process exists. Failures other than
    // ESRCH, such as a missing permission, mean that it is still there.
    if (::kill(static_cast<pid_t>(processId), 0) != 0)
        return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(processId) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The line reads like "1234 (name) S ...". The name may itself contain spaces or brackets, so
    // the last ")" is searched and the state letter stands two characters after it. Z is a process
    // that has exited but was not yet collected by its parent; signal 0 still reaches it, so it
    // must be counted as ended here.
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

} // namespace

VyxInstance::~VyxInstance() = default;

int VyxInstance::IsInstanceExist(LPCTSTR name)
{
    if (VyxGF::IsEmpty(name))
        return 0;
    CNamedMutex mutex{CString(name)};
    // A try without waiting: failure is read as another holder. A lock gained here is only a probe
    // and is given back at once.
    if (!mutex.Lock(0))
        return 1;
    mutex.Unlock();
    return 0;
}

int VyxInstance::LockInstance(LPCTSTR name, HWND window)
{
    if (VyxGF::IsEmpty(name))
        return 0;
    auto mutex = std::make_unique<CNamedMutex>(CString(name));
    if (!mutex->Lock(0))
        return 0;
    {
        // Moving the mutex into the map lets it outlive this call; as a local object it would be
        // destroyed on return.
        std::lock_guard<std::mutex> hold(g_instanceLocksGuard);
        HeldInstanceLocks()[name] = std::move(mutex);
    }
    // The window is optional and the outcome of marking it is ignored: 1 speaks for the lock
    // alone.
    if (window && ::IsWindow(window))
        RegWindow(window, name);
    return 1;
}

int VyxInstance::RegWindow(HWND window, LPCTSTR name)
{
    return window && !VyxGF::IsEmpty(name) && SetPropW(window, name, reinterpret_cast<HANDLE>(1)) ? 1 : 0;
}

void VyxInstance::UnregWindow(HWND window, LPCTSTR name)
{
    if (window && !VyxGF::IsEmpty(name))
        RemovePropW(window, name);
}

VyxInstanceWindow VyxInstance::FindRegWindow(LPCTSTR name)
{
    VyxInstanceWindow result;
    if (VyxGF::IsEmpty(name))
        return result;
    PropertyWindowSearch search{name};
    EnumWindows(&FindWindowWithProperty, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
        result.dwProcessId = static_cast<DWORD>(::getpid());
        result.hWnd = search.found;
        return result;
    }
    // For a window of another program only the process is known, so hWnd stays null. Callers must
    // test hWnd before using it.
    result.dwProcessId = BusFindPropertyWindow(name);
    return result;
}

DWORD VyxInstance::StartProgram(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder)
{
    if (VyxGF::IsEmpty(file))
        return 0;
    CStringArray split;
    VyxGF::SplitCmdLine(parameters ? parameters : L"", split);
    std::vector<CString> arguments;
    for (int i = 0; i < split.GetSize(); ++i)
        arguments.push_back(split[i]);
    const CString path(file);
    const CString where(folder ? folder : L"");
    // Folders pass the X_OK test too, hence the additional IsFile.
    if (::access(NarrowPath(path).c_str(), X_OK) == 0 && VyxGF::IsFile(path))
        return StartRecordedProcessIn(path, arguments, where);
    // A document opens in the program the desktop associates with it.
    if (!VyxGF::IsFile(path))
        return 0;
    return StartRecordedProcessIn(L"/usr/bin/xdg-open", {path}, where);
}

int VyxInstance::WaitProcess(DWORD processId, DWORD wait)
{
    // A first look without waiting, so a process that has already ended gives 1 even when wait is
    // 0.
    if (WaitRecordedProcess(processId, 0, nullptr))
        return 1;
    MSG message {};
    for (DWORD left = wait;;) {
        VyxGF::PeekMsg(message);
        if (left == 0)
            return 0;
        // A wait of 1200 runs as steps of 500, 500 and 200, with messages handled before each step
        // and once more before giving up.
        const DWORD step = left < kInstanceWaitStepMs ? left : kInstanceWaitStepMs;
        left -= step;
        if (WaitRecordedProcess(processId, step, nullptr))
            return 1;
    }
}

int VyxInstance::RunInstance(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder)
{
    return StartProgram(file, parameters, folder) != 0 ? 1 : 0;
}

int VyxInstance::RunInstanceEx(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder, DWORD wait)
{
    return RunInstanceEx2(file, parameters, folder, 1, wait);
}

int VyxInstance::RunInstanceEx2(LPCTSTR file, LPCTSTR parameters, LPCTSTR folder, int, DWORD wait)
{
    const DWORD processId = StartProgram(file, parameters, folder);
    // 0 stands both for a program that did not start and for one still running after the wait; the
    // latter is left running.
    return processId != 0 ? WaitProcess(processId, wait) : 0;
}

int VyxInstance::RunBatchProcess(LPCTSTR program, LPCTSTR parameters, DWORD wait, int show)
{
    return RunInstanceEx2(program, parameters, nullptr, show, wait);
}

int VyxInstance::RunInteractiveProcess(LPCTSTR program, LPCTSTR parameters, DWORD wait, int show)
{
    return RunInstanceEx2(program, parameters, nullptr, show, wait);
}

int VyxInstance::TerminateProcess(LPCTSTR name, DWORD, DWORD wait)
{
    if (!IsInstanceExist(name))
        return 1;
    const VyxInstanceWindow window = FindRegWindow(name);
    const DWORD processId = window.dwProcessId;
    // Signalling is refused for an unknown process, for this very process and for one of another
    // user.
    if (processId == 0 || processId == static_cast<DWORD>(::getpid()) || !IsProcessOfThisUser(processId))
        return 0;
    // Built only to learn the path of the lock file; it is never locked here.
    const CNamedMutex lock{CString(name)};
    if (!HoldsLockFile(processId, lock.GetLockPath()))
        return 0;
    if (::kill(static_cast<pid_t>(processId), SIGTERM) != 0)
        return 0;
    MSG message {};
    // The end is checked before the limit: a wait of 25 checks at 0, 10, 20 and 30 and then gives
    // up. Time spent on handling messages is not counted.
    for (DWORD waited = 0;; waited += 10) {
        if (HasEnded(processId))
            return 1;
        if (waited >= wait)
            return 0;
        VyxGF::PeekMsg(message);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
