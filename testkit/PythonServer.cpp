#include "testkit/PythonServer.h"

#include "testkit/TestKit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testkit {

namespace {

// Only bare words, single-quoted words (with Quote's \' between them) and one "<" keep the
// shell's meaning when split by shlex; anything else goes to a shell.
bool PlainWords(const std::string& arguments)
{
    bool quoted = false;
    int redirects = 0;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (c == '\'')
            quoted = !quoted;
        else if (!quoted && c == '\\' && i + 1 < arguments.size() && arguments[i + 1] == '\'')
            ++i;
        else if (!quoted && c == '<' && i > 0 && arguments[i - 1] == ' ' && i + 1 < arguments.size() &&
                 arguments[i + 1] == ' ')
            ++redirects;
        else if (!quoted && std::string("|&;<>$`(){}*?[]~\"\\\n#").find(c) != std::string::npos)
            return false;
    }
    return !quoted && redirects <= 1;
}

class Server {
public:
    Server() : owner_(getpid())
    {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        // Above the numbers it is given as, so that its dup2 clears close-on-exec.
        const int theirs = fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
        close(ends[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, theirs, 3);
        const std::string script = PELIDOR_PYTHON_SERVER;
        char* argv[] = {const_cast<char*>("/usr/bin/python3"), const_cast<char*>(script.c_str()), nullptr};
        if (theirs >= 0 && posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) == 0)
            socket_ = ends[0];
        else
            close(ends[0]);
        posix_spawn_file_actions_destroy(&actions);
        if (theirs >= 0)
            close(theirs);
        // Made here, the program's own: the interpreter only truncates and fills it.
        std::string name = (std::filesystem::temp_directory_path() / "pelidor-python-XXXXXX").string();
        const int made = mkstemp(name.data());
        if (made >= 0) {
            close(made);
            output_ = name;
        } else if (socket_ >= 0) {
            Stop();
        }
    }
    ~Server()
    {
        if (getpid() != owner_)
            return;
        if (socket_ >= 0)
            Stop();
        std::error_code ignored;
        if (!output_.empty())
            std::filesystem::remove(output_, ignored);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The run's wait status, or -1 when the interpreter cannot take it.
    int Run(const std::string& arguments, std::string* output)
    {
        if (socket_ < 0 || getpid() != owner_)
            return -1;
        std::error_code failed;
        const std::filesystem::path cwd = std::filesystem::current_path(failed);
        std::string request = output_.string() + '\0' + cwd.string() + '\0' + arguments;
        for (char** entry = environ; *entry != nullptr; ++entry)
            request += '\0' + std::string(*entry);
        request = std::to_string(request.size()) + '\n' + request;
        std::string answer;
        if (failed || !Send(request) || !ReceiveLine(&answer)) {
            Stop();
            return -1;
        }
        if (output != nullptr) {
            std::ifstream in(output_, std::ios::binary);
            output->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return std::stoi(answer);
    }

private:
    bool Send(const std::string& bytes) const
    {
        for (size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    bool ReceiveLine(std::string* line) const
    {
        for (char c; recv(socket_, &c, 1, 0) == 1;) {
            if (c == '\n')
                return !line->empty();
            *line += c;
        }
        return false;
    }
    void Stop()
    {
        close(socket_);
        socket_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
    }

    const pid_t owner_;
    pid_t pid_ = -1;
    int socket_ = -1;
    std::filesystem::path output_;
};

} // namespace

int RunPython(const std::string& arguments, std::string* output)
{
    // The process that first asks keeps the interpreter; a forked child never waits on the lock
    // a thread of its parent may have held at the fork.
    static const pid_t keeper = getpid();
    if (PlainWords(arguments) && getpid() == keeper) {
        // One run at a time: the interpreter serves its requests in turn.
        static std::mutex serving;
        const std::lock_guard<std::mutex> lock(serving);
        static Server server;
        const int status = server.Run(arguments, output);
        if (status != -1)
            return status;
    }
    return RunTool("/usr/bin/python3 " + arguments, output);
}

} // namespace testkit
