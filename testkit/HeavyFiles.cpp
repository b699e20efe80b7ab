#include "testkit/HeavyFiles.h"

#include "testkit/TestKit.h"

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

// The child's peak in KiB, -1 when it did not end with status 0.
long ChildPeak(const std::function<bool()>& body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
        ::_exit(body() ? 0 : 1);
    int status = 0;
    struct rusage usage {};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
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

bool MakeBaseReport(const std::filesystem::path& out)
{
    return RunWriter("sr-base " + Quote(out) + " - 0");
}

long PeakKilobytesOfReader(const std::function<bool()>& reader)
{
    return ChildPeak(reader);
}

} // namespace testkit
