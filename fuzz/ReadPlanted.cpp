// A reader with planted faults, for the test of the serving mode alone: the input's first word
// names what goes wrong, so that each kind of finding can be made on purpose.
#include "FuzzMain.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <unistd.h>

namespace fuzz {

namespace {

void* volatile kept = nullptr;

}  // namespace

std::string ReadOne(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string fault;
    std::size_t amount = 0;
    in >> fault >> amount;
    if (fault == "crash") {
        const std::unique_ptr<char[]> bytes(new char[16]);
        bytes[16 + amount] = 1;
    } else if (fault == "undefined") {
        volatile int big = INT_MAX;
        return std::to_string(big + 1);
    } else if (fault == "leak") {
        kept = std::malloc(64);
        kept = nullptr;
    } else if (fault == "throw") {
        throw std::runtime_error("planted");
    } else if (fault == "allocate") {
        const std::unique_ptr<char[]> bytes(new char[amount]);
        bytes[0] = 1;
    } else if (fault == "hang") {
        for (;;)
            pause();
    }
    return "read";
}

}  // namespace fuzz
