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
};

std::mutex g_lock;
std::vector<Started> g_started;

std::wstring NormalPath(const CString& path)
{
    std::wstring text = path.str();
    for (wchar_t& c : text)
        if (c == L'\\')
            c = L'/';
    return text;
}

// Under g_lock. True while the child runs; a child that has ended is reaped and forgotten.
bool StillRunning(size_t index)
{
    int status = 0;
    const pid_t answer = ::waitpid(g_started[index].pid, &status, WNOHANG);
    if (answer == 0)
        return true;
    g_started.erase(g_started.begin() + static_cast<std::ptrdiff_t>(index));
    return false;
}

// Under g_lock: the entry of the id, or npos.
size_t IndexOf(DWORD processId)
{
    for (size_t i = 0; i < g_started.size(); ++i)
        if (static_cast<DWORD>(g_started[i].pid) == processId)
            return i;
    return std::wstring::npos;
}

bool WaitForEnd(pid_t pid, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        const pid_t answer = ::waitpid(pid, &status, WNOHANG);
        if (answer == pid || (answer < 0 && errno == ECHILD))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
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
    std::lock_guard<std::mutex> hold(started_process::g_lock);
    started_process::g_started.push_back({pid, started_process::NormalPath(path)});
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
            int status = 0;
            if (::waitpid(started_process::g_started[index].pid, &status, WNOHANG) > 0) {
                started_process::g_started.erase(started_process::g_started.begin() +
                                                 static_cast<std::ptrdiff_t>(index));
                if (exitCode != nullptr)
                    *exitCode = WIFEXITED(status) ? static_cast<DWORD>(WEXITSTATUS(status))
                                                  : 128u + static_cast<DWORD>(WTERMSIG(status));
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
        started_process::g_started.erase(started_process::g_started.begin() + static_cast<std::ptrdiff_t>(index));
    }
    ::kill(pid, SIGTERM);
    if (!started_process::WaitForEnd(pid, std::chrono::seconds(2))) {
        ::kill(pid, SIGKILL);
        started_process::WaitForEnd(pid, std::chrono::seconds(2));
    }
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
