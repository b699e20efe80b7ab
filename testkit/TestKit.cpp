/*
 * Polls for states, picks server ports and runs outside programs through the shell. MakeDicom and
 * the dcmdump readers build a command line, with file paths passed through Quote, and judge the
 * result by RunTool's status and captured text. UnusedPorts keeps a count across calls, so a later
 * call of the process starts further on.
 */
#include "testkit/TestKit.h"

#include <sstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

namespace testkit {

bool WaitUntil(const std::function<bool()>& state, std::chrono::milliseconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!state()) {
        // Checked after the state has failed, so the state is tried at least once even with a
        // bound of zero.
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

namespace {

// Whether a listening socket could take the port on every address now.
bool PortFree(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

} // namespace

int UnusedPorts(int count)
{
    // 20000 to 32767: below Linux's default first outgoing port, apart by process.
    constexpr int kFirst = 20000;
    constexpr int kSpan = 12000;
    static int handed = 0;
    const int start = static_cast<int>(getpid() % 1000) * 12;
    for (int tried = 0; tried < kSpan; ++tried) {
        // With process id 4321 the start is 3852: a first call for 3 ports tries 23852 and, when
        // they are free, leaves the count at 3, so the next call tries 23855. The modulus keeps
        // the row's last port at 31998 or below and needs count to be less than kSpan.
        const int base = kFirst + (start + handed++) % (kSpan - count);
        bool free = true;
        for (int i = 0; i < count && free; ++i)
            free = PortFree(base + i);
        if (free) {
            handed += count - 1;
            return base;
        }
    }
    return kFirst;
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
    // Releasing the pipe first means it is closed once, here, where the status can be kept; the
    // deleter covers an exception while reading.
    const int status = pclose(pipe.release());
    if (output != nullptr)
        *output = text;
    return status;
}

std::string Quote(const std::filesystem::path& path)
{
    // The path a'b becomes 'a'\''b': close the quotes, add an escaped one, open them again.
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
        // The block closes the stream, so the dump is complete before dump2dcm reads it.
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
    // "(0028,0010) US 512 # 2, 1 Rows" gives 512; "(no value available)" is read as "(no" and
    // gives an empty string.
    return value == "#" || value.rfind("(no", 0) == 0 ? std::string() : value;
}

} // namespace testkit
