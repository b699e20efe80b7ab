#include "FuzzMain.h"

#include "AllocationLimit.h"
#include "ForkServer.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace fuzz {

int ReadAndPrint(const std::string& path)
{
    // An exception that escapes a reader is a finding as much as a crash.
    try {
        std::printf("%s\n", ReadOne(path).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "uncaught exception: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace fuzz

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--serve") == 0)
        return fuzz::ForkServer().Serve();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n       %s --serve\n", argv[0], argv[0]);
        return 2;
    }
    fuzz::LimitAllocations(fuzz::CapFromEnvironment());
    return fuzz::ReadAndPrint(argv[1]);
}
