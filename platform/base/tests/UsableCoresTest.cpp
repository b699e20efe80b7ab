// The cores a thread may run on, against nproc, which counts the process's affinity mask (told
// nothing by the OpenMP variables it also heeds).
#include "base/UsableCores.h"

#include "testkit/TestKit.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <string>
#include <thread>

TEST(UsableCores, AffinityMaskNotEveryCoreOfTheMachine)
{
    std::string output;
    ASSERT_EQ(0, testkit::RunTool("env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc", &output)) << output;
    EXPECT_EQ(std::stoi(output), UsableCores());

    // A thread held to one core has one, whatever the machine holds.
    cpu_set_t given;
    CPU_ZERO(&given);
    ASSERT_EQ(0, sched_getaffinity(0, sizeof given, &given));
    int core = 0;
    while (!CPU_ISSET(core, &given))
        ++core;
    int held = -1;
    std::thread worker([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0)
            held = UsableCores();
    });
    worker.join();
    EXPECT_EQ(1, held);
}
