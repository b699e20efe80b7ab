// The test plug-ins write what was called of them to the file that PLUGIN_TEST_LOG names, one
// word a line, so that a test sees which code ran.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void WritePluginLog(const char* word)
{
    const char* path = std::getenv("PLUGIN_TEST_LOG");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", word);
        std::fclose(file);
    }
}
