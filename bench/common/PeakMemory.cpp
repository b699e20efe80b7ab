/*
 * Measures peak memory through a helper process forked early, which talks to the program over two
 * pipes. StartPeakLauncher sets up the pipes and must come before a measurement; until then Run
 * answers -1. Each request is one line with a command, and each answer is one line with a number,
 * so the two streams stay in step.
 */
#include "common/PeakMemory.h"

#include "common/TimedPeer.h"

#include <fcntl.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>

namespace benchkit {

namespace {

struct Launcher {
    FILE* requests = nullptr; // command lines to the launcher
    FILE* answers = nullptr;  // a peak in KiB per command, -1 when it failed
    std::string self;         // this program's path
    // Held from writing a request until its answer is read, so that two threads cannot take each
    // other's figures.
    std::mutex turn;
};

Launcher& launcher()
{
    static Launcher one;
    return one;
}

// The launcher's loop: each line a command, run by the shell, its peak written back.
[[noreturn]] void Serve(FILE* requests, FILE* answers)
{
    char line[8192];
    while (std::fgets(line, sizeof line, requests) != nullptr) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", line, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        struct rusage usage {};
        // wait4 reports the usage of this one child, so earlier commands do not raise the figure.
        const bool ran =
            child > 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        std::fprintf(answers, "%ld\n", ran ? usage.ru_maxrss : -1L);
        std::fflush(answers);
    }
    ::_exit(0);
}

double Run(const std::string& command)
{
    Launcher& l = launcher();
    const std::lock_guard<std::mutex> hold(l.turn);
    // The launcher reads line by line: a newline inside the command would make two requests and
    // two answers, and later callers would read the wrong one.
    if (l.requests == nullptr || command.find('\n') != std::string::npos)
        return -1;
    std::fprintf(l.requests, "%s > /dev/null 2>&1\n", command.c_str());
    std::fflush(l.requests);
    long kib = -1;
    if (std::fscanf(l.answers, "%ld", &kib) != 1)
        return -1;
    // KiB to MB: 2048 becomes 2.0.
    return kib < 0 ? -1 : static_cast<double>(kib) / 1024.0;
}

} // namespace

void StartPeakLauncher()
{
    Launcher& l = launcher();
    char path[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return;
    l.self.assign(path, static_cast<size_t>(length));
    int up[2];
    int down[2];
    if (::pipe2(up, O_CLOEXEC) != 0)
        return;
    if (::pipe2(down, O_CLOEXEC) != 0) {
        ::close(up[0]);
        ::close(up[1]);
        return;
    }
    const pid_t child = ::fork();
    // Each side closes the ends it does not use. If the child kept up[1], its own copy would hold
    // the pipe open, and it would never see the end of the requests and exit.
    if (child == 0) {
        ::close(up[1]);
        ::close(down[0]);
        Serve(::fdopen(up[0], "r"), ::fdopen(down[1], "w"));
    }
    ::close(up[0]);
    ::close(down[1]);
    l.requests = ::fdopen(up[1], "w");
    l.answers = ::fdopen(down[0], "r");
}

double PeakMegabytesOfCommand(const std::string& command)
{
    return Run(command);
}

double PeakMegabytesOfThisProgram(const std::string& arguments)
{
    // With exec the shell is replaced by this program, so the process measured is the reader
    // itself.
    return Run("exec " + ShellQuoted(launcher().self) + " " + arguments);
}

} // namespace benchkit
