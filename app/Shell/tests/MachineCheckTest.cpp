// The machine check and the plug-in folder on PATH, as tables.
#include "Shell/MachineCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(MachineCheck, OnlyLinuxWithMmxAndSse)
{
    struct Case {
        int os, mmx, sse, result;
        const wchar_t* message;
        const wchar_t* trace;
    };
    const Case cases[] = {
        {13, 1, 1, 1, L"", L"OS : LINUX"},
        {13, 1, 0, 0, L"Tessarin Pelidor requires a processor with MMX and SSE.", L"OS : LINUX"},
        {13, 0, 1, 0, L"Tessarin Pelidor requires a processor with MMX and SSE.", L"OS : LINUX"},
        {3, 1, 1, 0, L"Tessarin Pelidor runs only on Linux.", L"OS : 3"},
        {7, 1, 1, 0, L"Tessarin Pelidor runs only on Linux.", L"OS : 7"},
        {12, 1, 1, 0, L"Tessarin Pelidor runs only on Linux.", L"OS : 12"},
        {0, 1, 1, 0, L"Tessarin Pelidor runs only on Linux.", L"OS : 0"},
    };
    for (const Case& c : cases) {
        CString message, trace;
        EXPECT_EQ(pelidor::CheckMachine(c.os, c.mmx, c.sse, message, trace), c.result) << c.os;
        EXPECT_EQ(message, c.message) << c.os;
        EXPECT_EQ(trace, c.trace) << c.os;
    }
}

TEST(MachineCheck, PluginFolderGoesInFrontOnce)
{
    const std::string plugin = "/opt/pelidor/Plugin/";
    EXPECT_FALSE(pelidor::PathWithPluginFolder(nullptr, plugin).has_value());
    EXPECT_EQ(pelidor::PathWithPluginFolder("/usr/bin:/bin", plugin).value(), "/opt/pelidor/Plugin/:/usr/bin:/bin");
    EXPECT_FALSE(pelidor::PathWithPluginFolder("/usr/bin:/opt/pelidor/Plugin/", plugin).has_value());
    EXPECT_FALSE(pelidor::PathWithPluginFolder("/opt/pelidor/Plugin:/bin", plugin).has_value());
    EXPECT_TRUE(pelidor::PathWithPluginFolder("/opt/pelidor/Plugin/x:/bin", plugin).has_value());
}

} // namespace
