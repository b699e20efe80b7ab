// Passes over the millions of pixels of a large picture, split into bands that run on the
// cores at once: the first image of a large study is otherwise one core's work while the
// others wait.
#pragma once

#include "base/UsableCores.h"

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace imaging {

// Calls work(first, end) once for every band of [0, count), each band at least minimum items
// and one band a core this thread may run on at most (more threads than those cores only
// queue for them), and returns when all are done. The calling thread works the first band; a
// band whose thread cannot be started is worked on the calling thread too.
template <typename Work>
void RunInBands(std::size_t count, std::size_t minimum, const Work& work)
{
    const std::size_t cores = static_cast<std::size_t>(UsableCores());
    const std::size_t bands = std::clamp<std::size_t>(count / std::max<std::size_t>(minimum, 1), 1, cores);
    const std::size_t step = (count + bands - 1) / bands;
    std::vector<std::thread> threads;
    threads.reserve(bands);
    for (std::size_t first = step; first < count; first += step) {
        const std::size_t end = std::min(count, first + step);
        try {
            threads.emplace_back([&work, first, end] { work(first, end); });
        } catch (const std::system_error&) {
            work(first, end);
        }
    }
    work(std::size_t{0}, std::min(count, step));
    for (std::thread& thread : threads) {
        thread.join();
    }
}

}  // namespace imaging
