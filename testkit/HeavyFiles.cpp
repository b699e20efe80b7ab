#include "testkit/HeavyFiles.h"

#include "testkit/TestKit.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

namespace {

bool RunWriter(const std::string& arguments)
{
    std::string output;
    return RunTool("/usr/bin/python3 " + Quote(PELIDOR_HEAVY_DICOM) + " " + arguments, &output) == 0;
}

// Writes all of text to fd; false when the pipe broke.
bool WriteAll(int fd, const std::string& text)
{
    for (size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// What fd gives up to its end.
std::string ReadAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// The child's peak in KiB, -1 when it did not end with status 0; what it told in *told. The
// pipe closes on exec, so that a program the reader starts cannot hold the reading end open.
long ChildPeak(const std::function<bool(std::string&)>& body, std::string* told)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string text;
        const bool read = body(text);
        ::_exit(WriteAll(channel[1], text) && read ? 0 : 1);
    }
    ::close(channel[1]);
    // Read to the end before the wait: a long text would otherwise hold the child in its write.
    const std::string text = child < 0 ? std::string() : ReadAll(channel[0]);
    ::close(channel[0]);
    if (told != nullptr)
        *told = text;
    int status = 0;
    struct rusage usage {};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

} // namespace

bool AddManyElements(const std::filesystem::path& base, const std::filesystem::path& out, long count)
{
    return RunWriter("many " + Quote(base) + " " + Quote(out) + " " + std::to_string(count));
}

bool AddDeepContent(const std::filesystem::path& base, const std::filesystem::path& out, long depth)
{
    return RunWriter("deep " + Quote(base) + " " + Quote(out) + " " + std::to_string(depth));
}

bool AddHeavy(const std::string& kind, const std::filesystem::path& base, const std::filesystem::path& out, long count)
{
    return RunWriter(kind + " " + Quote(base) + " " + Quote(out) + " " + std::to_string(count));
}

bool MakeBaseReport(const std::filesystem::path& out)
{
    return RunWriter("sr-base " + Quote(out) + " - 0");
}

long PeakKilobytesOfReader(const std::function<bool()>& reader)
{
    return ChildPeak([&reader](std::string&) { return reader(); }, nullptr);
}

long PeakKilobytesOfReader(const std::function<bool(std::string& told)>& reader, std::string* told)
{
    return ChildPeak(reader, told);
}

} // namespace testkit
