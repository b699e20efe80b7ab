// Work queued for the user-interface thread by a plug-in: the plug-in's code stays loaded until
// the work has run, even when the plug-in is unloaded meanwhile.
#include "ui/UiThread.h"
#include "testkit/ui/Pump.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

using QueueWork = void (*)(int*, bool);

bool PluginMapped()
{
    void* handle = ::dlopen(QUEUED_WORK_PLUGIN, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(UiThread, QueuedWorkKeepsItsPluginLoadedUntilItHasRun)
{
    ASSERT_TRUE(MakeUiThread());
    for (const bool delayed : {true, false}) {
        SCOPED_TRACE(delayed ? "after a delay, asked on this thread" : "queued from a worker");
        void* plugin = ::dlopen(QUEUED_WORK_PLUGIN, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(plugin, nullptr) << ::dlerror();
        auto queue = reinterpret_cast<QueueWork>(::dlsym(plugin, "QueueWorkFromPlugin"));
        ASSERT_NE(queue, nullptr);
        int ran = 0;
        queue(&ran, delayed);
        ::dlclose(plugin);
        ASSERT_TRUE(PluginMapped()) << "the work would run in unmapped code";
        ASSERT_TRUE(testkit::PumpUntil([&] { return ran == 1; }));
        // Run, the work lets the plug-in go.
        EXPECT_TRUE(testkit::PumpUntil([] { return !PluginMapped(); }));
    }
}
