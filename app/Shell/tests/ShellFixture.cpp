#include "ShellFixture.h"
#include "OwnSurroundings.h"

#include "base/CodePage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace shelltest {

namespace {
// Before main: the platform reads the screen file when the application starts, the
// folders are read at each call.
const bool g_environment = [] {
    // A test that runs itself again on an X server of its own keeps that server and the
    // folders of the run that started it.
    const char* onX = std::getenv("SPLASH_TEST_XVFB");
    if (onX != nullptr && std::string(onX) == "1")
        return true;
    UseOwnFolders(PELIDOR_TEST_TMP);
    UseScreens(PELIDOR_TEST_TMP, R"({"screens": [
        {"name": "C", "x": 3968, "y": 0, "width": 2560, "height": 2048, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "B", "x": 1920, "y": 0, "width": 2048, "height": 1536, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
    ]})");
    return true;
}();
} // namespace

std::string TmpDir() { return g_environment ? std::string(PELIDOR_TEST_TMP) : std::string(); }

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string Narrow(const CString& text)
{
    return base::ToNarrow(std::wstring_view(text.GetString(), text.GetLength()), CP_UTF8);
}

} // namespace shelltest
