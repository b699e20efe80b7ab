#include "base/StartedProcess.h"

#include "base/CodePage.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace started_process {

struct Started {
    pid_t pid;
    std::wstring path;
    bool ended = false; // reaped by its waiter, with this status
    int status = 0;
};

// Never destroyed: a child's waiter may wake while the program's statics are torn down.
std::mutex& g_lock = *new std::mutex;
std::vector<Started>& g_started = *new std::vector<Started>;

std::wstring NormalPath(const CString& path)
{
    std::wstring text = path.str();
    for (wchar_t& c : text)
        if (c == L'\\')
            c = L'/';
    return text;
}

// Under g_lock. True while the child runs; a child that has ended is forgotten.
bool StillRunning(size_t index)
{
    if (!g_started[index].ended)
        return true;
    g_started.erase(g_started.begin() + static_cast<std::ptrdiff_t>(index));
    return false;
}

// Each child has a thread that waits for it and reaps it the moment it ends, so that no ended
// child stays a zombie until someone asks after it; only that thread reaps it.
void WaitInBackground(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        pid_t answer = 0;
        do
            answer = ::waitpid(pid, &status, 0);
        while (answer < 0 && errno == EINTR);
        std::lock_guard<std::mutex> hold(g_lock);
        for (Started& started : g_started)
            if (started.pid == pid && !started.ended) {
                started.ended = true;
                started.status = answer == pid ? status : 0;
            }
    }).detach();
}

DWORD ExitCodeOf(int status)
{
    return WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
           : WIFSIGNALED(status) ? 128u + static_cast<DWORD>(WTERMSIG(status)) : 0u;
}

// Under g_lock: the entry of the id, or npos.
size_t IndexOf(DWORD processId)
{
    for (size_t i = 0; i < g_started.size(); ++i)
        if (static_cast<DWORD>(g_started[i].pid) == processId)
            return i;
    return std::wstring::npos;
}

// Until the child's waiter has reaped it or the limit has passed; the entry stays.
bool WaitForEnd(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(g_lock);
            const size_t index = IndexOf(static_cast<DWORD>(pid));
            if (index == std::wstring::npos || g_started[index].ended)
                return true;
        }
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace started_process

DWORD StartRecordedProcess(const CString& path, const std::vector<CString>& arguments)
{
    return StartRecordedProcessIn(path, arguments, CString());
}

DWORD StartRecordedProcessIn(const CString& path, const std::vector<CString>& arguments, const CString& folder)
{
    if (path.IsEmpty())
        return 0;
    std::vector<std::string> texts;
    texts.push_back(base::ToNarrow(started_process::NormalPath(path), CP_UTF8));
    for (const CString& argument : arguments)
        texts.push_back(base::ToNarrow(argument.str(), CP_UTF8));
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    const std::string where = base::ToNarrow(started_process::NormalPath(folder), CP_UTF8);
    if (!where.empty())
        ::posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return 0;
    {
        std::lock_guard<std::mutex> hold(started_process::g_lock);
        // An ended child whose id the system gave out again is forgotten.
        std::erase_if(started_process::g_started,
                      [pid](const started_process::Started& started) { return started.pid == pid; });
        started_process::g_started.push_back({pid, started_process::NormalPath(path)});
    }
    started_process::WaitInBackground(pid);
    return static_cast<DWORD>(pid);
}

DWORD FindRecordedProcess(const CString& path)
{
    const std::wstring wanted = started_process::NormalPath(path);
    std::lock_guard<std::mutex> hold(started_process::g_lock);
    for (size_t i = started_process::g_started.size(); i-- > 0;) {
        if (started_process::g_started[i].path != wanted)
            continue;
        const pid_t pid = started_process::g_started[i].pid;
        if (started_process::StillRunning(i))
            return static_cast<DWORD>(pid);
    }
    return 0;
}

std::vector<DWORD> FindRecordedProcessesNamed(const CString& fileName)
{
    const std::wstring wanted = fileName.str();
    std::vector<DWORD> found;
    std::lock_guard<std::mutex> hold(started_process::g_lock);
    for (size_t i = 0; i < started_process::g_started.size();) {
        const std::wstring& path = started_process::g_started[i].path;
        const size_t slash = path.rfind(L'/');
        const bool named = !wanted.empty() && path.compare(slash == std::wstring::npos ? 0 : slash + 1,
                                                           std::wstring::npos, wanted) == 0;
        const pid_t pid = started_process::g_started[i].pid;
        if (!started_process::StillRunning(i))
            continue;
        if (named)
            found.push_back(static_cast<DWORD>(pid));
        ++i;
    }
    return found;
}

CString GetRecordedProcessPath(DWORD processId)
{
    std::lock_guard<std::mutex> hold(started_process::g_lock);
    const size_t index = started_process::IndexOf(processId);
    if (index == std::wstring::npos)
        return CString();
    const std::wstring path = started_process::g_started[index].path;
    return started_process::StillRunning(index) ? CString(path.c_str()) : CString();
}

BOOL IsRecordedProcessRunning(DWORD processId)
{
    std::lock_guard<std::mutex> hold(started_process::g_lock);
    const size_t index = started_process::IndexOf(processId);
    return index != std::wstring::npos && started_process::StillRunning(index) ? TRUE : FALSE;
}

BOOL WaitRecordedProcess(DWORD processId, DWORD milliseconds, DWORD* exitCode)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(started_process::g_lock);
            const size_t index = started_process::IndexOf(processId);
            if (index == std::wstring::npos)
                return FALSE;
            if (started_process::g_started[index].ended) {
                const int status = started_process::g_started[index].status;
                started_process::g_started.erase(started_process::g_started.begin() +
                                                 static_cast<std::ptrdiff_t>(index));
                if (exitCode != nullptr)
                    *exitCode = started_process::ExitCodeOf(status);
                return TRUE;
            }
        }
        if (std::chrono::steady_clock::now() >= end)
            return FALSE;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

BOOL EndRecordedProcess(DWORD processId)
{
    pid_t pid = 0;
    {
        std::lock_guard<std::mutex> hold(started_process::g_lock);
        const size_t index = started_process::IndexOf(processId);
        if (index == std::wstring::npos)
            return FALSE;
        pid = started_process::g_started[index].pid;
        // A child already reaped is not signalled: its id may be another process's now.
        if (started_process::g_started[index].ended) {
            started_process::g_started.erase(started_process::g_started.begin() + static_cast<std::ptrdiff_t>(index));
            return TRUE;
        }
    }
    ::kill(pid, SIGTERM);
    if (!started_process::WaitForEnd(pid, std::chrono::seconds(2))) {
        ::kill(pid, SIGKILL);
        started_process::WaitForEnd(pid, std::chrono::seconds(2));
    }
    std::lock_guard<std::mutex> hold(started_process::g_lock);
    const size_t index = started_process::IndexOf(processId);
    if (index != std::wstring::npos)
        started_process::g_started.erase(started_process::g_started.begin() + static_cast<std::ptrdiff_t>(index));
    return TRUE;
}

CString FindProgramOnPath(const CString& name)
{
    const std::string program = base::ToNarrow(name.str(), CP_UTF8);
    if (program.empty() || program.find('/') != std::string::npos)
        return CString();
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr && *path != '\0' ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = folders.find(':', start);
        const std::string folder = folders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!folder.empty() && folder[0] == '/') {
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
                return CString(base::ToWide(candidate.string(), CP_UTF8).c_str());
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return CString();
}
