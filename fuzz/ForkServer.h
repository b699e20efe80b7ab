// The serving mode of a fuzz program: started once, it reads one request a line on its standard
// input, "CAP SECONDS PATH", and reads each input in a child of its own, forked from a process
// that has read nothing, so that a mutant costs a fork and not the start of the sanitizer's
// runtime and the libraries. The child reads exactly as the one-file program does, under the
// input's own cap on a single request for memory, and its leak check runs at its exit. The
// reply to each request on standard output is "exit CODE LENGTH", "signal NUMBER LENGTH" or
// "hang 0 LENGTH" (no end within SECONDS), then LENGTH bytes of the child's standard error.
#pragma once

#include <cstddef>
#include <string>

namespace fuzz {

class ForkServer {
public:
    // Serves until the end of the requests; 0, or 1 when a request could not be served.
    int Serve() const;

private:
    struct Request {
        std::size_t cap = 0;
        int seconds = 0;
        std::string path;
    };
    struct Outcome {
        std::string kind;
        int code = 0;
        std::string errors;
    };

    static bool Parse(const std::string& line, Request& request);
    static bool Run(const Request& request, Outcome& outcome);
    [[noreturn]] static void ReadInChild(const Request& request, int errors);
    static void Await(int child, int errors, int seconds, Outcome& outcome);
};

}  // namespace fuzz
