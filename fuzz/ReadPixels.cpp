// Part 10 files and headerless data sets: the object layer's read and the pixel parser, every
// frame with both read modes.
#include "FuzzMain.h"

#include "Ambrel/DcmApp.h"
#include "Ambrel/DcmObject.h"
#include "Ostrel/xDcmParser.h"

#include <algorithm>

namespace fuzz {

std::string ReadOne(const std::string& path)
{
    CDcmApp::DcmInit();
    std::string status;
    {
        CDcmApp app;
        app.Register(L"PELIDOR_FUZZ");
        const CString name(path.c_str());
        CDcmObject object;
        object.Open(name);
        status = "object " + std::to_string(object.ReadFile(app, nullptr, nullptr));
        for (int whole = 0; whole <= 1; ++whole) {
            CxDcmParser parser;
            const DCM_TOOLS_MESSAGE opened = parser.Initialize(&app, name, whole);
            status += ", parser " + std::to_string(opened);
            if (opened != DTM_SUCCESS) {
                continue;
            }
            // A damaged Number of Frames may name millions; a few show what they need to.
            const int frames = std::min(parser.GetFrameCount(), 16);
            for (int f = 0; f < frames; ++f) {
                DWORD offset = 0;
                DWORD size = 0;
                const DCM_TOOLS_MESSAGE located = parser.GetAFrameOffsetSize(f, offset, size);
                BYTE* pixels = nullptr;
                DWORD length = 0;
                const DCM_TOOLS_MESSAGE decoded = parser.GetAFrame(f, pixels, length, 0);
                delete[] pixels;
                status += " [" + std::to_string(located) + " " + std::to_string(decoded) + "]";
            }
        }
    }
    CDcmApp::DcmExit();
    return status;
}

}  // namespace fuzz
