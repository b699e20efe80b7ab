/*
 * Gives the tests an emptied folder, reads back what was written there, and keeps a helper program
 * running beside a test. XPath calls the xmllint command, which must be installed. Background
 * forks in its constructor, and its destructor stops and reaps the child.
 */
#include "SendrelTestSupport.h"

#include "testkit/TestKit.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sendreltest {

std::filesystem::path Scratch(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::path(PELIDOR_TEST_TMP) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

CString Wide(const std::filesystem::path& path) { return CString(path.wstring().c_str()); }

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.push_back(entry.path());
    // Directory order is unspecified, and callers index the result.
    std::sort(files.begin(), files.end());
    return files;
}

std::string XPath(const std::filesystem::path& file, const std::string& expression)
{
    std::string output;
    testkit::RunTool("xmllint --xpath " + testkit::Quote(expression) + " " + testkit::Quote(file), &output);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

Background::Background(const std::vector<std::string>& argv)
{
    m_pid = fork();
    if (m_pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // There is no PATH search, so argv[0] must be a path. execv returns only on failure; _exit
        // then skips the exit handlers copied from the parent.
        execv(args[0], args.data());
        _exit(127);
    }
}

Background::~Background()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    // Allows 50 waits of 20 ms, about one second, before SIGKILL.
    for (int i = 0; i < 50; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            return;
        usleep(20000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

} // namespace sendreltest
