// Helpers of the test programs for calling the outside tools they check against
// (dcmdump, dciodvfy, dsrdump, ...).
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testkit {

// Polls the state (which may pump messages itself) until it holds; false once the bound has
// passed. The bound is generous: a loaded machine with a sanitizer is slow, and a state that
// comes ends the wait at once.
bool WaitUntil(const std::function<bool()>& state, std::chrono::milliseconds bound = std::chrono::seconds(60));

// Runs a shell command line with its standard error folded into the output; returns the
// exit status as pclose reports it (0 for success), -1 when it could not be started.
int RunTool(const std::string& command, std::string* output = nullptr);

// The first of `count` ports in a row that nothing holds, for a server whose port must be
// written into its configuration. They lie below the system's range of outgoing ports, which a
// connection of a test running beside may take at any moment, and each call of a process
// starts after the last one's ports: a server just stopped may still hold them.
int UnusedPorts(int count);

// A path quoted for such a command line (single quotes inside it escaped).
std::string Quote(const std::filesystem::path& path);

// The start of a command line that runs the rest on an X server of its own with these
// server arguments ("-screen 0 1024x768x24"); the line's status is 125 when the server could
// not start or died while the command ran.
std::string OnOwnXServer(const std::string& serverArguments);

// Writes the dump lines (dump2dcm's form) beside the file and makes a Part 10 file of them;
// false when dump2dcm refuses.
bool MakeDicom(const std::filesystem::path& file, const std::vector<std::string>& lines);
// The value of the first element with that tag ("0020,0011") as dcmdump prints it between
// the brackets; empty when it prints none.
std::string DcmdumpValue(const std::filesystem::path& file, const std::string& tag);
// The value of the first element with that tag whether dcmdump brackets it (texts) or not
// (binary numbers such as US or FL, printed after the VR); empty when it prints none.
std::string DcmdumpAnyValue(const std::filesystem::path& file, const std::string& tag);

// A file's whole content in a container of bytes (std::string, std::vector<unsigned char>,
// std::vector<char>, ...); empty when it cannot be read. One read: a byte-wise stream iterator
// costs seconds per megabyte in an unoptimised, sanitized build.
template <class Bytes = std::string>
Bytes ReadFileBytes(const std::filesystem::path& file)
{
    Bytes bytes;
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    std::FILE* stream = error ? nullptr : std::fopen(file.c_str(), "rb");
    if (!stream)
        return bytes;
    bytes.resize(size);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), stream));
    std::fclose(stream);
    return bytes;
}

} // namespace testkit
