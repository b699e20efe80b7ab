/*
 * Each function here builds one shell command for the Python writer script and reports whether it
 * exited with status 0; paths are quoted, while kind goes in as it is.
 */
#include "common/HeavyFiles.h"

#include "common/TimedPeer.h"

#include <cstdlib>

namespace benchkit {

namespace {

bool RunHeavyWriter(const std::string& arguments)
{
    const std::string command = "/usr/bin/python3 " + ShellQuoted(PELIDOR_HEAVY_DICOM) + " " + arguments;
    return std::system(command.c_str()) == 0;
}

} // namespace

bool AddManyElements(const std::string& base, const std::string& out, int count)
{
    return RunHeavyWriter("many " + ShellQuoted(base) + " " + ShellQuoted(out) + " " + std::to_string(count));
}

bool AddDeepContent(const std::string& base, const std::string& out, int depth)
{
    return RunHeavyWriter("deep " + ShellQuoted(base) + " " + ShellQuoted(out) + " " + std::to_string(depth));
}

bool AddHeavy(const std::string& kind, const std::string& base, const std::string& out, int count)
{
    return RunHeavyWriter(kind + " " + ShellQuoted(base) + " " + ShellQuoted(out) + " " + std::to_string(count));
}

// The output path takes the place where the other calls pass the base file; "-" and 0 fill the two
// that remain.
bool MakeBaseReport(const std::string& out)
{
    return RunHeavyWriter("sr-base " + ShellQuoted(out) + " - 0");
}

} // namespace benchkit
