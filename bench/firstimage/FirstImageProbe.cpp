// Opens one file through the display pipeline and renders it once, in a process of its own,
// as a reader's first image is: prints the milliseconds of the open and of the render.
#include "Ostrel/XDIPP.h"

#include "Ambrel/DcmApp.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // Started by hand or by a runner that takes it for a benchmark, it says what it needs
    // rather than aborting on a switch where the view size goes.
    char* end = nullptr;
    const long view = argc == 3 ? std::strtol(argv[2], &end, 10) : 0;
    if (argc != 3 || end == argv[2] || *end != '\0' || view < 16 || view > 16384) {
        std::fprintf(stderr, "usage: first_image_probe <file> <view size in pixels, 16 to 16384>\n");
        return 2;
    }
    const std::string path = argv[1];
    if (CDcmApp::DcmInit() != DCM_SUCCESS)
        return 1;
    int result = 1;
    {
        CDcmApp app;
        app.Register(L"FIRST_IMAGE");
        CXDIPP pipeline;
        const auto start = std::chrono::steady_clock::now();
        const bool opened =
            pipeline.Initialize(&app, CString(std::wstring(path.begin(), path.end()).c_str()), CSize(static_cast<int>(view), static_cast<int>(view)), 0) == DTM_SUCCESS;
        const auto read = std::chrono::steady_clock::now();
        const bool rendered = opened && pipeline.Render() == DTM_SUCCESS;
        const auto end = std::chrono::steady_clock::now();
        if (rendered) {
            std::printf("%.3f %.3f\n", std::chrono::duration<double, std::milli>(read - start).count(),
                        std::chrono::duration<double, std::milli>(end - read).count());
            result = 0;
        }
        app.Release();
    }
    CDcmApp::DcmExit();
    return result;
}
