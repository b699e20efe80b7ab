#include "FuzzMain.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    // An exception that escapes a reader is a finding as much as a crash.
    try {
        std::printf("%s\n", fuzz::ReadOne(argv[1]).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uncaught exception: %s\n", e.what());
        return 1;
    }
    return 0;
}
