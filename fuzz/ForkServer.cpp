/*
 * Answers each request line by forking a child, collecting what the child writes to standard error
 * through a pipe, and printing how it ended. Control goes from the request loop through parsing to
 * the fork, where the child reads the input and exits while the parent waits for its end or the
 * time limit. Requests are served strictly one after another, and nothing is carried from one to
 * the next. A request that can't be parsed or started ends the serving.
 */
#include "ForkServer.h"

#include "AllocationLimit.h"
#include "FuzzMain.h"

#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fuzz {

int ForkServer::Serve() const
{
    std::string line;
    while (std::getline(std::cin, line)) {
        Request request;
        Outcome outcome;
        if (!Parse(line, request)) {
            std::fprintf(stderr, "not a request: %s\n", line.c_str());
            return 1;
        }
        if (!Run(request, outcome)) {
            std::perror("cannot start the read");
            return 1;
        }
        // The length goes first because the error text may hold line breaks of its own.
        std::printf("%s %d %zu\n", outcome.kind.c_str(), outcome.code, outcome.errors.size());
        std::fwrite(outcome.errors.data(), 1, outcome.errors.size(), stdout);
        // Nothing may wait in the buffer when the next child is forked.
        std::fflush(stdout);
    }
    return 0;
}

bool ForkServer::Parse(const std::string& line, Request& request)
{
    std::istringstream fields(line);
    fields >> request.cap >> request.seconds;
    // Exactly one space is taken, so the path keeps its own: "4096 5 /a b" gives cap 4096, 5
    // seconds and "/a b".
    if (!fields || fields.get() != ' ')
        return false;
    std::getline(fields, request.path);
    return !request.path.empty() && request.seconds > 0;
}

bool ForkServer::Run(const Request& request, Outcome& outcome)
{
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(errors[0]);
        close(errors[1]);
        return false;
    }
    if (child == 0) {
        close(errors[0]);
        ReadInChild(request, errors[1]);
    }
    // The parent must drop its writing end, or the pipe would never report its end and each read
    // would last until the deadline.
    close(errors[1]);
    Await(child, errors[0], request.seconds, outcome);
    close(errors[0]);
    return true;
}

void ForkServer::ReadInChild(const Request& request, int errors)
{
    // The requests and the replies are the parent's: the child keeps only its standard error.
    const int null = open("/dev/null", O_RDWR);
    // A child that fails here is reported like one whose reader exited with 127.
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0 || dup2(errors, STDERR_FILENO) < 0)
        _exit(127);
    close(null);
    LimitAllocations(request.cap);
    // exit, not _exit: the status line is flushed and the leak check runs, as in the one-file program.
    std::exit(ReadAndPrint(request.path));
}

void ForkServer::Await(int child, int errors, int seconds, Outcome& outcome)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    pollfd watched[2] = {{errors, POLLIN, 0}, {ended, POLLIN, 0}};
    bool open = true;
    // Without a process descriptor the end of its standard error stands for the child's end.
    bool running = ended >= 0;
    while (open || running) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        watched[0].fd = open ? errors : -1;
        // poll skips a negative descriptor, so a source that has ended no longer wakes the loop.
        watched[1].fd = running ? ended : -1;
        if (left.count() <= 0)
            break;
        const int ready = poll(watched, 2, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            break;
        // A hang-up counts too: read first returns what is left in the pipe, then 0, which closes
        // this side.
        if (watched[0].revents != 0) {
            char chunk[4096];
            const ssize_t got = read(errors, chunk, sizeof chunk);
            if (got > 0)
                outcome.errors.append(chunk, static_cast<std::size_t>(got));
            else
                open = false;
        }
        if (watched[1].revents != 0)
            running = false;
    }
    if (ended >= 0)
        close(ended);
    if (open || running) {
        kill(child, SIGKILL);
        outcome.kind = "hang";
    }
    int status = 0;
    // Reaps the child in both cases, killed or ended, so that no zombies pile up.
    waitpid(child, &status, 0);
    if (outcome.kind == "hang")
        return;
    outcome.kind = WIFSIGNALED(status) ? "signal" : "exit";
    outcome.code = WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace fuzz
