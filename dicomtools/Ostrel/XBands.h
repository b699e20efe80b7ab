// Passes over the millions of pixels of a large frame, split into bands that run on the cores
// at once: the first image of a large study is otherwise one core's work while the others wait.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace ostrel {

// Calls work(first, end) once for every band of [0, count), each band at least minimum items
// (one band a core at most), and returns when all are done. The calling thread works the first
// band; a band whose thread cannot be started is worked on the calling thread too.
template <typename Work>
void RunInBands(std::size_t count, std::size_t minimum, const Work& work)
{
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t bands = std::clamp<std::size_t>(count / std::max<std::size_t>(minimum, 1), 1, cores);
    const std::size_t step = (count + bands - 1) / std::max<std::size_t>(bands, 1);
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

}  // namespace ostrel
