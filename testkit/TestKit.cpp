#include "testkit/TestKit.h"

#include <sstream>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace testkit {

bool WaitUntil(const std::function<bool()>& state, std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!state()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int RunTool(const std::string& command, std::string* output)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe)
        return -1;
    std::array<char, 4096> buffer{};
    std::string text;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe.get()))
        text.append(buffer.data(), n);
    const int status = pclose(pipe.release());
    if (output != nullptr)
        *output = text;
    return status;
}

std::string Quote(const std::filesystem::path& path)
{
    std::string out = "'";
    for (const char c : path.string())
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string OnOwnXServer(const std::string& serverArguments)
{
    return Quote(PELIDOR_XVFB_RUN) + " -s " + Quote(serverArguments) + " ";
}

bool MakeDicom(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    const std::filesystem::path dump = file.string() + ".dump";
    {
        std::ofstream out(dump);
        for (const std::string& line : lines)
            out << line << '\n';
    }
    return RunTool("dump2dcm +te " + Quote(dump) + " " + Quote(file)) == 0;
}

std::string DcmdumpValue(const std::filesystem::path& file, const std::string& tag)
{
    std::string output;
    if (RunTool("dcmdump -q +P " + tag + " " + Quote(file), &output) != 0)
        return std::string();
    const size_t open = output.find('[');
    const size_t close = output.find(']', open);
    if (open == std::string::npos || close == std::string::npos)
        return std::string();
    return output.substr(open + 1, close - open - 1);
}

std::string DcmdumpAnyValue(const std::filesystem::path& file, const std::string& tag)
{
    const std::string bracketed = DcmdumpValue(file, tag);
    if (!bracketed.empty())
        return bracketed;
    std::string output;
    if (RunTool("dcmdump -q +P " + tag + " " + Quote(file), &output) != 0)
        return std::string();
    // "(gggg,eeee) VR value   # length, multiplicity Name"
    std::istringstream line(output.substr(0, output.find('\n')));
    std::string element, vr, value;
    line >> element >> vr >> value;
    return value == "#" || value.rfind("(no", 0) == 0 ? std::string() : value;
}

} // namespace testkit
