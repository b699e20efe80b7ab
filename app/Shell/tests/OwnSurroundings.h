// What a shell test program sets up before main: XDG folders and a temporary folder of its own,
// and the offscreen screens the platform reads when the application starts.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace shelltest {

// Empties the folder and points XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME,
// XDG_RUNTIME_DIR and TMPDIR at new sub-folders of it.
inline void UseOwnFolders(const std::string& folder)
{
    std::filesystem::remove_all(folder);
    for (const char* sub : {"config", "cache", "data", "runtime", "tmp"})
        std::filesystem::create_directories(folder + "/" + sub);
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
    setenv("TMPDIR", (folder + "/tmp").c_str(), 1);
}

// The offscreen platform's screens, in its JSON form ({"screens": [...]}), kept in the folder.
inline void UseScreens(const std::string& folder, const std::string& screens)
{
    const std::string file = folder + "/screens.json";
    std::ofstream(file) << screens;
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
}

} // namespace shelltest
