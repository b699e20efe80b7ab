// The stand-in web server of the form client (httpform/tests/form_server.py) started for a
// test: it records every request and answers what the test put in its reply file.
#pragma once

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace formserverprocess {

namespace fs = std::filesystem;

inline std::string Shell(const std::string& command)
{
    std::string out;
    testkit::RunTool(command, &out);
    return out;
}

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// form_server.py in a folder of its own, answering every request with the reply given.
class FormServer {
public:
    explicit FormServer(const std::string& body, const std::string& name = "ulvant")
        : dir(fs::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid())))
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "reply.json") << "{\"status\": 200, \"type\": \"text/xml\", \"body\": \"" << body << "\"}";
        const fs::path script = fs::path(__FILE__).parent_path() / "../../../httpform/tests/form_server.py";
        pid = std::stol("0" + Shell("setsid /usr/bin/python3 '" + script.string() + "' '" + dir.string() +
                                    "' > /dev/null 2>&1 & echo $!"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(dir / "port") && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        port = std::stoi("0" + ReadBytes(dir / "port"));
    }
    ~FormServer()
    {
        if (pid > 0)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        fs::remove_all(dir);
    }
    fs::path dir;
    long pid = 0;
    int port = 0;
};

} // namespace formserverprocess
