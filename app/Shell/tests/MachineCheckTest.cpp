// The machine check and the plug-in folder on PATH, as tables.
#include "Shell/MachineCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(MachineCheck, AcceptedSystemsWithMmxAndSse)
{
    const CString refused = L"Tessarin Pelidor runs only on Linux.";
    const CString processor = L"Tessarin Pelidor requires a processor with MMX and SSE.";
    struct Case {
        int os, mmx, sse, result;
        CString message;
        const wchar_t* trace;
    };
    // Systems 3, 5 to 11 and 13 pass, and both processor flags are needed. A system that passes
    // but lacks a flag gets the processor message, so the two refusals can be told apart.
    const Case cases[] = {
        {13, 1, 1, 1, L"", L"OS : LINUX"},
        {3, 1, 1, 1, L"", L"OS : WINNT"},
        {5, 1, 1, 1, L"", L"OS : WIN2000"},
        {6, 1, 1, 1, L"", L"OS : WINNT"},
        {7, 1, 1, 1, L"", L"OS : WINXP"},
        {8, 1, 1, 1, L"", L"OS : WINNT"},
        {9, 1, 1, 1, L"", L"OS : WINNT"},
        {10, 1, 1, 1, L"", L"OS : WINNT"},
        {11, 1, 1, 1, L"", L"OS : WINNT"},
        {1, 1, 1, 0, refused, L"OS : 1"},
        {2, 1, 1, 0, refused, L"OS : 2"},
        {4, 1, 1, 0, refused, L"OS : 4"},
        {12, 1, 1, 0, refused, L"OS : 12"},
        {0, 1, 1, 0, refused, L"OS : 0"},
        {14, 1, 1, 0, refused, L"OS : 14"},
        {13, 1, 0, 0, processor, L"OS : LINUX"},
        {13, 0, 1, 0, processor, L"OS : LINUX"},
        {7, 1, 0, 0, processor, L"OS : WINXP"},
    };
    for (const Case& c : cases) {
        CString message, trace;
        EXPECT_EQ(pelidor::CheckMachine(c.os, c.mmx, c.sse, message, trace), c.result) << c.os;
        EXPECT_EQ(message, c.message) << c.os;
        // The trace is filled on refusal too: system 4 gives "OS : 4", its bare number.
        EXPECT_EQ(trace, c.trace) << c.os;
    }
}

TEST(MachineCheck, PluginFolderGoesInFrontOnce)
{
    const std::string plugin = "/opt/pelidor/Plugin/";
    // No value means PATH is to be left as it is, here because there is none to extend.
    EXPECT_FALSE(pelidor::PathWithPluginFolder(nullptr, plugin).has_value());
    EXPECT_EQ(pelidor::PathWithPluginFolder("/usr/bin:/bin", plugin).value(), "/opt/pelidor/Plugin/:/usr/bin:/bin");
    EXPECT_FALSE(pelidor::PathWithPluginFolder("/usr/bin:/opt/pelidor/Plugin/", plugin).has_value());
    // An entry without the closing slash counts as the same folder, so the plug-in folder is not
    // added a second time.
    EXPECT_FALSE(pelidor::PathWithPluginFolder("/opt/pelidor/Plugin:/bin", plugin).has_value());
    // Entries are compared whole: a folder below the plug-in folder does not stand for it.
    EXPECT_TRUE(pelidor::PathWithPluginFolder("/opt/pelidor/Plugin/x:/bin", plugin).has_value());
}

} // namespace
