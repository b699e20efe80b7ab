// Threads for tests of lock order: two threads that wait for each other fail the test by a
// bounded wait instead of hanging the program.
#pragma once

#include <chrono>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace testkit {

// Runs f on a thread of its own that the test never joins, so that a deadlock fails the
// test by its bounded wait instead of hanging the program.
template <typename F>
std::future<std::invoke_result_t<F>> RunDetached(F f)
{
    std::packaged_task<std::invoke_result_t<F>()> task(std::move(f));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    return result;
}

// Whether two threads both end within a generous bound; two that wait for each other never do.
template <typename A, typename B>
bool BothFinish(std::future<A>& a, std::future<B>& b)
{
    using namespace std::chrono_literals;
    return a.wait_for(60s) == std::future_status::ready && b.wait_for(60s) == std::future_status::ready;
}

} // namespace testkit
